#pragma once

#include "contracts/FullScreenAds.h"
#include "core/ui/UIViewState.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"
#include "meta/giftbox/GiftBoxRewards.h"

#include <array>
#include <vector>

class Vector3Shared;
namespace Engine {
class Animator;
class Button;
class Text;
} // namespace Engine
namespace Keel::Events {
class GameEventWithInt;
}
namespace Keel::Variables {
class Bool;
class Int;
class String;
} // namespace Keel::Variables
namespace QM::Inventory {
class Coin;
class DBPowerUp;
} // namespace QM::Inventory
namespace QM::Sounds {
class GiftBoxSound;
}

namespace QM::Meta {

class BoxState;
class GiftBoxState;
class JigsawProgressData;

class IGiftBox {
public:
    virtual ~IGiftBox() = default;
    virtual void Open(BoxState* giftBox) = 0;
    virtual void SecondOpen(BoxState* giftBox) = 0;
};

// A reward's icon flying to its place above the box and bobbing there, with its amount.
class Rewards : public Engine::Component {
public:
    float WaitToTween = 0.25f;
    // Index 0 the coin icon, index k + 1 the icon of `GiftBoxRewardType` k.
    std::vector<Engine::Object*> _rewardImages;
    Engine::Text* _value = nullptr;
    float yBounceOffset = 12.0f;

    void TweenRewards(int index, int32_t value, Engine::Vec2 target);

protected:
    void OnDisable() override;

private:
    Engine::TweenHandle PopOutSequence, BounceSequence;
};

// The free box: the first box tapped gives coins.
class BoxState : public Engine::Component {
public:
    Engine::Object* _unselectedGiftBox = nullptr;
    Engine::Object* _initialGiftBox = nullptr;
    Engine::Object* _initialButton = nullptr;
    Engine::Animator* _buttonAnimator = nullptr;
    Engine::Animator* _giftBoxAnimator = nullptr;
    Keel::Variables::Bool* VibrationToggle = nullptr;
    Rewards* _rewards = nullptr;
    Engine::Object* CoinSpawn = nullptr;
    Vector3Shared* CoinSpawnPosition = nullptr;
    GiftBoxSO* FremiumReward = nullptr;
    GiftBoxSO* PremiumReward = nullptr;
    Keel::Variables::Bool* IsPremiumUser = nullptr;
    QM::Sounds::GiftBoxSound* GiftBoxSound = nullptr;
    BoxState* RewardedState = nullptr;
    QM::Inventory::Coin* Coins = nullptr;
    // The box's tap; not tappable again once the box gave its gift.
    Engine::Button* GiftBoxButton = nullptr;
    Engine::Vec2 centerTween{0.0f, 268.0f}, leftTween{-100.0f, 268.0f}, rightTween{100.0f, 268.0f};

    virtual void Open();
    bool CanOpenBox() const { return !_hasGottenGift; }
    bool HasGottenGift() const { return _hasGottenGift; }
    GiftBoxSO* GetBoxReward() const;
    void SetListener(IGiftBox* listener) { _giftBoxListner = listener; }
    void ShowUnselected();

protected:
    void PlayOpen();
    void GiveCoins(int32_t coins, Engine::Vec2 target);
    void Finish();

    IGiftBox* _giftBoxListner = nullptr;
    bool _hasGottenGift = false;
};

// A box opened by a rewarded video: coins and a power-up or a found jigsaw piece.
class RewardedBoxState : public BoxState, public Keel::Ads::IFullScreenAd {
public:
    Rewards* _secondReward = nullptr;
    Engine::Object* _rewardButton = nullptr;
    std::array<QM::Inventory::DBPowerUp*, 3> PowerUpAmount{};
    JigsawProgressData* JigsawProgress = nullptr;
    Engine::Object* Glow = nullptr;
    BoxState* NextState = nullptr;
    Keel::Ads::RewardedAd* _rewardedAd = nullptr;
    Keel::Variables::String* _placementKey = nullptr;

    void Open() override;
    BoxState* GetNextState() const { return NextState; }

    void AdShown(Keel::Ads::FullScreenAd*, bool, const std::string&) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool result, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd*, bool) override {}

protected:
    virtual bool IsSecond() const { return false; }
    void GrantRewardedBox();
};

// The box opened after the first rewarded box paid: the second rewarded table.
class SecondRewardBoxState final : public RewardedBoxState {
protected:
    bool IsSecond() const override { return true; }
};

// Points a box's tap at the state it opens now.
class GiftBoxStateMachine : public Engine::Component {
public:
    BoxState* State = nullptr;
    void GiftBoxStateMachineOpen() {
        if (State) {
            State->Open();
        }
    }
    void SetState(BoxState* state) { State = state; }
};

class GiftBoxPanel : public Engine::Component, public IGiftBox {
public:
    std::vector<BoxState*> GiftBoxes;
    std::vector<RewardedBoxState*> RewardedGiftBoxes;
    std::vector<GiftBoxStateMachine*> GiftBoxStateMachines;
    Engine::Object* GetRewardText = nullptr;
    Engine::Object* ContinueText = nullptr;
    QM::Meta::GiftBoxState* GiftBoxState = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Events::GameEventWithInt* CheckPointsCompleted = nullptr;
    Vector3Shared* CoinSpawnedPostion = nullptr;

    void Open(BoxState* giftBox) override;
    void SecondOpen(BoxState* giftBox) override;
    void CheckForCloseView();
    void CloseView();

protected:
    void Awake() override;
};

// The gift-box popup's state.
class GiftBoxState : public UIViewState {
public:
    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    void CheckForCloseView();
    GiftBoxPanel* Panel() const;

private:
    Engine::Handle<Engine::Component> panel_;
};

} // namespace QM::Meta
