/*
 * Blends cached pictures and flat colours straight into a 32-bit surface on the CPU, using SDL's
 * integer rounding. Picture and Fill both trim their area with Cut before touching a pixel.
 * Picture then walks each row's runs, so empty stretches are skipped, opaque ones copied when
 * there is no fade, and the rest go through BlendRun or FadedRun. Fill instead looks up each
 * channel in a table built per call. Pixels are taken as ARGB with alpha in the top byte, so the
 * surfaces must have that layout.
 */
#include "frontend/SoftwareBlend.h"

#include "frontend/PixelCache.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Frontend::SoftwareBlend {
namespace {

// The pitch counts bytes and may include padding, so the row offset is applied before the cast to
// pixels.
uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

const uint32_t* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// SDL's blend of one pixel over the target, no fade: an empty pixel leaves the target, an opaque one replaces it,
// any other gives each channel (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel taking 255 for s.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    const uint32_t na = 255 - a;
    // Each product is shifted on its own, before the sum. White over white at alpha 128 gives 127
    // + 126 = 253, where shifting the sum would give 254.
    const uint32_t r = ((((s >> 16) & 0xFF) * a) >> 8) + ((((d >> 16) & 0xFF) * na) >> 8);
    const uint32_t g = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * na) >> 8);
    const uint32_t b = (((s & 0xFF) * a) >> 8) + (((d & 0xFF) * na) >> 8);
    const uint32_t oa = ((255 * a) >> 8) + (((d >> 24) * na) >> 8);
    return (oa << 24) | (r << 16) | (g << 8) | b;
}

// SDL's blend of a faded pixel (alpha modulated by `fade` < 255): the faded alpha a = sa * fade / 255, each channel
// s * a / 255 + (255 - a) * d / 255, the alpha channel a + (255 - a) * d / 255.
inline uint32_t FadedPixel(uint32_t s, uint32_t d, uint32_t fade) {
    // No early exit is needed at a = 0, because 255 * d / 255 returns d exactly.
    const uint32_t a = ((s >> 24) * fade) / 255;
    const uint32_t na = 255 - a;
    const uint32_t r = (((s >> 16) & 0xFF) * a) / 255 + (na * ((d >> 16) & 0xFF)) / 255;
    const uint32_t g = (((s >> 8) & 0xFF) * a) / 255 + (na * ((d >> 8) & 0xFF)) / 255;
    const uint32_t b = ((s & 0xFF) * a) / 255 + (na * (d & 0xFF)) / 255;
    const uint32_t oa = a + (na * (d >> 24)) / 255;
    return (oa << 24) | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes: no product exceeds 255 * 255, and v / 255 is (v * 0x8081) >> 23 for every
// such v.
inline __m128i Div255(__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }
// Copies each pixel's alpha, lane 3 of its four, into all four lanes; one register holds two
// widened pixels.
inline __m128i AlphaOf(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }
#endif

// Whole groups of four take the SSE2 path and the rest go singly, so 10 pixels make two groups and
// two singles. Both paths must give identical pixels, or results would change with run length. The
// two rows must not overlap.
void BlendRun(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    // The arguments run from the highest lane down, which puts 255 in lanes 3 and 7, where the
    // alpha bytes land after unpacking.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    auto half = [&](__m128i s, __m128i d) {
        const __m128i a = AlphaOf(s);
        const __m128i na = _mm_sub_epi16(full, a);
        const __m128i s255 = _mm_or_si128(_mm_and_si128(s, colourLanes), alphaLane);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s255, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d, na), 8));
    };
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i out = _mm_packus_epi16(lo, hi);
        // Opaque pixels are copied and empty ones leave the target, as SDL does.
        const __m128i sa = _mm_and_si128(s, alphaBits);
        // The masks are needed because the shift by 8 is not exact at the ends: alpha 255 would
        // turn 255 into 254, and alpha 0 would turn a target of 100 into 99.
        const __m128i opaque = _mm_cmpeq_epi32(sa, alphaBits);
        const __m128i empty = _mm_cmpeq_epi32(sa, zero);
        out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(empty, d), _mm_andnot_si128(empty, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) {
        dst[i] = BlendPixel(src[i], dst[i]);
    }
}

// Same split as BlendRun, but without masks for opaque and empty pixels: division by 255 is exact
// at both ends, so the formula already gives the right result there.
void FadedRun(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t fade) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i fades = _mm_set1_epi16(static_cast<short>(fade));
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    auto half = [&](__m128i s, __m128i d) {
        // The product is at most 255 * 255 = 65025, so the low 16 bits hold all of it when read as
        // unsigned.
        const __m128i a = Div255(_mm_mullo_epi16(AlphaOf(s), fades));
        const __m128i na = _mm_sub_epi16(full, a);
        // The alpha lane carries a itself, every colour lane s * a / 255.
        const __m128i premultiplied =
            _mm_or_si128(_mm_and_si128(Div255(_mm_mullo_epi16(s, a)), colourLanes), _mm_andnot_si128(colourLanes, a));
        return _mm_add_epi16(premultiplied, Div255(_mm_mullo_epi16(d, na)));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        dst[i] = FadedPixel(src[i], dst[i], fade);
    }
}

// Trims area to both the clip and the target, as the clip may reach past the surface. Returns
// false when nothing is left, and area is then unchanged.
bool Cut(const SDL_Surface* target, const SDL_Rect& clip, SDL_Rect& area) {
    const SDL_Rect bounds{0, 0, target->w, target->h};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&bounds, &clip, &inside)) {
        return false;
    }
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&area, &inside, &cut)) {
        return false;
    }
    area = cut;
    return true;
}

} // namespace

void Picture(const CachedPicture& picture, const SDL_Rect& source, SDL_Surface* target, int x, int y,
             const SDL_Rect& clip, uint8_t alpha) {
    if (alpha == 0 || source.w <= 0 || source.h <= 0) {
        return;
    }
    // The source rectangle inside the picture, and where it lands.
    SDL_Rect src = source;
    const SDL_Rect whole{0, 0, picture.Width(), picture.Height()};
    SDL_Rect inPicture{};
    if (!SDL_IntersectRect(&src, &whole, &inPicture)) {
        return;
    }
    // Trimming the source's left or top edge moves the landing point equally: a source starting at
    // column -3 lands 3 pixels further right.
    x += inPicture.x - src.x;
    y += inPicture.y - src.y;
    src = inPicture;
    SDL_Rect area{x, y, src.w, src.h};
    if (!Cut(target, clip, area)) {
        return;
    }
    const SDL_Surface* pixels = picture.Pixels();
    // With x = 100 and src.x = 20 the shift is -80, so target column 105 shows picture column 25.
    const int shiftX = src.x - x; // picture column of a target column
    const int from = area.x + shiftX;
    const int to = area.x + area.w + shiftX;
    for (int ty = area.y; ty < area.y + area.h; ++ty) {
        const int py = ty - y + src.y;
        size_t count = 0;
        const uint32_t* runs = picture.RowRuns(py, count);
        const uint32_t* srcRow = Row(pixels, py);
        // Offsetting the target row by the shift lets one picture column index both rows in the
        // calls below.
        uint32_t* dstRow = Row(target, ty) - shiftX;
        int pos = 0;
        for (size_t r = 0; r < count && pos < to; ++r) {
            const int length = static_cast<int>(runs[r] & CachedPicture::LengthMask);
            const uint32_t kind = runs[r] >> CachedPicture::KindShift;
            // Runs are counted from picture column 0, so each is cut to the visible span: a run
            // over 10..30 with a span of 25..60 draws 25..30. pos still advances by the full
            // length to keep later runs aligned.
            const int a = std::max(pos, from);
            const int b = std::min(pos + length, to);
            pos += length;
            if (b <= a || kind == CachedPicture::Empty) {
                continue;
            }
            // The fade is tested before the kind, since a faded opaque run must be blended and
            // cannot be copied.
            if (alpha != 255) {
                FadedRun(dstRow + a, srcRow + a, b - a, alpha); // empty pixels come out unchanged
            } else if (kind == CachedPicture::Opaque) {
                std::memcpy(dstRow + a, srcRow + a, static_cast<size_t>(b - a) * 4);
            } else {
                BlendRun(dstRow + a, srcRow + a, b - a);
            }
        }
    }
}

void Fill(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color color) {
    SDL_Rect area = rect;
    if (color.a == 0 || !Cut(target, clip, area)) {
        return;
    }
    // The colour is the same for every pixel, so each output channel is a function of the target's channel alone.
    const uint32_t a = color.a;
    const uint32_t na = 255 - a;
    // Stored blue first, so that index c matches the channel at bit 8 * c.
    const uint32_t premultiplied[4] = {color.b * a / 255, color.g * a / 255, color.r * a / 255, a};
    uint32_t table[4][256];
    for (int c = 0; c < 4; ++c) {
        for (uint32_t v = 0; v < 256; ++v) {
            // With alpha 128, a colour of 200 over a target of 100 gives 100 + 49 = 149. The terms
            // are at most a and 255 - a, so the sum fits in a byte and cannot spill into the next
            // channel.
            table[c][v] = (premultiplied[c] + v * na / 255) << (8 * c);
        }
    }
    for (int ty = area.y; ty < area.y + area.h; ++ty) {
        uint32_t* __restrict row = Row(target, ty) + area.x;
        for (int i = 0; i < area.w; ++i) {
            const uint32_t d = row[i];
            // Table entries are already shifted into place, so four lookups combine with a plain
            // OR.
            row[i] = table[0][d & 0xFF] | table[1][(d >> 8) & 0xFF] | table[2][(d >> 16) & 0xFF] | table[3][d >> 24];
        }
    }
}

} // namespace Frontend::SoftwareBlend
