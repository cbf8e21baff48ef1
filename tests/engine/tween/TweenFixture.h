#pragma once

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/tween/IFadeTarget.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Testing {

// A component with an alpha, standing in for a canvas group or an image.
class FakeFade final : public Component, public IFadeTarget {
public:
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1.0f;
};

// A runtime with one scene, its shared tween system, and fixed 0.1 s frames.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 0.1f;

    Object* Make(const std::string& name, Object* parent = nullptr) {
        return (parent ? parent : scene)->CreateChild(name);
    }
    void Steps(int frames, float dt = Frame) {
        for (int i = 0; i < frames; ++i) {
            runtime.Step(dt);
        }
    }

    Runtime runtime;
    TweenSystem& tweens = TweenSystem::Of(runtime);
    Object* scene = runtime.CreateScene("Scene");
    std::vector<std::string> log;
};

} // namespace Engine::Testing
