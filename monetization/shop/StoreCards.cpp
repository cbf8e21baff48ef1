/*
 * Fills shop cards from store data and carries a purchase from the button press to its result.
 * Initialize stores the owner and the product, then calls the virtual SetupUI, where each card
 * type adds its own texts after the base has filled the common ones. A press hands the card to the
 * store as listener, and the store's answer comes back through OnPurchaseSuccess or
 * OnPurchaseFailed, which lower the purchase panel and free the button. The _purchasing flag spans
 * that wait, so a card destroyed meanwhile can withdraw as listener.
 */
#include "monetization/shop/StoreCards.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/piggy/PiggyBankData.h"
#include "monetization/shop/StoreView.h"
#include "monetization/store/IAPStore.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace UI::Store {

// A comma goes in wherever the digits still to come are a multiple of three: in 12500 that is at
// index 2, with three left. The sign is set aside first, as counting it would turn -100000 into
// "-,100,000".
std::string FormatThousands(int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string PriceParts(const std::string& price) {
    std::istringstream in(price);
    std::string part, out;
    while (in >> part) {
        out += part + " ";
    }
    return out;
}

// Only the text is lowered, so the part must be given in lower case. The lambda takes unsigned
// char because tolower is undefined for negative char values.
bool ContainsLower(const std::string& text, const std::string& part) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(part) != std::string::npos;
}

void IAPCard::Start() {
    if (PurchaseButton) {
        PurchaseButton->AddOnClick([this]() { PurchaseButtonPressed(); });
    }
}

void IAPCard::OnDestroy() {
    // A card that goes while its purchase runs must not be called back; the purchase itself still completes.
    if (_purchasing && Services && Services->Store) {
        Services->Store->ForgetListener(this);
    }
}

// The fields are set before SetupUI because it and its overrides read IAPItem and not just the
// data passed in.
void IAPCard::Initialize(const StoreDataElement& data, IPurchaseCard* owner) {
    PurchaseCardListener = owner;
    IAPItem = data.Item;
    CardData = data;
    SetupUI(data);
}

void IAPCard::SetupUI(const StoreDataElement& data) {
    if (!IAPItem) {
        return;
    }
    if (DealNameText) {
        DealNameText->SetText(IAPItem->Title);
    }
    if (PriceText) {
        PriceText->SetText(PriceParts(IAPItem->GetLocalizePrice()));
    }
    // PackSprite is tested because calling an empty std::function throws.
    if (!data.HasBundleVisual && BundlePackImage && PackSprite && !data.BundlePackSprite.empty()) {
        BundlePackImage->SetSprite(PackSprite(data.BundlePackSprite));
    }
    if (PopularBadge) {
        PopularBadge->SetActive(data.IsPopularBundle);
    }
}

void IAPCard::PurchaseButtonPressed() {
    if (!PurchaseButton || !Services || !Services->Store || !IAPItem) {
        return;
    }
    // Locked before the store is asked, so a second tap cannot start another purchase; the result
    // handlers or the refusal path below unlock it.
    PurchaseButton->SetInteractable(false);
    const auto source =
        PurchaseCardListener ? PurchaseCardListener->GetSourcePlacement(this) : QM::Monetization::IAPSource::Shop;
    // True means the purchase has started, not that it succeeded. Only then is the panel raised,
    // and the matching false comes from one of the result handlers.
    if (Services->Store->PurcahseItem(IAPItem, source, this)) {
        _purchasing = true;
        if (Services->VibrationEnabled && Services->VibrationEnabled->GetValue()) {
            if (Engine::Runtime* rt = GetObject()->GetRuntime()) {
                rt->Haptics().Play(Engine::HapticPreset::Soft);
            }
        }
        if (Services->Sounds) {
            Services->Sounds->PlayButtonClick();
        }
        if (Services->PurchasePanelStatusChange) {
            Services->PurchasePanelStatusChange->Raise(true);
        }
        return;
    }
    // The store refused to start, so neither the panel nor _purchasing was set and only the button
    // needs restoring.
    if (Services->ShowGenericFloater) {
        Services->ShowGenericFloater->Raise(QM::UI::GenericFloaterSpawnData(-400.0f, "Purchase Failed!"));
    }
    PurchaseButton->SetInteractable(true);
}

// The panel and the button are restored before the owner is told, so an exception from
// ItemPurchase still leaves the card usable. Standard exceptions are logged here and do not travel
// back into the store.
void IAPCard::OnPurchaseSuccess(Keel::Store::IAPItem* item) {
    _purchasing = false;
    try {
        if (Services && Services->PurchasePanelStatusChange) {
            Services->PurchasePanelStatusChange->Raise(false);
        }
        if (Services && Services->PurchaseSuccessful) {
            Services->PurchaseSuccessful->Invoke();
        }
        if (PurchaseButton) {
            PurchaseButton->SetInteractable(true);
        }
        // Worked out before the owner's callback runs. A bought remove-ads card then hides itself
        // after the owner has handled the purchase.
        const bool removeAds = item && ContainsLower(item->SKU, "removeads");
        Engine::Object* self = GetObject();
        if (PurchaseCardListener) {
            PurchaseCardListener->ItemPurchase(this, item);
        }
        if (removeAds && self) {
            self->SetActive(false);
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("IAP Card ") + e.what());
    }
}

void IAPCard::OnPurchaseFailed(Keel::Store::IAPItem* /*item*/) {
    _purchasing = false;
    if (Services && Services->PurchasePanelStatusChange) {
        Services->PurchasePanelStatusChange->Raise(false);
    }
    if (PurchaseButton) {
        PurchaseButton->SetInteractable(true);
    }
}

float IAPCard::GetHeight() const { return GetObject()->Rect().sizeDelta.y; }

// Places the card at the start position at once and tweens it to the end. OutBack runs slightly
// past the end before settling; without a runtime the card stays at the start.
void IAPCard::AnimateX(float start, float end, float duration) {
    Engine::Object* o = GetObject();
    auto& r = o->Rect();
    r.anchoredPosition.x = start;
    if (Engine::Runtime* rt = o->GetRuntime()) {
        Engine::Tweens::AnchorPosX(Engine::TweenSystem::Of(*rt), o, end, duration).SetEase(Engine::Ease::OutBack);
    }
}

void StoreCard::SetupUI(const StoreDataElement& data) {
    IAPCard::SetupUI(data);
    if (!AmountText || !IAPItem || IAPItem->Rewards.empty()) {
        return;
    }
    const auto& first = IAPItem->Rewards.front();
    // The kind's name decides the label: any casing of "removeads" within it shows the words,
    // while other kinds show the amount, such as 12,500.
    if (first.RewardType && ContainsLower(first.RewardType->name(), "removeads")) {
        AmountText->SetText("Remove Ads");
    } else {
        AmountText->SetText(FormatThousands(first.Amount));
    }
}

void BundleCard::SetupUI(const StoreDataElement& data) {
    IAPCard::SetupUI(data);
    if (!IAPItem || IAPItem->Rewards.empty()) {
        return;
    }
    if (CoinsAmount) {
        CoinsAmount->SetText(FormatThousands(IAPItem->Rewards.front().Amount));
    }
    // All slots are hidden first, so those that no reward line reaches stay hidden.
    for (Engine::Object* slot : PowerUpObjects) {
        slot->SetActive(false);
    }
    const size_t slots = PowerUpObjects.size();
    // The first reward is the coin amount shown above, so lines start at index 1 while slots start
    // at 0. The text and image lists may be shorter than the slot list, hence the separate size
    // checks.
    size_t slot = 0;
    // More reward lines than slots fill what fits; a remove-ads line in the last slot writes nothing past it.
    for (size_t i = 1; i < IAPItem->Rewards.size() && slot < slots; ++i, ++slot) {
        const auto& line = IAPItem->Rewards[i];
        const std::string kind = line.RewardType ? line.RewardType->name() : std::string();
        if (slot < PowerUpImages.size() && PowerUpImages[slot] && Services && Services->KindIcon) {
            PowerUpImages[slot]->SetSprite(Services->KindIcon(kind));
        }
        if (slot < PowerUpAmountTexts.size() && PowerUpAmountTexts[slot]) {
            PowerUpAmountTexts[slot]->SetText("x" + std::to_string(line.Amount));
        }
        PowerUpObjects[slot]->SetActive(true);
        if (PowerUpsContainer) {
            PowerUpsContainer->SetActive(true);
        }
        // A remove-ads line uses up two slots: its label goes into the next slot's text. With
        // coins, remove-ads and magnets, remove-ads takes slot 0, its label goes to text 1, and
        // magnets land in slot 2.
        if (ContainsLower(kind, "removeads")) {
            if (slot + 1 < slots && slot + 1 < PowerUpAmountTexts.size() && PowerUpAmountTexts[slot + 1]) {
                PowerUpAmountTexts[slot + 1]->SetText("Remove Ads");
            }
            ++slot;
        }
    }
}

// The base writes the product's first reward into AmountText, and the bank's own amount then
// replaces it, without thousands separators. With no bank data the card keeps the base texts.
void PiggyBankOfferCard::SetupUI(const StoreDataElement& data) {
    StoreCard::SetupUI(data);
    if (!PiggyBankData) {
        return;
    }
    if (AmountText) {
        AmountText->SetText(std::to_string(PiggyBankData->Amount()));
    }
    if (PercentageText) {
        PercentageText->SetText(std::to_string(QM::Monetization::RoundHalfToEven(PiggyBankData->CalculateTagValue())) +
                                "%");
    }
}

} // namespace UI::Store
