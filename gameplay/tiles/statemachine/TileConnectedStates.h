#pragma once

#include "gameplay/tiles/TileConnectedAnimation.h"
#include "gameplay/tiles/statemachine/TileStates.h"

namespace QM::Tiles::StateMachine {

// A covered tile of a joined pair: both tiles turn free together, when the second of them is uncovered.
class TileBlockedConnected : public TileBlocked {
public:
    using TileBlocked::TileBlocked;
    void Start() override;
    void Enable() override;
    void EnableConnected() override;
    int PowerUpMagnetPriority() const override { return 0; }
    const char* Name() const override { return "TileBlockedConnected"; }
};

// A free tile of a joined pair: a tap sends both tiles to the tray, and needs two free slots.
class TileNormalConnected : public TileNormal {
public:
    using TileNormal::TileNormal;
    void Start() override;
    void Exit() override;
    bool OnClick() override;
    void Disable() override;
    void Collect() override;
    void DisableConnected() override;
    int PowerUpMagnetPriority() const override { return 0; }
    const char* Name() const override { return "TileNormalConnected"; }
};

} // namespace QM::Tiles::StateMachine

namespace QM::Tiles {

// The knot of a collected pair breaking: the tile steps 0.3 units away from its partner, then starts its flight.
class TileConnectedDisconnect : public StateMachine::TileState {
public:
    using StateMachine::TileState::TileState;
    void Start() override;
    void Exit() override {}
    int PowerUpMagnetPriority() const override { return 0; }
    const char* Name() const override { return "TileConnectedDisconnect"; }

private:
    TileConnectedType _connectedType = TileConnectedType::None;
};

} // namespace QM::Tiles
