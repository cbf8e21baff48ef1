#pragma once

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EngineTest {

using Engine::Vec2;

// A runtime with the UI layer and one scene, plus helpers that build rectangle objects.
class UIFixture : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Scene");

    Engine::Object* MakeCanvas(const std::string& name, const std::string& layer = "Default", int order = 0) {
        Engine::Object* o = scene->CreateChild(name);
        auto* c = o->AddComponent<Engine::Canvas>();
        c->SetSortingLayerName(layer);
        c->SetSortingOrder(order);
        return o;
    }

    static Engine::Object* MakeRect(Engine::Object* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                                    Vec2 pivot, Vec2 position, Vec2 size) {
        Engine::Object* o = parent->CreateChild(name);
        Engine::RectTransform& r = o->Rect();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }

    // A centred box of the given size at an offset from the parent's centre.
    static Engine::Object* MakeBox(Engine::Object* parent, const std::string& name, Vec2 position, Vec2 size) {
        return MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    // A box with an image and a button whose clicks are written into `clicks` by name.
    Engine::Button* MakeButton(Engine::Object* parent, const std::string& name, Vec2 position, Vec2 size) {
        Engine::Object* o = MakeBox(parent, name, position, size);
        o->AddComponent<Engine::Image>();
        auto* b = o->AddComponent<Engine::Button>();
        b->AddOnClick([this, name] { clicks.push_back(name); });
        return b;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            rt.Step(Dt);
        }
    }

    std::vector<std::string> clicks;
};

} // namespace EngineTest
