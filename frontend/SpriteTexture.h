#pragma once

#include <SDL2/SDL.h>

#include <array>

namespace Frontend {

// A picture as the renderer draws it: the full-size texture and smaller copies, each half the size of the one
// before, so that a picture drawn much smaller than its pixels is sampled from a copy close to the drawn size
// (the software renderer samples the nearest texel). The full-size pixels stay on the CPU for alpha masks. Each copy
// and each texture is made the first time a draw picks it: a backdrop drawn at half size never uploads its full one.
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
    // Takes ownership of an ARGB8888 surface.
    static SpriteTexture Adopt(SDL_Renderer* renderer, SDL_Surface* argb, int maxLevels = MaxLevels);

    bool Valid() const { return pixels_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Texture* Level0() const { return Level(0); }
    // The full-size pixels (ARGB8888).
    SDL_Surface* Pixels() const { return pixels_; }
    // The level to sample for a picture drawn this many pixels wide and high.
    SDL_Texture* Pick(float drawnWidth, float drawnHeight) const;
    // Alpha (0..1) of the full-size picture at normalised coordinates (u right, v down), nearest texel.
    float AlphaAt(float u, float v) const;

private:
    void Release();
    // The texture of a level, made on first use; null when it cannot be made.
    SDL_Texture* Level(int index) const;
    SDL_Surface* LevelSurface(int index) const;

    SDL_Renderer* renderer_ = nullptr;
    mutable std::array<SDL_Texture*, MaxLevels> levels_{};
    mutable std::array<SDL_Surface*, MaxLevels> surfaces_{}; // [0] is pixels_
    mutable bool failed_ = false;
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
