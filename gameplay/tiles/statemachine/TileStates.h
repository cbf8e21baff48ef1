#pragma once

#include "gameplay/tiles/statemachine/TileState.h"

#include "engine/tween/TweenHandle.h"

namespace QM::Tiles::StateMachine {

// A tile on the board, free or covered: the magnet may pull it.
class TileOnBoard : public TileState {
public:
    using TileState::TileState;
    bool IsOnBoard() const override { return true; }
    void PowerUpMagnet(int index, int total) override;
    int PowerUpMagnetPriority() const override { return 99; }
};

// A free tile: a tap sends it to the tray when a slot is free.
class TileNormal : public TileOnBoard {
public:
    using TileOnBoard::TileOnBoard;
    bool OnClick() override;
    void Disable() override;
    int PowerUpMagnetPriority() const override { return 1; }
    const char* Name() const override { return "TileNormal"; }
};

// A covered tile: tinted, taps refused.
class TileBlocked : public TileOnBoard {
public:
    using TileOnBoard::TileOnBoard;
    void Start() override;
    void Exit() override;
    void Enable() override;
    int PowerUpMagnetPriority() const override { return 2; }
    const char* Name() const override { return "TileBlocked"; }
};

// A covered coin tile: shows its coin face until it is uncovered.
class TileBlockedCoin : public TileBlocked {
public:
    using TileBlocked::TileBlocked;
    void Start() override;
    void Exit() override;
    int PowerUpMagnetPriority() const override { return 3; }
    const char* Name() const override { return "TileBlockedCoin"; }
};

// A covered face-down tile: shows its back; flips face up when uncovered (free and tappable at once).
class TileBlockedHidden : public TileBlocked {
public:
    using TileBlocked::TileBlocked;
    void Start() override;
    void Exit() override;
    void PowerUpMagnet(int index, int total) override;
    int PowerUpMagnetPriority() const override { return 3; }
    const char* Name() const override { return "TileBlockedHidden"; }

private:
    void FlipOpen(float scaleX);
    Engine::TweenHandle _flipTween;
};

// A covered jigsaw-piece tile.
class TileBlockedJigsaw : public TileBlocked {
public:
    using TileBlocked::TileBlocked;
    void Start() override;
    void Enable() override;
    void PowerUpMagnet(int index, int total) override;
    int PowerUpMagnetPriority() const override { return 4; }
    const char* Name() const override { return "TileBlockedJigsaw"; }
};

// A free jigsaw-piece tile: the first tap reveals the piece, a second tap collects it as a plain tile.
class TileNormalJigsaw : public TileOnBoard {
public:
    using TileOnBoard::TileOnBoard;
    void Start() override;
    void Exit() override;
    bool OnClick() override;
    void Disable() override;
    int PowerUpMagnetPriority() const override { return 4; }
    const char* Name() const override { return "TileNormalJigsaw"; }
};

// Flying along a curve to its reserved tray slot at constant speed; re-aims when the tray shifts the slot.
class TileMovingToTray : public TileState {
public:
    using TileState::TileState;
    void Start() override;
    void MoveInTray(Engine::Vec3 worldPosition) override;
    const char* Name() const override { return "TileMovingToTray"; }

private:
    void MoveToDestination(Engine::Vec3 destination);
    Engine::TweenHandle _pathTween;
    Engine::TweenHandle _scaleTween;
};

// Settled in its tray slot: may merge, shift along the tray, or go back by undo.
class TileInTray : public TileState {
public:
    using TileState::TileState;
    void Start() override;
    void Exit() override;
    void Merge(int direction) override;
    void MoveInTray(Engine::Vec3 worldPosition) override;
    void PowerUpUndo() override;
    bool CanMerge() const override { return true; }
    const char* Name() const override { return "TileInTray"; }

private:
    Engine::TweenHandle _moveTween;
};

// One of three tiles sliding together and fading out; the object goes when its sequence ends.
class TileMerging : public TileState {
public:
    TileMerging(ITileState* listener, TileRef* tileRef, float direction)
        : TileState(listener, tileRef), _direction(direction) {}
    void Start() override;
    bool IsMerging() const override { return true; }
    const char* Name() const override { return "TileMerging"; }
    float Direction() const { return _direction; }

private:
    float _direction;
};

// Pulled by the magnet: drops its covers and flies to the tray at once, whatever lay over it.
class TileMagnetCollect : public TileState {
public:
    TileMagnetCollect(ITileState* listener, TileRef* tileRef, int index, int total);
    void Start() override;
    const char* Name() const override { return "TileMagnetCollect"; }

private:
    int _index;
    int _total;
};

// Sent back by undo: leaves the tray and returns to its board place.
class TileUndo : public TileState {
public:
    using TileState::TileState;
    void Start() override;
    const char* Name() const override { return "TileUndo"; }

private:
    void Finish();
};

} // namespace QM::Tiles::StateMachine
