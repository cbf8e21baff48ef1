#pragma once

// The yardsticks a drawn frame is held to, measured on the same target in the same run: one clear of the whole
// output plus as many pixels blended once as the frame's commands cover, a translucent full-size picture blended
// over and over, once at this machine's plain blending rate (four pixels at a time) and once through SDL's own
// software copy. A frame's time divided by a yardstick is a ratio that holds on a busy machine.

#include "engine/render/DrawList.h"
#include "frontend/Letterbox.h"

#include <SDL2/SDL.h>
#include <emmintrin.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace BenchSupport {

class FrameYardstick {
public:
    FrameYardstick(SDL_Renderer* renderer, SDL_Surface* target, int width, int height)
        : renderer_(renderer), target_(target), width_(width), height_(height) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            // Alpha that varies, so that no pixel takes the blitter's opaque or empty short cut.
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < width; ++x) {
                    const uint32_t a = 64u + static_cast<uint32_t>((x + y) % 128);
                    row[x] = (a << 24) | 0x00a07050u;
                }
            }
            texture_ = SDL_CreateTextureFromSurface(renderer, s);
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
            picture_ = s;
        }
    }
    ~FrameYardstick() {
        if (picture_) {
            SDL_FreeSurface(picture_);
        }
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
    }
    FrameYardstick(const FrameYardstick&) = delete;
    FrameYardstick& operator=(const FrameYardstick&) = delete;

    bool Ready() const { return texture_ != nullptr && target_ != nullptr; }

    // The output pixels the commands' quads cover, each cut to the output (text by its box).
    static double CoveredPixels(const Engine::DrawList& list, int width, int height) {
        const Frontend::Letterbox box = Frontend::Letterbox::Fit(width, height);
        double covered = 0.0;
        for (const Engine::DrawCommand& c : list.commands) {
            const Engine::Vec2 a = box.CanvasToPixel(c.center - c.size * 0.5f);
            const Engine::Vec2 b = box.CanvasToPixel(c.center + c.size * 0.5f);
            const double x0 = std::clamp<double>(std::min(a.x, b.x), 0.0, width);
            const double x1 = std::clamp<double>(std::max(a.x, b.x), 0.0, width);
            const double y0 = std::clamp<double>(std::min(a.y, b.y), 0.0, height);
            const double y1 = std::clamp<double>(std::max(a.y, b.y), 0.0, height);
            covered += (x1 - x0) * (y1 - y0);
        }
        return covered;
    }

    // One clear, then `pixels` blended once at the plain rate.
    void Draw(double pixels) {
        SDL_RenderFlush(renderer_);
        SDL_FillRect(target_, nullptr, 0xFF4A3D33u);
        const double frame = static_cast<double>(width_) * height_;
        while (pixels >= frame) {
            BlendRows(height_);
            pixels -= frame;
        }
        BlendRows(static_cast<int>(pixels / width_));
    }

    // One clear, then `pixels` blended once through SDL's software copy.
    void DrawThroughSdl(double pixels) {
        SDL_SetRenderDrawColor(renderer_, 0x4a, 0x3d, 0x33, 255);
        SDL_RenderClear(renderer_);
        const double frame = static_cast<double>(width_) * height_;
        while (pixels >= frame) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            pixels -= frame;
        }
        const int rows = static_cast<int>(pixels / width_);
        if (rows > 0) {
            const SDL_Rect part{0, 0, width_, rows};
            SDL_RenderCopy(renderer_, texture_, &part, &part);
        }
        SDL_RenderFlush(renderer_);
    }

private:
    // Blends the picture's first rows over the target's, four pixels at a time: s * a + d * (255 - a), over 256.
    void BlendRows(int rows) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        for (int y = 0; y < rows; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture_->pixels) + y * picture_->pitch);
            auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
            for (int x = 0; x + 4 <= width_; x += 4) {
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
                auto half = [&](__m128i s16, __m128i d16) {
                    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
                    return _mm_srli_epi16(
                        _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a))), 8);
                };
                const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
                const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
            }
        }
    }

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    SDL_Surface* picture_ = nullptr;
    int width_;
    int height_;
    SDL_Texture* texture_ = nullptr;
};

// Times the frame and both yardsticks in turn, once an iteration, and reports the medians and the medians of the
// frame's ratios to them.
template <typename Frame>
void MeasureAgainst(benchmark::State& state, Frame&& frame, FrameYardstick& yard, double covered) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::vector<double> frames, yards, sdlYards, ratios, sdlRatios;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        yard.Draw(covered);
        const auto t2 = Clock::now();
        yard.DrawThroughSdl(covered);
        const auto t3 = Clock::now();
        frames.push_back(ms(t0, t1));
        yards.push_back(ms(t1, t2));
        sdlYards.push_back(ms(t2, t3));
        ratios.push_back(frames.back() / std::max(1e-6, yards.back()));
        sdlRatios.push_back(frames.back() / std::max(1e-6, sdlYards.back()));
        state.SetIterationTime(frames.back() / 1000.0);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) {
            return 0.0;
        }
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
    };
    state.counters["frame_ms"] = median(frames);
    state.counters["yardstick_ms"] = median(yards);
    state.counters["ratio"] = median(ratios);
    state.counters["sdl_yardstick_ms"] = median(sdlYards);
    state.counters["ratio_sdl"] = median(sdlRatios);
}

} // namespace BenchSupport
