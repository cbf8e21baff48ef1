/*
 * Checks the shell's widgets on a bare canvas: button presses, page swiping, a pulsing badge and
 * curved text. Widgets are mostly made through ViewBuilder, then driven either by calling their
 * input methods directly or by stepping the runtime in 10 ms steps. The animation times come from
 * one shared config, and the waits in the button tests are chosen around them. Several tests carry
 * state from one check to the next, so their steps can't be reordered.
 */
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "shell/widgets/ButtonClick.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/CurveTextMesh.h"
#include "shell/widgets/ScrollNavigation.h"
#include "shell/widgets/UIElementBounce.h"
#include "shell/widgets/ViewBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::Vec2;
using Engine::Vec3;
using QM::UI::ViewBuilder;

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = scene->CreateChild("Canvas");
        canvas->SetIsRect(true);
        canvas->AddComponent<Engine::Canvas>();
        // The three scale phases last 0.1 + 0.3 + 0.4 = 0.8 s together. The waits in the two
        // button tests are tied to these numbers and must change with them.
        config.Scale = {0.1f, 0.1f, 0.1f};
        config.ScaleInTime = 0.1f;
        config.ScaleOutTime = 0.3f;
        config.ScaleBackTime = 0.4f;
        config.ButtonEnableTime = 0.6f;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            rt.Step(0.01f);
    }

    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Scene");
    Engine::Object* canvas = nullptr;
    // Declared before builder, which takes its address, so the config is built first and destroyed
    // after it.
    QM::UI::ButtonClickAnimationConfig config;
    ViewBuilder builder{rt, &config};
};

TEST_F(WidgetsTest, PressIsIgnoredWhileTheFingerStaysDownAndRestartsFromRestAfterLifting) {
    Engine::Button* button = builder.Button(canvas, "Play", {0, 0}, {300, 120}, "button_green", "PLAY");
    auto* click = button->GetObject()->GetComponent<QM::UI::ButtonClick>();
    ASSERT_NE(click, nullptr);
    rt.Step(0.01f);
    Engine::PointerEvent e;
    click->OnPointerDown(e);
    // Stops just before the 0.1 s squeeze ends, where the scale is clearly below 1.
    Run(0.09f);
    const float squeezed = button->GetObject()->LocalScale().x;
    EXPECT_LT(squeezed, 1.0f);
    click->OnPointerDown(e); // finger still down: ignored, the animation goes on
    Run(0.03f);
    EXPECT_NE(button->GetObject()->LocalScale().x, squeezed);
    EXPECT_TRUE(click->IsAnimating());

    click->OnPointerUp(e);
    // No step runs after the lift, so the scale must return to 1 at once. The next press then
    // squeezes from rest and not from a half-finished scale.
    EXPECT_FLOAT_EQ(button->GetObject()->LocalScale().x, 1.0f);
    click->OnPointerDown(e);
    EXPECT_FLOAT_EQ(button->GetObject()->LocalScale().x, 1.0f);
    // One second covers the full 0.8 s of the animation.
    Run(1.0f);
    EXPECT_FALSE(click->IsAnimating());
    EXPECT_FLOAT_EQ(button->GetObject()->LocalScale().x, 1.0f);
}

TEST_F(WidgetsTest, PressActionWaitsForTheAnimationAndLocksTheButtonForItsEnableTime) {
    Engine::Button* button = builder.Button(canvas, "Go", {0, 0}, {300, 120}, "button_green");
    int acted = 0;
    QM::UI::BindPressAction(button, &config, [&acted] { ++acted; });
    rt.Step(0.01f);
    button->Click();
    EXPECT_FALSE(button->Interactable());
    // If this click got through, the action would run a second time and the count would end at 2.
    button->Click(); // locked
    // The checks bracket the two events. The action must come between 0.35 and 0.45 s, and the
    // button must unlock between 0.45 and 0.65 s, around its enable time of 0.6 s.
    Run(0.35f);
    EXPECT_EQ(acted, 0);
    Run(0.1f);
    EXPECT_EQ(acted, 1);
    EXPECT_FALSE(button->Interactable());
    Run(0.2f);
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(acted, 1);
}

TEST_F(WidgetsTest, SwipeTurnsAPageOnlyBeyondTwoHundredPixelsAndStaysWithinThePages) {
    Engine::Object* content = ViewBuilder::Box(canvas, "Content", {0, 0}, {3240, 1920});
    std::vector<Engine::Object*> pages;
    // The pages sit side by side at x = 0, 1080 and 2160 and fill the 3240 wide content.
    for (int i = 0; i < 3; ++i) {
        pages.push_back(ViewBuilder::Box(content, "Page" + std::to_string(i), {1080.0f * i, 0}, {1080, 1920}));
    }
    QM::UI::Snap snap(pages, content, 0);
    struct Swipe {
        float distance;
        int expected;
    };
    // The rows build on each other from page 0. Exactly 200 does not turn the page but 201 does,
    // and -150 is too short to go back. 250 reaches the last page, 400 can't pass it, and -201
    // returns to page 1.
    const Swipe swipes[] = {{200.0f, 0}, {201.0f, 1}, {-150.0f, 1}, {250.0f, 2}, {400.0f, 2}, {-201.0f, 1}};
    for (const Swipe& s : swipes) {
        SCOPED_TRACE(s.distance);
        snap.OnDragStart({600.0f, 500.0f});
        // A positive distance is a finger moving left, which asks for the next page: 600 to 399 is
        // a swipe of 201.
        snap.OnDragEnd({600.0f - s.distance, 500.0f});
        EXPECT_EQ(snap.CurrentRect, s.expected);
        // Snaps moves the content towards its page one call at a time, and forty calls are enough
        // to settle. Page 2 must then stand at x = -2160.
        for (int f = 0; f < 40; ++f)
            snap.Snaps();
        EXPECT_NEAR(content->Rect().anchoredPosition.x, -1080.0f * s.expected, 0.1f);
        EXPECT_FALSE(snap.IsScrollable());
    }
}

TEST_F(WidgetsTest, NextScreenStopsAtTheLastPage) {
    auto* nav = canvas->AddComponent<QM::UI::ScrollNavigation>();
    nav->scroll = ViewBuilder::Box(canvas, "Content", {0, 0}, {2160, 1920});
    nav->screens = {ViewBuilder::Box(nav->scroll, "A", {0, 0}, {1080, 1920}),
                    ViewBuilder::Box(nav->scroll, "B", {1080, 0}, {1080, 1920})};
    rt.Step(0.01f);
    // With two pages the first call goes to index 1 and the second must leave it there, in the
    // component and in its snap controller alike.
    nav->NextScreen();
    nav->NextScreen();
    EXPECT_EQ(nav->currentIndex, 1);
    EXPECT_EQ(nav->SnapController().CurrentRect, 1);
}

TEST_F(WidgetsTest, PulseReenabledWhileEnlargedTakesThatScaleAsItsBase) {
    Engine::Object* badge = ViewBuilder::Box(canvas, "Badge", {0, 0}, {100, 100});
    badge->AddComponent<QM::UI::UIElementBounce>();
    Run(1.0f);
    EXPECT_NEAR(badge->LocalScale().x, 1.1f, 0.01f);
    Run(1.0f);
    EXPECT_NEAR(badge->LocalScale().x, 1.0f, 0.01f);
    // Half a second into a new pulse the badge is partly enlarged, and it is switched off and on
    // in that state.
    Run(0.5f);
    const float enlarged = badge->LocalScale().x;
    ASSERT_GT(enlarged, 1.02f);
    badge->SetActive(false);
    badge->SetActive(true);
    Run(1.0f);
    // The scale at re-enabling becomes the new low point and the swing stays 0.1. If the badge
    // stood at 1.05, it would now move between 1.05 and 1.15.
    EXPECT_NEAR(badge->LocalScale().x, enlarged + 0.1f, 0.01f);
    Run(1.0f);
    EXPECT_NEAR(badge->LocalScale().x, enlarged, 0.01f);
}

TEST(CurveTextMesh, CharactersRiseAlongAnArcAndTurnWithItsSlope) {
    // The curve climbs from 0 to 1 at its middle and falls back to 0, with slopes of 4 and -4 at
    // the ends.
    Engine::AnimationCurve arc(
        std::vector<Engine::Keyframe>{{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, 0.0f}});
    auto left = QM::UI::CurveTextMesh::Warp(arc, 40.0f, 0.0f, 20.0f, 10.0f, 0.0f, 400.0f);
    auto middle = QM::UI::CurveTextMesh::Warp(arc, 40.0f, 190.0f, 210.0f, 10.0f, 0.0f, 400.0f);
    auto right = QM::UI::CurveTextMesh::Warp(arc, 40.0f, 380.0f, 400.0f, 10.0f, 0.0f, 400.0f);
    // The middle character is centred at 200 of 400, where the curve is 1, so its height is 1 * 40
    // + 10 = 50.
    EXPECT_NEAR(middle.position.y, 50.0f, 0.5f);
    EXPECT_LT(left.position.y, middle.position.y);
    EXPECT_GT(left.angle, 0.0f);
    EXPECT_LT(left.angle, 90.0f);   // turned up on the rising side
    // Angles are given within a full turn, so a downward tilt shows up as a value just under 360
    // and not as a negative one.
    EXPECT_GT(right.angle, 270.0f); // and down on the falling side
    EXPECT_FLOAT_EQ(middle.position.x, 200.0f);
    // A text with no width gives finite numbers.
    auto narrow = QM::UI::CurveTextMesh::Warp(arc, 40.0f, 5.0f, 5.0f, 0.0f, 5.0f, 5.0f);
    EXPECT_TRUE(std::isfinite(narrow.position.y));
    EXPECT_TRUE(std::isfinite(narrow.angle));
}

TEST_F(WidgetsTest, CurvedTextDrawsEachVisibleCharacterInsteadOfTheText) {
    Engine::Object* title = ViewBuilder::Box(canvas, "Title", {0, 0}, {800, 120});
    ViewBuilder::Label(title, "Well Done", 60.0f, Engine::Color::White());
    auto* curve = title->AddComponent<QM::UI::CurveTextMesh>();
    curve->CurveScale = 30.0f;
    rt.Step(0.01f);
    EXPECT_EQ(curve->Characters().size(), 8u); // the space is not drawn
    EXPECT_FALSE(title->GetComponent<Engine::Text>()->Enabled());
    EXPECT_EQ(curve->Characters()[0]->GetComponent<Engine::Text>()->GetText(), "W");
    // The disabled text component is still the source of the string, so the change is made there
    // and the curve has to pick it up.
    title->GetComponent<Engine::Text>()->SetText("Wow");
    Run(0.11f);
    // Only active characters are counted, because the list may still hold objects from the longer
    // text.
    int active = 0;
    for (auto* c : curve->Characters())
        active += c->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 3);
    // Switching the curve off must give the plain text back at once, with no step in between.
    curve->SetEnabled(false);
    EXPECT_TRUE(title->GetComponent<Engine::Text>()->Enabled());
}

} // namespace
