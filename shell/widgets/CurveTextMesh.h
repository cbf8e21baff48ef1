#pragma once

#include "engine/Object.h"
#include "engine/RoutineScheduler.h"
#include "engine/tween/AnimationCurve.h"

#include <vector>

namespace Engine {
class Text;
}

namespace QM::UI {

// Bends the text of its object along a curve: every visible character is lifted by the curve's value at its place
// across the text (times `CurveScale`) and turned along the curve's slope. The characters are redrawn as their
// own labels, ten times a second, from the text's current contents and look; the text itself is not drawn while
// this is on.
class CurveTextMesh : public Engine::Component {
public:
    CurveTextMesh();

    Engine::Text* m_TextComponent = nullptr;
    Engine::AnimationCurve VertexCurve;
    float AngleMultiplier = 1.0f;
    float SpeedMultiplier = 1.0f;
    float CurveScale = 1.0f;

    // Where character i sits after the warp: its mid-baseline point in the text's rectangle (from its bottom-left
    // corner) and its turn in degrees.
    struct CharacterPlacement {
        Engine::Vec2 position;
        float angle = 0.0f;
    };
    // The warp of one character whose quad spans [left, right] on the baseline, for text bounds [min, max].
    static CharacterPlacement Warp(const Engine::AnimationCurve& curve, float curveScale, float left, float right,
                                   float baseline, float minX, float maxX);

    // Rebuilds the characters now (the routine does this every 0.1 s).
    void WarpText();
    const std::vector<Engine::Object*>& Characters() const { return characters_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine WarpRoutine();
    Engine::Object* CharacterObject(size_t index);

    Engine::RoutineHandle _warpRoutine;
    std::vector<Engine::Object*> characters_;
};

} // namespace QM::UI
