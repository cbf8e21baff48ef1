/*
 * Finds or creates the assets of the three power-ups, connects them to the board, the coins and
 * the hint system, and builds their buttons and tutorials. The constructor does the connecting;
 * Wire then looks up the rewarded ad, which has to happen before BuildButton because each button
 * copies that pointer. BuildTutorials comes last, as it takes the finished buttons from the HUD
 * and finds parts of them by component and by child name. The power-ups hold plain pointers into
 * the board and the coins, so those must outlive them.
 */
#include "gameplay/powerups/PowerUpAssets.h"

#include "shell/floaters/GenericFloaterSpawnData.h"
#include "contracts/FullScreenAds.h"
#include "shell/widgets/ViewBuilder.h"
#include "contracts/DDNACoinBreakDownData.h"
#include "core/AssetDatabase.h"
#include "core/inventory/Inventory.h"
#include "gameplay/board/BoardAssets.h"
#include "gameplay/hint/AutoHintSystem.h"
#include "gameplay/powerups/Magnet.h"
#include "gameplay/powerups/PowerUpButton.h"
#include "gameplay/powerups/Shuffle.h"
#include "gameplay/powerups/Undo.h"
#include "gameplay/hud/NormalGameHud.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tutorial/AutoTypeText.h"
#include "gameplay/tutorial/IntroTutorial.h"
#include "gameplay/tutorial/PowerUpTutorial.h"
#include "gameplay/tutorial/TutorialHeightAdjuster.h"
#include "gameplay/tutorial/TutorialOverlay.h"

#include "engine/Log.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace QM::GamePlay::PowerUps {

namespace {

// Returns the asset of that name and kind, creating it when there is none, so it does not matter
// whether this code or another user of the database asks first. If the name is taken by another
// kind, the clash is logged and an asset of the wanted kind is still created.
template <typename T>
T& Get(Keel::AssetDatabase& database, const std::string& name) {
    if (T* existing = database.Find<T>(name)) {
        return *existing;
    }
    if (database.Find<Keel::Asset>(name)) {
        Engine::Log::Error("[ERR][CONTENT] Asset " + name + " exists with another kind; the power-ups make their own");
    }
    return database.Create<T>(name);
}

using Engine::Color;
using Engine::Object;
using UI::ViewBuilder;

// A disc: the corner radius of 31 is half the 62 box. An empty emoji leaves it plain. It takes no
// raycasts, so a press on it goes through to the button, and it starts hidden.
Object* Badge(const ViewBuilder& b, Object* parent, const std::string& name, Color color, const std::string& emoji) {
    Object* badge = ViewBuilder::Box(parent, name, {52.0f, 52.0f}, {62.0f, 62.0f});
    ViewBuilder::Solid(badge, color, 31.0f)->SetRaycastTarget(false);
    if (!emoji.empty()) {
        Object* icon = ViewBuilder::Box(badge, "Icon", {0.0f, 0.0f}, {42.0f, 42.0f});
        b.Emoji(icon, emoji)->SetRaycastTarget(false);
    }
    badge->SetActive(false);
    return badge;
}

} // namespace

// `analytics` may be null, since the payment tests it before logging; SetAnalytics can supply it
// later. The in-level counters come from the caller, while the lifetime totals are looked up by
// name in the body.
PowerUpAssets::PowerUpAssets(Keel::AssetDatabase& db, BoardAssets& board, Inventory::Coin& coins,
                             Keel::Variables::Int& magnetUsedInLevel, Keel::Variables::Int& shuffleUsedInLevel,
                             Keel::Variables::Int& undoUsedInLevel, Analytics::AnalyticsSystem* analytics)
    : MagnetPowerUp(Get<Magnet>(db, "Magnet")),
      ShufflePowerUp(Get<Shuffle>(db, "Shuffle")),
      UndoPowerUp(Get<Undo>(db, "Undo")),
      MagnetCount(Get<Inventory::MagnetPowerUp>(db, "MagnetPowerUp")),
      ShuffleCount(Get<Inventory::ShufflePowerUp>(db, "ShufflePowerUp")),
      UndoCount(Get<Inventory::UndoPowerUp>(db, "UndoPowerUp")),
      PowerUpIndex(Get<Keel::Variables::Int>(db, "PowerUpIndex")),
      ShowRefillInAppView(Get<Keel::Events::GameEvent>(db, "ShowRefillInAppView")),
      PowerupUsed(Get<Keel::Events::GameEventWithInt>(db, "PowerupUsed")),
      ShuffleUsed(Get<Keel::Events::GameEvent>(db, "ShuffleUsed")),
      RefillRVEnabled(Get<Keel::Variables::Bool>(db, "RefillRVEnabled")),
      FirebasePremiumUser(Get<Keel::Variables::Bool>(db, "FirebasePremiumUser")),
      NetworkReachable(Get<Keel::Variables::Bool>(db, "NetworkReachable")),
      InfiniteUndoBoosterActive(Get<Keel::Variables::Bool>(db, "InfiniteUndoBoosterActive")),
      IsTutorialRunning(Get<Keel::Variables::Bool>(db, "IsTutorialRunning")),
      UndoFTUEShown(Get<Keel::Variables::DBBool>(db, "UndoFTUEShown")),
      MagnetFTUEShown(Get<Keel::Variables::DBBool>(db, "MagnetFTUEShown")),
      ShuffleFTUEShown(Get<Keel::Variables::DBBool>(db, "ShuffleFTUEShown")),
      CoinBreakdown(Get<Analytics::DDNACoinBreakDownData>(db, "DDNACoinBreakDownData")),
      GameLevel(board.GameLevel),
      ShowGenericFloater(board.GenericFloater),
      AutoHintSystem(board.AutoHintSystem),
      TutorialTextChanged(Get<Keel::Events::GameEvent>(db, "UpdateTutorialText")),
      EnableOverlay(Get<Keel::Events::GameEvent>(db, "EnableOverlay")),
      DisableOverlay(Get<Keel::Events::GameEvent>(db, "DisableOverlay")),
      IntroHandPosition(Get<::Vector3Shared>(db, "IntroHandPosition")),
      TutorialTypeRate(Get<Keel::Variables::Float>(db, "TutorialTypeRate")),
      BannerStatus(Get<Keel::Variables::Bool>(db, "BannerStatus")),
      BannerHeight(Get<Keel::Variables::Float>(db, "BannerHeight")),
      BoardTiles(board.BoardTiles) {
    struct Kind {
        PowerUp& powerUp;
        PowerUpType type;
        Inventory::DBPowerUp& count;
        const char* totalUsed;
        Keel::Variables::Int& usedInLevel;
    };
    // One row for each kind, so the loop below can fill the fields of the shared base class. A new
    // kind needs a row here, its own fields after the loop, and a place in the list in
    // SetAnalytics.
    Kind kinds[] = {{MagnetPowerUp, PowerUpType::Magnet, MagnetCount, "MagnetTotalUsed", magnetUsedInLevel},
                    {ShufflePowerUp, PowerUpType::Shuffle, ShuffleCount, "ShuffleTotalUsed", shuffleUsedInLevel},
                    {UndoPowerUp, PowerUpType::Undo, UndoCount, "UndoTotalUsed", undoUsedInLevel}};
    for (Kind& k : kinds) {
        PowerUp& p = k.powerUp;
        p.Type = k.type;
        p.Count = &k.count;
        p.Currency = &coins;
        p.TotalUsed = &Get<Keel::Variables::DBInt>(db, k.totalUsed);
        p.UsedInLevel = &k.usedInLevel;
        p.PowerUpIndex = &PowerUpIndex;
        p.ShowRefillInAppView = &ShowRefillInAppView;
        p.PowerupUsed = &PowerupUsed;
        p.Analytics = analytics;
        p.CurrencySink = &CoinBreakdown;
    }
    // What follows differs by kind and so stays out of the loop. Magnet and shuffle both work on
    // the board's tile list; the magnet also reads the tray's tiles, and undo gets the tray
    // itself.
    MagnetPowerUp.BoardTiles = &board.BoardTiles;
    MagnetPowerUp.TrayTiles = &board.TrayTiles;
    MagnetPowerUp.ShowGenericFloater = &board.GenericFloater;
    ShufflePowerUp.BoardTiles = &board.BoardTiles;
    ShufflePowerUp.TileCollectionHub = &board.TileCollectionHub;
    ShufflePowerUp.ShuffleUsed = &ShuffleUsed;
    ShufflePowerUp.TileShuffleAnimation = &board.ShuffleAnimation;
    UndoPowerUp.TileTray = &board.Tray;
    UndoPowerUp.ShowGenericFloater = &board.GenericFloater;
    UndoPowerUp.InfiniteUndoBoosterActive = &InfiniteUndoBoosterActive;

    // The hint system receives the power-up objects themselves rather than copied unlock levels,
    // so values that Configure reads later are still seen. Of the seen flags, only the magnet's
    // and the shuffle's are passed on here.
    GamePlay::AutoHintSystem& hint = board.AutoHintSystem;
    hint.Coins = &coins;
    hint.UndoUnlockLevel = &UndoPowerUp;
    hint.MagnetUnlockLevel = &MagnetPowerUp;
    hint.ShuffleUnlockLevel = &ShufflePowerUp;
    hint.MagnetFTUESeen = &MagnetFTUEShown;
    hint.ShuffleFTUESeen = &ShuffleFTUEShown;
}

// The ad is looked up but not created, unlike the assets above, so a missing one is logged and the
// pointer stays null. A later call tries again; once the ad is found, further calls change
// nothing.
void PowerUpAssets::Wire(Keel::AssetDatabase& db) {
    if (!RewardedAd) {
        RewardedAd = db.Find<::PowerUpRewardedAd>("PowerUpRewardedAd");
        if (!RewardedAd) {
            Engine::Log::Error("[ERR][CONTENT] PowerUpRewardedAd is missing; an empty stock offers no video");
        }
    }
}

void PowerUpAssets::SetAnalytics(Analytics::AnalyticsSystem* analytics) {
    // The casts give the braced list a single element type; three different pointer types could
    // not be deduced as one list.
    for (PowerUp* p : {static_cast<PowerUp*>(&MagnetPowerUp), static_cast<PowerUp*>(&ShufflePowerUp),
                       static_cast<PowerUp*>(&UndoPowerUp)}) {
        p->Analytics = analytics;
    }
}

// Call it after Configure has filled the power-up, because the icon, name and price are read once
// here and later changes to those fields do not reach the texts. The rewarded ad, press timings
// and sounds are likewise copied as they stand at this moment. `seen` must be the tutorial flag
// that belongs to this same power-up.
PowerUpButton* PowerUpAssets::BuildButton(const ViewBuilder& b, Object* parent, const std::string& name, float x,
                                          PowerUp& powerUp, Keel::Variables::DBBool& seen) const {
    constexpr float Size = 144.0f;
    Engine::Button* button = b.Button(parent, name, {x, 12.0f}, {Size, Size}, "button_round");
    Object* o = button->GetObject();
    Object* iconObject = ViewBuilder::Box(o, "Icon", {0.0f, 4.0f}, {Size * 0.62f, Size * 0.62f});
    // A power-up whose settings name no icon falls back to the magnet's picture, so the button
    // never asks for art with an empty name.
    Engine::Image* icon = b.Art(iconObject, powerUp.Icon.empty() ? "icon_magnet" : powerUp.Icon);
    icon->SetRaycastTarget(false);

    Object* labelObject = ViewBuilder::Box(o, "Label", {0.0f, -92.0f}, {220.0f, 44.0f});
    Engine::Text* label = ViewBuilder::Label(labelObject, powerUp.Name, 36.0f, ViewBuilder::Ink,
                                             Engine::TextAlignH::Center, true);

    // The stock count has the same offset and size as the badges built below, so they cover one
    // another when shown together. Its text starts empty and is left to the button component.
    Object* count = ViewBuilder::Box(o, "CountContainer", {52.0f, 52.0f}, {62.0f, 62.0f});
    ViewBuilder::Solid(count, Color::FromRgb(0x3f9b3a), 31.0f)->SetRaycastTarget(false);
    Object* countTextObject = ViewBuilder::Fill(count, "Count");
    Engine::Text* countText =
        ViewBuilder::Label(countTextObject, "", 38.0f, Color::White(), Engine::TextAlignH::Center, true);

    Object* free = ViewBuilder::Box(o, "FreeContainer", {0.0f, 66.0f}, {120.0f, 48.0f});
    ViewBuilder::Solid(free, Color::FromRgb(0xe8663d), 24.0f)->SetRaycastTarget(false);
    Object* freeText = ViewBuilder::Fill(free, "Text");
    ViewBuilder::Label(freeText, "FREE", 32.0f, Color::White(), Engine::TextAlignH::Center, true);
    free->SetActive(false);

    // The price sits at the same offset as the name label and would cover it, so it starts hidden.
    Object* coin = ViewBuilder::Box(o, "CoinImageObject", {0.0f, -92.0f}, {150.0f, 50.0f});
    ViewBuilder::Solid(coin, Color::FromRgb(0x5a3a1e), 25.0f)->SetRaycastTarget(false);
    Object* coinIcon = ViewBuilder::Box(coin, "Coin", {-46.0f, 0.0f}, {44.0f, 44.0f});
    b.Art(coinIcon, "coin")->SetRaycastTarget(false);
    Object* priceObject = ViewBuilder::Box(coin, "Price", {18.0f, 0.0f}, {90.0f, 46.0f});
    Engine::Text* price = ViewBuilder::Label(priceObject, std::to_string(powerUp.Cost), 34.0f, ViewBuilder::Cream,
                                             Engine::TextAlignH::Center, true);
    coin->SetActive(false);

    // Each badge starts inactive; the button component gets them through the refs object. The
    // default badge has no emoji and uses the same green as the stock count.
    Object* badges = ViewBuilder::Fill(o, "Badges");
    auto* refs = badges->AddComponent<PowerUpButtonBadgeRefs>();
    refs->NoWifiBadge = Badge(b, badges, "NoWifiBadge", Color::FromRgb(0x8a8a8a), "1f4f5");
    refs->AdLoadingBadge = Badge(b, badges, "AdLoadingBadge", Color::FromRgb(0xc9b48f), "23f3");
    refs->FreeBadge = Badge(b, badges, "FreeBadge", Color::FromRgb(0xe8663d), "1f381");
    refs->AdAvailableBadge = Badge(b, badges, "AdAvailableBadge", Color::FromRgb(0x4f8fd6), "1f3ac");
    refs->DefaultBadge = Badge(b, badges, "DefaultBadge", Color::FromRgb(0x3f9b3a), "");

    Object* hand = ViewBuilder::Box(o, "HintHandShake", {40.0f, 120.0f}, {110.0f, 110.0f});
    b.Emoji(hand, "1f447")->SetRaycastTarget(false);
    hand->SetActive(false);
    // BuildTutorials finds this object by its name, so the string has to match there. It is
    // separate from the hint hand above, which the button component holds directly.
    Object* tutorialHand = ViewBuilder::Box(o, "TutorialHand", {30.0f, 130.0f}, {130.0f, 130.0f});
    b.Emoji(tutorialHand, "1f447")->SetRaycastTarget(false);
    tutorialHand->SetActive(false);
    // The tutorials fetch this animator from the button's object in BuildTutorials; without it
    // their ButtonAnimator would be null.
    o->AddComponent<Engine::Animator>();

    auto* component = o->AddComponent<PowerUpButton>();
    component->PowerUp = &powerUp;
    component->Button = button;
    component->Icon = icon;
    component->BGImage = o->GetComponent<Engine::Image>();
    component->CoinImageObject = coin;
    component->CountContainer = count;
    component->FreeContainer = free;
    component->Count = countText;
    component->Label = label;
    component->PriceLabel = price;
    component->IsAnyTutorialRunning = &IsTutorialRunning;
    component->UnlimitedUnlock = &InfiniteUndoBoosterActive;
    component->LevelFTUESeen = &seen;
    component->GameLevel = &GameLevel;
    component->HintHandShake = hand;
    component->AutoHintSystem = &AutoHintSystem;
    component->BadgeRefs = refs;
    component->PowerUpRewardedAd = RewardedAd;
    component->RefillRVEnabled = &RefillRVEnabled;
    component->FirebasePremiumUser = &FirebasePremiumUser;
    component->NetworkReachable = &NetworkReachable;
    component->ShowGenericFloater = &ShowGenericFloater;
    // Timings set on this object win; otherwise the view builder's own are used.
    component->ButtonClickAnimationConfig = PressTimings ? PressTimings : b.PressTimings();
    component->UISounds = UISounds;
    return component;
}

// The HUD's three buttons must be built and stored before this runs, since they are read here
// once. `root` should carry the canvas, which is handed to each tutorial.
void PowerUpAssets::BuildTutorials(const ViewBuilder& b, Object* root, NormalGameHud& hud) const {
    Object* overlay = ViewBuilder::Fill(root, "TutorialOverlay");
    // The shade is black at 55 percent and takes no raycasts, so it darkens the screen without
    // catching presses meant for what lies below.
    ViewBuilder::Solid(overlay, Color(0.0f, 0.0f, 0.0f, 0.55f))->SetRaycastTarget(false);
    overlay->SetActive(false);

    // The spotlight gets no image here: it is an empty, inactive box that is passed to the
    // tutorials.
    Object* spotlight = ViewBuilder::Box(root, "TutorialSpotlight", {0.0f, 0.0f}, {1080.0f, 170.0f}, {0.5f, 0.0f});
    spotlight->SetActive(false);

    Object* panel = ViewBuilder::Box(root, "TutorialPanel", {0.0f, 430.0f}, {960.0f, 200.0f}, {0.5f, 0.0f});
    b.Art(panel, "panel", true)->SetRaycastTarget(false);
    Object* panelText = ViewBuilder::Box(panel, "Text", {0.0f, 0.0f}, {880.0f, 160.0f});
    Engine::Text* message = ViewBuilder::Label(panelText, "", 50.0f, ViewBuilder::Ink);
    message->SetWrap(true);
    auto* typer = panelText->AddComponent<Tutorial::AutoTypeText>();
    typer->uiText = message;
    // The shared rate is used only when positive; at 0 the typer keeps its own default. It is read
    // once, so a change after the build has no effect on this text.
    typer->typeRate = TutorialTypeRate.GetValue() > 0.0f ? TutorialTypeRate.GetValue() : typer->typeRate;
    auto* lift = panel->AddComponent<Tutorial::TutorialHeightAdjuster>();
    lift->BannerStatus = &BannerStatus;
    lift->BannerHeight = &BannerHeight;
    panel->SetActive(false);

    Object* introHand = ViewBuilder::Box(root, "IntroHand", {0.0f, 0.0f}, {150.0f, 150.0f}, {0.0f, 0.0f});
    b.Emoji(introHand, "1f446")->SetRaycastTarget(false);
    // The hand has no fixed place: it is given the shared position asset, so whoever writes that
    // asset decides where it points.
    introHand->AddComponent<Tutorial::BoardPointFollower>()->Point = &IntroHandPosition;
    introHand->SetActive(false);

    // This component sits on the root and not on the overlay it controls, because the overlay
    // starts inactive.
    auto* shade = root->AddComponent<Tutorial::TutorialOverlay>();
    shade->Overlay = overlay;
    shade->Hand = introHand;
    shade->EnableOverlay = &EnableOverlay;
    shade->DisableOverlay = &DisableOverlay;

    // The level description is optional. When present it types at the rate already settled for the
    // tutorial panel, so both texts run at the same speed.
    if (hud.DescriptionText) {
        auto* description = hud.DescriptionText->GetObject()->AddComponent<Tutorial::AutoTypeText>();
        description->uiText = hud.DescriptionText;
        description->typeRate = typer->typeRate;
        hud.DescriptionTyper = description;
    }
    hud.TutorialTextChanged = &TutorialTextChanged;

    auto* canvas = root->GetComponent<Engine::Canvas>();
    // The three tutorials share one overlay, panel, spotlight and typer, so two running at once
    // would write over each other's text. What differs is the button, the power-up and the seen
    // flag, which must belong together.
    auto setUp = [&](Tutorial::PowerUpTutorial* t, Engine::Button* button, PowerUp& powerUp,
                     Keel::Variables::DBBool& seen) {
        t->HudCanvas = canvas;
        t->IsTutorialRunning = &IsTutorialRunning;
        t->Button = button;
        t->Overlay = overlay;
        t->TextBgObject = panel;
        t->Spotlight = spotlight;
        t->DescriptionText = typer;
        t->BoardTiles = &BoardTiles;
        t->GameLevel = &GameLevel;
        t->SeenFlag = &seen;
        t->PowerUp = &powerUp;
        // A HUD may lack a button; the tutorial is then still created, with its animator, button
        // component and hand pointer left at their defaults.
        if (button) {
            t->ButtonAnimator = button->GetObject()->GetComponent<Engine::Animator>();
            t->PowerUpButton = button->GetObject()->GetComponent<::PowerUpButton>();
            t->HandPointer = button->GetObject()->Find("TutorialHand");
        }
        return t;
    };
    // The flags passed here are the same objects the constructor gave the hint system for magnet
    // and shuffle, so a tutorial marked as seen is seen by both.
    hud.UndoTutorial = setUp(root->AddComponent<Tutorial::UndoTutorial>(), hud.UndoButton, UndoPowerUp, UndoFTUEShown);
    hud.MagnetTutorial =
        setUp(root->AddComponent<Tutorial::MagnetTutorial>(), hud.MagnetButton, MagnetPowerUp, MagnetFTUEShown);
    hud.ShuffleTutorial =
        setUp(root->AddComponent<Tutorial::ShuffleTutorial>(), hud.ShuffleButton, ShufflePowerUp, ShuffleFTUEShown);
}

} // namespace QM::GamePlay::PowerUps
