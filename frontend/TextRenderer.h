#pragma once

#include "engine/render/FontMetrics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Frontend {

// Text through DejaVu Sans (regular and bold). It answers the engine's font metrics from the real font (linear in
// the size, so layout does not depend on the output resolution) and keeps each drawn glyph as a white texture,
// keyed by codepoint, pixel size and weight, which the renderer tints.
class TextRenderer final : public Engine::IFontMetrics {
public:
    static constexpr const char* DefaultRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Glyph {
        SDL_Texture* texture = nullptr; // null for blank glyphs
        int width = 0;
        int height = 0;
        float left = 0.0f; // pixels from the pen position to the texture's left edge
        float top = 0.0f;  // pixels from the baseline up to the texture's top edge
    };

    // `renderer` may be null: the metrics still work, glyphs are not drawn.
    explicit TextRenderer(SDL_Renderer* renderer, const std::string& regularPath = DefaultRegularPath,
                          const std::string& boldPath = DefaultBoldPath);
    ~TextRenderer() override;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Loaded() const { return metricsRegular_ != nullptr && metricsBold_ != nullptr; }

    float Advance(char32_t codepoint, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;
    float Ascent(float fontSize) const override;

    // The glyph at a pixel size; null when it cannot be drawn.
    const Glyph* GetGlyph(char32_t codepoint, int pixelSize, bool bold);
    size_t CachedGlyphCount() const { return glyphs_.size(); }

    // Decodes one UTF-8 codepoint at `pos` and advances it; malformed bytes read as U+FFFD.
    static char32_t NextCodepoint(std::string_view text, size_t& pos);

private:
    static constexpr int MetricsSize = 100;
    static constexpr int MaxPixelSize = 400;

    TTF_Font* FontAt(int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    std::string regularPath_;
    std::string boldPath_;
    TTF_Font* metricsRegular_ = nullptr;
    TTF_Font* metricsBold_ = nullptr;
    float lineSkip_ = 1.2f; // per unit of font size
    float ascent_ = 0.93f;
    Engine::ApproximateFontMetrics fallback_;
    mutable std::unordered_map<uint32_t, float> advances_; // per unit of font size
    std::unordered_map<uint32_t, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

} // namespace Frontend
