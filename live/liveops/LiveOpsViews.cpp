/*
 * Draws the progress of a tile-collecting event and pays its rewards at the end of a level.
 * EventLevelComplete starts EventRewardHandler, which flies the level's tiles to the compact bar,
 * then walks the reward steps and waits for the popup at each step reached. The views share an
 * entry of the first config: collectedRewardIndex is the next step to win and uiCurrentCollected
 * is the count drawn on the bars. Long flows are routines that wait for animation times or for the
 * popup to close. A watched video doubles either the popup's reward or the level's tiles.
 */
#include "live/liveops/LiveOpsViews.h"

#include "contracts/RewardHandler.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/variables/ChangeGroup.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/tiles/TileType.h"
#include "live/liveops/LiveOpsAssets.h"
#include "live/liveops/LiveOpsCalendar.h"

#include <algorithm>
#include <cstdio>

namespace QM::LiveOps {
namespace {

using Entry = LiveOpsCollectTileConfig::Entry;

// Dereferences the runtime without a check, so callers test GetRuntime() first.
Engine::TweenSystem& TweensOf(const Engine::Component& c) {
    return Engine::TweenSystem::Of(*c.GetRuntime());
}

// Skips a missing label and skips the write when the text is unchanged, which lets callers refresh
// freely.
void SetText(Engine::Text* text, const char* value) {
    if (text && text->GetText() != value) {
        text->SetText(value);
    }
}

// The format must take exactly one long long, as in "%lld" or "X%lld". Longer output is cut to fit
// the buffer.
void SetNumber(Engine::Text* text, const char* format, long long value) {
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), format, value);
    SetText(text, buffer);
}

void SetActive(Engine::Object* o, bool on) {
    if (o && o->ActiveSelf() != on) {
        o->SetActive(on);
    }
}

// The sprite helpers return NoSprite when a link in the chain is missing, so callers can pass a
// null config.
Engine::SpriteId TileSprite(const LiveOpsCollectTileConfig* config) {
    return config && config->_tileType ? config->_tileType->TileSprite : Engine::NoSprite;
}

Engine::SpriteId TileBg(const LiveOpsCollectTileConfig* config) {
    return config && config->eventTile ? config->eventTile->TileBG : Engine::NoSprite;
}

Engine::SpriteId RewardSprite(const LiveOpsCollectTileConfig* config, const Monetization::IAPReward& reward) {
    return config && config->liveOpsRewardLookup ? config->liveOpsRewardLookup->GetRewardSprite(reward.RewardType)
                                                 : Engine::NoSprite;
}

// The step the bars show: the current one, or the last once every step is won.
int ShownStep(Entry& e) {
    // Winning the last step moves the counter one past the end. With five steps the last index is
    // 4, so a counter of 5 is clamped to 4. The max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    const int last = e.rewards ? e.rewards->GetLastRewardIndex() : 0;
    return std::clamp(e.collectedRewardIndex.GetValue(), 0, std::max(last, 0));
}

bool AllWon(Entry& e) {
    return e.rewards && e.collectedRewardIndex.GetValue() > e.rewards->GetLastRewardIndex();
}

} // namespace

// Counts down to the start while the event has not begun, and afterwards to three hours before its
// end. An empty string means there is no base config or the end has passed.
std::string EventCountdownText(const LiveOpsCollectTileConfig& config) {
    if (!config.baseConfig) {
        return {};
    }
    const DateTime clock = LiveOpsCalendar::GetLiveOpsCurrentDateTime();
    const DateTime start = config.baseConfig->startDate.DateTime;
    const DateTime end = config.baseConfig->endDate.DateTime;
    int64_t span = 0;
    if (clock <= start) {
        span = start.seconds - clock.seconds;
    } else if (clock <= end) {
        // Three hours are taken off the end: with five hours left the span is two hours, and with
        // two hours left it is minus one hour, which the max below turns into zero.
        span = end.seconds - 3 * 3600 - clock.seconds;
    } else {
        return {};
    }
    return ExtensionMethods::DateTimeExtensions::SpanText(std::max<int64_t>(span, 0));
}

// ---- Compact bar ----

void CollectTileSmallRewardBar::OnEnable() {
    UpdateBoosterTag();
    // clickId_ is negative while no handler is bound, so enabling twice does not open the panel
    // twice per press.
    if (fullPanelBtn && clickId_ < 0) {
        clickId_ = fullPanelBtn->AddOnClick([this] { OpenRewardPanel(); });
    }
}

void CollectTileSmallRewardBar::OnDisable() {
    _rewardBarFillTween.Kill();
    if (fullPanelBtn && clickId_ >= 0) {
        fullPanelBtn->RemoveOnClick(clickId_);
        clickId_ = -1;
    }
    // A count of -1 matches no drawn state, so the next update after a disable repaints everything
    // instead of taking the early return.
    shownCurrent_ = -1;
}

void CollectTileSmallRewardBar::UpdateBoosterTag() {
    SetActive(DoubleTilesBonusTagObject, LiveOps && LiveOps->DoubleTilesActive());
}

// Redraws the bar from the entry and tweens the fill over fillDuration. The last drawn count,
// size, step and tile sprite are remembered, so a call that changes none of them leaves a running
// tween alone.
void CollectTileSmallRewardBar::UpdateTextAndImages(float fillDuration) {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    Entry* e = config ? config->EventEntry() : nullptr;
    if (!e || !e->rewards) {
        return;
    }
    const int a = ShownStep(*e);
    const auto& step = e->rewards->StepAt(a);
    const int n = step.TilesCollected;
    // Once every step is won the bar stays full on the last step, whatever the counter holds.
    // Otherwise the count is held between zero and the step's size.
    const int u = AllWon(*e) ? n : std::clamp(e->uiCurrentCollected.GetValue(), 0, std::max(n, 0));
    const Engine::SpriteId tile = TileSprite(config);
    // Runs before the unchanged check because the booster can start or end while the numbers stay
    // the same.
    UpdateBoosterTag();
    if (u == shownCurrent_ && n == shownSize_ && a == shownIndex_ && tile == shownTile_) {
        return;
    }
    shownCurrent_ = u;
    shownSize_ = n;
    shownIndex_ = a;
    shownTile_ = tile;
    if (tileBgImage) {
        tileBgImage->SetSprite(TileBg(config));
    }
    if (tileImage) {
        tileImage->SetSprite(tile);
    }
    SetNumber(amountText, "%lld", step.Reward.Amount);
    if (fillBar && GetRuntime()) {
        // The old tween is stopped first so that two tweens do not write the same fill. The new
        // one starts from the present fill, so an interrupted bar carries on from where it stands.
        _rewardBarFillTween.Kill();
        // A count of 7 in a step of 20 gives 0.35. A step of size zero counts as full, which also
        // avoids dividing by zero.
        const float to = n > 0 ? static_cast<float>(u) / static_cast<float>(n) : 1.0f;
        Engine::Image* fill = fillBar;
        _rewardBarFillTween = Engine::Tweens::To<float>(
                                  TweensOf(*this), [fill] { return fill->FillAmount(); },
                                  [fill](float v) { fill->SetFillAmount(v); }, to, fillDuration)
                                  .SetTarget(fill->GetObject());
    }
    std::snprintf(text_, sizeof(text_), "%d/%d", u, n);
    SetText(targetText, text_);
    if (rewardImage) {
        rewardImage->SetSprite(RewardSprite(config, step.Reward));
    }
}

// Moves the drawn count on by one for each tile that lands. It changes just uiCurrentCollected;
// the reward routine later works out the real standing from the level's counters.
void CollectTileSmallRewardBar::AddToCurrentTile() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    Entry* e = config ? config->EventEntry() : nullptr;
    if (!e || !e->rewards) {
        return;
    }
    const int a = ShownStep(*e);
    // Stops at the step's size, so tiles beyond it do not push the text past, say, 20/20. The
    // surplus is carried over by TryGiveRewardRoutine.
    if (e->uiCurrentCollected.GetValue() < e->rewards->GetTileCountForRewardAt(a)) {
        e->uiCurrentCollected.SetValue(e->uiCurrentCollected.GetValue() + 1);
        UpdateTextAndImages(0.1f);
    }
}

void CollectTileSmallRewardBar::OpenRewardPanel() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    Entry* e = config ? config->EventEntry() : nullptr;
    if (!e) {
        return;
    }
    // Opens the reward view once a step has been won or more than one tile is counted. With no
    // step won, a count of 0 or 1 still leads to the invite.
    if (e->collectedRewardIndex.GetValue() > 0 || e->uiCurrentCollected.GetValue() > 1) {
        config->ShowRewardView();
    } else {
        config->ShowInviteView();
    }
}

// ---- Large bar ----

void CollectTileRewardBar::OnEnable() {
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &CollectTileRewardBar::UpdateTime);
    }
}

void CollectTileRewardBar::OnDisable() {
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &CollectTileRewardBar::UpdateTime);
    }
}

void CollectTileRewardBar::UpdateTime() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (!config) {
        return;
    }
    const std::string text = EventCountdownText(*config);
    // The text is empty after the end, and the label then keeps the last time it showed.
    if (!text.empty()) {
        SetText(clockTimeText, text.c_str());
    }
}

// Draws the same step and count as the compact bar but sets the fill directly, with no tween and
// no check for unchanged values.
void CollectTileRewardBar::UpdateTextAndImages() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    Entry* e = config ? config->EventEntry() : nullptr;
    if (!e || !e->rewards) {
        return;
    }
    const int a = ShownStep(*e);
    const auto& step = e->rewards->StepAt(a);
    const int n = step.TilesCollected;
    const int u = AllWon(*e) ? n : std::clamp(e->uiCurrentCollected.GetValue(), 0, std::max(n, 0));
    if (tileImage) {
        tileImage->SetSprite(TileSprite(config));
    }
    if (fillBar) {
        fillBar->SetFillAmount(n > 0 ? static_cast<float>(u) / static_cast<float>(n) : 1.0f);
    }
    SetNumber(RewardCountText, "%lld", step.Reward.Amount);
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%d/%d", u, n);
    SetText(targetText, buffer);
    if (rewardImage) {
        rewardImage->SetSprite(RewardSprite(config, step.Reward));
    }
}

// ---- Reward popup ----

void EventRewardCollectionView::OnEnable() {
    // The ids guard against double binding: a second handler on the double button would ask for a
    // second video on one press.
    if (collectBtn && collectId_ < 0) {
        collectId_ = collectBtn->AddOnClick([this] { ClosePanel(); });
    }
    if (doubleRewardBtn && doubleId_ < 0) {
        doubleId_ = doubleRewardBtn->AddOnClick([this] { OnDoubleButtonPressed(); });
    }
}

void EventRewardCollectionView::OnDisable() {
    if (collectBtn && collectId_ >= 0) {
        collectBtn->RemoveOnClick(collectId_);
    }
    if (doubleRewardBtn && doubleId_ >= 0) {
        doubleRewardBtn->RemoveOnClick(doubleId_);
    }
    collectId_ = doubleId_ = -1;
}

// Pays the step first, then shows the popup and stays suspended until ClosePanel has cleared
// _isPanelOpen. A caller that awaits it therefore resumes after payment, with the step index
// already moved on if the entry exists.
Engine::Routine EventRewardCollectionView::ShowRewardView(Monetization::IAPReward reward, int stepIndex) {
    // ClosePanel invokes the matching EnableLevelEndPlant event when the popup is finished.
    if (DisableLevelEndPlant) {
        DisableLevelEndPlant->Invoke();
    }
    _rewardItem = reward;
    // Both flags must be reset for each showing: OnRVCallBack reads _isPanelOpen and _doubled to
    // decide whether a video may still double this reward.
    _isPanelOpen = true;
    _doubled = false;
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    Entry* e = config ? config->EventEntry() : nullptr;
    const bool hasRv = e && e->rewards && e->rewards->StepAt(stepIndex).HasRV;
    if (rewardImage) {
        rewardImage->SetSprite(RewardSprite(config, reward));
    }
    SetNumber(rewardText, "%lld", reward.Amount);
    SetActive(doubleRewardObject, hasRv);
    if (rewardContainerRect) {
        rewardContainerRect->Rect().anchoredPosition.y = _rewardSpawnY;
    }
    auto* group = GetObject()->GetComponent<Engine::CanvasGroup>();
    if (group) {
        // Set before the object is activated, so the popup does not appear at full strength ahead
        // of its fade.
        group->SetAlpha(0.0f);
    }
    // The step is paid and marked won in one change, so that a kill here neither loses nor repeats it.
    {
        Keel::Variables::ChangeGroup change;
        if (RewardHandler) {
            RewardHandler->GiveLiveOpsRewards(reward, "live_ops_reward");
        }
        if (e) {
            // The counter names the next step to win, so winning step 2 stores 3.
            e->collectedRewardIndex.SetValue(stepIndex + 1);
        }
    }
    GetObject()->SetActive(true);
    if (GetRuntime()) {
        auto& tweens = TweensOf(*this);
        if (group) {
            Engine::Tweens::Fade(tweens, group, 1.0f, 0.3f);
        }
        if (rewardContainerRect) {
            Engine::Tweens::AnchorPosY(tweens, rewardContainerRect, _rewardFinalY, 1.0f)
                .SetEase(Engine::Ease::OutBounce);
        }
    }
    if (Sounds) {
        Sounds->PlayClip(Sounds->RewardMove);
    }
    // Checked once a frame; this loop is what holds back the next step in the reward routine.
    while (_isPanelOpen) {
        co_await Engine::NextFrame{};
    }
}

void EventRewardCollectionView::ClosePanel() {
    if (!_isPanelOpen) {
        return;
    }
    if (Sounds) {
        Sounds->PlayClip(Sounds->RewardCollect);
    }
    // Shared by both ways of closing, because a path that left _isPanelOpen set would keep
    // ShowRewardView waiting.
    auto finish = [this] {
        if (EnableLevelEndPlant) {
            EnableLevelEndPlant->Invoke();
        }
        _isPanelOpen = false;
        GetObject()->SetActive(false);
    };
    auto* group = GetObject()->GetComponent<Engine::CanvasGroup>();
    // Without a group, a runtime or an active object there is nothing to fade, so the popup
    // finishes at once.
    if (!group || !GetRuntime() || !GetObject()->ActiveInHierarchy()) {
        finish();
        return;
    }
    Engine::Tweens::Fade(TweensOf(*this), group, 0.0f, 0.1f).OnComplete(finish);
}

void EventRewardCollectionView::OnDoubleButtonPressed() {
    // One doubling per showing: _doubled is set when a watched video is accepted and cleared by
    // the next ShowRewardView.
    if (!RewardedAd || _doubled) {
        return;
    }
    Keel::Ads::AdReward ad;
    ad.AdPlacement = PlacementKey ? PlacementKey->GetValue() : std::string();
    ad.RewardName = "live_ops_tile_multiplier";
    ad.RewardType = "collection";
    ad.RewardAmount = _rewardItem.Amount;
    // Passes this object as the listener; the outcome comes back through AdHidden. A false result
    // is just logged and the popup stays open with its plain reward.
    if (!RewardedAd->Show(ad, this)) {
        Engine::Log::Info("[INFO][ADS] The double-reward video is not available");
    }
}

void EventRewardCollectionView::AdHidden(Keel::Ads::FullScreenAd*, bool watched, const std::string&) {
    OnRVCallBack(watched);
}

void EventRewardCollectionView::OnRVCallBack(bool watched) {
    Engine::Log::Info(std::string("Rewarded Ad Watched :: ") + (watched ? "True" : "False"));
    // A video that was not watched to the end, a repeated callback or one that arrives after the
    // popup has closed pays nothing.
    if (!watched || _doubled || !_isPanelOpen) {
        return;
    }
    // Set before the count-up starts, so another callback during the 0.4 seconds cannot grant
    // again.
    _doubled = true;
    SetActive(doubleRewardObject, false);
    const int a = _rewardItem.Amount;
    // ShowRewardView has already paid the reward once, so giving the same reward again makes the
    // double: 50 and then another 50 come to 100.
    auto grantAndClose = [this] {
        if (RewardHandler) {
            RewardHandler->GiveLiveOpsRewards(_rewardItem, "live_ops_reward");
        }
        ClosePanel();
    };
    // With no runtime there is no count-up: the doubled number is written and the reward granted
    // straight away.
    if (!GetRuntime()) {
        SetNumber(rewardText, "X%lld", 2LL * a);
        grantAndClose();
        return;
    }
    Engine::Text* text = rewardText;
    // The running number is shared because the getter and setter are separate lambdas that outlive
    // this call. For a reward of 50 the text runs from X50 to X100, and the grant follows on
    // completion.
    auto value = std::make_shared<int>(a);
    Engine::Tweens::To<int>(
        TweensOf(*this), [value] { return *value; },
        [value, text](int v) {
            *value = v;
            SetNumber(text, "X%lld", v);
        },
        2 * a, 0.4f)
        .SetTarget(GetObject())
        .OnComplete(grantAndClose);
}

// ---- Level-complete flights ----

Engine::Object* LiveOpsLevelCompleteVisualization::TakeItem() {
    // Reuses the item that has been idle longest and builds a new one when none is idle. Fly puts
    // the item back when its flight ends, so an item in the pool is not in flight.
    if (!pool_.empty()) {
        Engine::Object* item = pool_.front();
        pool_.erase(pool_.begin());
        return item;
    }
    Engine::Object* item = GetObject()->CreateChild("FlyingTile" + std::to_string(all_.size()));
    item->Rect().sizeDelta = {120.0f, 128.0f};
    Engine::Object* bg = item->CreateChild("Bg");
    bg->Rect().anchorMin = {0.0f, 0.0f};
    bg->Rect().anchorMax = {1.0f, 1.0f};
    bg->Rect().sizeDelta = {0.0f, 0.0f};
    bg->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    Engine::Object* face = item->CreateChild("Face");
    face->Rect().sizeDelta = {88.0f, 88.0f};
    auto* image = face->AddComponent<Engine::Image>();
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    // all_ keeps growing with each item built, so its size gives the next name a fresh number.
    all_.push_back(item);
    return item;
}

// Runs one tile's flight: it grows at the spawn point, waits for its delay, moves along a curve
// while shrinking, then scales away. On completion it may advance the bar, plays a sound and
// returns the item to the pool.
void LiveOpsLevelCompleteVisualization::Fly(Engine::Object* item, float delay, bool addToBar, bool last) {
    // Stands in when no animation asset is linked. It is a local, so the callbacks below capture
    // copied points and not the settings themselves.
    const LiveOpsRewardAnimationSO defaults;
    const LiveOpsRewardAnimationSO& so = animationSo ? *animationSo : defaults;
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (auto* bg = item->Find("Bg")) {
        bg->GetComponent<Engine::Image>()->SetSprite(TileBg(config));
    }
    if (auto* face = item->Find("Face")) {
        face->GetComponent<Engine::Image>()->SetSprite(so.ItemSprite != Engine::NoSprite ? so.ItemSprite
                                                                                         : TileSprite(config));
    }
    item->SetActive(true);
    item->SetLocalScale({0.0f, 0.0f, 1.0f});
    const Engine::Vec2 from = spawnRect ? spawnRect->Rect().anchoredPosition : so.DebugSpawnPos;
    const Engine::Vec2 to = targetRect ? targetRect->Rect().anchoredPosition : Engine::Vec2{0.0f, 0.0f};
    item->Rect().anchoredPosition = from;
    // The control points are offsets from the two ends, so the curve keeps its bend when the spawn
    // or target moves.
    const Engine::Vec2 c1 = from + so.SpawnControlPoint;
    const Engine::Vec2 c2 = to + so.TargetControlPoint;
    auto& tweens = TweensOf(*this);
    auto seq = Engine::Tweens::Sequence(tweens).SetTarget(item);
    seq.Append(Engine::Tweens::Scale(tweens, item, so.SpawnScale, so.ScaleInDuration).SetEase(so.ScaleInEase));
    seq.AppendInterval(delay);
    Engine::Object* moving = item;
    seq.Append(Engine::Tweens::To<float>(
                   tweens, [] { return 0.0f; },
                   [moving, from, c1, c2, to](float t) {
                       const float u = 1.0f - t;
                       moving->Rect().anchoredPosition =
                           from * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + to * (t * t * t);
                   },
                   1.0f, so.MoveDuration)
                   .SetEase(so.MoveEase)
                   .SetTarget(item));
    // Joined to the move rather than appended, so the tile shrinks during the flight, over
    // DistancePercent of its duration.
    seq.Join(
        Engine::Tweens::Scale(tweens, item, so.MinScale, so.MoveDuration * so.DistancePercent).SetEase(so.MoveEase));
    seq.Append(Engine::Tweens::Scale(tweens, item, 0.0f, so.ScaleOutDuration).SetEase(so.ScaleOutEase));
    seq.OnComplete([this, item, addToBar, last] {
        if (addToBar && bar) {
            bar->AddToCurrentTile();
        }
        if (Sounds && (addToBar || last)) {
            // The second argument cycles from 1.00 to 1.18 with the number of idle items; 13 of
            // them give 1.06. It is read before this item goes back to the pool.
            Sounds->PlayClip(Sounds->TileArrive, 1.0f + 0.02f * static_cast<float>(pool_.size() % 10));
        }
        item->SetActive(false);
        pool_.push_back(item);
    });
}

void LiveOpsLevelCompleteVisualization::AnimateToTarget(int count) {
    if (!GetRuntime()) {
        return;
    }
    // Kept in a member because GetTotalDuration uses it, so this method must run before the
    // duration is read. A negative count becomes zero.
    _itemsCount = std::max(count, 0);
    const LiveOpsRewardAnimationSO defaults;
    const LiveOpsRewardAnimationSO& so = animationSo ? *animationSo : defaults;
    GetObject()->SetActive(true);
    for (int i = 0; i < _itemsCount; ++i) {
        // Each tile leaves one delay after the one before. With a delay of 0.1 and five tiles, the
        // waits are 0, 0.1, 0.2, 0.3 and 0.4 seconds.
        Fly(TakeItem(), so.DelayBetweenItems * static_cast<float>(i), true, i == _itemsCount - 1);
    }
    if (countContainerRect) {
        countContainerRect->SetActive(true);
        countContainerRect->SetLocalScale({0.0f, 0.0f, 1.0f});
        auto& tweens = TweensOf(*this);
        Engine::Tweens::Scale(tweens, countContainerRect, 1.0f, 0.4f).SetEase(so.ScaleInEase);
        SetNumber(itemCountText, "%lld", _itemsCount);
        Engine::Text* text = itemCountText;
        Engine::Object* container = countContainerRect;
        auto value = std::make_shared<int>(_itemsCount);
        // A count still running from an earlier call is stopped so that two tweens do not write
        // the same label.
        countTween_.Kill();
        countTween_ = Engine::Tweens::To<int>(
                          tweens, [value] { return *value; },
                          [value, text](int v) {
                              *value = v;
                              SetNumber(text, "%lld", v);
                          },
                          1, so.DelayBetweenItems * static_cast<float>(_itemsCount))
                          .SetDelay(so.ScaleInDuration)
                          .SetEase(Engine::Ease::Linear)
                          .SetTarget(container)
                          .OnComplete([container, text] {
                              container->SetLocalScale({0.0f, 0.0f, 1.0f});
                              SetText(text, "");
                          });
    }
    if (Sounds) {
        Engine::Tweens::DelayedCall(TweensOf(*this), so.ScaleInDuration,
                                    [s = Sounds] { s->PlayClip(s->TileCollection); })
            .SetRealTime()
            .SetTarget(GetObject());
    }
}

void LiveOpsLevelCompleteVisualization::AnimateNewTileToTarget(Engine::SpriteId sprite) {
    if (!GetRuntime()) {
        return;
    }
    const LiveOpsRewardAnimationSO defaults;
    const LiveOpsRewardAnimationSO& so = animationSo ? *animationSo : defaults;
    if (countContainerRect) {
        countContainerRect->SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    GetObject()->SetActive(true);
    Engine::Object* item = TakeItem();
    // Fly gives the face the usual tile sprite, so the new sprite has to be set after this call.
    // The false flag keeps this flight from adding a tile to the bar, and the last flag still
    // gives it an arrival sound.
    Fly(item, so.DelayBetweenItems, false, true);
    if (auto* face = item->Find("Face")) {
        face->GetComponent<Engine::Image>()->SetSprite(sprite);
    }
}

// Adds the staggered launches, one flight's stages and a half-second tail. With 10 tiles, a delay
// of 0.1 and stages of 0.3, 0.5 and 0.2 seconds, the result is 1.0 + 1.0 + 0.5 = 2.5 seconds.
float LiveOpsLevelCompleteVisualization::GetTotalDuration() const {
    const LiveOpsRewardAnimationSO defaults;
    const LiveOpsRewardAnimationSO& so = animationSo ? *animationSo : defaults;
    return so.DelayBetweenItems * static_cast<float>(_itemsCount) + so.ScaleInDuration + so.MoveDuration +
           so.ScaleOutDuration + 0.5f;
}

// ---- Reward handler ----

LiveOpsCollectTileConfig* EventRewardHandler::Config() const {
    return LiveOps ? LiveOps->FirstConfig() : nullptr;
}

// Applies the double-tiles booster at the time of reading: 12 tiles count as 24 while it is
// active, and the stored level counter is left as it is.
int EventRewardHandler::Credited(int inLevel) const {
    const bool doubled = LiveOps && LiveOps->DoubleTilesActive();
    return doubled ? inLevel * 2 : inLevel;
}

void EventRewardHandler::OnEnable() {
    // TryGiveReward pays once per enable, and this reset is what allows the next payment.
    _hasAddedTiles = false;
    // The starting image index; a later higher index means a won step has brought a new tile
    // image.
    _previousTileSpriteIndex = GetTileIndex();
    if (doubleTileBtn && doubleId_ < 0) {
        doubleId_ = doubleTileBtn->AddOnClick([this] { OnDoubleTileButtonPressed(); });
    }
}

void EventRewardHandler::OnDisable() {
    if (doubleTileBtn && doubleId_ >= 0) {
        doubleTileBtn->RemoveOnClick(doubleId_);
        doubleId_ = -1;
    }
}

void EventRewardHandler::SetBlocker(bool on) {
    SetActive(fullScreenInputBlocker, on);
}

void EventRewardHandler::HideDoubleRewardButton() {
    SetActive(doubleTileBtnObject, false);
}

void EventRewardHandler::UpdateProgressText(Tiles::TileType* type) {
    LiveOpsCollectTileConfig* config = Config();
    Entry* e = config ? config->EntryFor(type) : nullptr;
    if (!e || !e->rewards) {
        return;
    }
    char buffer[32];
    // The text pairs the drawn count with the size of the next step to win, for example 7/20.
    std::snprintf(buffer, sizeof(buffer), "%d/%d", e->uiCurrentCollected.GetValue(),
                  e->rewards->GetTileCountForRewardAt(e->collectedRewardIndex.GetValue()));
    SetText(tileCountTxt, buffer);
}

int EventRewardHandler::GetTileIndex() const {
    LiveOpsCollectTileConfig* config = Config();
    Entry* e = config ? config->EventEntry() : nullptr;
    return config && e ? config->TileImageIndexFor(e->collectedRewardIndex.GetValue()) : 0;
}

void EventRewardHandler::PlayBarProgressSound() {
    // With no switch linked, sound counts as enabled.
    if (Sounds && (!IsMusicEnabled || IsMusicEnabled->GetValue())) {
        Sounds->PlayClip(Sounds->BarProgress);
    }
}

Engine::Routine EventRewardHandler::PlayNewTileSpriteProduction() {
    // Recorded before anything else, so the same image change does not start a second showing in a
    // later pass.
    _previousTileSpriteIndex = GetTileIndex();
    LiveOpsCollectTileConfig* config = Config();
    Engine::SpriteId next = Engine::NoSprite;
    if (config && config->baseConfig && config->baseConfig->LiveOpsEventTileSet) {
        const auto& sprites = config->baseConfig->LiveOpsEventTileSet->EventTileSprites;
        if (!sprites.empty()) {
            next = sprites[static_cast<size_t>(
                std::clamp<int>(_previousTileSpriteIndex, 0, static_cast<int>(sprites.size()) - 1))];
        }
    }
    if (tileCollection) {
        tileCollection->AnimateNewTileToTarget(next);
    }
    if (LiveOps) {
        LiveOps->TrySetEventSprite();
    }
    // Refreshed after TrySetEventSprite so that the bar reads the tile sprite as that call leaves
    // it.
    if (smallBar) {
        smallBar->UpdateUI();
    }
    if (!SkipWaits) {
        co_await Engine::WaitSeconds(2.0);
    }
}

// Plays the level's tiles into the bar and then settles the steps. Input stays blocked while the
// tiles fly, and a level without credited tiles hides the page again.
Engine::Routine EventRewardHandler::TryGiveReward() {
    if (_hasAddedTiles) {
        co_return;
    }
    _hasAddedTiles = true;
    LiveOpsCollectTileConfig* config = Config();
    SetActive(pageObject, true);
    SetBlocker(true);
    HideDoubleRewardButton();
    Tiles::TileType* type = config ? config->_tileType : nullptr;
    Entry* e = config ? config->EntryFor(type) : nullptr;
    const int credited = e ? Credited(ReadCounter(e->inLevelTilesCollected)) : 0;
    if (credited <= 0) {
        SetActive(pageObject, false);
        SetBlocker(false);
        co_return;
    }
    SetText(collectedTilesTxt, " ");
    if (tileImage) {
        tileImage->SetSprite(TileSprite(config));
    }
    SetNumber(DoubleTileText, "X%lld", credited);
    if (tileCollection) {
        // Must come before GetTotalDuration, which depends on the item count stored by this call.
        tileCollection->AnimateToTarget(credited);
        if (!SkipWaits) {
            co_await Engine::WaitSeconds(tileCollection->GetTotalDuration());
        }
    }
    SetNumber(collectedTilesTxt, "X%lld", credited);
    co_await TryGiveRewardRoutine(type);
    // config cannot be null here, since a positive credit needs an entry and the entry came from
    // config. The button appears after the steps are settled, while the event is not complete and
    // a video is linked.
    SetActive(doubleTileBtnObject, !config->HasCompletedEvent() && RewardedAd != nullptr);
    SetBlocker(false);
}

// Settles one reward step per pass, so a single level can win several. Take steps of 10 and 20
// tiles with totals of 10 and 30, a start of 5 and 12 credited. The total is 17, so step 0 is
// paid; the next pass falls 13 short of 30, shows 7/20 and returns.
Engine::Routine EventRewardHandler::TryGiveRewardRoutine(Tiles::TileType* type) {
    for (;;) {
        LiveOpsCollectTileConfig* config = Config();
        Entry* e = config ? config->EntryFor(type) : nullptr;
        if (!e || !e->rewards || e->rewards->rewardsList.empty()) {
            Engine::Log::Error("[ERR][LIVEOPS] The event tile has no reward steps");
            co_return;
        }
        const Meta::TileCollectionRewards& ladder = *e->rewards;
        // The counter has passed the last step, so there is nothing left to pay and the event's
        // views are unloaded.
        if (e->collectedRewardIndex.GetValue() > ladder.GetLastRewardIndex()) {
            config->UnLoadEventViews();
            co_return;
        }
        const int i = std::max(e->collectedRewardIndex.GetValue(), 0);
        SetNumber(rewardAmountTxt, "%lld", ladder.GetRewardAtIndex(i).Amount);
        UpdateProgressText(type);
        const int w = ladder.GetTileCountForRewardAt(i);
        _tmpStartingTiles = ReadCounter(e->levelStartTiles);
        _tmpCollectedTiles = Credited(ReadCounter(e->inLevelTilesCollected));
        _tmpTotalTiles = _tmpStartingTiles + _tmpCollectedTiles;
        // Computed afresh from the level's start plus its credited tiles and not added to the old
        // total, so running the routine again for the same level does not count tiles twice.
        e->totalTilesCollected.SetValue(_tmpTotalTiles);
        _rewardTiles = ladder.GetTotalTileCountForRewardAt(i);
        _extraTiles = _tmpTotalTiles - _rewardTiles;
        // Ends the loop when the total falls short of the step. A step of size zero also ends
        // here, which protects the remainder by w further down.
        if (_extraTiles < 0 || w <= 0) {
            int before = 0;
            for (int k = 0; k < i; ++k) {
                before += ladder.GetTileCountForRewardAt(k);
            }
            // Tiles already spent on earlier steps are taken off: a total of 17 with a first step
            // of 10 leaves 7 in the second.
            const int into = std::max(_tmpTotalTiles - before, 0);
            e->uiCurrentCollected.SetValue(into);
            const float fill = w > 0 ? static_cast<float>(into) / static_cast<float>(w) : 1.0f;
            UpdateProgressText(type);
            if (smallBar) {
                smallBar->UpdateUI();
            }
            if (GetTileIndex() > _previousTileSpriteIndex) {
                co_await PlayNewTileSpriteProduction();
            }
            if (fill != 0.0f) {
                PlayBarProgressSound();
            }
            co_return;
        }
        // The step is reached: the bar fills to its size before the popup pays it.
        e->uiCurrentCollected.Value = w;
        UpdateProgressText(type);
        if (smallBar) {
            smallBar->UpdateTextAndImages(0.5f);
        }
        PlayBarProgressSound();
        if (!SkipWaits) {
            co_await Engine::WaitSeconds(0.5);
        }
        const Monetization::IAPReward reward = ladder.GetRewardAtIndex(i);
        // The level-complete content fades out around the popup and back in afterwards. The waits
        // match the fade length, so the two do not overlap.
        auto* group = levelCompleteObject ? levelCompleteObject->GetComponent<Engine::CanvasGroup>() : nullptr;
        if (eventRewardCollection) {
            if (group && GetRuntime()) {
                Engine::Tweens::Fade(TweensOf(*this), group, 0.0f, 0.4f);
                if (!SkipWaits) {
                    co_await Engine::WaitSeconds(0.4);
                }
            }
            co_await eventRewardCollection->ShowRewardView(reward, i);
            if (group && GetRuntime()) {
                Engine::Tweens::Fade(TweensOf(*this), group, 1.0f, 0.4f);
                if (!SkipWaits) {
                    co_await Engine::WaitSeconds(0.4);
                }
            }
        } else if (LiveOps && LiveOps->RewardHandler) {
            Keel::Variables::ChangeGroup change;
            LiveOps->RewardHandler->GiveLiveOpsRewards(reward, "live_ops_reward");
            e->collectedRewardIndex.SetValue(i + 1);
        }
        if (GetTileIndex() > _previousTileSpriteIndex) {
            co_await PlayNewTileSpriteProduction();
        }
        SetBlocker(false);
        // The offer event is raised after odd step indexes, 1, 3 and so on, which are the second
        // and fourth steps. It also requires that the event purchase has not been made and that
        // the config allows it.
        if (!config->HasPurchasedEventIAP() && config->baseConfig && config->baseConfig->canTriggerInApp &&
            i % 2 == 1) {
            SetBlocker(false);
            if (IAPEvent) {
                IAPEvent->Invoke();
            }
        }
        // Covers the case where neither the popup nor a handler moved the counter; without it the
        // next pass would meet the same step again.
        if (e->collectedRewardIndex.GetValue() != i + 1) {
            e->collectedRewardIndex.SetValue(i + 1);
        }
        // An interim value: if a step remains, the next pass replaces it with the count inside
        // that step or with the full size.
        e->uiCurrentCollected.SetValue(_tmpTotalTiles % w);
        UpdateProgressText(type);
    }
}

void EventRewardHandler::OnDoubleTileButtonPressed() {
    LiveOpsCollectTileConfig* config = Config();
    Entry* e = config ? config->EventEntry() : nullptr;
    // Refuses a press while an earlier doubling is still being settled.
    if (!RewardedAd || !e || !e->rewards || doubleRunning_) {
        return;
    }
    Keel::Ads::AdReward ad;
    ad.AdPlacement = PlacementKey ? PlacementKey->GetValue() : std::string();
    ad.RewardName = "live_ops_tile_multiplier";
    ad.RewardType = "collection";
    ad.RewardAmount = e->rewards->GetRewardAtIndex(e->collectedRewardIndex.GetValue()).Amount;
    if (!RewardedAd->Show(ad, this)) {
        Engine::Log::Info("[INFO][ADS] The double-tiles video is not available");
    }
}

void EventRewardHandler::AdHidden(Keel::Ads::FullScreenAd*, bool watched, const std::string&) {
    OnRVCallBack(watched);
}

void EventRewardHandler::OnRVCallBack(bool watched) {
    // A watched video starts the doubling as its own routine, so this callback returns without
    // waiting for the animation.
    if (watched && !doubleRunning_) {
        StartRoutine(TryGiveDoubleReward());
    }
}

Engine::Routine EventRewardHandler::TryGiveDoubleReward() {
    LiveOpsCollectTileConfig* config = Config();
    Entry* e = config ? config->EventEntry() : nullptr;
    if (!e) {
        co_return;
    }
    // Stays set across the waits below and is cleared at the very end, so a second video cannot
    // double the same tiles again in between.
    doubleRunning_ = true;
    SetBlocker(true);
    HideDoubleRewardButton();
    SetText(collectedTilesTxt, " ");
    const int c = ReadCounter(e->inLevelTilesCollected);
    // Doubling the stored level count lets the usual routine work out the new total: a start of 5
    // with 12 tiles goes from 17 to 29. Steps already won are not paid again, because
    // collectedRewardIndex has moved past them.
    e->inLevelTilesCollected.SetValue(c + c);
    if (tileCollection) {
        // Flies just the added share, c tiles, or twice that with the booster active, because the
        // first share has already been shown.
        tileCollection->AnimateToTarget(Credited(c));
        if (!SkipWaits) {
            co_await Engine::WaitSeconds(tileCollection->GetTotalDuration());
        }
    }
    SetNumber(collectedTilesTxt, "%lld", c);
    co_await TryGiveRewardRoutine(config->_tileType);
    // The button stays hidden afterwards, as TryGiveReward is what shows it and that runs once per
    // enable.
    HideDoubleRewardButton();
    e->totalTilesCollected.Save();
    SetBlocker(false);
    doubleRunning_ = false;
}

// ---- Page ----

Engine::Routine EventLevelComplete::OnEventLevelComplete(Engine::Object* container) {
    // The screen's content fades while a step's popup shows; the popup itself sits above it on the screen's root.
    if (container && !container->GetComponent<Engine::CanvasGroup>()) {
        // The reward routine fades this container through its group, and skips the fade if there
        // is none.
        container->AddComponent<Engine::CanvasGroup>();
    }
    if (eventRewardHandler) {
        eventRewardHandler->levelCompleteObject = container;
        if (EventRewardCollectionView* popup = eventRewardHandler->eventRewardCollection) {
            Engine::Object* top = nullptr;
            // Walks up to the root without stopping at the first canvas, so the outermost one is
            // kept.
            for (Engine::Object* o = GetObject()->Parent(); o; o = o->Parent()) {
                if (o->GetComponent<Engine::Canvas>()) {
                    top = o;
                }
            }
            if (top && popup->GetObject()->Parent() != top) {
                // Moved out of the container, so fading the content does not fade the popup with
                // it. As the last child it is drawn above its siblings.
                popup->GetObject()->SetParent(top);
                popup->GetObject()->SetAsLastSibling();
            }
        }
    }
    // Refreshed before payment to show the standing so far, and again afterwards to show the step
    // now being worked towards.
    UpdateNextReward();
    if (eventRewardHandler) {
        co_await eventRewardHandler->TryGiveReward();
    }
    UpdateNextReward();
}

void EventLevelComplete::UpdateNextReward() {
    if (collectTileSmallRewardBar) {
        collectTileSmallRewardBar->UpdateUI();
    }
}

void EventLevelComplete::HideDoubleRewardButton() {
    if (eventRewardHandler) {
        eventRewardHandler->HideDoubleRewardButton();
    }
}

} // namespace QM::LiveOps
