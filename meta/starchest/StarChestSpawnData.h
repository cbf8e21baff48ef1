#pragma once

#include "core/events/GameEvent.h"
#include "core/ui/UICloseReasons.h"
#include "engine/render/DrawList.h"
#include "meta/starchest/StarChestRewards.h"

#include <cstdint>
#include <string>

namespace Engine {
class SpriteRegistry;
}

namespace QM::Chest {

// Which kind of standalone chest a reveal opens.
enum class ChestCategory : int32_t { DailyChallenge = 0, Jigsaw = 1, DailyLogin = 2, TilePack = 3 };

// What a chest reveal is asked to open. One shared record is read by the reveal (the view spawner copies each
// request into it); every standalone-chest request carries a new one.
class StarChestSpawnData : public Keel::Asset {
public:
    static constexpr const char* LevelCompletePlacement = "Chest_LevelComplete";

    ChestType Type = ChestType::Common;
    // True marks the star-track chest.
    bool IsRVChest = true;
    // Where granted coins are reported, and the reward name of the chest's analytics report.
    std::string CoinPlacement = LevelCompletePlacement;
    // Read only by the reveal's early end.
    UICloseReasons CloseReason = UICloseReasons::ResumeAny;
    ChestCategory Category = ChestCategory::DailyChallenge;
    Engine::SpriteId CopperChestSprite = Engine::NoSprite, CopperChestOpenedSprite = Engine::NoSprite;
    Engine::SpriteId SilverChestSprite = Engine::NoSprite, SilverChestOpenedSprite = Engine::NoSprite;
    Engine::SpriteId GoldChestSprite = Engine::NoSprite, GoldChestOpenedSprite = Engine::NoSprite;

    StarChestSpawnData() = default;
    StarChestSpawnData(bool isRvChestEnabled, ChestType type, std::string coinPlacement, UICloseReasons closeReason,
                       ChestCategory category)
        : Type(type), IsRVChest(isRvChestEnabled), CoinPlacement(std::move(coinPlacement)), CloseReason(closeReason),
          Category(category) {}

    void ResetPlacement() { CoinPlacement = LevelCompletePlacement; }
    Engine::SpriteId GetCurrentChestClosedSprite() const {
        return Type == ChestType::Epic ? GoldChestSprite : Type == ChestType::Rare ? SilverChestSprite
                                                                                   : CopperChestSprite;
    }
    Engine::SpriteId GetCurrentChestOpenedSprite() const {
        return Type == ChestType::Epic ? GoldChestOpenedSprite
               : Type == ChestType::Rare ? SilverChestOpenedSprite
                                         : CopperChestOpenedSprite;
    }
    // The six pictures of the kinds, by art name.
    void ResolveSprites(Engine::SpriteRegistry& sprites);
};

class GameEventWithStarChestSpawnData : public Keel::Events::GameEventWithParam<StarChestSpawnData> {
public:
    void Raise(const StarChestSpawnData& data) override { GameEventWithParam<StarChestSpawnData>::Raise(data); }
};

} // namespace QM::Chest
