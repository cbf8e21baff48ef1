#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QM::GamePlay {

// One tile still on the board or in the tray when the level was saved.
struct SavedTile {
    int32_t BoardIndex = 0;
    int32_t IndexInCollection = 0;
    int32_t IndexOfCollection = 0;
    int32_t MacroState = 0;
    int32_t PiggyCoinOnMerge = 0;
    int32_t PiggyCoinOnCollect = 0;
    int32_t ConnectedTileBoardIndex = -1;
    int32_t ConnectedType = 4;

    bool operator==(const SavedTile&) const = default;
};

// The level in progress as stored under "GameSaveState": its members, in this order, are the stored form.
struct NormalStateSave {
    static constexpr int32_t MacroStateCount = 5;
    static constexpr int32_t ConnectedTypeNone = 4;
    static constexpr int32_t MaxTraySlots = 8;

    std::vector<SavedTile> BoardTiles;
    int32_t PowerUpUndoUsed = 0;
    int32_t PowerUpHintUsed = 0;
    int32_t PowerUpShuffleUsed = 0;
    float LevelProgress = 0.0f;
    int32_t StarsEarned = 0;
    bool HasExtraSlot = false;
    std::vector<int32_t> CollectedTileIndices;
    std::vector<int32_t> TrayTileIndices;

    bool operator==(const NormalStateSave&) const = default;

    std::string ToJson() const;
    // The record of a stored text; none (with the reason) when it is not an object of these members with the
    // right kinds. A member that is missing keeps its default.
    static std::optional<NormalStateSave> FromJson(const std::string& text, std::string* error = nullptr);
    // Why the record cannot describe a board of that many tiles, or empty when it can: every board index is in
    // range and appears once over the board and collected lists, which together cover the board; the tray, the
    // joins, the kinds and the meter hold values the level can take.
    std::string Validate(int32_t boardTileCount) const;
};

} // namespace QM::GamePlay
