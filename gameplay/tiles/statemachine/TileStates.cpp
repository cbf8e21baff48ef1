/*
 * Takes a tile from the board to the tray and on to its merge, or back to the board on undo. The
 * usual run is TileNormal, TileMovingToTray, TileInTray, TileMerging, and the magnet enters it at
 * the flight. States hand on through ChangeTo, either straight from a call or when a tween
 * completes. Tween callbacks that need their state hold a shared reference to it, since the
 * machine may have moved on by then, and a late change request is then refused.
 */
#include "gameplay/tiles/statemachine/TileStates.h"

#include "contracts/CoinSpawn.h"
#include "contracts/JigsawTileAnimation.h"
#include "gameplay/board/ParticlePooler.h"
#include "gameplay/hud/AffirmationBannerData.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileConstants.h"
#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/ITileState.h"
#include "shell/sound/SoundBanks.h"

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"

#include <cmath>

namespace QM::Tiles::StateMachine {

namespace Tw = Engine::Tweens;

// ---- On the board -------------------------------------------------------------------------------------------

void TileOnBoard::PowerUpMagnet(int index, int total) {
    ChangeTo<TileMagnetCollect>(index, total);
}

bool TileNormal::OnClick() {
    Tile* tile = GetTile();
    if (!_tileListener->CanCollectTile(tile)) {
        return false;
    }
    // Paid out at the board position before the flight starts, then set to zero so that a tile
    // brought back by undo does not pay the same coins again.
    if (tile->PiggyCoinOnCollect() > 0) {
        if (_tileRef->CoinSpawn) {
            _tileRef->CoinSpawn->CreateCoin(TileObject()->Position(), 0.0f, tile->PiggyCoinOnCollect());
        }
        tile->SetPiggyCoinOnCollect(0);
    }
    if (_tileRef->TileSounds) {
        _tileRef->TileSounds->PlaySound();
    }
    ChangeTo<TileMovingToTray>();
    PlayLightHaptic();
    return true;
}

void TileNormal::Disable() {
    ChangeTo<TileBlocked>();
}

void TileBlocked::Start() {
    TintNow();
}

void TileBlocked::Exit() {
    Untint();
}

void TileBlocked::Enable() {
    ChangeTo<TileNormal>();
}

// The coin stands in for the image, which is hidden by alpha alone.
void TileBlockedCoin::Start() {
    TintNow();
    if (Engine::SpriteRenderer* coin = _tileRef->Coin) {
        coin->GetObject()->SetActive(true);
        coin->SetAlpha(1.0f);
    }
    SetAlpha(_tileRef->Image, 0.0f);
}

// Does the reveal for whichever state follows: coin and image cross-fade over the same time while
// the tint goes.
void TileBlockedCoin::Exit() {
    const float d = Constants().TintAlphaDuration;
    if (Engine::SpriteRenderer* coin = _tileRef->Coin) {
        // The object may be gone when the fade ends, so the callback checks a handle.
        Engine::Handle<Engine::Object> coinObject = coin->GetObject()->GetHandle();
        FadeTo(coin, 0.0f, d).OnComplete([coinObject] {
            if (coinObject) {
                coinObject->SetActive(false);
            }
        });
    }
    FadeTo(_tileRef->Image, 1.0f, d);
    GetTile()->SetMacroState(TileMacroState::Normal);
    TileBlocked::Exit();
}

void TileBlockedHidden::Start() {
    TintNow();
    SetAlpha(_tileRef->Image, 0.0f);
    GetTile()->SetHiddenTileBG();
}

void TileBlockedHidden::Exit() {
    // A random wait of up to 0.3 seconds keeps tiles uncovered together from flipping in step.
    const float delay = Engine::Random::Range(0.0f, 0.3f);
    if (_tileRef->TileSounds) {
        _tileRef->TileSounds->PlayTileFlip();
    }
    if (_tileRef->HiddenTileCollected) {
        _tileRef->HiddenTileCollected->Invoke();
    }
    // The flip plays after this state has been left, so the tween's reference is what keeps the
    // state alive. The scale is read when the wait ends, not now.
    auto self = std::static_pointer_cast<TileBlockedHidden>(Self());
    Engine::Object* object = TileObject();
    _flipTween =
        Tw::DelayedCall(Tweens(), delay, [self, object] { self->FlipOpen(object->LocalScale().x); }).SetTarget(object);
}

// Narrows the tile to zero width and widens it again, 0.25 seconds each way. With the longest wait
// the face changes 0.55 seconds after Exit and the flip ends at 0.8.
void TileBlockedHidden::FlipOpen(float s) {
    constexpr float FlipTime = 0.25f;
    auto self = std::static_pointer_cast<TileBlockedHidden>(Self());
    Engine::Object* object = TileObject();
    _flipTween = Tw::Scale(Tweens(), object, Engine::Vec3{0.0f, s, s}, FlipTime).OnComplete([self, object, s] {
        self->_flipTween = Tw::Scale(self->Tweens(), object, Engine::Vec3{s, s, s}, FlipTime);
        // The tile has no width at this moment, so the change of background is not seen.
        self->FadeTo(self->_tileRef->Image, 1.0f, self->Constants().TintAlphaDuration);
        self->GetTile()->SetMacroState(TileMacroState::Normal);
        self->GetTile()->TryAssignCorrectBG();
        self->Untint();
    });
}

void TileBlockedHidden::PowerUpMagnet(int index, int total) {
    // The change below runs on through TileMagnetCollect into TileMovingToTray, so PrevState no
    // longer holds this state, and the flip tween that does is killed.
    auto self = Self();
    ChangeTo<TileMagnetCollect>(index, total);
    // Must follow ChangeTo, because this state's Exit is what starts the flip. The lines below
    // then bring in the open face almost at once, doing what the killed flip would have done.
    _flipTween.Kill();
    constexpr float Snap = 0.01f;
    if (_tileRef->Bg && !_tileRef->DebugColours()) {
        ColorTo(_tileRef->Bg, Engine::Color::White(), Snap);
    }
    ColorTo(_tileRef->Image, Engine::Color::White(), Snap);
    Tw::Scale(Tweens(), TileObject(), 1.0f, Snap);
    FadeTo(_tileRef->Image, 1.0f, Snap);
    GetTile()->SetMacroState(TileMacroState::Normal);
    GetTile()->TryAssignCorrectBG();
}

void TileBlockedJigsaw::Start() {
    TintNow();
    SetAlpha(_tileRef->Image, 0.0f);
    if (_tileRef->JigsawTileAnimation) {
        _tileRef->JigsawTileAnimation->TileLocked();
    }
}

void TileBlockedJigsaw::Enable() {
    ChangeTo<TileNormalJigsaw>();
}

void TileBlockedJigsaw::PowerUpMagnet(int index, int total) {
    // The Exit inherited from TileBlocked only removes the tint, so the image and the jigsaw
    // animation are settled here before leaving.
    SetAlpha(_tileRef->Image, 1.0f);
    if (_tileRef->JigsawTileAnimation) {
        _tileRef->JigsawTileAnimation->Collected();
    }
    ChangeTo<TileMagnetCollect>(index, total);
}

void TileNormalJigsaw::Start() {
    SetAlpha(_tileRef->Image, 0.0f);
    if (_tileRef->JigsawTileAnimation) {
        _tileRef->JigsawTileAnimation->TileNormal();
    }
}

// Also runs when the tile is covered again; TileBlockedJigsaw's Start follows and hides the image
// once more.
void TileNormalJigsaw::Exit() {
    SetAlpha(_tileRef->Image, 1.0f);
    if (_tileRef->JigsawTileAnimation) {
        _tileRef->JigsawTileAnimation->Collected();
    }
}

// Only reveals the piece, so no tray space is checked. The tile becomes a TileNormal, whose own
// OnClick handles the next tap.
bool TileNormalJigsaw::OnClick() {
    auto self = Self();
    GetTile()->SetMacroState(TileMacroState::Normal);
    ChangeTo<TileNormal>();
    if (_tileRef->JigsawTileAnimation) {
        // Comes after the change, so the animation gets Collected from Exit first and TileTap
        // second.
        _tileRef->JigsawTileAnimation->TileTap();
    }
    if (_tileRef->JigsawTileTapped) {
        _tileRef->JigsawTileTapped->Invoke();
    }
    return true;
}

void TileNormalJigsaw::Disable() {
    ChangeTo<TileBlockedJigsaw>();
}

// ---- To the tray and in it ------------------------------------------------------------------------------------

void TileMovingToTray::Start() {
    Tile* tile = GetTile();
    tile->Collected();
    // The tray answers with a world position, as MoveInTray receives later, so the first aim and
    // each re-aim share one method.
    MoveToDestination(_tileListener->HeadingToTray(tile));
}

void TileMovingToTray::MoveInTray(Engine::Vec3 worldPosition) {
    MoveToDestination(worldPosition);
}

void TileMovingToTray::MoveToDestination(Engine::Vec3 destination) {
    Engine::Object* object = TileObject();
    Engine::Object* parent = object->Parent();
    const Engine::Vec3 v = parent ? parent->InverseTransformPoint(destination) : destination;
    const float scale = _tileRef->BoardScale();
    // Only y and z come from the parent's transform; x is the world x divided by the board scale.
    // A destination x of 1.5 at scale 0.5 gives 3.
    const float x = destination.x / scale;
    const Engine::Vec3 p = object->LocalPosition();
    // The tile takes the slot's depth at once, so the curve changes only x and y.
    object->SetLocalPosition({p.x, p.y, v.z});

    Engine::BezierSegment curve;
    // Both control points lie on the slot's x, so the tile swings over the slot and then comes in
    // from just above it. Falling from y 4 to 0, they sit at y 2 and 0.25.
    curve.control1 = {x, p.y + (v.y - p.y) / 2.0f, v.z};
    curve.control2 = {x, v.y + 0.25f, v.z};
    curve.end = {x, v.y, v.z};

    // The old path's completion would put the tile in the tray at its former slot, so it is
    // stopped before a new one starts.
    _pathTween.Kill();
    _scaleTween.Kill();
    // Uses the straight distance, not the curve's length: 3 across and 4 down count as 5 units,
    // divided by MoveSpeed.
    const float duration = std::sqrt((x - p.x) * (x - p.x) + (v.y - p.y) * (v.y - p.y)) / Constants().MoveSpeed;
    auto self = std::static_pointer_cast<TileMovingToTray>(Self());
    _pathTween = Tw::Path(Tweens(), object, {curve}, duration, Engine::PathSpace::Local, 10)
                     .SetEase(Engine::Ease::OutQuad)
                     .OnComplete([self] {
                         self->_pathTween.Reset();
                         self->ChangeTo<TileInTray>();
                     });
    // Cancels the board scale: at 0.8 the tile grows to 1.25, and 0.8 times 1.25 is 1.
    _scaleTween = Tw::Scale(Tweens(), object, 1.0f / scale, duration).OnComplete([self] { self->_scaleTween.Reset(); });
}

void TileInTray::Start() {
    // EnteredTray has the tray check itself, which can change this tile's state before the call
    // returns.
    auto self = Self();
    _tileListener->EnteredTray(GetTile());
    isInTray = true;
}

void TileInTray::Exit() {
    isInTray = false;
}

void TileInTray::Merge(int direction) {
    // Turns the place in the trio into a slide: 0 gives 1, 1 gives 0 and 2 gives -1, so the outer
    // tiles move one unit towards the middle one.
    ChangeTo<TileMerging>(1.0f - static_cast<float>(direction));
}

void TileInTray::MoveInTray(Engine::Vec3 worldPosition) {
    Engine::Object* object = TileObject();
    Engine::Object* parent = object->Parent();
    const Engine::Vec3 v = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    const Engine::Vec3 target{worldPosition.x / _tileRef->BoardScale(), v.y, v.z};
    const float duration = Engine::Vec3::Distance(object->LocalPosition(), target) / Constants().MoveInTraySpeed;
    // A newer shift replaces the one still running, so the tile always ends at its latest slot.
    _moveTween.Kill();
    _moveTween = Tw::LocalMove(Tweens(), object, target, duration);
}

void TileInTray::PowerUpUndo() {
    ChangeTo<TileUndo>();
}

void TileMerging::Start() {
    Engine::Object* object = TileObject();
    const Engine::Vec3 p = object->LocalPosition();
    const Engine::Vec3 target{p.x + _direction * Constants().TileUnitSize, p.y, p.z};
    // Ends a shift along the tray that would otherwise pull against the slide. It must come before
    // the new tweens are made on the same object.
    Tweens().KillAll(object);
    if (_tileRef->AffirmationBannerData) {
        _tileRef->AffirmationBannerData->ShowBanner();
    }
    const float move = Constants().MergeMoveDuration;
    const float fadeDelay = Constants().MergeFadeDelayDuration;
    auto self = std::static_pointer_cast<TileMerging>(Self());
    Engine::TweenHandle sequence = Tw::Sequence(Tweens()).SetTarget(object);
    sequence.Insert(0.0f,
                    Tw::LocalMove(Tweens(), object, target, move).SetEase(Engine::Ease::InBack).OnComplete([self] {
                        // True for the middle tile alone, so the trio makes one burst and one
                        // sound. The exact comparison holds because 1 minus 1 is exactly 0.
                        if (self->_direction == 0.0f) {
                            GamePlay::ParticlePooler::CreateTile(*self->_tileRef, self->TileObject()->Position(), 0.0f);
                            if (self->_tileRef->TileSounds) {
                                self->_tileRef->TileSounds->PlayMergeAudio();
                            }
                        }
                        self->_tileListener->Merged(self->GetTile());
                    }));
    // The image fade lasts as long as the slide but starts later, and the background fade is
    // shorter. With a slide of 0.3 and a delay of 0.1, the slide ends at 0.3, the background at
    // 0.2 and the image at 0.4, which is when the object is destroyed.
    if (Engine::TweenHandle fade = FadeTo(_tileRef->Image, 0.0f, move)) {
        sequence.Insert(fadeDelay, fade);
    }
    if (Engine::TweenHandle fade = FadeTo(_tileRef->Bg, 0.0f, fadeDelay)) {
        sequence.Insert(fadeDelay, fade);
    }
    Engine::Handle<Engine::Object> objectHandle = object->GetHandle();
    sequence.OnComplete([self, objectHandle] {
        self->PlayLightHaptic();
        if (objectHandle) {
            objectHandle->Destroy();
        }
    });
}

TileMagnetCollect::TileMagnetCollect(ITileState* listener, TileRef* tileRef, int index, int total)
    : TileState(listener, tileRef), _index(index), _total(total) {
    // The constructor runs before ChangeState, so the container is active again before the state
    // being left runs its Exit.
    if (_tileRef && _tileRef->Container) {
        _tileRef->Container->SetActive(true);
    }
}

// Passes straight on to the flight without asking for a free slot. ChangeTo works inside Start
// because the machine has already made this state current.
void TileMagnetCollect::Start() {
    GetTile()->RemoveAllOverlappingTiles();
    if (_tileRef->TileSounds) {
        _tileRef->TileSounds->PlaySound();
    }
    ChangeTo<TileMovingToTray>();
}

void TileUndo::Start() {
    Tile* tile = GetTile();
    _tileListener->Undoed(tile);
    tile->Undoed();
    Engine::Object* object = TileObject();
    // Comes before the tweens below, which it would otherwise kill as well.
    Tweens().KillAll(object);
    const Engine::Vec3 board = tile->BoardPosition();
    const Engine::Vec3 now = object->LocalPosition();
    const float dx = board.x - now.x;
    const float dy = board.y - now.y;
    // Distance counts x and y only; the tile keeps its present z on the way, and Finish sets the
    // board's z.
    const float duration = std::sqrt(dx * dx + dy * dy) / Constants().MoveSpeed;
    auto self = std::static_pointer_cast<TileUndo>(Self());
    Tw::LocalMove(Tweens(), object, {board.x, board.y, now.z}, duration)
        .OnComplete([self] { self->Finish(); })
        .OnKill([self] { self->Finish(); });
    Tw::Scale(Tweens(), object, 1.0f, duration);
}

void TileUndo::Finish() {
    Tile* tile = GetTile();
    // A kill can also come while the tile is being torn down, when there is nothing left to place.
    if (!tile || !tile->GetObject()) {
        return;
    }
    tile->GetObject()->SetLocalPosition(tile->BoardPosition());
    // Covers may have changed while the tile was away, so the state is chosen from the board as it
    // is now. A former coin, hidden or jigsaw tile returns as a plain one.
    if (tile->HasOverLappingTiles()) {
        ChangeTo<TileBlocked>();
    } else {
        ChangeTo<TileNormal>();
    }
}

} // namespace QM::Tiles::StateMachine
