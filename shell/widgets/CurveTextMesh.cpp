/*
 * Draws a text along a curve by giving each visible character a label object of its own. While
 * enabled, a routine calls WarpText every 0.1 s; it lays out the source text, collects the glyphs
 * with their horizontal bounds, asks Warp for each position and turn, and applies these to labels
 * from CharacterObject. The bounds must be complete before the first Warp call, because every
 * place on the curve is relative to the full width. The labels are kept in characters_ and reused
 * from pass to pass, and disabling hides them and shows the source again.
 */
#include "shell/widgets/CurveTextMesh.h"

#include "engine/Runtime.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace QM::UI {

// The default curve has two humps of height 2, at a quarter and three quarters of the width, and
// touches zero at both ends and in the middle.
CurveTextMesh::CurveTextMesh()
    : VertexCurve(
          std::vector<Engine::Keyframe>{{0.0f, 0.0f}, {0.25f, 2.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {1.0f, 0.0f}}) {}

void CurveTextMesh::Awake() {
    if (!m_TextComponent) {
        m_TextComponent = GetObject()->GetComponent<Engine::Text>();
    }
}

void CurveTextMesh::OnEnable() {
    _warpRoutine.Stop();
    _warpRoutine = StartRoutine(WarpRoutine());
}

void CurveTextMesh::OnDisable() {
    // The routine stops first, since another WarpText pass would switch the source text off again.
    _warpRoutine.Stop();
    if (m_TextComponent) {
        m_TextComponent->SetEnabled(true);
    }
    for (Engine::Object* c : characters_) {
        c->SetActive(false);
    }
}

Engine::Routine CurveTextMesh::WarpRoutine() {
    for (;;) {
        WarpText();
        co_await Engine::WaitSeconds(0.1);
    }
}

// Maps the character's middle to a place from 0 to 1 on the curve and takes the slope from a
// second sample just beside it. For bounds 0 to 200 and a character from 40 to 60, the middle is
// 50 and x0 is 0.25; the default curve gives 2 there, so at a curveScale of 1 the character rises
// by 2.
CurveTextMesh::CharacterPlacement CurveTextMesh::Warp(const Engine::AnimationCurve& curve, float curveScale, float left,
                                                      float right, float baseline, float minX, float maxX) {
    const Engine::Vec2 mid{(left + right) * 0.5f, baseline};
    const float span = maxX - minX;
    // A text with no width (one narrow glyph) sits at the curve's start rather than dividing by zero.
    const float x0 = span > 0.0f ? (mid.x - minX) / span : 0.0f;
    const float x1 = x0 + 0.0001f;
    const float y0 = curve.Evaluate(x0) * curveScale;
    const float y1 = curve.Evaluate(x1) * curveScale;
    Engine::Vec2 tangent{x1 * span + minX - mid.x, y1 - y0};
    const float length = tangent.Length();
    const Engine::Vec2 unit = length < 0.00001f ? Engine::Vec2{} : tangent / length;
    // The clamp keeps rounding errors out of acos, which gives NaN outside -1 to 1.
    float angle = std::acos(std::clamp(unit.x, -1.0f, 1.0f)) * 57.2957795f;
    // acos cannot tell up from down, so a falling slope is mirrored: 45 degrees downwards becomes
    // 315. A flat slope gives 360, which is no turn at all.
    if (!(tangent.y > 0.0f)) {
        angle = 360.0f - angle;
    }
    return {{mid.x, mid.y + y0}, angle};
}

// Grows the pool until the index exists; objects are never removed, so an index keeps the same
// label.
Engine::Object* CurveTextMesh::CharacterObject(size_t index) {
    while (characters_.size() <= index) {
        Engine::Object* o = GetObject()->CreateChild("CurvedChar" + std::to_string(characters_.size()));
        o->SetIsRect(true);
        auto& r = o->Rect();
        // Anchoring to the parent's bottom-left corner makes anchoredPosition count from the same
        // origin as the positions Warp returns.
        r.anchorMin = r.anchorMax = {0.0f, 0.0f};
        auto* label = o->AddComponent<Engine::Text>();
        label->SetWrap(false);
        label->SetAlignment(Engine::TextAlignH::Left, Engine::TextAlignV::Bottom);
        label->SetRaycastTarget(false);
        characters_.push_back(o);
    }
    return characters_[index];
}

void CurveTextMesh::WarpText() {
    Engine::Text* source = m_TextComponent;
    Engine::Runtime* rt = GetRuntime();
    if (!source || !rt) {
        return;
    }
    Engine::RectPlacement placement;
    if (!Engine::RectLayout::Resolve(GetObject(), placement)) {
        return;
    }
    const Engine::Vec2 size{placement.local.width, placement.local.height};
    const Engine::TextLayoutResult& layout = source->Layout(size);
    const Engine::ParsedText& parsed = source->Parsed();
    // Repeated on each pass, so the source stays hidden even if something enabled it in between.
    source->SetEnabled(false);
    const Engine::IFontMetrics& fonts = rt->Fonts();

    struct Glyph {
        std::string text;
        float left, right, baseline, size;
        bool bold;
        Engine::Color color;
    };
    std::vector<Glyph> glyphs;
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    const Engine::Color base = source->GetColor();
    for (const Engine::LaidOutRun& run : layout.runs) {
        float x = run.origin.x;
        size_t pos = run.offset;
        const size_t end = static_cast<size_t>(run.offset) + run.length;
        // Positions are byte offsets into UTF-8 text, so the loop advances by the decoded length n
        // and not by one.
        while (pos < end && pos < parsed.visible.size()) {
            char32_t cp = 0;
            size_t n = Engine::DecodeUtf8(parsed.visible, pos, cp);
            float advance = fonts.Advance(cp, run.size, run.bold);
            // A space moves the pen on but gets no label and does not widen the bounds.
            if (cp != U' ') {
                glyphs.push_back({parsed.visible.substr(pos, n), x, x + advance, run.origin.y, run.size, run.bold,
                                  run.baseColor ? base : run.color.WithAlpha(run.color.a * base.a)});
                minX = std::min(minX, x);
                maxX = std::max(maxX, x + advance);
            }
            x += advance;
            pos += n;
        }
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        CharacterPlacement p = Warp(VertexCurve, CurveScale, g.left, g.right, g.baseline, minX, maxX);
        Engine::Object* o = CharacterObject(i);
        o->SetActive(true);
        auto* label = o->GetComponent<Engine::Text>();
        if (label->GetText() != g.text) {
            label->SetText(g.text);
        }
        label->SetFontSize(g.size);
        label->SetBold(g.bold);
        label->SetColor(g.color);
        const float width = g.right - g.left;
        const float height = fonts.LineHeight(g.size);
        auto& r = o->Rect();
        r.sizeDelta = {width, height};
        // Measured after text, size and weight are set, because the baseline depends on them.
        const Engine::TextLayoutResult& own = label->Layout({width, height});
        const float baselineInBox = own.runs.empty() ? 0.0f : own.runs.front().origin.y;
        // Putting the pivot on the baseline makes the label turn about its mid-baseline point. A
        // baseline at 10 in a box 40 high gives a pivot of 0.25.
        r.pivot = {0.5f, height > 0.0f ? baselineInBox / height : 0.0f};
        r.anchoredPosition = p.position;
        o->SetLocalRotation(p.angle);
    }
    // A shorter text leaves labels over from an earlier pass; they are hidden and kept for later.
    for (size_t i = glyphs.size(); i < characters_.size(); ++i) {
        characters_[i]->SetActive(false);
    }
}

} // namespace QM::UI
