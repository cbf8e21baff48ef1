/*
 * Places parsed atoms in a rectangle whose origin is the bottom-left corner, with y pointing up.
 * Measure stores an advance for each atom, BreakLines groups the atoms into lines from those
 * advances, and Extent counts the lines that are kept and their size. The three share member
 * buffers and must run in that order for one scale. Layout may repeat them to search for a
 * best-fit size, then runs them a last time and emits runs and sprites line by line.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Slack for rounding in summed widths and heights, so text that fits exactly is not wrapped or
// cut.
constexpr float Epsilon = 0.01f;

bool IsSpace(const TextAtom& a) {
    return a.kind == TextAtomKind::Glyph && (a.codepoint == U' ' || a.codepoint == U'\t');
}

// The offset test keeps a run one unbroken byte range of the visible text, which is what lets a
// run be stored as offset and length.
bool SameStyle(const LaidOutRun& r, const TextAtom& a, float size) {
    return r.size == size && r.bold == a.bold && r.baseColor == a.baseColor && r.color == a.color &&
           r.offset + r.length == a.offset;
}

} // namespace

void TextLayouter::Measure(const ParsedText& text, float scale, const IFontMetrics& fonts,
                           const std::vector<SpriteId>& spriteList, const SpriteRegistry* sprites) {
    const size_t n = text.atoms.size();
    advances_.resize(n);
    atomSprites_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const TextAtom& a = text.atoms[i];
        float size = a.size * scale;
        atomSprites_[i] = NoSprite;
        switch (a.kind) {
        case TextAtomKind::Glyph:
            // A tab is as wide as one space; there are no tab stops.
            advances_[i] = fonts.Advance(a.codepoint == U'\t' ? U' ' : a.codepoint, size, a.bold);
            break;
        case TextAtomKind::Sprite: {
            // Zero width for an index outside the list: the atom stays in place, takes no room and
            // is skipped when sprites are emitted.
            advances_[i] = 0.0f;
            if (a.spriteIndex >= 0 && static_cast<size_t>(a.spriteIndex) < spriteList.size()) {
                SpriteId id = spriteList[a.spriteIndex];
                atomSprites_[i] = id;
                // A sprite with no known pixel size is laid out as a square. Otherwise 64x32
                // pixels at size 36 gives 36 * 2 = 72 wide.
                float aspect = 1.0f;
                if (const SpriteInfo* info = sprites ? sprites->Info(id) : nullptr;
                    info && info->pixelSize.x > 0.0f && info->pixelSize.y > 0.0f) {
                    aspect = info->pixelSize.x / info->pixelSize.y;
                }
                advances_[i] = size * aspect;
            }
            break;
        }
        case TextAtomKind::Break:
            advances_[i] = 0.0f;
            break;
        }
    }
}

void TextLayouter::BreakLines(const ParsedText& text, const TextLayoutSettings& settings, float scale) {
    lines_.clear();
    const auto& atoms = text.atoms;
    const uint32_t n = static_cast<uint32_t>(atoms.size());
    const float maxWidth = settings.rectSize.x;
    // A width of zero or less means no limit, so lines end only at explicit breaks.
    const bool wrap = settings.wrap && maxWidth > 0.0f;

    auto finish = [&](uint32_t begin, uint32_t end, int breakAtom) {
        float maxSize = 0.0f;
        for (uint32_t k = begin; k < end; ++k) {
            if (atoms[k].kind != TextAtomKind::Break) {
                maxSize = std::max(maxSize, atoms[k].size * scale);
            }
        }
        // A line without glyphs or sprites still needs a height. It takes the size of the break
        // that ends it, else of the atom before it, else the set font size.
        if (maxSize <= 0.0f) {
            if (breakAtom >= 0) {
                maxSize = atoms[breakAtom].size * scale;
            } else if (begin > 0) {
                maxSize = atoms[begin - 1].size * scale;
            } else {
                maxSize = settings.fontSize * scale;
            }
        }
        // Trailing spaces are left out of the width so that centred and right-aligned lines sit
        // correctly. The height above was taken before trimming and still counts them.
        uint32_t trimmed = end;
        while (trimmed > begin && IsSpace(atoms[trimmed - 1])) {
            --trimmed;
        }
        float width = 0.0f;
        for (uint32_t k = begin; k < trimmed; ++k) {
            width += advances_[k];
        }
        lines_.push_back({begin, trimmed, width, maxSize});
    };

    uint32_t lineStart = 0;
    float x = 0.0f;
    int lastSpace = -1;
    for (uint32_t i = 0; i < n; ++i) {
        const TextAtom& a = atoms[i];
        if (a.kind == TextAtomKind::Break) {
            finish(lineStart, i, static_cast<int>(i));
            lineStart = i + 1;
            x = 0.0f;
            lastSpace = -1;
            continue;
        }
        const float adv = advances_[i];
        // Spaces never start a new line; they may run past the edge and are trimmed if the line
        // ends there.
        if (wrap && !IsSpace(a)) {
            // Breaks at the last space and carries the unfinished word over. With width 50 and
            // advances of 10, "aaa bbb" overflows at the second b: the line ends before the space,
            // the next starts at the first b, and x restarts at 10.
            if (x + adv > maxWidth + Epsilon && i > lineStart && lastSpace >= static_cast<int>(lineStart)) {
                finish(lineStart, static_cast<uint32_t>(lastSpace), -1);
                lineStart = static_cast<uint32_t>(lastSpace) + 1;
                x = 0.0f;
                for (uint32_t k = lineStart; k < i; ++k) {
                    x += advances_[k];
                }
                lastSpace = -1;
            }
            // Reached when no space was available or the carried word is still too wide, so the
            // word is split here. Requiring i > lineStart leaves at least one atom on each line,
            // even in a rectangle narrower than a glyph.
            if (x + adv > maxWidth + Epsilon && i > lineStart) {
                finish(lineStart, i, -1);
                lineStart = i;
                x = 0.0f;
                lastSpace = -1;
            }
        }
        x += adv;
        if (IsSpace(a)) {
            lastSpace = static_cast<int>(i);
        }
    }
    // Runs unconditionally, so empty text yields one empty line and a break at the end of the text
    // adds one.
    finish(lineStart, n, -1);
}

Vec2 TextLayouter::Extent(const TextLayoutSettings& settings, const IFontMetrics& fonts, size_t& keptLines) const {
    const bool truncate = settings.overflow == TextOverflow::Truncate && settings.rectSize.y > 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    keptLines = 0;
    for (const Line& line : lines_) {
        float h = fonts.LineHeight(line.maxSize) * settings.lineSpacing;
        // Stops at the first line that does not fit, which may be the very first. In a height of
        // 100 with lines of 45, two are kept (90) and the third would reach 135.
        if (truncate && height + h > settings.rectSize.y + Epsilon) {
            break;
        }
        height += h;
        width = std::max(width, line.width);
        ++keptLines;
    }
    return {width, height};
}

void TextLayouter::Layout(const ParsedText& text, const TextLayoutSettings& settings, const IFontMetrics& fonts,
                          const std::vector<SpriteId>& spriteList, const SpriteRegistry* sprites,
                          TextLayoutResult& out) {
    out.Clear();
    float scale = 1.0f;
    size_t kept = 0;
    bool wrap = settings.wrap;
    if (settings.bestFit && settings.fontSize > 0.0f && settings.rectSize.y > 0.0f) {
        TextLayoutSettings probe = settings;
        // Truncation would drop the lines that do not fit and make every size look tall enough, so
        // the search measures all lines.
        probe.overflow = TextOverflow::Overflow;
        // Each try overwrites the advances, the lines and the kept count, so nothing from the
        // search may be used for the final layout.
        auto fits = [&](float size) {
            float s = size / settings.fontSize;
            Measure(text, s, fonts, spriteList, sprites);
            BreakLines(text, probe, s);
            Vec2 e = Extent(probe, fonts, kept);
            return e.y <= settings.rectSize.y + Epsilon &&
                   (settings.rectSize.x <= 0.0f || e.x <= settings.rectSize.x + Epsilon);
        };
        // The largest whole size from the minimum up to the set size at which the text fits; 0 when none does.
        auto largest = [&]() {
            // Trying the set size first keeps a fractional size exact when the text already fits.
            if (fits(settings.fontSize)) {
                return settings.fontSize;
            }
            int lo = static_cast<int>(std::max(1.0f, std::floor(settings.bestFitMinSize)));
            int hi = static_cast<int>(std::ceil(settings.fontSize)) - 1;
            float best = 0.0f;
            // Binary search over whole sizes, relying on text that fits at one size also fitting
            // at smaller ones. From 10 to 35 it tries 22, then goes on with 23 to 35 if that fits
            // or 10 to 21 if not.
            while (lo <= hi) {
                int mid = (lo + hi) / 2;
                if (fits(static_cast<float>(mid))) {
                    best = static_cast<float>(mid);
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            return best;
        };
        float size = largest();
        if (settings.wrap && size < settings.fontSize) {
            // Shrinking on one line may keep the text larger than wrapping it (a short caption in a low box):
            // the larger of the two wins.
            probe.wrap = false;
            const float oneLine = largest();
            probe.wrap = true;
            // On a tie the wrapped form stays.
            if (oneLine > size) {
                size = oneLine;
                wrap = false;
            }
        }
        // No size fits, so the minimum is used and the overflow setting decides what happens to
        // the excess.
        if (size <= 0.0f) {
            size = std::max(1.0f, std::floor(settings.bestFitMinSize));
        }
        // Capped at 1 so that a minimum above the set size does not enlarge the text.
        scale = std::min(1.0f, size / settings.fontSize);
    }
    TextLayoutSettings used = settings;
    used.wrap = wrap;
    // Rebuilds the buffers for the chosen scale and wrapping, this time with the caller's overflow
    // setting.
    Measure(text, scale, fonts, spriteList, sprites);
    BreakLines(text, used, scale);
    Vec2 extent = Extent(used, fonts, kept);
    out.fontScale = scale;
    out.lineCount = static_cast<int>(kept);
    out.contentSize = extent;

    const Vec2 rect = settings.rectSize;
    float top = rect.y;
    if (settings.vertical == TextAlignV::Middle) {
        // Content of height 40 in a rectangle of 100 starts at 70. Content taller than the
        // rectangle sticks out equally above and below.
        top = rect.y - (rect.y - extent.y) * 0.5f;
    } else if (settings.vertical == TextAlignV::Bottom) {
        top = extent.y;
    }
    for (size_t li = 0; li < kept; ++li) {
        const Line& line = lines_[li];
        float baseline = top - fonts.Ascent(line.maxSize);
        // Line spacing changes only the distance to the next line; the first baseline does not
        // move with it.
        top -= fonts.LineHeight(line.maxSize) * settings.lineSpacing;
        float x = 0.0f;
        if (settings.horizontal == TextAlignH::Center) {
            x = (rect.x - line.width) * 0.5f;
        } else if (settings.horizontal == TextAlignH::Right) {
            x = rect.x - line.width;
        }
        // Points into out.runs, which may reallocate on push_back, so it is set again after each
        // push and cleared for each line.
        LaidOutRun* current = nullptr;
        for (uint32_t k = line.begin; k < line.end; ++k) {
            const TextAtom& a = text.atoms[k];
            const float size = a.size * scale;
            if (a.kind == TextAtomKind::Glyph) {
                if (!current || !SameStyle(*current, a, size)) {
                    out.runs.push_back({a.offset, 0, {x, baseline}, size, a.bold, a.baseColor, a.color});
                    current = &out.runs.back();
                }
                current->length += a.length;
            } else if (a.kind == TextAtomKind::Sprite) {
                // Text after a sprite must start a new run, because a run has only one origin and
                // cannot leave a gap for the sprite.
                current = nullptr;
                if (atomSprites_[k] != NoSprite) {
                    // The sprite's bottom sits 15% of its size below the baseline: 5.4 units at
                    // size 36.
                    out.sprites.push_back({{x, baseline - size * 0.15f, advances_[k], size}, atomSprites_[k]});
                }
            }
            x += advances_[k];
        }
    }
}

} // namespace Engine
