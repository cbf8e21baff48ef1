/*
 * Builds the world that the live events tests run in and takes it down again. SetUp puts an empty
 * store and a settable clock behind the global services, then wires variables, events and rewards
 * into the calendar by address. AddEvent turns a short spec into a complete event with tile and
 * config, after which a test calls Initialize and reads results through the small helpers at the
 * end. TearDown clears the global hooks, since they would otherwise outlast the members they refer
 * to.
 */
#pragma once

#include "contracts/RewardHandler.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/variables/DBManager.h"
#include "core/variables/Database.h"
#include "engine/Runtime.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tray/TileCollectData.h"
#include "live/liveops/LiveOpsCalendar.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A calendar over an in-memory store with a clock the test sets, one reward ladder of 10, 20 and 30 tiles and a
// plain coin, magnet, shuffle and undo stock behind the rewards handler.
class LiveOpsFixture : public ::testing::Test {
protected:
    using DateTime = ExtensionMethods::DateTime;

    // The database is global, so it is reset before the new store goes in and no value from an
    // earlier test can be read.
    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        Clock() = DateTime::FromParts(2026, 5, 10, 12, 0, 0);
        // The lambda captures nothing and can reach the time because Clock() is static.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock([] { return Clock(); });
        level.Value = 15;
        // In each step the fourth number is its own tile count and the fifth the running sum: 10,
        // then 10 + 20 = 30, then 30 + 30 = 60. A test that changes the ladder should keep the two
        // in line.
        ladder.rewardsList = {
            {1, &coinType, 50, 10, 10, true}, {2, &magnetType, 2, 20, 30, false}, {3, &coinType, 75, 30, 60, false}};
        coins.Key = "Coins";
        magnet.Key = "Magnet";
        shuffle.Key = "Shuffle";
        undo.Key = "Undo";
        rewards.CoinsReward = &coinType;
        rewards.MagnetReward = &magnetType;
        rewards.ShuffleReward = &shuffleType;
        rewards.UndoReward = &undoType;
        rewards.Coins = &coins;
        rewards.Magnet = &magnet;
        rewards.Shuffle = &shuffle;
        rewards.Undo = &undo;
        // The context holds addresses of fixture members, and AddEventTo hands it to each config
        // it builds.
        context.GameLevel = &level;
        context.EventInviteShow = &inviteShow;
        context.EventEndShow = &endShow;
        context.EventRewardShow = &rewardShow;
        calendar.GameLevel = &level;
        calendar.OnTileCollect = &merged;
        calendar.ShowLevelCompletePanel = &levelCompletePanel;
        calendar.IsDoubleTilesBonusActive = &doubleTiles;
        calendar.RewardHandler = &rewards;
    }
    // Handlers are removed first, while the events they listen to still exist. Two of the clocks
    // cleared here are not set by SetUp; clearing them too keeps a test's calendar from lending
    // its time to the next test.
    void TearDown() override {
        calendar.EventsUnsubscribe();
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(nullptr);
        ExtensionMethods::DateTimeExtensions::SetLiveOpsClock(nullptr);
        QM::LiveOps::LiveOpsBaseEvent::SetClock(nullptr);
        Keel::Variables::DBManager::Reset();
    }

    // One value shared by all tests of the program, which is why SetUp has to set it anew.
    static DateTime& Clock() {
        static DateTime clock;
        return clock;
    }
    // The hour defaults to noon, so a test about a midnight border has to pass the hour 0 itself.
    static void SetClock(int y, int m, int d, int h = 12, int min = 0, int s = 0) {
        Clock() = DateTime::FromParts(y, m, d, h, min, s);
    }

    // Tests fill this by position: asset, day, month, year, length in days, then the monthly,
    // yearly and special flags. Swapping two flags still compiles.
    struct EventSpec {
        std::string asset;
        int day = 1, month = 1, year = 2026;
        double days = 10.0;
        bool monthly = false, yearly = false, special = false;
        QM::Tiles::TileType* tile = nullptr;
    };

    // Adds an event with its own config and tile entry; answers the event.
    QM::LiveOps::LiveOpsBaseEvent* AddEvent(const EventSpec& spec) { return AddEventTo(calendar, spec); }
    // The parameter hides the member of the same name, so tile, config and event all go to the
    // calendar passed in. Nothing becomes current here; that takes Initialize.
    QM::LiveOps::LiveOpsBaseEvent* AddEventTo(QM::LiveOps::LiveOpsCalendar& calendar, const EventSpec& spec) {
        auto tileType = std::make_unique<QM::Tiles::TileType>();
        tileType->SetName(spec.asset + "Picture");
        // The raw pointer is taken before the owner moves into the list below. It stays valid when
        // that list grows, because the type itself lives on the heap.
        QM::Tiles::TileType* type = spec.tile ? spec.tile : tileType.get();
        types.push_back(std::move(tileType));
        auto tile = std::make_unique<QM::LiveOps::EventTile>();
        tile->TileType = type;
        tile->TileName = "EGG";
        tile->TileBG = 7;
        auto event = std::make_unique<QM::LiveOps::LiveOpsBaseEvent>();
        event->SetName(spec.asset);
        event->eventName = "Event";
        event->startDate = {spec.day, spec.month, spec.year};
        // Fractions of a day are allowed: 0.5 becomes 43200 seconds.
        event->duration = spec.days * 86400.0;
        event->isMonthlyEvent = spec.monthly;
        event->isYearlyEvent = spec.yearly;
        event->isSpecialEvent = spec.special;
        event->canTriggerInApp = true;
        event->configPath = "LiveOps/" + spec.asset;
        event->eventTile = calendar.Keep(std::move(tile));
        // Comes after both names are set, because the event's keys are built from them.
        event->Initialize(event->startDate, event->duration);
        auto config = std::make_unique<QM::LiveOps::LiveOpsCollectTileConfig>();
        config->SetName(spec.asset + "Config");
        config->Context = &context;
        auto entry = std::make_unique<QM::LiveOps::LiveOpsCollectTileConfig::Entry>();
        entry->tileType = type;
        entry->rewards = &ladder;
        config->entries.push_back(std::move(entry));
        // Event and config find each other through this path, so both must use the same string.
        calendar.AddConfig(event->configPath, std::move(config));
        // Taken before the move empties the unique_ptr; the calendar owns the event from then on.
        QM::LiveOps::LiveOpsBaseEvent* raw = event.get();
        calendar.AddEvent(std::move(event));
        return raw;
    }

    std::vector<std::string> Current() const {
        std::vector<std::string> names;
        for (auto* e : calendar.currentEvents)
            names.push_back(e->name());
        return names;
    }

    QM::LiveOps::LiveOpsCollectTileConfig* First() { return calendar.FirstConfig(); }
    // Dereferences the first config and its entry without a check, so an event must already be
    // current.
    QM::LiveOps::LiveOpsCollectTileConfig::Entry& Counters() { return *First()->EventEntry(); }
    // Reads the database directly, which shows what was really stored and not what a counter
    // object holds.
    int Stored(const std::string& key) { return Keel::Variables::DBManager::GetDatabase().GetInt(key); }
    bool Has(const std::string& key) { return Keel::Variables::DBManager::GetDatabase().HasKey(key); }

    Platform::MemoryPreferenceStore store;
    Keel::Variables::Int level;
    Keel::Events::GameEvent inviteShow, endShow, rewardShow, levelCompletePanel;
    QM::GamePlay::GameEventWithTileCollect merged;
    Keel::Variables::BoolWithEvent doubleTiles;
    QM::Monetization::IAPRewardType coinType, magnetType, shuffleType, undoType;
    QM::Inventory::Coin coins;
    QM::Inventory::DBPowerUp magnet, shuffle, undo;
    QM::Monetization::RewardHandler rewards;
    QM::Meta::TileCollectionRewards ladder;
    QM::LiveOps::LiveOpsContext context;
    // Declared after the variables, events and rewards whose addresses it holds, so it is
    // destroyed before them.
    QM::LiveOps::LiveOpsCalendar calendar;
    std::vector<std::unique_ptr<QM::Tiles::TileType>> types;
};
