#pragma once

#include "core/Asset.h"
#include "engine/Log.h"

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Keel {

// Where the composition root makes every long-lived asset once. An asset's content values come from
// content/assets/<name>.json; a file that is missing (for an asset that expects one) or does not parse is a logged
// error naming the file, and the asset keeps its built-in defaults.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path contentRoot);

    template <typename T> T& Create(const std::string& name) {
        static_assert(std::is_base_of_v<Asset, T>);
        auto asset = std::make_unique<T>();
        T& ref = *asset;
        ref.SetName(name);
        Configure(ref);
        Register(name, std::move(asset));
        return ref;
    }

    // Adopts an asset made elsewhere (a state with constructor arguments) and configures it.
    template <typename T> T& Adopt(const std::string& name, std::unique_ptr<T> asset) {
        T& ref = *asset;
        ref.SetName(name);
        Configure(ref);
        Register(name, std::move(asset));
        return ref;
    }

    template <typename T> T* Find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    // The asset another subsystem owns. A missing one (or one of another kind) is a logged error naming the user,
    // and a stand-in of the asked kind is made so the caller can go on; `quietly` makes it without the error, for a
    // part of the game run on its own (tools, tests, benchmarks).
    template <typename T> T& Use(const std::string& name, const char* user, bool quietly = false) {
        if (T* existing = Find<T>(name)) {
            return *existing;
        }
        if (!quietly || Find<Asset>(name)) {
            Engine::Log::Error(std::string("[ERR][BOOT] ") + user + " finds no asset \"" + name + "\" of its kind");
        }
        return Create<T>(name);
    }

    // Loads every asset not yet loaded, in creation order (which is also the order persisted variables join the
    // backup image).
    void EnableAll();
    size_t Count() const { return assets_.size(); }
    // Every asset's name, in creation order.
    std::vector<std::string> Names() const;
    const std::filesystem::path& ContentRoot() const { return contentRoot_; }

    // Reads content/assets/<name>.json; answers an empty object (and logs) when it is missing or broken.
    nlohmann::json ReadContent(const std::string& name, bool expected) const;

private:
    void Configure(Asset& asset);
    void Register(const std::string& name, std::unique_ptr<Asset> asset);

    std::filesystem::path contentRoot_;
    std::vector<std::unique_ptr<Asset>> assets_;
    std::unordered_map<std::string, Asset*> byName_;
    size_t enabled_ = 0;
};

} // namespace Keel
