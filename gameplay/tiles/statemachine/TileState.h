#pragma once

#include "engine/Math.h"
#include "engine/tween/TweenHandle.h"

#include <memory>

namespace Engine {
class Object;
class SpriteRenderer;
class TweenSystem;
} // namespace Engine

namespace QM::Tiles {
class Tile;
class TileConstants;
class TileRef;
} // namespace QM::Tiles

namespace QM::Tiles::StateMachine {

class ITileState;

// The base of every tile state: one new object per state entered, with one shared set of operations that the
// tile, the tray and the power-ups call without looking at the state's kind.
class TileState : public std::enable_shared_from_this<TileState> {
public:
    TileState(ITileState* listener, TileRef* tileRef) : _tileListener(listener), _tileRef(tileRef) {}
    virtual ~TileState() = default;
    TileState(const TileState&) = delete;
    TileState& operator=(const TileState&) = delete;

    virtual void Start() {}
    virtual void Exit() {}
    virtual bool OnClick() { return false; }
    virtual void Merge(int /*direction*/) {}
    virtual void MoveInTray(Engine::Vec3 /*worldPosition*/) {}
    virtual void Enable() {}
    virtual void Disable() {}
    virtual void PowerUpMagnet(int /*index*/, int /*total*/) {}
    virtual int PowerUpMagnetPriority() const { return 0; }
    virtual void PowerUpUndo() {}
    virtual bool CanMerge() const { return false; }
    virtual bool IsMerging() const { return false; }
    virtual bool IsOnBoard() const { return false; }
    virtual void OnGameStatePause() {}
    virtual void Collect() {}
    virtual void EnableConnected() {}
    virtual void DisableConnected() {}

    // The state's class name, for logs and tests.
    virtual const char* Name() const = 0;
    bool IsInTray() const { return isInTray; }

protected:
    template <typename S, typename... Args> void ChangeTo(Args... args) {
        ChangeTo(std::make_shared<S>(_tileListener, _tileRef, args...));
    }
    void ChangeTo(std::shared_ptr<TileState> next);

    Tile* GetTile() const;
    Engine::Object* TileObject() const;
    const TileConstants& Constants() const;
    Engine::TweenSystem& Tweens() const;
    std::shared_ptr<TileState> Self() { return shared_from_this(); }

    // Covered look: Bg (unless the debug colouring shows) and Image take the tint colour at once, and back.
    void TintNow();
    void Untint();
    // Alpha of a part at once or over a time; the part's colour is left alone.
    void SetAlpha(Engine::SpriteRenderer* part, float alpha);
    Engine::TweenHandle FadeTo(Engine::SpriteRenderer* part, float alpha, float duration);
    // The colour of a part (alpha kept) over a time.
    Engine::TweenHandle ColorTo(Engine::SpriteRenderer* part, Engine::Color rgb, float duration);
    void PlayLightHaptic() const;

    ITileState* _tileListener;
    TileRef* _tileRef;
    bool isInTray = false;
};

} // namespace QM::Tiles::StateMachine
