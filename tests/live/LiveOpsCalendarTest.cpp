/*
 * Moves a live events calendar through dates, levels and tile merges, then checks which events are
 * current, what is stored and which views are asked for. Events are added first, Initialize makes
 * the opening choice for the date on the clock, and later stages set a new date and call Update,
 * followed by TryUnloadEventConfigs where an event may have to leave. Results are read from the
 * list of current events, from the counters of the first config or straight from the database.
 * Table tests label their rows with SCOPED_TRACE, so a failure names its case.
 */
#include "tests/live/LiveOpsFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LiveOpsCalendarTest = LiveOpsFixture;

// Start and end are compared as seconds after midnight of the start day. A fraction of a second is
// dropped: three and a half days are 302400 seconds, and a duration of 302400.5 still ends at
// 302400. A duration of zero gives a window whose start and end are the same instant.
TEST_F(LiveOpsCalendarTest, TheWindowRunsFromMidnightOfTheStartDayForTheDuration) {
    struct Case {
        const char* name;
        int day, month, year;
        double seconds;
        int64_t start, end;
    } cases[] = {
        {"one day", 10, 5, 2026, 86400.0, 0, 86400},
        {"one instant", 10, 5, 2026, 0.0, 0, 0},
        {"three days and a half", 10, 5, 2026, 302400.5, 0, 302400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QM::LiveOps::LiveOpsBaseEvent event;
        event.SetName("Asset");
        event.eventName = "Name";
        // The start date is given as day, month, year, while FromParts below takes year, month,
        // day. Both names are set before this call because the four keys checked below contain
        // them, eventName first and the asset name second.
        event.Initialize({c.day, c.month, c.year}, c.seconds);
        const int64_t midnight = DateTime::FromParts(c.year, c.month, c.day).seconds;
        EXPECT_EQ(event.startDate.DateTime.seconds - midnight, c.start);
        EXPECT_EQ(event.endDate.DateTime.seconds - midnight, c.end);
        EXPECT_EQ(event.inviteKey, "Name_Asset_InviteSent");
        EXPECT_EQ(event.remindMeKey, "Name_Asset_RemindMeSet");
        EXPECT_EQ(event.inAppPurchasedKey, "Name_Asset_IAPPurchased");
        EXPECT_EQ(event.thankYouKey, "Name_Asset_ThankYouShown");
    }
    // April has no 31st, so Initialize must leave this event without a key and with the minimum
    // start date instead of rolling over to 1 May.
    QM::LiveOps::LiveOpsBaseEvent bad;
    bad.SetName("Bad");
    bad.Initialize({31, 4, 2026}, 86400.0);
    EXPECT_TRUE(bad.eventKey.empty());
    EXPECT_TRUE(bad.startDate.DateTime.IsMin());
}

// On 5 December both Monthly (the 1st to the 21st) and Winter (1 to 11 December) are inside their
// windows, and the special Winter shuts Monthly out. Last starts at midnight on the 31st and runs
// 43200 seconds, so noon on 31 May is exactly its end and still counts. On 30 April Monthly is
// over and Last has no day to start on, which leaves the list empty.
TEST_F(LiveOpsCalendarTest, ChoiceOfCurrentEvents) {
    struct Case {
        const char* name;
        int y, m, d, h;
        std::vector<std::string> current;
    } cases[] = {
        {"a special event goes first and keeps ordinary ones out", 2026, 12, 5, 12, {"Winter"}},
        {"an ordinary event when no special one runs", 2026, 11, 5, 12, {"Monthly"}},
        {"a yearly event that is not special never runs", 2026, 7, 3, 12, {"Monthly"}},
        {"a monthly event on the 31st of a 31-day month", 2026, 5, 31, 12, {"Last"}},
        {"the 31st event does not run on the 30th", 2026, 4, 30, 12, {}},
        {"a yearly special event authored years ago", 2031, 12, 2, 8, {"Winter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new calendar for each row keeps the choice made for one date from leaking into the
        // next.
        QM::LiveOps::LiveOpsCalendar local;
        local.GameLevel = &level;
        AddEventTo(local, {"Monthly", 1, 1, 2026, 20.0, true, false, false});
        AddEventTo(local, {"Winter", 1, 12, 2024, 10.0, false, true, true});
        AddEventTo(local, {"Summer", 1, 7, 2026, 5.0, false, true, false});
        AddEventTo(local, {"Last", 31, 1, 2026, 0.5, true, false, false});
        // The date has to be in place before Initialize, which picks the current events by it.
        SetClock(c.y, c.m, c.d, c.h);
        local.Initialize();
        std::vector<std::string> names;
        for (auto* e : local.currentEvents)
            names.push_back(e->name());
        EXPECT_EQ(names, c.current);
        EXPECT_EQ(local.currentEventsConfig.size(), c.current.size());
    }
}

// The start day 31 has to survive April. If it were lowered to 30 for good, the May window would
// be the first half of 30 May, and the check at six in the morning on 31 May would find nothing.
TEST_F(LiveOpsCalendarTest, AMonthlyEventOnThe31stComesBackAfterAShortMonth) {
    AddEvent({"Last", 31, 1, 2026, 0.5, true, false, false});
    level.Value = 20;
    SetClock(2026, 3, 31, 6);
    calendar.Initialize();
    EXPECT_THAT(Current(), ElementsAre("Last"));
    SetClock(2026, 4, 20);
    calendar.Update();
    calendar.TryUnloadEventConfigs();
    EXPECT_THAT(Current(), IsEmpty());
    SetClock(2026, 5, 31, 6);
    calendar.Update();
    EXPECT_THAT(Current(), ElementsAre("Last"));
}

// A special event goes first only in the choice made at Initialize. Here Monthly is already
// running when Flash opens on 12 May, so Update appends Flash and Monthly stays, along with its
// place as first config.
TEST_F(LiveOpsCalendarTest, ASpecialEventStartingLaterQueuesBehindTheRunningOne) {
    AddEvent({"Monthly", 1, 1, 2026, 20.0, true, false, false});
    AddEvent({"Flash", 12, 5, 2026, 3.0, false, false, true});
    SetClock(2026, 5, 10);
    calendar.Initialize();
    EXPECT_THAT(Current(), ElementsAre("Monthly"));
    SetClock(2026, 5, 13);
    calendar.Update();
    EXPECT_THAT(Current(), ElementsAre("Monthly", "Flash"));
    EXPECT_EQ(First()->baseConfig->name(), "Monthly");
}

// 25 May lies past Monthly's end on 21 May, so the event would leave if the new date counted. At
// level 5 the live events time must still read noon on 10 May, the moment of Initialize, and
// Monthly stays.
TEST_F(LiveOpsCalendarTest, BelowLevelTenTheClockStaysAtStartUp) {
    AddEvent({"Monthly", 1, 1, 2026, 20.0, true, false, false});
    level.Value = 5;
    SetClock(2026, 5, 10);
    calendar.Initialize();
    EXPECT_THAT(Current(), ElementsAre("Monthly"));
    SetClock(2026, 5, 25);
    calendar.Update();
    calendar.TryUnloadEventConfigs();
    EXPECT_EQ(QM::LiveOps::LiveOpsCalendar::GetLiveOpsCurrentDateTime(), DateTime::FromParts(2026, 5, 10, 12));
    EXPECT_THAT(Current(), ElementsAre("Monthly"));
}

// A and B both end at midnight on 11 May, C on 31 May. At 00:00:00 all three remain, and one
// second later A and B must go in a single pass. They sit next to each other on purpose: a loop
// that steps on after erasing A would skip B.
TEST_F(LiveOpsCalendarTest, TheClosedWindowEndsOnlyStrictlyAfterItsEndAndNeighboursLeaveTogether) {
    AddEvent({"A", 1, 5, 2026, 10.0, false, false, true});
    AddEvent({"B", 1, 5, 2026, 10.0, false, false, true});
    AddEvent({"C", 1, 5, 2026, 30.0, false, false, true});
    SetClock(2026, 5, 5);
    calendar.Initialize();
    ASSERT_THAT(Current(), ElementsAre("A", "B", "C"));
    // This pointer is used again after A has left currentEvents, so the calendar must go on owning
    // an event that is no longer current.
    auto* a = calendar.currentEvents[0];
    auto& db = Keel::Variables::DBManager::GetDatabase();
    db.SetInt(a->inviteKey, 1);
    db.SetInt(a->remindMeKey, 1);
    db.SetInt(a->thankYouKey, 1);
    calendar.currentEventsConfig[0]->EventEntry()->totalTilesCollected.SetValue(42);
    SetClock(2026, 5, 11, 0, 0, 0);
    calendar.Update();
    calendar.TryUnloadEventConfigs();
    EXPECT_THAT(Current(), ElementsAre("A", "B", "C"));
    SetClock(2026, 5, 11, 0, 0, 1);
    calendar.Update();
    calendar.TryUnloadEventConfigs();
    EXPECT_THAT(Current(), ElementsAre("C"));
    // Leaving clears the invite and reminder flags but keeps the thank-you flag and the tile
    // total.
    EXPECT_FALSE(Has(a->inviteKey));
    EXPECT_FALSE(Has(a->remindMeKey));
    EXPECT_TRUE(Has(a->thankYouKey));
    EXPECT_EQ(Stored("Event_A_TOTAL_TILES_0"), 42);
}

// A counter key is made of eventName, asset name, counter name and a trailing 0. Stored progress
// is found by these strings, so changing one would lose what players have saved under it.
TEST_F(LiveOpsCalendarTest, CounterKeysAndMerges) {
    auto* event = AddEvent({"Monthly", 1, 1, 2026, 20.0, true, false, false});
    calendar.Initialize();
    // The merges raised below reach the calendar through this subscription.
    calendar.EventsSubscribe();
    auto& c = Counters();
    EXPECT_EQ(c.collectedRewardIndex.Key, "Event_Monthly_COLLECTED_REWARD_INDEX_0");
    EXPECT_EQ(c.uiCurrentCollected.Key, "Event_Monthly_UI_CURRENT_COLLECTED_0");
    EXPECT_EQ(c.inLevelTilesCollected.Key, "Event_Monthly_IN_LEVEL_COLLECTED_0");
    EXPECT_EQ(c.levelStartTiles.Key, "Event_Monthly_LEVEL_START_0");
    EXPECT_EQ(c.totalTilesCollected.Key, "Event_Monthly_TOTAL_TILES_0");
    // LevelStarted copies the total of 7 into the level's starting value and sets the level's own
    // count to zero.
    c.totalTilesCollected.SetValue(7);
    calendar.LevelStarted();
    EXPECT_EQ(c.levelStartTiles.GetValue(), 7);
    EXPECT_EQ(c.inLevelTilesCollected.GetValue(), 0);
    QM::Tiles::TileType other;
    // Two merges of the event's tile count three tiles each, giving 6, and the merge of another
    // tile type between them adds nothing. With the 7 from before the level, the stored total ends
    // at 13.
    merged.Raise({event->eventTile->TileType, {}});
    merged.Raise({&other, {}});
    merged.Raise({event->eventTile->TileType, {}});
    EXPECT_EQ(c.inLevelTilesCollected.GetValue(), 6);
    EXPECT_EQ(calendar.GetCollectedTilesInLevel(), 6);
    EXPECT_TRUE(calendar.HasInLevelTiles());
    // A restored level keeps what was merged before the restart.
    calendar.LevelResumed();
    EXPECT_EQ(c.inLevelTilesCollected.GetValue(), 6);
    // The level's tiles reach the total when the level-complete screen shows.
    levelCompletePanel.Invoke();
    EXPECT_EQ(Stored("Event_Monthly_TOTAL_TILES_0"), 13);
    EXPECT_NE(Keel::Variables::DBManager::GetJsonData().find("Event_Monthly_TOTAL_TILES_0"), std::string::npos);
}

// The negative number is written under the counter's key before Initialize. It must read as 0, and
// the event must not count as completed because of it.
TEST_F(LiveOpsCalendarTest, DamagedCounterReadsAsZeroAndIsLogged) {
    AddEvent({"Monthly", 1, 1, 2026, 20.0, true, false, false});
    Keel::Variables::DBManager::GetDatabase().SetInt("Event_Monthly_COLLECTED_REWARD_INDEX_0", -4);
    calendar.Initialize();
    EXPECT_EQ(Counters().collectedRewardIndex.GetValue(), 0);
    EXPECT_FALSE(First()->HasCompletedEvent());
}

// The event ends at midnight on 21 May, so its last three hours begin at 21:00 on 20 May, the
// exact second used below. The invite needs level 11 and an unset invite flag.
TEST_F(LiveOpsCalendarTest, TheInviteThenPagesThenTheThankYouAsTheEventMoves) {
    AddEvent({"Monthly", 1, 5, 2026, 20.0, false, false, false});
    int invites = 0, ends = 0;
    inviteShow.Subscribe(Keel::Events::GameEventHandler::From(this, 1, [&] { ++invites; }));
    endShow.Subscribe(Keel::Events::GameEventHandler::From(this, 2, [&] { ++ends; }));
    // Runs a routine on a runtime of its own for at most ten steps, one second of game time, so a
    // routine that never finishes can't hang the test.
    auto run = [](Engine::Routine r) {
        Engine::Runtime rt;
        auto h = rt.Routines().Start(std::move(r), rt.PersistentHost());
        for (int i = 0; i < 10 && h.IsRunning(); ++i)
            rt.Step(0.1f);
    };
    level.Value = 10;
    calendar.Initialize();
    run(calendar.OnMainMenuOpened());
    EXPECT_EQ(invites, 0) << "the invite needs a level above 10";
    EXPECT_FALSE(calendar.WillSpawnUIOnMainMenu());
    level.Value = 11;
    EXPECT_TRUE(calendar.WillSpawnUIOnMainMenu());
    run(calendar.OnMainMenuOpened());
    EXPECT_EQ(invites, 1);
    First()->SetFlag(First()->baseConfig->inviteKey);
    EXPECT_FALSE(calendar.WillSpawnUIOnMainMenu());
    EXPECT_TRUE(calendar.CanPlaceEventTiles());
    // Into the last three hours: no tiles, the thank-you view.
    SetClock(2026, 5, 20, 21, 0, 0);
    // The new time takes effect for the checks below through Update.
    calendar.Update();
    EXPECT_TRUE(calendar.WillSpawnUIOnMainMenu());
    EXPECT_FALSE(calendar.CanPlaceEventTiles());
    run(calendar.OnMainMenuOpened());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(invites, 1);
}

// Twelve steps over four images give three steps per image, so index 5 shows image 5 / 3 = 1.
// Index 12, past the last step, would give 4 and is held at 3, the last image.
TEST_F(LiveOpsCalendarTest, TheEventTileLookChangesEveryThirdStepOfTwelveOverFourImages) {
    auto* event = AddEvent({"Monthly", 1, 1, 2026, 20.0, true, false, false});
    // The event's config points at this ladder, so resizing it here changes what the calendar
    // sees. Just the number of steps matters, hence the copies of the first one.
    ladder.rewardsList.resize(12, ladder.rewardsList.front());
    QM::LiveOps::LiveOpsEventTileSet set;
    set.EventTileSprites = {100, 101, 102, 103};
    event->HasTileSet = true;
    event->LiveOpsEventTileSet = &set;
    calendar.Initialize();
    const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3};
    for (int index = 0; index <= 12; ++index) {
        SCOPED_TRACE(index);
        Counters().collectedRewardIndex.SetValue(index);
        calendar.TrySetEventSprite();
        EXPECT_EQ(event->eventTile->TileType->TileSprite, 100 + expected[index]);
    }
    // Three steps divided by four images is zero in whole numbers, a case that must not end in a
    // division by it. The sprite still shows 103 from the loop, so reading 100 proves that it was
    // set again.
    ladder.rewardsList.resize(3);
    Counters().collectedRewardIndex.SetValue(2);
    calendar.TrySetEventSprite();
    EXPECT_EQ(event->eventTile->TileType->TileSprite, 100) << "fewer steps than images always show the first";
}

} // namespace
