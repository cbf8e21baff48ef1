#pragma once

#include <SDL2/SDL.h>

#include <array>

namespace Frontend {

// A picture as the renderer draws it: the full-size texture and smaller copies, each half the size of the one
// before, so that a picture drawn much smaller than its pixels is sampled from a copy close to the drawn size
// (the software renderer samples the nearest texel). The full-size pixels stay on the CPU for alpha masks.
class SpriteTexture {
public:
    static constexpr int MaxLevels = 4;

    SpriteTexture() = default;
    ~SpriteTexture();
    SpriteTexture(const SpriteTexture&) = delete;
    SpriteTexture& operator=(const SpriteTexture&) = delete;
    SpriteTexture(SpriteTexture&& other) noexcept;
    SpriteTexture& operator=(SpriteTexture&& other) noexcept;

    // Takes a copy of `surface` (any format). Levels stop once a side would fall under 8 pixels.
    static SpriteTexture FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, int maxLevels = MaxLevels);

    bool Valid() const { return levelCount_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Texture* Level0() const { return levels_[0]; }
    // The full-size pixels (ARGB8888).
    SDL_Surface* Pixels() const { return pixels_; }
    // The level to sample for a picture drawn this many pixels wide and high.
    SDL_Texture* Pick(float drawnWidth, float drawnHeight) const;
    // Alpha (0..1) of the full-size picture at normalised coordinates (u right, v down), nearest texel.
    float AlphaAt(float u, float v) const;

private:
    void Release();

    std::array<SDL_Texture*, MaxLevels> levels_{};
    std::array<int, MaxLevels> levelWidths_{};
    std::array<int, MaxLevels> levelHeights_{};
    int levelCount_ = 0;
    int width_ = 0;
    int height_ = 0;
    SDL_Surface* pixels_ = nullptr; // ARGB8888, level 0
};

// A half-size copy of an ARGB8888 surface, each pixel the alpha-weighted mean of its 2 x 2 block.
SDL_Surface* HalveSurface(SDL_Surface* argb);

} // namespace Frontend
