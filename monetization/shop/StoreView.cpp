/*
 * Runs the shop from opening to purchase or closing. For the modal shop,
 * StoreSubstateImpl::Execute writes the request into StoreViewState, waits in StoreViewLoop, and
 * decides whether a bought coin pack lets the caller's action go ahead. StoreView reads that
 * request in Start, has StoreCardsSpawner create and select cards, then places and animates the
 * active ones. It reports back through the state's IsOpen, CloseReason and PurchasedIAPItem, which
 * the loop examines. On the main menu page, tab callbacks show, reset and hide the view instead.
 */
#include "monetization/shop/StoreView.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "monetization/piggy/PiggyBankData.h"
#include "monetization/store/IAPItem.h"

#include <algorithm>

namespace UI::Store {

using QM::Monetization::IAPSource;

void StoreSounds::Configure(const nlohmann::json& fields) {
    ReadClip(fields, "InfoButtonPressedClip", InfoButtonPressedClip);
    ReadClip(fields, "ButtonPressClip", ButtonPressClip);
    ReadClip(fields, "CloseButtonPressClip", CloseButtonPressClip);
}

// ---- StoreViewState ----

Engine::Routine StoreViewState::Init(Keel::StateMachine::IState* listener) {
    co_await UIViewState::Init(listener);
    IsOpen = true;
    IAPSource = IAPSource::Shop;
}

// Clears the request so that the next opening starts from defaults. PurchasedIAPItem is left in
// place until StoreSubstateImpl::Execute clears it at the next start.
Engine::Routine StoreViewState::Exit() {
    Reason = OpenReason::Default;
    CloseReason = 0;
    RequiredAmount = 0;
    co_await UIViewState::Exit();
}

void StoreViewState::CloseView() {
    IsOpen = false;
    // With a specific reason only IsOpen drops, and StoreViewLoop then finishes or reopens the
    // shop. The default reason also goes through the base close.
    if (Reason == OpenReason::Default) {
        UIViewState::CloseView();
    }
}

// ---- StoreSubstateImpl ----

namespace {

// PowerUp becomes RefillView, and MainMenu, having no special layout, ends as Default.
OpenReason FromContract(QM::Monetization::OpenReason reason) {
    switch (reason) {
    case QM::Monetization::OpenReason::GetMoreLives:
        return OpenReason::GetMoreLives;
    case QM::Monetization::OpenReason::PowerUp:
        return OpenReason::RefillView;
    case QM::Monetization::OpenReason::JigsawCollectionView:
        return OpenReason::JigsawCollectionView;
    case QM::Monetization::OpenReason::TilePackUnlockView:
        return OpenReason::TilePackUnlockView;
    case QM::Monetization::OpenReason::MainMenu:
        break;
    }
    return OpenReason::Default;
}

} // namespace

Engine::Routine StoreSubstateImpl::Execute(QM::Monetization::OpenReason openReason, int32_t requiredAmount,
                                           IAPSource source, std::function<void()> userIntentCallback) {
    if (!ViewState) {
        Engine::Log::Error("[ERROR][IAP] The modal shop has no view state");
        co_return;
    }
    PurchasedItem = nullptr;
    _canAutoPurchase = false;
    // A coin pack bought in an earlier shop does not count for this one.
    ViewState->PurchasedIAPItem = nullptr;
    // Reason and RequiredAmount are written before the view state starts, because StoreView::Start
    // reads them when it spawns the cards.
    ViewState->Reason = FromContract(openReason);
    _requiredAmount = requiredAmount;
    ViewState->RequiredAmount = requiredAmount;
    co_await ViewState->Init(nullptr);
    co_await ViewState->UIViewState::Execute();
    // Init resets the source to Shop, so the caller's value has to be written after it.
    ViewState->IAPSource = source;
    co_await StoreViewLoop();
    // The callback runs only if the loop saw a coin pack bought and a balance that covers the
    // amount; closing without a purchase skips it.
    if (_canAutoPurchase) {
        if (userIntentCallback) {
            userIntentCallback();
        }
        if (ForceUpdateCoins) {
            ForceUpdateCoins->Invoke();
        }
    }
}

Engine::Routine StoreSubstateImpl::StoreViewLoop() {
    for (;;) {
        while (ViewState->IsOpen) {
            co_await Engine::NextFrame{};
        }
        if (ForceUpdateCoins) {
            ForceUpdateCoins->Invoke();
        }
        bool coinPack = false;
        if (Keel::Store::IAPItem* bought = ViewState->PurchasedIAPItem) {
            // Only a pack whose sole reward is coins counts. A bundle of coins and power-ups does
            // not, even if it brings in enough.
            if (bought->Rewards.size() == 1 && bought->Rewards.front().RewardType == CoinRewardType) {
                PurchasedItem = bought;
                coinPack = true;
            }
        }
        const int32_t balance = CoinCount ? CoinCount->GetValue() : 0;
        // With 900 required, a coin pack that lifts the balance to 1250 allows the purchase; one
        // that lifts it to 850 does not.
        _canAutoPurchase = balance >= _requiredAmount && coinPack;
        // A non-zero CloseReason means a purchase closed the shop. If that was not enough to go
        // on, the shop opens again; with 0 the loop goes on to Exit.
        if (!_canAutoPurchase && ViewState->CloseReason != 0) {
            ViewState->IsOpen = true;
            ViewState->CloseReason = 0;
            continue;
        }
        co_await ViewState->Exit();
        co_return;
    }
}

void StoreSubstateImpl::ForceCloseShop() {
    if (ViewState) {
        // Zero keeps StoreViewLoop from reopening the shop when the balance is still short.
        ViewState->CloseReason = 0;
        ViewState->IsOpen = false;
    }
}

// ---- StoreCardsSpawner ----

void StoreCardsSpawner::Show(IAPCard* card, bool on) {
    if (card && card->GetObject()) {
        card->GetObject()->SetActive(on);
    }
}

// Builds the cards in data order, then narrows what is visible. The piggy card goes in before
// ResetCards so that it counts in the selection, and SetDynamicOrder comes last because it
// replaces the default selection with one that fits the cost.
void StoreCardsSpawner::SpawnCards(OpenReason reason, int32_t requiredAmount, IPurchaseCard* owner) {
    _purchaseCardListener = owner;
    _spawnedCards.clear();
    if (!StoreDataList || !MakeCard || !CardParent) {
        return;
    }
    for (const StoreDataElement& e : StoreDataList->StoreData) {
        if (e.Type == StoreCardType::RemoveAds && RemoveAds && RemoveAds->GetValue()) {
            continue;
        }
        IAPCard* card = MakeCard(CardParent, e.Type);
        if (!card) {
            continue;
        }
        card->Initialize(e, owner);
        _spawnedCards.push_back(card);
    }
    SpawnPiggyBankCard();
    ResetCards();
    SetDynamicOrder(reason, requiredAmount);
}

// The offer needs IsHalfFilled() and an item. Its entry is assembled here because it does not come
// from StoreDataList.
void StoreCardsSpawner::SpawnPiggyBankCard() {
    if (!PiggyBankData || !MakePiggyCard || !PiggyBankData->IsHalfFilled()) {
        return;
    }
    const auto* item = PiggyBankData->CurrentPiggyBank().IAPItem;
    if (!item) {
        return;
    }
    IAPCard* card = MakePiggyCard(CardParent);
    if (!card) {
        return;
    }
    StoreDataElement data;
    data.Item = const_cast<Keel::Store::IAPItem*>(item);
    data.SKU = item->SKU;
    data.Type = StoreCardType::OfferCard;
    data.BundlePackSprite = "1f437";
    card->Initialize(data, _purchaseCardListener);
    // Index 3, or the end of a shorter list: with six cards it lands fourth, with two it lands
    // third. StoreView::Layout follows this vector, so the insert decides where the card is drawn.
    const size_t at = std::min<size_t>(3, _spawnedCards.size());
    card->GetObject()->SetSiblingIndex(static_cast<int>(at));
    _spawnedCards.insert(_spawnedCards.begin() + static_cast<std::ptrdiff_t>(at), card);
    Show(card, false);
}

void StoreCardsSpawner::ResetCards() {
    if (_spawnedCards.empty()) {
        return;
    }
    DisableAllCards();
    // Shows the first two cards when Offers() is true, otherwise the first three. A piggy card at
    // index 3 therefore waits for the full list or a dynamic layout.
    EnableStoreCards(Offers() ? 2 : 3);
    if (MoreOffersButton) {
        MoreOffersButton->SetActive(true);
    }
}

void StoreCardsSpawner::EnableStoreCards() {
    for (IAPCard* card : _spawnedCards) {
        Show(card, true);
    }
    // Runs after the loop so it can hide the ad-removal card again if that was bought since the
    // cards were made.
    CheckForRemoveAds();
    CheckForPremiumUser();
}

void StoreCardsSpawner::EnableStoreCards(int count) {
    for (int i = 0; i < count && i < static_cast<int>(_spawnedCards.size()); ++i) {
        Show(_spawnedCards[static_cast<size_t>(i)], true);
    }
}

void StoreCardsSpawner::DisableAllCards() {
    for (IAPCard* card : _spawnedCards) {
        Show(card, false);
    }
}

void StoreCardsSpawner::CheckForRemoveAds() {
    for (IAPCard* card : _spawnedCards) {
        if (card->CardData.Type == StoreCardType::RemoveAds) {
            Show(card, !(RemoveAds && RemoveAds->GetValue()));
            return;
        }
    }
}

// For a premium user, reverses the big and premium cards so that the last of them leads: big 1,
// big 2, premium becomes premium, big 2, big 1. The result is written over the start of
// _spawnedCards, which relies on these cards already filling the first positions.
void StoreCardsSpawner::CheckForPremiumUser() {
    if (!PremiumUser || !PremiumUser->GetValue()) {
        return;
    }
    std::vector<IAPCard*> list;
    for (IAPCard* card : _spawnedCards) {
        if (card->CardData.Type == StoreCardType::BigCard || card->CardData.Type == StoreCardType::PremiumCard) {
            list.push_back(card);
        }
    }
    // Once a premium card leads, the order is left alone, so a repeated call does not turn it
    // back.
    if (list.empty() || list.front()->CardData.Type == StoreCardType::PremiumCard) {
        return;
    }
    std::reverse(list.begin(), list.end());
    for (size_t i = 0; i < list.size() && i < _spawnedCards.size(); ++i) {
        list[i]->GetObject()->SetSiblingIndex(static_cast<int>(i));
        _spawnedCards[i] = list[i];
    }
}

// Picks the cost the cards must cover: the current price where a variable or callback supplies
// one, otherwise requiredAmount. Default keeps the selection made by ResetCards.
void StoreCardsSpawner::SetDynamicOrder(OpenReason reason, int32_t requiredAmount) {
    switch (reason) {
    case OpenReason::GetMoreLives:
        SetupDynamicShop(GetMoreLivesCost ? GetMoreLivesCost->GetValue() : requiredAmount);
        break;
    case OpenReason::RefillView:
        SetupDynamicShop(RefillCost ? RefillCost() : requiredAmount);
        break;
    case OpenReason::JigsawCollectionView:
        SetupDynamicShop(JigsawPrice ? JigsawPrice() : requiredAmount);
        break;
    case OpenReason::TilePackUnlockView:
        SetupDynamicShop(requiredAmount);
        break;
    case OpenReason::Default:
        break;
    }
}

bool StoreCardsSpawner::Reaches(const IAPCard* card, int32_t cost) const {
    if (!card->IAPItem || card->IAPItem->Rewards.empty()) {
        return false;
    }
    // Held in 64 bits so that a large reward plus the balance can't overflow. Only the first
    // reward counts: with a balance of 250 and a cost of 900, an amount of 650 is just enough.
    const int64_t balance = CoinCount ? CoinCount->GetValue() : 0;
    return card->IAPItem->Rewards.front().Amount + balance >= cost;
}

// Shows one small card and then up to one or two larger ones that cover the cost, taken in list
// order. That keeps the total within the two or three cards ResetCards would show.
void StoreCardsSpawner::SetupDynamicShop(int32_t cost) {
    if (_spawnedCards.empty()) {
        return;
    }
    DisableAllCards();
    IAPCard* small = nullptr;
    for (IAPCard* card : _spawnedCards) {
        if (card->CardData.Type == StoreCardType::SmallCard && card->IAPItem &&
            ContainsLower(card->IAPItem->SKU, "coin") && Reaches(card, cost)) {
            small = card;
            break;
        }
    }
    // If no coin pack covers the cost, the last card takes its place so the shop isn't left empty.
    Show(small ? small : _spawnedCards.back(), true);
    int wanted = Offers() ? 1 : 2;
    for (IAPCard* card : _spawnedCards) {
        if (wanted == 0) {
            break;
        }
        const auto t = card->CardData.Type;
        if ((t == StoreCardType::BigCard || t == StoreCardType::PremiumCard || t == StoreCardType::OfferCard) &&
            Reaches(card, cost)) {
            Show(card, true);
            --wanted;
        }
    }
}

void StoreCardsSpawner::ReplaceOffer(IAPCard* card) {
    if (!card || !card->IAPItem) {
        return;
    }
    if (card->IAPItem->SKU.find("piggy") != std::string::npos) {
        // Taken off the list before it is destroyed, since Layout and ShowCards dereference the
        // listed cards.
        std::erase(_spawnedCards, card);
        card->GetObject()->Destroy();
    }
}

// ---- StoreView ----

void StoreView::Start() {
    if (CloseButton) {
        CloseButton->AddOnClick([this]() { CloseButtonPressed(); });
    }
    if (MoreOffers) {
        MoreOffers->AddOnClick([this]() { MoreOffersButtonPressed(); });
    }
    _isShowingMoreOffers = false;
    if (auto* canvas = GetObject()->GetComponent<Engine::Canvas>()) {
        canvas->SetSortingLayerName("Foreground");
        canvas->SetSortingOrder(620);
    }
    if (CardsSpawner && !_started) {
        _started = true;
        // The main menu page ignores a modal request and opens with the default selection.
        const OpenReason reason = ViewState && !_isMainMenu ? ViewState->Reason : OpenReason::Default;
        const int32_t amount = ViewState && !_isMainMenu ? ViewState->RequiredAmount : 0;
        CardsSpawner->SpawnCards(reason, amount, this);
        Layout();
    }
}

void StoreView::OnEnable() {
    if (PurchaseSuccessEvent) {
        PurchaseSuccessEvent->Subscribe(this, &StoreView::OnPurchaseSuccess);
    }
}

void StoreView::OnDisable() {
    if (PurchaseSuccessEvent) {
        PurchaseSuccessEvent->Unsubscribe(this, &StoreView::OnPurchaseSuccess);
    }
    _bannerMoveTween.Kill();
}

void StoreView::OnPurchaseSuccess() {
    if (_isMainMenu && BarController) {
        BarController->OnTabButtonPressed(QM::Meta::MainMenuTabType::Home);
    }
}

void StoreView::Layout() {
    if (!CardsSpawner || !Content) {
        return;
    }
    // The active cards stack from the top of the content, the more-offers button after them.
    float y = -20.0f;
    for (IAPCard* card : CardsSpawner->SpawnedCards()) {
        Engine::Object* o = card->GetObject();
        if (!o->ActiveSelf()) {
            continue;
        }
        // Cards are placed by their centre. A first card 230 high sits at -135 and moves y to
        // -274; a second, 430 high, sits at -489 and moves y to -728, which without the button
        // makes the content 768 high.
        const float h = o->Rect().sizeDelta.y;
        o->Rect().anchoredPosition.y = y - h * 0.5f;
        y -= h + 24.0f;
    }
    if (CardsSpawner->MoreOffersButton && CardsSpawner->MoreOffersButton->ActiveSelf() && !_isShowingMoreOffers) {
        Engine::Object* more = CardsSpawner->MoreOffersButton;
        const float h = more->Rect().sizeDelta.y;
        more->Rect().anchoredPosition.y = y - h * 0.5f;
        y -= h + 24.0f;
    }
    Content->Rect().sizeDelta.y = -y + 40.0f;
}

void StoreView::ShowCards() {
    Layout();
    int k = 0;
    int shown = 0;
    for (IAPCard* card : CardsSpawner ? CardsSpawner->SpawnedCards() : std::vector<IAPCard*>{}) {
        // Only the first five active cards slide in; later ones keep the x they have.
        if (!card->GetObject()->ActiveSelf() || shown >= 5) {
            continue;
        }
        // Starting points lie XPosOffset apart and durations grow by CardsIntervalOffset, so the
        // cards arrive one after another.
        card->AnimateX(StartingXPos + XPosOffset * static_cast<float>(k), CardEndPosition,
                       CardsInDuration + CardsIntervalOffset * static_cast<float>(k));
        ++k;
        ++shown;
    }
    if (CardsSpawner && CardsSpawner->MoreOffersButton && CardsSpawner->MoreOffersButton->ActiveSelf()) {
        Engine::Object* more = CardsSpawner->MoreOffersButton;
        more->Rect().anchoredPosition.x = StartingXPos + XPosOffset * static_cast<float>(k);
        if (Engine::Runtime* rt = GetObject()->GetRuntime()) {
            Engine::Tweens::AnchorPosX(Engine::TweenSystem::Of(*rt), more, CardEndPosition,
                                       CardsInDuration + CardsIntervalOffset * static_cast<float>(k))
                .SetEase(Engine::Ease::OutBack);
        }
    }
}

Engine::Routine StoreView::Show(bool /*isResumed*/) {
    GetObject()->SetActive(true);
    Engine::Runtime* rt = GetObject()->GetRuntime();
    if (rt) {
        rt->Haptics().Play(Engine::HapticPreset::Light);
    }
    if (CoinCounter && !_isMainMenu) {
        CoinCounter->SetActive(true);
    }
    if (FadeGroup) {
        // The container stays invisible during the wait, so the cards aren't seen at rest before
        // ShowCards sends them to their starting points.
        FadeGroup->SetAlpha(0.0f);
    }
    co_await Engine::WaitSeconds(0.1);
    ShowCards();
    if (StoreScroller) {
        StoreScroller->SetVerticalNormalizedPosition(1.0f);
    }
    if (FadeGroup) {
        FadeGroup->SetAlpha(1.0f);
    }
    if (Overlay && rt) {
        _overlayTween.Kill();
        _overlayTween = Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), Overlay, 0.95f, 0.3f);
    }
}

Engine::Routine StoreView::Hide(bool shouldDestroy) {
    if (Engine::Runtime* rt = GetObject()->GetRuntime()) {
        rt->Haptics().Play(Engine::HapticPreset::Soft);
    }
    GetObject()->SetActive(false);
    if (shouldDestroy) {
        GetObject()->Destroy();
    }
    // With nothing awaited above, this statement is what makes the function a coroutine.
    co_return;
}

void StoreView::InitializeTab() {
    _isMainMenu = true;
    if (!BarController) {
        BarController = GetObject()->GetComponentInParent<QM::Meta::IBarController>();
    }
}

void StoreView::OnTabSelected() {
    _bannerMoveTween.Kill();
    GetObject()->SetActive(true);
    if (CardsSpawner) {
        CardsSpawner->ResetCards();
    }
    // Has to be cleared before Layout, which leaves no room for the more-offers button while it is
    // set.
    _isShowingMoreOffers = false;
    Layout();
    if (Banner) {
        Banner->Rect().anchoredPosition.y = 400.0f;
        if (Engine::Runtime* rt = GetObject()->GetRuntime()) {
            _bannerMoveTween =
                Engine::Tweens::AnchorPosY(Engine::TweenSystem::Of(*rt), Banner, 20.0f, 0.3f).SetDelay(0.4f);
        }
    }
    if (StoreScroller) {
        StoreScroller->SetVerticalNormalizedPosition(1.0f);
    }
    if (Overlay) {
        Overlay->SetColor(Overlay->GetColor().WithAlpha(0.95f));
    }
}

void StoreView::OnTabDeSelected() {
    _bannerMoveTween.Kill();
    if (CardsSpawner) {
        CardsSpawner->ResetCards();
    }
    GetObject()->SetActive(false);
}

void StoreView::MoreOffersButtonPressed() {
    if (Sounds) {
        Sounds->PlayButtonClick();
    }
    // From here on a purchase leaves the modal shop open, and Layout stops reserving space for the
    // button.
    _isShowingMoreOffers = true;
    if (CardsSpawner) {
        CardsSpawner->EnableStoreCards();
        if (CardsSpawner->MoreOffersButton) {
            CardsSpawner->MoreOffersButton->SetActive(false);
        }
    }
    ShowCards();
    if (StoreScroller) {
        StoreScroller->SetVerticalNormalizedPosition(1.0f);
    }
}

void StoreView::CloseButtonPressed() {
    if (Sounds) {
        Sounds->PlayCloseButtonClick();
    }
    if (ViewState) {
        ViewState->CloseReason = 0;
        ViewState->CloseView();
    }
}

void StoreView::ItemPurchase(IAPCard* card, Keel::Store::IAPItem* item) {
    if (CardsSpawner && card->CardData.Type == StoreCardType::OfferCard) {
        CardsSpawner->ReplaceOffer(card);
    }
    Layout();
    // Only the short modal list closes after a purchase, and CloseReason 1 lets StoreViewLoop
    // bring it back if the item doesn't cover the need. Once more offers are shown, the item isn't
    // recorded and the shop stays up.
    if (ViewState && !_isMainMenu && !_isShowingMoreOffers) {
        ViewState->PurchasedIAPItem = item;
        ViewState->CloseReason = 1;
        ViewState->CloseView();
    }
}

IAPSource StoreView::GetSourcePlacement(IAPCard* /*card*/) {
    if (_isMainMenu) {
        return IAPSource::MainMenuShop;
    }
    // In the modal shop this is the source that was passed to Execute.
    return ViewState ? ViewState->IAPSource : IAPSource::Shop;
}

} // namespace UI::Store
