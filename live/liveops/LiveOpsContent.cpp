/*
 * Turns the parsed event and config JSON into the objects the calendar owns. Configs are added
 * first, because an event is accepted only if the calendar can already load the config at its
 * path. Each item is built inside its own try block: a wrong type, a missing required key or an
 * unknown name throws, the item is logged and left out, and the loop moves on. Tiles, reward
 * tables and sprites come from the caller's lookups, and the result is the number of events added.
 */
#include "live/liveops/LiveOpsContent.h"

#include "engine/Log.h"
#include "live/liveops/LiveOpsCalendar.h"

#include <regex>

namespace QM::LiveOps {
namespace {

using nlohmann::json;

// The whole name has to match, so "Spring_2" passes and "Spring 2" does not. The pattern is static
// and compiled only once.
bool ValidName(const std::string& s) {
    static const std::regex Pattern("[A-Za-z0-9_-]+");
    return !s.empty() && std::regex_match(s, Pattern);
}

// The fallback stands in for an absent key only. A key that is present with an unsuitable type
// makes get throw, which drops the whole item in LoadLiveOpsContent.
template <typename T> T Value(const json& o, const char* key, T fallback) {
    auto it = o.find(key);
    if (it == o.end()) {
        return fallback;
    }
    return it->get<T>();
}

EventDate ReadDate(const json& o) {
    EventDate d;
    d.date = Value<int>(o, "date", 1);
    d.month = Value<int>(o, "month", 1);
    d.year = Value<int>(o, "year", 2026);
    // This is a coarse check that does not know the length of a month: 31 February passes here and
    // is caught by the eventKey test after the event's Initialize.
    if (d.month < 1 || d.month > 12 || d.date < 1 || d.date > 31) {
        throw std::runtime_error("date out of range");
    }
    return d;
}

std::unique_ptr<LiveOpsCollectTileConfig> ReadConfig(const std::string& path, const json& c,
                                                     const LiveOpsContentLookups& lookups) {
    auto config = std::make_unique<LiveOpsCollectTileConfig>();
    config->SetName(Value<std::string>(c, "asset", path));
    config->enableDebugMode = Value<bool>(c, "enableDebugMode", false);
    config->liveOpsRewardLookup = lookups.RewardLookup;
    config->Context = lookups.Context;
    if (auto t = c.find("templates"); t != c.end() && t->is_object()) {
        // The field's current value is the fallback, so a template the JSON does not name keeps
        // the default from the class.
        config->inviteTemplate = Value<std::string>(*t, "invite", config->inviteTemplate);
        config->rewardsTemplate = Value<std::string>(*t, "rewards", config->rewardsTemplate);
        config->mainMenuTemplate = Value<std::string>(*t, "mainMenu", config->mainMenuTemplate);
        config->eventsTabTemplate = Value<std::string>(*t, "eventsTab", config->eventsTabTemplate);
        config->levelCompleteTemplate = Value<std::string>(*t, "levelComplete", config->levelCompleteTemplate);
        config->thankYouTemplate = Value<std::string>(*t, "thankYou", config->thankYouTemplate);
        config->eventIapTemplate = Value<std::string>(*t, "eventIap", config->eventIapTemplate);
    }
    const json& entries = c.at("entries");
    // The order of this list is saved state: an entry's position becomes part of its counter keys,
    // so a new entry belongs at the end if players already have progress.
    for (const json& e : entries) {
        auto entry = std::make_unique<LiveOpsCollectTileConfig::Entry>();
        const std::string picture = e.at("tile").get<std::string>();
        entry->tileType = lookups.EventTileType ? lookups.EventTileType(picture) : nullptr;
        entry->rewards = lookups.RewardTable ? lookups.RewardTable(e.at("rewards").get<std::string>()) : nullptr;
        // An unset lookup gives null just as an unknown name does, so both end here. Later code
        // finds entries by tile type and takes its steps from the reward table.
        if (!entry->tileType || !entry->rewards) {
            throw std::runtime_error("entry " + picture + " names an unknown tile or reward table");
        }
        config->entries.push_back(std::move(entry));
    }
    if (config->entries.empty()) {
        throw std::runtime_error("no entries");
    }
    return config;
}

} // namespace

int LoadLiveOpsContent(LiveOpsCalendar& calendar, const json& events, const json& configs,
                       const LiveOpsContentLookups& lookups) {
    if (configs.is_object()) {
        for (const auto& [path, c] : configs.items()) {
            try {
                // ReadConfig finishes before AddConfig is called, so a config that throws halfway
                // is not added.
                calendar.AddConfig(path, ReadConfig(path, c, lookups));
            } catch (const std::exception& error) {
                Engine::Log::Error("[ERR][LIVEOPS] Config " + path + " is damaged and left out: " + error.what());
            }
        }
    } else {
        Engine::Log::Error("[ERR][LIVEOPS] The event configs are not an object; no event config loaded");
    }
    const json* list = events.is_object() ? &events["events"] : nullptr;
    if (!list || !list->is_array()) {
        Engine::Log::Error("[ERR][LIVEOPS] The event list is missing or damaged; no event loaded");
        return 0;
    }
    int loaded = 0;
    for (const json& e : *list) {
        // Declared outside the try block so that the log line can name the event; "?" remains if
        // the asset name itself could not be read.
        std::string name = "?";
        try {
            name = e.at("asset").get<std::string>();
            if (!ValidName(name)) {
                throw std::runtime_error("bad asset name");
            }
            auto event = std::make_unique<LiveOpsBaseEvent>();
            event->SetName(name);
            event->eventName = e.at("eventName").get<std::string>();
            event->startDate = ReadDate(e.at("startDate"));
            event->duration = e.at("duration").get<double>();
            event->timeBuffer = Value<int>(e, "timeBuffer", 3);
            event->eventConfigID = Value<std::string>(e, "eventConfigID", "");
            event->isYearlyEvent = Value<bool>(e, "isYearlyEvent", false);
            event->isMonthlyEvent = Value<bool>(e, "isMonthlyEvent", false);
            event->isSpecialEvent = Value<bool>(e, "isSpecialEvent", false);
            event->canTriggerInApp = Value<bool>(e, "canTriggerInApp", false);
            event->inAppItem = Value<std::string>(e, "inAppItem", "");
            event->configPath = e.at("configPath").get<std::string>();
            if (!calendar.LoadConfig(event->configPath)) {
                throw std::runtime_error("no config at " + event->configPath);
            }
            const json& t = e.at("eventTile");
            auto tile = std::make_unique<EventTile>();
            tile->SetName(name + "Tile");
            tile->TileName = t.at("TileName").get<std::string>();
            // The lookup must return the same object here as for the config's entries, because
            // EntryFor compares addresses and would otherwise find no entry for the event tile.
            tile->TileType = lookups.EventTileType ? lookups.EventTileType(t.at("tile").get<std::string>()) : nullptr;
            if (!tile->TileType) {
                throw std::runtime_error("the event has no tile");
            }
            const std::string bg = Value<std::string>(t, "TileBG", "");
            tile->TileBG = !bg.empty() && lookups.ArtSprite ? lookups.ArtSprite(bg) : Engine::NoSprite;
            const int mutation = Value<int>(t, "mutation", 0);
            // The range is checked before the cast, so a number such as 3 becomes NONE and not an
            // enum value without a name.
            tile->mutation =
                mutation >= 0 && mutation <= 2 ? static_cast<EventTileMutation>(mutation) : EventTileMutation::NONE;
            // The event holds only a raw pointer; the calendar owns the tile and keeps it even if
            // a later field makes this event fail.
            event->eventTile = calendar.Keep(std::move(tile));
            // The flag and the set are read separately, and TrySetEventSprite needs both before it
            // swaps pictures.
            event->HasTileSet = Value<bool>(e, "HasTileSet", false);
            if (auto s = e.find("tileSet"); s != e.end() && s->is_array()) {
                auto set = std::make_unique<LiveOpsEventTileSet>();
                set->SetName(name + "TileSet");
                for (const json& picture : *s) {
                    set->EventTileSprites.push_back(
                        lookups.EmojiSprite ? lookups.EmojiSprite(picture.get<std::string>()) : Engine::NoSprite);
                }
                event->LiveOpsEventTileSet = calendar.Keep(std::move(set));
            }
            event->Initialize(event->startDate, event->duration);
            // Initialize is expected to fill eventKey; an empty one marks a start day such as 31
            // February.
            if (event->eventKey.empty()) {
                throw std::runtime_error("the start day does not exist in its month");
            }
            // Handing over comes last, so the calendar receives only events that passed each check
            // above, and loaded counts just those.
            calendar.AddEvent(std::move(event));
            ++loaded;
        } catch (const std::exception& error) {
            Engine::Log::Error("[ERR][LIVEOPS] Event " + name + " is damaged and left out: " + error.what());
        }
    }
    return loaded;
}

} // namespace QM::LiveOps
