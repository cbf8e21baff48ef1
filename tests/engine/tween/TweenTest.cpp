/*
 * Tests single tweens: how one takes its start, writes its way to the end and then leaves the
 * system. The tests create tweens through the builder calls, keep a handle where they need one and
 * step the runtime, which is what advances a tween unless it is moved by hand. A normal end fires
 * the complete callback and then the kill callback, after which the handle is expired and killing
 * through it does nothing. Loops, delays, real time, missing targets and bad times are covered
 * too. The last test builds its own runtime, to tear it down while tweens are still running.
 */
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Engine {
namespace {

using Testing::FakeFade;
using Testing::TweenFixture;

class Tween : public TweenFixture {};

TEST_F(Tween, MovesToItsEndOnTimeThenCompletesAndIsKilledOnce) {
    Object* tile = Make("Tile");
    tile->SetLocalPosition({0, 0, 5});
    TweenHandle h = Tweens::LocalMove(tweens, tile, {10, 20, 5}, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { log.push_back("complete"); })
                        .OnKill([&] { log.push_back("kill"); });
    Steps(5);
    EXPECT_NEAR(tile->LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(tile->LocalPosition().y, 10.0f, 1e-4f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(log.empty());
    Steps(5);
    EXPECT_EQ(tile->LocalPosition(), (Vec3{10, 20, 5}));
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(h.IsActive());
    Steps(3);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tween, KillFiresOnlyTheKillCallbackWhileKillCompletingJumpsToTheEndFirst) {
    struct Case {
        const char* name;
        bool complete;
        float expectedX;
        std::vector<std::string> expectedLog;
    };
    // Killed after 0.3 s, the linear move stops at 3; completing first takes it to 10 and adds the
    // complete callback.
    const Case cases[] = {
        {"kill", false, 3.0f, {"kill"}},
        {"kill completing", true, 10.0f, {"complete", "kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Object* o = Make(c.name);
        TweenHandle h = Tweens::LocalMoveX(tweens, o, 10.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .OnComplete([&] { log.push_back("complete"); })
                            .OnKill([&] { log.push_back("kill"); });
        Steps(3);
        h.Kill(c.complete);
        EXPECT_NEAR(o->LocalPosition().x, c.expectedX, 1e-4f);
        EXPECT_EQ(log, c.expectedLog);
        EXPECT_FALSE(h.IsActive());
        h.Kill(); // an expired handle does nothing
        Steps(10);
        EXPECT_EQ(log, c.expectedLog);
        EXPECT_NEAR(o->LocalPosition().x, c.expectedX, 1e-4f);
    }
}

TEST_F(Tween, LoopsRestartYoyoAndIncrementFromTheirStart) {
    struct Case {
        const char* name;
        LoopType type;
        float at15;  // x after 1.5 s
        float at20;  // x after 2.0 s
        float atEnd; // x after 3 loops
    };
    // At 1.5 s yoyo is on its way back from 10, which gives the same 5 as restart on its way up.
    // Three yoyo passes finish forwards, so it also ends at 10, while incremental adds 10 per
    // pass.
    const Case cases[] = {
        {"restart", LoopType::Restart, 5.0f, 0.0f, 10.0f},
        {"yoyo", LoopType::Yoyo, 5.0f, 0.0f, 10.0f},
        {"incremental", LoopType::Incremental, 15.0f, 20.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = Make(c.name);
        int steps = 0;
        TweenHandle h =
            Tweens::LocalMoveX(tweens, o, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, c.type).OnStepComplete([&] {
                ++steps;
            });
        Steps(15);
        EXPECT_NEAR(o->LocalPosition().x, c.at15, 1e-3f);
        Steps(5);
        // 2.0 s falls exactly between passes and must count as the start of the third: a boundary
        // noticed late would leave the restart case near 10.
        EXPECT_NEAR(o->LocalPosition().x, c.at20, 1e-3f);
        EXPECT_EQ(steps, 2);
        // The tween has to finish inside this round, because its callback holds a reference to the
        // local counter.
        Steps(10);
        EXPECT_NEAR(o->LocalPosition().x, c.atEnd, 1e-3f);
        EXPECT_EQ(steps, 3);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(Tween, EndlessYoyoRunsUntilCompletedWhichEndsTheCurrentPass) {
    Object* button = Make("Button");
    bool completed = false;
    TweenHandle pulse =
        Tweens::Scale(tweens, button, 1.05f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            completed = true;
        });
    // 100 s is 200 passes of 0.5 s, an even number, so the next pass runs forwards again.
    Steps(1000);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_EQ(pulse.Duration(true), -1.0f);
    Steps(2); // 100.2 s: 0.2 s into a forward pass
    EXPECT_NEAR(button->LocalScale().x, 1.02f, 1e-3f);
    pulse.Complete();
    EXPECT_TRUE(completed);
    EXPECT_NEAR(button->LocalScale().x, 1.05f, 1e-5f);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(Tween, ATweenOnADestroyedObjectDiesQuietly) {
    Object* tile = Make("Tile");
    int callbacks = 0;
    int updates = 0;
    TweenHandle h = Tweens::Scale(tweens, tile, 2.0f, 1.0f)
                        .OnComplete([&] { ++callbacks; })
                        .OnKill([&] { ++callbacks; })
                        .OnUpdate([&] { ++updates; });
    Steps(2);
    tile->Destroy(); // goes at this frame's structural point, after its tween has stepped once more
    // These 2 s outlast the 1 s tween, so a completion or kill callback would have shown up by the
    // end of them.
    Steps(20);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // An object outside any runtime sends no notice: the tween finds it gone at its next step.
    auto loose = std::make_unique<Object>("Loose");
    TweenHandle k = Tweens::LocalMoveX(tweens, loose.get(), 3.0f, 1.0f).OnKill([&] { ++callbacks; });
    Steps(1);
    loose.reset();
    Steps(1);
    EXPECT_FALSE(k.IsActive());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(Tween, PausedRuntimeHoldsScaledTweensWhileRealTimeTweensRun) {
    Object* scaled = Make("Scaled");
    Object* real = Make("Real");
    bool delayedCallRan = false;
    Tweens::LocalMoveX(tweens, scaled, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(tweens, real, 10.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
    Tweens::DelayedCall(tweens, 0.4f, [&] { delayedCallRan = true; }).SetRealTime();
    runtime.SetPaused(true);
    Steps(5);
    EXPECT_EQ(scaled->LocalPosition().x, 0.0f);
    EXPECT_NEAR(real->LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(delayedCallRan);
    runtime.SetPaused(false);
    runtime.SetTimeScale(2.0f);
    // Two frames at double speed give the scaled tween 0.4 s, while the real-time one gains 0.2 s
    // on its earlier 0.5 s.
    Steps(2);
    EXPECT_NEAR(scaled->LocalPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(real->LocalPosition().x, 7.0f, 1e-4f);
}

TEST_F(Tween, DelayedTweenStartsFromTheValueHeldWhenItsDelayEnds) {
    Object* o = Make("Tile");
    int starts = 0;
    TweenHandle h =
        Tweens::LocalMoveY(tweens, o, -15.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Steps(3);
    EXPECT_EQ(starts, 0);
    o->SetLocalPosition({7, 1, 0}); // moved by someone else during the delay
    Steps(2);
    EXPECT_EQ(starts, 1);
    // The delay has just run out, and the start is the 1 set during it, not the 0 held at
    // creation. The way to go is then -16, of which the next frame covers 1.6.
    EXPECT_NEAR(o->LocalPosition().y, 1.0f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(o->LocalPosition().y, 1.0f - 1.6f, 1e-3f);
    EXPECT_EQ(o->LocalPosition().x, 7.0f); // a one-axis tween leaves the other axes alone
    EXPECT_EQ(h.Duration(true), 1.5f);
    Steps(10);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(o->LocalPosition().y, -15.0f);
}

TEST_F(Tween, RelativeEndsOffsetTheStartAndFromAppliesTheStartAtOnce) {
    Object* a = Make("A");
    a->Rect().anchoredPosition = {100, 50};
    Tweens::AnchorPos(tweens, a, {20, -10}, 1.0f).SetRelative();
    Object* b = Make("B");
    b->SetLocalScale({1, 1, 1});
    // From swaps the ends: the given value is written at once, before any frame, and the tween
    // runs back to the value the object had.
    Tweens::Scale(tweens, b, 0.0f, 1.0f).From();
    EXPECT_EQ(b->LocalScale(), (Vec3{0, 0, 0}));
    Object* c = Make("C");
    c->SetLocalRotation(30.0f);
    // Relative to 30, the offset of 10 makes 40 the start and leaves 30 as the end. SetRelative
    // comes first, since From writes the start as soon as it is called.
    Tweens::Rotate(tweens, c, 10.0f, 1.0f).SetRelative().From();
    EXPECT_FLOAT_EQ(c->LocalRotation(), 40.0f);
    Steps(10);
    EXPECT_EQ(a->Rect().anchoredPosition, (Vec2{120, 40}));
    EXPECT_EQ(b->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(c->LocalRotation(), 30.0f);
}

TEST_F(Tween, CountersAndAccessorTweensWriteThroughTheirSetters) {
    int coins = 40;
    std::vector<int> shown;
    Tweens::To<int>(
        tweens, [&] { return coins; }, [&](int v) { coins = v; }, 100, 0.3f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { shown.push_back(coins); });
    float fill = 1.0f;
    Tweens::To<float>(
        tweens, [&] { return fill; }, [&](float v) { fill = v; }, 0.0f, 0.4f)
        .SetEase(Ease::Linear);
    Color tint = Color::White();
    Tweens::To<Color>(
        tweens, [&] { return tint; }, [&](Color v) { tint = v; }, Color::Clear(), 0.2f);
    Steps(1);
    EXPECT_NEAR(fill, 0.75f, 1e-5f);
    Steps(3);
    // 60 over three frames is 20 a frame. The update callback sees the value already written, and
    // it is not called in the fourth frame, after the tween ended.
    EXPECT_EQ(shown, (std::vector<int>{60, 80, 100}));
    EXPECT_EQ(fill, 0.0f);
    EXPECT_EQ(tint, Color::Clear());
}

TEST_F(Tween, FadeReachesTheAlphaOfAFadeTargetAndWaitsWhenThereIsNone) {
    Object* panel = Make("Panel");
    auto* group = panel->AddComponent<FakeFade>();
    Tweens::Fade(tweens, panel, 0.0f, 1.0f).SetEase(Ease::Linear);
    Steps(5);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);

    LogCapture capture;
    Object* bare = Make("Bare");
    bool done = false;
    // Without a fade target the tween logs an error but still takes its 0.3 s and completes, so
    // code waiting for the callback is not left hanging.
    TweenHandle h = Tweens::Fade(tweens, bare, 0.0f, 0.3f).OnComplete([&] { done = true; });
    EXPECT_TRUE(capture.Contains("[ERR][TWEEN]"));
    Steps(2);
    EXPECT_FALSE(done);
    Steps(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tween, PunchRotationSwingsWithinItsStrengthAndComesBackToRest) {
    Object* chest = Make("Chest");
    chest->SetLocalRotation(5.0f);
    bool killed = false;
    Tweens::PunchRotation(tweens, chest, 10.0f, 0.4f, 10, 1.0f).OnKill([&] { killed = true; });
    float highest = 5.0f;
    float lowest = 5.0f;
    // Frames of 0.01 s sample the swing finely enough to catch its peak. The limit of 50 allows
    // 0.5 s for a 0.4 s tween, so the loop ends even if the kill never comes.
    for (int i = 0; i < 50 && !killed; ++i) {
        runtime.Step(0.01f);
        highest = std::max(highest, chest->LocalRotation());
        lowest = std::min(lowest, chest->LocalRotation());
    }
    EXPECT_TRUE(killed);
    EXPECT_NEAR(highest, 15.0f, 0.5f);
    EXPECT_LT(lowest, 0.0f); // swings back past the rest
    EXPECT_GE(lowest, -5.0f - 1e-3f);
    EXPECT_FLOAT_EQ(chest->LocalRotation(), 5.0f);
}

TEST_F(Tween, JumpRisesToItsPowerAndLandsOnTheEnd) {
    Object* sprite = Make("Sprite");
    Tweens::AnchorJump(tweens, sprite, {100, -40}, 500.0f, 1, 0.8f).SetEase(Ease::Linear);
    Steps(4);
    EXPECT_NEAR(sprite->Rect().anchoredPosition.x, 50.0f, 1e-3f);
    // The arc is added to the straight line between the ends, which at half time is at -20.
    EXPECT_NEAR(sprite->Rect().anchoredPosition.y, -20.0f + 500.0f, 1e-2f);
    Steps(4);
    EXPECT_EQ(sprite->Rect().anchoredPosition, (Vec2{100, -40}));
}

TEST_F(Tween, KillAllOfAnObjectLeavesOtherObjectsTweening) {
    Object* a = Make("A");
    Object* b = Make("B");
    int killed = 0;
    Tweens::LocalMoveX(tweens, a, 1.0f, 1.0f).OnKill([&] { ++killed; });
    Tweens::Scale(tweens, a, 2.0f, 1.0f).OnKill([&] { ++killed; });
    TweenHandle other = Tweens::Scale(tweens, b, 2.0f, 1.0f);
    int counter = 0;
    // An accessor tween is given no object of its own; SetTarget ties it to one, so KillAll finds
    // it. It has no kill callback, hence three tweens killed but two counted.
    Tweens::To<int>(
        tweens, [&] { return counter; }, [&](int v) { counter = v; }, 9, 1.0f)
        .SetTarget(a);
    Steps(1);
    EXPECT_TRUE(tweens.IsTweening(a));
    EXPECT_EQ(tweens.KillAll(a), 3);
    EXPECT_EQ(killed, 2);
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_TRUE(other.IsActive());
    Steps(10);
    EXPECT_EQ(b->LocalScale().x, 2.0f);
}

TEST_F(Tween, CallbacksMayKillTheirOwnTweenOrStartTheNext) {
    Object* o = Make("O");
    // Declared first so that the callback can refer to it; the callback runs when a frame is
    // stepped, and by then the handle is assigned.
    TweenHandle self;
    self = Tweens::LocalMoveX(tweens, o, 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        // The margin allows for rounding: three frames may sum to just under 3, and the kill would
        // then come a frame later, at 4.
        if (o->LocalPosition().x >= 3.0f - 1e-4f) {
            self.Kill();
        }
    });
    Object* p = Make("P");
    Tweens::LocalMoveX(tweens, p, 1.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
        // This adds a tween while the system is still handling the end of the one before it.
        Tweens::LocalMoveX(tweens, p, 0.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("back"); });
    });
    Steps(10);
    EXPECT_NEAR(o->LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(p->LocalPosition().x, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"back"}));
}

TEST_F(Tween, HandlesStayExpiredWhenTheirSlotIsReusedAndSteadyPlayNeedsNoNewSlots) {
    Object* o = Make("O");
    TweenHandle old = Tweens::Scale(tweens, o, 2.0f, 0.1f);
    Steps(1);
    EXPECT_FALSE(old.IsActive());
    TweenHandle fresh = Tweens::Scale(tweens, o, 3.0f, 0.1f);
    EXPECT_TRUE(fresh.IsActive());
    // The new tween may occupy the slot of the finished one; the old handle must not reach it.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());

    std::vector<Object*> tiles;
    for (int i = 0; i < 300; ++i) {
        tiles.push_back(Make("T" + std::to_string(i)));
    }
    size_t capacity = 0;
    for (int round = 0; round < 5; ++round) {
        for (Object* t : tiles) {
            Tweens::LocalMoveX(tweens, t, static_cast<float>(round), 0.2f);
        }
        Steps(3);
        // The first round sets the peak for 300 tweens at once. Three frames outlast the 0.2 s
        // moves, so later rounds have to manage with the same slots.
        if (round == 0) {
            capacity = tweens.PoolCapacity();
        }
        EXPECT_EQ(tweens.PoolCapacity(), capacity);
    }
}

TEST_F(Tween, TimesThatAreNotTimesAreLoggedAndTreatedAsZero) {
    LogCapture capture;
    Object* o = Make("O");
    bool done = false;
    Tweens::LocalMoveX(tweens, o, 4.0f, std::numeric_limits<float>::infinity()).OnComplete([&] { done = true; });
    Tweens::Scale(tweens, o, 2.0f, 0.5f).SetDelay(std::nanf(""));
    Tweens::Scale(tweens, nullptr, 2.0f, 0.5f);
    EXPECT_EQ(capture.Count("[ERR][TWEEN]"), 3);
    Steps(1);
    // An infinite duration taken as zero completes on the first frame instead of never.
    EXPECT_TRUE(done);
    EXPECT_EQ(o->LocalPosition().x, 4.0f);
    EXPECT_NEAR(o->LocalScale().x, 1.0f + 0.36f, 1e-4f); // OutQuad, the default ease, at 0.2
}

TEST_F(Tween, GotoAppliesAnyTimeByHand) {
    Object* o = Make("O");
    TweenHandle h = Tweens::LocalMoveX(tweens, o, 8.0f, 2.0f).SetEase(Ease::Linear).SetDelay(1.0f).OnComplete([&] {
        log.push_back("done");
    });
    // Goto counts from the start of the delay: 2 s minus 1 s of delay is half of the 2 s move. The
    // value is written at once, without a frame.
    h.Goto(2.0f);
    EXPECT_NEAR(o->LocalPosition().x, 4.0f, 1e-5f);
    h.Pause();
    Steps(5);
    EXPECT_NEAR(o->LocalPosition().x, 4.0f, 1e-5f);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    // 3 s is the end of delay plus move, so this call also completes the tween.
    h.Goto(3.0f);
    EXPECT_EQ(o->LocalPosition().x, 8.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

// Stops its pulse when switched off, as the game's widgets do.
class Pulser final : public Component {
public:
    // The counter lives outside the component, so it can still be read after the runtime has
    // destroyed the widget.
    explicit Pulser(int* kills) : kills_(kills) {}
    TweenHandle pulse;

protected:
    void OnEnable() override {
        pulse = Tweens::Scale(TweenSystem::Of(*GetRuntime()), GetObject(), 1.1f, 0.5f)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnKill([k = kills_] { ++*k; });
    }
    void OnDisable() override { pulse.Kill(); }

private:
    int* kills_;
};

TEST(TweenTeardown, ARuntimeEndsCleanlyWithTweensRunning) {
    auto runtime = std::make_unique<Runtime>();
    TweenSystem& tweens = TweenSystem::Of(*runtime);
    Object* inScene = runtime->CreateScene("Scene")->CreateChild("O");
    Object* persistent = runtime->PersistentRoot()->CreateChild("P");
    int kills = 0;
    int others = 0;
    for (Object* o : {inScene, persistent}) {
        o->CreateChild("Widget")->AddComponent<Pulser>(&kills);
    }
    TweenHandle quiet = Tweens::LocalMoveX(tweens, inScene, 5.0f, 1.0f).OnKill([&] { ++others; });
    Tweens::DelayedCall(tweens, 5.0f, [&] { ++others; });
    runtime->Step(0.1f);
    // The reference to the tween system must not be used after this; the handle still may be.
    runtime.reset();
    EXPECT_EQ(kills, 2); // both widgets stopped their pulses while the system still ran
    // Teardown itself fires no callbacks here: the running move is dropped without its kill
    // callback and the delayed call never comes.
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(quiet.IsActive());
    quiet.Kill(); // a handle outliving its system does nothing
}

} // namespace
} // namespace Engine
