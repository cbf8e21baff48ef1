/*
 * Checks a factory that turns registered builder functions into objects: Build gives a detached
 * tree, while Instantiate puts the tree under a parent or the active scene, where it wakes. The
 * Configured component copies its state during Awake, which lets the tests prove that configuring,
 * naming, parenting and placing all come before waking. A builder that is unknown, throws or
 * returns nothing yields null and a log line.
 */
#include "engine/scene/TemplateFactory.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Engine::Object;
using Engine::Runtime;
using Engine::TemplateFactory;

// Notes at Awake what the builder configured and where the object sits.
class Configured : public Engine::Component {
public:
    int coins = 0;
    // No template here sets this value, so an Awake that never ran cannot pass for a configured
    // one.
    int coinsAtAwake = -1;
    std::string pathAtAwake;
    Engine::Vec3 positionAtAwake;

protected:
    void Awake() override {
        coinsAtAwake = coins;
        pathAtAwake = GetObject()->Path();
        positionAtAwake = GetObject()->Position();
    }
};

// The tree is detached while it is built, so coins can be set after AddComponent and still be in
// place when Awake runs. The root's name is replaced by the template's.
std::unique_ptr<Object> CoinTemplate() {
    auto root = std::make_unique<Object>("ignored");
    root->AddComponent<Configured>()->coins = 25;
    root->CreateChild("Label");
    return root;
}

class TemplateFactoryTest : public ::testing::Test {
protected:
    TemplateFactoryTest() { factory.Register("Coin", &CoinTemplate); }

    Runtime rt;
    Object* scene = rt.CreateScene("Main");
    // Takes the runtime so that Instantiate can find the active scene when no parent is given.
    TemplateFactory factory{&rt};
};

TEST_F(TemplateFactoryTest, InstantiatedRootIsNamedAfterItsTemplateAndWakesFullyConfigured) {
    Object* ui = scene->CreateChild("UI");
    Object* coin = factory.Instantiate("Coin", ui);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(rt.FindPath("Main/UI/Coin/Label"), coin->Child(0));
    auto* c = coin->GetComponent<Configured>();
    EXPECT_EQ(c->coinsAtAwake, 25);
    EXPECT_EQ(c->pathAtAwake, "Main/UI/Coin");
}

TEST_F(TemplateFactoryTest, NoParentMeansTheActiveScene) {
    Object* other = rt.CreateScene("Other");
    // Creating Other did not make it the active scene, so the first coin still lands in Main.
    EXPECT_EQ(factory.Instantiate("Coin")->Parent(), scene);
    rt.SetActiveScene(other);
    EXPECT_EQ(factory.Instantiate("Coin")->Parent(), other);
}

TEST_F(TemplateFactoryTest, PlacedInstanceWakesAtItsWorldPosition) {
    Object* board = scene->CreateChild("Board");
    board->SetLocalPosition({100.0f, 50.0f});
    board->SetLocalScale({2.0f, 2.0f, 1.0f});
    Object* coin = factory.Instantiate("Coin", board, {120.0f, 70.0f}, 30.0f);
    auto* c = coin->GetComponent<Configured>();
    EXPECT_FLOAT_EQ(c->positionAtAwake.x, 120.0f);
    EXPECT_FLOAT_EQ(c->positionAtAwake.y, 70.0f);
    EXPECT_FLOAT_EQ(coin->Rotation(), 30.0f);
    // The position passed in is a world position: (120 - 100) / 2 = 10 once the board's offset and
    // scale are taken out.
    EXPECT_FLOAT_EQ(coin->LocalPosition().x, 10.0f);
}

TEST_F(TemplateFactoryTest, ParentAwareBuilderIsToldItsParent) {
    Object* seen = nullptr;
    // Wrapped in ParentBuilder to register the kind of builder that receives the parent.
    factory.Register("Sized", TemplateFactory::ParentBuilder([&seen](Object* parent) {
                         seen = parent;
                         return std::make_unique<Object>();
                     }));
    Object* canvas = scene->CreateChild("Canvas");
    factory.Instantiate("Sized", canvas);
    EXPECT_EQ(seen, canvas);
    EXPECT_NE(factory.Build("Sized"), nullptr);
    // seen held the canvas before, so null proves that the builder ran again and was told there is
    // no parent.
    EXPECT_EQ(seen, nullptr);
}

TEST_F(TemplateFactoryTest, FailuresAreLoggedAndAnswerNull) {
    // The return type is spelled out because a lambda that just throws would be deduced to return
    // void.
    factory.Register("Throws", []() -> std::unique_ptr<Object> { throw std::runtime_error("broken template"); });
    factory.Register("Empty", [] { return std::unique_ptr<Object>(); });
    struct Case {
        const char* name;
        std::string expectedLog;
    };
    const Case cases[] = {
        {"Missing", "unknown template 'Missing'"},
        {"Throws", "template 'Throws' failed to build: broken template"},
        {"Empty", "template 'Empty' built nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // check.
        Engine::LogCapture log;
        EXPECT_EQ(factory.Instantiate(c.name, scene), nullptr);
        EXPECT_TRUE(log.Contains(c.expectedLog));
    }
    // None of the failed calls may leave a partly made child under the parent.
    EXPECT_EQ(scene->ChildCount(), 0u);

    // Without a runtime there is no active scene to fall back on, so Instantiate needs a parent,
    // while Build still works.
    TemplateFactory detachedOnly;
    detachedOnly.Register("Coin", &CoinTemplate);
    Engine::LogCapture log;
    EXPECT_EQ(detachedOnly.Instantiate("Coin"), nullptr);
    EXPECT_TRUE(log.Contains("no parent and no scene"));
    EXPECT_NE(detachedOnly.Build("Coin"), nullptr);
}

TEST_F(TemplateFactoryTest, LaterRegistrationReplacesTheBuilder) {
    // Replaces the entry made by the fixture's constructor: 99 coins instead of 25 show which
    // builder ran.
    factory.Register("Coin", [] {
        auto root = std::make_unique<Object>();
        root->AddComponent<Configured>()->coins = 99;
        return root;
    });
    EXPECT_TRUE(factory.Has("Coin"));
    EXPECT_FALSE(factory.Has("Gem"));
    EXPECT_EQ(factory.Instantiate("Coin", scene)->GetComponent<Configured>()->coinsAtAwake, 99);
}

} // namespace
