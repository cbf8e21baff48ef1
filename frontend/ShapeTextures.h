#pragma once

#include <SDL2/SDL.h>

#include <unordered_map>

namespace Frontend {

// White alpha shapes for drawing solid panels: a disc whose quarters are the rounded corners of a nine-slice
// (made once per corner radius in pixels, so corners are drawn texel for texel), and soft discs for shadows (one
// per ratio of corner radius to blur).
class ShapeTextures {
public:
    static constexpr int MaxRadius = 256;
    static constexpr int ShadowRadius = 32;
    static constexpr int ShadowBuckets = 16;

    explicit ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeTextures();
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // A (2r + 1)-pixel square holding a disc of radius r + 0.5; r is clamped to 1..MaxRadius.
    SDL_Texture* Disc(int radius);
    // A (2 * ShadowRadius + 1)-pixel square: opaque inside `cornerFraction` of the radius, fading out across the
    // rest, for a shadow whose corner radius is that fraction of its corner radius plus its blur.
    SDL_Texture* SoftDisc(float cornerFraction);

private:
    SDL_Texture* Make(int size, float (*alpha)(float distance, float radius, float param), float radius, float param);

    SDL_Renderer* renderer_;
    std::unordered_map<int, SDL_Texture*> discs_;
    SDL_Texture* softDiscs_[ShadowBuckets + 1] = {};
};

} // namespace Frontend
