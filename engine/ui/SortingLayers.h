#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The sorting layers by name, in drawing order (earlier layers draw first). The game sets its order once at start;
// a name that is not registered draws on "Default" and is reported once.
class SortingLayers {
public:
    SortingLayers();

    // Appends a layer (no change when it exists); returns its index.
    int Add(std::string_view name);
    // Replaces the whole order; "Default" is kept (first) when the list leaves it out.
    void SetOrder(const std::vector<std::string>& names);
    // -1 when the name is not registered.
    int Find(std::string_view name) const;
    // The index to draw with: unknown names fall back to "Default".
    int Resolve(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }
    // Changes whenever the order changes.
    uint32_t Generation() const { return generation_; }

private:
    std::vector<std::string> names_;
    uint32_t generation_ = 1;
    mutable std::vector<std::string> reported_;
};

// A sorting layer chosen by name, with its index remembered until the name or the layer order changes.
class SortingLayerRef {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) {
        if (name_ != name) {
            name_.assign(name);
            layers_ = nullptr;
        }
    }
    int Index(const SortingLayers& layers) const {
        if (layers_ != &layers || generation_ != layers.Generation()) {
            index_ = layers.Resolve(name_);
            layers_ = &layers;
            generation_ = layers.Generation();
        }
        return index_;
    }

private:
    std::string name_ = "Default";
    mutable const SortingLayers* layers_ = nullptr;
    mutable uint32_t generation_ = 0;
    mutable int index_ = 0;
};

} // namespace Engine
