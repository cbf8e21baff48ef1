#pragma once

#include <cstdint>

namespace Engine {

// Font measurements for laying out text; the front end answers from the real font, headless runs from a fixed
// approximation. Sizes are in canvas units.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    virtual float Advance(char32_t codepoint, float fontSize, bool bold) const = 0;
    virtual float LineHeight(float fontSize) const = 0;
    virtual float Ascent(float fontSize) const = 0;
};

// Headless metrics: every glyph is 0.55 em wide (0.6 em bold), lines are 1.2 em.
class ApproximateFontMetrics final : public IFontMetrics {
public:
    float Advance(char32_t codepoint, float fontSize, bool bold) const override {
        if (codepoint == U' ') {
            return fontSize * 0.3f;
        }
        return fontSize * (bold ? 0.6f : 0.55f);
    }
    float LineHeight(float fontSize) const override { return fontSize * 1.2f; }
    float Ascent(float fontSize) const override { return fontSize * 0.93f; }
};

} // namespace Engine
