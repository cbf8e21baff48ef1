#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

using SpriteId = int32_t;
constexpr SpriteId NoSprite = -1;

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// Where a fill starts: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; Radial360 0 bottom, 1 right,
// 2 top, 3 left.
struct FillParams {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

// A clip that applies to a run of commands: the rectangle (canvas units, rotated by `rotation` about its centre)
// and, when `sprite` is set, the sprite's alpha as the mask shape.
struct DrawMask {
    Rect rect;
    float rotation = 0.0f;
    SpriteId sprite = NoSprite;
};

enum class DrawKind : uint8_t { Sprite, Text };

// One glyph run of laid-out text: a UTF-8 slice drawn at `origin` (the left end of the baseline, canvas units).
struct TextRun {
    std::string text;
    Vec2 origin;
    float fontSize = 36.0f;
    bool bold = false;
    Color color;
};

// An inline sprite inside a text (<sprite index=N>), already placed.
struct TextSprite {
    Rect rect;
    SpriteId sprite = NoSprite;
    Color color;
};

// One thing to draw, in canvas units (reference 1080 x 1920, origin bottom-left, y up), already in draw order.
// The quad is `size` wide and high, centred on `center`, rotated by `rotation` degrees counter-clockwise.
struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;
    Vec2 center;
    Vec2 size;
    float rotation = 0.0f;
    bool flipX = false; // mirrored left to right before the rotation (a negative scale)
    Color color;
    SpriteId sprite = NoSprite; // NoSprite draws a solid colour quad
    bool nineSlice = false;     // stretch by the sprite's border insets
    float cornerRadius = 0.0f;  // solid quads only: rounded corners in canvas units
    // Solid quads only: an outline of this width (canvas units) just inside the edge, and a soft shadow behind
    // the quad blurred over `shadowSoftness` canvas units and moved by `shadowOffset`.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float shadowSoftness = 0.0f;
    Vec2 shadowOffset{0.0f, 0.0f};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.25f};
    FillParams fill;
    int mask = -1; // index into DrawList::masks
    // Text: the runs [firstRun, firstRun + runCount) and sprites [firstSprite, firstSprite + spriteCount).
    int firstRun = 0;
    int runCount = 0;
    int firstSprite = 0;
    int spriteCount = 0;
    float rotationPivotX = 0.0f; // text rotates about center + pivot offset
    float rotationPivotY = 0.0f;
};

// The frame's draw commands. The engine refills it each frame; its vectors keep their capacity, so a steady
// frame allocates nothing (text runs keep their strings' capacity too).
struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<DrawMask> masks;
    std::vector<TextRun> runs;
    std::vector<TextSprite> textSprites;
    size_t runCount = 0; // runs in use; the vector may be longer to keep strings' storage
    Color clearColor{0.96f, 0.93f, 0.85f, 1.0f};

    void Clear() {
        commands.clear();
        masks.clear();
        textSprites.clear();
        runCount = 0;
    }
    TextRun& AddRun() {
        if (runCount == runs.size()) {
            runs.emplace_back();
        }
        return runs[runCount++];
    }
};

} // namespace Engine
