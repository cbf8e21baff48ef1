#pragma once

#include "engine/Math.h"

namespace Frontend {

// The reference canvas every draw command and pointer event is measured in.
constexpr float CanvasWidth = 1080.0f;
constexpr float CanvasHeight = 1920.0f;

// Fits the 9:16 canvas into an output of any size, centred with bars on the long side. Canvas units have their
// origin bottom-left with y up; pixels have theirs top-left with y down.
struct Letterbox {
    float scale = 0.5f;   // pixels per canvas unit
    float offsetX = 0.0f; // pixel of canvas x = 0
    float offsetY = 0.0f; // pixel of canvas y = CanvasHeight (the top edge)

    static Letterbox Fit(int outputWidth, int outputHeight) {
        Letterbox box;
        float sx = outputWidth / CanvasWidth;
        float sy = outputHeight / CanvasHeight;
        box.scale = sx < sy ? sx : sy;
        if (box.scale <= 0.0f) {
            box.scale = 1e-3f;
        }
        box.offsetX = (outputWidth - CanvasWidth * box.scale) * 0.5f;
        box.offsetY = (outputHeight - CanvasHeight * box.scale) * 0.5f;
        return box;
    }

    Engine::Vec2 CanvasToPixel(Engine::Vec2 c) const {
        return {offsetX + c.x * scale, offsetY + (CanvasHeight - c.y) * scale};
    }
    Engine::Vec2 PixelToCanvas(Engine::Vec2 p) const {
        return {(p.x - offsetX) / scale, CanvasHeight - (p.y - offsetY) / scale};
    }
    // The canvas area in pixels: x, y (top-left), width, height.
    float PixelLeft() const { return offsetX; }
    float PixelTop() const { return offsetY; }
    float PixelWidth() const { return CanvasWidth * scale; }
    float PixelHeight() const { return CanvasHeight * scale; }
};

} // namespace Frontend
