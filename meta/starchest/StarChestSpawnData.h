#pragma once

#include "core/events/GameEvent.h"
#include "core/ui/UICloseReasons.h"

#include <cstdint>
#include <string>

namespace QM::Chest {

enum class StarChestType : int32_t { Common = 0, Rare = 1, Epic = 2 };
enum class StarChestCategory : int32_t { DailyChallenge = 0, Jigsaw = 1, DailyLogin = 2, TilePack = 3, Other = 4 };

// What a chest reveal is asked to show: the shared record the view spawner fills before it opens the chest.
class StarChestSpawnData : public Keel::Asset {
public:
    bool IsRVChest = false;
    StarChestType Type = StarChestType::Common;
    std::string CoinPlacement;
    UICloseReasons CloseReason = UICloseReasons::Home;
    StarChestCategory Category = StarChestCategory::Other;
};

class GameEventWithStarChestSpawnData : public Keel::Events::GameEventWithParam<StarChestSpawnData> {
public:
    void Raise(const StarChestSpawnData& data) override { GameEventWithParam<StarChestSpawnData>::Raise(data); }
};

} // namespace QM::Chest
