/*
 * Keeps track of which higher tiles lie over a tile and passes changes in that cover to its state
 * machine. Init must come first, since the overlap test reads the layer and rectangle it stores;
 * covers are then linked, and StartStateMachine picks the first state from them. In play,
 * Collected, Undoed and Merge raise events that the tiles beneath have subscribed to. Two lists
 * carry this: _overlappingTiles holds the covers lying there now, _overlappingTilesOriginal those
 * still subscribed to, including collected ones that may come back by undo.
 */
#include "gameplay/tiles/Tile.h"

#include "contracts/LiveOpsSystem.h"
#include "gameplay/tiles/TileConstants.h"
#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tiles/statemachine/TileConnectedStates.h"
#include "gameplay/tiles/statemachine/TileStateMachine.h"
#include "gameplay/tiles/statemachine/TileStates.h"

#include "engine/RoutineScheduler.h"
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace QM::Tiles {

using StateMachine::TileState;

float Tile::TileUnitSize() const {
    return (_ref && _ref->TileConstants) ? _ref->TileConstants->TileUnitSize : 1.0f;
}

TileState* Tile::State() const {
    return (_ref && _ref->StateMachine) ? _ref->StateMachine->State.get() : nullptr;
}

std::shared_ptr<TileState> Tile::StatePtr() const {
    return (_ref && _ref->StateMachine) ? _ref->StateMachine->State : nullptr;
}

// Links this side only; the partner needs its own call. Null clears the link.
void Tile::SetConnectedTile(Tile* partner) {
    connected_ = partner ? partner->HandleAs<Tile>() : Engine::Handle<Tile>();
}

// Resets all of _info, so type, macro state and coin values have to be set afterwards. The object
// must already stand at its board place, because position and rectangle are taken from its local
// position.
void Tile::Init(const Layouts::LayoutTile& layoutTile, int32_t layerIndex, int32_t boardIndex) {
    _info = TileInfo();
    _info.LayerIndex = layerIndex;
    _info.BoardIndex = boardIndex;
    _info.Position = GetObject()->LocalPosition();
    _info.LayoutIndex = layoutTile.index;
    _info.GridPosition = {_info.Position.x, _info.Position.y};
    const float b = (_ref && _ref->TileConstants) ? _ref->TileConstants->TileBoundingSize : 0.75f;
    // A square reaching b to each side of the centre: at (2, 3) with b = 0.75 it spans x 1.25 to
    // 2.75 and y 2.25 to 3.75.
    _info.OverlappingRect = {_info.GridPosition.x - b, _info.GridPosition.y - b, 2.0f * b, 2.0f * b};
}

// A null type clears the picture and sets both indices to -1.
void Tile::SetTileImage(Tiles::TileType* tileType) {
    _info.TileType = tileType;
    _info.IndexInCollection = tileType ? tileType->TileIndex : -1;
    _info.IndexOfCollection = tileType ? tileType->CollectionIndex : -1;
    if (_ref && _ref->Image) {
        _ref->Image->SetSprite(tileType ? tileType->TileSprite : Engine::NoSprite);
    }
    if (_ref && _ref->Bg && _ref->DebugColours() && tileType) {
        Engine::Color c = tileType->BaseColor;
        _ref->Bg->SetColor(c.WithAlpha(_ref->Bg->Alpha()));
    }
    // Has to follow the index assignments above, because the choice of background reads
    // IndexOfCollection.
    TryAssignCorrectBG();
    SetImageCalled = true;
}

// The order sets the priority: a joined tile keeps the connected background even if it is also
// hidden or from collection 2.
void Tile::TryAssignCorrectBG() {
    if (IsConnectedTile()) {
        SetConnectedTileBG();
    } else if (_info.IndexOfCollection == 2) {
        SetLiveOpsBG();
    } else if (_info.MacroState == TileMacroState::Hidden) {
        SetHiddenTileBG();
    } else {
        SetNormalTileBG();
    }
}

void Tile::SetLiveOpsBG() {
    if (_ref && _ref->LiveOpsSystem && _ref->LiveOpsSystem->IsAnyEventActive()) {
        SetTileBG(_ref->LiveOpsSystem->CurrentEventTileBG());
    }
}

void Tile::SetConnectedTileBG() {
    if (_ref) {
        SetTileBG(_ref->ConnectedTileSprite);
    }
}

void Tile::SetHiddenTileBG() {
    if (_ref) {
        SetTileBG(_ref->HiddenTileSprite);
    }
}

void Tile::SetNormalTileBG() {
    if (_ref) {
        SetTileBG(_ref->NormalGameplaySprite);
    }
}

void Tile::SetCollectTileBG() {
    if (_ref) {
        SetTileBG(_ref->DailyChallengeHighlightSprite);
    }
}

// NoSprite is ignored, so a background without a sprite assigned leaves the present one showing.
void Tile::SetTileBG(Engine::SpriteId sprite) {
    if (_ref && _ref->Bg && sprite != Engine::NoSprite) {
        _ref->Bg->SetSprite(sprite);
    }
}

void Tile::StartStateMachine() {
    if (!_ref || !_ref->StateMachine) {
        return;
    }
    StateMachine::TileStateMachine* machine = _ref->StateMachine;
    // Covers must be linked by now, and for a joined tile the partner's too: a pair starts blocked
    // while either half is covered.
    bool covered = HasOverLappingTiles();
    if (_info.MacroState == TileMacroState::Connected) {
        Tile* partner = ConnectedTile();
        covered = covered || (partner && partner->HasOverLappingTiles());
    }
    std::shared_ptr<TileState> first;
    switch (_info.MacroState) {
    case TileMacroState::Jigsaw:
        // The explicit base pointer gives both branches of the conditional a common type.
        first = covered ? std::shared_ptr<TileState>(std::make_shared<StateMachine::TileBlockedJigsaw>(machine, _ref))
                        : std::make_shared<StateMachine::TileNormalJigsaw>(machine, _ref);
        break;
    case TileMacroState::Hidden:
        first = covered ? std::shared_ptr<TileState>(std::make_shared<StateMachine::TileBlockedHidden>(machine, _ref))
                        : std::make_shared<StateMachine::TileNormal>(machine, _ref);
        break;
    case TileMacroState::Coin:
        first = covered ? std::shared_ptr<TileState>(std::make_shared<StateMachine::TileBlockedCoin>(machine, _ref))
                        : std::make_shared<StateMachine::TileNormal>(machine, _ref);
        break;
    case TileMacroState::Connected:
        first = covered
                    ? std::shared_ptr<TileState>(std::make_shared<StateMachine::TileBlockedConnected>(machine, _ref))
                    : std::make_shared<StateMachine::TileNormalConnected>(machine, _ref);
        break;
    default:
        first = covered ? std::shared_ptr<TileState>(std::make_shared<StateMachine::TileBlocked>(machine, _ref))
                        : std::make_shared<StateMachine::TileNormal>(machine, _ref);
        break;
    }
    machine->Boot(std::move(first));
    // Looks at this tile's own covers only, not the partner's. A buried tile therefore stays drawn
    // for the first second, unless a cover event triggers the check sooner.
    if (HasOverLappingTiles() && GetObject()->ActiveInHierarchy()) {
        StartRoutine(CheckIfCompletelyOverlappedAfterDelay(1.0f));
    }
}

bool Tile::IsOverLappingTile(const Tile& other) const {
    if (&other == this || _info.LayerIndex >= other._info.LayerIndex) {
        return false;
    }
    const Engine::Rect& r = _info.OverlappingRect;
    const Engine::Vec2 p = other._info.GridPosition;
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void Tile::AddIfOverlappingTile(Tile& other) {
    if (IsOverLappingTile(other)) {
        AddOverlapping(other);
    }
}

void Tile::AddOverlapping(Tile& other) {
    _overlappingTiles.push_back(&other);
    _overlappingTilesOriginal.push_back(&other);
    AllOverlappingTiles.push_back(&other);
    SubscribeTo(other);
}

void Tile::SubscribeTo(Tile& cover) {
    cover.TileCollected.Subscribe(TileEvent::Make<Tile, &Tile::OnOverlappingTileCollected>(this));
    cover.TileUndo.Subscribe(TileEvent::Make<Tile, &Tile::OnOverlappingTileUndo>(this));
    cover.TileMerged.Subscribe(TileEvent::Make<Tile, &Tile::OnOverlappingTileMerged>(this));
}

void Tile::UnsubscribeFrom(Tile& cover) {
    cover.TileCollected.Unsubscribe(TileEvent::Make<Tile, &Tile::OnOverlappingTileCollected>(this));
    cover.TileUndo.Unsubscribe(TileEvent::Make<Tile, &Tile::OnOverlappingTileUndo>(this));
    cover.TileMerged.Unsubscribe(TileEvent::Make<Tile, &Tile::OnOverlappingTileMerged>(this));
}

void Tile::RemoveAllOverlappingTiles() {
    // Walks the original list because collected covers have left _overlappingTiles but are still
    // subscribed to.
    for (Tile* cover : _overlappingTilesOriginal) {
        UnsubscribeFrom(*cover);
    }
    _overlappingTiles.clear();
    _overlappingTilesOriginal.clear();
}

void Tile::Merge(int direction) {
    // The state reacts first, then the tiles beneath are told, and last this tile drops its own
    // covers. The held pointer keeps the state alive if Merge replaces it.
    if (auto state = StatePtr()) {
        state->Merge(direction);
    }
    TileMerged.Raise(this);
    RemoveAllOverlappingTiles();
}

void Tile::Collected() {
    TileCollected.Raise(this);
}

void Tile::Undoed() {
    TileUndo.Raise(this);
}

// Removes the cover from the current list only. The subscription stays, so an undo can still put
// the cover back.
void Tile::OnOverlappingTileCollected(Tile* cover) {
    if (auto it = std::find(_overlappingTiles.begin(), _overlappingTiles.end(), cover); it != _overlappingTiles.end()) {
        _overlappingTiles.erase(it);
    }
    CheckIfCompletelyOverlapped();
    // Only the last cover to leave frees the tile; with two covers, collecting one changes nothing
    // but the visibility check.
    if (_overlappingTiles.empty()) {
        if (auto state = StatePtr()) {
            state->Enable();
        }
    }
}

// Adds without looking for a duplicate, relying on the collected event having removed this cover
// before. A single returning cover is enough to disable the tile.
void Tile::OnOverlappingTileUndo(Tile* cover) {
    _overlappingTiles.push_back(cover);
    CheckIfCompletelyOverlapped();
    if (auto state = StatePtr()) {
        state->Disable();
    }
}

// A merged cover can no longer be undone, so the link ends here. _overlappingTiles is left alone,
// as the cover left it on being collected.
void Tile::OnOverlappingTileMerged(Tile* cover) {
    if (auto it = std::find(_overlappingTilesOriginal.begin(), _overlappingTilesOriginal.end(), cover);
        it != _overlappingTilesOriginal.end()) {
        _overlappingTilesOriginal.erase(it);
    }
    UnsubscribeFrom(*cover);
}

// Decides whether the tile is drawn by counting the distinct directions its covers lie in. Four
// make it hidden, as does one cover right on its centre; covers stacked at the same offset on
// different layers count once.
void Tile::CheckIfCompletelyOverlapped() {
    if (!_ref || !_ref->Container) {
        return;
    }
    if (IsGatcha) {
        _ref->Container->SetActive(true);
        return;
    }
    const Engine::Vec3 local = GetObject()->LocalPosition();
    const Engine::Vec2 p{local.x, local.y};
    // At most a handful of distinct directions matter; four is already the verdict.
    float keys[4];
    int distinct = 0;
    for (const Tile* cover : _overlappingTiles) {
        Engine::Vec2 d = p - cover->_info.GridPosition;
        float sq = d.x * d.x + d.y * d.y;
        // Compares squared distance, so this means closer than 0.00001 units. It also keeps the
        // division below away from zero.
        if (sq < 1e-10f) {
            _ref->Container->SetActive(false);
            return;
        }
        float len = std::sqrt(sq);
        Engine::Vec2 unit = len > 1e-5f ? d / len : Engine::Vec2{};
        // Packs the direction into one number. Covers at the four diagonals give about 71.4, 70.0,
        // -70.0 and -71.4: four different keys, so the tile is hidden.
        float key = unit.x * 100.0f + unit.y;
        bool seen = false;
        for (int i = 0; i < distinct; ++i) {
            seen = seen || keys[i] == key;
        }
        if (!seen && distinct < 4) {
            keys[distinct++] = key;
        }
    }
    _ref->Container->SetActive(distinct < 4);
}

Engine::Routine Tile::CheckIfCompletelyOverlappedAfterDelay(float delay) {
    if (!HasOverLappingTiles()) {
        co_return;
    }
    co_await Engine::WaitSeconds(delay);
    // Uses the covers as they are after the wait, so tiles collected meanwhile no longer count.
    CheckIfCompletelyOverlapped();
}

void Tile::TouchBegan() {
    if (!IsTouchEnabled) {
        return;
    }
    // Holding the state matters because OnClick may switch to another one while it runs.
    // TileTapped is raised only if the state accepts the tap.
    auto state = StatePtr();
    if (state && state->OnClick() && TileTapped) {
        TileTapped->Invoke();
    }
}

bool Tile::IsContainerShown() const {
    return _ref && _ref->Container && _ref->Container->ActiveSelf();
}

void Tile::OnDestroy() {
    // The whole board goes at once; dropping the links keeps a cover that outlives this tile from calling it.
    RemoveAllOverlappingTiles();
}

} // namespace QM::Tiles
