/*
 * Opens the popup for an empty life count against scripted video and shop doubles, clicks its
 * buttons and steps the runtime by hand. The fixture wires state, template and variables together,
 * and the tests read the outcome from the life count, the coins and the close reasons collected
 * from the close event. The doubles answer nothing by themselves: a test plays the result by
 * calling the stored listener or callback. Many checks come straight after a click, before a frame
 * runs, so the place of a Step is part of what is tested.
 */
#include "tests/meta/lives/LivesFixture.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/FullScreenAds.h"
#include "contracts/StoreSubstate.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "meta/MetaAssets.h"
#include "meta/getmorelives/GetExtraLifeState.h"
#include "meta/getmorelives/GetMoreLivesRefs.h"
#include "meta/getmorelives/GetMoreLivesTemplate.h"
#include "meta/getmorelives/GetMoreLivesView.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include <gtest/gtest.h>

namespace {

// Keeps the request and the listener but reports no end of the video. The listener stays set after
// a report, so a test can send AdHidden twice for one Show.
class ScriptedVideo : public Keel::Ads::RewardedAd {
public:
    std::vector<Keel::Ads::AdReward> shows;
    Keel::Ads::IFullScreenAd* listener = nullptr;
    bool Show(const Keel::Ads::AdReward& reward, Keel::Ads::IFullScreenAd* l) override {
        shows.push_back(reward);
        listener = l;
        return true;
    }
};

// The routine ends at once while the callback waits in pending; calling it plays the moment when
// the coins were bought.
class ScriptedShop : public QM::Monetization::StoreSubstate {
public:
    struct Call {
        QM::Monetization::OpenReason reason;
        int32_t amount;
        QM::Monetization::IAPSource source;
    };
    std::vector<Call> calls;
    std::function<void()> pending;
    Engine::Routine Execute(QM::Monetization::OpenReason reason, int32_t amount, QM::Monetization::IAPSource source,
                            std::function<void()> callback) override {
        calls.push_back({reason, amount, source});
        pending = std::move(callback);
        co_return;
    }
};

class GetMoreLives : public LivesFixture {
protected:
    // The assets take addresses inside lives, so the base set-up runs first. They are filled in
    // before Register receives them, and the factory is configured before a test opens the state.
    // With 1000 coins against a cost of 600, one refill can be paid and a second cannot.
    void SetUp() override {
        LivesFixture::SetUp();
        coins.Key = "GmlCoins";
        coins.Analytics = &analytics;
        coins.SetValue(1000);
        tutorial.Key = "GmlTutorial";
        tutorial.SetValue(false);
        cost.Value = 600;
        placement.Value = "rv_refill_lives";
        config.Screen = &rt;
        a.Views = std::make_unique<QM::UI::ViewBuilder>(rt, &press);
        a.EnergySystem = &lives->system;
        a.EnergyCount = &lives->count;
        a.EnergyRefillCost = &cost;
        a.CanShowFreeEnergyTutorial = &tutorial;
        a.RefillLivesPlacement = &placement;
        a.TimeMachineTick = &lives->tick;
        a.GetMoreLivesViewClose = &close;
        a.Coins = &coins;
        a.RewardedAd = &video;
        a.GetExtraLifeState = &state;
        a.UIPanelConfig = &config;
        QM::Meta::GetMoreLivesTemplate::Register(templates, a);
        UIPanelFactory::Configure(&templates, popups);
        state.SetTemplateName(QM::Meta::GetMoreLivesTemplate::Name);
        state.EventWithCloseReason = &close;
        state.StoreSubstate = &shop;
        close.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, 1, [this](const int& r) { reasons.push_back(static_cast<UICloseReasons>(r)); }));
    }
    // The factory is configured statically with pointers to this fixture's members, so they are
    // cleared before those members go.
    void TearDown() override {
        rt.UnloadScene(scene);
        UIPanelFactory::Configure(nullptr, nullptr);
        LivesFixture::TearDown();
    }
    // The reason is stored before Init because a refill later closes the popup with it. Init has
    // to end before Execute starts, and refs can be used once the view has been found.
    void Open(UICloseReasons reason) {
        state.ViewSourceReasonClose = reason;
        Run(state.Init(nullptr));
        Run(state.Execute());
        ASSERT_NE(state.ViewObject(), nullptr);
        refs = state.ViewObject()->GetComponent<QM::Meta::GetMoreLivesRefs>();
    }
    // Steps until the routine ends, but for 200 frames of 0.01 seconds at most, so one that keeps
    // waiting for input hands control back after two simulated seconds.
    void Run(Engine::Routine routine) {
        auto handle = rt.Routines().Start(std::move(routine), rt.PersistentHost());
        for (int i = 0; i < 200 && handle.IsRunning(); ++i)
            rt.Step(0.01f);
    }
    // Adding a half rounds to the nearest frame, so 0.9 seconds gives 90 steps even if the float
    // product falls just under 90.
    void Step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i)
            rt.Step(0.01f);
    }

    // Members are built in declaration order: rt has to precede the UI system, scene and templates
    // that take it, and scene has to precede popups.
    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Boot");
    Engine::Object* popups = scene->CreateChild("Popups");
    Engine::TemplateFactory templates{&rt};
    QM::UI::ButtonClickAnimationConfig press;
    UIConfig config;
    QM::Analytics::AnalyticsSystem analytics;
    QM::Inventory::Coin coins;
    Keel::Variables::DBBool tutorial;
    Keel::Variables::Int cost;
    Keel::Variables::String placement;
    Keel::Events::GameEventWithInt close;
    ScriptedVideo video;
    ScriptedShop shop;
    QM::Meta::GetExtraLifeState state;
    QM::Meta::MetaAssets a;
    QM::Meta::GetMoreLivesRefs* refs = nullptr;
    std::vector<UICloseReasons> reasons;
};

TEST_F(GetMoreLives, CoinRefillFillsToFiveAndClosesWithTheReasonItOpenedWith) {
    lives->count.SetValue(0);
    Open(UICloseReasons::Game);
    EXPECT_EQ(refs->BigHeartLivesCount->GetText(), "0");
    EXPECT_EQ(refs->EnergyRefillCostText->GetText(), "600");
    EXPECT_EQ(refs->CoinsCountText->GetText(), "1000");
    refs->CoinButton->Click();
    EXPECT_EQ(coins.GetValue(), 400);
    EXPECT_EQ(analytics.CountOf("LogCoinSinkEvent"), 1);
    EXPECT_EQ(analytics.Calls().back().args, (std::vector<std::string>{"NormalGameplay", "600", "energy_refill", "1"}));
    Step(2.0f);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(refs->BigHeartLivesCount->GetText(), "5");
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::Game}));
}

TEST_F(GetMoreLives, ARefillPaysAndGrantsInOneCommitBeforeTheHeartsFly) {
    lives->count.SetValue(1);
    Open(UICloseReasons::Game);
    // The committed values are read with no Step after the click, so price and grant must both be
    // saved during it: 1000 less 600 leaves 400 coins, next to five lives. The default of -1 tells
    // a missing key from a saved zero.
    refs->CoinButton->Click();
    // A kill during the flight keeps both sides of the deal.
    EXPECT_EQ(store.Committed().GetInt("GmlCoins", -1), 400);
    EXPECT_EQ(store.Committed().GetInt("EnergyCount", -1), 5);
    EXPECT_EQ(refs->BigHeartLivesCount->GetText(), "1") << "the count shown climbs with the hearts";
    Step(2.0f);
    EXPECT_EQ(refs->BigHeartLivesCount->GetText(), "5");
}

TEST_F(GetMoreLives, FiveBouncesStopAddingAtFive) {
    lives->count.SetValue(3);
    Open(UICloseReasons::Home);
    refs->CoinButton->Click();
    Step(2.0f);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::Home}));
}

TEST_F(GetMoreLives, CloseButtonAlwaysReturnsToTheScreenBeneath) {
    Open(UICloseReasons::Game);
    refs->CloseButton->Click();
    // The popup was opened with Game, yet the close button sends ResumeAny; the opening reason
    // comes back after a refill.
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::ResumeAny}));
    EXPECT_EQ(lives->count.GetValue(), 5);
}

TEST_F(GetMoreLives, TooFewCoinsOpenTheShopAndNothingIsTakenUntilCoinsWereBought) {
    coins.SetValue(100);
    lives->count.SetValue(1);
    Open(UICloseReasons::FullScreenPlacement);
    refs->CoinButton->Click();
    Step(0.1f);
    ASSERT_EQ(shop.calls.size(), 1u);
    EXPECT_EQ(shop.calls[0].reason, QM::Monetization::OpenReason::GetMoreLives);
    // The shop is given the full price of 600, not the 500 coins that are short.
    EXPECT_EQ(shop.calls[0].amount, 600);
    EXPECT_EQ(shop.calls[0].source, QM::Monetization::IAPSource::FSPGetMoreLivesView);
    Step(2.0f);
    EXPECT_EQ(coins.GetValue(), 100);
    EXPECT_TRUE(reasons.empty());
    // The shop reports the coins bought: the refill goes ahead.
    coins.SetValue(700);
    shop.pending();
    Step(2.0f);
    // 700 less 600 is 100, the same balance as before the purchase, so the life count is what
    // shows that the refill took place.
    EXPECT_EQ(coins.GetValue(), 100);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::FullScreenPlacement}));
}

TEST_F(GetMoreLives, VideoRefillHappensOnlyWhenTheVideoWasWatchedToTheEnd) {
    lives->count.SetValue(2);
    Open(UICloseReasons::Home);
    refs->RVButton->Click();
    ASSERT_EQ(video.shows.size(), 1u);
    EXPECT_EQ(video.shows[0].AdPlacement, "rv_refill_lives");
    EXPECT_EQ(video.shows[0].RewardName, "refill_lives");
    EXPECT_EQ(video.shows[0].RewardType, "collection");
    EXPECT_EQ(video.shows[0].RewardAmount, 5);
    // A video left early changes nothing and keeps the listener usable: the second report, with
    // true, fills the two lives up to five.
    video.listener->AdHidden(&video, false, "rv_refill_lives");
    Step(2.0f);
    EXPECT_EQ(lives->count.GetValue(), 2);
    video.listener->AdHidden(&video, true, "rv_refill_lives");
    Step(2.0f);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::Home}));
}

TEST_F(GetMoreLives, FirstTimeWithNoLifeOnlyTheFreeRefillShowsAndItIsGoneForGood) {
    // True means that the free refill is still to be given. The click turns it false at once,
    // before the lives arrive.
    tutorial.SetValue(true);
    lives->count.SetValue(0);
    Open(UICloseReasons::Game);
    EXPECT_TRUE(refs->FreeRefillButton->GetObject()->ActiveSelf());
    EXPECT_FALSE(refs->CoinButton->GetObject()->ActiveSelf());
    EXPECT_FALSE(refs->RVButtonObject->ActiveSelf());
    EXPECT_FALSE(refs->CloseButton->GetObject()->ActiveSelf());
    Step(0.9f);
    EXPECT_NEAR(refs->FTUEOverlayImage->Alpha(), 0.5f, 0.01f);
    refs->FreeRefillButton->Click();
    EXPECT_FALSE(tutorial.GetValue());
    EXPECT_FLOAT_EQ(refs->FTUEOverlayImage->Alpha(), 0.0f);
    Step(2.0f);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(coins.GetValue(), 1000);
    EXPECT_EQ(reasons, (std::vector<UICloseReasons>{UICloseReasons::Game}));
}

TEST_F(GetMoreLives, CountdownFollowsTheRefillTimerEverySecond) {
    // One life spent from the full five leaves 4 and starts a thirty-minute countdown, which reads
    // 29:59 a second later.
    lives->system.UseEnergy();
    Open(UICloseReasons::Home);
    Wait(1);
    EXPECT_EQ(refs->PanelTimerText->GetText(), "29:59");
    EXPECT_EQ(refs->HudTimerText->GetText(), "29:59");
    EXPECT_EQ(refs->TopIconLivesCountText->GetText(), "4");
}

} // namespace
