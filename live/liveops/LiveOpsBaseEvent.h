#pragma once

#include "core/Asset.h"
#include "core/helpers/DateTime.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QM::Tiles {
class TileType;
}

namespace QM::LiveOps {

using ExtensionMethods::DateTime;

// A calendar day as the content gives it; `DateTime` is the moment the window rule computed from it.
struct EventDate {
    int date = 1;
    int month = 1;
    int year = 2026;
    ExtensionMethods::DateTime DateTime = ExtensionMethods::DateTime::MinValue();
};

enum class EventTileMutation : int32_t { REPLACE_HIGHEST_TILE = 0, NONE = 1, REPLACE_LOWEST_TILE = 2 };

// The special tile of an event: which tile image counts, its board background and its name in texts.
class EventTile : public Keel::Asset {
public:
    Engine::SpriteId TileBG = Engine::NoSprite;
    std::string TileName;
    Tiles::TileType* TileType = nullptr;
    EventTileMutation mutation = EventTileMutation::REPLACE_HIGHEST_TILE;
};

// The looks the event tile takes as reward steps are won, first to last.
class LiveOpsEventTileSet : public Keel::Asset {
public:
    std::vector<Engine::SpriteId> EventTileSprites;
};

// When an event runs, which tile it uses and which preference entries hold the player's flags for it. The window
// is closed at both ends: [00:00 of the start day, that moment + duration].
class LiveOpsBaseEvent : public Keel::Asset {
public:
    std::string eventName;
    EventDate startDate;
    double duration = 0.0;
    EventDate endDate;
    int32_t timeBuffer = 3;
    std::string eventConfigID;
    std::string eventKey;
    std::string inviteKey;
    std::string remindMeKey;
    std::string inAppPurchasedKey;
    std::string thankYouKey;
    bool isYearlyEvent = false;
    bool isMonthlyEvent = false;
    bool isSpecialEvent = false;
    bool canTriggerInApp = false;
    std::string inAppItem;
    EventTile* eventTile = nullptr;
    std::string configPath;
    bool HasTileSet = false;
    QM::LiveOps::LiveOpsEventTileSet* LiveOpsEventTileSet = nullptr;

    // The clock the window is measured against (the live-ops clock).
    static void SetClock(DateTime (*clock)());
    static DateTime Clock();

    void Initialize(EventDate eventStartDate, double eventDuration);
    void UpdateEndDateTime(EventDate eventStartDate, double eventDuration);
    void UpdateEventKey();
    virtual void UpdatePrefKeys();
    const std::string& GetResourcesPath() const { return configPath; }
    bool IsEventActive() const;
    bool IsEventActiveAt(DateTime clock) const;
};

int DaysInMonth(int year, int month);

} // namespace QM::LiveOps
