/*
 * Builds white textures whose alpha holds a hard or soft disc, each on first request, and keeps
 * them for reuse. Make rasterises both kinds through an alpha function of the distance from the
 * centre. The textures belong to this object and are destroyed with it, so the renderer must
 * outlive it.
 */
#include "frontend/ShapeTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Frontend {

namespace {

// A one-pixel ramp smooths the edge: for radius 10, alpha is 1 at distance 9.5, 0.5 at 10 and 0 at
// 10.5.
float DiscAlpha(float distance, float radius, float /*param*/) {
    return std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
}

float SoftAlpha(float distance, float radius, float cornerFraction) {
    // Distance from the shape's edge in units of the disc's radius; the blur spans (1 - cornerFraction) each side.
    float t = distance / radius;
    // The floor avoids dividing by zero at fraction 1. For 0.75 the blur is 0.25, so alpha falls
    // from 1 at t = 0.5 through 0.5 at 0.75 to 0 at 1.
    float blur = std::max(1e-3f, 1.0f - cornerFraction);
    float x = std::clamp((t - cornerFraction + blur) / (2.0f * blur), 0.0f, 1.0f);
    float smooth = x * x * (3.0f - 2.0f * x);
    return 1.0f - smooth;
}

} // namespace

ShapeTextures::~ShapeTextures() {
    for (auto& [r, t] : discs_) {
        SDL_DestroyTexture(t);
    }
    for (SDL_Texture* t : softDiscs_) {
        if (t) {
            SDL_DestroyTexture(t);
        }
    }
}

SDL_Texture* ShapeTextures::Make(int size, float (*alpha)(float, float, float), float radius, float param) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    const float centre = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - centre;
            float dy = y + 0.5f - centre;
            float a = alpha(std::sqrt(dx * dx + dy * dy), radius, param);
            auto a8 = static_cast<uint32_t>(std::lround(a * 255.0f));
            // Colour stays white even at zero alpha, so filtering brings in no dark fringe.
            pixels[static_cast<size_t>(y) * size + x] = (a8 << 24) | 0x00FFFFFFu;
        }
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (tex) {
        SDL_UpdateTexture(tex, nullptr, pixels.data(), size * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    return tex;
}

SDL_Texture* ShapeTextures::Disc(int radius) {
    radius = std::clamp(radius, 1, MaxRadius);
    auto it = discs_.find(radius);
    if (it != discs_.end()) {
        return it->second;
    }
    SDL_Texture* tex = Make(2 * radius + 1, DiscAlpha, static_cast<float>(radius), 0.0f);
    discs_.emplace(radius, tex);
    return tex;
}

SDL_Texture* ShapeTextures::SoftDisc(float cornerFraction) {
    // Fractions share 17 buckets: 0.3 gives 4.8, rounds to 5 and is drawn as 0.3125.
    int bucket = std::clamp(static_cast<int>(std::lround(cornerFraction * ShadowBuckets)), 0, ShadowBuckets);
    if (!softDiscs_[bucket]) {
        softDiscs_[bucket] =
            Make(2 * ShadowRadius + 1, SoftAlpha, ShadowRadius + 0.5f, static_cast<float>(bucket) / ShadowBuckets);
    }
    return softDiscs_[bucket];
}

} // namespace Frontend
