/*
 * Queries over a list of tiles that may hold null entries. Images are compared by TileType
 * pointer, and results follow list order except where they are sorted by count.
 */
#include "gameplay/tiles/TileList.h"

#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/statemachine/TileStates.h"

#include <algorithm>

namespace QM::Tiles {

std::vector<std::pair<TileType*, int32_t>> TileList::GetSortedDictionary() const {
    std::vector<std::pair<TileType*, int32_t>> counts;
    for (Tile* t : list) {
        if (!t) {
            continue;
        }
        TileType* type = t->GetTileType();
        // A linear search keeps the entries in order of first occurrence, which the stable sort
        // then preserves among ties. Tiles A, B, B, C give B 2, A 1, C 1. Tiles with a null type
        // are counted together under a null key.
        auto it = std::find_if(counts.begin(), counts.end(), [type](const auto& e) { return e.first == type; });
        if (it == counts.end()) {
            counts.emplace_back(type, 1);
        } else {
            ++it->second;
        }
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return counts;
}

std::vector<TileType*> TileList::GetSortedTileList() const {
    std::vector<TileType*> out;
    for (const auto& e : GetSortedDictionary()) {
        out.push_back(e.first);
    }
    return out;
}

void TileList::ApplyCollectTileBackgroundOnTileType(const TileType* tileType) const {
    for (Tile* t : list) {
        if (t && t->GetTileType() == tileType) {
            t->SetCollectTileBG();
        }
    }
}

std::vector<Tile*> TileList::GetTileForAutoHint(const TileType* type, int32_t count) const {
    std::vector<Tile*> out;
    for (Tile* t : list) {
        // Testing before each tile means a zero or negative count returns an empty list.
        if (static_cast<int32_t>(out.size()) >= count) {
            break;
        }
        if (!t || t->GetTileType() != type || t->MacroState() != TileMacroState::Normal) {
            continue;
        }
        StateMachine::TileState* state = t->State();
        // The cast also accepts classes derived from TileNormal; the tray test rules out a state
        // that reports being in the tray, whatever its class.
        if (!state || state->IsInTray() || !dynamic_cast<StateMachine::TileNormal*>(state)) {
            continue;
        }
        out.push_back(t);
    }
    return out;
}

// Compares pointers, so passing null finds the first empty entry; -1 means no match.
int32_t TileList::IndexOf(const Tile* tile) const {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == tile) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

} // namespace QM::Tiles
