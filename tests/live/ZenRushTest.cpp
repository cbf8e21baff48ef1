/*
 * Tests a weekday event that grants timed boosters: when it is offered, how long it runs and what
 * starting it changes. A manual time source feeds one device clock, which the boosters and the
 * date helpers both read, so moving the source moves time everywhere. Tests call Init to pick the
 * entry for the current day, StartEvent to accept it, and Init again after each jump in time to
 * bring the status up to date. The end times and the last start date are kept in the database.
 */
#include "contracts/TimeBasedBonus.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/variables/DBManager.h"
#include "engine/DeviceClock.h"
#include "engine/Runtime.h"
#include "live/zenrush/ZenRushViews.h"
#include "live/zenrush/ZenRushWeekdayConfig.h"
#include "platform/MemoryPreferenceStore.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include <gtest/gtest.h>

namespace {

using ExtensionMethods::DateTime;
using QM::ZenRush::ZenRushEventStatus;
using QM::ZenRush::ZenRushEventType;

// The weekday event over an in-memory store, a clock the test sets and the two boosters it grants.
class ZenRush : public ::testing::Test {
protected:
    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        source.Set(DateTime::FromParts(2026, 5, 11, 10).seconds); // a Monday
        clock.SetSource(&source);
        Clock() = &clock;
        // Captures nothing and reaches the fixture's clock through the static pointer, so the
        // pointer is set just before.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock([] { return DateTime::FromUnixSeconds(Clock()->Now()); });
        last.Key = "LastZenRustDate";
        bucket.Key = "ZenRushBucketValue";
        timer.Key = "ZenRushTimer";
        duration.Key = "ZenRushDuration";
        livesEnd.Key = "InfiniteEnergyEndTime";
        noAdsEnd.Key = "NoAdsBoosterEndTime";
        // Bucket 1 and level 20 open both gates, so tests start with the event available unless
        // they change one.
        bucket.SetValue(1);
        level.Value = 20;
        timer.ZenRushDuration = &duration;
        lives.EndTime = &livesEnd;
        lives.BonusDuration = &livesDuration;
        lives.IsActive = &livesOn;
        lives.Clock = &clock;
        noAds.EndTime = &noAdsEnd;
        noAds.BonusDuration = &noAdsDuration;
        noAds.IsActive = &noAdsOn;
        noAds.Clock = &clock;
        // Each entry is a type, a weekday and a length in seconds. Day 1 is Monday and has two
        // entries, which lets a test check that the first one wins; day 2 is Tuesday.
        config.EventList = {{ZenRushEventType::NoAdsMaxLives, 1, 300},
                            {ZenRushEventType::NoAds, 1, 900},
                            {ZenRushEventType::MaxLives, 2, 600}};
        config.LastZenRustDate = &last;
        config.ZenRushBucketValue = &bucket;
        config.GameLevel = &level;
        config.Timer = &timer;
        config.InfiniteLivesBooster = &lives;
        // The config and the booster point at the same duration variable, as with the other
        // booster below, so a length set by one is what the other reads.
        config.InfiniteLivesDuration = &livesDuration;
        config.NoAdsBooster = &noAds;
        config.NoAdsBoosterDuration = &noAdsDuration;
        config.ShowZenRushInviteView = &show;
    }
    void TearDown() override {
        // Has to be cleared before the fixture goes, because the installed function reads through
        // a pointer to this fixture's clock.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(nullptr);
        Keel::Variables::DBManager::Reset();
    }
    // Returns a reference to the pointer, so SetUp can aim it at the clock of the current test.
    static Engine::DeviceClock*& Clock() {
        static Engine::DeviceClock* c = nullptr;
        return c;
    }
    void At(int y, int m, int d, int h, int min = 0) { source.Set(DateTime::FromParts(y, m, d, h, min).seconds); }
    int64_t Now() const { return clock.Now(); }
    // Needs an active event. Where the level or bucket gate is shut GetActiveEvent gives null, and
    // those checks don't come through here.
    ZenRushEventStatus Status() { return config.GetActiveEvent()->Status; }

    Platform::MemoryPreferenceStore store;
    Engine::ManualClockSource source;
    Engine::DeviceClock clock;
    Keel::Variables::DBInt last, bucket, duration, livesEnd, noAdsEnd;
    QM::ZenRush::ZenRushTimer timer;
    Keel::Variables::Int level, livesDuration, noAdsDuration;
    Keel::Variables::Bool livesOn, noAdsOn;
    QM::Monetization::TimeBasedBonus lives, noAds;
    Keel::Events::GameEvent show;
    QM::ZenRush::ZenRushWeekdayConfig config;
};

// Level 19 fails with a valid bucket, bucket 0 fails at level 20, and the event appears once both
// are right. Init is repeated after each change, since it makes the choice.
TEST_F(ZenRush, GatesLevelBucketAndTheFirstEntryOfADay) {
    level.Value = 19;
    config.Init();
    EXPECT_EQ(config.GetActiveEvent(), nullptr);
    EXPECT_FALSE(config.CanShowInvite());
    level.Value = 20;
    bucket.SetValue(0);
    config.Init();
    EXPECT_EQ(config.GetActiveEvent(), nullptr);
    bucket.SetValue(1);
    config.Init();
    ASSERT_NE(config.GetActiveEvent(), nullptr);
    EXPECT_EQ(config.GetActiveEvent()->Type, ZenRushEventType::NoAdsMaxLives) << "the first Monday entry counts";
    EXPECT_EQ(Status(), ZenRushEventStatus::NotStarted);
    EXPECT_TRUE(config.CanShowInvite());
    config.ShowInviteView();
    EXPECT_FALSE(config.CanShowInvite()) << "offered once per run";
}

// Lives have 100 seconds left, so 300 more end 400 seconds from now. The other booster has no time
// left and runs 300 seconds from now, not from its stored zero.
TEST_F(ZenRush, BoostersStackOnWhatIsLeft) {
    livesEnd.SetValue(static_cast<int32_t>(Now() + 100));
    config.Init();
    config.StartEvent();
    EXPECT_EQ(livesEnd.GetValue(), Now() + 400);
    EXPECT_EQ(noAdsEnd.GetValue(), Now() + 300);
    EXPECT_TRUE(noAdsOn.GetValue());
    EXPECT_EQ(Status(), ZenRushEventStatus::InProgress);
    EXPECT_TRUE(timer.IsTimerActive());
    EXPECT_EQ(last.GetValue(), Now());
}

// Started at 23:58 with 300 seconds, the event ends at 00:03. At 00:01 it is Tuesday, but Monday's
// entry must stay; choosing purely by weekday would drop a running event. At 00:04 the timer is
// over and Tuesday's entry takes its place.
TEST_F(ZenRush, AnEventRunningPastMidnightStaysTillItsTimerEnds) {
    At(2026, 5, 11, 23, 58);
    config.Init();
    config.StartEvent();
    At(2026, 5, 12, 0, 1);
    config.Init();
    EXPECT_EQ(config.GetActiveEvent()->Day, 1) << "yesterday's entry";
    EXPECT_EQ(Status(), ZenRushEventStatus::InProgress);
    At(2026, 5, 12, 0, 4);
    config.Init();
    EXPECT_EQ(config.GetActiveEvent()->Day, 2);
    EXPECT_EQ(Status(), ZenRushEventStatus::NotStarted);
}

// Ten minutes after the start the 300 seconds are used up, yet the day is the same, so the event
// is inactive and not offered. The next day makes it available again.
TEST_F(ZenRush, UsedUpTodayOfferedAgainTomorrow) {
    config.Init();
    config.StartEvent();
    source.Set(Now() + 600);
    config.Init();
    EXPECT_EQ(Status(), ZenRushEventStatus::InActive);
    EXPECT_FALSE(config.CanShowInvite());
    At(2026, 5, 12, 9);
    config.Init();
    EXPECT_EQ(Status(), ZenRushEventStatus::NotStarted);
    // Puts the stored date back to 0 and stops the timer, as if no event had been started.
    config.DebugClearLastDate();
    EXPECT_EQ(last.GetValue(), 0);
    EXPECT_FALSE(timer.IsTimerActive());
}

// The text shows the two largest units, or just seconds below a minute. Numbers under ten get a
// leading zero, so 303 seconds read 05M 03S, and a negative time is shown as zero.
TEST_F(ZenRush, TimeTexts) {
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {{12 * 3600 + 15 * 60, "12H 15M"},
                 {25 * 60 + 30, "25M 30S"},
                 {45, "45S"},
                 {5 * 60 + 3, "05M 03S"},
                 {7, "07S"},
                 {-5, "00S"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QM::ZenRush::ZenRushTimer::TimeText(c.seconds), c.text);
    }
}

TEST_F(ZenRush, StartOnAnAcceptedEventOnlySaysSo) {
    config.Init();
    config.StartEvent();
    Engine::Runtime rt;
    Engine::Object* o = rt.CreateScene("Scene")->CreateChild("Invite");
    auto* view = o->AddComponent<QM::ZenRush::ZenRushInviteView>();
    QM::UI::GameEventWithGenericFloaterData floater;
    std::string said;
    floater.Subscribe(Keel::Events::GameEventHandlerWithParam<QM::UI::GenericFloaterSpawnData>::From(
        this, 1, [&](const QM::UI::GenericFloaterSpawnData& d) { said = d.Message; }));
    view->Config = &config;
    view->ShowFloater = &floater;
    // Taken after the first start. If the button started the event again, the boosters would stack
    // and this end time would move by another 300 seconds.
    const int32_t end = livesEnd.GetValue();
    view->OnStartPressed();
    EXPECT_EQ(said, "Event Already Activated");
    EXPECT_EQ(livesEnd.GetValue(), end);
}

} // namespace
