/*
 * Checks the arithmetic and the saved state of the lives: spending, refilling, catching up after a
 * pause, refunding, unlimited lives and the repair of bad saved values. The fixture tests start
 * from five lives and an idle timer, act through the system, its helpers or the static events,
 * then compare the count, the counter in seconds and the saved date. While a refill runs, the
 * counter is the distance from the clock to that date. Reaching the maximum has to clear both
 * together, the counter to 0 and the date to NoDate.
 */
#include "tests/meta/lives/LivesFixture.h"

#include "engine/Log.h"
#include "meta/lives/EnergyEventManager.h"

namespace {

using QM::Meta::EnergySystem;

TEST_F(LivesFixture, FirstRunStartsFullWithNoTimer) {
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(lives->counter.GetValue(), 0);
    EXPECT_EQ(lives->refill.GetValue(), NoDate);
    EXPECT_EQ(lives->system.GetRefillRemainingDuration(), "00:00");
}

TEST_F(LivesFixture, SpendingStartsAFullPeriodOnlyWhenTheTimerIsIdle) {
    ASSERT_TRUE(lives->system.UseEnergy());
    EXPECT_EQ(lives->count.GetValue(), 4);
    EXPECT_TRUE(lives->deducted.GetValue());
    EXPECT_EQ(lives->counter.GetValue(), Period);
    EXPECT_EQ(lives->refill.GetValue(), now + Period);
    Wait(100);
    // The second life is spent 100 s into the period. It must not restart the timer, or a player
    // who keeps playing would push the next life away each time.
    ASSERT_TRUE(lives->system.UseEnergy());
    EXPECT_EQ(lives->count.GetValue(), 3);
    EXPECT_EQ(lives->counter.GetValue(), Period - 100);
    // `now` has moved on by 100, so this is the date that the first spend set. The 1700 s left
    // read as 28 minutes and 20 seconds.
    EXPECT_EQ(lives->refill.GetValue(), now - 100 + Period);
    EXPECT_EQ(lives->system.GetRefillRemainingDuration(), "28:20");
}

TEST_F(LivesFixture, NoLifeLeftRefusesTheStart) {
    lives->count.SetValue(0);
    // Set by hand so that the check below shows a refused start leaves the flag alone.
    lives->deducted.SetValue(false);
    EXPECT_FALSE(lives->system.UseEnergy());
    EXPECT_EQ(lives->count.GetValue(), 0);
    EXPECT_FALSE(lives->deducted.GetValue());
    // A negative count is refused like zero and is also brought back to 0.
    lives->count.SetValue(-3);
    EXPECT_FALSE(lives->system.UseEnergy());
    EXPECT_EQ(lives->count.GetValue(), 0);
}

TEST_F(LivesFixture, TimerGivesALifeEachPeriodAndStopsAtTheMaximum) {
    lives->system.UseEnergy();
    lives->system.UseEnergy();
    // Two spends leave three lives. One second before the period ends nothing has arrived yet; the
    // next tick gives the fourth life and starts a new period from that moment.
    Wait(Period - 1);
    EXPECT_EQ(lives->count.GetValue(), 3);
    EXPECT_EQ(lives->counter.GetValue(), 1);
    Wait(1);
    EXPECT_EQ(lives->count.GetValue(), 4);
    EXPECT_EQ(lives->counter.GetValue(), Period);
    EXPECT_EQ(lives->refill.GetValue(), now + Period);
    Wait(Period);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(lives->counter.GetValue(), 0);
    EXPECT_EQ(lives->refill.GetValue(), NoDate);
    // Ticks at the maximum must neither add a life nor start the timer again.
    Wait(10);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(lives->androidDelay, QM::Meta::LimitedEnergyHelper::NeverScheduled);
}

TEST_F(LivesFixture, ZeroLivesWithAnIdleTimerGetALifeAtTheNextTick) {
    // Writing the count directly starts no timer, so this is zero lives with no date. The tick
    // gives one life at once instead of waiting a period, and then starts the period for the next.
    lives->count.SetValue(0);
    Wait(1);
    EXPECT_EQ(lives->count.GetValue(), 1);
    EXPECT_EQ(lives->counter.GetValue(), Period);
}

TEST_F(LivesFixture, CatchUpCountsTheLivesThatArrivedWhileTheGameWasClosed) {
    struct Case {
        const char* what;
        int lives;
        int64_t refillFromNow; // at closing
        int64_t away;
        int expectedLives;
        int expectedCounter;
    };
    // Once the date is reached, the gain is one life plus one for each further whole period,
    // capped at five. In the first row 2700 s have passed since the date: one life at 0 s, one at
    // 1800 s, and 900 s remain of the next period. The third row would gain 1 + 17700 / 1800 = 10
    // lives and stops at five. In the last row the date lies 9100 s ahead, so the counter is held
    // to one period and no life is given.
    const Case cases[] = {
        {"1.5 periods past the refill date", 2, 0, Period * 3 / 2, 4, Period / 2},
        {"still before the refill date", 3, 600, 100, 3, 500},
        {"long enough to fill up", 1, 300, 10 * Period, 5, 0},
        {"exactly one period after the date", 2, 0, Period, 4, Period},
        {"clock set back past the refill date", 2, 100, -5 * Period, 2, Period},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, and `now` carries over from case to case; this overwrites
        // the count and the date relative to the current clock.
        SetLives(c.lives, c.refillFromNow);
        Reopen(c.away);
        EXPECT_EQ(lives->count.GetValue(), c.expectedLives);
        EXPECT_EQ(lives->counter.GetValue(), c.expectedCounter);
        // The date is compared where a life arrived: it is cleared at the maximum, otherwise it
        // lies one counter ahead of the clock. The two rows without a new life rely on the counter
        // check.
        if (c.expectedLives == 5) {
            EXPECT_EQ(lives->refill.GetValue(), NoDate);
        } else if (c.away > 0 && c.away >= c.refillFromNow) {
            EXPECT_EQ(lives->refill.GetValue(), now + c.expectedCounter);
        }
    }
}

TEST_F(LivesFixture, AwayWithFullLivesStaysFull) {
    // With no date saved, forty days away must count for nothing. Reading NoDate as a moment in
    // the distant past would start a catch-up here.
    Reopen(40 * 86400);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(lives->counter.GetValue(), 0);
    EXPECT_EQ(lives->refill.GetValue(), NoDate);
}

TEST_F(LivesFixture, NotificationDelayFollowsTheTimeUntilFullExceptInTheLastMinute) {
    // Clears whatever the start-up asked for, so that a new request can be seen.
    lives->androidDelay = -1;
    SetLives(4, 31);
    lives->system.Initialize();
    EXPECT_EQ(lives->counter.GetValue(), 31);
    Wait(1);
    EXPECT_EQ(lives->androidDelay, -1); // 30 s to go: left as it was
    // After one tick, 1000 s remain until the fourth life and the fifth needs a further 1800 s, so
    // both platforms are asked for 2800 s.
    SetLives(3, 1001);
    lives->system.Initialize();
    Wait(1);
    EXPECT_EQ(lives->androidDelay, 1000 + Period);
    EXPECT_EQ(lives->iosDelay, 1000 + Period);
    EXPECT_EQ(lives->limited.GetEnergyRefillTimeLeft(), 1000 + Period);
}

TEST_F(LivesFixture, RefundGivesBackOnlyTheLifeTakenAtTheStart) {
    lives->system.UseEnergy();
    EXPECT_TRUE(lives->limited.TryRefundEnergy());
    // The first refund uses up the deduction flag, so the same life can't be given back twice.
    EXPECT_FALSE(lives->limited.TryRefundEnergy());
    EXPECT_EQ(lives->count.GetValue(), 5);
    // Refunding at the maximum clears the timer.
    EXPECT_EQ(lives->counter.GetValue(), 0);
    EXPECT_EQ(lives->refill.GetValue(), NoDate);

    lives->system.UseEnergy();
    // With the flag cleared the spent life stays spent.
    lives->limited.ResetEnergyDeductionFlag();
    EXPECT_FALSE(lives->limited.TryRefundEnergy());
    EXPECT_EQ(lives->count.GetValue(), 4);
}

TEST_F(LivesFixture, AddingBelowTheMaximumKeepsTheTimerRunning) {
    lives->system.UseEnergy();
    lives->system.UseEnergy();
    lives->system.UseEnergy();
    Wait(10);
    // Two lives become three with the timer still running, so the ten seconds already waited are
    // not lost.
    lives->limited.AddEnergy(1);
    EXPECT_EQ(lives->count.GetValue(), 3);
    EXPECT_EQ(lives->counter.GetValue(), Period - 10);
    // The event reaches this fixture's lives through the registered listeners. Three plus seven is
    // cut to five, and that stops the timer.
    QM::Meta::EnergyEventManager::DoFireAddEnergy(7);
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_EQ(lives->counter.GetValue(), 0);
    EXPECT_EQ(QM::Meta::EnergyEventManager::DoFireGetEnergyRefillCost(), 900);
    EXPECT_EQ(QM::Meta::EnergyEventManager::DoFireGetEnergyRefillTimeLeft(), 0);
}

TEST_F(LivesFixture, InfiniteLivesCostNothingAndLeaveNothingToRefund) {
    lives->infiniteBonus.SetValue(true);
    // The start is allowed but takes nothing and leaves the deduction flag unset, which is why the
    // refund below is refused.
    ASSERT_TRUE(lives->system.UseEnergy());
    EXPECT_EQ(lives->count.GetValue(), 5);
    EXPECT_FALSE(lives->deducted.GetValue());
    EXPECT_FALSE(lives->limited.TryRefundEnergy());
    EXPECT_EQ(lives->count.GetValue(), 5);
}

TEST_F(LivesFixture, InfiniteBoosterTurningOnFillsTheLives) {
    lives->count.SetValue(1);
    // The lives fill within this call; no tick is needed.
    lives->infiniteBonus.SetValue(true);
    EXPECT_EQ(lives->count.GetValue(), 5);
}

TEST_F(LivesFixture, InfiniteTimerRunsOnTheDeviceClockAcrossRuns) {
    QM::Meta::EnergyEventManager::DoFireActivateInfiniteTimer();
    EXPECT_TRUE(lives->infinite.IsActive());
    EXPECT_EQ(lives->infiniteEnd.GetValue(), now + 3600);
    // Two lives, not five, so that a wrongly taken or added life would show.
    lives->count.SetValue(2);
    ASSERT_TRUE(lives->system.UseEnergy());
    EXPECT_EQ(lives->count.GetValue(), 2);
    Wait(600);
    EXPECT_EQ(lives->infinite.TimeLeft, 3000);
    // The run has 3000 s left and 1000 s pass with the game closed, so the saved end date leaves
    // 2000 s. The next pause is one second longer than that, so the start-up finds the end date
    // passed and clears it.
    Reopen(1000);
    EXPECT_EQ(lives->infinite.TimeLeft, 2000);
    Reopen(2001);
    EXPECT_FALSE(lives->infinite.IsActive());
    EXPECT_EQ(lives->infiniteEnd.GetValue(), NoDate);
    lives->count.SetValue(2);
    lives->system.UseEnergy();
    EXPECT_EQ(lives->count.GetValue(), 1);
}

TEST_F(LivesFixture, InfiniteTimerEndsOnItsLastTick) {
    QM::Meta::EnergyEventManager::DoFireActivateInfiniteTimer();
    // Stops one second short of the 3600 s limit; the next tick must end the run and clear its
    // date.
    Wait(3599);
    EXPECT_TRUE(lives->infinite.IsActive());
    Wait(1);
    EXPECT_FALSE(lives->infinite.IsActive());
    EXPECT_EQ(lives->infiniteEnd.GetValue(), NoDate);
}

TEST_F(LivesFixture, StoredValuesOutOfRangeAreLoggedAndBroughtToTheNearestSoundValue) {
    struct Case {
        const char* name;
        int32_t count;
        int64_t refillFromNow;
        int64_t infiniteEndFromNow; // 0: none
        int32_t countAfter;
        // 0 means that only the upper limit of one period is checked.
        int32_t counterAfter;
        bool infiniteAfter;
    };
    // Each row damages one saved value. The two refill dates fall on either side of the 32-bit
    // limit: 1767225600 + 300000000 still fits, while + 400000000 gives 2167225600, above
    // 2147483647. Both are far more than a period ahead, so both end with a full period and no
    // extra life.
    const Case cases[] = {
        // The largest int, from a damaged store or a forged server copy: the catch-up's "one more life" wrapped.
        {"count at the int limit, timer due", INT32_MAX, -10, 0, 5, 0, false},
        {"count at the int limit, timer running", INT32_MAX, 600, 0, 5, 0, false},
        {"negative count", -40, 600, 0, 0, 600, false},
        {"refill date years ahead", 2, 300000000, 0, 2, Period, false},
        {"refill date beyond the int range", 2, 400000000, 0, 2, Period, false},
        {"infinite lives for decades", 5, 0, 900000000, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetInt("EnergyCount", c.count);
        store.SetInt("EnergyRefillTime", c.refillFromNow ? now + c.refillFromNow : NoDate);
        store.SetInt("InfiniteEnergyEndTime", c.infiniteEndFromNow ? now + c.infiniteEndFromNow : NoDate);
        // Capturing starts before Reopen because the messages come during start-up. Reopen leaves
        // the clock alone here, so the offsets written above still hold.
        Engine::LogCapture log;
        Reopen();
        EXPECT_TRUE(log.Contains("[ERR][LIVES]"));
        EXPECT_EQ(lives->count.GetValue(), c.countAfter);
        EXPECT_LE(lives->counter.GetValue(), Period);
        if (c.counterAfter) {
            EXPECT_EQ(lives->counter.GetValue(), c.counterAfter);
        }
        EXPECT_EQ(lives->infinite.IsActive(), c.infiniteAfter);
        EXPECT_LE(lives->infinite.TimeLeft, QM::Meta::InfiniteEnergyHelper::LongestRun);
        // The timer goes on from sound values: no wrap, no negative lives.
        Wait(Period + 1);
        EXPECT_GE(lives->count.GetValue(), 0);
        EXPECT_LE(lives->count.GetValue(), 5);
        lives->count.SetValue(5);
    }
}

TEST(EnergySystemText, CountdownShowsTotalMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are not split into hours: 3725 s is 62 minutes and 5 seconds. A time already passed
    // shows as zero.
    const Case cases[] = {{0, "00:00"},    {59, "00:59"},   {1800, "30:00"},
                          {1799, "29:59"}, {3725, "62:05"}, {-4, "00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(EnergySystem::RemainingText(c.seconds), c.text);
    }
}

} // namespace
