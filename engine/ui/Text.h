#pragma once

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A label with rich-text markup (see ParseMarkup), laid out in its rectangle with the runtime's font metrics. The
// layout is kept until the text, a setting or the rectangle's size changes, so an unchanged label costs nothing
// to draw again.
class Text final : public Graphic {
public:
    Text() : Graphic(UIKind::Text) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);

    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    TextAlignH HorizontalAlignment() const { return alignH_; }
    TextAlignV VerticalAlignment() const { return alignV_; }
    void SetAlignment(TextAlignH horizontal, TextAlignV vertical);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    TextOverflow Overflow() const { return overflow_; }
    void SetOverflow(TextOverflow overflow);
    // Best fit: the text shrinks, down to the minimum size, until it fits its rectangle; on one line when that keeps
    // it larger than wrapping does.
    bool BestFit() const { return bestFit_; }
    float BestFitMinSize() const { return bestFitMin_; }
    void SetBestFit(bool on, float minSize = 10.0f);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    // The sprites that <sprite index=N> picks from.
    const std::vector<SpriteId>& SpriteList() const { return spriteList_; }
    void SetSpriteList(std::vector<SpriteId> sprites);

    const ParsedText& Parsed();
    // The layout for a rectangle of this size (local units), computed again only when something changed.
    const TextLayoutResult& Layout(Vec2 rectSize);

    // Appends this label's runs and inline sprites to `list` for a quad of `size` centred on `center` (canvas
    // units, unrotated; `scale` maps local units to canvas units) and fills `cmd`; false when nothing shows.
    bool BuildCommand(Vec2 localSize, Vec2 center, Vec2 scale, float rotation, float alpha, DrawList& list,
                      DrawCommand& cmd);

private:
    void MarkDirty() { layoutDirty_ = true; }

    std::string text_;
    float fontSize_ = 36.0f;
    bool bold_ = false;
    TextAlignH alignH_ = TextAlignH::Left;
    TextAlignV alignV_ = TextAlignV::Top;
    bool wrap_ = true;
    TextOverflow overflow_ = TextOverflow::Overflow;
    bool bestFit_ = false;
    float bestFitMin_ = 10.0f;
    float lineSpacing_ = 1.0f;
    std::vector<SpriteId> spriteList_;

    bool parseDirty_ = true;
    bool layoutDirty_ = true;
    Vec2 laidOutSize_{-1.0f, -1.0f};
    const IFontMetrics* laidOutFonts_ = nullptr;
    ParsedText parsed_;
    TextLayoutResult layout_;
    TextLayouter layouter_;
};

} // namespace Engine
