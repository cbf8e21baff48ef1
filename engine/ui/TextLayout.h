#pragma once

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontMetrics.h"
#include "engine/ui/TextMarkup.h"

#include <cstdint>
#include <vector>

namespace Engine {

class SpriteRegistry;

enum class TextAlignH : uint8_t { Left, Center, Right };
enum class TextAlignV : uint8_t { Top, Middle, Bottom };
// Overflow draws every line even past the rectangle; Truncate keeps only the lines that fit in its height.
enum class TextOverflow : uint8_t { Overflow, Truncate };

struct TextLayoutSettings {
    Vec2 rectSize{0.0f, 0.0f};
    float fontSize = 36.0f;
    TextAlignH horizontal = TextAlignH::Left;
    TextAlignV vertical = TextAlignV::Top;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    bool bestFit = false;
    float bestFitMinSize = 10.0f;
    float lineSpacing = 1.0f; // multiplies the font's line height
};

// A run of glyphs of one style, placed relative to the rectangle's bottom-left corner.
struct LaidOutRun {
    uint32_t offset = 0; // bytes into the parsed visible text
    uint32_t length = 0;
    Vec2 origin; // left end of the baseline
    float size = 36.0f;
    bool bold = false;
    bool baseColor = true;
    Color color = Color::White();
};

struct LaidOutSprite {
    Rect rect; // relative to the rectangle's bottom-left corner
    SpriteId sprite = NoSprite;
};

struct TextLayoutResult {
    std::vector<LaidOutRun> runs;
    std::vector<LaidOutSprite> sprites;
    int lineCount = 0;
    Vec2 contentSize{0.0f, 0.0f}; // the widest line and the height of the lines kept
    float fontScale = 1.0f;       // below 1 when best fit shrank the text
    void Clear() {
        runs.clear();
        sprites.clear();
        lineCount = 0;
        contentSize = {0.0f, 0.0f};
        fontScale = 1.0f;
    }
};

// Lays parsed text out into lines: word wrap at spaces (a word longer than the line breaks between characters),
// alignment, line spacing, truncation and best fit. Inline sprites are as high as their font size and as wide as
// their aspect asks; an index past the sprite list draws nothing.
class TextLayouter {
public:
    void Layout(const ParsedText& text, const TextLayoutSettings& settings, const IFontMetrics& fonts,
                const std::vector<SpriteId>& spriteList, const SpriteRegistry* sprites, TextLayoutResult& out);

private:
    struct Line {
        uint32_t begin;
        uint32_t end; // exclusive, trailing spaces left out
        float width;
        float maxSize;
    };

    void Measure(const ParsedText& text, float scale, const IFontMetrics& fonts,
                 const std::vector<SpriteId>& spriteList, const SpriteRegistry* sprites);
    void BreakLines(const ParsedText& text, const TextLayoutSettings& settings, float scale);
    // Height of the lines that are kept and the widest of them.
    Vec2 Extent(const TextLayoutSettings& settings, const IFontMetrics& fonts, size_t& keptLines) const;

    std::vector<float> advances_;
    std::vector<SpriteId> atomSprites_;
    std::vector<Line> lines_;
};

} // namespace Engine
