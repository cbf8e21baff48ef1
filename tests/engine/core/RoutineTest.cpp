/*
 * Exercises coroutines that run on a host object and are resumed by the runtime's frames. A
 * routine runs inside Start up to its first wait; after that, rt.Step resumes it when its wait is
 * over. The tests cover timed and polled waits, nesting, exceptions passing up through awaiting
 * routines, and the ways a routine ends early: through its handle, or through its host or scene.
 * Small coroutines write to a journal or a counter, and Probe objects living in their frames show
 * when those frames are destroyed.
 */
#include "engine/Routine.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::NextFrame;
using Engine::Object;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::Runtime;
using Journal = std::vector<std::string>;

// Notes its own destruction: proves that a stopped routine's frame was torn down.
struct Probe {
    Journal* journal;
    std::string name;
    ~Probe() { journal->push_back("~" + name); }
};

// A scene "Main" with Parent/Host, the usual host of the routines below.
struct World {
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            rt.Step(dt);
        }
    }
    // Without an object of its own, a routine runs on the World's usual host.
    RoutineHandle Start(Routine r, Object* on = nullptr) { return rt.Routines().Start(std::move(r), on ? on : host); }

    Runtime rt;
    Object* scene = rt.CreateScene("Main");
    Object* parent = scene->CreateChild("Parent");
    Object* host = parent->CreateChild("Host");
    Journal journal;
};

class RoutineTest : public ::testing::Test, public World {};

// Takes the wait as a function that builds a routine, so one marker serves different kinds of
// wait. The frame number is written only after the wait; 0 therefore means still waiting, as
// frames count from 1.
Routine WaitThenMark(std::function<Routine()> wait, Runtime* rt, uint64_t* resumedAt) {
    co_await wait();
    *resumedAt = rt->GetTime().frameCount;
}

Routine Scaled(double s) {
    co_await Engine::WaitSeconds(s);
}
Routine Real(double s) {
    co_await Engine::WaitRealSeconds(s);
}

struct WaitCase {
    const char* name;
    bool real;
    double seconds;
    float dt;
    float timeScale;
    int pauseFirst; // frames [pauseFirst, pauseLast] run paused; 0 for none
    int pauseLast;
    // The value of frameCount in the frame in which the wait ends.
    uint64_t resumeFrame;
};

TEST_F(RoutineTest, WaitsEndAfterTheirSecondsOfScaledOrRealTime) {
    // Ten steps of 0.1 make one second, so the plain case resumes in frame 10. Pausing frames 3 to
    // 7 costs scaled time five steps and moves that to 15, and a time scale of 0.5 doubles it to
    // 20. The float 0.7f is slightly less than the double 0.7, so a strict comparison would take a
    // second frame. In the last row, 100 seconds at 60 steps a second are 6000 frames, which
    // leaves no room for rounding errors that pile up.
    const WaitCase cases[] = {
        {"scaled", false, 1.0, 0.1f, 1.0f, 0, 0, 10},
        {"scaled stands still while paused", false, 1.0, 0.1f, 1.0f, 3, 7, 15},
        {"real runs on while paused", true, 1.0, 0.1f, 1.0f, 3, 7, 10},
        {"scaled follows the time scale", false, 1.0, 0.1f, 0.5f, 0, 0, 20},
        {"real ignores the time scale", true, 1.0, 0.1f, 0.5f, 0, 0, 10},
        {"zero seconds is the next frame", false, 0.0, 0.1f, 1.0f, 0, 0, 1},
        {"a float step that lands a hair short still ends the wait", false, 0.7, 0.7f, 1.0f, 0, 0, 1},
        {"a long wait of many float steps", false, 100.0, 1.0f / 60.0f, 1.0f, 0, 0, 6000},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime local;
        Object* h = local.CreateScene("S")->CreateChild("H");
        local.SetTimeScale(c.timeScale);
        uint64_t resumedAt = 0;
        double s = c.seconds;
        std::function<Routine()> wait = c.real ? std::function<Routine()>([s] { return Real(s); })
                                               : std::function<Routine()>([s] { return Scaled(s); });
        local.Routines().Start(WaitThenMark(wait, &local, &resumedAt), h);
        // The bound turns a wait that never ends into a failed expectation instead of a hang; it
        // must stay above the longest case, 6000 frames.
        for (int frame = 1; frame <= 10000 && resumedAt == 0; ++frame) {
            local.SetPaused(frame >= c.pauseFirst && frame <= c.pauseLast && c.pauseFirst > 0);
            local.Step(c.dt);
        }
        EXPECT_EQ(resumedAt, c.resumeFrame);
    }
}

// The name is taken by value because the coroutine frame has to keep it across suspensions, when a
// caller's temporary would be gone.
Routine Inner(Journal* j, std::string name, int frames) {
    j->push_back(name + " begins");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    j->push_back(name + " ends");
}

Routine Outer(Journal* j) {
    j->push_back("outer begins");
    co_await Inner(j, "a", 1);
    j->push_back("outer after a");
    // With 0 frames the child finishes without suspending, so the outer routine carries on within
    // the same frame.
    co_await Inner(j, "instant", 0);
    j->push_back("outer after instant");
    co_await Inner(j, "b", 2);
    j->push_back("outer ends");
}

TEST_F(RoutineTest, NestedAwaitsRunInOrderAndAnInstantChildContinuesTheSameFrame) {
    RoutineHandle h = Start(Outer(&journal));
    // Start runs the outer routine and its child up to the child's first wait, before a single
    // frame has passed.
    EXPECT_EQ(journal, (Journal{"outer begins", "a begins"}));
    Frames(1);
    // One step ends a's only wait, passes through the instant child and stops at b's first wait.
    EXPECT_EQ(journal, (Journal{"outer begins", "a begins", "a ends", "outer after a", "instant begins", "instant ends",
                                "outer after instant", "b begins"}));
    Frames(1);
    // b waits twice, so this second frame leaves it at its second wait and the third one ends both
    // b and the outer routine.
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(journal.back(), "outer ends");
    EXPECT_FALSE(h.IsRunning());
}

Routine Fails(std::string what) {
    co_await NextFrame{};
    throw std::runtime_error(what);
}

Routine Middle(std::string what) {
    co_await Fails(what); // not caught here: passes up through this frame
}

Routine Catches(Journal* j) {
    try {
        // The exception is thrown two levels down, after a wait, and travels through Middle, which
        // has no handler, before it is caught here.
        co_await Middle("deep failure");
        j->push_back("not reached");
    } catch (const std::runtime_error& e) {
        j->push_back(std::string("caught ") + e.what());
    }
    // Waiting again after the catch shows that a handled failure leaves the routine itself able to
    // go on.
    co_await NextFrame{};
    j->push_back("went on");
}

TEST_F(RoutineTest, ExceptionIsRethrownToTheAwaiterThroughEveryLevel) {
    Start(Catches(&journal));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"caught deep failure"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"caught deep failure", "went on"}));
}

Routine Counts(int* n) {
    for (;;) {
        // Counts before waiting, so the first tick falls inside Start: n frames give n + 1 ticks.
        ++*n;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, UncaughtExceptionIsLoggedWithTheHostPathAndTheLoopGoesOn) {
    Engine::LogCapture log;
    int ticks = 0;
    Start(Counts(&ticks), scene->CreateChild("Other"));
    RoutineHandle failing = Start(Fails("kaboom"));
    Frames(3);
    EXPECT_FALSE(failing.IsRunning());
    // The failing routine is logged once and then dropped, not resumed and logged again in later
    // frames.
    EXPECT_EQ(log.Count("kaboom"), 1);
    EXPECT_TRUE(log.Contains("'Main/Parent/Host'"));
    // One tick at Start and one in each of three frames: the failure next door cost this routine
    // nothing.
    EXPECT_EQ(ticks, 4);
}

Routine Guarded(Journal* j, std::string name, int* ticks) {
    // The loop below has no exit, so this destructor runs only when the suspended frame itself is
    // destroyed.
    Probe p{j, name};
    for (;;) {
        co_await NextFrame{};
        // Counts after the wait, so Start contributes nothing and two frames give two ticks.
        ++*ticks;
    }
}

Routine GuardedOuter(Journal* j, int* ticks) {
    Probe p{j, "outer"};
    co_await Guarded(j, "inner", ticks);
}

TEST_F(RoutineTest, StoppingTheHostDestroysTheFrameAndRunsEveryDestructorInnerFirst) {
    struct StopCase {
        const char* name;
        std::function<void(World&, RoutineHandle&)> stop;
        int ticks; // a destroyed host lives to the frame's structural point, so its routine runs that frame
    };
    const StopCase cases[] = {
        {"host deactivated", [](World& w, RoutineHandle&) { w.host->SetActive(false); }, 2},
        {"ancestor deactivated", [](World& w, RoutineHandle&) { w.parent->SetActive(false); }, 2},
        {"host destroyed", [](World& w, RoutineHandle&) { w.host->Destroy(); }, 3},
        {"ancestor destroyed", [](World& w, RoutineHandle&) { w.parent->Destroy(); }, 3},
        {"scene unloaded", [](World& w, RoutineHandle&) { w.rt.UnloadScene("Main"); }, 2},
        {"handle stopped", [](World&, RoutineHandle& h) { h.Stop(); }, 2},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, since the stops leave the host inactive or gone.
        World t;
        int ticks = 0;
        RoutineHandle h = t.Start(GuardedOuter(&t.journal, &ticks));
        t.Frames(2);
        ASSERT_EQ(ticks, 2);
        c.stop(t, h);
        // Further frames show that nothing is resumed after the stop. Stops that act at once leave
        // the count at 2; a destroyed host lasts through one more routine phase, hence 3.
        t.Frames(3);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_FALSE(h.IsRunning());
        // The awaited routine is torn down before the one awaiting it, and each destructor runs
        // exactly once.
        EXPECT_EQ(t.journal, (Journal{"~inner", "~outer"}));
        EXPECT_EQ(t.rt.Routines().RunningCount(), 0u);
    }
}

Routine StopsItself(Journal* j, RoutineHandle* self) {
    Probe p{j, "frame"};
    co_await NextFrame{};
    // A coroutine that is executing cannot have its frame destroyed under it. The stop therefore
    // takes effect when it next suspends, and the line after this one still runs.
    self->Stop();
    j->push_back("runs on to its next wait");
    co_await NextFrame{};
    j->push_back("never");
}

Routine DeactivatesItsHost(Journal* j, Object* h) {
    Probe p{j, "frame"};
    co_await NextFrame{};
    h->SetActive(false);
    j->push_back("runs on to its next wait");
    co_await NextFrame{};
    j->push_back("never");
}

Routine DestroysItsHost(Journal* j, Object* h) {
    Probe p{j, "frame"};
    co_await NextFrame{};
    h->Destroy();
    j->push_back("runs on to its next wait");
    co_await NextFrame{};
    j->push_back("never");
}

TEST_F(RoutineTest, RoutineThatStopsItselfOrItsHostEndsAtItsNextWait) {
    const Journal expected{"runs on to its next wait", "~frame"};
    {
        SCOPED_TRACE("stops itself");
        World t;
        // Declared before Start because the routine keeps its address. The routine reads it only
        // after its first wait, by which time the assignment below has filled it in.
        RoutineHandle self;
        self = t.Start(StopsItself(&t.journal, &self));
        t.Frames(3);
        EXPECT_EQ(t.journal, expected);
        EXPECT_FALSE(self.IsRunning());
    }
    {
        SCOPED_TRACE("deactivates its host");
        World t;
        t.Start(DeactivatesItsHost(&t.journal, t.host));
        t.Frames(3);
        EXPECT_EQ(t.journal, expected);
    }
    {
        SCOPED_TRACE("destroys its host");
        World t;
        Engine::Handle<Object> hostHandle = t.host->GetHandle();
        t.Start(DestroysItsHost(&t.journal, t.host));
        t.Frames(1);
        // A single frame is enough: the routine reaches its next wait and ends, and its host goes
        // at the structural point of that same frame.
        EXPECT_EQ(t.journal, expected);
        EXPECT_TRUE(hostHandle.Expired());
        t.Frames(2);
        EXPECT_EQ(t.journal, expected);
        EXPECT_EQ(t.rt.Routines().RunningCount(), 0u);
    }
}

Routine UntilThenMark(std::function<bool()> p, bool until, Runtime* rt, uint64_t* at, int* polls) {
    // Counted before the condition is called, so a poll that throws is included in the count.
    auto counted = [p, polls] {
        ++*polls;
        return p();
    };
    if (until) {
        co_await Engine::WaitUntil(counted);
    } else {
        co_await Engine::WaitWhile(counted);
    }
    *at = rt->GetTime().frameCount;
}

TEST_F(RoutineTest, WaitUntilAndWaitWhilePollOncePerFrameUntilTheConditionFlips) {
    for (bool until : {true, false}) {
        SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
        Runtime local;
        Object* h = local.CreateScene("S")->CreateChild("H");
        // WaitUntil holds while the flag is false and WaitWhile holds while it is true, so one
        // loop body can test both.
        bool flag = !until; // the wait holds while flag is not yet flipped
        uint64_t at = 0;
        int polls = 0;
        local.Routines().Start(UntilThenMark([&flag] { return flag; }, until, &local, &at, &polls), h);
        EXPECT_EQ(polls, 0); // never polled inside the frame it started
        for (int i = 0; i < 4; ++i) {
            local.Step(0.1f);
        }
        EXPECT_EQ(polls, 4);
        EXPECT_EQ(at, 0u);
        flag = !flag;
        local.Step(0.1f);
        // Four polls found the condition unchanged; the fifth, in frame 5, sees the flip and
        // resumes the routine in that frame.
        EXPECT_EQ(at, 5u);
        EXPECT_EQ(polls, 5);
    }
}

TEST_F(RoutineTest, FailingWaitConditionIsLoggedAndStopsOnlyThatRoutine) {
    Engine::LogCapture log;
    uint64_t at = 0;
    int polls = 0;
    int ticks = 0;
    Start(Counts(&ticks), scene->CreateChild("Other"));
    RoutineHandle h =
        Start(UntilThenMark([]() -> bool { throw std::runtime_error("bad predicate"); }, true, &rt, &at, &polls));
    Frames(3);
    EXPECT_FALSE(h.IsRunning());
    // The first poll throws and ends the routine, so the condition is not asked again in the other
    // two frames.
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(log.Count("bad predicate"), 1);
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, RoutineOnAnInactiveHostNeverRuns) {
    host->SetActive(false);
    Engine::LogCapture log;
    int ticks = 0;
    RoutineHandle h = Start(Counts(&ticks));
    Frames(2);
    // Not even the part before the first wait is run; on an active host Start alone would have
    // made this 1.
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("'Main/Parent/Host' is not active"));
}

TEST_F(RoutineTest, StartingInsideAnotherRoutineAndStoppingAllFromInsideIsSafe) {
    int ticks = 0;
    // The lambda captures nothing and takes pointers as parameters: parameters are kept in the
    // coroutine frame, while captures would stay in the lambda object.
    auto spawner = [](Runtime* r, Object* h, int* n) -> Routine {
        co_await NextFrame{};
        r->Routines().Start(Counts(n), h);
        r->Routines().Start(Counts(n), h);
        co_await NextFrame{};
        r->Routines().StopAll();
        co_await NextFrame{};
    };
    RoutineHandle s = Start(spawner(&rt, host, &ticks));
    Frames(1);
    EXPECT_EQ(ticks, 2); // each child ran up to its first wait at once
    // The spawner and its two children. They were added while the scheduler was resuming routines,
    // so its list has to stand growth during the walk.
    EXPECT_EQ(rt.Routines().RunningCount(), 3u);
    Frames(1); // the spawner comes first and stops the children before their turn, then itself at its wait
    EXPECT_EQ(rt.Routines().RunningCount(), 0u);
    EXPECT_FALSE(s.IsRunning());
    Frames(2);
    // The children counted once at their start and were stopped before a second turn.
    EXPECT_EQ(ticks, 2);
}

} // namespace
