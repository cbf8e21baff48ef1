/*
 * Chooses the board tiles a magnet use pulls and sends them off. The search and the pull are
 * separate: FindTilesToPull only reads the tiles and fills the magnet's own lists, while Execute
 * checks that the use can be paid, keeps the found tiles by handle, waits for the base payment and
 * then tells each tile's state to go. Nothing is paid when the search comes back empty.
 */
#include "gameplay/powerups/Magnet.h"

#include "shell/floaters/GenericFloaterSpawnData.h"
#include "core/helpers/ListExtensions.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileState.h"

#include <algorithm>
#include <memory>

namespace QM::GamePlay::PowerUps {

using Tiles::Tile;

namespace {

// A tile without a state gets 0, which the searches below treat as not to be pulled. Among
// positive values the smaller one goes first.
int Priority(const Tile* tile) {
    Tiles::StateMachine::TileState* state = tile->State();
    return state ? state->PowerUpMagnetPriority() : 0;
}

// Tray tiles still on their way in or settled; merging ones are leaving and complete nothing.
bool Counts(const Tile* tile) {
    Tiles::StateMachine::TileState* state = tile->State();
    return state && !state->IsMerging();
}

} // namespace

// Needs BoardTiles set, which FindTilesToPull checks first. On failure `out` is left as it was, so
// the caller's list stays empty between tries.
bool Magnet::Candidates(const Tiles::TileType* type, int needed, std::vector<Tile*>& out) {
    scratch_.clear();
    for (Tile* t : BoardTiles->list) {
        if (t->GetTileType() == type && Priority(t) > 0) {
            scratch_.push_back(t);
        }
    }
    if (static_cast<int>(scratch_.size()) < needed) {
        return false;
    }
    // The stable sort keeps board order among equals: priorities 2, 1, 2, 1 with two needed give
    // the second tile, then the fourth.
    std::stable_sort(scratch_.begin(), scratch_.end(),
                     [](const Tile* a, const Tile* b) { return Priority(a) < Priority(b); });
    out.assign(scratch_.begin(), scratch_.begin() + needed);
    return true;
}

// The returned list is overwritten by the next call, so a caller that waits must copy it.
const std::vector<Tile*>& Magnet::FindTilesToPull() {
    pull_.clear();
    if (!BoardTiles) {
        return pull_;
    }
    if (TrayTiles) {
        for (const Tile* trayTile : TrayTiles->list) {
            if (!Counts(trayTile)) {
                continue;
            }
            const Tiles::TileType* type = trayTile->GetTileType();
            int inTray = 0;
            for (const Tile* t : TrayTiles->list) {
                if (t->GetTileType() == type && Counts(t)) {
                    ++inTray;
                }
            }
            // With A, B, A in the tray, the first A needs one more tile. If the board has none to
            // give, B is tried and needs two.
            const int needed = 3 - inTray;
            // Three or more of the image already count in the tray, so that set needs nothing from
            // the board.
            if (needed <= 0) {
                continue;
            }
            if (Candidates(type, needed, pull_)) {
                return pull_;
            }
        }
    }
    // No set begun in the tray can be completed, so images are counted by the same priority test
    // that Candidates uses.
    counts_.clear();
    for (Tile* t : BoardTiles->list) {
        if (Priority(t) <= 0) {
            continue;
        }
        auto it = std::find_if(counts_.begin(), counts_.end(), [t](const auto& c) { return c.first == t->GetTileType(); });
        if (it == counts_.end()) {
            counts_.emplace_back(t->GetTileType(), 1);
        } else {
            ++it->second;
        }
    }
    images_.clear();
    for (const auto& [type, count] : counts_) {
        if (count >= 3) {
            images_.push_back(type);
        }
    }
    if (images_.empty()) {
        pull_.clear();
        return pull_;
    }
    Keel::LanguageExtensions::ListExtensions::Shuffle(images_);
    if (!Candidates(images_.front(), 3, pull_)) {
        pull_.clear();
    }
    return pull_;
}

Engine::Routine Magnet::Execute() {
    if (!BoardTiles || BoardTiles->Count() == 0) {
        co_return;
    }
    if (!CanUse()) {
        PowerUpRefillViewShow();
        co_return;
    }
    RunningScope running(*this);
    RaiseUsed();
    // Held by handle: the payment may take frames, and a tile may merge away meanwhile.
    std::vector<Engine::Handle<Tile>> tiles;
    // The search comes before the payment, so a use that finds nothing costs nothing.
    for (Tile* t : FindTilesToPull()) {
        tiles.push_back(t->HandleAs<Tile>());
    }
    if (tiles.empty()) {
        if (ShowGenericFloater) {
            ShowGenericFloater->Raise(UI::GenericFloaterSpawnData(FloaterHeight, NoMovesText));
        }
        co_return;
    }
    co_await PowerUp::Execute();
    const int total = static_cast<int>(tiles.size());
    // A tile that is gone is skipped, but the others keep their original index and total.
    for (int k = 0; k < total; ++k) {
        Tile* tile = tiles[static_cast<size_t>(k)].Get();
        if (!tile) {
            continue;
        }
        // The shared pointer keeps the state alive during the call, even if the tile switches to
        // another state in it.
        if (std::shared_ptr<Tiles::StateMachine::TileState> state = tile->StatePtr()) {
            state->PowerUpMagnet(k, total);
        }
    }
}

} // namespace QM::GamePlay::PowerUps
