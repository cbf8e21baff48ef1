/*
 * Turns a surface into a sprite that hands out textures of shrinking size, built only when a draw
 * asks for them. FromSurface converts and passes on to Adopt, which records the level sizes
 * without making any smaller pixels yet. Pick chooses a level from those sizes, Level uploads that
 * level's surface, and LevelSurface makes the surface by halving the one before it. AlphaAt reads
 * the full-size pixels and needs no texture. The textures belong to the renderer, so a sprite must
 * be destroyed before its renderer is.
 */
#include "frontend/SpriteTexture.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace Frontend {

SpriteTexture::~SpriteTexture() {
    Release();
}

// The members already hold their defaults here, so the Release inside the assignment finds nothing
// to free.
SpriteTexture::SpriteTexture(SpriteTexture&& other) noexcept {
    *this = std::move(other);
}

SpriteTexture& SpriteTexture::operator=(SpriteTexture&& other) noexcept {
    // Without this test a self-move would free the very surfaces it is about to take over.
    if (this != &other) {
        Release();
        renderer_ = other.renderer_;
        levels_ = std::exchange(other.levels_, {});
        surfaces_ = std::exchange(other.surfaces_, {});
        failed_ = other.failed_;
        levelWidths_ = other.levelWidths_;
        levelHeights_ = other.levelHeights_;
        levelCount_ = std::exchange(other.levelCount_, 0);
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::exchange(other.pixels_, nullptr);
    }
    return *this;
}

void SpriteTexture::Release() {
    for (auto*& t : levels_) {
        if (t) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    levelCount_ = 0;
    // Starts at 1 because slot 0 is the same pointer as pixels_, freed below; starting at 0 would
    // free it twice.
    for (size_t i = 1; i < surfaces_.size(); ++i) {
        if (surfaces_[i]) {
            SDL_FreeSurface(surfaces_[i]);
        }
    }
    surfaces_ = {};
    if (pixels_) {
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
    }
}

SDL_Surface* HalveSurface(SDL_Surface* src) {
    // An odd side rounds down, so 5 columns become 2 and the fifth is left out; a side of 1 stays
    // 1.
    const int w = std::max(1, src->w / 2);
    const int h = std::max(1, src->h / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) {
        return nullptr;
    }
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t a = 0;
            uint32_t r = 0;
            uint32_t g = 0;
            uint32_t b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                // The clamp matters for a side of 1, where the second sample would lie outside the
                // surface; the single row is then counted twice.
                int sy = std::min(src->h - 1, y * 2 + dy);
                auto* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
                for (int dx = 0; dx < 2; ++dx) {
                    uint32_t p = row[std::min(src->w - 1, x * 2 + dx)];
                    uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
            }
            if (a == 0) {
                out[x] = 0;
            } else {
                // One opaque red texel among three clear ones gives a = 255 and r = 255 * 255,
                // hence alpha 63 and red still 255. A plain mean would darken the red to 63 and
                // leave a dark fringe round the shape.
                out[x] = ((a / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
            }
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    return dst;
}

SpriteTexture SpriteTexture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, int maxLevels) {
    if (!surface) {
        return SpriteTexture();
    }
    return Adopt(renderer, SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0), maxLevels);
}

SpriteTexture SpriteTexture::Adopt(SDL_Renderer* renderer, SDL_Surface* argb, int maxLevels) {
    SpriteTexture st;
    if (!argb) {
        return st;
    }
    st.renderer_ = renderer;
    st.pixels_ = argb;
    st.surfaces_[0] = argb;
    st.width_ = argb->w;
    st.height_ = argb->h;
    maxLevels = std::clamp(maxLevels, 1, MaxLevels);
    int w = argb->w;
    int h = argb->h;
    // A 100 x 40 picture gets the sizes 100 x 40, 50 x 20 and 25 x 10, then stops because 10 is
    // below 16.
    for (int i = 0; i < maxLevels; ++i) {
        st.levelWidths_[i] = w;
        st.levelHeights_[i] = h;
        st.levelCount_ = i + 1;
        if (w < 16 || h < 16) {
            break;
        }
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return st;
}

// Recurses down to level 0, keeping each surface made on the way. A failed copy leaves its slot
// null, so the next call tries again.
SDL_Surface* SpriteTexture::LevelSurface(int index) const {
    if (surfaces_[index] || index == 0) {
        return surfaces_[index];
    }
    SDL_Surface* below = LevelSurface(index - 1);
    if (below) {
        surfaces_[index] = HalveSurface(below);
    }
    return surfaces_[index];
}

SDL_Texture* SpriteTexture::Level(int index) const {
    if (index < 0 || index >= levelCount_) {
        return nullptr;
    }
    if (levels_[index]) {
        return levels_[index];
    }
    SDL_Surface* surface = LevelSurface(index);
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!tex) {
        // A failed upload is retried at each later request, so the flag keeps the log to one line
        // per sprite.
        if (!failed_) {
            failed_ = true;
            Engine::Log::Error("[ERR][ART] cannot make a texture of " + std::to_string(surface->w) + "x" +
                               std::to_string(surface->h) + " pixels: " + SDL_GetError());
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    levels_[index] = tex;
    return tex;
}

SDL_Texture* SpriteTexture::Pick(float drawnWidth, float drawnHeight) const {
    int pick = 0;
    for (int i = 1; i < levelCount_; ++i) {
        // Both sides must cover the drawn size, so nothing is enlarged from a smaller copy. With
        // levels 200, 100 and 50 wide, a square drawn at 90 picks 100. Sizes never grow with the
        // index, so the first misfit ends the search.
        if (levelWidths_[i] >= drawnWidth && levelHeights_[i] >= drawnHeight) {
            pick = i;
        } else {
            break;
        }
    }
    if (SDL_Texture* tex = Level(pick)) {
        return tex;
    }
    return Level(0);
}

float SpriteTexture::AlphaAt(float u, float v) const {
    if (!pixels_ || u < 0.0f || v < 0.0f || u >= 1.0f || v >= 1.0f) {
        return 0.0f;
    }
    // A u just below 1 can round up to the full width when multiplied; the clamp keeps it on the
    // last column.
    int x = std::min(pixels_->w - 1, static_cast<int>(u * pixels_->w));
    int y = std::min(pixels_->h - 1, static_cast<int>(v * pixels_->h));
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch);
    return (row[x] >> 24) / 255.0f;
}

} // namespace Frontend
