/*
 * Gives the lives tests a full set of lives objects whose saved values and time are under the
 * test's control. SetUp installs the store and the clock before it builds `Lives`, because that
 * constructor starts the system at once. Time can pass in two ways: Wait moves the clock and sends
 * ticks, while Reopen moves it with no lives alive, so the start-up catch-up alone has to account
 * for the gap.
 */
#pragma once

#include "core/helpers/DateTimeExtensions.h"
#include "core/variables/DBManager.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

// The lives wired as the game wires them, over an in-memory store and a clock the test moves. `Reopen` builds
// them again over the same store, as a new run of the game would.
class LivesFixture : public ::testing::Test {
protected:
    static constexpr int32_t Period = 1800;
    // Marks an idle timer. Both saved dates default to it, so an empty store starts with nothing
    // running.
    static constexpr int32_t NoDate = INT32_MIN;

    struct Lives {
        Keel::Variables::DBInt count, refill, infiniteEnd;
        Keel::Variables::Int max, counter, refillCost;
        Keel::Variables::Bool deducted;
        Keel::Variables::BoolWithEvent infiniteBonus;
        Keel::Events::GameEvent tick;
        QM::Meta::LimitedEnergySO limitedSO;
        QM::Meta::InfiniteEnergySO infiniteSO;
        QM::Meta::LimitedEnergyHelper limited;
        QM::Meta::InfiniteEnergyHelper infinite;
        QM::Meta::EnergySystem system;
        int32_t androidDelay = -1;
        int32_t iosDelay = -1;

        Lives() {
            // LivesTest writes these three keys straight into the store, so the names must agree
            // in both places.
            count.Key = "EnergyCount";
            count.DefaultValue = 5;
            refill.Key = "EnergyRefillTime";
            refill.DefaultValue = NoDate;
            infiniteEnd.Key = "InfiniteEnergyEndTime";
            infiniteEnd.DefaultValue = NoDate;
            count.OnEnable();
            refill.OnEnable();
            infiniteEnd.OnEnable();
            max.Value = 5;
            refillCost.Value = 900;
            limitedSO.MaxEnergyCount = &max;
            limitedSO.TimePerEnergyRefresh = Period;
            limitedSO.EnergyRefillCoinCost = &refillCost;
            infiniteSO._infiniteTimeLimit = 3600;
            limited.LimitedEnergySO = &limitedSO;
            limited.EnergySystem = &system;
            limited.NextRefillCounter = &counter;
            limited.IsEnergyDeductedAtStart = &deducted;
            limited.TimeMachineTick = &tick;
            // These callbacks and the pointers around them refer to this very object, so a `Lives`
            // must stay at one address; the fixture holds it by unique_ptr.
            limited.RefillAndroidNotification = [this](int32_t d) { androidDelay = d; };
            limited.RefillIOSNotification = [this](int32_t d) { iosDelay = d; };
            infinite.InfiniteEnergySO = &infiniteSO;
            infinite.EnergySystem = &system;
            infinite.TimeMachineTick = &tick;
            system.LimitedEnergyHelper = &limited;
            system.InfiniteEnergyHelper = &infinite;
            system.EnergyCount = &count;
            system.MaxEnergyCount = &max;
            system.EnergyRefillTime = &refill;
            system.InfiniteEnergyEndTime = &infiniteEnd;
            system.IsInfiniteLivesBonusActive = &infiniteBonus;
            system.RegisterListeners();
            system.Initialize();
        }
        // The listeners come off while the variables and the tick still exist.
        ~Lives() { system.UnRegisterListeners(); }
        // Leaves the clock where it is; Wait moves both.
        void Tick(int seconds = 1) {
            for (int i = 0; i < seconds; ++i)
                tick.Invoke();
        }
    };

    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        // The function reads `now` at each call, so a test changes the time by changing that
        // number alone.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(
            [this] { return ExtensionMethods::DateTime::FromUnixSeconds(now); });
        lives = std::make_unique<Lives>();
    }
    void TearDown() override {
        lives.reset();
        // The clock function holds a pointer to this fixture and must not outlast it.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock({});
        Keel::Variables::DBManager::Reset();
    }
    // The game closes and opens again (the device clock moved by `away` seconds in between).
    void Reopen(int64_t away = 0) {
        // The old run ends before the new one is built, so two sets of listeners never coexist. A
        // negative `away` sets the clock back.
        lives.reset();
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        now += away;
        lives = std::make_unique<Lives>();
    }
    // The clock moves on with the game running: one tick per second.
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the tick, so the handlers see the new second: 1800 s left
            // becomes 1799 after Wait(1).
            now += 1;
            lives->Tick();
        }
    }
    // Sets the saved pair only; tests follow it with Initialize or Reopen so that the counter is
    // worked out anew. The date must fit 32 bits, which allows about 380 million seconds from the
    // starting `now`.
    void SetLives(int count, int64_t refillFromNow) {
        lives->count.SetValue(count);
        lives->refill.SetValue(static_cast<int32_t>(now + refillFromNow));
    }

    Platform::MemoryPreferenceStore store;
    int64_t now = 1767225600;
    std::unique_ptr<Lives> lives;
};
