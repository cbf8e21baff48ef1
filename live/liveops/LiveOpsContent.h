#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Engine {
class SpriteRegistry;
}
namespace QM::Monetization {
class IAPRewardType;
}
namespace QM::Meta {
class TileCollectionRewards;
}
namespace QM::Tiles {
class TileType;
}

namespace QM::LiveOps {

class LiveOpsCalendar;
struct LiveOpsContext;
class LiveOpsRewardLookup;

// What the event files refer to by name.
struct LiveOpsContentLookups {
    std::function<Tiles::TileType*(const std::string& picture)> EventTileType;
    std::function<int(const std::string& art)> ArtSprite;
    std::function<int(const std::string& emoji)> EmojiSprite;
    std::function<Meta::TileCollectionRewards*(const std::string& table)> RewardTable;
    LiveOpsRewardLookup* RewardLookup = nullptr;
    LiveOpsContext* Context = nullptr;
};

// Reads the calendar's events and their configs. An event or config that is damaged, has no tile or names a
// config that is missing is logged with "[ERR][LIVEOPS]" and left out; the others still load. Answers the
// number of events loaded.
int LoadLiveOpsContent(LiveOpsCalendar& calendar, const nlohmann::json& events, const nlohmann::json& configs,
                       const LiveOpsContentLookups& lookups);

} // namespace QM::LiveOps
