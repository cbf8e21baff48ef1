#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "monetization/shop/StoreData.h"
#include "monetization/store/IAPItem.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine
namespace Keel::Store {
class IAPStore;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
}
namespace QM::Monetization {
class PiggyBankDataImpl;
enum class IAPSource : int32_t;
} // namespace QM::Monetization

namespace UI::Store {

class IAPCard;
class StoreSounds;

// The owner of the cards: told of every bought card, and asked where its purchases start.
class IPurchaseCard {
public:
    virtual ~IPurchaseCard() = default;
    virtual void ItemPurchase(IAPCard* card, Keel::Store::IAPItem* item) = 0;
    virtual QM::Monetization::IAPSource GetSourcePlacement(IAPCard* card) = 0;
};

// What every card needs of the game.
struct CardServices {
    Keel::Store::IAPStore* Store = nullptr;
    StoreSounds* Sounds = nullptr;
    Keel::Variables::Bool* VibrationEnabled = nullptr;
    QM::UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    Keel::Events::GameEventWithBool* PurchasePanelStatusChange = nullptr;
    Keel::Events::GameEvent* PurchaseSuccessful = nullptr;
    // Icon sprite per reward kind name.
    std::function<int(const std::string& kindName)> KindIcon;
};

// One shop card: shows one product and buys it.
class IAPCard : public Engine::Component, public Keel::Store::IItemPurchase {
public:
    Keel::Store::IAPItem* IAPItem = nullptr;
    StoreDataElement CardData;
    Engine::Image* BundlePackImage = nullptr;
    Engine::Text* DealNameText = nullptr;
    Engine::Text* PriceText = nullptr;
    Engine::Button* PurchaseButton = nullptr;
    Engine::Object* PopularBadge = nullptr;
    const CardServices* Services = nullptr;
    IPurchaseCard* PurchaseCardListener = nullptr;
    std::function<int(const std::string&)> PackSprite;

    void PurchaseSuccess(Keel::Store::IAPItem* item) override { OnPurchaseSuccess(item); }
    void PurchaseFail(Keel::Store::IAPItem* item) override { OnPurchaseFailed(item); }

    virtual void Initialize(const StoreDataElement& data, IPurchaseCard* owner);
    virtual void SetupUI(const StoreDataElement& data);
    virtual void OnPurchaseSuccess(Keel::Store::IAPItem* item);
    virtual void OnPurchaseFailed(Keel::Store::IAPItem* item);
    virtual void PurchaseButtonPressed();

    float GetHeight() const;
    void AnimateX(float start, float end, float duration);
    bool Purchasing() const { return _purchasing; }

protected:
    // Wired here rather than on creation: the template fills the fields after adding the card.
    void Start() override;
    void OnDestroy() override;

private:
    bool _purchasing = false;
};

// A card of one amount: coins, or "Remove Ads".
class StoreCard : public IAPCard {
public:
    Engine::Text* AmountText = nullptr;
    void SetupUI(const StoreDataElement& data) override;
};

// Coins and up to four further reward lines.
class BundleCard : public IAPCard {
public:
    Engine::Text* CoinsAmount = nullptr;
    std::vector<Engine::Object*> PowerUpObjects;
    std::vector<Engine::Text*> PowerUpAmountTexts;
    std::vector<Engine::Image*> PowerUpImages;
    Engine::Object* PowerUpsContainer = nullptr;
    void SetupUI(const StoreDataElement& data) override;
};

// The piggy bank among the cards, from the half point on.
class PiggyBankOfferCard : public StoreCard {
public:
    QM::Monetization::PiggyBankDataImpl* PiggyBankData = nullptr;
    Engine::Text* PercentageText = nullptr;
    void SetupUI(const StoreDataElement& data) override;
};

// "#,0": 12500 -> "12,500".
std::string FormatThousands(int64_t value);
// Every blank-separated part of a price text followed by one blank ("USD 4.99" -> "USD 4.99 ").
std::string PriceParts(const std::string& price);
bool ContainsLower(const std::string& text, const std::string& part);

} // namespace UI::Store
