#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace Frontend {

// Pictures already composed at the exact pixel size they are drawn at, so that the software renderer copies
// them texel for texel (its fastest path) instead of scaling, slicing and layering them every frame. Entries
// not used for a while are dropped once the cache is full.
class PixelCache {
public:
    using Key = std::array<uint32_t, 8>;

    explicit PixelCache(SDL_Renderer* renderer, size_t capacity = 1024) : renderer_(renderer), capacity_(capacity) {}
    ~PixelCache();
    PixelCache(const PixelCache&) = delete;
    PixelCache& operator=(const PixelCache&) = delete;

    // The texture for `key`; the first time, `compose(surface)` paints a fresh transparent ARGB8888 surface of
    // width x height. Null when no texture can be made.
    template <typename Compose> SDL_Texture* Get(const Key& key, int width, int height, Compose&& compose) {
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            it->second.lastUsed = frame_;
            return it->second.texture;
        }
        SDL_Surface* surface = NewSurface(width, height);
        if (!surface) {
            return nullptr;
        }
        compose(surface);
        return Insert(key, surface);
    }

    void NextFrame();
    size_t Size() const { return entries_.size(); }
    void Clear();

private:
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = 1469598103934665603ull;
            for (uint32_t v : k) {
                h = (h ^ v) * 1099511628211ull;
            }
            return static_cast<size_t>(h);
        }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };

    SDL_Surface* NewSurface(int width, int height);
    SDL_Texture* Insert(const Key& key, SDL_Surface* surface);
    void Evict();

    SDL_Renderer* renderer_;
    size_t capacity_;
    uint64_t frame_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

// Paints a rounded rectangle (fill, an outline inside its edge, a soft shadow behind) into an ARGB8888 surface.
// Sizes are in pixels; the rectangle is centred on (centerX, centerY) of the surface.
struct PanelShape {
    float centerX = 0.0f;
    float centerY = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float radius = 0.0f;
    float outline = 0.0f;
    float shadowBlur = 0.0f;
    float shadowOffsetX = 0.0f; // pixels, y down
    float shadowOffsetY = 0.0f;
    SDL_Color fill{255, 255, 255, 255};
    SDL_Color outlineColor{0, 0, 0, 0};
    SDL_Color shadowColor{0, 0, 0, 0};
};
void PaintPanel(SDL_Surface* target, const PanelShape& shape);

// Resamples the source rectangle (pixels, fractional) into the target rectangle by area averaging (alpha-weighted)
// and multiplies the result by `tint` (rgb only). Both surfaces are ARGB8888.
void ResampleInto(SDL_Surface* source, float sx, float sy, float sw, float sh, SDL_Surface* target, int tx, int ty,
                  int tw, int th, SDL_Color tint);

} // namespace Frontend
