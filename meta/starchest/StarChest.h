#pragma once

#include "core/ui/UIView.h"
#include "core/ui/UIViewState.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/DrawList.h"
#include "engine/tween/TweenHandle.h"
#include "meta/starchest/StarChestRewards.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Engine
namespace Keel::Variables {
class Bool;
class DBInt;
class Int;
} // namespace Keel::Variables
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::Inventory {
class Coin;
class DBPowerUp;
} // namespace QM::Inventory
namespace QM::Monetization {
class TimeBasedBonus;
}
namespace QM::Sounds {
class ChestSounds;
}
namespace QM::Tiles {
class TileCollectionHub;
}

namespace QM::Chest {

class ChestSpriteSet;
class StarChestRewardIcons;
class StarChestSpawnData;
class StarChestStandaloneData;
class StarChestState;
class StarChestTrack;

// One card of the reveal: the reward's icon and amount, sliding to its place as it is filled.
class StarChestRewardCard : public Engine::Component {
public:
    Engine::Image* RewardIcon = nullptr;
    Engine::Text* RewardAmountText = nullptr;
    Engine::Vec2 MoveOffset{};
    float MoveDuration = 1.0f;

    void SetRewardCardInfo(Engine::SpriteId icon, const std::string& amountText);

private:
    Engine::TweenHandle _move;
};

// The chest of the reveal popup: opens on the first tap and shows one reward card per tap. Every reward of the
// chest, and a star-track chest's move to the next step, are granted together as the chest opens, so a game
// ended mid-reveal has paid each card exactly once; the taps then only reveal what was granted.
class StarChest : public Engine::Component {
public:
    Engine::Text* RewardsCountCardText = nullptr;
    Engine::Text* TapToContinueButtonText = nullptr;
    Engine::Button* TapToContinueButton = nullptr;
    Engine::Button* LoseItButton = nullptr;
    Engine::Animator* StarChestAnimator = nullptr;
    StarChestTrack* StarChestModuleData = nullptr;
    ChestSpriteSet* ChestSprites = nullptr;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    QM::Inventory::Coin* CoinsCount = nullptr;
    Keel::Variables::DBInt* StarChestDataIndex = nullptr;
    QM::Inventory::DBPowerUp* HintCount = nullptr;
    QM::Inventory::DBPowerUp* ShuffleCount = nullptr;
    QM::Inventory::DBPowerUp* UndoCount = nullptr;
    QM::Monetization::TimeBasedBonus* PiggyBooster = nullptr;
    QM::Monetization::TimeBasedBonus* InfiniteLivesBooster = nullptr;
    QM::Monetization::TimeBasedBonus* DoubleTilesBooster = nullptr;
    Keel::Variables::Int* PiggyBoosterDuration = nullptr;
    Keel::Variables::Int* PiggyBoosterPercentage = nullptr;
    Keel::Variables::Int* InfiniteLivesDuration = nullptr;
    Keel::Variables::Int* DoubleTilesDuration = nullptr;
    StarChestRewardIcons* RewardIcons = nullptr;
    std::vector<StarChestRewardCard*> StarChestRewardCards;
    QM::Chest::StarChestState* StarChestState = nullptr;
    StarChestStandaloneData* StandaloneData = nullptr;
    StarChestSpawnData* ChestSpawnData = nullptr;
    Engine::Object* RVButtonObject = nullptr;
    Engine::Image* ChestClosedImage = nullptr;
    Engine::Image* ChestOpenedImage = nullptr;
    QM::Sounds::ChestSounds* ChestSounds = nullptr;
    Keel::Variables::Bool* VibrationToggle = nullptr;

    void ContinueButtonPressed();
    void LoseItButtonPressed();
    void CheckForCloseView();

    int RewardCount() const { return rewardCount; }
    int RewardIndex() const { return rewardIndex; }
    int SoundIndex() const { return soundIndex; }
    const StarChestData& CurrentChest() const { return currentStarChestData; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open();
    void ShowReward();
    void CheckAndUpdateRewards();
    void GrantAll();
    void Grant(const ChestReward& reward);
    void ReportCollected();
    Engine::Routine ShowRewardCard(float delay, Engine::SpriteId icon, std::string text);
    bool IsZoneChest() const;

    int rewardCount = 0;
    int rewardIndex = 0;
    int soundIndex = 0;
    float rewardCardShowDelay = 0.0f;
    StarChestData currentStarChestData;
    bool isAllRewardCollected = false;
    bool granted_ = false;
    int continueId_ = 0;
    int loseItId_ = 0;
};

// The reveal popup's state: its panel holds the chest.
class StarChestState : public UIViewState {
public:
    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    // The back key.
    void CheckForCloseView();
    StarChest* Chest() const;

private:
    Engine::Handle<Engine::Component> chest_;
};

// The reveal panel's show and hide. A zone chest's panel fades out and goes on any hide, and leaves the shared
// record's category reset, so a later star-track chest is not taken for a zone chest.
class StarChestPanelAnimation : public UiPanelInAndOut {
public:
    Engine::CanvasGroup* CanvasGroup = nullptr;
    StarChestSpawnData* SpawnData = nullptr;
    QM::Chest::StarChestState* StarChestState = nullptr;
    QM::Tiles::TileCollectionHub* TileCollectionHub = nullptr;

    Engine::Routine Hide(bool shouldDestroy) override;
};

} // namespace QM::Chest
