/*
 * Checks what the runtime does around objects: the order of phases within a frame, deferred work,
 * scenes and the persistent root, scaled and real time, and the device clock. Frame systems and
 * recorders write into one journal, so their order can be compared directly. Changes to the
 * structure asked for during a frame are carried out between the Late and Draw phases, so drawing
 * sees the finished result. Outside a step, unloading a scene takes effect at once. Errors are
 * counted through a LogCapture, and a failing component must not stop the frame.
 */
#include "tests/engine/core/Recorder.h"

#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::FramePhase;
using Engine::Object;
using Engine::Runtime;
using EngineTest::Recorder;
using Journal = std::vector<std::string>;
using ::testing::ElementsAre;

// A frame system that writes its name into the journal each tick and may act once.
class PhaseProbe : public Engine::IFrameSystem {
public:
    PhaseProbe(Journal* j, std::string name) : journal_(j), name_(std::move(name)) {}
    std::function<void()> onTick;
    void Tick(const Engine::Time&) override {
        journal_->push_back(name_);
        if (onTick) {
            onTick();
        }
    }

private:
    Journal* journal_;
    std::string name_;
};

class RuntimeTest : public ::testing::Test {
protected:
    // Declared before rt so that it outlives the components, which write to it through a raw
    // pointer.
    Journal journal;
    Runtime rt;
    Object* scene = rt.CreateScene("Main");
};

TEST_F(RuntimeTest, FrameRunsItsPhasesInOrderWithDeferredChangesBeforeDrawing) {
    PhaseProbe input(&journal, "input"), update(&journal, "update-systems"), routines(&journal, "routine-systems"),
        tweens(&journal, "tweens"), late(&journal, "late"), draw(&journal, "draw");
    // Registered out of order: phases decide, not registration.
    rt.AddSystem(FramePhase::Draw, &draw);
    rt.AddSystem(FramePhase::Late, &late);
    rt.AddSystem(FramePhase::Tweens, &tweens);
    rt.AddSystem(FramePhase::Routines, &routines);
    rt.AddSystem(FramePhase::Update, &update);
    rt.AddSystem(FramePhase::Input, &input);
    Object* doomed = scene->CreateChild("Doomed");
    Engine::Handle<Object> doomedHandle = doomed->GetHandle();
    Recorder* r = doomed->AddComponent<Recorder>(&journal, "c");
    r->onUpdate = [&](Recorder& self) {
        // Both requests come from inside an update, and neither may act there: the object is still
        // running its own code.
        rt.Defer([&] { journal.push_back("deferred"); });
        self.GetObject()->Destroy();
    };
    auto routine = [](Journal* j) -> Engine::Routine {
        for (;;) {
            co_await Engine::NextFrame{};
            j->push_back("routine");
        }
    };
    // The persistent host belongs to no scene, so the routine does not depend on the doomed object
    // or its scene.
    rt.Routines().Start(routine(&journal), rt.PersistentHost());
    // A handle tests true while its object lives, so the Late and Draw probes look at the object
    // from either side of the structural point.
    late.onTick = [&] { journal.push_back(doomedHandle ? "doomed still there" : "doomed gone"); };
    draw.onTick = [&] { journal.push_back(doomedHandle ? "doomed still there" : "doomed gone"); };
    // Drops the Awake and OnEnable noted while the component was added, leaving just the one frame
    // to compare.
    journal.clear();
    rt.Step(0.1f);
    // Within a phase the built-in work goes first: component updates before update systems,
    // routines before routine systems. Deferred work comes before the removal of destroyed
    // objects.
    EXPECT_THAT(journal, ElementsAre("input", "c:Start", "c:Update", "update-systems", "routine", "routine-systems",
                                     "tweens", "late", "doomed still there", "deferred", "c:OnDisable", "c:OnDestroy",
                                     "draw", "doomed gone"));
    // The runtime holds plain pointers and, as a fixture member, outlives these local probes, so
    // they must be taken out before they go out of scope.
    rt.RemoveSystem(&input);
    rt.RemoveSystem(&update);
    rt.RemoveSystem(&routines);
    rt.RemoveSystem(&tweens);
    rt.RemoveSystem(&late);
    rt.RemoveSystem(&draw);
}

TEST_F(RuntimeTest, DeferredWorkMayDeferMoreAndStillRunsThisFrame) {
    rt.Defer([&] {
        journal.push_back("first");
        rt.Defer([&] { journal.push_back("second"); });
        // Made and destroyed within deferred work, the child is still removed in this frame, which
        // the count of 0 below confirms.
        scene->CreateChild("Made")->Destroy();
    });
    rt.Step(0.1f);
    EXPECT_THAT(journal, ElementsAre("first", "second"));
    EXPECT_EQ(scene->ChildCount(), 0u);
}

TEST_F(RuntimeTest, SceneUnloadedFromItsOwnUpdateGoesAtTheStructuralPoint) {
    Object* o = scene->CreateChild("O");
    Recorder* r = o->AddComponent<Recorder>(&journal, "c");
    r->onUpdate = [&](Recorder& self) {
        // The scene stops being found at once, but its objects stay until the structural point;
        // otherwise the component would be freed in the middle of its own update.
        rt.UnloadScene("Main");
        self.updates += 100; // the caller is still alive here
        journal.push_back(rt.FindScene("Main") ? "still found" : "no longer found");
    };
    rt.Step(0.1f);
    EXPECT_THAT(journal, ElementsAre("c:Awake", "c:OnEnable", "c:Start", "c:Update", "no longer found", "c:OnDisable",
                                     "c:OnDestroy"));
    EXPECT_EQ(rt.SceneCount(), 0u);
}

TEST_F(RuntimeTest, UnloadingOneSceneLeavesAnotherOfTheSameNameAndThePersistentRoot) {
    Object* kept = rt.PersistentRoot()->CreateChild("Kept");
    Object* second = rt.CreateScene("Main");
    // Destroying a scene's root object unloads that very scene, whereas a lookup by name could
    // have picked the other one.
    second->Destroy(); // the later of two scenes of one name
    rt.Step(0.1f);
    EXPECT_EQ(rt.SceneCount(), 1u);
    EXPECT_EQ(rt.SceneAt(0), scene);
    rt.UnloadScene("Main");
    EXPECT_EQ(rt.SceneCount(), 0u);
    EXPECT_EQ(rt.FindPath("Persistent/Kept"), kept);
}

TEST_F(RuntimeTest, KeptObjectSurvivesItsSceneAndTheActiveSceneFallsBack) {
    Object* player = scene->CreateChild("Player");
    Recorder* r = player->AddComponent<Recorder>(&journal, "p");
    rt.Step(0.1f);
    // Moves the player under the persistent root. It stays active throughout, so no OnDisable is
    // due, and unloading its old scene no longer reaches it.
    rt.DontDestroyOnLoad(player);
    rt.DontDestroyOnLoad(player); // twice is harmless
    Object* other = rt.CreateScene("Other");
    rt.SetActiveScene(other);
    EXPECT_EQ(rt.ActiveScene(), other);
    rt.UnloadScene("Other");
    // With the active scene unloaded, the remaining one takes over; once that is gone too, there
    // is no active scene.
    EXPECT_EQ(rt.ActiveScene(), scene);
    rt.UnloadScene("Main");
    EXPECT_EQ(rt.ActiveScene(), nullptr);
    rt.Step(0.1f);
    EXPECT_EQ(rt.FindPath("Persistent/Player"), player);
    // One update before the move and one after both scenes are gone.
    EXPECT_EQ(r->updates, 2);
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("p:OnDisable")));
}

TEST_F(RuntimeTest, PersistentRootAndAttachedRootsAreRefused) {
    Engine::LogCapture log;
    rt.PersistentRoot()->Destroy();
    rt.Step(0.1f);
    EXPECT_NE(rt.FindPath("Persistent/RoutineHost"), nullptr);
    auto loose = std::make_unique<Object>("Loose");
    rt.DontDestroyOnLoad(loose.get());
    EXPECT_EQ(rt.AddScene(nullptr), nullptr);
    // Three refused requests account for the three errors: destroying the persistent root, keeping
    // an object that is attached nowhere, and adding a null scene.
    EXPECT_EQ(log.Count("[ERR]"), 3);
}

TEST_F(RuntimeTest, ExceptionInAnUpdateIsLoggedWithThePathAndTheFrameGoesOn) {
    Engine::LogCapture log;
    Recorder* bad = scene->CreateChild("Bad")->AddComponent<Recorder>(&journal, "bad");
    Recorder* good = scene->CreateChild("Good")->AddComponent<Recorder>(&journal, "good");
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("update broke"); };
    rt.Step(0.1f);
    rt.Step(0.1f);
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(good->updates, 2);
    // The component throws in both frames and is logged both times: a failure neither disables it
    // nor keeps its neighbour from updating.
    EXPECT_EQ(log.Count("'Main/Bad' failed: update broke"), 2);
}

// Starts, enables and disables like any component, but does nothing each frame.
class Quiet : public Engine::Component {
public:
    int starts = 0;
    int enables = 0;

protected:
    void Start() override { ++starts; }
    void OnEnable() override { ++enables; }
};

TEST_F(RuntimeTest, UpdateWalkDropsComponentsWithoutAnUpdateForGoodAndKeepsTheOthers) {
    Object* a = scene->CreateChild("A");
    Quiet* quiet = a->AddComponent<Quiet>();
    Recorder* busy = a->AddComponent<Recorder>(&journal, "busy");
    Quiet* late = scene->CreateChild("B")->AddComponent<Quiet>();
    // Newly added components all join the update list; whether they have an update of their own is
    // settled later, by the walk itself.
    EXPECT_EQ(rt.UpdateListSize(), 3u);
    rt.Step(0.1f);
    rt.Step(0.1f);
    EXPECT_EQ(rt.UpdateListSize(), 1u);
    // Switched off and on again, or enabled anew, a quiet component stays off the walk but keeps its hooks.
    a->SetActive(false);
    a->SetActive(true);
    late->SetEnabled(false);
    late->SetEnabled(true);
    rt.Step(0.1f);
    EXPECT_EQ(rt.UpdateListSize(), 1u);
    EXPECT_EQ(busy->updates, 3);
    EXPECT_EQ(quiet->starts, 1);
    // Once when added and once on reactivation, while Start stays at 1. Leaving the update list
    // must not cut a component off from its other hooks.
    EXPECT_EQ(quiet->enables, 2);
    EXPECT_EQ(late->enables, 2);
}

TEST_F(RuntimeTest, SystemRemovedWhileItsPhaseTicksStopsAndMayBeAddedAgain) {
    PhaseProbe a(&journal, "a"), b(&journal, "b");
    rt.AddSystem(FramePhase::Update, &a);
    rt.AddSystem(FramePhase::Update, &a); // once only
    rt.AddSystem(FramePhase::Update, &b);
    // The system leaves the list while that list is being walked, and b must still get its tick in
    // the same frame.
    a.onTick = [&] { rt.RemoveSystem(&a); };
    rt.Step(0.1f);
    rt.Step(0.1f);
    rt.AddSystem(FramePhase::Update, &a);
    a.onTick = nullptr;
    rt.Step(0.1f);
    // The frames read a b, then b, then b a: the double registration ticks once, and a system
    // added again goes to the end of its phase.
    EXPECT_THAT(journal, ElementsAre("a", "b", "b", "b", "a"));
    rt.RemoveSystem(&a);
    rt.RemoveSystem(&b);
}

TEST_F(RuntimeTest, PauseAndTimeScaleShapeScaledTimeOnly) {
    rt.SetTimeScale(2.0f);
    rt.Step(0.25f);
    rt.SetPaused(true);
    rt.Step(0.25f);
    rt.SetTimeScale(-1.0f);
    rt.SetPaused(false);
    rt.Step(0.25f);
    rt.Step(-5.0f);
    const Engine::Time& t = rt.GetTime();
    // Only the first step adds scaled time, 0.25 times 2. The second is paused, the third has a
    // negative scale that counts as 0, and the last has a negative length that also counts as 0.
    // Real time takes the first three steps, 0.75, and the frame count takes all four.
    EXPECT_DOUBLE_EQ(t.time, 0.5);
    EXPECT_DOUBLE_EQ(t.realTime, 0.75);
    EXPECT_EQ(t.frameCount, 4u);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.0f);
}

TEST(DeviceClock, MovesWithItsSourceAndItsOffsetButNotWithFrames) {
    // Declared before the runtime, whose clock is given its address, so the source is destroyed
    // last.
    Engine::ManualClockSource source(1'000'000);
    Runtime rt;
    EXPECT_EQ(rt.Clock().Now(), 0); // no source yet
    rt.Clock().SetSource(&source);
    EXPECT_EQ(rt.Clock().Now(), 1'000'000);
    // Two minutes of frame time go by, yet the clock stands still because its source did not move.
    for (int i = 0; i < 120; ++i) {
        rt.Step(1.0f);
    }
    EXPECT_EQ(rt.Clock().Now(), 1'000'000);
    source.Advance(3600);
    rt.Clock().MoveBy(86'400);
    // The source's advance and the clock's own offset add up: 1,000,000 + 3,600 + 86,400 is
    // 1,090,000.
    EXPECT_EQ(rt.Clock().Now(), 1'000'000 + 3600 + 86'400);
    // Replaces the offset where MoveBy adds to it: the 86,400 from before is gone, and the next
    // reading is 2,000,000 - 600, or 1,999,400.
    rt.Clock().SetOffset(-600);
    source.Set(2'000'000);
    EXPECT_EQ(rt.Clock().Now(), 2'000'000 - 600);
    EXPECT_EQ(rt.Clock().Offset(), -600);
}

} // namespace
