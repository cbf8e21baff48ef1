/*
 * Plays timed offers and rewards through the real user interface: the monthly event, the weekday
 * boosters, the daily login and the spin wheel. Each fixture overrides Seed to write a save before
 * the game starts, and that save together with the clock decides which popup comes up first. The
 * tests then tap through the views, compare coins and counters before and after, and take
 * screenshots along the way. Except for the wheel, the scenarios hang on fixed dates, so a seeded
 * timestamp and its clock value must be changed together.
 */
#include "tests/screens/ScreensFixture.h"

#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tray/TileCollectData.h"
#include "live/liveops/LiveOpsCalendar.h"

#include <gtest/gtest.h>

namespace {

// A level-12 player out of lives on 2026-01-10, inside the monthly egg hunt (1st to 28th of each month).
class LiveOpsScreens : public Screens {
protected:
    static constexpr int64_t EventDay = 1768039200; // 2026-01-10 10:00
    void Seed() override {
        // The clock is set before the save is written and the app starts, so fixture and save
        // agree on the same moment.
        clock.Set(EventDay);
        WriteSave([](Platform::IPreferenceStore& store) {
            store.SetInt("GameLevel", 12);
            store.SetInt("EnergyCount", 0);
            // The next life is 1000 s away, that is 16 min 40 s, so the player is still without
            // one when the start-up flow picks its first view.
            store.SetInt("EnergyRefillTime", EventDay + 1000);
        });
    }
    QM::LiveOps::LiveOpsCalendar* Calendar() { return root->Find<QM::LiveOps::LiveOpsCalendar>("LiveOpsSystem"); }
    const std::string Menu = "Boot/Popups/MainMenuView";

    // Fills the tray, then leaves the level-fail screen for home and waits for `shown` there.
    void LoseToTheMenu(QM::GamePlay::NormalGameState* level, const std::string& shown = "Boot/Popups/MainMenuView") {
        // Calls the level's full-tray handler directly instead of playing tiles into the tray. The
        // wait is for the home button and not just for the fail view, because the button is what
        // gets tapped next. An ASSERT that fails in here returns from this helper alone; the
        // calling test carries on after the call.
        RunFor(1.0f);
        level->TileTrayFull();
        ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"); }, 20.0f));
        RunFor(1.0f);
        ASSERT_TRUE(Tap("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"));
        ASSERT_TRUE(RunUntil([&] { return Shown(shown); }, 30.0f));
        RunFor(2.0f);
    }
};

TEST_F(LiveOpsScreens, InviteEventsPageLevelWithEventTilesRewardsAndTheEndOfTheEvent) {
    // Seed has already set this value, but SetUp attaches the clock to the runtime only after the
    // app has started. Setting it again pins the moment from which the steps below count.
    clock.Set(EventDay);
    auto* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/EventInviteView"); }, 30.0f));
    RunFor(1.5f);
    // The next check dereferences the config, so a missing one has to stop the test here.
    ASSERT_NE(calendar->FirstConfig(), nullptr);
    EXPECT_EQ(calendar->FirstConfig()->baseConfig->eventName, "Egg Hunt");
    EXPECT_EQ(Find("Boot/Popups/EventInviteView/Panel/PlayButton/Label")->GetComponent<Engine::Text>()->GetText(),
              "START");
    Shoot("live_invite");

    ASSERT_TRUE(Tap("Boot/Popups/EventInviteView/Panel/PlayButton"));
    // Both halves are needed: the invite must have closed and the menu must be active before its
    // tabs can be tapped.
    ASSERT_TRUE(RunUntil([this] { return !Shown("Boot/Popups/EventInviteView") && Shown(Menu); }, 20.0f));
    RunFor(2.0f);
    ASSERT_TRUE(RunUntil([this] { return Shown(Menu + "/Pager/Content/Home/EventWidget/LiveOpsMainTab"); }, 10.0f));
    ASSERT_TRUE(Tap(Menu + "/Footer/TabEvents"));
    RunFor(1.5f);
    ASSERT_TRUE(Shown(Menu + "/Pager/Content/Events/EventWidget/LiveOpsEventTab/Card/PlayButton"));
    Shoot("live_events_page");

    // With lives again, the page's play button starts a level with event tiles on the board.
    root->Find<Keel::Variables::DBInt>("EnergyCount")->SetValue(5);
    ASSERT_TRUE(Tap(Menu + "/Pager/Content/Events/EventWidget/LiveOpsEventTab/Card/PlayButton"));
    auto* level = root->Find<QM::GamePlay::NormalGameState>("NormalGameState");
    ASSERT_TRUE(RunUntil([&] { return !Shown(Menu) && level->IsLevelReady(); }, 30.0f));
    RunFor(1.0f);
    // The type comes from the running event, so the count below compares tile types by pointer and
    // needs no fixed tile name.
    QM::Tiles::TileType* eventType = calendar->CurrentEventTileType();
    ASSERT_NE(eventType, nullptr);
    int eventTiles = 0;
    for (QM::Tiles::Tile* t : root->Find<QM::Tiles::TileList>("BoardTiles")->list) {
        eventTiles += t->GetTileType() == eventType ? 1 : 0;
    }
    EXPECT_GT(eventTiles, 0);
    // Tiles leave the board in merges of three, so a count that is no multiple of 3 would leave
    // event tiles that cannot be cleared.
    EXPECT_EQ(eventTiles % 3, 0);
    // Raises the merge event by hand, without touching the board. Each merge stands for three
    // tiles, so four of them must bring the in-level counter to 4 * 3 = 12.
    for (int i = 0; i < 4; ++i) {
        root->Find<QM::GamePlay::GameEventWithTileCollect>("OnTileMerged")->Raise({eventType, {0.0f, 0.0f, 0.0f}});
    }
    RunFor(0.9f);
    Shoot("live_level_with_event_tiles");
    // Holding a reference lets the same entry be read again after the win, when the reward index
    // and the total have moved on.
    auto& counters = *calendar->FirstConfig()->EventEntry();
    EXPECT_EQ(counters.inLevelTilesCollected.GetValue(), 12);

    // Read before the win, so that the difference of 50 checked later covers the whole path from
    // completing the level to collecting the reward.
    const int coinsBefore = root->Find<Keel::Variables::DBInt>("Coins")->GetValue();
    level->DebugLevelComplete();
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelCompleteView/RewardPopup"); }, 30.0f));
    RunFor(1.2f);
    Shoot("live_level_complete_reward_popup");
    ASSERT_TRUE(Tap("Boot/Popups/LevelCompleteView/RewardPopup/CollectButton"));
    RunFor(3.0f);
    Shoot("live_level_complete_bar");
    EXPECT_EQ(root->Find<Keel::Variables::DBInt>("Coins")->GetValue(), coinsBefore + 50);
    EXPECT_EQ(counters.collectedRewardIndex.GetValue(), 1);
    // The 12 tiles collected in the level must also stand in the event's total once the level is
    // won.
    EXPECT_EQ(counters.totalTilesCollected.GetValue(), 12);

    // Continue into the next level, lose it and go home: the events page shows the progress.
    ASSERT_TRUE(Tap("Boot/Popups/LevelCompleteView/MainPanel/Footer/ContinueButton"));
    ASSERT_TRUE(RunUntil([&] { return !Shown("Boot/Popups/LevelCompleteView") && level->IsLevelReady(); }, 30.0f));
    LoseToTheMenu(level);
    ASSERT_TRUE(Tap(Menu + "/Footer/TabEvents"));
    RunFor(1.0f);
    // The win brought the total to 12 and the reward index to 1. The bar is expected to read 3/12,
    // so it shows progress towards the next reward and not the plain total.
    EXPECT_EQ(Find(Menu + "/Pager/Content/Events/EventWidget/LiveOpsEventTab/Card/Rewards/SmallRewardBar/Bar/Count")
                  ->GetComponent<Engine::Text>()
                  ->GetText(),
              "3/12");

    // The reward list from the bar.
    ASSERT_TRUE(Tap(Menu + "/Pager/Content/Events/EventWidget/LiveOpsEventTab/Card/Rewards/SmallRewardBar"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/EventRewardView"); }, 10.0f));
    RunFor(1.0f);
    Shoot("live_reward_list");
    ASSERT_TRUE(Tap("Boot/Popups/EventRewardView/Panel/CloseButton"));
    ASSERT_TRUE(RunUntil([this] { return !Shown("Boot/Popups/EventRewardView"); }, 10.0f));

    // Two hours before the end the next menu brings the thank-you view.
    clock.Set(1769558400 - 7200); // 2026-01-28 00:00 minus two hours
    // At 22:00 on the 27th the event is still running, so its card must still offer a play button.
    // The thank-you view is due on the way back, which is why the helper waits for that view in
    // place of the menu.
    ASSERT_TRUE(Tap(Menu + "/Pager/Content/Events/EventWidget/LiveOpsEventTab/Card/PlayButton"));
    ASSERT_TRUE(RunUntil([&] { return !Shown(Menu) && level->IsLevelReady(); }, 30.0f));
    LoseToTheMenu(level, "Boot/Popups/EventEndView");
    RunFor(1.0f);
    Shoot("live_thank_you");
    ASSERT_TRUE(Tap("Boot/Popups/EventEndView/Panel/OkButton"));
    ASSERT_TRUE(RunUntil([this] { return !Shown("Boot/Popups/EventEndView") && Shown(Menu); }, 20.0f));

    // After the window the events page shows its placeholder again.
    clock.Set(1769558400 + 3600);
    // The event is over by now, so the next level is started from the home page and not from the
    // event's card.
    ASSERT_TRUE(Tap(Menu + "/Footer/TabHome"));
    RunFor(1.0f);
    ASSERT_TRUE(Tap(Menu + "/Pager/Content/Home/PlayButton"));
    ASSERT_TRUE(RunUntil([&] { return !Shown(Menu) && level->IsLevelReady(); }, 30.0f));
    LoseToTheMenu(level);
    // With the window closed the calendar must hold no config. Shown asks whether an object is
    // active in its hierarchy, not whether its page is scrolled into view, so the events page can
    // be checked here without tapping its tab.
    EXPECT_EQ(calendar->FirstConfig(), nullptr);
    EXPECT_TRUE(Shown(Menu + "/Pager/Content/Events/Placeholder"));
    EXPECT_FALSE(Shown(Menu + "/Pager/Content/Events/EventWidget/LiveOpsEventTab"));
}

} // namespace

namespace {

// A level-25 player out of lives on Sunday 2026-03-29, between two egg hunts: the weekday event is on offer.
class ZenRushScreens : public Screens {
protected:
    static constexpr int64_t Sunday = 1774778400; // 2026-03-29 10:00
    void Seed() override {
        clock.Set(Sunday);
        WriteSave([](Platform::IPreferenceStore& store) {
            store.SetInt("GameLevel", 25);
            store.SetInt("EnergyCount", 0);
            // As in the egg hunt save, the next life is 1000 s off, which keeps the player out of
            // the level and on the way to the menu.
            store.SetInt("EnergyRefillTime", Sunday + 1000);
        });
    }
};

TEST_F(ZenRushScreens, TheInviteStartsTheBoostersAndTheIconTakesItsPlace) {
    clock.Set(Sunday);
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/ZenRushView"); }, 30.0f));
    RunFor(1.0f);
    Shoot("zen_rush_invite");
    ASSERT_TRUE(Tap("Boot/Popups/ZenRushView/Panel/StartButton"));
    ASSERT_TRUE(
        RunUntil([this] { return !Shown("Boot/Popups/ZenRushView") && Shown("Boot/Popups/MainMenuView"); }, 20.0f));
    RunFor(1.0f);
    auto* livesEnd = root->Find<Keel::Variables::DBInt>("InfiniteEnergyEndTime");
    // The boost must end exactly 1800 s, or half an hour, after the clock value set at the top;
    // the frames run since then must not shift it.
    EXPECT_EQ(livesEnd->GetValue(), Sunday + 1800);
    EXPECT_TRUE(root->Find<Keel::Variables::Bool>("NoAdsBoosterActive")->GetValue());
    // Once the invite has been accepted, the offer lives on as an icon on the home page.
    EXPECT_TRUE(Shown("Boot/Popups/MainMenuView/Pager/Content/Home/ZenRushEventIcon/TapButton"));
}

} // namespace

namespace {

// A player on day 4 of the streak, 25 hours after the last claim, with a saved game of no level to resume.
class DailyLoginScreens : public Screens {
protected:
    static constexpr int64_t Morning = 1774778400; // 2026-03-29 10:00
    void Seed() override {
        clock.Set(Morning);
        WriteSave([](Platform::IPreferenceStore& store) {
            store.SetInt("GameLevel", 8);
            store.SetInt("DailyLoginInitialized", 1);
            store.SetInt("DailyLoginStreak", 4);
            // 25 * 3600 = 90000 s earlier is 09:00 on the day before. That is the previous
            // calendar day and also more than 24 hours ago, so a new claim is due while the streak
            // goes on. The value fits the 32-bit integer that the store takes.
            store.SetInt("DailyLoginLastSavedDay", static_cast<int32_t>(Morning - 25 * 3600));
        });
    }
};

TEST_F(DailyLoginScreens, TheLoginPopupAtBootPaysItsCoinsAndLeadsToTheMainMenu) {
    clock.Set(Morning);
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/DailyLoginView"); }, 30.0f));
    RunFor(1.5f);
    // Before the claim the popup shows the saved streak, 4; the claim then raises the stored value
    // to 5, as checked at the end.
    EXPECT_EQ(Find("Boot/Popups/DailyLoginView/Panel/Today/Day")->GetComponent<Engine::Text>()->GetText(), "4");
    Shoot("daily_login");
    auto* coins = root->Find<Keel::Variables::DBInt>("Coins");
    const int before = coins->GetValue();
    ASSERT_TRUE(Tap("Boot/Popups/DailyLoginView/Panel/ClaimButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/MainMenuView"); }, 20.0f));
    RunFor(2.0f);
    const int gained = coins->GetValue() - before;
    // Three payouts are accepted, so the test does not depend on which one is drawn; the amount is
    // printed on failure.
    EXPECT_TRUE(gained == 20 || gained == 25 || gained == 30) << gained;
    EXPECT_EQ(root->Find<Keel::Variables::DBInt>("DailyLoginStreak")->GetValue(), 5);
    Shoot("daily_login_claimed_menu");
}

} // namespace

namespace {

// A level-12 player with lives goes straight into the level, where the wheel's button is unlocked.
class SpinWheelScreens : public Screens {
protected:
    void Seed() override {
        // Only the level is seeded: lives keep their defaults and the clock stays at the fixture's
        // Now.
        WriteSave([](Platform::IPreferenceStore& store) { store.SetInt("GameLevel", 12); });
    }
};

TEST_F(SpinWheelScreens, TheTutorialSpinOfTheWheelInALevel) {
    auto* level = root->Find<QM::GamePlay::NormalGameState>("NormalGameState");
    ASSERT_TRUE(RunUntil([&] { return level->IsLevelReady(); }, 30.0f));
    RunFor(1.0f);
    Engine::Object* button = nullptr;
    // The button's scene and full path are not fixed here. The loop searches the scenes in order,
    // stops at the first match and takes from it the path that Tap needs.
    for (size_t i = 0; i < app.Runtime().SceneCount() && !button; ++i) {
        button = app.Runtime().SceneAt(i)->FindDeep("SpinWheelButton");
    }
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Tap(button->Path()));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/SpinWheelView"); }, 10.0f));
    RunFor(1.0f);
    auto* coins = root->Find<Keel::Variables::DBInt>("Coins");
    // Taken before the spin, so the 5 coins checked below count whether they are paid at the spin
    // or at the claim.
    const int before = coins->GetValue();
    ASSERT_TRUE(Tap("Boot/Popups/SpinWheelView/Panel/PlayButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/SpinWheelView/Panel/Reward/ClaimButton"); }, 10.0f));
    RunFor(0.6f);
    Shoot("spin_wheel_after_spin");
    ASSERT_TRUE(Tap("Boot/Popups/SpinWheelView/Panel/Reward/ClaimButton"));
    ASSERT_TRUE(RunUntil([this] { return !Shown("Boot/Popups/SpinWheelView"); }, 10.0f));
    RunFor(1.0f);
    EXPECT_EQ(coins->GetValue(), before + 5);
    EXPECT_FALSE(root->Find<Keel::Variables::DBBool>("SpinWheelTutorial")->GetValue());
}

} // namespace
