/*
 * Tests a state machine that plays tween scripts: a controller holds parameters, states made of
 * steps and transitions between them, and an Animator runs it on an object. A parameter set by a
 * test is looked at in the next frame's update, and the state entered there starts playing in the
 * same frame's tween phase. Most expectations are values partway through or at the end of a tween,
 * and they work out with 0.1 seconds for each frame that Steps runs. Parsing is tested separately,
 * with a controller text full of faults.
 */
#include "engine/tween/Animator.h"
#include "engine/Log.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine {
namespace {

using Testing::FakeFade;
using Testing::TweenFixture;

// Bounce scales up and back in 0.2 + 0.2 seconds and then goes to Idle. Alert fades Glow back and
// forth without end. Selected moves for 0.3 seconds, switches Glow off alongside the move, shakes
// the rotation for 0.4 seconds and then raises Shown. Transitions from * apply whatever the
// current state is.
constexpr const char* StarController = R"({
  "parameters": [ {"name": "Bounce", "type": "trigger"},
                  {"name": "RedAlert", "type": "bool"},
                  {"name": "AnimationState", "type": "int", "default": 0} ],
  "default": "Idle",
  "states": [
    {"name": "Idle"},
    {"name": "Bounce", "next": "Idle", "steps": [
      {"type": "scale", "to": 1.2, "duration": 0.2, "ease": "Linear"},
      {"type": "scale", "to": 1, "duration": 0.2, "ease": "Linear"} ]},
    {"name": "Alert", "loops": -1, "loopType": "yoyo", "steps": [
      {"type": "fade", "target": "Glow", "to": 0.2, "duration": 0.5, "ease": "linear"} ]},
    {"name": "Selected", "steps": [
      {"type": "move", "to": [0, 30], "relative": true, "duration": 0.3, "ease": "OutBack"},
      {"type": "active", "target": "Glow", "value": false, "with": "previous"},
      {"type": "punchRotation", "strength": 10, "duration": 0.4},
      {"type": "event", "name": "Shown"} ]}
  ],
  "transitions": [
    {"from": "*", "to": "Bounce", "when": [{"parameter": "Bounce"}]},
    {"from": "Idle", "to": "Alert", "when": [{"parameter": "RedAlert", "mode": "if"}]},
    {"from": "Alert", "to": "Idle", "when": [{"parameter": "RedAlert", "mode": "ifNot"}]},
    {"from": "*", "to": "Selected", "when": [{"parameter": "AnimationState", "mode": "equals", "value": 2}]}
  ]
})";

class AnimatorFixture : public TweenFixture {
protected:
    AnimatorFixture() {
        star = Make("Star");
        // The controller's steps name their target Glow, and this child of the animated object is
        // what they reach.
        glow = Make("Glow", star);
        glowFade = glow->AddComponent<FakeFade>();
        animator = star->AddComponent<Animator>();
        animator->SetController(
            std::make_shared<const AnimatorController>(AnimatorController::FromText(StarController, "star")));
    }

    Object* star = nullptr;
    Object* glow = nullptr;
    FakeFade* glowFade = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, ATriggerPlaysItsStateOnceAndTheStateReturnsToIdle) {
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetTrigger("Bounce");
    Steps(1); // entered in the frame's update, played from its tween phase on
    EXPECT_EQ(animator->CurrentState(), "Bounce");
    // Half of the 0.2 seconds has passed, so the linear scale from 1 to 1.2 stands at 1.1.
    EXPECT_NEAR(star->LocalScale().x, 1.1f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(star->LocalScale().x, 1.2f, 1e-3f); // the trigger was used up, not replayed
    // Two more frames play the second step, from 1.2 back to 1.
    Steps(2);
    EXPECT_EQ(star->LocalScale().x, 1.0f);
    // The script ended in the fourth frame, but following next to Idle takes the update of a
    // further one.
    Steps(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->IsStatePlaying());
}

TEST_F(AnimatorFixture, BoolAndIntParametersDriveTransitionsBothWays) {
    animator->SetBool("RedAlert", true);
    // Five frames are the 0.5 seconds of one fade, so the glow is at its lowest here and turns
    // back afterwards.
    Steps(5);
    EXPECT_EQ(animator->CurrentState(), "Alert");
    EXPECT_TRUE(animator->IsStatePlaying());
    EXPECT_NEAR(glowFade->alpha, 0.2f, 1e-4f);
    Steps(5);
    EXPECT_NEAR(glowFade->alpha, 1.0f, 1e-4f); // the yoyo brings it back up
    animator->SetBool("RedAlert", false);
    Steps(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->IsStatePlaying());

    std::vector<std::string> events;
    animator->AddEventListener([&](const std::string& e) { events.push_back(e); });
    animator->SetInteger("AnimationState", 2);
    EXPECT_EQ(animator->GetInteger("AnimationState"), 2);
    Steps(1);
    EXPECT_EQ(animator->CurrentState(), "Selected");
    // The step is joined to the previous one, so Glow goes off as the move starts and not after
    // its 0.3 seconds.
    EXPECT_FALSE(glow->ActiveSelf());
    // With the frame before, this makes 0.9 seconds, past the 0.3 + 0.4 that the script lasts.
    Steps(8);
    EXPECT_EQ(animator->CurrentState(), "Selected"); // holding its value does not restart the state
    EXPECT_NEAR(star->LocalPosition().y, 30.0f, 1e-3f);
    // One entry shows both that the event step was reached and that the script did not run a
    // second time.
    EXPECT_EQ(events, (std::vector<std::string>{"Shown"}));
}

TEST_F(AnimatorFixture, RebindRestoresTheInitialPoseAndDisablingStopsTheScriptWhereItIs) {
    glow->SetActive(true);
    animator->SetInteger("AnimationState", 2);
    Steps(3);
    float midway = star->LocalPosition().y;
    EXPECT_GT(midway, 0.0f);
    // Disabling freezes the pose: the object neither moves on nor returns to where it started.
    animator->SetEnabled(false);
    Steps(5);
    EXPECT_EQ(star->LocalPosition().y, midway);
    animator->SetEnabled(true); // re-enabling enters the default state again
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->Rebind();
    EXPECT_EQ(star->LocalPosition().y, 0.0f);
    // Rebind also puts parameters back to their defaults. Were the value still 2, the transition
    // from * would lead to Selected again during the two frames below.
    EXPECT_EQ(animator->GetInteger("AnimationState"), 0);
    Steps(2);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorFixture, FadeStepsReachABoundTargetByName) {
    Object* elsewhere = Make("Elsewhere");
    auto* group = elsewhere->AddComponent<FakeFade>();
    // A controller built in code.
    AnimationStep fade;
    fade.kind = AnimationStepKind::Fade;
    fade.target = "Panel";
    fade.value = {0, 0, 0};
    fade.duration = 0.2f;
    fade.ease = Ease::Linear;
    AnimationState out;
    // No default is named and there are no transitions, so the controller's single state has to be
    // entered by itself.
    out.name = "Out";
    out.steps.push_back(fade);
    AnimatorController c;
    c.states.push_back(out);
    Object* host = Make("Host");
    auto* a = host->AddComponent<Animator>();
    // Panel is no child of the host, so the step can find its target through this binding alone.
    a->BindFadeTarget("Panel", group);
    a->SetController(std::make_shared<const AnimatorController>(std::move(c)));
    Steps(1);
    // After 0.1 of 0.2 seconds the linear fade from 1 to 0 is halfway.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
}

TEST(AnimatorController, FaultyEntriesAreDroppedWithAnErrorAndTheRestIsKept) {
    LogCapture capture;
    AnimatorController c = AnimatorController::FromText(R"({
      "parameters": [ {"name": "Go", "type": "trigger"}, {"name": "Bad", "type": "float"} ],
      "default": "Missing",
      "states": [
        {"name": "A", "steps": [ {"type": "scale", "to": 2, "duration": 0.1},
                                 {"type": "teleport", "duration": 0.1},
                                 {"type": "move", "to": "up", "duration": 0.1},
                                 {"type": "fade", "to": 0, "duration": -1},
                                 {"type": "rotate", "to": 90, "duration": 0.1, "ease": "Wobbly"} ]},
        {"name": "B", "next": "Nowhere", "loops": 0},
        {"name": "C", "next": "Nowhere"},
        "not a state"
      ],
      "transitions": [
        {"from": "A", "to": "Nowhere"},
        {"from": "*", "to": "A", "when": [{"parameter": "Go", "mode": "greater", "value": 1}]},
        {"from": "*", "to": "C", "when": [{"parameter": "Go"}]}
      ]
    })",
                                                        "test");
    EXPECT_EQ(c.parameters.size(), 1u);
    // The checks below index into the list, so a wrong size has to stop the test here.
    ASSERT_EQ(c.states.size(), 2u);
    EXPECT_EQ(c.states[0].steps.size(), 1u);
    // B was dropped for its loop count of 0, so C moves up to the second place.
    EXPECT_EQ(c.states[1].name, "C");
    // An unknown next costs the state that link but not its place in the controller.
    EXPECT_TRUE(c.states[1].next.empty());
    // The default names a state that does not exist, so the first one kept takes over.
    EXPECT_EQ(c.DefaultState()->name, "A");
    ASSERT_EQ(c.transitions.size(), 1u);
    EXPECT_EQ(c.transitions[0].to, "C");
    // The eleven are the float parameter, the missing default, four steps of A, B's loop count,
    // C's next, the entry that is no state, the transition to Nowhere and the numeric comparison
    // on a trigger. B's own next adds none, as B is already dropped.
    EXPECT_EQ(capture.Count("[ERR][ANIMATOR] controller 'test'"), 11);

    AnimatorController broken = AnimatorController::FromText("{ not json", "broken");
    EXPECT_TRUE(broken.states.empty());
    EXPECT_TRUE(capture.Contains("controller 'broken': not valid JSON"));
}

TEST_F(AnimatorFixture, UnknownNamesWarnOnceAndChangeNothing) {
    LogCapture capture;
    // Three rounds of three bad calls would give nine warnings if repeats were not held back.
    for (int i = 0; i < 3; ++i) {
        animator->SetTrigger("Jump");
        animator->SetTrigger("RedAlert"); // a bool, not a trigger
        animator->Play("Dance");
    }
    // Had SetTrigger switched the bool on, these frames would take the animator from Idle to
    // Alert.
    Steps(2);
    EXPECT_EQ(capture.Count("[WARN][ANIMATOR]"), 3);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

} // namespace
} // namespace Engine
