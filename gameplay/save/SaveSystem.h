#pragma once

#include "core/Asset.h"
#include "core/variables/Variables.h"
#include "gameplay/save/NormalStateSave.h"

#include <cstdint>
#include <string>
#include <vector>

class LevelProgressImplementation;

namespace QM::Tiles {
class TileList;
}

namespace QM::GamePlay {

class TileTray;

// The in-progress level save: one JSON text under "GameSaveState" in the preference store, written and removed
// with a flush each time, so that a killed game finds the last save whole (one transaction) or none.
class SaveSystem : public Keel::Asset {
public:
    static constexpr const char* SaveKey = "GameSaveState";

    Keel::Variables::Int* PowerUpUndoUsed = nullptr;
    Keel::Variables::Int* PowerUpHintUsed = nullptr;
    Keel::Variables::Int* PowerUpShuffleUsed = nullptr;
    Tiles::TileList* BoardTiles = nullptr;
    TileTray* Tray = nullptr;
    ::LevelProgressImplementation* LevelProgressImplementation = nullptr;
    Keel::Variables::Float* LevelProgress = nullptr;
    Keel::Variables::Int* StarsAttained = nullptr;

    bool HasSave() const;
    void RemoveSave();
    void Save(const std::vector<int32_t>& collectedTileIndices);
    // The record of the level in play. Tiles whose merge has begun count as collected: they will be gone by
    // the time a resumed level would show them.
    NormalStateSave BuildRecord(const std::vector<int32_t>& collectedTileIndices) const;
    // The stored text, or empty.
    std::string ReadSave() const;
};

} // namespace QM::GamePlay
