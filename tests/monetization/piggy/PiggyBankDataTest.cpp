/*
 * Checks the piggy bank's sums against a two-tier configuration: filling, clamping, buying out and
 * the tutorial gate. The Piggy fixture owns the variables and hands their addresses to the data
 * object, so a test sets a variable, calls a method and reads the effect back from those
 * variables, the session's coins or the recorded analytics. A Session must exist first, since the
 * fixture binds its saved amount and tier to it.
 */
#include "monetization/piggy/PiggyBankData.h"
#include "support/MoneyRig.h"

#include <gtest/gtest.h>

namespace {

using namespace MoneyTest;

struct Piggy {
    Session& s;
    QM::Inventory::PiggyCoin amount;
    Keel::Variables::DBInt tier;
    Keel::Variables::Bool doubleActive, tutorial, socialActive;
    Keel::Variables::Int socialValue;
    Keel::Events::GameEvent filled;
    int filledCount = 0;
    QM::Monetization::PiggyBankDataImpl data;

    explicit Piggy(Session& session) : s(session) {
        s.Saved(amount, "PiggyAmount");
        s.Saved(tier, "PiggyTier");
        data.Configure(nlohmann::json::parse(R"({"Tiers": [
            {"MinimumCoinAmount": 5, "MaximumCoinAmount": 10, "MaxValue": 1000, "HalfPointValue": 500, "SKU": "piggy.1"},
            {"MinimumCoinAmount": 10, "MaximumCoinAmount": 20, "MaxValue": 2000, "HalfPointValue": 1000, "SKU": "piggy.2"}]})"));
        data.PiggyAmount = &amount;
        data.PiggyBankIndex = &tier;
        data.CoinAmount = &s.coins;
        data.PiggyFilled = &filled;
        data.IsDoublePiggyBonusActive = &doubleActive;
        data.CanShowTutorial = &tutorial;
        data.SocialPiggyBooster = &socialActive;
        data.SocialPiggyValue = &socialValue;
        // The handler captures this, so a Piggy has to stay where it was built; the counter it
        // raises is the one of that object.
        filled.Subscribe(Keel::Events::GameEventHandler::From(this, 1, [this]() { ++filledCount; }));
    }
};

TEST(PiggyBankData, TagFillAndHalfPoint) {
    Device device;
    Session s(device);
    Piggy p(s);
    p.amount.SetValue(750);
    // 750 lies halfway between the half point 500 and the maximum 1000, which matches a tag of 50.
    // Progress counts from zero: 750 / 1000 = 0.75.
    EXPECT_FLOAT_EQ(p.data.CalculateTagValue(), 50.0f);
    EXPECT_FLOAT_EQ(p.data.PiggyBankProgress(), 0.75f);
    EXPECT_TRUE(p.data.IsHalfFilled());
    EXPECT_FALSE(p.data.IsCompletelyFilled());
    // Both inputs are exact ties and go to the even neighbour. Rounding halves up would give 13
    // for the first.
    EXPECT_EQ(QM::Monetization::RoundHalfToEven(12.5f), 12);
    EXPECT_EQ(QM::Monetization::RoundHalfToEven(13.5f), 14);
}

TEST(PiggyBankData, AdditionsClampAndRaiseFilledOnlyBelowTheMaximum) {
    Device device;
    Session s(device);
    Piggy p(s);
    p.amount.SetValue(900);
    // 900 + 300 is cut to the maximum of 1000 and raises no event, while 100 + 50 stays below it
    // and does.
    p.data.AddCoinInPiggyBank(300);
    EXPECT_EQ(p.amount.GetValue(), 1000);
    EXPECT_EQ(p.filledCount, 0);
    p.amount.SetValue(100);
    p.data.AddCoinInPiggyBank(50);
    EXPECT_EQ(p.amount.GetValue(), 150);
    EXPECT_EQ(p.filledCount, 1);
    p.data.AddCoinInPiggyBank(-500);
    EXPECT_EQ(p.amount.GetValue(), 0);
}

TEST(PiggyBankData, BuyingPaysWithTheBonusEmptiesAndMovesToTheNextTierAndTheLastRepeats) {
    struct Case {
        const char* name;
        bool booster;
        bool social;
        int socialValue;
        int paid;
    };
    // The booster alone adds 20 percent to the 1000 coins. With the social promotion on, its value
    // of 50 replaces the 20 instead of adding to it.
    const Case cases[] = {
        {"plain", false, false, 0, 1000},
        {"booster", true, false, 0, 1200},
        {"social 50", true, true, 50, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        Session s(device);
        Piggy p(s);
        p.amount.SetValue(1000);
        p.doubleActive.SetValue(c.booster);
        p.socialActive.SetValue(c.social);
        p.socialValue.SetValue(c.socialValue);
        p.data.PurchasedPiggyBank();
        EXPECT_EQ(s.coins.GetValue(), c.paid);
        EXPECT_EQ(s.analytics.Calls().back().args[1], "InApp_Purchase");
        EXPECT_EQ(p.amount.GetValue(), 0);
        EXPECT_EQ(p.tier.GetValue(), 1);
        // Index 1 is the last of the two tiers, so a second purchase has to stay there.
        p.data.PurchasedPiggyBank();
        EXPECT_EQ(p.tier.GetValue(), 1);
    }
}

TEST(PiggyBankData, ASavedTierOutOfRangeIsClampedAndTheDrawStaysInItsBounds) {
    Device device;
    // Stored before the session and the fixture exist, so the tier starts out at 7, past the last
    // index 1.
    device.prefs.SetInt("PiggyTier", 7);
    Session s(device);
    Piggy p(s);
    EXPECT_EQ(p.data.TierIndex(), 1);
    EXPECT_EQ(p.data.CurrentPiggyBank().MaxValue, 2000);
    for (int i = 0; i < 50; ++i) {
        const int v = p.data.GetRandomPiggyValue();
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 20);
    }
}

TEST(PiggyBankData, ACoinThatWouldCompleteThePiggyAllowsTheTutorial) {
    Device device;
    Session s(device);
    Piggy p(s);
    p.amount.SetValue(995);
    // 995 + 4 is one short of 1000, and 995 + 5 meets it exactly, which is enough.
    p.data.CanShowPiggyTutorial(4);
    EXPECT_FALSE(p.tutorial.GetValue());
    p.data.CanShowPiggyTutorial(5);
    EXPECT_TRUE(p.tutorial.GetValue());
}

} // namespace
