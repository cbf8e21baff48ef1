/*
 * Covers scene loading that is spread over frames: a registered scene is a list of functions that
 * fill a root object, and a load runs one of them per frame before the finished scene joins the
 * runtime. The tests start a load, drive it with rt.Step and follow it through the
 * SceneLoadOperation they got back and a journal of builds and callbacks. An additive load leaves
 * the other scenes alone, while a single load replaces them at the moment the new one activates.
 * Objects marked with DontDestroyOnLoad stay through that change.
 */
#include "engine/scene/SceneLoader.h"

#include "tests/engine/core/Recorder.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Object;
using Engine::Runtime;
using Engine::SceneLoader;
using Engine::SceneLoadOperation;
using EngineTest::Recorder;
using Journal = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        // Three steps, one object each.
        std::vector<SceneLoader::Step> steps;
        for (const char* name : {"Board", "Tray", "Hud"}) {
            // The steps run frames later, long after this loop. name is captured by value and
            // points to a string literal, so it is still valid then.
            steps.push_back([this, name](Object& root) {
                root.CreateChild(name)->AddComponent<Recorder>(&journal, name);
                // Written after the Recorder is attached, so a component that woke during the
                // build would put its Awake ahead of this entry.
                journal.push_back(std::string("built ") + name);
            });
        }
        loader.Register("Game", std::move(steps));
        // A lone function in place of a list makes a scene with a single step.
        loader.Register(
            "Menu", [this](Object& root) { root.CreateChild("Buttons")->AddComponent<Recorder>(&journal, "menu"); });
    }

    // Must outlive the runtime, whose Recorders write to it, and so is declared first.
    Journal journal;
    Runtime rt;
    Object* boot = rt.CreateScene("Boot");
    SceneLoader loader{rt};
};

TEST_F(SceneLoaderTest, AdditiveLoadBuildsOneStepPerFrameAndWakesTheSceneAtOnceWhenDone) {
    SceneLoadOperation op = loader.LoadSceneAdditive("Game");
    std::vector<float> progress{op.Progress()};
    // The limit of ten frames keeps a load that never finishes from hanging the test.
    for (int frame = 0; frame < 10 && !op.IsDone(); ++frame) {
        rt.Step(0.1f);
        progress.push_back(op.Progress());
    }
    // Three steps and the activation make four equal parts, so each frame adds 1/4: 0.75 means
    // that everything is built but the scene is not yet active.
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_THAT(journal, ElementsAre("built Board", "built Tray", "built Hud", "Board:Awake", "Board:OnEnable",
                                     "Tray:Awake", "Tray:OnEnable", "Hud:Awake", "Hud:OnEnable"));
    EXPECT_FALSE(op.Failed());
    ASSERT_NE(op.Scene(), nullptr);
    EXPECT_EQ(rt.FindPath("Game/Tray"), op.Scene()->Child(1));
    EXPECT_EQ(rt.FindScene("Boot"), boot);
    EXPECT_EQ(rt.ActiveScene(), boot); // an additive load leaves the active scene alone
}

TEST_F(SceneLoaderTest, SceneIsNotFoundUntilItIsDone) {
    SceneLoadOperation op = loader.LoadSceneAdditive("Game");
    // The three build steps take these three frames, and the fourth frame activates the scene.
    for (int frame = 0; frame < 3; ++frame) {
        rt.Step(0.1f);
        EXPECT_EQ(rt.FindScene("Game"), nullptr);
        EXPECT_EQ(op.Scene(), nullptr);
    }
    rt.Step(0.1f);
    EXPECT_NE(rt.FindScene("Game"), nullptr);
}

// The operation is passed by value and so lives in the coroutine's own frame. The runtime and the
// journal are plain pointers and must stay valid until the routine ends.
Engine::Routine AwaitLoad(SceneLoadOperation op, Runtime* rt, Journal* j) {
    j->push_back("waiting at frame " + std::to_string(rt->GetTime().frameCount));
    co_await op;
    j->push_back("resumed at frame " + std::to_string(rt->GetTime().frameCount) + " with " +
                 (op.Scene() ? op.Scene()->Name() : std::string("nothing")));
    co_await op; // done already: no wait
    j->push_back("again at frame " + std::to_string(rt->GetTime().frameCount));
}

TEST_F(SceneLoaderTest, RoutineAwaitingALoadResumesTheFrameAfterItIsDone) {
    Journal waits;
    // The entry for frame 0 shows that Start runs the routine at once, up to its first wait.
    rt.Routines().Start(AwaitLoad(loader.LoadSceneAdditive("Menu"), &rt, &waits), boot);
    for (int i = 0; i < 4; ++i) {
        rt.Step(0.1f);
    }
    // Menu: one step in frame 1, activation at frame 2's structural point.
    EXPECT_THAT(waits, ElementsAre("waiting at frame 0", "resumed at frame 3 with Menu", "again at frame 3"));
}

TEST_F(SceneLoaderTest, SingleLoadUnloadsTheOtherScenesButKeepsThePersistentOnes) {
    Object* keeper = boot->CreateChild("Keeper");
    keeper->AddComponent<Recorder>(&journal, "keeper");
    // Moves the keeper out of Boot to a place under Persistent, where it is looked up after the
    // load.
    loader.DontDestroyOnLoad(keeper);
    boot->CreateChild("Gone")->AddComponent<Recorder>(&journal, "gone");
    SceneLoadOperation menu = loader.LoadSceneAdditive("Menu");
    while (!menu.IsDone()) {
        rt.Step(0.1f);
    }
    // Drops the entries from building and waking, so what follows belongs to the single load.
    journal.clear();

    SceneLoadOperation game = loader.LoadScene("Game");
    while (!game.IsDone()) {
        EXPECT_EQ(rt.SceneCount(), 2u); // the old scenes stay until the new one activates
        rt.Step(0.1f);
    }
    // Persistent is not counted as a scene, although its path can still be found.
    EXPECT_EQ(rt.SceneCount(), 1u);
    EXPECT_EQ(rt.ActiveScene(), game.Scene());
    // The operation outlives its scene and answers null once that scene is unloaded, instead of
    // keeping a stale pointer.
    EXPECT_EQ(menu.Scene(), nullptr);
    EXPECT_EQ(rt.FindPath("Persistent/Keeper"), keeper);
    // Checked as a superset because Game's own build and wake entries are in the journal too.
    EXPECT_THAT(journal, ::testing::IsSupersetOf({"gone:OnDestroy", "menu:OnDestroy"}));
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("keeper:OnDisable")));
}

TEST_F(SceneLoaderTest, UnknownSceneOrFailingStepEndsTheLoadAsFailedAndAddsNothing) {
    // The first step leaves a half-built tree, the second throws, and the third must not run.
    loader.Register("Broken", std::vector<SceneLoader::Step>{
                                  [](Object& root) { root.CreateChild("Half"); },
                                  [](Object&) { throw std::runtime_error("missing layout"); },
                                  [this](Object&) { journal.push_back("never"); },
                              });
    Engine::LogCapture log;
    SceneLoadOperation unknown = loader.LoadScene("Nowhere");
    // An unknown name ends the load inside the call itself, before any frame has run.
    EXPECT_TRUE(unknown.IsDone());
    EXPECT_TRUE(unknown.Failed());
    EXPECT_TRUE(log.Contains("scene 'Nowhere' failed to load: no scene of that name"));

    SceneLoadOperation broken = loader.LoadScene("Broken");
    // Five frames are more than three steps and an activation need, so a load that carried on
    // after the exception would show.
    for (int i = 0; i < 5; ++i) {
        rt.Step(0.1f);
    }
    EXPECT_TRUE(broken.IsDone());
    EXPECT_TRUE(broken.Failed());
    EXPECT_EQ(broken.Scene(), nullptr);
    // The message counts steps from 1, so the second entry of the list is step 2.
    EXPECT_TRUE(log.Contains("scene 'Broken' failed to load: step 2: missing layout"));
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(rt.SceneCount(), 1u); // a failed single load unloads nothing
    EXPECT_EQ(rt.FindScene("Boot"), boot);
}

TEST_F(SceneLoaderTest, LoadsRunWhilePausedAndTwoLoadsOfOneSceneMakeTwoScenes) {
    rt.SetPaused(true);
    SceneLoadOperation a = loader.LoadSceneAdditive("Menu");
    SceneLoadOperation b = loader.LoadSceneAdditive("Menu");
    for (int i = 0; i < 3; ++i) {
        rt.Step(0.1f);
    }
    ASSERT_TRUE(a.IsDone() && b.IsDone());
    EXPECT_NE(a.Scene(), b.Scene());
    // Boot and the two Menu scenes.
    EXPECT_EQ(rt.SceneCount(), 3u);
    // Unloading by name takes one scene, here the one from the earlier load, and its namesake
    // stays.
    loader.UnloadScene("Menu");
    EXPECT_EQ(a.Scene(), nullptr);
    EXPECT_NE(b.Scene(), nullptr);
}

} // namespace
