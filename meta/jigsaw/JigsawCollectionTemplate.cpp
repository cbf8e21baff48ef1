/*
 * Builds the piece-found popup in code and registers that build as a template. Build first makes
 * the visual tree under one root, then adds the components to that root and copies the asset
 * pointers from JigsawAssets into them. The registered factory holds the assets by reference, so
 * they may be filled in after registration but must be complete before the first popup is built.
 */
#include "core/events/GameEvent.h"
#include "core/ui/UIView.h"
#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/jigsaw/JigsawCollection.h"
#include "meta/jigsaw/JigsawTemplates.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ViewBuilder.h"

#include <string>

namespace QM::Meta {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

// Makes a centred label that shrinks to fit, with half the given size passed to best fit: a title
// of 62 passes 31. Raycasts are off so that a caption lying on a button, such as "FREE" on the
// video button, does not take its tap.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
                      float font, Color color) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, true);
    label->SetBestFit(true, font * 0.5f);
    label->SetRaycastTarget(false);
    return label;
}

Object* Piece(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, float size) {
    Object* o = ViewBuilder::Box(parent, name, at, {size, size});
    b.Emoji(o, "1f9e9")->SetRaycastTarget(false);
    return o;
}

// Unsubscribes the collect animation with the popup.
class CollectAnimationLink : public Engine::Component {
public:
    Keel::Events::GameEvent* Event = nullptr;
    JigsawPieceAnimation* Animation = nullptr;

protected:
    void OnEnable() override {
        if (Event) {
            // Animation is used without a test when the event fires, so whoever sets Event must
            // set Animation too, as Build does.
            Event->Subscribe(Keel::Events::GameEventHandler::From(this, 1, [this] { Animation->PlayPieceCollectAnimation(); }));
        }
    }
    void OnDisable() override {
        if (Event) {
            // The empty lambda is not there to run. The handler is matched by its owner and the
            // number 1, so both must stay the same as in OnEnable.
            Event->Unsubscribe(Keel::Events::GameEventHandler::From(this, 1, [] {}));
        }
    }
};

std::unique_ptr<Object> Build(const JigsawAssets& a) {
    // Views is dereferenced at once, so the installer's Wire must have run before any popup is
    // built.
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot(JigsawCollectionTemplate::Name, 350);
    Object* dim = ViewBuilder::Fill(root.get(), "Dim");
    ViewBuilder::Solid(dim, Color(0.08f, 0.05f, 0.03f, 0.65f));
    Object* panel = ViewBuilder::Box(root.get(), "Panel", {0.0f, 0.0f}, {900.0f, 1160.0f});
    b.Art(panel, "panel", true);
    // 580 is half the panel's height of 1160, so the two numbers belong together when the panel is
    // resized.
    Object* ribbon = ViewBuilder::Box(panel, "Ribbon", {0.0f, 580.0f}, {760.0f, 200.0f});
    b.Art(ribbon, "panel_header")->SetRaycastTarget(false);
    Caption(ribbon, "Title", {0.0f, 22.0f}, {560.0f, 100.0f}, "JIGSAW PIECE", 62.0f, Color::White());
    Caption(panel, "Message", {0.0f, 400.0f}, {780.0f, 90.0f}, "You found a jigsaw piece!", 54.0f, ViewBuilder::Ink);

    // The glow shares its centre (0, 130) with the resting piece below. At 640 against 340 it
    // reaches (640 - 340) / 2 = 150 past the piece on each side, so move both together.
    Object* glow = ViewBuilder::Box(panel, "GlowParticles", {0.0f, 130.0f}, {640.0f, 640.0f});
    b.Art(glow, "radial_glow")->SetRaycastTarget(false);
    // The group lets the popup fade the whole glow through one alpha value.
    auto* glowGroup = glow->AddComponent<Engine::CanvasGroup>();
    Object* resting = Piece(b, panel, "Piece", {0.0f, 130.0f}, 340.0f);
    // The flying piece has the same picture and size as the resting one, so one can stand in for
    // the other. It hangs from the root and not from the panel, so the panel's in and out movement
    // does not carry it along.
    Object* flying = Piece(b, root.get(), "FlyingPiece", {0.0f, -700.0f}, 340.0f);

    Engine::Button* close = b.Button(panel, "CloseButton", {390.0f, 520.0f}, {118.0f, 118.0f}, "icon_close");

    Object* footer = ViewBuilder::Box(panel, "Footer", {0.0f, -330.0f}, {860.0f, 360.0f});
    Engine::Button* coin = b.Button(footer, "CoinButton", {-200.0f, 40.0f}, {360.0f, 160.0f}, "button_green");
    // Icon and amount sit under one container, so the popup can show or hide the price as a whole.
    Object* cost = ViewBuilder::Box(coin->GetObject(), "Cost", {0.0f, 8.0f}, {300.0f, 110.0f});
    Object* coinIcon = ViewBuilder::Box(cost, "Coin", {-70.0f, 0.0f}, {90.0f, 90.0f});
    b.Art(coinIcon, "coin")->SetRaycastTarget(false);
    Engine::Text* costText = Caption(cost, "Amount", {50.0f, 0.0f}, {160.0f, 100.0f}, "50", 60.0f, Color::White());
    Object* tag = ViewBuilder::Box(coin->GetObject(), "DiscountTag", {-150.0f, 70.0f}, {130.0f, 130.0f});
    b.Art(tag, "badge")->SetRaycastTarget(false);
    // Starts empty and is handed to the popup, which needs to write the number alone because "%
    // OFF" is a label of its own.
    Engine::Text* discount = Caption(tag, "Percent", {0.0f, 4.0f}, {100.0f, 60.0f}, "", 40.0f, Color::White());
    Caption(tag, "Off", {0.0f, -36.0f}, {100.0f, 40.0f}, "% OFF", 26.0f, Color::White());
    Engine::Button* video = b.Button(footer, "VideoButton", {200.0f, 40.0f}, {360.0f, 160.0f}, "button_blue");
    Caption(video->GetObject(), "Label", {40.0f, 8.0f}, {220.0f, 100.0f}, "FREE", 60.0f, Color::White());
    Object* film = ViewBuilder::Box(video->GetObject(), "Film", {-110.0f, 8.0f}, {90.0f, 90.0f});
    b.Emoji(film, "1f3ac")->SetRaycastTarget(false);
    Engine::Button* lose = b.Button(footer, "LoseItButton", {0.0f, -130.0f}, {300.0f, 100.0f}, "button_grey",
                                    "Lose It", 44.0f);

    // The overlay repeats the footer's position and size, so the free button appears where the
    // other choices are; keep the two rectangles equal.
    Object* overlay = ViewBuilder::Box(panel, "TutorialOverlay", {0.0f, -330.0f}, {860.0f, 360.0f});
    // Alpha starts at 0, so the background is invisible until the tutorial component changes it,
    // and with raycasts off it blocks no button beneath it.
    Engine::Image* overlayBg = ViewBuilder::Solid(overlay, Color(0.0f, 0.0f, 0.0f, 0.0f));
    overlayBg->SetRaycastTarget(false);
    Caption(overlay, "Hint", {0.0f, 120.0f}, {800.0f, 80.0f}, "Your first piece is free!", 50.0f, ViewBuilder::Ink);
    Engine::Button* free = b.Button(overlay, "FreeJigsawButton", {0.0f, -20.0f}, {460.0f, 170.0f}, "button_orange",
                                    "COLLECT", 62.0f);

    auto* tutorial = root->AddComponent<JigsawCollectionPopupTutorial>();
    tutorial->PieceCollectFTUE = a.PieceCollectFTUE;
    tutorial->IsJigsawButtonLocked = a.IsJigsawButtonLocked;
    tutorial->Footer = footer;
    tutorial->TutorialOverlay = overlay;
    tutorial->TutorialOverlayBg = overlayBg;
    tutorial->CloseButton = close;

    auto* fly = root->AddComponent<JigsawPieceAnimation>();
    fly->PieceTransform = flying;
    fly->PieceObject = resting;
    fly->RevealDuration = 0.35f;
    // The link and the popup get the same event object. This is how the popup can start the flight
    // without holding a pointer to the animation.
    auto* link = root->AddComponent<CollectAnimationLink>();
    link->Event = a.PlayJigsawCollectAnimation;
    link->Animation = fly;

    auto* popup = root->AddComponent<JigsawCollection>();
    popup->PlayJigsawCollectAnimation = a.PlayJigsawCollectAnimation;
    popup->JigsawProgressData = a.Progress;
    popup->JigsawSounds = a.Sounds;
    popup->JigsawCostText = costText;
    popup->JigsawCostContainer = cost;
    popup->PlacementKey = a.PiecePlacementKey;
    popup->RewardAD = a.RewardedAd;
    popup->Analytics = a.Analytics;
    popup->JigsawCount = a.JigsawCount;
    popup->CoinCount = a.Coins;
    popup->IsJigsawLocked = a.IsJigsawLocked;
    popup->JigsawSpawnedLevel = a.JigsawSpawnedLevel;
    popup->CurrentLevel = a.CurrentLevel;
    popup->CoinButton = coin;
    popup->VideoButton = video;
    popup->FreeJigsawButton = free;
    popup->LoseItButton = lose;
    popup->JigsawCostData = a.Cost;
    popup->JigsawTutorial = tutorial;
    popup->JigsawCollectionState = a.CollectionState;
    popup->GlowParticlesCanvasGroup = glowGroup;
    popup->CuurencySink = a.CoinSink;
    popup->JigsawDiscountActive = a.DiscountActive;
    popup->JigsawDiscountValue = a.DiscountValue;
    popup->JigsawDiscountTag = tag;
    popup->JigsawDicount = discount;
    // Closing with the cross counts as losing the piece. The raw capture holds because button and
    // popup live under the same root. The other four buttons get no listener here and reach the
    // popup as fields.
    close->AddOnClick([popup] { popup->LoseIt(); });

    auto* view = root->AddComponent<UiPanelInAndOut>();
    view->UIPanelConfig = a.UIPanelConfig;
    // Only the panel is given to the in and out component, so the dim layer and the flying piece,
    // which are its siblings, stay outside that movement.
    view->UIPanel = panel;
    view->UISounds = a.UISounds;
    return root;
}

} // namespace

void JigsawCollectionTemplate::Register(Engine::TemplateFactory& templates, const JigsawAssets& assets) {
    // The capture is by reference: each build reads the struct as it is at that moment, and the
    // struct must live as long as the template can be used.
    templates.Register(Name, [&assets]() { return Build(assets); });
}

} // namespace QM::Meta
