/*
 * Holds the chest pictures and the reward card icons, and answers which picture the star track
 * should show now. Both classes load in two passes: Configure stores sprite names read from JSON,
 * then ResolveSprites turns those names into ids, so it has to run after Configure. The
 * current-chest lookups read the track index, take that step's chest and pass its kind on to the
 * lookup by kind.
 */
#include "meta/starchest/ChestSpriteSet.h"

#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include "meta/starchest/StarChestTrack.h"

namespace QM::Chest {

// A missing or non-array list leaves the entries as they were, while an array, even an empty one,
// replaces them all.
void ChestSpriteSet::Configure(const nlohmann::json& fields) {
    auto list = fields.find("SpriteInfos");
    if (list == fields.end() || !list->is_array()) {
        return;
    }
    SpriteInfos.clear();
    for (const auto& entry : *list) {
        const auto type = entry.is_object() && entry.contains("Type") ? ReadChestKind(entry["Type"]) : std::nullopt;
        if (!type) {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": a chest picture has no known Type; skipped");
            continue;
        }
        ChestSpriteInfo info;
        info.Type = *type;
        info.SpriteName = entry.value("Sprite", std::string());
        info.OpenSpriteName = entry.value("OpenSprite", std::string());
        SpriteInfos.push_back(std::move(info));
    }
}

void ChestSpriteSet::ResolveSprites(Engine::SpriteRegistry& sprites) {
    for (ChestSpriteInfo& info : SpriteInfos) {
        // An empty name is not interned; it becomes NoSprite, which GetSprite tests for when it
        // falls back to the first entry.
        info.Sprite = info.SpriteName.empty() ? Engine::NoSprite : sprites.Intern(info.SpriteName);
        info.OpenSprite = info.OpenSpriteName.empty() ? Engine::NoSprite : sprites.Intern(info.OpenSpriteName);
    }
    // Runs after the loop because GetSprite reads the ids resolved there. With no entries the
    // member keeps its value, and GetSprite then answers with it for every kind.
    if (!SpriteInfos.empty()) {
        CommonChestSprite = GetSprite(ChestType::Common);
    }
}

Engine::SpriteId ChestSpriteSet::GetSprite(ChestType chestType) const {
    if (SpriteInfos.empty()) {
        return CommonChestSprite;
    }
    // The first entry of a kind wins over later duplicates. With entries for Common and Rare in
    // that order, Epic matches nothing and gets the Common entry's picture.
    for (const ChestSpriteInfo& info : SpriteInfos) {
        if (info.Type == chestType) {
            return info.Sprite != Engine::NoSprite ? info.Sprite : SpriteInfos.front().Sprite;
        }
    }
    return SpriteInfos.front().Sprite;
}

// Unlike GetSprite, this does not fall back to the first entry.
Engine::SpriteId ChestSpriteSet::GetOpenSprite(ChestType chestType) const {
    for (const ChestSpriteInfo& info : SpriteInfos) {
        if (info.Type == chestType) {
            return info.OpenSprite;
        }
    }
    return Engine::NoSprite;
}

Engine::SpriteId ChestSpriteSet::GetCurrentChestSprite() const {
    if (!ChestData || ChestData->SelectedStarChestData.empty()) {
        return GetSprite(ChestType::Common);
    }
    const auto& track = ChestData->SelectedStarChestData;
    int32_t index = CurrentChestIndex ? CurrentChestIndex->GetValue() : 0;
    // An index past the end shows the last step: on a track of 5 steps, index 7 becomes 4. The
    // empty check above must stay, since std::clamp is undefined when its upper bound, here -1, is
    // below the lower one.
    index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(track.size()) - 1);
    const StarChestRewardRef& reward = track[static_cast<size_t>(index)].ChestRewards;
    return reward ? GetSprite(reward->ChestType) : GetSprite(ChestType::Common);
}

Engine::SpriteId ChestSpriteSet::GetCurrentChestOpenSprite() const {
    if (!ChestData) {
        return Engine::NoSprite;
    }
    const int32_t index = CurrentChestIndex ? CurrentChestIndex->GetValue() : 0;
    const StarChestData& step = ChestData->StepAt(index);
    return step.ChestRewards ? GetOpenSprite(step.ChestRewards->ChestType) : Engine::NoSprite;
}

void StarChestRewardIcons::Configure(const nlohmann::json& fields) {
    names_.clear();
    const std::pair<Engine::SpriteId*, const char*> members[] = {
        {&CoinIcon, "CoinIcon"},       {&MagnetIcon, "MagnetIcon"},       {&UndoIcon, "UndoIcon"},
        {&ShuffleIcon, "ShuffleIcon"}, {&PiggyBoost, "PiggyBoost"},       {&InfiniteLives, "InfiniteLives"},
        {&DoubleTilesBoost, "DoubleTilesBoost"}};
    // A key that is absent or not a string adds no name, so that icon keeps its present id.
    for (const auto& [sprite, member] : members) {
        if (auto it = fields.find(member); it != fields.end() && it->is_string()) {
            // The stored pointers lead into this object's own members. A copy of the object would
            // still write to the icons of the one it was copied from.
            names_.emplace_back(sprite, it->get<std::string>());
        }
    }
}

void StarChestRewardIcons::ResolveSprites(Engine::SpriteRegistry& sprites) {
    for (const auto& [sprite, spriteName] : names_) {
        *sprite = sprites.Intern(spriteName);
    }
}

} // namespace QM::Chest
