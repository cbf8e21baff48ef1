/*
 * Checks the pooled text floaters: how the pool grows, when a request is dropped, and how a
 * floater rises, fades and becomes free again. Requests go through static calls on
 * GenericUIFloater, which finds the floater by template name in the factory, and time passes only
 * when a test steps the runtime. The pool is static, so it is reset on both sides of a test. The
 * last two tests cover the spawn data and its event without a runtime.
 */
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "shell/floaters/GenericFloater.h"
#include "shell/floaters/GenericFloaterTemplate.h"
#include "shell/floaters/GenericUIFloater.h"
#include "shell/widgets/ViewBuilder.h"

#include <gtest/gtest.h>

namespace {

using QM::UI::GenericFloater;
using QM::UI::GenericFloaterSpawnData;
using QM::UI::GenericUIFloater;

class FloaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GenericUIFloater::Reset();
        QM::UI::GenericFloaterTemplate::Register(templates, builder);
    }
    // Runs before the fixture's members are destroyed, so the pool is emptied while the runtime
    // still exists.
    void TearDown() override { GenericUIFloater::Reset(); }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step, so a product that lands just under a whole number
        // loses no step: 1.45 s gives 145 steps of 10 ms.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            rt.Step(0.01f);
    }
    void Ask(float y, const std::string& text) {
        GenericUIFloater::Show(templates, QM::UI::GenericFloaterTemplate::Name, {y, text});
    }

    // The members below are built from rt, so it must be declared first and is destroyed last.
    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Game");
    Engine::TemplateFactory templates{&rt};
    QM::UI::ViewBuilder builder{rt, nullptr};
};

TEST_F(FloaterTest, PoolGrowsToFiveAndDropsRequestsThatMeetABusyFloater) {
    // No step runs between the requests, so each finds the earlier floaters busy and the pool has
    // to grow by one.
    for (int i = 0; i < 5; ++i)
        Ask(400.0f, "Busy " + std::to_string(i));
    rt.Step(0.01f);
    ASSERT_EQ(GenericUIFloater::PoolCount(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(GenericUIFloater::At(i)->IsVisible());
    }
    EXPECT_EQ(GenericUIFloater::ListIndex(), 5u);

    // The sixth wraps to floater 0, which is still rising: dropped, and the index stays at 0.
    Ask(0.0f, "Dropped");
    EXPECT_EQ(GenericUIFloater::PoolCount(), 5u);
    EXPECT_EQ(GenericUIFloater::ListIndex(), 0u);
    EXPECT_EQ(GenericUIFloater::At(0)->FloaterText->GetText(), "Busy 0");
    Run(0.1f);
    Ask(0.0f, "Dropped too");
    EXPECT_EQ(GenericUIFloater::ListIndex(), 0u);

    // Rise (1 s) and fade (0.5 s) over: floater 0 is idle and shows the next request, opaque, from its start.
    Run(1.45f);
    // Steps so far add up to 0.01 + 0.1 + 1.45 = 1.56 s, just past the 1.5 s life of floater 0.
    EXPECT_FALSE(GenericUIFloater::At(0)->IsVisible());
    EXPECT_FALSE(GenericUIFloater::At(0)->ContainerPanel->ActiveSelf());
    Ask(-700.0f, "No Space In Tray");
    rt.Step(0.01f);
    GenericFloater* f = GenericUIFloater::At(0);
    EXPECT_TRUE(f->IsVisible());
    EXPECT_EQ(f->FloaterText->GetText(), "No Space In Tray");
    EXPECT_FLOAT_EQ(f->FloaterBg->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(f->FloaterText->Alpha(), 1.0f);
    // The tolerance leaves room for the one step of rising that has already run.
    EXPECT_NEAR(f->ContainerPanel->Rect().anchoredPosition.y, -700.0f, 5.0f);
    EXPECT_EQ(GenericUIFloater::ListIndex(), 1u);
}

TEST_F(FloaterTest, FloaterRisesAtFullOpacityThenFadesWhereItStopped) {
    Ask(400.0f, "You have Max Life");
    GenericFloater* f = GenericUIFloater::At(0);
    Run(1.0f);
    // The rise covers 120 units in its one second: 400 + 120 = 520.
    EXPECT_NEAR(f->ContainerPanel->Rect().anchoredPosition.y, 520.0f, 0.5f);
    EXPECT_FLOAT_EQ(f->FloaterText->Alpha(), 1.0f);
    // Half of the 0.5 s fade is over here, so alpha must lie strictly between its ends while the
    // position holds.
    Run(0.25f);
    EXPECT_GT(f->FloaterText->Alpha(), 0.0f);
    EXPECT_LT(f->FloaterText->Alpha(), 1.0f);
    EXPECT_NEAR(f->ContainerPanel->Rect().anchoredPosition.y, 520.0f, 0.5f);
    EXPECT_TRUE(f->IsVisible());
    // The total is now 1.55 s, past the end of the fade.
    Run(0.3f);
    EXPECT_FALSE(f->IsVisible());
}

TEST(GenericFloaterSpawnData, MessageAloneStartsAtTheCentre) {
    GenericFloaterSpawnData data("AD IS LOADING, PLEASE WAIT");
    EXPECT_EQ(data.SpawnPositionY, 0.0f);
    EXPECT_EQ(data.Message, "AD IS LOADING, PLEASE WAIT");
}

TEST(GenericFloaterSpawnData, RaisingWithNoListenerDoesNothing) {
    QM::UI::GameEventWithGenericFloaterData event;
    event.Raise({400.0f, "nobody hears this"});
    int heard = 0;
    // The handler adds 1 only when the position arrives as 400. The earlier raise carried 400 too,
    // so a replay of it on subscribing would make the count 2.
    auto h = Keel::Events::GameEventHandlerWithParam<GenericFloaterSpawnData>::From(
        &heard, 1, [&heard](const GenericFloaterSpawnData& d) { heard += d.SpawnPositionY == 400.0f; });
    event.Subscribe(h);
    event.Raise({400.0f, "heard"});
    EXPECT_EQ(heard, 1);
}

} // namespace
