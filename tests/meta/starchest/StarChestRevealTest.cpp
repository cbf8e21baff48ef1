/*
 * Opens the chest reveal through its state, taps through the cards and checks the payouts, saved
 * values, card texts and close reasons. Rewards come either from the star track, chosen by the
 * saved index, or from standalone data, chosen by the category and type in the spawn record.
 * Payment happens while the chest opens and the taps just reveal it, so several tests check
 * balances before tapping. The fixture owns the variables, store and clock, which lets a test
 * imitate a restart by resetting the database and loading again from the same store.
 */
#include "analytics/AnalyticsSystem.h"
#include "shell/sound/SoundBanks.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"
#include "contracts/TimeBasedBonus.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBManager.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "meta/starchest/ChestAssets.h"
#include "meta/starchest/ChestSpriteSet.h"
#include "meta/starchest/StarChest.h"
#include "meta/starchest/StarChestStandaloneData.h"
#include "meta/starchest/StarChestTemplate.h"
#include "meta/starchest/StarChestTrack.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using QM::Chest::ChestCategory;
using QM::Chest::ChestReward;
using QM::Chest::ChestRewardType;
using QM::Chest::ChestType;
using T = ChestRewardType;

// The shared pointer lets one reward list fill several standalone slots at once.
std::shared_ptr<QM::Chest::StarChestReward> Chest(std::vector<ChestReward> rewards) {
    auto chest = std::make_shared<QM::Chest::StarChestReward>();
    chest->ChestPowerUpRewardsList = std::move(rewards);
    return chest;
}

class StarChestReveal : public ::testing::Test {
protected:
    void SetUp() override {
        // The database manager is static, so whatever an earlier test left is dropped before this
        // fixture's store is attached.
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        // A fixed time makes the booster end times exact numbers.
        clockSource.Set(1'000'000);
        rt.Clock().SetSource(&clockSource);
        // Keys are given before a test writes a value, so that values are saved under separate
        // names and can be loaded after the imitated restart.
        coins.Key = "Coins";
        coins.Analytics = &analytics;
        magnets.Key = "M";
        shuffles.Key = "S";
        undos.Key = "U";
        index.Key = "StarChestIndex";
        stars.Key = "StarChestStarsCount";
        livesEnd.Key = "InfiniteEnergyEndTime";
        lives.BonusDuration = &livesDuration;
        lives.EndTime = &livesEnd;
        lives.IsActive = &livesActive;
        lives.Clock = &rt.Clock();
        tiles.BonusDuration = &tilesDuration;
        tiles.EndTime = &tilesEnd;
        tiles.Clock = &rt.Clock();
        // Two authored steps: 30 stars pay 50 coins, 1 magnet and 2 undos, and 60 stars pay 70
        // coins. The different amounts show which step was paid.
        track.Configure(nlohmann::json::parse(R"({"BaseStarChestData": [
            {"StarsRequired": 30, "Rewards": [{"Type": "Coin", "Amount": 50}, {"Type": "Magnet", "Amount": 1},
                                              {"Type": "Undo", "Amount": 2}]},
            {"StarsRequired": 60, "Rewards": [{"Type": "Coin", "Amount": 70}]}]})"));
        track.TotalStarsCount = &stars;
        track.StarChestIndex = &index;
        // Init needs the configured steps and both variables, so it follows their assignment.
        track.Init();
        sprites.ChestData = &track;
        sprites.CurrentChestIndex = &index;
        state.SetTemplateName(QM::Chest::StarChestTemplate::Name);
        state.EventWithCloseReason = &close;
        state.PausesPreviousState = true;
        // The event carries a plain int, which is cast back so that the tests can compare named
        // reasons.
        close.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, 1, [this](const int& r) { reasons.push_back(static_cast<UICloseReasons>(r)); }));
        config.Screen = &rt;
        views = std::make_unique<QM::UI::ViewBuilder>(rt, &press);
        // The bundle is filled in before registration, because the views built from the template
        // depend on these pointers.
        a.Views = views.get();
        a.UIPanelConfig = &config;
        a.ChestSounds = &sounds;
        a.ChestAnimation = std::make_shared<Engine::AnimatorController>();
        a.StarChestModuleData = &track;
        a.ChestSprites = &sprites;
        a.RewardIcons = &icons;
        a.StandaloneData = &standalone;
        a.SpawnData = &spawn;
        a.StarChestState = &state;
        a.Analytics = &analytics;
        a.Coins = &coins;
        a.StarChestDataIndex = &index;
        a.Magnets = &magnets;
        a.Shuffles = &shuffles;
        a.Undos = &undos;
        a.InfiniteLivesBooster = &lives;
        a.InfiniteLivesDuration = &livesDuration;
        a.DoubleTilesBooster = &tiles;
        a.DoubleTilesDuration = &tilesDuration;
        QM::Chest::StarChestTemplate::Register(templates, a);
        UIPanelFactory::Configure(&templates, popups);
    }
    void TearDown() override {
        // The scene goes first, while the services its views point to still exist; the static
        // factory and database are cleared afterwards.
        rt.UnloadScene(scene);
        UIPanelFactory::Configure(nullptr, nullptr);
        Keel::Variables::DBManager::Reset();
    }
    // Gives the routine up to 300 frames, or 3 seconds of game time, and then returns whether or
    // not it has ended.
    void Run(Engine::Routine routine) {
        auto handle = rt.Routines().Start(std::move(routine), rt.PersistentHost());
        for (int i = 0; i < 300 && handle.IsRunning(); ++i) rt.Step(0.01f);
    }
    void Step(float seconds) {
        // Adding one half rounds to the nearest frame instead of cutting off, so 1.0 second gives
        // 100 frames.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) rt.Step(0.01f);
    }
    // Opens the reveal as the spawner leaves it: the shared record filled and the close reason given.
    void ExitPrevious() {
        // One state serves the whole test, so an open chest has to exit before the next Init. The
        // pointer is cleared because it belongs to the view being closed, and a second call then
        // does nothing.
        if (chest) {
            Run(state.Exit());
            chest = nullptr;
        }
    }
    QM::Chest::StarChest* Open(UICloseReasons reason) {
        ExitPrevious();
        // The reason is stored before Init, so the whole opening sequence can see it. The chest
        // pointer is read after Execute, once the view has been built.
        state.ViewSourceReasonClose = reason;
        Run(state.Init(nullptr));
        Run(state.Execute());
        chest = state.Chest();
        return chest;
    }
    QM::Chest::StarChest* OpenStandalone(ChestCategory category, UICloseReasons closeReason, UICloseReasons reason) {
        // The old chest exits before the shared spawn record is overwritten, so it leaves with its
        // own data. The same call inside Open then finds nothing to close.
        ExitPrevious();
        spawn.IsRVChest = false;
        spawn.Category = category;
        spawn.CloseReason = closeReason;
        // Rare selects the silver slots of the daily challenge and daily login data.
        spawn.Type = ChestType::Rare;
        spawn.CoinPlacement = "Chest_Test";
        return Open(reason);
    }
    void Tap() {
        chest->TapToContinueButton->Click();
        // One second of frames lets the reveal settle before the next tap, which might otherwise
        // arrive during an animation.
        Step(1.0f);
    }
    int CardsShown() const {
        int n = 0;
        for (auto* card : chest->StarChestRewardCards) n += card->GetObject()->ActiveSelf() ? 1 : 0;
        return n;
    }
    std::string CardText(int i) const { return chest->StarChestRewardCards[i]->RewardAmountText->GetText(); }

    // Members are destroyed in reverse order, so the store, the clock source and the runtime
    // outlive the objects declared below that use them.
    Platform::MemoryPreferenceStore store;
    Engine::ManualClockSource clockSource;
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
    Keel::Variables::DBInt index, stars, livesEnd, tilesEnd;
    Keel::Variables::Int livesDuration, tilesDuration;
    Keel::Variables::Bool livesActive;
    QM::Monetization::TimeBasedBonus lives, tiles;
    QM::Sounds::ChestSounds sounds;
    QM::Chest::StarChestTrack track;
    QM::Chest::ChestSpriteSet sprites;
    QM::Chest::StarChestRewardIcons icons;
    QM::Chest::StarChestStandaloneData standalone;
    QM::Chest::StarChestSpawnData spawn;
    QM::Chest::StarChestState state;
    Keel::Events::GameEventWithInt close;
    QM::Chest::ChestAssets a;
    QM::Chest::StarChest* chest = nullptr;
    std::vector<UICloseReasons> reasons;
};

TEST_F(StarChestReveal, TapsToCloseByChestKind) {
    // The expected taps are one for each card shown plus one to close. Three rewards take 4 taps;
    // the zone chest's zero coin entry gets no card, so it takes 3; an empty chest closes on the
    // first.
    struct Case {
        const char* name;
        ChestCategory category;
        std::vector<ChestReward> rewards;
        int taps;
        int cards;
        UICloseReasons reason;
    } cases[] = {
        {"three entries", ChestCategory::Jigsaw, {{T::Coin, 5}, {T::Magnet, 1}, {T::Undo, 1}}, 4, 3,
         UICloseReasons::ResumeAny},
        {"zone chest", ChestCategory::TilePack, {{T::Coin, 5}, {T::Magnet, 1}, {T::Coin, 0}}, 3, 2,
         UICloseReasons::TilePackUnlockView},
        {"empty chest", ChestCategory::DailyChallenge, {}, 1, 0, UICloseReasons::DailyChallenge},
        {"one entry", ChestCategory::DailyLogin, {{T::Shuffle, 2}}, 2, 1, UICloseReasons::DailyLogin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reasons from the previous case would otherwise be counted in this one.
        reasons.clear();
        const auto chestRewards = Chest(c.rewards);
        // The same chest fills all four slots, so the category alone decides which path delivers
        // it.
        standalone.JigsawChestReward = chestRewards;
        standalone.ZoneChestRewardList = {chestRewards};
        standalone.DailyChallengeSilverReward = chestRewards;
        standalone.DailyLoginSilverChest = chestRewards;
        // The zone chest is also given ResumeAny, yet the table expects TilePackUnlockView: that
        // category replaces the reason it was given.
        const UICloseReasons given = c.category == ChestCategory::DailyChallenge ? UICloseReasons::DailyChallenge
                                     : c.category == ChestCategory::DailyLogin   ? UICloseReasons::DailyLogin
                                                                                 : UICloseReasons::ResumeAny;
        OpenStandalone(c.category, given, given);
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->TapToContinueButtonText->GetText(), "Tap To Open");
        // Stops one tap short of closing, so the check after the loop proves that the chest did
        // not close early.
        for (int i = 0; i < c.taps - 1; ++i) {
            Tap();
            // With a single reward the label stays the same after its card has been revealed.
            if (c.rewards.size() == 1) EXPECT_EQ(chest->TapToContinueButtonText->GetText(), "Tap To Open");
        }
        EXPECT_TRUE(reasons.empty());
        Tap();
        EXPECT_EQ(reasons, std::vector<UICloseReasons>{c.reason});
        EXPECT_EQ(CardsShown(), c.cards);
        Tap();
        EXPECT_EQ(reasons.size(), 1u) << "taps after the last are ignored";
    }
}

TEST_F(StarChestReveal, CardTextsShowCountsAndBoosterMinutesAndCardSoundsFollowTheKind) {
    // Booster amounts are seconds shown as whole minutes, rounded down: 90 gives 1M and 59 gives
    // 0M. Other rewards show their count.
    standalone.JigsawChestReward = Chest({{T::InfiniteLives, 90}, {T::DoubleTiles, 59}, {T::Coin, 30},
                                          {T::Magnet, 2}, {T::Coin, 10}, {T::Shuffle, 1}});
    OpenStandalone(ChestCategory::Jigsaw, UICloseReasons::ResumeAny, UICloseReasons::ResumeAny);
    std::vector<int> soundsHeard;
    for (int i = 0; i < 6; ++i) {
        Tap();
        soundsHeard.push_back(chest->SoundIndex());
    }
    EXPECT_EQ(CardText(0), "1M");
    EXPECT_EQ(CardText(1), "0M");
    EXPECT_EQ(CardText(2), "x30");
    EXPECT_EQ(CardText(3), "x2");
    // The boosters and the first coin leave the index at 0, the magnet raises it to 1, the second
    // coin keeps it there and the shuffle raises it to 2.
    EXPECT_EQ(soundsHeard, (std::vector<int>{0, 0, 0, 1, 1, 2}));
    // Six taps have revealed the six cards, so none remain although the chest is still open.
    EXPECT_EQ(chest->RewardsCountCardText->GetText(), "0");
}

TEST_F(StarChestReveal, EveryRewardAndTheStepAdvanceAreSavedAsTheChestOpensSoARestartPaysNothingTwice) {
    // Exactly 30 stars fill the first step, and the index still points at it.
    stars.SetValue(30);
    index.SetValue(0);
    coins.SetValue(100);
    // A placement left over in the spawn record must not reach the coin log of a star track chest,
    // which reports its own placement below.
    spawn.CoinPlacement = "zone_chest";
    Open(UICloseReasons::ResumeGame);
    // Before any tap: the whole chest is paid under the level-complete placement and the track moved on.
    EXPECT_EQ(coins.GetValue(), 150);
    EXPECT_EQ(magnets.GetValue(), 1);
    EXPECT_EQ(undos.GetValue(), 2);
    EXPECT_EQ(index.GetValue(), 1);
    // Fatal, because the next line reads the last recorded call and needs one to exist.
    ASSERT_GE(analytics.CountOf("LogCoinSourceEvent"), 1);
    EXPECT_EQ(analytics.Calls().back().args.back(), "Chest_LevelComplete");
    Tap();
    // The game ends here and starts again: the reveal reopens on the next step, the first is not paid again.
    Keel::Variables::DBManager::Reset();
    // The same store is attached again, so the loads below return just what was saved before the
    // reset.
    Keel::Variables::DBManager::SetStore(&store);
    index.Load();
    coins.Load();
    // Rebuilds the working steps from the restored state; with 30 stars the index stays at 1.
    track.Init();
    EXPECT_EQ(index.GetValue(), 1);
    EXPECT_EQ(coins.GetValue(), 150);
    Open(UICloseReasons::ResumeGame);
    EXPECT_EQ(chest->CurrentChest().StarsRequired, 60);
    // The restored 150 plus the second step's 70. The magnet count stays at 1 because that step
    // contains no magnet.
    EXPECT_EQ(coins.GetValue(), 220);
    EXPECT_EQ(magnets.GetValue(), 1);
}

TEST_F(StarChestReveal, BackKeyEndsAStarTrackChestOnceWhileItsLoseItButtonTakesPresses) {
    index.SetValue(0);
    Open(UICloseReasons::ResumeGame);
    // Reveals one of three cards, so the chest is ended with two still hidden.
    Tap();
    state.CheckForCloseView();
    EXPECT_EQ(reasons, std::vector<UICloseReasons>{UICloseReasons::ResumeGame});
    state.CheckForCloseView();
    // The second request is ignored because the chest has already reported its close.
    EXPECT_EQ(reasons.size(), 1u);
    // The index moved when the chest opened, and ending it early does not move it again.
    EXPECT_EQ(index.GetValue(), 1);
    EXPECT_EQ(analytics.CountOf("LogChestCollected"), 0) << "an early end reports no collected chest";
}

TEST_F(StarChestReveal, BoosterCardsStartOrLengthenTheirBoosters) {
    // The lives booster still has 600 seconds to run, so its reward is added to the existing end
    // and not to the current time.
    livesEnd.SetValue(1'000'000 + 600);
    standalone.DailyChallengeSilverReward = Chest({{T::InfiniteLives, 1800}, {T::DoubleTiles, 900}});
    OpenStandalone(ChestCategory::DailyChallenge, UICloseReasons::DailyChallenge, UICloseReasons::DailyChallenge);
    // No tap has been made: the boosters are applied on opening, like the other rewards.
    EXPECT_EQ(livesEnd.GetValue(), 1'000'000 + 600 + 1800);
    EXPECT_TRUE(livesActive.GetValue());
    // This booster was not running, so its 900 seconds count from the clock's current time.
    EXPECT_EQ(tilesEnd.GetValue(), 1'000'000 + 900);
}

} // namespace
