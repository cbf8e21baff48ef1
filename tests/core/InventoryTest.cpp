/*
 * Checks the counters and records a player owns: coins, power-ups, purchases and time spent in the
 * app. They are stored variables, so each is made through the fixture and enabled before use, and
 * changes go on to the store, to events and, for coins, to analytics. The tests pin down the
 * arithmetic at its limits and what survives a restart. Damaged or out-of-range content must lead
 * to a log line or a false result, not an exception.
 */
#include "CoreFixture.h"

#include "analytics/AnalyticsSystem.h"
#include "core/inventory/Inventory.h"
#include "engine/Log.h"

#include <limits>

using namespace QM::Inventory;

using Inventory = CoreFixture;

TEST_F(Inventory, CoinAddReportsASourceAndRemoveReportsASinkUnderNormalGameplay) {
    QM::Analytics::AnalyticsSystem analytics;
    Keel::Events::GameEvent start, update;
    int starts = 0, updates = 0;
    int owner = 0;
    start.Subscribe(Keel::Events::GameEventHandler::From(&owner, 0, [&] { ++starts; }));
    update.Subscribe(Keel::Events::GameEventHandler::From(&owner, 1, [&] { ++updates; }));
    auto coins = Make<Coin>("Coins");
    coins->StartCoinAnimation = &start;
    coins->UpdateCoinValue = &update;
    coins->Analytics = &analytics;
    coins->OnEnable();

    coins->Add("LevelComplete", 50, false);
    // With the last argument false neither event is raised, although the new balance is already
    // committed on the next line without an explicit flush.
    EXPECT_EQ(starts + updates, 0);
    EXPECT_EQ(store.Committed().Has("Coins"), true);
    coins->Add("Chest", 10, true);
    EXPECT_EQ(starts, 1);
    coins->Remove("Magnet", 300);
    // 50 + 10 - 300 = -240, so the balance may go below zero and callers must check affordability
    // themselves.
    EXPECT_EQ(coins->GetValue(), -240) << "no balance check";
    EXPECT_EQ(updates, 1);

    ASSERT_EQ(analytics.Calls().size(), 3u);
    EXPECT_EQ(analytics.Calls()[0].args, (std::vector<std::string>{"50", "LevelComplete"}));
    EXPECT_EQ(analytics.Calls()[2].method, "LogCoinSinkEvent");
    EXPECT_EQ(analytics.Calls()[2].args, (std::vector<std::string>{"NormalGameplay", "300", "Magnet", "1"}));
}

TEST_F(Inventory, PurchaseRecordKeepsLevelsAcrossARestartAndCountsProductsPerRun) {
    {
        auto record = Make<IAPPurchasesRecord>("IAPRecord");
        record->OnEnable();
        ASSERT_TRUE(record->Init());
        record->InAppPurchased(12, "P");
        record->InAppPurchased(30, "P");
        EXPECT_EQ(record->GetIAPLevelDistribution(), "[12, 30]");
        EXPECT_EQ(record->GetPurchaseBreakdown(), "[P: 2]");
        record->InAppPurchased(31, "Q");
        EXPECT_EQ(record->GetPurchaseBreakdown(), "[P: 2, Q: 1]");
        store.Flush();
    }
    // Reset clears the registry but not the store, so attaching the same store again acts as a
    // restart with saved data.
    Keel::Variables::DBManager::Reset();
    Keel::Variables::DBManager::SetStore(&store);
    auto again = Make<IAPPurchasesRecord>("IAPRecord");
    again->OnEnable();
    ASSERT_TRUE(again->Init());
    EXPECT_EQ(again->GetIAPLevelDistribution(), "[12, 30, 31]");
    // The levels come back from the store, while the count per product starts again from nothing.
    EXPECT_EQ(again->GetPurchaseBreakdown(), "[]");
}

TEST_F(Inventory, DamagedPurchaseRecordStartsEmptyWithoutThrowing) {
    auto record = Make<IAPPurchasesRecord>("IAPRecord");
    record->OnEnable();
    // The text is put straight into Value after OnEnable, so enabling cannot replace it before
    // Init parses it.
    record->Value = "{not json";
    EXPECT_FALSE(record->Init());
    EXPECT_EQ(record->GetIAPLevelDistribution(), "[]");
}

TEST_F(Inventory, InAppTimeAddsWholeSecondsAndDropsTheFraction) {
    Engine::Time time;
    auto t = Make<InAppTime>("InAppTime");
    t->GameTime = &time;
    t->OnEnable();
    time.time = 5.0;
    t->SaveInAppTime();
    EXPECT_EQ(t->Value, 0);
    time.time = 15.7;
    // Counting starts at 5.0 from the save above, so 10.7 s have passed and 10 are added. The
    // start then moves to 15.7, which loses the 0.7 s. Carrying the fraction over would give 1.5 s
    // at 16.5 and a result of 11.
    EXPECT_EQ(t->GetValue(), 10);
    time.time = 16.5;
    EXPECT_EQ(t->GetValue(), 10) << "the 0.7 s before are lost, 0.8 s now is not a whole second";
    EXPECT_EQ(std::get<int32_t>(t->GetDBValue()), 10);
}

TEST_F(Inventory, PowerUpAddRaisesOnce) {
    auto magnets = Make<MagnetPowerUp>("Magnets");
    magnets->OnEnable();
    int raised = 0;
    int owner = 0;
    magnets->AddListener(Keel::Events::GameEventHandler::From(&owner, 0, [&] { ++raised; }));
    magnets->Add(2, true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(magnets->GetValue(), 2);
}

// Balances stop at the ends of the 32-bit range with a logged error instead of wrapping round.
TEST_F(Inventory, CountersSaturateAtTheThirtyTwoBitRange) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    auto coins = Make<Coin>("Coins");
    auto magnets = Make<MagnetPowerUp>("Magnets");
    coins->OnEnable();
    magnets->OnEnable();
    Engine::LogCapture log;
    coins->SetValue(Max - 5);
    coins->Add("Chest", 10, false);
    EXPECT_EQ(coins->GetValue(), Max);
    coins->SetValue(Min + 1);
    // Min + 1 - Max is -4294967294, far below the 32-bit range, so the balance stops at Min.
    coins->Remove("Shop", Max);
    EXPECT_EQ(coins->GetValue(), Min);
    coins->SetValue(0);
    // Taking away Min means adding 2147483648, one more than Max, so the result stops at Max.
    coins->Remove("Shop", Min);
    EXPECT_EQ(coins->GetValue(), Max) << "removing the most negative amount does not overflow its negation";
    magnets->SetValue(Max);
    magnets->Add(1, true);
    EXPECT_EQ(magnets->GetValue(), Max);
    magnets->Remove(3);
    EXPECT_EQ(magnets->GetValue(), Max - 3);
    EXPECT_TRUE(log.Contains("[ERR][INVENTORY] Coins"));
    EXPECT_TRUE(log.Contains("outside the 32-bit range"));
}

TEST_F(Inventory, PurchaseRecordLevelsOutsideTheThirtyTwoBitRangeAreSkipped) {
    auto record = Make<IAPPurchasesRecord>("IAPRecord");
    record->OnEnable();
    // Cut down to 32 bits these would look like real levels: 4294967300 is 2^32 + 4 and would turn
    // into 4. The last number is 2^64 - 1, which also exceeds a signed 64-bit integer. Init skips
    // only the bad entries and still succeeds.
    record->Value = R"({"LevelsList":[4, 4294967300, -2147483649, 18446744073709551615, 7]})";
    Engine::LogCapture log;
    EXPECT_TRUE(record->Init());
    EXPECT_EQ(record->GetIAPLevelDistribution(), "[4, 7]");
    EXPECT_TRUE(log.Contains("Purchase record level 4294967300 is outside the 32-bit range"));
}
