/*
 * Builds the level HUD and the praise banner in code and registers both as templates by name. When
 * the HUD template is instantiated, its factory function makes the canvas root, adds the HUD
 * component, and lets BuildHeader and BuildFooter create the child objects and hand each component
 * its variables and events. The builders also store the parts in the HUD component, so other code
 * reaches buttons and labels through it. The functions keep a pointer to the view builder, which
 * must outlive the registration.
 */
#include "gameplay/hud/GameHudTemplate.h"

#include "gameplay/hud/AffirmationBannerData.h"
#include "gameplay/hud/GameHudBar.h"
#include "gameplay/hud/HudButtons.h"
#include "gameplay/hud/HudLabels.h"
#include "gameplay/hud/HudLevelPagination.h"
#include "gameplay/hud/NormalGameHud.h"
#include "gameplay/hud/UIStarsImplementation.h"
#include "gameplay/powerups/Magnet.h"
#include "gameplay/powerups/PowerUpAssets.h"
#include "gameplay/powerups/PowerUpButton.h"
#include "gameplay/powerups/Shuffle.h"
#include "gameplay/powerups/Undo.h"
#include "gameplay/stars/LevelProgressImplementation.h"
#include "shell/widgets/ViewBuilder.h"

#include "engine/scene/TemplateFactory.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace QM::GamePlay {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using UI::ViewBuilder;

// Ink is for text on the light header band, Cream for text on the coin bar and the spin button.
constexpr Color Ink = Color::FromRgb(0x5a3a1e);
constexpr Color Cream = Color::FromRgb(0xfff6e2);

// Adds a picture that ignores taps, so one lying on a button does not take the press meant for the
// button.
Engine::Image* Decor(const ViewBuilder& b, Object* o, const std::string& art, bool sliced = false) {
    Engine::Image* image = b.Art(o, art, sliced);
    image->SetRaycastTarget(false);
    return image;
}

// Creates a box fixed to one point of its parent. With anchor and pivot both at {0.5, 1}, position
// {0, 0} makes the top edges meet, and a negative y moves the box down.
Object* Anchored(Object* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    Object* o = ViewBuilder::Box(parent, name, position, size, anchor);
    o->Rect().pivot = pivot;
    return o;
}

Engine::Button* IconButton(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 position, float size,
                           const std::string& icon) {
    Engine::Button* button = b.Button(parent, name, position, {size, size}, "button_round");
    // The icon takes 62 percent of the button's side, about 89 units on a button of 144, and sits
    // 4 units above the middle.
    Object* picture = ViewBuilder::Box(button->GetObject(), "Icon", {0.0f, 4.0f}, {size * 0.62f, size * 0.62f});
    Decor(b, picture, icon);
    return button;
}

// Builds the top bar under the root and stores it in the HUD. The direct children are anchored to
// the header's top centre, so their y values are distances down from its top edge and hold if
// HeaderHeight changes.
void BuildHeader(const ViewBuilder& b, Object* root, NormalGameHud* hud, const GameHudAssets& a) {
    Object* header =
        Anchored(root, "Header", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, GameHudTemplate::HeaderHeight});
    auto* bar = header->AddComponent<GameHudHeader>();
    bar->GameHudConfig = a.GameHudConfig;
    hud->Header = bar;

    Object* band = Anchored(header, "Band", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 238.0f});
    Engine::Image* bandImage = ViewBuilder::Solid(band, Color(1.0f, 0.97f, 0.89f, 0.82f), 0.0f);
    bandImage->SetRaycastTarget(false);

    // Coin bar, top left.
    Engine::Button* coinButton = b.Button(header, "CoinBar", {-330.0f, -78.0f}, {300.0f, 92.0f}, "bar_bg");
    // The button is created without an anchor argument, so it is set here. Both anchor corners get
    // the same point, which keeps the given size; different corners would stretch the button with
    // its parent.
    coinButton->GetObject()->Rect().anchorMin = coinButton->GetObject()->Rect().anchorMax = {0.5f, 1.0f};
    Object* coinIcon = ViewBuilder::Box(coinButton->GetObject(), "CoinIcon", {-118.0f, 0.0f}, {96.0f, 96.0f});
    Decor(b, coinIcon, "coin");
    Object* coinText = ViewBuilder::Box(coinButton->GetObject(), "Count", {18.0f, 2.0f}, {190.0f, 80.0f});
    Engine::Text* coinLabel = ViewBuilder::Label(coinText, "0", 52.0f, Cream, Engine::TextAlignH::Center, true);
    Object* plus = ViewBuilder::Box(coinButton->GetObject(), "Plus", {132.0f, 0.0f}, {58.0f, 58.0f});
    Decor(b, plus, "icon_plus");
    // The currency and coin bar components sit on the header, not on the button, and reach the
    // label and the button through the pointers set here.
    auto* coins = header->AddComponent<GameHudCurrency>();
    coins->Coins = a.Coins;
    coins->CoinsCountText = coinLabel;
    coins->UpdateCoinValue = a.UpdateCoinValue;
    auto* coinBar = header->AddComponent<CoinBarHudButton>();
    coinBar->CoinBarButton = coinButton;
    coinBar->ButtonClickAnimationConfig = b.PressTimings();
    coinBar->ShowStorePanel = a.ShowStorePanel;

    // Settings, top right.
    Engine::Button* settings = IconButton(b, header, "SettingsButton", {440.0f, -78.0f}, 116.0f, "icon_settings");
    // Moved to the same top-centre anchor as the coin bar, so both keep one line at y -78.
    settings->GetObject()->Rect().anchorMin = settings->GetObject()->Rect().anchorMax = {0.5f, 1.0f};
    auto* settingsButton = settings->GetObject()->AddComponent<SettingsButton>();
    settingsButton->Button = settings;
    settingsButton->SettingsEvent = a.SettingsEvent;
    settingsButton->HideAdvancedOptions = false;
    settingsButton->ButtonClickAnimationConfig = b.PressTimings();
    settingsButton->UISounds = a.UISounds;

    // Level label.
    Object* level = Anchored(header, "LevelLabel", {0.5f, 1.0f}, {0.5f, 0.5f}, {40.0f, -74.0f}, {360.0f, 84.0f});
    Engine::Text* levelText = ViewBuilder::Label(level, "LEVEL", 62.0f, Ink, Engine::TextAlignH::Center, true);
    auto* levelDisplay = level->AddComponent<HudLevelDisplay>();
    levelDisplay->_levelNumberText = levelText;
    levelDisplay->GameLevel = a.GameLevel;

    Object* energy = Anchored(header, "EnergyIcon", {0.5f, 1.0f}, {0.5f, 0.5f}, {-150.0f, -74.0f}, {70.0f, 70.0f});
    Decor(b, energy, "heart");
    // Hidden at first; the HUD component gets the pointer through which it can be shown.
    energy->SetActive(false);
    hud->EnergyIcon = energy;

    // Star bar: the meter's fill with a star at each threshold.
    constexpr float BarWidth = 560.0f;
    Object* starBar = Anchored(header, "StarBar", {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -168.0f}, {BarWidth, 50.0f});
    Decor(b, starBar, "bar_bg", true);
    // The fill is 16 units narrower than the bar, 544 against 560, which leaves a rim of 8 at both
    // ends.
    Object* fillObject = ViewBuilder::Box(starBar, "Fill", {0.0f, 0.0f}, {BarWidth - 16.0f, 34.0f});
    Engine::Image* fill = Decor(b, fillObject, "bar_fill", false);
    // A horizontally filled image shows the part given by its fill amount, so progress changes
    // that number and the object's width stays 544. It starts at 0, an empty bar.
    fill->SetType(Engine::ImageType::Filled);
    fill->SetFillMethod(Engine::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    auto* stars = starBar->AddComponent<UIStarsImplementation>();
    stars->StarsProgressBar = fill;
    stars->LevelProgress = a.LevelProgress;
    stars->StarsAttained = a.StarsAttained;
    stars->ResetLevelStateEvent = a.LevelStarted;
    const float thresholds[3] = {LevelProgressImplementation::FirstStar, LevelProgressImplementation::SecondStar,
                                 LevelProgressImplementation::ThirdStar};
    for (int i = 0; i < 3; ++i) {
        // Turns a threshold from 0 to 1 into an offset from the bar's centre: 0.5 gives 0, 0.75
        // gives 136 and 1 gives 272. It uses the fill's width and not the bar's, so the star sits
        // where the fill's edge arrives at that threshold.
        const float x = (thresholds[i] - 0.5f) * (BarWidth - 16.0f);
        Object* slot = ViewBuilder::Box(starBar, "StarSlot_" + std::to_string(i), {x, 4.0f}, {78.0f, 78.0f});
        Decor(b, slot, "star_empty");
        // The full star covers its empty slot and starts inactive, so the empty picture shows
        // until the star is switched on.
        Object* star = ViewBuilder::Fill(slot, "Star");
        Decor(b, star, "star_full");
        star->AddComponent<HudStar>();
        star->SetActive(false);
        // The order matters: index 0 belongs to the first threshold and index 2 to the third.
        stars->Stars.push_back(star);
    }

    // Page dots of a level on several boards.
    Object* pages = Anchored(header, "Pagination", {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -220.0f}, {200.0f, 40.0f});
    auto* pagination = pages->AddComponent<HudLevelPagination>();
    pagination->LevelCascadeInfo = a.LevelCascadeInfo;
    pagination->CompletedCascadeIndex = a.CompletedCascadeIndex;
    // Three dots stand at x -60, 0 and 60. The page, its fill and its glow go into three separate
    // lists under the same index, so a change here must add to all of them together.
    for (int i = 0; i < 3; ++i) {
        Object* page = ViewBuilder::Box(pages, "Page_" + std::to_string(i), {-60.0f + 60.0f * i, 0.0f}, {34.0f, 34.0f});
        // The radius of 17 is half the side of 34, which rounds the square into a disc; the inner
        // fill does the same with 14 and 28.
        ViewBuilder::Solid(page, Color::FromRgb(0xc9b48f), 17.0f)->SetRaycastTarget(false);
        Object* glow = ViewBuilder::Box(page, "Glow", {0.0f, 0.0f}, {80.0f, 80.0f});
        Engine::Image* glowImage = Decor(b, glow, "radial_glow");
        glow->SetActive(false);
        Object* pageFill = ViewBuilder::Box(page, "Fill", {0.0f, 0.0f}, {28.0f, 28.0f});
        ViewBuilder::Solid(pageFill, Color::FromRgb(0x6aa84f), 14.0f)->SetRaycastTarget(false);
        pageFill->SetActive(false);
        // The dots start hidden, and so do the fill and the glow inside them, so showing a page
        // does not also show it as completed.
        page->SetActive(false);
        pagination->Pages.push_back(page);
        pagination->PageFillImages.push_back(pageFill);
        pagination->GlowImages.push_back(glowImage);
    }
    hud->HudLevelPagination = pagination;

    Object* description = Anchored(header, "Description", {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -275.0f}, {980.0f, 60.0f});
    // The label starts empty and the HUD keeps it, so its text can be set later.
    hud->DescriptionText = ViewBuilder::Label(description, "", 44.0f, Ink);
}

// Builds the bottom bar, anchored and pivoted at the bottom centre so that it grows upwards from
// the screen's edge, and stores the three power-up buttons in the HUD.
void BuildFooter(const ViewBuilder& b, Object* root, NormalGameHud* hud, const GameHudAssets& a) {
    Object* footer =
        Anchored(root, "Footer", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, GameHudTemplate::FooterHeight});
    auto* bar = footer->AddComponent<GameHudFooter>();
    bar->GameHudConfig = a.GameHudConfig;
    hud->Footer = bar;

    // The buttons go into this container and not straight into the footer: the footer's own height
    // belongs to the slide, while the container's height makes room for a banner.
    Object* inner = ViewBuilder::Fill(footer, "InnerContainer");
    bar->InnerContainer = inner;
    bar->CornerButtonsStatus = a.CornerButtonsStatus;
    bar->BannerStatus = a.BannerStatus;
    bar->BannerHeight = a.BannerHeight;

    // With power-up assets the buttons come complete with their power-up and its tutorial flag.
    // Both branches use the same names and x positions and fill the same three HUD fields.
    if (const PowerUps::PowerUpAssets* p = a.PowerUps) {
        hud->UndoButton = p->BuildButton(b, inner, "UndoButton", -290.0f, p->UndoPowerUp, p->UndoFTUEShown)->Button;
        hud->MagnetButton =
            p->BuildButton(b, inner, "MagnetButton", 0.0f, p->MagnetPowerUp, p->MagnetFTUEShown)->Button;
        hud->ShuffleButton =
            p->BuildButton(b, inner, "ShuffleButton", 290.0f, p->ShufflePowerUp, p->ShuffleFTUEShown)->Button;
    } else {
        // These plain buttons get no PowerUpButton component here, which is what the idle hint
        // looks for when it wants to shake one.
        hud->UndoButton = IconButton(b, inner, "UndoButton", {-290.0f, 0.0f}, 144.0f, "icon_undo");
        hud->MagnetButton = IconButton(b, inner, "MagnetButton", {0.0f, 0.0f}, 144.0f, "icon_magnet");
        hud->ShuffleButton = IconButton(b, inner, "ShuffleButton", {290.0f, 0.0f}, 144.0f, "icon_shuffle");
    }

    // A child of the inner container, so the corner buttons rise with the power-up buttons when a
    // banner shows. The footer turns this whole object on or off when it is enabled.
    Object* corner = ViewBuilder::Fill(inner, "CornerButtons");
    bar->CornerButtons = corner;
    Engine::Button* spin = b.Button(corner, "SpinWheelButton", {-466.0f, 8.0f}, {124.0f, 124.0f}, "button_round");
    Object* icon = ViewBuilder::Box(spin->GetObject(), "Icon", {0.0f, 8.0f}, {84.0f, 84.0f});
    // The emoji must not take taps, as it covers much of the button.
    b.Emoji(icon, "1f3a1")->SetRaycastTarget(false);
    // The caption stays inside the round button, over its lower rim.
    Object* label = ViewBuilder::Box(spin->GetObject(), "Text", {0.0f, -40.0f}, {96.0f, 36.0f});
    Engine::Text* spinText =
        ViewBuilder::Label(label, SpinWheelHUD::SpinText, 32.0f, Cream, Engine::TextAlignH::Center, true);
    auto* spinAnimator = spin->GetObject()->AddComponent<Engine::Animator>();
    // The animator is added either way, so SpinWheelAnimator is set even when no animation is
    // supplied.
    if (a.SpinWheelAnimation) {
        spinAnimator->SetController(a.SpinWheelAnimation);
    }
    // Sits on the button's own object, next to its animator, and gets the timer, the tick event
    // and the events for the wheel's view and the floater.
    auto* spinHud = spin->GetObject()->AddComponent<SpinWheelHUD>();
    spinHud->SpinWheelButton = spin;
    spinHud->SpinWheelText = spinText;
    spinHud->SpinWheelAnimator = spinAnimator;
    spinHud->TimerTick = a.TimerTick;
    spinHud->ShowSpinWheelView = a.ShowSpinWheelView;
    spinHud->ShowGenericFloater = a.ShowGenericFloater;
    spinHud->SpinWheelTimer = a.SpinWheelTimer;
    spinHud->ButtonAnimationConfig = b.PressTimings();
}

} // namespace

// Only stores the recipe; nothing is built until the template is instantiated. The assets struct
// is copied into the function, but the objects its pointers lead to must still exist at that time.
void GameHudTemplate::Register(Engine::TemplateFactory& factory, const std::string& name,
                               const UI::ViewBuilder& builder, GameHudAssets assets) {
    const UI::ViewBuilder* b = &builder;
    factory.Register(name, [b, assets] {
        std::unique_ptr<Object> root = b->CanvasRoot("NormalGameHud", SortingOrder);
        auto* hud = root->AddComponent<NormalGameHud>();
        // These fields are set directly because the header and footer builders do not fill them.
        hud->GameLevel = assets.GameLevel;
        hud->TutorialText = assets.TutorialText;
        BuildHeader(*b, root.get(), hud, assets);
        BuildFooter(*b, root.get(), hud, assets);
        if (assets.PowerUps) {
            // Runs last, when the HUD already holds the buttons and labels made by the two
            // builders.
            assets.PowerUps->BuildTutorials(*b, root.get(), *hud);
        }
        return root;
    });
}

// Registers the banner that PlayAffirmationBanner instantiates by template name. The animation is
// held by a shared pointer copied into the function, so it lives as long as the registration does.
void GameHudTemplate::RegisterAffirmationBanner(Engine::TemplateFactory& factory, const std::string& name,
                                                const UI::ViewBuilder& builder,
                                                std::shared_ptr<const Engine::AnimatorController> animation) {
    const UI::ViewBuilder* b = &builder;
    factory.Register(name, [b, animation] {
        // Uses the layer and order constants of AffirmationBanner, the same ones
        // PlayAffirmationBanner sets again at each showing.
        std::unique_ptr<Object> root =
            b->CanvasRoot("AffirmationBanner", AffirmationBanner::SortingOrder, AffirmationBanner::SortingLayer);
        auto* banner = root->AddComponent<AffirmationBanner>();
        banner->Canvas = root->GetComponent<Engine::Canvas>();
        Object* ribbon = ViewBuilder::Box(root.get(), "Ribbon", {0.0f, 420.0f}, {720.0f, 170.0f});
        // This colour is only a start value, since each showing replaces it; the alpha given here
        // is the one that is kept.
        banner->BannerImage = ViewBuilder::Solid(ribbon, Color::FromRgb(0xe8663d), 40.0f);
        banner->BannerImage->SetRaycastTarget(false);
        banner->BannerImage->SetShadow(18.0f, {0.0f, -8.0f}, Color(0.0f, 0.0f, 0.0f, 0.25f));
        Object* text = ViewBuilder::Fill(ribbon, "Text");
        banner->Text = ViewBuilder::Label(text, "", 92.0f, Color::White(), Engine::TextAlignH::Center, true);
        auto* animator = root->AddComponent<Engine::Animator>();
        if (animation) {
            animator->SetController(animation);
        }
        // The listener holds a handle, so an event that arrives after the banner is gone finds
        // nothing and is ignored.
        Engine::Handle<AffirmationBanner> handle = banner->HandleAs<AffirmationBanner>();
        animator->AddEventListener([handle](const std::string& event) {
            // The animation has to raise "Hide" at its end. That leads to HideBanner, which sets
            // CanPlay again; without it the banner would stay up and block later requests.
            if (event == "Hide") {
                if (AffirmationBanner* shown = handle.Get()) {
                    shown->HideBanner();
                }
            }
        });
        // Starts inactive, so a new banner stays out of sight until its text and colour are in
        // place.
        root->SetActive(false);
        return root;
    });
}

} // namespace QM::GamePlay
