/*
 * Joined tiles change state as a pair. The tile that gets a call finds its partner and passes the
 * pair-level call to the partner's current state; a state that takes no part inherits an empty
 * version and ignores it. Covering and uncovering move both tiles between the blocked and free
 * states, while a tap moves both into the disconnect state, which steps them apart and then sends
 * each on its own flight.
 */
#include "gameplay/tiles/statemachine/TileConnectedStates.h"

#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/ITileState.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/sound/SoundBanks.h"

#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace QM::Tiles::StateMachine {

void TileBlockedConnected::Start() {
    GetTile()->SetConnectedTileBG();
    TileBlocked::Start();
}

void TileBlockedConnected::Enable() {
    // While the partner is still covered this tile stays blocked; a later Enable on the partner
    // frees both.
    Tile* partner = GetTile()->ConnectedTile();
    if (partner && partner->HasOverLappingTiles()) {
        return;
    }
    // EnableConnected replaces this state in the machine, so the local reference keeps it alive
    // until the method returns.
    auto self = Self();
    EnableConnected();
    if (partner) {
        if (auto state = partner->StatePtr()) {
            state->EnableConnected();
        }
    }
}

void TileBlockedConnected::EnableConnected() {
    ChangeTo<TileNormalConnected>();
}

void TileNormalConnected::Start() {
    GetTile()->SetConnectedTileBG();
}

// Also runs on the way to TileBlockedConnected, whose Start comes after this Exit and puts the
// joined background back.
void TileNormalConnected::Exit() {
    GetTile()->SetNormalTileBG();
}

bool TileNormalConnected::OnClick() {
    PlayLightHaptic();
    Tile* tile = GetTile();
    Tile* partner = tile->ConnectedTile();
    if (partner && partner->HasOverLappingTiles()) {
        return false;
    }
    // Checked before anything changes, so a refused tap leaves both tiles joined and in place.
    if (!_tileListener->CanCollectConnectedTiles()) {
        if (_tileRef->GenericFloater) {
            _tileRef->GenericFloater->Raise({-700.0f, "No Space In Tray"});
        }
        return false;
    }
    auto self = Self();
    // Reserved before the break starts, because the tile asks the tray for its destination only
    // when the break is over.
    _tileListener->ReserveTraySlot(tile);
    Collect();
    if (partner) {
        if (auto state = partner->StatePtr()) {
            state->Collect();
            // Only a partner that really starts to leave holds a slot.
            if (dynamic_cast<TileConnectedDisconnect*>(partner->State())) {
                _tileListener->ReserveTraySlot(partner);
            }
        }
    }
    tile->SetConnectedTile(nullptr);
    if (_tileRef->JointTileCollected) {
        _tileRef->JointTileCollected->Invoke();
    }
    return true;
}

void TileNormalConnected::Disable() {
    auto self = Self();
    DisableConnected();
    if (Tile* partner = GetTile()->ConnectedTile()) {
        if (auto state = partner->StatePtr()) {
            state->DisableConnected();
        }
    }
}

void TileNormalConnected::Collect() {
    GetTile()->SetMacroState(TileMacroState::Normal);
    ChangeTo<TileConnectedDisconnect>();
}

void TileNormalConnected::DisableConnected() {
    ChangeTo<TileBlockedConnected>();
}

} // namespace QM::Tiles::StateMachine

namespace QM::Tiles {

void TileConnectedDisconnect::Start() {
    _connectedType = _tileRef->ConnectedTile ? _tileRef->ConnectedTile->ConnectedType : TileConnectedType::None;
    Engine::Vec3 offset;
    switch (_connectedType) {
    case TileConnectedType::Left:
        offset = {0.3f, 0.0f, 0.0f};
        break;
    case TileConnectedType::Right:
        offset = {-0.3f, 0.0f, 0.0f};
        break;
    case TileConnectedType::Up:
        offset = {0.0f, -0.3f, 0.0f};
        break;
    default:
        // Also taken for None, so a tile without a ConnectedTile still steps up by 0.3.
        offset = {0.0f, 0.3f, 0.0f};
        break;
    }
    constexpr float BreakTime = 0.6f;
    if (_tileRef->ConnectedTile) {
        _tileRef->ConnectedTile->KnotBreakAnimation(BreakTime);
    }
    Engine::Object* object = TileObject();
    auto self = std::static_pointer_cast<TileConnectedDisconnect>(Self());
    // A Left tile at x 1.0 ends at 1.3. The callback holds the state alive, and its ChangeTo has
    // effect only while this state is still current.
    Engine::Tweens::Move(Tweens(), object, object->Position() + offset, BreakTime).OnComplete([self] {
        self->ChangeTo<StateMachine::TileMovingToTray>();
    });
    // Of a Left and Right pair, or an Up tile and its opposite, just one side passes this test, so
    // the pair makes one sound.
    if ((_connectedType == TileConnectedType::Right || _connectedType == TileConnectedType::Up) &&
        _tileRef->TileSounds) {
        _tileRef->TileSounds->PlayDisconnect();
    }
}

} // namespace QM::Tiles
