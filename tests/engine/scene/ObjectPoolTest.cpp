/*
 * Tests a pool that keeps released objects switched off and hands them out again before it builds
 * new ones. The fixture sets up a runtime with a Main scene, a UI parent and a pool whose builder
 * attaches a Recorder to its objects. The Recorders write callbacks such as f1:OnEnable to one
 * shared journal, so the tests can follow an object through Get, Release and Prewarm. Besides the
 * journal they check the built counter and the pool's idle and out counts.
 */
#include "engine/scene/ObjectPool.h"

#include "tests/engine/core/Recorder.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Object;
using Engine::ObjectPool;
using Engine::Runtime;
using EngineTest::Recorder;
using Journal = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ObjectPoolTest : public ::testing::Test {
protected:
    std::unique_ptr<Object> MakeFloater() {
        // Counting before naming gives the first object the prefix f1 and the second f2, so a
        // journal line tells which build it came from.
        ++built;
        auto o = std::make_unique<Object>("Floater");
        o->AddComponent<Recorder>(&journal, "f" + std::to_string(built));
        return o;
    }
    // Hands over the entries so far and leaves an empty vector at the same address, which the
    // Recorders keep writing to. An expectation after Take therefore covers just what happened
    // since the previous one.
    Journal Take() { return std::exchange(journal, {}); }

    // Declared before the runtime and the pool: members are destroyed in reverse order, so the
    // journal is still there when dying Recorders write to it.
    Journal journal;
    int built = 0;
    Runtime rt;
    Object* scene = rt.CreateScene("Main");
    Object* ui = scene->CreateChild("UI");
    ObjectPool pool{rt, [this] { return MakeFloater(); }};
};

TEST_F(ObjectPoolTest, ReleasedObjectIsSwitchedOffAndHandedOutAgainBeforeAnyNewOne) {
    Object* a = pool.Get(ui);
    EXPECT_EQ(a->Parent(), ui);
    EXPECT_THAT(Take(), ElementsAre("f1:Awake", "f1:OnEnable"));
    EXPECT_TRUE(pool.Release(a));
    EXPECT_THAT(Take(), ElementsAre("f1:OnDisable"));
    EXPECT_EQ(ui->ChildCount(), 0u);
    EXPECT_EQ(pool.IdleCount(), 1u);

    Object* other = scene->CreateChild("Other");
    Object* again = pool.Get(other);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Parent(), other);
    EXPECT_TRUE(again->ActiveInHierarchy());
    // There is no second Awake, because the object already woke on its first Get.
    EXPECT_THAT(Take(), ElementsAre("f1:OnEnable"));
    EXPECT_EQ(built, 1);
    // The first object is still out and nothing is idle, so this Get has to build f2.
    pool.Get(ui);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pool.OutCount(), 2u);
}

TEST_F(ObjectPoolTest, IdleObjectsAreHandedOutOldestFirst) {
    Object* a = pool.Get(ui);
    Object* b = pool.Get(ui);
    // b goes back first and so counts as the oldest, although a was built before it: the order
    // follows the releases, not the builds.
    pool.Release(b);
    pool.Release(a);
    EXPECT_EQ(pool.Get(ui), b);
    EXPECT_EQ(pool.Get(ui), a);
}

TEST_F(ObjectPoolTest, PrewarmedObjectsWakeOnTheirFirstGet) {
    pool.Prewarm(3);
    // Prewarm fills up to a number instead of adding to it: with three already there, asking for
    // two builds nothing.
    pool.Prewarm(2);
    EXPECT_EQ(built, 3);
    EXPECT_THAT(Take(), IsEmpty());
    Object* o = pool.Get(nullptr, {5.0f, 6.0f}, 0.0f); // the active scene
    EXPECT_EQ(o->Parent(), scene);
    EXPECT_EQ(o->Position(), Engine::Vec3(5.0f, 6.0f));
    EXPECT_THAT(Take(), ElementsAre("f1:Awake", "f1:OnEnable"));
    EXPECT_EQ(pool.IdleCount(), 2u);
}

TEST_F(ObjectPoolTest, ForeignOrRepeatedOrDyingReleasesAreRefused) {
    Engine::LogCapture log;
    Object* stranger = ui->CreateChild("Stranger");
    EXPECT_FALSE(pool.Release(stranger));
    EXPECT_FALSE(pool.Release(nullptr));
    Object* o = pool.Get(ui);
    EXPECT_TRUE(pool.Release(o));
    EXPECT_FALSE(pool.Release(o));
    // Takes the idle object out again, so dying is the same object as o.
    Object* dying = pool.Get(ui);
    dying->Destroy();
    EXPECT_FALSE(pool.Release(dying));
    // The step completes the pending Destroy, after which the object counts neither as idle nor as
    // out.
    rt.Step(0.1f);
    // The four refusals are the stranger, null, the second release of o and the dying object.
    EXPECT_EQ(log.Count("[ERR][POOL]"), 4);
    EXPECT_EQ(stranger->Parent(), ui);
    EXPECT_EQ(pool.IdleCount(), 0u);
    EXPECT_EQ(pool.OutCount(), 0u);
}

TEST_F(ObjectPoolTest, ObjectReleasingItselfInItsUpdateIsTakenBackSafely) {
    Object* o = pool.Get(ui);
    auto* r = o->GetComponent<Recorder>();
    // The release happens in the middle of the runtime's own update pass, while the object being
    // switched off is still running its Update.
    r->onUpdate = [this](Recorder& self) { pool.Release(self.GetObject()); };
    Take();
    rt.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("f1:Start", "f1:Update", "f1:OnDisable"));
    rt.Step(0.1f);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(pool.IdleCount(), 1u);
}

TEST_F(ObjectPoolTest, IdleObjectsOutliveSceneUnloadsAndHandedOutOnesGoWithTheirScene) {
    Object* out = pool.Get(ui);
    // The raw pointer dangles once the scene is unloaded, so a handle is taken beforehand to ask
    // whether the object is gone.
    Engine::Handle<Object> outHandle = out->GetHandle();
    // out has not been released, so this Get builds a second object, which goes straight back and
    // is the idle one that must survive.
    pool.Release(pool.Get(ui));
    rt.UnloadScene("Main");
    EXPECT_TRUE(outHandle.Expired());
    EXPECT_EQ(pool.OutCount(), 0u);
    EXPECT_EQ(pool.IdleCount(), 1u);
    Object* next = rt.CreateScene("Next");
    Object* reused = pool.Get(next);
    EXPECT_TRUE(reused->ActiveInHierarchy());
    EXPECT_EQ(built, 2);
}

TEST_F(ObjectPoolTest, PoolGoingAwayDestroysItsIdleObjects) {
    auto local = std::make_unique<ObjectPool>(rt, [this] { return MakeFloater(); });
    Object* o = local->Get(ui);
    local->Release(o);
    // The released object already counts towards the two, so one more is built, and that one never
    // wakes.
    local->Prewarm(2);
    Take();
    local.reset();
    EXPECT_THAT(Take(), ElementsAre("f1:OnDestroy")); // the never-woken one owes no OnDestroy
}

TEST_F(ObjectPoolTest, PoolFromATemplateBuildsThatTemplate) {
    Engine::TemplateFactory templates(&rt);
    // The builder gives no name, so the name Spark expected below has to come from the template.
    templates.Register("Spark", [] { return std::make_unique<Object>(); });
    ObjectPool sparks(rt, templates, "Spark");
    EXPECT_EQ(sparks.Get(ui)->Name(), "Spark");
    ObjectPool broken(rt, templates, "Missing");
    // The capture starts after the pool is constructed, so the message it holds comes from Get: a
    // pool accepts a template name that is not registered.
    Engine::LogCapture log;
    EXPECT_EQ(broken.Get(ui), nullptr);
    EXPECT_TRUE(log.Contains("unknown template 'Missing'"));
}

} // namespace
