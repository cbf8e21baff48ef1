/*
 * Builds the get-more-lives popup in code: backdrop, panel, captions, buttons and five hidden
 * flying hearts. Widgets are made first and their pointers gathered in a GetMoreLivesRefs
 * component, which the tutorial and the view then share. Register only stores a builder; the
 * assets are read when that builder runs, so they have to be filled in by then.
 */
#include "meta/getmorelives/GetMoreLivesTemplate.h"
#include "shell/sound/SoundBanks.h"

#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/MetaAssets.h"
#include "meta/getmorelives/GetMoreLivesFTUE.h"
#include "meta/getmorelives/GetMoreLivesHeartAnimation.h"
#include "meta/getmorelives/GetMoreLivesRefs.h"
#include "meta/getmorelives/GetMoreLivesView.h"
#include "shell/widgets/ViewBuilder.h"

#include <memory>
#include <string>

namespace QM::Meta {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

constexpr Color Ink = Color::FromRgb(0x5a3a1e);

// Pictures ignore raycasts, so one lying on a button does not catch the press meant for the
// button. They keep their aspect ratio inside the given box.
Object* Picture(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
                const std::string& art) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Image* image = b.Art(o, art);
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return o;
}

// The text may shrink to half the given size to fit its box: a 64 point caption goes down to 32 at
// the least. Longer numbers or titles therefore need no layout of their own.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, true);
    label->SetBestFit(true, font * 0.5f);
    return label;
}

std::unique_ptr<Object> Build(const MetaAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot(GetMoreLivesTemplate::Name, 200);

    Object* dim = ViewBuilder::Fill(root.get(), "Dim");
    ViewBuilder::Solid(dim, Color(0.1f, 0.07f, 0.04f, 0.55f));
    // The tutorial overlay starts fully transparent and is separate from the dim layer, so
    // GetMoreLivesFTUE can fade it to half opacity without touching the normal backdrop.
    Object* overlay = ViewBuilder::Fill(root.get(), "FTUEOverlay");
    Engine::Image* overlayImage = ViewBuilder::Solid(overlay, Color(0.0f, 0.0f, 0.0f, 0.0f));

    Object* panel = ViewBuilder::Box(root.get(), "Panel", {0.0f, 0.0f}, {900.0f, 1240.0f});
    b.Art(panel, "panel", true);
    Object* ribbon = Picture(b, panel, "Ribbon", {0.0f, 620.0f}, {760.0f, 200.0f}, "panel_header");
    Caption(ribbon, "Title", {0.0f, 22.0f}, {520.0f, 100.0f}, "MORE LIVES", 64.0f, Color::White());

    // The refs component is added early because the captions below are stored in it as they are
    // made.
    auto* refs = root->AddComponent<GetMoreLivesRefs>();

    // Besides showing the count, this heart is the target of the flying hearts and the one that
    // bounces; it is handed to the view further down.
    Object* smallHeart = Picture(b, panel, "SmallHeart", {-320.0f, 430.0f}, {112.0f, 102.0f}, "heart");
    refs->TopIconLivesCountText =
        Caption(smallHeart, "Count", {0.0f, 4.0f}, {80.0f, 70.0f}, "0", 46.0f, Color::White());
    // Both timer captions start empty and get their text from the view's UpdateUI on a tick.
    refs->HudTimerText = Caption(panel, "HudTimer", {-160.0f, 430.0f}, {200.0f, 70.0f}, "", 44.0f, Ink);
    Picture(b, panel, "CoinIcon", {170.0f, 430.0f}, {86.0f, 86.0f}, "coin");
    refs->CoinsCountText = Caption(panel, "Coins", {290.0f, 430.0f}, {160.0f, 70.0f}, "0", 46.0f, Ink);

    Object* bigHeart = Picture(b, panel, "BigHeart", {0.0f, 160.0f}, {400.0f, 362.0f}, "heart");
    refs->BigHeartLivesCount = Caption(bigHeart, "Count", {0.0f, 10.0f}, {220.0f, 200.0f}, "0", 150.0f, Color::White());
    Caption(panel, "NextLife", {0.0f, -60.0f}, {600.0f, 60.0f}, "Next life in", 44.0f, Ink);
    refs->PanelTimerText = Caption(panel, "PanelTimer", {0.0f, -125.0f}, {400.0f, 80.0f}, "", 64.0f, Ink);

    Engine::Button* coinButton = b.Button(panel, "CoinButton", {0.0f, -300.0f}, {640.0f, 170.0f}, "button_green");
    Caption(coinButton->GetObject(), "Label", {-130.0f, 8.0f}, {300.0f, 100.0f}, "REFILL", 60.0f, Color::White());
    Picture(b, coinButton->GetObject(), "Coin", {70.0f, 8.0f}, {96.0f, 96.0f}, "coin");
    refs->EnergyRefillCostText =
        Caption(coinButton->GetObject(), "Cost", {200.0f, 8.0f}, {170.0f, 100.0f}, "", 60.0f, Color::White());

    Engine::Button* rvButton = b.Button(panel, "RVButton", {0.0f, -490.0f}, {640.0f, 170.0f}, "button_blue");
    Caption(rvButton->GetObject(), "Label", {60.0f, 8.0f}, {420.0f, 100.0f}, "WATCH VIDEO", 56.0f, Color::White());
    Object* film = ViewBuilder::Box(rvButton->GetObject(), "Film", {-220.0f, 8.0f}, {100.0f, 100.0f});
    b.Emoji(film, "1f3ac")->SetRaycastTarget(false);

    // At y -400 this button overlaps the coin button at -300 and the video button at -490. It
    // starts inactive, and GetMoreLivesFTUE shows either it or the other two.
    Engine::Button* freeButton =
        b.Button(panel, "FreeRefillButton", {0.0f, -400.0f}, {660.0f, 200.0f}, "button_orange", "FREE REFILL", 66.0f);
    freeButton->GetObject()->SetActive(false);

    Engine::Button* closeButton = b.Button(panel, "CloseButton", {390.0f, 560.0f}, {118.0f, 118.0f}, "icon_close");

    std::vector<GetMoreLivesHeartAnimation*> hearts;
    // One flying heart for each entry. The view launches them in this order, so the order here
    // sets the order of flight.
    const Vec2 heartSpots[] = {{-170.0f, 250.0f}, {170.0f, 250.0f}, {-110.0f, 90.0f}, {110.0f, 90.0f}, {0.0f, 300.0f}};
    for (size_t i = 0; i < std::size(heartSpots); ++i) {
        Object* heart = Picture(b, panel, "FlyingHeart" + std::to_string(i), heartSpots[i], {100.0f, 91.0f}, "heart");
        // Hidden until GetMoreLivesHeartAnimation::Initialize activates it at the start of its
        // flight.
        heart->SetActive(false);
        hearts.push_back(heart->AddComponent<GetMoreLivesHeartAnimation>());
    }

    refs->CoinButton = coinButton;
    refs->RVButton = rvButton;
    refs->FreeRefillButton = freeButton;
    refs->CloseButton = closeButton;
    // These pointers are copied from the assets at build time; a later change of a pointer in the
    // assets does not reach a popup already built.
    refs->CanShowFreeEnergyTutorial = a.CanShowFreeEnergyTutorial;
    refs->PlayerLivesCount = a.EnergyCount;
    refs->CoinsCount = a.Coins;
    refs->EnergyRefillCost = a.EnergyRefillCost;
    refs->PlacementKey = a.RefillLivesPlacement;
    refs->GetMoreLivesViewClose = a.GetMoreLivesViewClose;
    refs->FTUEOverlayImage = overlayImage;
    refs->RewardedAd = a.RewardedAd;
    // The video button is kept twice: as a button for its click, and as an object for the tutorial
    // to hide.
    refs->RVButtonObject = rvButton->GetObject();
    refs->PopupBgObject = dim;
    refs->EnergySystem = a.EnergySystem;
    refs->GetMoreLivesState = a.GetExtraLifeState;

    // The tutorial comes before the view, which needs a pointer to it.
    auto* ftue = root->AddComponent<GetMoreLivesFTUE>();
    ftue->Refs = refs;
    ftue->UIPanelConfig = a.UIPanelConfig;

    auto* view = root->AddComponent<GetMoreLivesView>();
    view->UIPanelConfig = a.UIPanelConfig;
    view->UIPanel = panel;
    view->UISounds = a.UISounds;
    view->Refs = refs;
    view->EnergyRefillFTUE = ftue;
    view->HeartAnimations = hearts;
    view->SmallHeartRect = smallHeart;
    view->RefillSound = a.LiveRefillSound;
    view->TimeMachineTick = a.TimeMachineTick;
    return root;
}

} // namespace

// The builder keeps a reference to the assets, not a copy, so they must outlive the registered
// template. Each run of the builder makes a new popup with its own hearts, which matters because a
// flown heart is destroyed.
void GetMoreLivesTemplate::Register(Engine::TemplateFactory& templates, const MetaAssets& assets) {
    templates.Register(Name, [&assets]() { return Build(assets); });
}

} // namespace QM::Meta
