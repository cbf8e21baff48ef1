/*
 * Keeps the tray's tiles in slot order and decides when they shift, merge or fill the tray. A tile
 * is inserted by IncomingTile as its flight begins, CheckTray looks for sets once tiles settle,
 * and TileMerged takes each merged tile out and closes its gap. TrayTiles holds the slot order,
 * _tilesOrder the order of arrival and _reserved the slots promised to tiles that have not come
 * yet. The view is reached through a handle, so the logic also works with no view.
 */
#include "gameplay/tray/TileTray.h"

#include "contracts/CoinSpawn.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/ITileTrayView.h"
#include "gameplay/tray/ITrayGameState.h"

#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cstdlib>

namespace QM::GamePlay {

using Tiles::Tile;

void TileTray::Configure(const nlohmann::json& fields) {
    const std::string asset = name().empty() ? std::string("TileTray") : name();
    Keel::Variables::ReadField(fields, "TrayTemplate", TrayTemplate, asset);
    Keel::Variables::ReadField(fields, "TrayStartPosition", TrayStartPosition, asset);
}

int32_t TileTray::Limit() const {
    return TrayLimit ? TrayLimit->GetValue() : 7;
}
// Tiles still flying in or already merging count too: they are in the list from IncomingTile until
// RemoveTile.
int32_t TileTray::Count() const {
    return TrayTiles ? static_cast<int32_t>(TrayTiles->Count()) : 0;
}

void TileTray::CreateTray(ITrayGameState* gameState) {
    _gameState = gameState;
    // The previous view goes before a new one is made, so the tray never has two. If no template
    // can be instantiated, the game state is still set and the tray runs without a view.
    DestroyTray();
    if (!Templates) {
        return;
    }
    Engine::Object* view = Templates->Instantiate(TrayTemplate, ViewParent);
    if (!view) {
        return;
    }
    _trayViewObject = view->GetHandle();
    _trayView = view->GetComponentInChildren<ITileTrayView>(true);
}

void TileTray::DestroyTray() {
    if (Engine::Object* view = _trayViewObject.Get()) {
        view->Destroy();
    }
    _trayViewObject.Reset();
    _trayView = nullptr;
}

// Ask here each time instead of using _trayView directly: the raw pointer does not show that its
// object has gone or is about to be destroyed.
ITileTrayView* TileTray::GetTileTrayView() const {
    if (!_trayViewObject || _trayViewObject->IsDestroyPending()) {
        return nullptr;
    }
    return _trayView;
}

void TileTray::Reset() {
    if (TrayTiles) {
        TrayTiles->Clear();
    }
    _tilesOrder.clear();
    _reserved.clear();
}

void TileTray::Show() {
    if (ITileTrayView* view = GetTileTrayView()) {
        view->Show();
    }
    // The tile count may already call for the alert when the view appears, so it is checked
    // without waiting for the next arrival.
    CheckTrayAlertState();
}

void TileTray::Hide() {
    if (ITileTrayView* view = GetTileTrayView()) {
        view->Hide();
    }
    // A check still waiting could light the alert again on a tray that has just been hidden.
    _delayTween.Kill();
}

void TileTray::GameStatePaused() {
    if (!TrayTiles) {
        return;
    }
    for (Tile* t : TrayTiles->list) {
        if (auto state = t ? t->StatePtr() : nullptr) {
            state->OnGameStatePause();
        }
    }
}

void TileTray::ReturnAllTiles() {
    if (!TrayTiles) {
        return;
    }
    // Each undo leaves the tray at once, so walk a copy from the last slot down.
    std::vector<Tile*> tiles = TrayTiles->list;
    // RemoveTile shifts the tiles behind the gap. Going from the back leaves none behind it, so no
    // tile gets a move just before its own undo.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        if (auto state = (*it)->StatePtr()) {
            state->PowerUpUndo();
        }
    }
}

Engine::Vec3 TileTray::IncomingTile(Tile* tile) {
    // The reservation turns into a real place. Kept, it would make the tile count twice in
    // GetRemainingSlots.
    if (auto r = std::find(_reserved.begin(), _reserved.end(), tile); r != _reserved.end()) {
        _reserved.erase(r);
    }
    // This has already sent the later tiles one slot on, so the insertion must follow at the same
    // index. The limit is not checked here: callers ask for free slots beforehand.
    const int32_t index = GetIndexInTray(tile);
    if (TrayTiles) {
        TrayTiles->list.insert(TrayTiles->list.begin() + index, tile);
    }
    _tilesOrder.push_back(tile);
    // A running delay is not restarted, so tiles arriving in a burst share one check, 1.5 seconds
    // after the first of them.
    if (!_delayTween.IsPlaying() && Runtime) {
        _delayTween = Engine::Tweens::DelayedCall(Engine::TweenSystem::Of(*Runtime), AlertCheckDelay, [this] {
                          CheckTrayAlertState();
                      }).SetRealTime();
    }
    return PositionAtIndex(index, tile->TileUnitSize());
}

// Finds the slot and also makes room for it, so call it only when the tile is really inserted
// afterwards. For a tray A A B C and a new A, the last match is at 1: B is sent to slot 3, C to
// slot 4, and 2 is returned. Without a match nothing moves and the tile goes to the end.
int32_t TileTray::GetIndexInTray(Tile* tile) {
    const int32_t count = Count();
    int32_t a = -1;
    for (int32_t i = count - 1; i >= 0; --i) {
        if (TrayTiles->list[static_cast<size_t>(i)]->CompareTile(*tile)) {
            a = i;
            break;
        }
    }
    if (a < 0) {
        return count;
    }
    for (int32_t j = a + 1; j < count; ++j) {
        Tile* other = TrayTiles->list[static_cast<size_t>(j)];
        if (auto state = other->StatePtr()) {
            state->MoveInTray(PositionAtIndex(j + 1, other->TileUnitSize()));
        }
    }
    return a + 1;
}

void TileTray::CheckTray() {
    // A merge will free slots, so the tray cannot be judged full in the same check.
    if (SearchForMerge()) {
        return;
    }
    if (Count() < Limit()) {
        return;
    }
    // A full tray is reported only when every tile has settled. One that is still moving may
    // complete a set, and one that is merging is about to leave.
    for (Tile* t : TrayTiles->list) {
        Tiles::StateMachine::TileState* state = t->State();
        if (!state || state->IsMerging() || !state->CanMerge()) {
            return;
        }
    }
    if (_gameState) {
        _gameState->TileTrayFull();
    }
}

// Groups the mergeable tiles by type in slot order, then merges the first three of each group. A A
// B A gives A three tiles and B one, so only A merges; six of one type need two searches.
bool TileTray::SearchForMerge() {
    if (!TrayTiles) {
        return false;
    }
    size_t groupCount = 0;
    for (Tile* t : TrayTiles->list) {
        Tiles::StateMachine::TileState* state = t->State();
        if (!state || !state->CanMerge()) {
            continue;
        }
        Tiles::TileType* type = t->GetTileType();
        size_t g = 0;
        while (g < groupCount && groupsScratch_[g].first != type) {
            ++g;
        }
        // Only the first groupCount entries belong to this search. Those beyond hold leftovers of
        // earlier ones, so an entry is cleared when it is taken into use, which keeps its memory.
        if (g == groupCount) {
            if (groupCount == groupsScratch_.size()) {
                groupsScratch_.emplace_back();
            }
            groupsScratch_[g].first = type;
            groupsScratch_[g].second.clear();
            ++groupCount;
        }
        groupsScratch_[g].second.push_back(t);
    }
    bool merged = false;
    for (size_t g = 0; g < groupCount; ++g) {
        // Copy the three out first: raising the events may reach code that asks the tray again.
        if (groupsScratch_[g].second.size() < 3) {
            continue;
        }
        Tile* set[3] = {groupsScratch_[g].second[0], groupsScratch_[g].second[1], groupsScratch_[g].second[2]};
        Tiles::TileType* type = groupsScratch_[g].first;
        merged = true;
        for (int i = 0; i < 3; ++i) {
            Tile* tile = set[i];
            TryGiveUnlockedTileCoin(i, tile);
            if (TileHaveMerged) {
                TileHaveMerged->Invoke();
            }
            // Raised once per set, before the third tile is told to merge. The position is that of
            // the second tile, or zero if it has no object.
            if (i == 2 && OnTileMerged) {
                Engine::Vec3 middle = set[1]->GetObject() ? set[1]->GetObject()->Position() : Engine::Vec3{};
                OnTileMerged->Raise(TileCollectData(type, middle));
            }
            tile->Merge(i);
            // The tile stays in TrayTiles until TileMerged, but leaves the arrival order now, so
            // GetLastTileIn cannot offer a tile that is merging.
            if (auto it = std::find(_tilesOrder.begin(), _tilesOrder.end(), tile); it != _tilesOrder.end()) {
                _tilesOrder.erase(it);
            }
        }
    }
    return merged;
}

// Only the third tile of a set pays out. The amount is cleared on each of the three, so no later
// call can pay it again.
void TileTray::TryGiveUnlockedTileCoin(int i, Tile* tile) {
    if (i == 2 && tile->PiggyCoinOnMerge() > 0) {
        Tiles::TileRef* ref = tile->GetTileRef();
        if (ref && ref->CoinSpawn && tile->GetObject()) {
            ref->CoinSpawn->CreateMergeCoin(tile->GetObject()->Position(), 0.0f, tile->PiggyCoinOnMerge());
        }
    }
    tile->SetPiggyCoinOnMerge(0);
}

void TileTray::TileMerged(Tile* tile) {
    // Removal comes first, so the game state sees the tray without this tile when it is told.
    RemoveTile(tile);
    if (_gameState) {
        _gameState->TileCollected(tile);
    }
}

// Works for a tile missing from either list. When slot 2 of five is removed, the tiles from slots
// 3 and 4 are sent to 2 and 3.
void TileTray::RemoveTile(Tile* tile) {
    if (auto it = std::find(_tilesOrder.begin(), _tilesOrder.end(), tile); it != _tilesOrder.end()) {
        _tilesOrder.erase(it);
    }
    if (!TrayTiles) {
        return;
    }
    const int32_t index = TrayTiles->IndexOf(tile);
    if (index < 0) {
        return;
    }
    TrayTiles->list.erase(TrayTiles->list.begin() + index);
    for (int32_t j = index; j < Count(); ++j) {
        Tile* other = TrayTiles->list[static_cast<size_t>(j)];
        if (auto state = other->StatePtr()) {
            state->MoveInTray(PositionAtIndex(j, other->TileUnitSize()));
        }
    }
    CheckTrayAlertState();
}

// Reserved slots count as taken: a limit of 7 with four tiles and two reservations leaves 1.
int32_t TileTray::GetRemainingSlots() const {
    return Limit() - Count() - static_cast<int32_t>(_reserved.size());
}

int32_t TileTray::GetAvailableSlotCount() const {
    return Limit() - Count() - static_cast<int32_t>(_reserved.size());
}

void TileTray::ReserveSlot(Tile* tile) {
    // A repeated request for the same tile is ignored, so it never holds more than one slot.
    if (tile && std::find(_reserved.begin(), _reserved.end(), tile) == _reserved.end()) {
        _reserved.push_back(tile);
    }
}

int32_t TileTray::TileInTrayCount() const {
    return Count();
}

Engine::Vec3 TileTray::TrayWorldPosition() {
    return PositionAtIndex(0, 0.0f);
}

Engine::Vec3 TileTray::PositionAtIndex(int32_t index, float tileSize) {
    if (ITileTrayView* view = GetTileTrayView()) {
        // The height is written back to the field, so the last known one still serves when the
        // view is gone.
        TrayStartPosition.y = view->TrayYForTiles();
    }
    const float i = static_cast<float>(index);
    // Each slot steps 0.01 in z so that neighbours do not share a depth. From the default start,
    // index 3 and size 1 give x = 0 and z = -40.03.
    return {TrayStartPosition.x + i * tileSize, TrayStartPosition.y, TrayStartPosition.z - 0.01f * i};
}

bool TileTray::ContainsElement(const Tiles::TileType* tileType) const {
    return GetCountOfElement(tileType) > 0;
}

int32_t TileTray::GetCountOfElement(const Tiles::TileType* tileType) const {
    if (!TrayTiles) {
        return 0;
    }
    return static_cast<int32_t>(std::count_if(TrayTiles->list.begin(), TrayTiles->list.end(),
                                              [tileType](const Tile* t) { return t->GetTileType() == tileType; }));
}

bool TileTray::CanTileBeAdded(const Tiles::TileType* tileType) const {
    // Room is needed for the rest of the set: with none of the type in the tray three slots must
    // be free, with two of them one is enough.
    return GetRemainingSlots() >= std::abs(GetCountOfElement(tileType) - 3);
}

Tile* TileTray::GetLastTileIn() const {
    if (_tilesOrder.empty()) {
        return nullptr;
    }
    Tile* t = _tilesOrder.back();
    // Three or more of the type mean that a set is due to merge, so its latest tile is not handed
    // out.
    if (GetCountOfElement(t->GetTileType()) > 2) {
        return nullptr;
    }
    return t;
}

std::vector<int32_t> TileTray::TileBoardIndices() const {
    std::vector<int32_t> out;
    if (TrayTiles) {
        for (const Tile* t : TrayTiles->list) {
            out.push_back(t->BoardIndex());
        }
    }
    return out;
}

bool TileTray::HasExtraSlot() const {
    return Limit() == 8;
}

void TileTray::ExtraSlotRvStateCheck() {
    if (ITileTrayView* view = GetTileTrayView()) {
        view->ExtraSlotRvCheck();
    }
}

void TileTray::ExtraSlotFromResumeGameState() {
    if (ITileTrayView* view = GetTileTrayView()) {
        view->GetExtraSlotResumeState();
    }
}

void TileTray::CheckTrayAlertState() {
    ITileTrayView* view = GetTileTrayView();
    if (!view) {
        return;
    }
    // Exactly one free slot lights the alert. With a limit of 7 it is on at six tiles and off at
    // five or seven; reservations are not counted.
    if (Limit() == Count() + 1) {
        view->StartTrayAlert();
    } else {
        view->StopTrayAlert();
    }
}

} // namespace QM::GamePlay
