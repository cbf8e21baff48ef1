/*
 * Enumerations that classify tile packs and their ownership state, with explicit int32_t values
 * that pack records hold.
 */
#pragma once

#include <cstdint>

namespace QM::TilePacks {

enum class TilePackCollectionType : int32_t {
    BasePool = 0,
    Zone = 1,
    LiveOps = 2,
    RewardedTiles = 3,
    DailyChallenge = 4
};
enum class TilePackUpgradeType : int32_t { Base = 0, Extension1 = 1, Extension2 = 2 };
enum class TilePackItemState : int32_t { Locked = 0, Available = 1, Active = 2 };

} // namespace QM::TilePacks
