/*
 * Tests the prize wheel from the draw to the payout, and the waiting time between spins. The
 * fixture builds an outer wheel for prizes and an inner one for multipliers under one system, with
 * an empty store and a clock that tests can move. Spins advance in fixed time steps until both
 * wheels rest, then the chosen segments, resting angles, texts and balances are compared. Draw and
 * payout are also tested without a spin, by calling the tables or setting the result directly.
 */
#include "live/spinwheel/SpinWheel.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBManager.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ExtensionMethods::DateTime;
using QM::SpinWheel::SpinWheelSystem;

class SpinWheelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        Clock() = DateTime::FromParts(2026, 5, 10, 12);
        ExtensionMethods::DateTimeExtensions::SetDeviceClock([] { return Clock(); });
        tutorial.Key = "SpinWheelTutorial";
        // The flag is on, so the first spin of each test is the free tutorial one.
        tutorial.SetValue(true);
        coins.Key = "Coins";
        magnets.Key = "Magnet";
        scene = rt.CreateScene("S");
        Engine::Object* o = scene->CreateChild("Wheel");
        // The object stays inactive until its references are set, so the system doesn't wake up
        // with null pointers. Activation is the last step of SetUp.
        o->SetActive(false);
        outer = o->CreateChild("Outer")->AddComponent<QM::SpinWheel::SpinWheel>();
        inner = o->CreateChild("Inner")->AddComponent<QM::SpinWheel::SpinWheel>();
        inner->spinDirection = -1;
        system = o->AddComponent<SpinWheelSystem>();
        system->OuterSpinWheel = outer;
        system->InnerSpinWheel = inner;
        system->SpinWheelTutorial = &tutorial;
        system->CoinsCount = &coins;
        system->HintCount = &magnets;
        system->RewardText = o->CreateChild("Text")->AddComponent<Engine::Text>();
        system->PlayButtonAdText = o->CreateChild("Ad")->AddComponent<Engine::Text>();
        system->SpinWheelUsed = &used;
        used.Subscribe(Keel::Events::GameEventHandler::From(this, 1, [this] { ++spins; }));
        o->SetActive(true);
    }
    void TearDown() override {
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(nullptr);
        Keel::Variables::DBManager::Reset();
    }
    static DateTime& Clock() {
        static DateTime c;
        return c;
    }
    // Steps until neither wheel turns and the system has finished its own spin. The limit of 400
    // steps of 0.05 seconds, 20 seconds in all, makes a stuck spin end in a failed check and not
    // in an endless loop.
    void Turn() {
        for (int i = 0; i < 400 && (outer->Spinning() || inner->Spinning() || system->hasStartedSpinning); ++i) {
            rt.Step(0.05f);
        }
    }

    Platform::MemoryPreferenceStore store;
    Keel::Variables::DBBool tutorial;
    QM::Inventory::Coin coins;
    QM::Inventory::DBPowerUp magnets;
    Keel::Events::GameEvent used;
    int spins = 0;
    // Declared after the balances and the event, so the scene is destroyed before the things its
    // components point at.
    Engine::Runtime rt;
    Engine::Object* scene = nullptr;
    QM::SpinWheel::SpinWheel* outer = nullptr;
    QM::SpinWheel::SpinWheel* inner = nullptr;
    SpinWheelSystem* system = nullptr;
};

TEST_F(SpinWheelFixture, DrawBands) {
    struct Case {
        float r;
        const char* reward;
        int multiplier;
    } cases[] = {{0.0f, "Hint", 10},    {0.05f, "Hint", 5},    {0.2f, "Undo", 2},    {0.35f, "Shuffle", 1},
                 {0.6f, "Coins 10", 1}, {0.9f, "Coins 20", 1}, {1.0f, "Coins 20", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        std::string name;
        int multiplier = 0;
        // The call fills in the name and returns the segments that carry it. It runs once, before
        // the first pass through the loop, so the name is ready for the comparison inside.
        for (int segment : SpinWheelSystem::RewardBand(c.r, name)) {
            EXPECT_EQ(std::string(SpinWheelSystem::OuterPrizes[static_cast<size_t>(segment)]), name);
        }
        for (int segment : SpinWheelSystem::MultiplierBand(c.r, multiplier)) {
            EXPECT_EQ(SpinWheelSystem::InnerPrizes[static_cast<size_t>(segment)], multiplier);
        }
        EXPECT_EQ(name, c.reward);
        EXPECT_EQ(multiplier, c.multiplier);
    }
}

// The tutorial spin doesn't draw: it stops at outer segment 10 and inner segment 8. The store
// starts empty, so a balance of 5 after two claims and a close check proves that later attempts
// add nothing.
TEST_F(SpinWheelFixture, TheFreeTutorialSpinStopsAtItsFixedSegmentsAndPaysFiveCoinsOnce) {
    EXPECT_EQ(system->PlayButtonAdText->GetText(), "");
    system->ShowSpinRV();
    Turn();
    EXPECT_EQ(system->outerIndex, 10);
    EXPECT_EQ(system->innerIndex, 8);
    EXPECT_FALSE(tutorial.GetValue());
    EXPECT_EQ(system->RewardText->GetText(), "5 Coins");
    system->ClaimRewardButtonPressed();
    system->ClaimRewardButtonPressed();
    system->CheckForCloseView();
    EXPECT_EQ(coins.GetValue(), 5) << "paid once";
    EXPECT_EQ(spins, 1);
    // The wheels rest with the drawn segments under the pointer, the inner one turning the other way.
    EXPECT_NEAR(std::fmod(std::fmod(outer->GetObject()->LocalRotation(), 360.0f) + 360.0f, 360.0f), 300.0f, 0.01f);
    // A segment is 30 degrees wide, so segment 10 rests at 300 and segment 8 at 240. The inner
    // wheel can end on a negative angle; adding 360 and taking the remainder again turns -120 into
    // 240.
    EXPECT_NEAR(std::fmod(std::fmod(inner->GetObject()->LocalRotation(), 360.0f) + 360.0f, 360.0f), 240.0f, 0.01f);
}

// The coin payout is not the label times the multiplier: Coins 20 with 10 pays 100, not 200. Hint
// pays its multiplier, here 3, into the magnet stock, which is the one wired as HintCount.
TEST_F(SpinWheelFixture, PayoutsAndTheirTexts) {
    struct Case {
        const char* name;
        int multiplier;
        const char* text;
        int coins, magnets;
    } cases[] = {{"Coins 20", 10, "100 Coins", 100, 0}, {"Hint", 3, "3 Hint", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coins.SetValue(0);
        magnets.SetValue(0);
        system->selectedRewardName = c.name;
        system->selectedRewardMultiplier = c.multiplier;
        system->SetRewardIconAndText();
        // No wheel turns in this test, so the state after a spin is set by hand. It is set again
        // for each case because a claim pays once.
        system->hasSpun = true;
        system->canPressBackbutton = true;
        system->ClaimRewardButtonPressed();
        EXPECT_EQ(system->RewardText->GetText(), c.text);
        EXPECT_EQ(coins.GetValue(), c.coins);
        EXPECT_EQ(magnets.GetValue(), c.magnets);
    }
}

// The wheel rests at -90 degrees when the spin begins. After a tiny step it must still be within
// one degree of that, which rules out a visible jump to another angle. It then stops at segment 3,
// that is 3 * 30 = 90 degrees.
TEST_F(SpinWheelFixture, AWheelTurningBackwardsStartsWhereItRests) {
    inner->GetObject()->SetLocalRotation(-90.0f);
    inner->SpinTheWheel(3.0f, 3, -1);
    rt.Step(0.0001f);
    EXPECT_NEAR(inner->GetObject()->LocalRotation(), -90.0f, 1.0f);
    Turn();
    EXPECT_NEAR(std::fmod(std::fmod(inner->GetObject()->LocalRotation(), 360.0f) + 360.0f, 360.0f), 90.0f, 0.01f);
}

// The wait of 300 seconds applies to premium players alone. After 55 seconds 245 remain, shown as
// 4:05 with the seconds padded to two digits. At exactly 300 seconds the wait is over.
TEST_F(SpinWheelFixture, ThePremiumCooldown) {
    QM::SpinWheel::SpinWheelCooldown timer;
    Keel::Variables::Bool premium;
    timer.PremiumUser = &premium;
    timer.CooldownTimer = 300;
    // The timer belongs to no scene object here, so the test makes this call itself.
    timer.OnEnable();
    timer.SetPreviousTimer();
    EXPECT_FALSE(timer.CoolDownActive()) << "a player who is not premium never waits";
    premium.Value = true;
    timer.SetPreviousTimer();
    Clock() = Clock().AddSeconds(55);
    EXPECT_TRUE(timer.CoolDownActive());
    EXPECT_EQ(timer.GetTimerLeft(), "4:05");
    Clock() = Clock().AddSeconds(245);
    EXPECT_FALSE(timer.CoolDownActive());
}

} // namespace
