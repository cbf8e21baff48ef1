/*
 * Small setters for opacity, size, position and scale that write straight to the element they are
 * given. A null element is ignored, so callers can pass optional references without checking them.
 */
#pragma once

#include "engine/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace ExtensionMethods {

// Opacity setters that keep the colour.
class ImageExtensions {
public:
    // The argument's static type picks between this overload and the one for a whole canvas group.
    static void SetAlpha(Engine::Graphic* graphic, float alpha) {
        if (graphic) {
            graphic->SetAlpha(alpha);
        }
    }
    static void SetAlpha(Engine::CanvasGroup* group, float alpha) {
        if (group) {
            group->SetAlpha(alpha);
        }
    }
};

class TextLabelExtensions {
public:
    static void SetOpacity(Engine::Graphic* text, float alpha) { ImageExtensions::SetAlpha(text, alpha); }
};

// Setters on an object's rectangle transform.
class RectTransformExtensions {
public:
    // A null element reads as height 0, the same answer as an element whose sizeDelta.y is 0.
    static float GetHeight(const Engine::Object* rect) { return rect ? rect->Rect().sizeDelta.y : 0.0f; }
    static void SetHeight(Engine::Object* rect, float height) {
        if (rect) {
            rect->Rect().sizeDelta.y = height;
        }
    }
    static void SetAnchoredPositionX(Engine::Object* rect, float x) {
        if (rect) {
            rect->Rect().anchoredPosition.x = x;
        }
    }
    static void SetAnchoredPositionY(Engine::Object* rect, float y) {
        if (rect) {
            rect->Rect().anchoredPosition.y = y;
        }
    }
    // Sets all three axes, replacing any uneven scale the element had.
    static void SetScale(Engine::Object* rect, float s) {
        if (rect) {
            rect->SetLocalScale({s, s, s});
        }
    }
    // The element fills its parent.
    static void SetAnchorAndPositionAsStretched(Engine::Object* rect) {
        if (!rect) {
            return;
        }
        // Must be a reference, since the writes below have to reach the element's own rectangle.
        auto& r = rect->Rect();
        // Anchors on opposite corners of the parent with a zero sizeDelta leave no margin; earlier
        // offsets, scale and position are cleared because they would shift or resize the result.
        r.anchorMin = {0.0f, 0.0f};
        r.anchorMax = {1.0f, 1.0f};
        r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {0.0f, 0.0f};
        r.sizeDelta = {0.0f, 0.0f};
        rect->SetLocalScale({1.0f, 1.0f, 1.0f});
        rect->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
};

} // namespace ExtensionMethods
