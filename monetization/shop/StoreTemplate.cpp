/*
 * Builds the shop's object tree in code, either as a popup with its own canvas or as a page
 * stretched over its parent. Build lays out the fixed frame (banner, coin counter, scroll area,
 * more-offers button) and wires it into a StoreCardsSpawner and a StoreView. No cards exist at
 * that point: the spawner receives two factory callbacks and calls them later to make cards under
 * the scroll content. Those callbacks and the registered builders keep hold of the ShopAssets, so
 * it must outlive them.
 */
#include "monetization/shop/StoreTemplate.h"

#include "core/inventory/Inventory.h"
#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "monetization/shop/StoreView.h"
#include "shell/widgets/ViewBuilder.h"

#include <memory>
#include <string>

namespace UI::Store {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

constexpr Color Ink = Color::FromRgb(0x5a3a1e);
constexpr float CardWidth = 960.0f;

Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color, bool bold = true) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, bold);
    label->SetBestFit(true, font * 0.5f);
    return label;
}

Engine::Image* Emoji(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, float size,
                     const std::string& hex) {
    Object* o = ViewBuilder::Box(parent, name, at, {size, size});
    Engine::Image* image = b.Emoji(o, hex);
    image->SetRaycastTarget(false);
    return image;
}

// The balance in the shop's header, refreshed when coins change.
class CoinCounterLabel : public Engine::Component {
public:
    QM::Inventory::Coin* Coins = nullptr;
    Engine::Text* Label = nullptr;
    void Update(float /*dt*/) override {
        const int32_t v = Coins ? Coins->GetValue() : 0;
        if (v != _shown && Label) {
            _shown = v;
            Label->SetText(FormatThousands(v));
        }
    }

private:
    // Starts at -1 so that a balance of 0 still counts as a change and gets written on the first
    // update.
    int32_t _shown = -1;
};

// The price button every card carries; answers the price text.
Engine::Text* PriceButton(const ViewBuilder& b, IAPCard* card, Object* parent, Vec2 at, Vec2 size) {
    Engine::Button* button = b.Button(parent, "PurchaseButton", at, size, "button_green");
    card->PurchaseButton = button;
    // The caller has to assign the returned text to PriceText itself. The caption is inset by 40
    // and 30, so a 300 by 150 button gets a 260 by 120 text box.
    return Caption(button->GetObject(), "Price", {0.0f, 6.0f}, {size.x - 40.0f, size.y - 30.0f}, "", 50.0f,
                   Color::White());
}

// The root hangs from the top centre of the content, and its sizeDelta.y is the height
// StoreView::Layout reads when it stacks the cards, so a change of height here also moves the
// cards below.
Object* CardRoot(const ViewBuilder& b, Object* parent, const std::string& name, float height, const std::string& art) {
    Object* o = ViewBuilder::Box(parent, name, {0.0f, 0.0f}, {CardWidth, height}, {0.5f, 1.0f});
    b.Art(o, art, true)->SetRaycastTarget(false);
    return o;
}

void Badge(const ViewBuilder& b, IAPCard* card, Object* root, Vec2 at) {
    Object* badge = ViewBuilder::Box(root, "PopularBadge", at, {260.0f, 80.0f});
    b.Art(badge, "badge", true)->SetRaycastTarget(false);
    Caption(badge, "Text", {0.0f, 2.0f}, {230.0f, 60.0f}, "POPULAR", 38.0f, Color::White());
    badge->SetActive(false);
    card->PopularBadge = badge;
}

// Makes the compact 230-high card. With piggy set, the component is a PiggyBankOfferCard with a
// percentage tag, otherwise a plain StoreCard. Either way card points at it as a StoreCard, so the
// wiring below is shared.
IAPCard* SmallCard(const ShopAssets& a, Object* parent, const std::string& name, bool piggy) {
    const ViewBuilder& b = *a.Views;
    Object* root = CardRoot(b, parent, name, 230.0f, "panel");
    StoreCard* card = nullptr;
    if (piggy) {
        auto* p = root->AddComponent<PiggyBankOfferCard>();
        p->PiggyBankData = a.PiggyBankData;
        Object* tag = ViewBuilder::Box(root, "PercentTag", {-330.0f, 70.0f}, {150.0f, 70.0f});
        ViewBuilder::Solid(tag, Color::FromRgb(0xe04848), 30.0f);
        p->PercentageText = Caption(tag, "Text", {0.0f, 0.0f}, {130.0f, 56.0f}, "", 38.0f, Color::White());
        card = p;
    } else {
        card = root->AddComponent<StoreCard>();
    }
    card->Services = a.Services;
    card->BundlePackImage = Emoji(b, root, "Pack", {-360.0f, 0.0f}, 150.0f, piggy ? "1f437" : "1fa99");
    // Captures the builder behind a.Views by reference, so that builder has to outlive the card.
    card->PackSprite = [&b](const std::string& hex) { return b.EmojiSprite(hex); };
    card->DealNameText = Caption(root, "DealName", {-60.0f, 50.0f}, {380.0f, 60.0f}, "", 40.0f, Ink, false);
    card->AmountText = Caption(root, "Amount", {-60.0f, -25.0f}, {380.0f, 90.0f}, "", 72.0f, Ink);
    card->PriceText = PriceButton(b, card, root, {300.0f, 0.0f}, {300.0f, 150.0f});
    Badge(b, card, root, {300.0f, 100.0f});
    return card;
}

// Makes the 430-high bundle card. The premium flag changes only the background art, title colour
// and default picture; structure and wiring stay the same.
IAPCard* BigCard(const ShopAssets& a, Object* parent, const std::string& name, bool premium) {
    const ViewBuilder& b = *a.Views;
    Object* root = CardRoot(b, parent, name, 430.0f, premium ? "panel_header" : "panel");
    auto* card = root->AddComponent<BundleCard>();
    card->Services = a.Services;
    card->DealNameText = Caption(root, "DealName", {0.0f, 160.0f}, {800.0f, 80.0f}, "", 56.0f,
                                 premium ? Color::White() : Ink);
    card->BundlePackImage = Emoji(b, root, "Pack", {-330.0f, 10.0f}, 200.0f, premium ? "1f381" : "1f4b0");
    card->PackSprite = [&b](const std::string& hex) { return b.EmojiSprite(hex); };
    Object* coins = ViewBuilder::Box(root, "Coins", {-330.0f, -140.0f}, {260.0f, 70.0f});
    Emoji(b, coins, "Icon", {-100.0f, 0.0f}, 60.0f, "1fa99");
    card->CoinsAmount = Caption(coins, "Amount", {30.0f, 0.0f}, {190.0f, 64.0f}, "", 52.0f, Ink);
    card->PowerUpsContainer = ViewBuilder::Box(root, "PowerUps", {120.0f, 20.0f}, {560.0f, 220.0f});
    // The container and its slots start inactive, so a filled slot shows only once both it and the
    // container are activated.
    card->PowerUpsContainer->SetActive(false);
    // Centres are 140 apart and slots 130 wide, which leaves gaps of 10: the first slot spans -275
    // to -145 and the second starts at -135.
    const Vec2 spots[] = {{-210.0f, 50.0f}, {-70.0f, 50.0f}, {70.0f, 50.0f}, {210.0f, 50.0f}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        Object* slot = ViewBuilder::Box(card->PowerUpsContainer, "Slot" + std::to_string(i), spots[i], {130.0f, 160.0f});
        Object* icon = ViewBuilder::Box(slot, "Icon", {0.0f, 20.0f}, {100.0f, 100.0f});
        auto* image = icon->AddComponent<Engine::Image>();
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        // The three vectors grow together, so index i means the same slot in PowerUpImages,
        // PowerUpAmountTexts and PowerUpObjects.
        card->PowerUpImages.push_back(image);
        card->PowerUpAmountTexts.push_back(Caption(slot, "Amount", {0.0f, -55.0f}, {130.0f, 50.0f}, "", 40.0f, Ink));
        card->PowerUpObjects.push_back(slot);
        slot->SetActive(false);
    }
    card->PriceText = PriceButton(b, card, root, {230.0f, -140.0f}, {360.0f, 140.0f});
    Badge(b, card, root, {330.0f, 200.0f});
    return card;
}

// PremiumCard and OfferCard break out of the switch to the premium bundle card at the end, so the
// whole enum yields a card.
IAPCard* MakeCard(const ShopAssets& a, Object* parent, StoreCardType type) {
    switch (type) {
    case StoreCardType::SmallCard:
        return SmallCard(a, parent, "SmallCard", false);
    case StoreCardType::BigCard:
        return BigCard(a, parent, "BigCard", false);
    case StoreCardType::RemoveAds: {
        IAPCard* card = SmallCard(a, parent, "RemoveAdsCard", false);
        // Replaces the coin picture that SmallCard put there by default.
        card->BundlePackImage->SetSprite(a.Views->EmojiSprite("1f6ab"));
        return card;
    }
    case StoreCardType::PremiumCard:
    case StoreCardType::OfferCard:
        break;
    }
    return BigCard(a, parent, "BigCardPremium", true);
}

std::unique_ptr<Object> Build(const ShopAssets& a, bool page) {
    const ViewBuilder& b = *a.Views;
    std::unique_ptr<Object> root;
    if (page) {
        root = std::make_unique<Object>(StoreTemplate::PageName);
        // The page has no canvas of its own. Anchors at 0 and 1 with a zero sizeDelta make it
        // exactly as large as its parent.
        root->SetIsRect(true);
        root->Rect().anchorMin = {0.0f, 0.0f};
        root->Rect().anchorMax = {1.0f, 1.0f};
        root->Rect().sizeDelta = {0.0f, 0.0f};
    } else {
        root = b.CanvasRoot(StoreTemplate::Name, 620, "Foreground");
    }
    Object* overlay = ViewBuilder::Fill(root.get(), "Overlay");
    // The popup's overlay starts fully transparent because StoreView::Show fades it to 0.95; the
    // page starts at that final value.
    Engine::Image* overlayImage = ViewBuilder::Solid(overlay, Color::FromRgb(0xfdf0d5, page ? 0.95f : 0.0f));

    Object* container = ViewBuilder::Fill(root.get(), "Container");
    auto* fade = container->AddComponent<Engine::CanvasGroup>();

    if (page) {
        // On the menu's page the shop sits below the menu's own header, whose coin bar it uses.
        container->Rect().anchoredPosition = {0.0f, -90.0f};
        // Shrinking by 180 pulls top and bottom in by 90 each, and the shift down by 90 puts the
        // bottom back, so only the top edge moves, by 180.
        container->Rect().sizeDelta = {0.0f, -180.0f};
    }
    Object* banner = ViewBuilder::Box(container, "Banner", {0.0f, 20.0f}, {900.0f, 200.0f}, {0.5f, 1.0f});
    // With the pivot on the top edge, y = 20 is the resting place that StoreView::OnTabSelected
    // slides the banner back to, so the two values must agree.
    banner->Rect().pivot = {0.5f, 1.0f};
    b.Art(banner, "panel_header", true)->SetRaycastTarget(false);
    Caption(banner, "Title", {0.0f, -10.0f}, {500.0f, 100.0f}, "SHOP", 72.0f, Color::White());

    Object* counter = ViewBuilder::Box(container, "CoinCounter", {-300.0f, -250.0f}, {320.0f, 90.0f}, {0.5f, 1.0f});
    counter->SetActive(!page);
    ViewBuilder::Solid(counter, Color::FromRgb(0x5a3a1e, 0.85f), 45.0f);
    Object* coinIcon = ViewBuilder::Box(counter, "Icon", {-120.0f, 0.0f}, {80.0f, 80.0f});
    b.Art(coinIcon, "coin")->SetRaycastTarget(false);
    auto* coinLabel = counter->AddComponent<CoinCounterLabel>();
    coinLabel->Coins = a.Coins;
    coinLabel->Label = Caption(counter, "Amount", {30.0f, 0.0f}, {220.0f, 70.0f}, "", 50.0f, Color::White());

    Engine::Button* close = nullptr;
    if (!page) {
        close = b.Button(container, "CloseButton", {420.0f, -250.0f}, {118.0f, 118.0f}, "icon_close");
        close->GetObject()->Rect().anchorMin = close->GetObject()->Rect().anchorMax = {0.5f, 1.0f};
    }

    Object* viewport = ViewBuilder::Box(container, "Viewport", {0.0f, page ? -60.0f : -100.0f},
                                        {1000.0f, page ? 1240.0f : 1460.0f});
    viewport->AddComponent<Engine::Mask>();
    Object* content = ViewBuilder::Box(viewport, "Content", {0.0f, 0.0f}, {1000.0f, 0.0f}, {0.5f, 1.0f});
    // A top pivot makes the content grow downwards. Its height starts at 0 and is set by
    // StoreView::Layout from the active cards.
    content->Rect().pivot = {0.5f, 1.0f};
    auto* scroller = viewport->AddComponent<Engine::ScrollView>();
    scroller->SetContent(content);
    scroller->SetViewport(viewport);
    scroller->SetDirections(false, true);

    Engine::Button* more =
        b.Button(content, "MoreOffersButton", {0.0f, 0.0f}, {620.0f, 150.0f}, "button_orange", "MORE OFFERS", 56.0f);
    // Anchored to the top of the content like the cards, so Layout can place the button in the
    // same coordinates.
    more->GetObject()->Rect().anchorMin = more->GetObject()->Rect().anchorMax = {0.5f, 1.0f};

    auto* spawner = root->AddComponent<StoreCardsSpawner>();
    spawner->CardParent = content;
    spawner->MoreOffersButton = more->GetObject();
    spawner->RemoveAds = a.RemoveAds;
    spawner->PremiumUser = a.PremiumUser;
    spawner->CoinCount = a.Coins;
    spawner->StoreDataList = a.Data;
    spawner->PiggyBankData = a.PiggyBankData;
    spawner->GetMoreLivesCost = a.GetMoreLivesCost;
    // The callbacks run after Build has returned, so they carry a pointer to the ShopAssets rather
    // than anything local.
    const ShopAssets* assets = &a;
    spawner->MakeCard = [assets](Object* parent, StoreCardType type) { return MakeCard(*assets, parent, type); };
    spawner->MakePiggyCard = [assets](Object* parent) { return SmallCard(*assets, parent, "PiggyBankCard", true); };

    auto* view = root->AddComponent<StoreView>();
    view->CardsSpawner = spawner;
    view->StoreScroller = scroller;
    view->Container = container;
    view->Content = content;
    view->Banner = banner;
    view->Overlay = overlayImage;
    view->FadeGroup = fade;
    view->CoinCounter = counter;
    view->CloseButton = close;
    view->MoreOffers = more;
    view->PurchaseSuccessEvent = a.PurchaseSuccessEvent;
    // Without a view state, the page's close and purchase handlers in StoreView skip the modal
    // bookkeeping.
    view->ViewState = page ? nullptr : a.ViewState;
    view->Sounds = a.Sounds;
    return root;
}

} // namespace

void StoreTemplate::Register(Engine::TemplateFactory& templates, const ShopAssets& assets) {
    // The reference capture means the assets are read when a shop is created, so fields may still
    // be filled in after Register.
    templates.Register(Name, [&assets]() { return Build(assets, false); });
    templates.Register(PageName, [&assets]() { return Build(assets, true); });
}

} // namespace UI::Store
