/*
 * Holds the program's own pixel blending to the exact results of SDL's software renderer. Each
 * test makes two identical random targets, lets SDL draw into one and SoftwareBlend into the other
 * with the same rectangles, and counts the pixels that differ. The whole target is compared, so a
 * write outside the clip fails as well. Fixed random seeds make a failure repeatable.
 */
#include "frontend/PixelCache.h"
#include "frontend/SoftwareBlend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

SDL_Surface* NewSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

// Indexing these as one run of w * h pixels relies on rows without padding, which holds for 32-bit
// surfaces as their pitch is w * 4.
uint32_t* Pixels(SDL_Surface* s) { return static_cast<uint32_t*>(s->pixels); }

// Random pixels with whole stretches empty or opaque, as composed pictures have.
void Scramble(SDL_Surface* s, std::mt19937& random) {
    uint32_t* p = Pixels(s);
    for (int i = 0; i < s->w * s->h; ++i) {
        uint32_t v = random();
        // Bands are 12 columns wide and repeat every 48: columns 0 to 11 stay random, 12 to 23 get
        // alpha 0 but keep their colour bits, 24 to 35 become opaque and 36 to 47 stay random.
        // Blending shortcuts for empty or opaque stretches thus meet both kinds and the edges
        // between them.
        const int band = (i % s->w) / 12 % 4;
        if (band == 1) {
            v &= 0x00FFFFFFu;
        } else if (band == 2) {
            v |= 0xFF000000u;
        }
        p[i] = v;
    }
}

} // namespace

// Each fade on random pictures over random targets, clipped and partly outside: the same pixels as SDL's copy.
TEST(SoftwareBlend, PicturesComeOutAsSdlsSoftwareCopyDrawsThem) {
    // The dummy driver lets the video subsystem start on a machine without a display. The hint
    // must be set before the init call to have an effect.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    std::mt19937 random(7);
    const int w = 150;
    const int h = 90;
    // 255 leaves the picture's alpha alone, 200 scales it, and 1 brings it almost to nothing,
    // where rounding differences would show.
    for (uint8_t fade : {uint8_t{255}, uint8_t{200}, uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(fade));
        SDL_Surface* source = NewSurface(w, h);
        Scramble(source, random);
        SDL_Surface* ours = NewSurface(w + 40, h + 40);
        Scramble(ours, random);
        // Taken after scrambling, so both targets start with the same pixels.
        SDL_Surface* theirs = SDL_ConvertSurfaceFormat(ours, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
        Frontend::CachedPicture picture(copy);

        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, fade);
        const SDL_Rect clip{10, 5, w + 20, h + 20};
        const SDL_Rect part{7, 3, w - 20, h - 10};
        // The target area has the size of the source part, so nothing is scaled. It covers x -30
        // to 99 and y 60 to 139; the clip leaves x 10 to 99 and y 60 to 114. The first pixel
        // drawn, at (10, 60), comes from source column 7 + 40 = 47 and row 3.
        const SDL_Rect at{-30, 60, part.w, part.h};
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_RenderCopy(renderer, texture, &part, &at);
        // SDL may queue render commands, so without the flush the surface could be compared before
        // the copy has reached it.
        SDL_RenderFlush(renderer);
        Frontend::SoftwareBlend::Picture(picture, part, ours, at.x, at.y, clip, fade);

        int differing = 0;
        for (int i = 0; i < ours->w * ours->h; ++i) {
            differing += Pixels(ours)[i] != Pixels(theirs)[i];
        }
        EXPECT_EQ(differing, 0);
        // The renderer draws into theirs, so texture and renderer go before that surface is freed.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(source);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SoftwareBlend, TranslucentFillComesOutAsSdlsBlendedFillRect) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    std::mt19937 random(11);
    SDL_Surface* ours = NewSurface(120, 80);
    Scramble(ours, random);
    SDL_Surface* theirs = SDL_ConvertSurfaceFormat(ours, SDL_PIXELFORMAT_ARGB8888, 0);
    const SDL_Color colour{200, 100, 50, 209};
    // Within the clip this leaves x 0 to 89 and y 20 to 69, so the fill is cut at the left by the
    // surface edge and at the bottom by the clip. Alpha 209 keeps it translucent, so the random
    // target shows through and takes part in the result.
    const SDL_Rect rect{-10, 20, 100, 100};
    const SDL_Rect clip{0, 0, 110, 70};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderFlush(renderer);
    Frontend::SoftwareBlend::Fill(ours, rect, clip, colour);
    int differing = 0;
    for (int i = 0; i < ours->w * ours->h; ++i) {
        differing += Pixels(ours)[i] != Pixels(theirs)[i];
    }
    EXPECT_EQ(differing, 0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
