#pragma once

#include "contracts/MainMenuTabType.h"
#include "contracts/StoreSubstate.h"
#include "core/events/GameEvent.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIView.h"
#include "core/ui/UIViewState.h"
#include "engine/tween/TweenHandle.h"
#include "monetization/shop/StoreCards.h"
#include "shell/sound/SoundBanks.h"

#include <functional>
#include <vector>

namespace Engine {
class CanvasGroup;
class ScrollView;
} // namespace Engine
namespace QM::Monetization {
class PiggyBankDataImpl;
}

namespace UI::Store {

class StoreView;

class StoreSounds : public QM::Sounds::SoundSystem {
public:
    QM::Sounds::AudioClip InfoButtonPressedClip{"tap"};
    QM::Sounds::AudioClip ButtonPressClip{"button_click"};
    QM::Sounds::AudioClip CloseButtonPressClip{"popup_close"};

    void Configure(const nlohmann::json& fields) override;
    void PlayButtonClick() { Play(ButtonPressClip, 0.0f, 1.0f, DefaultVolume); }
    void PlayInfoButtonClip() { Play(InfoButtonPressedClip, 0.0f, 1.0f, DefaultVolume); }
    void PlayCloseButtonClick() { Play(CloseButtonPressClip, 0.0f, 1.0f, DefaultVolume); }
};

// The shop as a popup state. A modal shop (opened with a reason) stays on screen when closed: the substate
// decides whether it opens again or exits.
class StoreViewState : public UIViewState {
public:
    bool IsOpen = false;
    Keel::Store::IAPItem* PurchasedIAPItem = nullptr;
    OpenReason Reason = OpenReason::Default;
    // 0 closed by the player (or from outside), 1 closed by a purchase.
    int CloseReason = 0;
    int32_t RequiredAmount = 0;
    QM::Monetization::IAPSource IAPSource = QM::Monetization::IAPSource::Shop;

    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Exit() override;
    void CloseView() override;
    using UIViewState::CloseView;
};

// The shop as a modal step of another feature: open for a reason and an amount, keep open until the player
// leaves or a coin pack covered the amount, then run the player's intent.
class StoreSubstateImpl final : public QM::Monetization::StoreSubstate {
public:
    Keel::Store::IAPItem* PurchasedItem = nullptr;
    QM::Monetization::IAPRewardType* CoinRewardType = nullptr;
    QM::Inventory::Coin* CoinCount = nullptr;
    StoreViewState* ViewState = nullptr;
    Keel::Events::GameEvent* ForceUpdateCoins = nullptr;

    Engine::Routine Execute(QM::Monetization::OpenReason openReason, int32_t requiredAmount,
                            QM::Monetization::IAPSource source, std::function<void()> userIntentCallback) override;
    void ForceCloseShop() override;
    bool CanAutoPurchase() const { return _canAutoPurchase; }

private:
    Engine::Routine StoreViewLoop();
    int32_t _requiredAmount = 0;
    bool _canAutoPurchase = false;
};

// Builds, shows, hides and re-orders the shop's cards.
class StoreCardsSpawner : public Engine::Component {
public:
    using CardBuilder = std::function<IAPCard*(Engine::Object* parent, StoreCardType type)>;

    CardBuilder MakeCard;
    std::function<IAPCard*(Engine::Object* parent)> MakePiggyCard;
    Engine::Object* CardParent = nullptr;
    Engine::Object* MoreOffersButton = nullptr;
    Keel::Variables::Bool* RemoveAds = nullptr;
    Keel::Variables::Bool* PremiumUser = nullptr;
    QM::Inventory::Coin* CoinCount = nullptr;
    ::UI::Store::StoreDataList* StoreDataList = nullptr;
    QM::Monetization::PiggyBankDataImpl* PiggyBankData = nullptr;
    Keel::Variables::Int* GetMoreLivesCost = nullptr;
    // The refill and jigsaw prices, asked when the shop opens for them.
    std::function<int32_t()> RefillCost;
    std::function<int32_t()> JigsawPrice;
    // Whether the top-offer carousel holds offers.
    std::function<bool()> HasTopOffers;

    void SpawnCards(OpenReason reason, int32_t requiredAmount, IPurchaseCard* owner);
    void SpawnPiggyBankCard();
    void ResetCards();
    void EnableStoreCards();
    void EnableStoreCards(int count);
    void DisableAllCards();
    void CheckForRemoveAds();
    void CheckForPremiumUser();
    void SetDynamicOrder(OpenReason reason, int32_t requiredAmount);
    void SetupDynamicShop(int32_t cost);
    void ReplaceOffer(IAPCard* card);

    const std::vector<IAPCard*>& SpawnedCards() const { return _spawnedCards; }

private:
    bool Offers() const { return HasTopOffers && HasTopOffers(); }
    bool Reaches(const IAPCard* card, int32_t cost) const;
    void Show(IAPCard* card, bool on);

    std::vector<IAPCard*> _spawnedCards;
    IPurchaseCard* _purchaseCardListener = nullptr;
};

// The shop screen: the menu's Store page, the shop over a paused level, and the modal shop of the substate.
class StoreView : public UIView, public QM::Meta::ITab, public IPurchaseCard {
public:
    StoreCardsSpawner* CardsSpawner = nullptr;
    Engine::ScrollView* StoreScroller = nullptr;
    Engine::Object* Container = nullptr;
    Engine::Object* Content = nullptr;
    Engine::Object* Banner = nullptr;
    Engine::Image* Overlay = nullptr;
    Engine::CanvasGroup* FadeGroup = nullptr;
    Engine::Object* CoinCounter = nullptr;
    Engine::Button* CloseButton = nullptr;
    Engine::Button* MoreOffers = nullptr;
    Keel::Events::GameEvent* PurchaseSuccessEvent = nullptr;
    StoreViewState* ViewState = nullptr;
    StoreSounds* Sounds = nullptr;
    // The menu's tab bar, when the view is the menu's Store page.
    QM::Meta::IBarController* BarController = nullptr;
    float CardEndPosition = 0.0f;
    float StartingXPos = 1100.0f;
    float XPosOffset = 160.0f;
    float CardsInDuration = 0.35f;
    float CardsIntervalOffset = 0.2f;

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    void InitializeTab() override;
    void OnTabSelected() override;
    void OnTabDeSelected() override;
    void ItemPurchase(IAPCard* card, Keel::Store::IAPItem* item) override;
    QM::Monetization::IAPSource GetSourcePlacement(IAPCard* card) override;

    void MoreOffersButtonPressed();
    void CloseButtonPressed();
    // Slides the active cards in, up to five, then the more-offers button.
    void ShowCards();
    void Layout();
    bool IsMainMenu() const { return _isMainMenu; }
    bool ShowingMoreOffers() const { return _isShowingMoreOffers; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPurchaseSuccess();

    bool _isShowingMoreOffers = false;
    bool _isMainMenu = false;
    bool _started = false;
    Engine::TweenHandle _bannerMoveTween;
    Engine::TweenHandle _overlayTween;
};

} // namespace UI::Store
