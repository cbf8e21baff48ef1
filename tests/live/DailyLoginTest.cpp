/*
 * Checks when a daily reward is due, what a day pays and what a claim changes. The fixture binds
 * the login system to stored variables on an in-memory store and replaces the device clock with
 * one the tests set, so time passes by calling At. CheckForDate answers with the streak day or -1,
 * and Claim plays the popup through once and returns the reward it offered. A claim moves the
 * streak on, which later checks then build on.
 */
#include "live/dailylogin/DailyLogin.h"
#include "contracts/RewardHandler.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/variables/DBManager.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "live/dailylogin/DailyLoginView.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using ExtensionMethods::DateTime;

class DailyLogin : public ::testing::Test {
protected:
    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        Clock() = DateTime::FromParts(2026, 5, 10, 18);
        ExtensionMethods::DateTimeExtensions::SetDeviceClock([] { return Clock(); });
        streak.Key = "DailyLoginStreak";
        streak.DefaultValue = 1;
        // The key and the default of 1 are set first, so both are in place when the variable is
        // enabled.
        streak.OnEnable();
        chests.Key = "DailyLoginChestsOpened";
        initialized.Key = "DailyLoginInitialized";
        last.Key = "DailyLoginLastSavedDay";
        login.DailyLoginStreak = &streak;
        login.DailyLoginChestsOpened = &chests;
        login.DailyLoginInitialized = &initialized;
        login.DailyLoginLastSavedDay = &last;
        coins.Key = "Coins";
        rewards.Coins = &coins;
        QM::Meta::DailyLoginView::RewardClaimed() = false;
    }
    void TearDown() override {
        // The clock hook and the manager are shared beyond this fixture while `store` dies with
        // it, so both are reset here.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(nullptr);
        Keel::Variables::DBManager::Reset();
    }
    // The clock lambda captures nothing, so the time has to live in a static that both it and At
    // can reach.
    static DateTime& Clock() {
        static DateTime c;
        return c;
    }
    static void At(int m, int d, int h) { Clock() = DateTime::FromParts(2026, m, d, h); }
    // A claim as the popup makes it, on a popup of its own.
    int Claim() {
        Engine::Runtime rt;
        Engine::Object* o = rt.CreateScene("S")->CreateChild("Login");
        // Off until the fields are set, so the activation below finds the login system, the
        // rewards and the event in place.
        o->SetActive(false);
        auto* view = o->AddComponent<QM::Meta::DailyLoginView>();
        view->LoginSystem = &login;
        view->RewardHandler = &rewards;
        view->ShowStarChestEvent = &chestEvent;
        view->coinRewardText = o->CreateChild("Coins")->AddComponent<Engine::Text>();
        o->SetActive(true);
        view->ShowDay(login.StreakDayCount());
        // A positive value is an amount of coins, a negative one a chest. It is read before the
        // claim, so the caller gets what was offered.
        const int value = view->RewardValue;
        view->OnClaimRewardBtn();
        // The claimed flag is static and would carry over to the next popup, so it is cleared for
        // another Claim.
        QM::Meta::DailyLoginView::RewardClaimed() = false;
        return value;
    }

    Platform::MemoryPreferenceStore store;
    Keel::Variables::DBInt streak, chests, initialized;
    Keel::Variables::DBEpochTime last;
    QM::Inventory::Coin coins;
    QM::Monetization::RewardHandler rewards;
    QM::Chest::GameEventWithStarChestSpawnData chestEvent;
    QM::Meta::DailyLoginSystem login;
};

TEST_F(DailyLogin, FirstDayNothingThenTheStreakEvery24HoursAndAStartOverAfterTwoDays) {
    EXPECT_EQ(login.CheckForDate(), -1) << "first install";
    // Fifteen hours after the first check, yet day 1 is due: the 24-hour wait applies after a
    // claim, not after the install.
    At(5, 11, 9);
    EXPECT_EQ(login.CheckForDate(), 1);
    At(5, 11, 21);
    const int coinsGiven = Claim();
    EXPECT_EQ(coins.GetValue(), coinsGiven);
    EXPECT_TRUE(coinsGiven == 20 || coinsGiven == 25 || coinsGiven == 30);
    EXPECT_EQ(streak.GetValue(), 2);
    // The wait is counted to the hour and not by the date: 20:00 is 23 hours after the claim,
    // 22:00 is 25.
    At(5, 12, 20);
    EXPECT_EQ(login.CheckForDate(), -1) << "less than 24 h after the 21:00 claim";
    At(5, 12, 22);
    EXPECT_EQ(login.CheckForDate(), 2);
    // The clock set back: nothing is due.
    At(5, 1, 8);
    EXPECT_EQ(login.CheckForDate(), -1);
    // Three days away: back to day 1 and no chests opened.
    chests.SetValue(2);
    // This is 85 hours after the claim of 11 May at 21:00. CheckForDate itself puts the streak
    // back from 2 to 1; the chest count is checked after Init.
    At(5, 15, 10);
    EXPECT_EQ(login.CheckForDate(), 1);
    EXPECT_EQ(streak.GetValue(), 1);
    login.Init();
    EXPECT_EQ(chests.GetValue(), 0);
}

TEST_F(DailyLogin, ChestDaysMilestonesAndTheYearWrap) {
    struct Case {
        int day;
        int reward;
        std::array<int, 3> milestones;
        const char* shown;
    } cases[] = {
        {5, -1, {5, 15, 30}, "5"},   {15, -2, {5, 15, 30}, "15"},  {30, -3, {5, 15, 30}, "30"},
        {31, 0, {45, 60, 75}, "31"}, {45, -3, {45, 60, 75}, "45"}, {366, 0, {5, 15, 30}, "1"},
    };
    Engine::Runtime rt;
    Engine::Object* o = rt.CreateScene("S")->CreateChild("Login");
    auto* view = o->AddComponent<QM::Meta::DailyLoginView>();
    view->currentDayText = o->CreateChild("Day")->AddComponent<Engine::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        view->ShowDay(c.day);
        // A chest code must match exactly; 0 in the table stands for coins, whose amount is not
        // fixed, so a positive value is enough.
        if (c.reward < 0) {
            EXPECT_EQ(view->RewardValue, c.reward);
        } else {
            EXPECT_GT(view->RewardValue, 0);
        }
        // Day 30 still belongs to the first set and day 31 moves on to 45, 60, 75. Day 366 is
        // passed as 1, the day the view shows for it.
        EXPECT_EQ(QM::Meta::DailyLoginView::MilestoneDays(c.day == 366 ? 1 : c.day), c.milestones);
        EXPECT_EQ(view->currentDayText->GetText(), c.shown);
    }
}

TEST_F(DailyLogin, AChestDayOpensTheChestRevealAndCountsTheMilestone) {
    // Streak 5, a last save one day ago and the initialized flag together make day 5 claimable
    // without playing the earlier claims.
    streak.SetValue(5);
    last.SetValue(static_cast<int32_t>(Clock().AddDays(-1).seconds));
    initialized.SetValue(1);
    std::vector<QM::Chest::StarChestSpawnData> opened;
    // The handler stores copies, so the data can be checked after Claim has destroyed its runtime
    // and popup.
    chestEvent.Subscribe(Keel::Events::GameEventHandlerWithParam<QM::Chest::StarChestSpawnData>::From(
        this, 1, [&](const QM::Chest::StarChestSpawnData& d) { opened.push_back(d); }));
    EXPECT_EQ(Claim(), -1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Type, QM::Chest::ChestType::Common);
    EXPECT_EQ(opened[0].Category, QM::Chest::ChestCategory::DailyLogin);
    EXPECT_EQ(opened[0].CloseReason, UICloseReasons::DailyLogin);
    EXPECT_EQ(opened[0].CoinPlacement, "Chest_DailyLoginView");
    EXPECT_EQ(chests.GetValue(), 1);
    EXPECT_EQ(streak.GetValue(), 6);
    // The -1 is a chest code and must not reach the coins as an amount.
    EXPECT_EQ(coins.GetValue(), 0);
}

} // namespace
