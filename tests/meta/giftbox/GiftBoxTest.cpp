/*
 * Checks the weighted roll of the gift boxes by itself, then plays the whole panel with a fixed
 * roll and a scripted video. The fixture loads a small reward table, registers the template and
 * opens the state, so a test begins with the panel on screen. A tap on a box either gives the free
 * gift or starts a video, whose end the test reports through Finish; coins, power-ups, analytics
 * and close reasons then show what was given.
 */
#include "analytics/AnalyticsSystem.h"
#include "core/events/GameEvent.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBManager.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "meta/giftbox/GiftBox.h"
#include "meta/giftbox/GiftBoxRewards.h"
#include "meta/giftbox/GiftBoxTemplate.h"
#include "platform/MemoryPreferenceStore.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using QM::Meta::BoxCoinReward;
using QM::Meta::BoxPowerUpReward;
using QM::Meta::GiftBoxRewardType;

// An entry wins when the roll lies strictly between the sum of the weights before it and that sum
// plus its own weight; otherwise the first entry is the fallback. With weights 50 and 50, a roll
// of 51 gives 20 coins, while 50 and 100 touch a bound and give 10. With 30 and 30, 31 gives 20,
// but 60 is a bound and 61 lies past both weights, so both give 10.
TEST(GiftBoxRoll, StrictBoundsGiveTheFirstEntryAtBoundariesAndBeyondTheWeights) {
    const std::vector<BoxCoinReward> halves{{10, 50}, {20, 50}};
    const std::vector<BoxCoinReward> shortWeights{{10, 30}, {20, 30}};
    struct Case {
        const std::vector<BoxCoinReward>* list;
        int r;
        int coins;
    } cases[] = {{&halves, 1, 10},        {&halves, 49, 10},       {&halves, 50, 10},       {&halves, 51, 20},
                 {&halves, 99, 20},       {&halves, 100, 10},      {&shortWeights, 31, 20}, {&shortWeights, 60, 10},
                 {&shortWeights, 61, 10}, {&shortWeights, 100, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(QM::Meta::GetCoinAmount(*c.list, c.r), c.coins);
    }
    const std::vector<BoxPowerUpReward> powers{{GiftBoxRewardType::Magnet, 1, 40}, {GiftBoxRewardType::Jigsaw, 1, 60}};
    EXPECT_EQ(QM::Meta::CalculatePowerUpProbability(powers, 41), GiftBoxRewardType::Jigsaw);
    EXPECT_EQ(QM::Meta::CalculatePowerUpProbability(powers, 40), GiftBoxRewardType::Magnet);
}

class ScriptedVideo : public Keel::Ads::RewardedAd {
public:
    std::vector<Keel::Ads::AdReward> shows;
    Keel::Ads::IFullScreenAd* listener = nullptr;
    bool Show(const Keel::Ads::AdReward& reward, Keel::Ads::IFullScreenAd* l) override {
        shows.push_back(reward);
        listener = l;
        return true;
    }
    // Needs a Show before it, since it uses the listener and the last recorded placement. The
    // listener is emptied before the call, so a new one set by a Show inside AdHidden is not wiped
    // out.
    void Finish(bool earned) {
        auto* l = std::exchange(listener, nullptr);
        l->AdHidden(this, earned, shows.back().AdPlacement);
    }
};

class GiftBoxes : public ::testing::Test {
protected:
    // The store is set before a variable is read or written. The lists in the table have one entry
    // of weight 100, and the fixed roll of 7 falls inside it, so the gifts depend on which table
    // is used and not on chance.
    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        coins.Key = "Coins";
        coins.Analytics = &analytics;
        magnets.Key = "M";
        shuffles.Key = "S";
        undos.Key = "U";
        table.Configure(nlohmann::json::parse(R"({
            "FreeBoxReward": {"coinValuesList": [{"coinCount": 20, "rewardProbability": 100}]},
            "RVFirstBoxReward": {"coinValuesList": [{"coinCount": 30, "rewardProbability": 100}],
                                 "powerUpsList": [{"powerType": "Magnet", "powerCount": 2, "rewardProbability": 100}]},
            "RVSecondBoxReward": {"coinValuesList": [{"coinCount": 50, "rewardProbability": 100}],
                                  "powerUpsList": [{"powerType": "Shuffle", "powerCount": 3, "rewardProbability": 100}]}})"));
        table.Analytics = &analytics;
        table.Roll = [] { return 7; };
        level.Value = 11;
        placement.Value = "gift_box";
        state.SetTemplateName(QM::Meta::GiftBoxTemplate::Name);
        state.EventWithCloseReason = &close;
        close.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, 1, [this](const int& r) { reasons.push_back(static_cast<UICloseReasons>(r)); }));
        // Subscribed before Init, so that a checkpoint raised while the panel opens is caught. The
        // starting value of -1 would show that none came.
        checkpoints.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, 2, [this](const int& n) { checkpoint = n; }));
        config.Screen = &rt;
        views = std::make_unique<QM::UI::ViewBuilder>(rt, &press);
        a.Views = views.get();
        a.UIPanelConfig = &config;
        a.BoxAnimation = std::make_shared<Engine::AnimatorController>();
        a.FremiumReward = &table;
        a.PremiumReward = &table;
        a.CoinSpawnPosition = &spawnAt;
        a.Coins = &coins;
        a.Magnets = &magnets;
        a.Shuffles = &shuffles;
        a.Undos = &undos;
        a.RewardedAd = &video;
        a.PlacementKey = &placement;
        a.State = &state;
        a.GameLevel = &level;
        a.CheckPointsCompleted = &checkpoints;
        QM::Meta::GiftBoxTemplate::Register(templates, a);
        UIPanelFactory::Configure(&templates, popups);
        auto handle = rt.Routines().Start(state.Init(nullptr), rt.PersistentHost());
        for (int i = 0; i < 100 && handle.IsRunning(); ++i) rt.Step(0.01f);
        panel = state.Panel();
    }
    // The factory and DBManager hold static pointers to members of this fixture, so both are
    // cleared before the members are destroyed.
    void TearDown() override {
        rt.UnloadScene(scene);
        UIPanelFactory::Configure(nullptr, nullptr);
        Keel::Variables::DBManager::Reset();
    }
    // Boxes are numbered from 0 in the view's paths. The view must be open, and one frame runs
    // after the click.
    void TapBox(int i) {
        state.ViewObject()->Find("Panel/Box" + std::to_string(i))->GetComponent<Engine::Button>()->Click();
        rt.Step(0.01f);
    }

    Platform::MemoryPreferenceStore store;
    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Boot");
    Engine::Object* popups = scene->CreateChild("Popups");
    Engine::TemplateFactory templates{&rt};
    QM::UI::ButtonClickAnimationConfig press;
    UIConfig config;
    std::unique_ptr<QM::UI::ViewBuilder> views;
    QM::Analytics::AnalyticsSystem analytics;
    QM::Inventory::Coin coins;
    QM::Inventory::DBPowerUp magnets, shuffles, undos;
    QM::Meta::GiftBoxSO table;
    Keel::Variables::Int level;
    Keel::Variables::String placement;
    Vector3Shared spawnAt;
    ScriptedVideo video;
    QM::Meta::GiftBoxState state;
    Keel::Events::GameEventWithInt close, checkpoints;
    QM::Meta::GiftBoxAssets a;
    QM::Meta::GiftBoxPanel* panel = nullptr;
    std::vector<UICloseReasons> reasons;
    int checkpoint = -1;
};

TEST_F(GiftBoxes, TheFirstBoxIsFreeTheOthersPlayAVideoAndAfterTheFirstVideoTheSecondTable) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(checkpoint, 2);
    // The free gift goes to whichever box is tapped first, here the middle one: 20 coins from the
    // free table, with a power-up count of 0.
    TapBox(1);
    EXPECT_EQ(coins.GetValue(), 20);
    EXPECT_EQ(analytics.Calls().front().method, "LogGiftBoxCollected");
    EXPECT_EQ(analytics.Calls().front().args, (std::vector<std::string>{"gift_box_reward", "20", "Undo", "0"}));
    EXPECT_EQ(analytics.Calls().back().args.back(), "level_complete_reward");
    TapBox(1);
    EXPECT_EQ(coins.GetValue(), 20) << "a box gives its gift once";
    EXPECT_TRUE(video.shows.empty());

    TapBox(0);
    ASSERT_EQ(video.shows.size(), 1u);
    EXPECT_EQ(video.shows[0].RewardName, "gift_box");
    EXPECT_EQ(video.shows[0].AdPlacement, "gift_box");
    video.Finish(false);
    EXPECT_EQ(coins.GetValue(), 20) << "a video closed early gives nothing";
    // The early close neither used up box 0 nor moved on to the second table: the repeated tap
    // starts another video, and its end pays the first table's 30 coins and two magnets, making 50
    // coins.
    TapBox(0);
    video.Finish(true);
    EXPECT_EQ(coins.GetValue(), 50);
    EXPECT_EQ(magnets.GetValue(), 2);

    // One video has now been watched to the end, so the second table pays: 50 more coins make 100,
    // with three shuffles. The three shows are two for box 0 and one for this box.
    TapBox(2);
    video.Finish(true);
    EXPECT_EQ(coins.GetValue(), 100);
    EXPECT_EQ(shuffles.GetValue(), 3);
    EXPECT_EQ(video.shows.size(), 3u);
}

TEST_F(GiftBoxes, BackKeyOpensTheFirstBoxThenClosesTowardsHome) {
    // The first call acts as a tap and gives the free 20 coins without closing; with a box opened,
    // the second call closes with Home.
    state.CheckForCloseView();
    EXPECT_EQ(coins.GetValue(), 20);
    EXPECT_TRUE(reasons.empty());
    state.CheckForCloseView();
    EXPECT_EQ(reasons, std::vector<UICloseReasons>{UICloseReasons::Home});
    EXPECT_EQ(spawnAt.Value.x, 0.0f);
}

} // namespace
