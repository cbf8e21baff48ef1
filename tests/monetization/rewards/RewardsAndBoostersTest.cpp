/*
 * Checks what a reward does once it is given: the inventory it fills, the analytics it logs, the
 * backup it triggers and the time a booster runs. Rewards go through the session's reward handler,
 * which passes timed ones on to the double tiles booster. That booster keeps an end time, and each
 * tick turns it into a text and an on or off flag.
 */
#include "support/MoneyRig.h"

#include <gtest/gtest.h>

namespace {

using namespace MoneyTest;
using QM::Monetization::IAPReward;

TEST(RewardHandler, APurchaseGrantsEveryLineInOrderThenOneBackup) {
    Device device;
    Session s(device);
    s.rewards.GiveIAPRewards(*s.store.GetIAPItem("bundle.starter"));
    EXPECT_EQ(s.coins.GetValue(), 500);
    ASSERT_EQ(s.analytics.CountOf("LogCoinSourceEvent"), 1);
    EXPECT_EQ(s.analytics.Calls().front().args[1], "InApp_Purchase");
    EXPECT_TRUE(s.removeAds.GetValue());
    EXPECT_TRUE(s.doubleTilesActive.GetValue());
    EXPECT_EQ(s.doubleTilesEnd.GetValue(), Start + 3600);
    // The bundle brings coins, the remove-ads flag and an hour of double tiles, yet it is saved
    // once, not once per line.
    EXPECT_EQ(s.saves, 1);
}

TEST(RewardHandler, ADuplicatePurchaseRestoresOnlyThePermanentFlags) {
    Device device;
    Session s(device);
    s.rewards.GiveDuplicateIAPRewards(*s.store.GetIAPItem("bundle.starter"));
    // Coins and booster time are used up and must not be paid twice; only the lasting flag comes
    // back.
    EXPECT_EQ(s.coins.GetValue(), 0);
    EXPECT_TRUE(s.removeAds.GetValue());
    EXPECT_FALSE(s.doubleTilesActive.GetValue());
    EXPECT_EQ(s.saves, 1);
}

TEST(RewardHandler, LiveOpsAndPassGrantsLogTheirItemByAnalyticsKind) {
    Device device;
    Session s(device);
    struct Case {
        IAPReward reward;
        bool pass;
        const char* item;
    };
    // Double tiles and a null kind are both logged as "Shuffle", so the item name does not always
    // name the reward given.
    const Case cases[] = {
        {{&s.undoKind, 3}, false, "Undo"},
        {{&s.doubleTilesKind, 60}, false, "Shuffle"},
        {{&s.coinKind, 40}, true, "Coin"},
        {{&s.magnetKind, 2}, true, "Magnet"},
        {{nullptr, 2}, false, "Shuffle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Cleared for each row so that the last call belongs to it. The inventory is not, so the
        // totals after the loop cover all rows.
        s.analytics.ClearCalls();
        if (c.pass) {
            s.rewards.GiveInventoryMicroBattlePassReward(c.reward);
        } else {
            s.rewards.GiveLiveOpsRewards(c.reward, "event_bar");
        }
        ASSERT_FALSE(s.analytics.Calls().empty());
        const auto& call = s.analytics.Calls().back();
        EXPECT_EQ(call.method, "LogSingleItemCollected");
        EXPECT_EQ(call.args[0], c.pass ? "micro_battlepass_reward" : "live_ops_reward");
        EXPECT_EQ(call.args[1], c.item);
        EXPECT_EQ(call.args[2], std::to_string(c.reward.Amount));
    }
    EXPECT_EQ(s.undos.GetValue(), 3);
    EXPECT_EQ(s.magnets.GetValue(), 2);
    EXPECT_EQ(s.coins.GetValue(), 40);
}

TEST(TimeBasedBonus, GrantsStackWhileRunningAndStartFromNowWhenOff) {
    Device device;
    Session s(device);
    s.rewards.GiveReward({&s.doubleTilesKind, 3600});
    s.rewards.GiveReward({&s.doubleTilesKind, 3600});
    EXPECT_EQ(s.doubleTilesEnd.GetValue(), Start + 7200);
    device.now += 100;
    // Expiring moves the end to the present, Start + 100. The next hour therefore counts from
    // there and not from the old end at Start + 7200.
    s.doubleTiles.ExpireBooster();
    EXPECT_FALSE(s.doubleTilesActive.GetValue());
    EXPECT_EQ(s.doubleTilesEnd.GetValue(), Start + 100);
    s.rewards.GiveReward({&s.doubleTilesKind, 3600});
    EXPECT_EQ(s.doubleTilesEnd.GetValue(), Start + 100 + 3600);
}

TEST(TimeBasedBonus, TheTickWritesTheThreeTextFormsAndEndsWithoutANegativeSpan) {
    Device device;
    Session s(device);
    // The tick reaches the booster only after Init has subscribed it.
    s.doubleTiles.Init();
    s.doubleTiles.GiveBoosterReward(2 * 86400 + 3 * 3600);
    struct Step {
        int64_t at;
        const char* text;
        bool active;
    };
    // The grant lasts 183600 seconds. The steps leave all of it, then 7200, then 65, and the last
    // is one second late, where the text must stop at zero instead of showing -1.
    const Step steps[] = {
        {0, "2D 3H", true},
        {86400 * 2 + 3600, "2H 0M", true},
        {86400 * 2 + 3 * 3600 - 65, "1M 5S", true},
        {86400 * 2 + 3 * 3600 + 1, "0M 0S", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        device.now = Start + step.at;
        s.tick.Invoke();
        EXPECT_EQ(s.doubleTilesText.GetValue(), step.text);
        EXPECT_EQ(s.doubleTilesActive.GetValue(), step.active);
    }
    // Once the booster is off, a tick leaves the text alone.
    s.doubleTilesText.SetValue("kept");
    s.tick.Invoke();
    EXPECT_EQ(s.doubleTilesText.GetValue(), "kept");
}

TEST(TimeBasedBonus, InitRunsOnceAndAPastEndLeavesTheBoosterOff) {
    Device device;
    device.prefs.SetInt("DoubleTilesEnd", static_cast<int32_t>(Start - 10));
    Session s(device);
    s.doubleTiles.Init();
    s.doubleTiles.Init();
    // A second subscription would run the tick twice per call, so the repeated Init must add none.
    EXPECT_EQ(s.tick.Handler.Count(), 1u);
    EXPECT_FALSE(s.doubleTilesActive.GetValue());
    s.tick.Invoke();
    EXPECT_EQ(s.doubleTilesText.GetValue(), "");
}

} // namespace
