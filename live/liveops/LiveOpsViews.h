#pragma once

#include "contracts/FullScreenAds.h"
#include "contracts/IEventLevelComplete.h"
#include "core/inventory/IAPReward.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/DrawList.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine
namespace Keel::Events {
class GameEvent;
}
namespace Keel::Variables {
class Bool;
class BoolWithEvent;
class String;
} // namespace Keel::Variables
namespace QM::Monetization {
class RewardHandler;
}
namespace QM::Tiles {
class TileType;
}

namespace QM::LiveOps {

class LiveOpsCalendar;
class LiveOpsCollectTileConfig;
class LiveOpsSounds;
class LiveOpsRewardAnimationSO;

// The compact reward bar of the level-complete page and the main-menu pages: the event tile, the fill of the
// current step, "u/n" and the step's reward. Tapping it opens the reward list (or the invite on a fresh event).
class CollectTileSmallRewardBar : public Engine::Component {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    Engine::Image* tileImage = nullptr;
    Engine::Image* tileBgImage = nullptr;
    Engine::Image* fillBar = nullptr;
    Engine::Image* rewardImage = nullptr;
    Engine::Text* targetText = nullptr;
    Engine::Text* amountText = nullptr;
    Engine::Button* fullPanelBtn = nullptr;
    Engine::Object* DoubleTilesBonusTagObject = nullptr;

    void UpdateUI() { UpdateTextAndImages(0.8f); }
    // Restarts the fill only when the value it shows changes, so a per-frame refresh costs nothing.
    void UpdateTextAndImages(float fillDuration);
    void AddToCurrentTile();
    void UpdateBoosterTag();
    void OpenRewardPanel();
    int ShownCurrent() const { return shownCurrent_; }
    int ShownSize() const { return shownSize_; }

protected:
    void Start() override { UpdateTextAndImages(0.8f); }
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::TweenHandle _rewardBarFillTween;
    int clickId_ = -1;
    int shownCurrent_ = -1;
    int shownSize_ = -1;
    int shownIndex_ = -1;
    Engine::SpriteId shownTile_ = -2;
    char text_[32] = {};
};

// The large reward bar of the invite and the reward list: the same step view plus the countdown.
class CollectTileRewardBar : public Engine::Component {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    Engine::Image* tileImage = nullptr;
    Engine::Image* fillBar = nullptr;
    Engine::Image* rewardImage = nullptr;
    Engine::Text* targetText = nullptr;
    Engine::Text* clockTimeText = nullptr;
    Engine::Text* RewardCountText = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;

    void UpdateUI() {
        UpdateTime();
        UpdateTextAndImages();
    }
    void UpdateTime();
    void UpdateTextAndImages();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The countdown text of an event: to its start before it, to three hours before its end while it runs (the
// moment its last hours begin), never a negative span. Empty when no text applies.
std::string EventCountdownText(const LiveOpsCollectTileConfig& config);

// The step reward popup shown on the level-complete page for each won step: grants the step, offers a video
// that doubles it, and closes with its collect button.
class EventRewardCollectionView : public Engine::Component, public Keel::Ads::IFullScreenAd {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    QM::Monetization::RewardHandler* RewardHandler = nullptr;
    Engine::Image* rewardImage = nullptr;
    Engine::Text* rewardText = nullptr;
    Engine::Button* collectBtn = nullptr;
    Engine::Button* doubleRewardBtn = nullptr;
    Engine::Object* doubleRewardObject = nullptr;
    Engine::Object* panel = nullptr;
    Engine::Object* rewardContainerRect = nullptr;
    Keel::Events::GameEvent* EnableLevelEndPlant = nullptr;
    Keel::Events::GameEvent* DisableLevelEndPlant = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    LiveOpsSounds* Sounds = nullptr;
    float _rewardSpawnY = 1200.0f;
    float _rewardFinalY = 280.0f;

    // Grants the step and marks it won together, then shows the popup until it is collected.
    Engine::Routine ShowRewardView(QM::Monetization::IAPReward reward, int stepIndex);
    void ClosePanel();
    void OnDoubleButtonPressed();
    void OnRVCallBack(bool watched);
    bool IsOpen() const { return _isPanelOpen; }

    void AdShown(Keel::Ads::FullScreenAd*, bool, const std::string&) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool watched, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd*, bool) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    QM::Monetization::IAPReward _rewardItem;
    bool _isPanelOpen = false;
    bool _doubled = false;
    int collectId_ = -1;
    int doubleId_ = -1;
};

// The tiles of the level flying one by one into the compact bar, with the running count.
class LiveOpsLevelCompleteVisualization : public Engine::Component {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    LiveOpsRewardAnimationSO* animationSo = nullptr;
    Engine::Object* targetRect = nullptr;
    Engine::Object* spawnRect = nullptr;
    Engine::Object* countContainerRect = nullptr;
    Engine::Text* itemCountText = nullptr;
    CollectTileSmallRewardBar* bar = nullptr;
    LiveOpsSounds* Sounds = nullptr;

    void AnimateToTarget(int count);
    void AnimateNewTileToTarget(Engine::SpriteId sprite);
    float GetTotalDuration() const;
    size_t PoolSize() const { return pool_.size(); }

private:
    Engine::Object* TakeItem();
    void Fly(Engine::Object* item, float delay, bool addToBar, bool last);
    std::vector<Engine::Object*> pool_;
    std::vector<Engine::Object*> all_;
    int _itemsCount = 0;
    Engine::TweenHandle countTween_;
};

// Credits the level's event tiles, fills the bar step by step, pays each won step through the popup, offers the
// event pack after every second step and the double-tiles video.
class EventRewardHandler : public Engine::Component, public Keel::Ads::IFullScreenAd {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    Engine::Text* tileCountTxt = nullptr;
    Engine::Text* collectedTilesTxt = nullptr;
    Engine::Text* rewardAmountTxt = nullptr;
    EventRewardCollectionView* eventRewardCollection = nullptr;
    Engine::Object* levelCompleteObject = nullptr;
    Engine::Object* pageObject = nullptr;
    Engine::Object* fullScreenInputBlocker = nullptr;
    Keel::Variables::Bool* IsMusicEnabled = nullptr;
    Keel::Events::GameEvent* IAPEvent = nullptr;
    Engine::Object* doubleTileBtnObject = nullptr;
    Engine::Button* doubleTileBtn = nullptr;
    Engine::Text* DoubleTileText = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    LiveOpsLevelCompleteVisualization* tileCollection = nullptr;
    CollectTileSmallRewardBar* smallBar = nullptr;
    Engine::Image* tileImage = nullptr;
    LiveOpsSounds* Sounds = nullptr;
    // Tests and tools run the loop without waiting for flights.
    bool SkipWaits = false;

    Engine::Routine TryGiveReward();
    Engine::Routine TryGiveDoubleReward();
    Engine::Routine TryGiveRewardRoutine(Tiles::TileType* type);
    void OnDoubleTileButtonPressed();
    void HideDoubleRewardButton();
    void UpdateProgressText(Tiles::TileType* type);
    int GetTileIndex() const;
    void PlayBarProgressSound();
    bool HasAddedTiles() const { return _hasAddedTiles; }
    bool DoubleRunning() const { return doubleRunning_; }

    void AdShown(Keel::Ads::FullScreenAd*, bool, const std::string&) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool watched, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd*, bool) override {}
    void OnRVCallBack(bool watched);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LiveOpsCollectTileConfig* Config() const;
    int Credited(int inLevel) const;
    Engine::Routine PlayNewTileSpriteProduction();
    void SetBlocker(bool on);

    int _tmpTotalTiles = 0;
    int _tmpStartingTiles = 0;
    int _tmpCollectedTiles = 0;
    int _extraTiles = 0;
    int _rewardTiles = 0;
    int _previousTileSpriteIndex = 0;
    bool _hasAddedTiles = false;
    bool doubleRunning_ = false;
    int doubleId_ = -1;
};

// The event's page on the level-complete screen.
class EventLevelComplete : public Engine::Component, public IEventLevelComplete {
public:
    EventRewardHandler* eventRewardHandler = nullptr;
    CollectTileSmallRewardBar* collectTileSmallRewardBar = nullptr;

    Engine::Routine OnEventLevelComplete(Engine::Object* container) override;
    void UpdateNextReward();
    void HideDoubleRewardButton();
};

} // namespace QM::LiveOps
