#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Frontend {

// A picture composed at the exact pixel size it is drawn at, kept as ARGB8888 pixels with each row cut into runs
// of empty, opaque and mixed pixels, so that it can be blended straight into a software target (empty runs
// skipped, opaque ones copied), and as a texture for any other target, made on first use. Short empty and opaque
// stretches are left inside mixed runs: a run costs more to start than a few pixels cost to blend.
class CachedPicture {
public:
    enum RunKind : uint32_t { Empty = 0, Opaque = 1, Mixed = 2 };
    static constexpr int MinEmptyRun = 8;
    static constexpr int MinOpaqueRun = 16;
    static constexpr int KindShift = 30;
    static constexpr uint32_t LengthMask = (1u << KindShift) - 1;

    CachedPicture(SDL_Surface* pixels); // takes ownership
    ~CachedPicture();
    CachedPicture(const CachedPicture&) = delete;
    CachedPicture& operator=(const CachedPicture&) = delete;

    int Width() const { return pixels_->w; }
    int Height() const { return pixels_->h; }
    const SDL_Surface* Pixels() const { return pixels_; }
    // The runs of row y: each is (kind << KindShift) | length; together they span the row.
    const uint32_t* RowRuns(int y, size_t& count) const {
        count = rowStart_[y + 1] - rowStart_[y];
        return runs_.data() + rowStart_[y];
    }
    SDL_Texture* Texture(SDL_Renderer* renderer);
    size_t Bytes() const;

private:
    SDL_Surface* pixels_;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint32_t> runs_;
    std::vector<uint32_t> rowStart_;
};

// Pictures already composed at the exact pixel size they are drawn at, so that the software renderer copies
// them texel for texel (its fastest path) instead of scaling, slicing and layering them every frame. Entries
// not used for a while are dropped once the cache holds too many or too many bytes.
class PixelCache {
public:
    using Key = std::array<uint32_t, 8>;

    explicit PixelCache(SDL_Renderer* renderer, size_t capacity = 1024, size_t byteBudget = 96u << 20)
        : renderer_(renderer), capacity_(capacity), byteBudget_(byteBudget) {}
    ~PixelCache();
    PixelCache(const PixelCache&) = delete;
    PixelCache& operator=(const PixelCache&) = delete;

    // The picture for `key`; the first time, `compose(surface)` paints a fresh transparent ARGB8888 surface of
    // width x height. Null when no picture can be made.
    template <typename Compose>
    CachedPicture* Get(const Key& key, int width, int height, Compose&& compose) {
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            it->second.lastUsed = frame_;
            return it->second.picture.get();
        }
        SDL_Surface* surface = NewSurface(width, height);
        if (!surface) {
            return nullptr;
        }
        compose(surface);
        return Insert(key, surface);
    }
    bool Contains(const Key& key) const { return entries_.count(key) != 0; }

    void NextFrame();
    size_t Size() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }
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
        std::unique_ptr<CachedPicture> picture;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };

    SDL_Surface* NewSurface(int width, int height);
    CachedPicture* Insert(const Key& key, SDL_Surface* surface);
    void Evict();

    SDL_Renderer* renderer_;
    size_t capacity_;
    size_t byteBudget_;
    size_t bytes_ = 0;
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
