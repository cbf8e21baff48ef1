/*
 * Measures text from two fonts held open at one fixed size and draws it from glyph textures made
 * at the exact pixel size. Advance, LineHeight and Ascent scale per-unit values by the font size,
 * or ask the approximate metrics when either font failed to open. GetGlyph takes a font from
 * FontAt, renders the glyph once and keeps the result for later calls. NextCodepoint stands apart
 * and turns UTF-8 text into the codepoints the other methods take. The glyph textures and fonts
 * must be released before the renderer and SDL_ttf shut down.
 */
#include "frontend/TextRenderer.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace Frontend {

TextRenderer::TextRenderer(SDL_Renderer* renderer, const std::string& regularPath, const std::string& boldPath)
    : renderer_(renderer), regularPath_(regularPath), boldPath_(boldPath) {
    metricsRegular_ = TTF_OpenFont(regularPath_.c_str(), MetricsSize);
    metricsBold_ = TTF_OpenFont(boldPath_.c_str(), MetricsSize);
    if (!metricsRegular_ || !metricsBold_) {
        Engine::Log::Error("[ERR][TEXT] cannot open the text fonts (" + regularPath_ + ", " + boldPath_ +
                           "): " + TTF_GetError() + "; text is measured approximately and not drawn");
        // Both fonts or neither: closing the one that did open makes Loaded() false, so measuring
        // falls back as a whole instead of mixing real and approximate widths.
        if (metricsRegular_) {
            TTF_CloseFont(metricsRegular_);
            metricsRegular_ = nullptr;
        }
        if (metricsBold_) {
            TTF_CloseFont(metricsBold_);
            metricsBold_ = nullptr;
        }
        return;
    }
    // Dividing by the measuring size gives a value per unit of font size: a line skip of 117 at
    // size 100 becomes 1.17, and so 23.4 at size 20.
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(metricsRegular_)) / MetricsSize;
    ascent_ = static_cast<float>(TTF_FontAscent(metricsRegular_)) / MetricsSize;
}

TextRenderer::~TextRenderer() {
    for (auto& [key, glyph] : glyphs_) {
        if (glyph.texture) {
            SDL_DestroyTexture(glyph.texture);
        }
    }
    for (auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
    if (metricsRegular_) {
        TTF_CloseFont(metricsRegular_);
    }
    if (metricsBold_) {
        TTF_CloseFont(metricsBold_);
    }
}

float TextRenderer::Advance(char32_t codepoint, float fontSize, bool bold) const {
    if (!Loaded()) {
        return fallback_.Advance(codepoint, fontSize, bold);
    }
    // The lowest bit holds the weight, so 'A' (65) is stored under 130 in regular and 131 in bold.
    const uint32_t key = (static_cast<uint32_t>(codepoint) << 1) | (bold ? 1u : 0u);
    auto it = advances_.find(key);
    if (it == advances_.end()) {
        TTF_Font* font = bold ? metricsBold_ : metricsRegular_;
        int minx = 0;
        int maxx = 0;
        int miny = 0;
        int maxy = 0;
        int advance = 0;
        float perUnit = 0.0f;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0) {
            perUnit = static_cast<float>(advance) / MetricsSize;
        } else {
            // A codepoint the font cannot measure still takes up room, and this width is cached
            // like a real one.
            perUnit = 0.55f;
        }
        it = advances_.emplace(key, perUnit).first;
    }
    return it->second * fontSize;
}

float TextRenderer::LineHeight(float fontSize) const {
    return Loaded() ? lineSkip_ * fontSize : fallback_.LineHeight(fontSize);
}

float TextRenderer::Ascent(float fontSize) const {
    return Loaded() ? ascent_ * fontSize : fallback_.Ascent(fontSize);
}

TTF_Font* TextRenderer::FontAt(int pixelSize, bool bold) {
    const uint32_t key = (static_cast<uint32_t>(pixelSize) << 1) | (bold ? 1u : 0u);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null too, so the file is not tried again for each glyph of that
    // size.
    fonts_.emplace(key, font);
    return font;
}

const TextRenderer::Glyph* TextRenderer::GetGlyph(char32_t codepoint, int pixelSize, bool bold) {
    if (!renderer_ || !Loaded()) {
        return nullptr;
    }
    // The clamp has to come before the key: at most 400 * 2 + 1 = 801 fits in the 12 bits below
    // the codepoint, so two glyphs cannot share a key.
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    const uint64_t key =
        (static_cast<uint64_t>(codepoint) << 12) | (static_cast<uint64_t>(pixelSize) << 1) | (bold ? 1u : 0u);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        return &it->second;
    }
    Glyph glyph;
    if (TTF_Font* font = FontAt(pixelSize, bold)) {
        int minx = 0;
        int maxx = 0;
        int miny = 0;
        int maxy = 0;
        int advance = 0;
        bool known =
            TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0;
        // An empty box, such as that of a space, skips rendering and keeps a null texture.
        if (known && maxx > minx && maxy > miny) {
            SDL_Surface* surface =
                TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
            if (surface) {
                glyph.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                if (glyph.texture) {
                    SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
                }
                glyph.width = surface->w;
                glyph.height = surface->h;
                // The rendered surface already contains a positive left bearing, so minx = 3 gives
                // 0; only an overhang to the left of the pen, say minx = -2, shifts the texture.
                glyph.left = static_cast<float>(std::min(0, minx));
                glyph.top = static_cast<float>(TTF_FontAscent(font));
                SDL_FreeSurface(surface);
            }
        }
    }
    // Blank and failed glyphs are cached as well. The returned pointer stays valid while the map
    // grows, since unordered_map does not move its elements and nothing here erases them.
    return &glyphs_.emplace(key, glyph).first->second;
}

// The caller must pass a pos inside the text, as the first byte is read unchecked. The lead byte
// tells how many continuation bytes follow, each adding six bits: C3 A9 starts with 3 and gives (3
// << 6) | 0x29 = 0xE9, moving pos by 2.
char32_t TextRenderer::NextCodepoint(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++pos;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence without consuming it, so E2 followed by
            // 'A' yields U+FFFD and then 'A'. It moves at least one byte, so a decoding loop
            // always ends.
            pos += i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

} // namespace Frontend
