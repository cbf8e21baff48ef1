#pragma once

#include "contracts/ChestSprites.h"
#include "meta/starchest/StarChestRewards.h"

#include <string>
#include <vector>

namespace Engine {
class SpriteRegistry;
}
namespace Keel::Variables {
class Int;
}

namespace QM::Chest {

class StarChestTrack;

struct ChestSpriteInfo {
    ChestType Type = ChestType::Common;
    Engine::SpriteId Sprite = Engine::NoSprite;
    Engine::SpriteId OpenSprite = Engine::NoSprite;
    std::string SpriteName, OpenSpriteName;
};

// The pictures of the star track's chests, by the kind of the current step.
class ChestSpriteSet final : public ChestSprites {
public:
    Keel::Variables::Int* CurrentChestIndex = nullptr;
    StarChestTrack* ChestData = nullptr;
    std::vector<ChestSpriteInfo> SpriteInfos;

    // Content: {"SpriteInfos": [{"Type": "Common", "Sprite": "art/chest_wood", "OpenSprite": "..."}, ...]}.
    void Configure(const nlohmann::json& fields) override;
    void ResolveSprites(Engine::SpriteRegistry& sprites);

    // The closed picture of a kind; the first entry's when no entry has that kind or its picture is empty.
    Engine::SpriteId GetSprite(ChestType chestType) const;
    // The open picture of a kind; none when no entry has that kind.
    Engine::SpriteId GetOpenSprite(ChestType chestType) const;
    // Never fails: any failure of the lookup gives the Common picture.
    Engine::SpriteId GetCurrentChestSprite() const override;
    Engine::SpriteId GetCurrentChestOpenSprite() const;
};

// The card icons of the chest rewards.
class StarChestRewardIcons : public Keel::Asset {
public:
    Engine::SpriteId CoinIcon = Engine::NoSprite, MagnetIcon = Engine::NoSprite, UndoIcon = Engine::NoSprite,
                     ShuffleIcon = Engine::NoSprite, PiggyBoost = Engine::NoSprite,
                     InfiniteLives = Engine::NoSprite, DoubleTilesBoost = Engine::NoSprite;

    void Configure(const nlohmann::json& fields) override;
    void ResolveSprites(Engine::SpriteRegistry& sprites);

private:
    std::vector<std::pair<Engine::SpriteId*, std::string>> names_;
};

} // namespace QM::Chest
