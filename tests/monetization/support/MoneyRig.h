/*
 * Assembles the game's purchase layer for tests, with preferences in memory and a local platform
 * store. A Device holds the state that survives a restart, and a Session built on it wires
 * variables, reward handler, record book and store together by raw pointer. A test builds a
 * Session, calls Boot, then advances the runtime with Frames; ending that Session and building
 * another on the same Device acts as a restart. DBManager and the device clock are process-wide,
 * so two Sessions must not be alive at once.
 */
#pragma once

#include "analytics/AnalyticsSystem.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/inventory/IAPReward.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBManager.h"
#include "core/variables/DBVariables.h"
#include "engine/Runtime.h"
#include "monetization/rewards/RewardHandler.h"
#include "monetization/rewards/TimedBonus.h"
#include "monetization/store/IAPRecordBook.h"
#include "monetization/store/IAPStore.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/sdk/MainLoopQueue.h"
#include "platform/store/LocalPlatformStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace MoneyTest {

inline constexpr float Dt = 1.0f / 60.0f;
inline constexpr int64_t Start = 1767225600; // 2026-01-01 00:00

// What lasts between two runs of the game: the preference store, the platform store's file and the clock.
struct Device {
    Platform::MemoryPreferenceStore prefs;
    std::filesystem::path storeFile;
    // Read again at each clock query, so a test moves time by assigning here, even while a Session
    // is running.
    int64_t now = Start;

    Device() {
        // The object's own address goes into the name, so devices alive together in one process
        // get different files.
        storeFile = std::filesystem::temp_directory_path() /
                    ("qm-money-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json");
        // Clears what an earlier run may have left at this path; removing an absent file is no
        // error.
        std::filesystem::remove(storeFile);
    }
    ~Device() { std::filesystem::remove(storeFile); }
};

// One run of the game's purchase layer: variables, kinds, boosters, rewards handler, record book and store.
struct Session {
    // Must outlive the session, and stays the first member because the platform store's
    // initializer below reads it.
    Device& device;
    Engine::Runtime runtime;
    Platform::MainLoopQueue loop{runtime};
    Platform::Store::LocalPlatformStore platform{loop, device.storeFile};
    QM::Analytics::AnalyticsSystem analytics;

    QM::Monetization::IAPRewardType coinKind, magnetKind, undoKind, shuffleKind, removeAdsKind, premiumSlotKind,
        doubleTilesKind, doublePiggyKind, infiniteLivesKind;
    QM::Inventory::Coin coins;
    QM::Inventory::MagnetPowerUp magnets;
    QM::Inventory::ShufflePowerUp shuffles;
    QM::Inventory::UndoPowerUp undos;
    Keel::Variables::DBInt piggyCoins, lives, level, doubleTilesEnd, piggyEnd, livesEnd;
    Keel::Variables::DBBoolWithEvent removeAds;
    Keel::Variables::DBBool premiumSlot, premiumUser;
    // These plain variables never go through Saved, so they start afresh in each Session, unlike
    // the DB ones.
    Keel::Variables::Bool firebasePremium, doubleTilesActive, piggyActive, livesActive;
    Keel::Variables::Int doubleTilesDuration, piggyDuration, livesDuration, lastAdShow;
    Keel::Variables::String doubleTilesText;
    Keel::Variables::DBFloat totalSpending;
    Keel::Store::IAPRecordsString records;
    Keel::Events::GameEvent saveState, tick;
    int saves = 0;

    QM::Monetization::DoubleTilesTimedBonus doubleTiles;
    QM::Monetization::PiggyBooster piggyBooster;
    QM::Monetization::InfiniteLivesBooster livesBooster;
    QM::Monetization::RewardHandlerImpl rewards;
    Keel::Store::IAPRecordBook book;
    Keel::Store::IAPStore store;

    // Points the global variable manager and clock at the device first, then enables the saved
    // variables, and only then hands out addresses to the boosters, handler and store. The clock,
    // the event subscription and the kind lookup capture this, so a Session must stay where it was
    // built.
    explicit Session(Device& d) : device(d) {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&device.prefs);
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(
            [this]() { return ExtensionMethods::DateTime::FromUnixSeconds(device.now); });
        // Names must match the RewardType strings in the catalogue below, because the lookup finds
        // a kind by name().
        coinKind.SetName("CoinsReward");
        magnetKind.SetName("MagnetReward");
        undoKind.SetName("UndoReward");
        shuffleKind.SetName("ShuffleReward");
        removeAdsKind.SetName("RemoveAdsReward");
        premiumSlotKind.SetName("PremiumSlotReward");
        doubleTilesKind.SetName("DoubleTilesReward");
        doublePiggyKind.SetName("DoublePiggyReward");
        infiniteLivesKind.SetName("InfiniteLivesReward");

        Saved(coins, "Coins");
        Saved(magnets, "Magnets");
        Saved(shuffles, "Shuffles");
        Saved(undos, "Undos");
        Saved(piggyCoins, "PiggyCoins");
        Saved(lives, "Lives");
        Saved(level, "GameLevel");
        Saved(doubleTilesEnd, "DoubleTilesEnd");
        Saved(piggyEnd, "PiggyBoosterEnd");
        Saved(livesEnd, "InfiniteLivesEnd");
        Saved(removeAds, "RemoveAds");
        Saved(premiumSlot, "HasBoughtExtraSlot");
        Saved(premiumUser, "PremiumUser");
        Saved(totalSpending, "TotalSpending");
        Saved(records, "InAppRecords");
        coins.Analytics = &analytics;
        saveState.Subscribe(Keel::Events::GameEventHandler::From(this, 1, [this]() { ++saves; }));

        Booster(doubleTiles, doubleTilesEnd, doubleTilesActive, doubleTilesDuration);
        doubleTiles.RemainingTimeString = &doubleTilesText;
        Booster(piggyBooster, piggyEnd, piggyActive, piggyDuration);
        Booster(livesBooster, livesEnd, livesActive, livesDuration);

        rewards.CoinsReward = &coinKind;
        rewards.MagnetReward = &magnetKind;
        rewards.UndoReward = &undoKind;
        rewards.ShuffleReward = &shuffleKind;
        rewards.RemoveAdsIAP = &removeAdsKind;
        rewards.PremiumSlotIAP = &premiumSlotKind;
        // Easy to mix up: DoubleTiles takes the reward kind, while DoubleTilesTimedBonus takes the
        // booster.
        rewards.DoubleTiles = &doubleTilesKind;
        rewards.DoublePiggyBonus = &doublePiggyKind;
        rewards.InfiniteLivesBonus = &infiniteLivesKind;
        rewards.Coins = &coins;
        rewards.Magnet = &magnets;
        rewards.Shuffle = &shuffles;
        rewards.Undo = &undos;
        rewards.PiggyCoins = &piggyCoins;
        rewards.RemoveAds = &removeAds;
        rewards.PremiumSlot = &premiumSlot;
        rewards.LivesCount = &lives;
        rewards.GameLevel = &level;
        rewards.PiggyBooster = &piggyBooster;
        rewards.DoubleTilesTimedBonus = &doubleTiles;
        rewards.InfiniteLivesBooster = &livesBooster;
        // The boosters hold these same duration objects as BonusDuration, so a value written
        // through either pointer is seen by both.
        rewards.PiggyBoosterDuration = &piggyDuration;
        rewards.InfiniteLivesBoosterDuration = &livesDuration;
        rewards.DoubleTilesBoosterDuration = &doubleTilesDuration;
        rewards.TriggerSaveState = &saveState;
        rewards.Analytics = &analytics;

        book.InAppRecords = &records;
        store.Configure(nlohmann::json::parse(R"({
          "IAPItems": [
            {"SKU": "coin.small", "Title": "Handful of Coins", "Price": 1.99,
             "Rewards": [{"RewardType": "CoinsReward", "Amount": 500}]},
            {"SKU": "bundle.starter", "Title": "Starter Bundle", "Price": 4.99,
             "Rewards": [{"RewardType": "CoinsReward", "Amount": 500}, {"RewardType": "RemoveAdsReward", "Amount": 1},
                         {"RewardType": "DoubleTilesReward", "Amount": 3600}]},
            {"SKU": "removeads", "Title": "Remove Ads", "Price": 2.99, "ProductType": "NonConsumable",
             "Rewards": [{"RewardType": "RemoveAdsReward", "Amount": 1}, {"RewardType": "CoinsReward", "Amount": 300}]}
          ],
          "IAPSourcePlacements": {"Shop": "shop", "MainMenuShop": "main_menu_shop"}
        })"));
        // Maps a catalogue name to this session's own kind object, the same one the handler points
        // to: "CoinsReward" gives &coinKind. An unknown name gives null.
        store.ResolveRewardKinds([this](const std::string& name) -> QM::Monetization::IAPRewardType* {
            for (auto* kind : {&coinKind, &magnetKind, &undoKind, &shuffleKind, &removeAdsKind, &premiumSlotKind,
                               &doubleTilesKind, &doublePiggyKind, &infiniteLivesKind}) {
                if (kind->name() == name) {
                    return kind;
                }
            }
            return nullptr;
        });
        store.IAPRecordBook = &book;
        store.PremiumUser = &premiumUser;
        store.FirebasePremiumUser = &firebasePremium;
        store.LastAdShowTime = &lastAdShow;
        store.RewardHandler = &rewards;
        store.TotalSpending = &totalSpending;
        store.Analytics = &analytics;
        store.Platform = &platform;
        // The platform quotes 4.99 for all four, though the catalogue prices coin.small at 1.99,
        // so a test can tell the two sources apart. mystery.pack is absent from the catalogue.
        for (const char* sku : {"coin.small", "bundle.starter", "removeads", "mystery.pack"}) {
            platform.SetMetadata(sku, {"USD", "4.99", sku});
        }
    }
    // Undoes the process-wide hooks while the members still exist; a clock callback left behind
    // would refer to a dead session.
    ~Session() {
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(nullptr);
        Keel::Variables::DBManager::Reset();
    }

    // Key and reset flag are set before OnEnable, so the variable is enabled with its final
    // settings.
    template <typename V> void Saved(V& v, const std::string& key) {
        v.SetName(key);
        v.Key = key;
        v.ResetToDefaultOnPlay = false;
        v.OnEnable();
    }
    // Only end is a saved variable; active and duration last as long as the Session. All three
    // boosters share one tick event.
    void Booster(QM::Monetization::TimedBonus& b, Keel::Variables::DBInt& end, Keel::Variables::Bool& active,
                 Keel::Variables::Int& duration) {
        b.EndTime = &end;
        b.IsActive = &active;
        b.BonusDuration = &duration;
        b.TimeMachineTick = &tick;
    }

    // Advances the runtime alone: 60 frames step it by one second, while device.now stays put
    // until the test changes it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.Step(Dt);
        }
    }
    // Starts the store and lets its start-up (pending records, restore) run.
    void Boot() {
        // Stepping must follow Initialize, since work queued on the main loop waits for frames;
        // six of them are 0.1 s of runtime.
        store.Initialize();
        Frames(6);
    }
};

// Hears one purchase.
struct Listener : Keel::Store::IItemPurchase {
    int successes = 0;
    int failures = 0;
    // Set by success and failure alike, so read it together with the counters; null until the
    // first outcome. The listener does not own the item.
    Keel::Store::IAPItem* last = nullptr;
    void PurchaseSuccess(Keel::Store::IAPItem* item) override {
        ++successes;
        last = item;
    }
    void PurchaseFail(Keel::Store::IAPItem* item) override {
        ++failures;
        last = item;
    }
};

} // namespace MoneyTest
