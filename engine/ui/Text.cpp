/*
 * Turns a label's markup into draw commands in three cached steps: parsing into atoms, laying the
 * atoms out in lines, and copying the result into the draw list. Setters that alter the atoms mark
 * the parse as stale, while the others mark only the layout. Parsed and Layout redo their step on
 * demand, and a new parse also makes the layout stale. BuildCommand drives the chain and applies
 * the label's position, scale and colour.
 */
#include "engine/ui/Text.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {

void Text::SetText(std::string_view text) {
    if (text_ == text) {
        return;
    }
    text_.assign(text);
    parseDirty_ = true;
}

void Text::SetFontSize(float size) {
    // A size of zero or less is ignored and the old one stays. A change needs a new parse, not
    // just a new layout, because the parser stores a finished size in each atom.
    if (size > 0.0f && size != fontSize_) {
        fontSize_ = size;
        parseDirty_ = true;
    }
}

void Text::SetBold(bool bold) {
    if (bold != bold_) {
        bold_ = bold;
        parseDirty_ = true;
    }
}

void Text::SetAlignment(TextAlignH horizontal, TextAlignV vertical) {
    if (horizontal != alignH_ || vertical != alignV_) {
        alignH_ = horizontal;
        alignV_ = vertical;
        MarkDirty();
    }
}

void Text::SetWrap(bool wrap) {
    if (wrap != wrap_) {
        wrap_ = wrap;
        MarkDirty();
    }
}

void Text::SetOverflow(TextOverflow overflow) {
    if (overflow != overflow_) {
        overflow_ = overflow;
        MarkDirty();
    }
}

void Text::SetBestFit(bool on, float minSize) {
    if (on != bestFit_ || minSize != bestFitMin_) {
        bestFit_ = on;
        bestFitMin_ = minSize > 0.0f ? minSize : 1.0f;
        MarkDirty();
    }
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        MarkDirty();
    }
}

void Text::SetSpriteList(std::vector<SpriteId> sprites) {
    spriteList_ = std::move(sprites);
    // Parsing again repeats the index check against the new list and also forces a new layout,
    // which holds the chosen sprite ids.
    parseDirty_ = true;
}

const ParsedText& Text::Parsed() {
    if (parseDirty_) {
        ParseMarkup(text_, fontSize_, bold_, parsed_);
        parseDirty_ = false;
        layoutDirty_ = true;
        for (const TextAtom& a : parsed_.atoms) {
            // The cast turns a negative index into a huge number, so this one comparison catches
            // both ends of the range.
            if (a.kind == TextAtomKind::Sprite && static_cast<size_t>(a.spriteIndex) >= spriteList_.size()) {
                Log::Warning("[WARN][UI] text '" + (GetObject() ? GetObject()->Path() : std::string()) +
                             "' shows sprite " + std::to_string(a.spriteIndex) + " of a list of " +
                             std::to_string(spriteList_.size()));
                // One warning per parse is enough, however many bad indices the text has.
                break;
            }
        }
    }
    return parsed_;
}

const TextLayoutResult& Text::Layout(Vec2 rectSize) {
    // Must run before the test below, since a fresh parse sets layoutDirty_.
    Parsed();
    Runtime* rt = GetRuntime();
    ApproximateFontMetrics fallback;
    const IFontMetrics& fonts = rt ? rt->Fonts() : static_cast<const IFontMetrics&>(fallback);
    // Without a runtime the metrics are a local object whose address means nothing after the call,
    // so the layout is computed each time and no font pointer is kept.
    if (layoutDirty_ || rectSize != laidOutSize_ || &fonts != laidOutFonts_ || !rt) {
        TextLayoutSettings s;
        s.rectSize = rectSize;
        s.fontSize = fontSize_;
        s.horizontal = alignH_;
        s.vertical = alignV_;
        s.wrap = wrap_;
        s.overflow = overflow_;
        s.bestFit = bestFit_;
        s.bestFitMinSize = bestFitMin_;
        s.lineSpacing = lineSpacing_;
        layouter_.Layout(parsed_, s, fonts, spriteList_, rt ? &rt->Sprites() : nullptr, layout_);
        layoutDirty_ = false;
        laidOutSize_ = rectSize;
        laidOutFonts_ = rt ? &fonts : nullptr;
    }
    return layout_;
}

bool Text::BuildCommand(Vec2 localSize, Vec2 center, Vec2 scale, float rotation, float alpha, DrawList& list,
                        DrawCommand& cmd) {
    Color base = GetColor();
    base.a *= alpha;
    // Checked before Layout, so an invisible or empty label costs no parsing or layout. When the
    // method returns false, neither the list nor the command has been touched.
    if (base.a <= 0.0f || text_.empty()) {
        return false;
    }
    const TextLayoutResult& layout = Layout(localSize);
    if (layout.runs.empty() && layout.sprites.empty()) {
        return false;
    }
    // Local layout coordinates start at the rectangle's bottom-left corner.
    const Vec2 origin{center.x - localSize.x * 0.5f * scale.x, center.y - localSize.y * 0.5f * scale.y};
    cmd = DrawCommand{};
    cmd.kind = DrawKind::Text;
    cmd.center = center;
    cmd.size = {localSize.x * scale.x, localSize.y * scale.y};
    cmd.rotation = rotation;
    cmd.color = base;
    // The list is shared with other commands, so the start positions are noted before appending
    // and the counts are taken as differences at the end.
    cmd.firstRun = static_cast<int>(list.runCount);
    cmd.firstSprite = static_cast<int>(list.textSprites.size());
    // Glyph size follows the vertical scale alone, while positions follow each axis. With a scale
    // of (2, 1) runs start twice as far apart but their glyphs keep their size.
    const float fontScale = scale.y;
    for (const LaidOutRun& r : layout.runs) {
        TextRun& run = list.AddRun();
        run.text.assign(parsed_.visible, r.offset, r.length);
        run.origin = {origin.x + r.origin.x * scale.x, origin.y + r.origin.y * scale.y};
        run.fontSize = r.size * fontScale;
        run.bold = r.bold;
        // A run without a colour tag takes the label's colour. A tagged run keeps its own colour
        // and only has its alpha multiplied: 0.5 in the tag and 0.5 on the label give 0.25.
        if (r.baseColor) {
            run.color = base;
        } else {
            run.color = r.color;
            run.color.a *= base.a;
        }
    }
    for (const LaidOutSprite& s : layout.sprites) {
        TextSprite ts;
        ts.rect = {origin.x + s.rect.x * scale.x, origin.y + s.rect.y * scale.y, s.rect.width * scale.x,
                   s.rect.height * scale.y};
        ts.sprite = s.sprite;
        // Inline sprites ignore the label's tint and follow only its alpha.
        ts.color = Color::White().WithAlpha(base.a);
        list.textSprites.push_back(ts);
    }
    cmd.runCount = static_cast<int>(list.runCount) - cmd.firstRun;
    cmd.spriteCount = static_cast<int>(list.textSprites.size()) - cmd.firstSprite;
    return true;
}

} // namespace Engine
