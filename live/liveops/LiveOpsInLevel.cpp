/*
 * Counts and shows event tiles during a level. A tile-collect event reaches OnMerge, which checks
 * that an event with an accepted invite is running and that the merged type is the event's tile,
 * then sends three pooled items along a curve to the target and restarts the floater. The floater
 * runs itself as a chain of tween callbacks: slide in, wait, slide out, switch off. Both parts
 * read timings and sprites from one animation asset, so OnMerge fills in its sprites before it
 * starts either of them.
 */
#include "live/liveops/LiveOpsInLevel.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tray/TileCollectData.h"
#include "live/liveops/LiveOpsAssets.h"
#include "live/liveops/LiveOpsCalendar.h"

#include <cstdio>

namespace QM::LiveOps {
namespace {

// Dereferences the runtime, so callers must know it is set: SlideIn and OnMerge check it, and the
// later steps are reached through them.
Engine::TweenSystem& TweensOf(const Engine::Component& c) {
    return Engine::TweenSystem::Of(*c.GetRuntime());
}

// Stands in when no asset is assigned. It is static, so the pointer kept in _configSo stays valid
// after ShowFloater returns.
const LiveOpsRewardAnimationSO& Defaults() {
    static const LiveOpsRewardAnimationSO so;
    return so;
}

} // namespace

// ---- Floater ----

void LiveOpsInGameFloater::Awake() {
    if (floaterRect) {
        floaterRect->Rect().anchoredPosition.x = _spawnX;
    }
}

// Runs on each activation, which is how ShowFloater refreshes the numbers. The count comes from
// the first active event.
void LiveOpsInGameFloater::OnEnable() {
    if (!LiveOps) {
        return;
    }
    const auto active = LiveOps->GetAllActiveEvents();
    if (active.empty()) {
        return;
    }
    auto* e = active.front()->EventEntry();
    const int c = e ? e->inLevelTilesCollected.GetValue() : 0;
    // Below 3 the labels would start at zero or less, so they keep the text they had.
    if (c < 3) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (NotificationText[static_cast<size_t>(i)]) {
            char buffer[16];
            // Writes the last three counts in rising order: with c = 5 the labels read 3, 4 and 5.
            std::snprintf(buffer, sizeof(buffer), "%d", c - 2 + i);
            NotificationText[static_cast<size_t>(i)]->SetText(buffer);
        }
    }
}

void LiveOpsInGameFloater::KillTweens() {
    slideIn_.Kill();
    slideOut_.Kill();
    delay_.Kill();
}

void LiveOpsInGameFloater::ShowFloater(const LiveOpsRewardAnimationSO* asset) {
    _configSo = asset ? asset : &Defaults();
    // A merge can arrive while an earlier show is still running. Without this, the old slide-out
    // would go on to switch the floater off in the middle of the new show.
    KillTweens();
    // Off and on again makes OnEnable run even if the floater was already visible, so the count is
    // rewritten.
    GetObject()->SetActive(false);
    GetObject()->SetActive(true);
    if (floaterImg && _configSo->FloaterSprite != Engine::NoSprite) {
        floaterImg->SetSprite(_configSo->FloaterSprite);
    }
    SlideIn();
}

void LiveOpsInGameFloater::HideFloater() {
    KillTweens();
    _currentState = FloaterState::None;
    GetObject()->SetActive(false);
}

void LiveOpsInGameFloater::SlideIn() {
    if (!floaterRect || !GetRuntime()) {
        return;
    }
    // Only a floater at rest starts from the side. One interrupted in mid-show slides on from
    // where it stands, so it doesn't jump.
    if (_currentState == FloaterState::None) {
        floaterRect->Rect().anchoredPosition.x = _spawnX;
    }
    _currentState = FloaterState::SlidingIn;
    // The slide waits half its own duration first: with a ScaleInDuration of 0.4 it starts after
    // 0.2 and ends at 0.6.
    slideIn_ = Engine::Tweens::AnchorPosX(TweensOf(*this), floaterRect, _finalX, _configSo->ScaleInDuration)
                   .SetDelay(0.5f * _configSo->ScaleInDuration)
                   .SetEase(Engine::Ease::OutBack)
                   .OnComplete([this] { Idle(); });
}

void LiveOpsInGameFloater::Idle() {
    _currentState = FloaterState::Idle;
    // The pause runs on real time, so a changed time scale doesn't stretch it.
    delay_ = Engine::Tweens::DelayedCall(TweensOf(*this), _configSo->MoveDuration, [this] { SlideOut(); })
                 .SetRealTime()
                 .SetTarget(GetObject());
}

void LiveOpsInGameFloater::SlideOut() {
    _currentState = FloaterState::SlidingOut;
    slideOut_ = Engine::Tweens::AnchorPosX(TweensOf(*this), floaterRect, _spawnX, _configSo->ScaleInDuration)
                    .SetEase(Engine::Ease::OutBack)
                    .OnComplete([this] {
                        // Back to None, so that the next SlideIn starts from _spawnX again.
                        _currentState = FloaterState::None;
                        floaterRect->Rect().anchoredPosition.x = _spawnX;
                        GetObject()->SetActive(false);
                    });
}

// ---- Flights ----

void LiveOpsRewardVisualization::OnEnable() {
    if (OnTileCollect) {
        OnTileCollect->Subscribe(this, &LiveOpsRewardVisualization::OnMerge);
    }
}

void LiveOpsRewardVisualization::OnDisable() {
    if (OnTileCollect) {
        OnTileCollect->Unsubscribe(this, &LiveOpsRewardVisualization::OnMerge);
    }
}

// Hands out n idle items and builds new ones only when the pool is short. If a second merge comes
// while the first three items are still flying, three more are made and ItemsMade() becomes 6.
void LiveOpsRewardVisualization::TakeItems(size_t n, std::vector<Engine::Object*>& out) {
    while (_rewardItems.size() < n) {
        Engine::Object* item = GetObject()->CreateChild("EventItem" + std::to_string(all_.size()));
        item->Rect().sizeDelta = {110.0f, 118.0f};
        Engine::Object* bg = item->CreateChild("Bg");
        // Anchors at opposite corners with a zero sizeDelta stretch the background over the whole
        // item.
        bg->Rect().anchorMin = {0.0f, 0.0f};
        bg->Rect().anchorMax = {1.0f, 1.0f};
        bg->Rect().sizeDelta = {0.0f, 0.0f};
        // Raycasts are off on both images so that a flying item doesn't catch taps meant for the
        // board.
        bg->AddComponent<Engine::Image>()->SetRaycastTarget(false);
        Engine::Object* face = item->CreateChild("Face");
        face->Rect().sizeDelta = {80.0f, 80.0f};
        auto* image = face->AddComponent<Engine::Image>();
        image->SetRaycastTarget(false);
        image->SetPreserveAspect(true);
        item->SetActive(false);
        all_.push_back(item);
        _rewardItems.push_back(item);
    }
    out.assign(_rewardItems.begin(), _rewardItems.begin() + static_cast<std::ptrdiff_t>(n));
    // Items leave at the front and come back at the back, so the one idle longest is used next.
    _rewardItems.erase(_rewardItems.begin(), _rewardItems.begin() + static_cast<std::ptrdiff_t>(n));
}

void LiveOpsRewardVisualization::Fly(Engine::Object* item, Engine::Vec2 from, float delay) {
    const LiveOpsRewardAnimationSO& so = animationSo ? *animationSo : Defaults();
    if (auto* bg = item->Find("Bg")) {
        bg->GetComponent<Engine::Image>()->SetSprite(so.TileBgSprite);
    }
    if (auto* face = item->Find("Face")) {
        face->GetComponent<Engine::Image>()->SetSprite(so.ItemSprite);
    }
    // The target's anchored position is used as it is, with no conversion between parents, so it
    // must be measured in the same space as this object's children.
    const Engine::Vec2 to = targetRect ? targetRect->Rect().anchoredPosition : Engine::Vec2{0.0f, 0.0f};
    item->Rect().anchoredPosition = from;
    item->SetLocalScale({0.0f, 0.0f, 1.0f});
    item->SetActive(true);
    const Engine::Vec2 c1 = from + so.SpawnControlPoint;
    const Engine::Vec2 c2 = to + so.TargetControlPoint;
    auto& tweens = TweensOf(*this);
    auto seq = Engine::Tweens::Sequence(tweens).SetTarget(item);
    seq.Append(Engine::Tweens::Scale(tweens, item, 1.0f, so.ScaleInDuration).SetEase(so.ScaleInEase));
    // The wait comes after the scale-in: the three items appear together and then leave one by
    // one.
    seq.AppendInterval(delay);
    seq.Append(Engine::Tweens::To<float>(
                   tweens, [] { return 0.0f; },
                   [item, from, c1, c2, to](float t) {
                       const float u = 1.0f - t;
                       // Cubic Bezier curve: t = 0 gives from, t = 1 gives to, and at t = 0.5 the
                       // four points weigh 1/8, 3/8, 3/8 and 1/8.
                       item->Rect().anchoredPosition =
                           from * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + to * (t * t * t);
                   },
                   1.0f, so.MoveDuration)
                   .SetEase(so.MoveEase)
                   .SetTarget(item));
    // Plays as the item arrives, before it shrinks, so once for each item.
    seq.AppendCallback([this] {
        if (Sounds) {
            Sounds->PlayClip(Sounds->TileArrive);
        }
    });
    seq.Append(Engine::Tweens::Scale(tweens, item, 0.0f, so.ScaleOutDuration).SetEase(so.ScaleOutEase));
    seq.OnComplete([this, item] {
        item->SetActive(false);
        // The item rejoins the pool only here, after its last tween, so TakeItems can't hand out
        // one that is still flying.
        _rewardItems.push_back(item);
    });
}

void LiveOpsRewardVisualization::OnMerge(const GamePlay::TileCollectData& data) {
    if (!LiveOps || !GetRuntime() || !data.TileType) {
        return;
    }
    // One active event with an accepted invite is enough, but the tile type and background below
    // come from the calendar's current event and first config.
    bool eventOn = false;
    for (LiveOpsCollectTileConfig* config : LiveOps->GetAllActiveEvents()) {
        if (config->IsInviteAccepted()) {
            eventOn = true;
            break;
        }
    }
    LiveOpsCollectTileConfig* first = LiveOps->FirstConfig();
    if (!eventOn || !first || data.TileType != LiveOps->CurrentEventTileType()) {
        return;
    }
    const Engine::CameraView view = Engine::MainCameraView(*GetRuntime());
    const Engine::Vec2 canvas = view.WorldToCanvas({data.MergePosition.x, data.MergePosition.y});
    // Moves the origin from the canvas corner to its middle: a canvas point of (540, 960) becomes
    // (0, 0).
    _lastMergedTilePos = {canvas.x - 540.0f, canvas.y - 960.0f};
    // Must come before Fly and ShowFloater, which read these sprites. The asset is changed in
    // place, so other users of the same object see the change.
    if (animationSo) {
        animationSo->ItemSprite = data.TileType->TileSprite;
        animationSo->FloaterSprite = data.TileType->TileSprite;
        animationSo->TileBgSprite = first->eventTile ? first->eventTile->TileBG : Engine::NoSprite;
    }
    TakeItems(3, taken_);
    const LiveOpsRewardAnimationSO& so = animationSo ? *animationSo : Defaults();
    for (size_t i = 0; i < taken_.size(); ++i) {
        // Staggers the departures: with a DelayBetweenItems of 0.1 the items wait 0, 0.1 and 0.2.
        Fly(taken_[i], _lastMergedTilePos, so.DelayBetweenItems * static_cast<float>(i));
    }
    if (floater) {
        floater->ShowFloater(animationSo);
    }
}

} // namespace QM::LiveOps
