/*
 * Pins down the lifecycle of objects and components: which hooks run, in what order, and whether
 * at once or at a later point of the frame. Recorder components write their hooks into one shared
 * journal, the test drives time with rt.Step, and Take hands over what was noted since the last
 * look. Waking and enabling follow directly from attaching or activating, Start and Update come
 * with a step, and Destroy only marks an object until the frame's structural point. Path lookup,
 * reparenting, detaching and transforms are checked on the same object tree.
 */
#include "tests/engine/core/Recorder.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Object;
using Engine::Runtime;
using EngineTest::Recorder;
using Journal = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ObjectTest : public ::testing::Test {
protected:
    Recorder* Add(Object* o, const std::string& tag) { return o->AddComponent<Recorder>(&journal, tag); }
    // Hands over the journal and leaves it empty, so an expectation sees just the hooks since the
    // previous call.
    Journal Take() { return std::exchange(journal, {}); }

    // Declared before rt and therefore destroyed after it: recorders hold a raw pointer to this
    // journal, and hooks that run while the runtime is torn down still need it.
    Journal journal;
    Runtime rt;
    Object* scene = rt.CreateScene("Main");
};

TEST_F(ObjectTest, HooksRunInOrderWithStartBeforeTheFirstUpdate) {
    Object* o = scene->CreateChild("O");
    Add(o, "a");
    Add(o, "b");
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"));
    rt.Step(0.1f);
    // Both Start calls come before the first Update, so a component may rely in Update on its
    // neighbour having started.
    EXPECT_THAT(Take(), ElementsAre("a:Start", "b:Start", "a:Update", "b:Update"));
    rt.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("a:Update", "b:Update"));
    o->SetActive(false);
    rt.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "b:OnDisable"));
    o->SetActive(true);
    rt.Step(0.1f);
    // Reactivation repeats OnEnable but neither Awake nor Start, which happen once in a
    // component's life.
    EXPECT_THAT(Take(), ElementsAre("a:OnEnable", "b:OnEnable", "a:Update", "b:Update"));
    o->Destroy();
    EXPECT_THAT(Take(), IsEmpty()); // removal waits for the frame's structural point
    rt.Step(0.1f);
    // The doomed object still gets this frame's updates. Then OnDisable runs on both components
    // before OnDestroy runs on either.
    EXPECT_THAT(Take(),
                ElementsAre("a:Update", "b:Update", "a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"));
}

TEST_F(ObjectTest, SubtreeWakesWhenAttachedAndOnlyItsActiveParts) {
    auto root = std::make_unique<Object>("Panel");
    Add(root.get(), "panel");
    Object* child = root->CreateChild("Child");
    Add(child, "child");
    Object* hidden = root->CreateChild("Hidden");
    hidden->SetActive(false);
    Add(hidden, "hidden");
    EXPECT_THAT(Take(), IsEmpty()); // built apart from the runtime: nothing wakes yet

    Object* panel = scene->AddChild(std::move(root));
    // Waking goes parent before child, and a component gets Awake and OnEnable together before the
    // next one is touched. The inactive branch is passed over.
    EXPECT_THAT(Take(), ElementsAre("panel:Awake", "panel:OnEnable", "child:Awake", "child:OnEnable"));
    EXPECT_FALSE(hidden->ActiveInHierarchy());

    hidden->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("hidden:Awake", "hidden:OnEnable"));
    rt.Step(0.1f);
    Take();

    panel->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("panel:OnDisable", "child:OnDisable", "hidden:OnDisable"));
    panel->SetActive(true); // woken once only; Start ran already
    rt.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("panel:OnEnable", "child:OnEnable", "hidden:OnEnable", "panel:Update",
                                    "child:Update", "hidden:Update"));
}

TEST_F(ObjectTest, ComponentAddedDuringAnUpdateWakesAtOnceAndStartsNextFrame) {
    Object* o = scene->CreateChild("O");
    Recorder* spawner = Add(o, "spawner");
    spawner->onUpdate = [this](Recorder& self) {
        // The count is raised before the callback runs, so it reads 1 during the first update;
        // without this check a new child would be made each frame.
        if (self.updates == 1) {
            Add(self.GetObject()->CreateChild("Late"), "late");
        }
    };
    Take();
    rt.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("spawner:Start", "spawner:Update", "late:Awake", "late:OnEnable"));
    rt.Step(0.1f);
    // Pending Start calls run ahead of the whole update pass, so the late component starts even
    // before the older spawner updates.
    EXPECT_THAT(Take(), ElementsAre("late:Start", "spawner:Update", "late:Update"));
}

TEST_F(ObjectTest, ComponentOnAnInactiveObjectWaitsForActivationToWake) {
    Object* o = scene->CreateChild("O");
    o->SetActive(false);
    Recorder* r = Add(o, "r");
    rt.Step(0.1f);
    EXPECT_THAT(Take(), IsEmpty());
    r->SetEnabled(false);
    o->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("r:Awake")); // woken even while disabled, enabled only when asked
    r->SetEnabled(true);
    rt.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("r:OnEnable", "r:Start", "r:Update"));
}

TEST_F(ObjectTest, ObjectDestroyingItselfInItsUpdateFinishesTheFrameThenGoes) {
    Object* first = scene->CreateChild("First");
    Object* second = scene->CreateChild("Second");
    Recorder* self = Add(first, "self");
    Add(second, "other");
    Engine::Handle<Object> handle = first->GetHandle();
    Engine::Handle<Recorder> componentHandle = self->HandleAs<Recorder>();
    self->onUpdate = [](Recorder& r) {
        r.GetObject()->Destroy();
        r.GetObject()->Destroy(); // asking twice is harmless
    };
    Take();
    rt.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("self:Start", "other:Start", "self:Update", "other:Update", "self:OnDisable",
                                    "self:OnDestroy"));
    // Handles notice that their target is gone, where the raw pointers first and self would now
    // dangle.
    EXPECT_TRUE(handle.Expired());
    EXPECT_TRUE(componentHandle.Expired());
    EXPECT_EQ(scene->ChildCount(), 1u);
    rt.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("other:Update"));
}

TEST_F(ObjectTest, DestroyedSubtreeIsHiddenFromFindAtOnceAndGoneAtTheStructuralPoint) {
    Object* panel = scene->CreateChild("Panel");
    Object* play = panel->CreateChild("Buttons")->CreateChild("Play");
    Add(play, "play");
    Engine::Handle<Object> playHandle = play->GetHandle();
    // A runtime path begins with the scene's name, Object::Find takes a path relative to the
    // object, and FindDeep needs just a name at whatever depth.
    EXPECT_EQ(rt.FindPath("Main/Panel/Buttons/Play"), play);
    EXPECT_EQ(panel->Find("Buttons/Play"), play);
    EXPECT_EQ(play->Path(), "Main/Panel/Buttons/Play");
    EXPECT_EQ(rt.FindPath(play->Path()), play);
    EXPECT_EQ(scene->FindDeep("Play"), play);

    Take();
    panel->Destroy();
    EXPECT_EQ(rt.FindPath("Main/Panel"), nullptr);
    EXPECT_TRUE(playHandle); // still alive until the frame's structural point
    rt.Step(0.1f);
    EXPECT_TRUE(playHandle.Expired());
    // Destroy hides the subtree from lookup but does not silence it: the component still gets its
    // first Start and Update in the frame that ends it.
    EXPECT_THAT(Take(), ElementsAre("play:Start", "play:Update", "play:OnDisable", "play:OnDestroy"));
}

TEST_F(ObjectTest, FindByPathAnswersNullForEveryMiss) {
    scene->CreateChild("A")->CreateChild("B");
    Object* keep = rt.PersistentRoot()->CreateChild("Keep");
    // The misses cover a missing leaf, a skipped level, an unknown root, a path that runs on past
    // a leaf, an empty segment (not skipped over) and a path without its scene name.
    for (const char* path : {"Main/A/C", "Main/B", "Other/A", "Main/A/B/C", "Main//A", "A/B"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(rt.FindPath(path), nullptr);
    }
    EXPECT_EQ(rt.FindPath("Main"), scene);
    EXPECT_EQ(rt.FindPath("Persistent/Keep"), keep);
}

TEST_F(ObjectTest, ReparentingInsideAnActiveTreeKeepsTheLifecycleQuiet) {
    Object* a = scene->CreateChild("A");
    Object* b = scene->CreateChild("B");
    Object* item = a->CreateChild("Item");
    Add(item, "item");
    Take();
    // Both parents are active, so the item's effective state does not change and no hook is due.
    item->SetParent(b);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(rt.FindPath("Main/B/Item"), item);

    b->SetActive(false);
    Take();
    // Deactivating b already gave the item its OnDisable, which the Take above threw away. The
    // move makes it active again, and since it woke long ago only OnEnable follows.
    item->SetParent(a); // from an inactive branch into an active one
    EXPECT_THAT(Take(), ElementsAre("item:OnEnable"));
}

TEST_F(ObjectTest, ObjectCannotBecomeAChildOfItsOwnSubtree) {
    Engine::LogCapture log;
    Object* a = scene->CreateChild("A");
    Object* grandchild = a->CreateChild("B")->CreateChild("C");
    // Accepting this would close a loop, A under C under B under A, cut off from the scene. The
    // call is refused with a log entry and the tree stays as it was.
    a->SetParent(grandchild);
    EXPECT_EQ(a->Parent(), scene);
    EXPECT_EQ(rt.FindPath("Main/A/B/C"), grandchild);
    EXPECT_TRUE(log.Contains("own subtree"));
}

TEST_F(ObjectTest, ChildLeavingDuringAwakeDoesNotCostItsNextSiblingItsActivation) {
    auto root = std::make_unique<Object>("Level");
    Object* leaver = root->CreateChild("Leaver");
    // Leaver moves itself out of Level's child list while that list is being walked. A walk by
    // plain index would then step over Next, which slides into the freed place.
    Add(leaver, "leaver")->onAwake = [this](Recorder& r) { rt.DontDestroyOnLoad(r.GetObject()); };
    Add(root->CreateChild("Next"), "next");
    scene->AddChild(std::move(root));
    EXPECT_THAT(Take(), ElementsAre("leaver:Awake", "leaver:OnEnable", "next:Awake", "next:OnEnable"));
    EXPECT_EQ(rt.FindPath("Persistent/Leaver"), leaver);
}

TEST_F(ObjectTest, DetachedObjectThatWokeStillGetsOnDestroyWhenFreed) {
    Object* o = scene->CreateChild("Pooled");
    Add(o->CreateChild("Inner"), "inner");
    Add(o, "outer");
    // Detaching disables the subtree from the top down but destroys nothing; the caller now owns
    // it.
    std::unique_ptr<Object> held = scene->DetachChild(o);
    EXPECT_THAT(Take(), ElementsAre("inner:Awake", "inner:OnEnable", "outer:Awake", "outer:OnEnable", "outer:OnDisable",
                                    "inner:OnDisable"));
    held.reset();
    // Freeing runs OnDestroy without a step, and children go before their parent's own components,
    // the reverse of the disabling order above.
    EXPECT_THAT(Take(), ElementsAre("inner:OnDestroy", "outer:OnDestroy"));

    auto neverWoken = std::make_unique<Object>("Fresh");
    Add(neverWoken.get(), "fresh");
    neverWoken.reset();
    // OnDestroy pairs with Awake: an object that never woke is freed without a hook.
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ObjectTest, TransformsComposeThroughParents) {
    Object* parent = scene->CreateChild("P");
    parent->SetLocalPosition({10.0f, 0.0f});
    parent->SetLocalScale({2.0f, 2.0f, 1.0f});
    parent->SetLocalRotation(90.0f);
    Object* child = parent->CreateChild("C");
    child->SetLocalPosition({1.0f, 0.0f});
    Engine::Vec3 world = child->Position();
    // The child's local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved
    // by (10, 0), which gives (10, 2).
    EXPECT_NEAR(world.x, 10.0f, 1e-4f);
    EXPECT_NEAR(world.y, 2.0f, 1e-4f);
    // Setting a world position goes back through the parent: the offset (-10, 0) turned by -90
    // degrees is (0, 10), and halved it becomes the local position (0, 5).
    child->SetPosition({0.0f, 0.0f});
    Engine::Vec3 back = child->Position();
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(child->LossyScale().x, 2.0f);
    EXPECT_FLOAT_EQ(child->Rotation(), 90.0f);
}

} // namespace
