/*
 * Turns the level in play into a record and keeps it as one text in the database. Save builds the
 * record, converts it to JSON, stores it under SaveKey and flushes. Removing a save stores an
 * empty text instead, which is what HasSave tests against. BuildRecord only reads the linked
 * variables, tray and board, so it can be called without touching the stored save.
 */
#include "gameplay/save/SaveSystem.h"

#include "core/variables/DBManager.h"
#include "core/variables/Database.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileConnectedAnimation.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/TileTray.h"

#include <algorithm>

namespace QM::GamePlay {

using Keel::Variables::DBManager;

// True for any stored text that is not empty; the text is not parsed here, so a true result does
// not promise a readable record.
bool SaveSystem::HasSave() const {
    return !ReadSave().empty();
}

std::string SaveSystem::ReadSave() const {
    return DBManager::GetDatabase().GetString(SaveKey);
}

void SaveSystem::RemoveSave() {
    auto& db = DBManager::GetDatabase();
    db.SetString(SaveKey, "");
    db.Save();
}

namespace {

// The tile must not be null. A tile without a state counts as not merging.
bool HasMergeBegun(const Tiles::Tile* tile) {
    const Tiles::StateMachine::TileState* state = tile->State();
    return state && state->IsMerging();
}

} // namespace

// A variable that is not linked is recorded as zero, and a missing tray as no extra slot and no
// tray tiles.
NormalStateSave SaveSystem::BuildRecord(const std::vector<int32_t>& collectedTileIndices) const {
    NormalStateSave s;
    s.PowerUpUndoUsed = PowerUpUndoUsed ? PowerUpUndoUsed->GetValue() : 0;
    s.PowerUpHintUsed = PowerUpHintUsed ? PowerUpHintUsed->GetValue() : 0;
    s.PowerUpShuffleUsed = PowerUpShuffleUsed ? PowerUpShuffleUsed->GetValue() : 0;
    s.LevelProgress = LevelProgress ? LevelProgress->GetValue() : 0.0f;
    s.StarsEarned = StarsAttained ? StarsAttained->GetValue() : 0;
    s.HasExtraSlot = Tray && Tray->HasExtraSlot();
    s.CollectedTileIndices = collectedTileIndices;
    if (Tray) {
        if (const Tiles::TileList* trayTiles = Tray->InTrayTiles()) {
            for (const Tiles::Tile* t : trayTiles->list) {
                // A merging tile is left out of the tray list because the board loop below records
                // it as collected.
                if (t && !HasMergeBegun(t)) {
                    s.TrayTileIndices.push_back(t->BoardIndex());
                }
            }
        }
    }
    // Without a board list the record still carries the counters, the collected list and the tray.
    if (!BoardTiles) {
        return s;
    }
    for (const Tiles::Tile* tile : BoardTiles->list) {
        if (!tile) {
            continue;
        }
        // The index goes to the collected list instead of the board list, never to both, since
        // Validate wants each board index once over the two.
        if (HasMergeBegun(tile)) {
            s.CollectedTileIndices.push_back(tile->BoardIndex());
            continue;
        }
        SavedTile t;
        t.BoardIndex = tile->BoardIndex();
        t.IndexInCollection = tile->IndexInCollection();
        t.IndexOfCollection = tile->IndexOfCollection();
        t.PiggyCoinOnCollect = tile->PiggyCoinOnCollect();
        t.PiggyCoinOnMerge = tile->PiggyCoinOnMerge();
        t.MacroState = static_cast<int32_t>(tile->MacroState());
        t.ConnectedType = NormalStateSave::ConnectedTypeNone;
        if (const Tiles::TileRef* ref = tile->GetTileRef(); ref && ref->ConnectedTile) {
            t.ConnectedType = static_cast<int32_t>(ref->ConnectedTile->ConnectedType);
        }
        const Tiles::Tile* partner = tile->ConnectedTile();
        // The partner is stored only while the tile is in the Connected state; otherwise the index
        // stays -1 even if a partner pointer is still set.
        if (tile->MacroState() == Tiles::TileMacroState::Connected && partner) {
            t.ConnectedTileBoardIndex = partner->BoardIndex();
        }
        s.BoardTiles.push_back(t);
    }
    return s;
}

void SaveSystem::Save(const std::vector<int32_t>& collectedTileIndices) {
    auto& db = DBManager::GetDatabase();
    db.SetString(SaveKey, BuildRecord(collectedTileIndices).ToJson());
    db.Save();
}

} // namespace QM::GamePlay
