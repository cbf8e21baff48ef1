#pragma once

#include "engine/Math.h"
#include "engine/render/DrawList.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// What the engine knows of a sprite: its name, its size in pixels and, for nine-slice art, the border insets
// (left, bottom, right, top in pixels). The front end owns the pixels and looks them up by id.
struct SpriteInfo {
    std::string name;
    Vec2 pixelSize{0.0f, 0.0f};
    float borderLeft = 0.0f;
    float borderBottom = 0.0f;
    float borderRight = 0.0f;
    float borderTop = 0.0f;
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

// Sprite names: "art/<file>" for the UI art of content/art/ and "emoji/<hex>[-<hex>...]" for a picture drawn
// from the emoji font (for example "emoji/1f34e"). Ids are handed out once per name and stay valid for the run.
class SpriteRegistry {
public:
    SpriteId Intern(std::string_view name) {
        auto it = byName_.find(std::string(name));
        if (it != byName_.end()) {
            return it->second;
        }
        SpriteId id = static_cast<SpriteId>(sprites_.size());
        SpriteInfo info;
        info.name = std::string(name);
        sprites_.push_back(info);
        byName_.emplace(info.name, id);
        return id;
    }
    SpriteId Find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? NoSprite : it->second;
    }
    const SpriteInfo* Info(SpriteId id) const {
        return (id >= 0 && static_cast<size_t>(id) < sprites_.size()) ? &sprites_[id] : nullptr;
    }
    SpriteInfo* MutableInfo(SpriteId id) {
        return (id >= 0 && static_cast<size_t>(id) < sprites_.size()) ? &sprites_[id] : nullptr;
    }
    size_t Count() const { return sprites_.size(); }

private:
    std::vector<SpriteInfo> sprites_;
    std::unordered_map<std::string, SpriteId> byName_;
};

} // namespace Engine
