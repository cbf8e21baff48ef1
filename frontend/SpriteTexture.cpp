#include "frontend/SpriteTexture.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Frontend {

SpriteTexture::~SpriteTexture() {
    Release();
}

SpriteTexture::SpriteTexture(SpriteTexture&& other) noexcept {
    *this = std::move(other);
}

SpriteTexture& SpriteTexture::operator=(SpriteTexture&& other) noexcept {
    if (this != &other) {
        Release();
        levels_ = std::exchange(other.levels_, {});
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
    if (pixels_) {
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
    }
}

SDL_Surface* HalveSurface(SDL_Surface* src) {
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
                out[x] = ((a / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
            }
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    return dst;
}

SpriteTexture SpriteTexture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, int maxLevels) {
    SpriteTexture st;
    if (!surface) {
        return st;
    }
    SDL_Surface* level = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!level) {
        return st;
    }
    st.width_ = level->w;
    st.height_ = level->h;
    st.pixels_ = level;
    maxLevels = std::clamp(maxLevels, 1, MaxLevels);
    SDL_Surface* current = level;
    for (int i = 0; i < maxLevels && current; ++i) {
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, current);
        if (!tex) {
            break;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        st.levels_[i] = tex;
        st.levelWidths_[i] = current->w;
        st.levelHeights_[i] = current->h;
        st.levelCount_ = i + 1;
        if (i + 1 < maxLevels && current->w >= 16 && current->h >= 16) {
            SDL_Surface* next = HalveSurface(current);
            if (current != level) {
                SDL_FreeSurface(current);
            }
            current = next;
        } else {
            if (current != level) {
                SDL_FreeSurface(current);
            }
            current = nullptr;
        }
    }
    if (current && current != level) {
        SDL_FreeSurface(current);
    }
    return st;
}

SDL_Texture* SpriteTexture::Pick(float drawnWidth, float drawnHeight) const {
    int pick = 0;
    for (int i = 1; i < levelCount_; ++i) {
        if (levelWidths_[i] >= drawnWidth && levelHeights_[i] >= drawnHeight) {
            pick = i;
        } else {
            break;
        }
    }
    return levels_[pick];
}

float SpriteTexture::AlphaAt(float u, float v) const {
    if (!pixels_ || u < 0.0f || v < 0.0f || u >= 1.0f || v >= 1.0f) {
        return 0.0f;
    }
    int x = std::min(pixels_->w - 1, static_cast<int>(u * pixels_->w));
    int y = std::min(pixels_->h - 1, static_cast<int>(v * pixels_->h));
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch);
    return (row[x] >> 24) / 255.0f;
}

} // namespace Frontend
