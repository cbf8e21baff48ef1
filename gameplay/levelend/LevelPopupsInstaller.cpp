/*
 * Builds the quit, resume and tile-unlock popups in code and registers them as templates. Create
 * makes the states and variables and registers the builders; Wire, which must come after it, looks
 * up what the popups need and stores it in one LevelPopupAssets. The registered lambdas hold a
 * pointer to that struct and read it when a popup is built, so registration can come before the
 * lookups, but a popup built before Wire would get null pointers. Each builder draws the shared
 * frame, adds its own widgets, then hands them to a view component on the root.
 */
#include "gameplay/levelend/LevelPopupsInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/FullScreenAds.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "core/AssetDatabase.h"
#include "core/install/InstallContext.h"
#include "core/ui/UIConfig.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/levelend/QuitLevelView.h"
#include "gameplay/levelend/ResumeGameView.h"
#include "gameplay/levelend/TileUnlockPanel.h"
#include "gameplay/levelend/TileUnlockState.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include "engine/Log.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/Animator.h"
#include "engine/tween/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace QM::GamePlay {

// What the three templates are wired to; filled at Wire, read when a popup is built.
struct LevelPopupAssets {
    // Set in Create, while the other fields wait for Wire. It points to the builder held by the
    // installer's views_, so the installer has to outlive any use of the templates.
    const UI::ViewBuilder* Views = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;
    Sounds::UISounds* UISounds = nullptr;
    ::UIViewState* QuitLevelState = nullptr;
    ::UIViewState* ResumeGameState = nullptr;
    ::UIViewState* ResumeGameOnAppResumeState = nullptr;
    GamePlay::TileUnlockState* TileUnlockState = nullptr;
    // Looked up with Must, so its absence is logged; the other variables here may be null without
    // a message.
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Bool* DailyChallengeHasStarted = nullptr;
    Keel::Variables::Bool* WasDCStartedFromFSP = nullptr;
    Keel::Variables::Bool* IsInfiniteLivesBoostActive = nullptr;
    Keel::Variables::Bool* NoAdsBoosterActive = nullptr;
    Keel::Variables::DBInt* CompletedCascadeIndex = nullptr;
    Keel::Variables::Int* CurrentCascadeIndex = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;
    LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    Analytics::AnalyticsSystem* Analytics = nullptr;
    Keel::Events::GameEvent* RemoveDailyChallengeBg = nullptr;
    Meta::TileUnlockDataList* TileUnlockDataList = nullptr;
    Sounds::TileUnlockSound* TileUnlockSound = nullptr;
    Keel::Variables::String* TileUnlockPlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Keel::Variables::DBInt* LastTileUnlockCoinValue = nullptr;
    Tiles::TileCollectionHub* TileCollectionHub = nullptr;
};

namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using UI::ViewBuilder;
using Application::InstallContext;
namespace V = Keel::Variables;

// Used for text directly on the panel; the ribbon title and the button captions passed through
// Caption are white.
constexpr Color Ink = Color::FromRgb(0x5a3a1e);

// The state names itself as next, so the beat repeats: 0.6 seconds of punch and 0.6 of rest, a
// cycle of 1.2. No step names a target, so the animation acts on the object that holds the
// animator.
const char* HeartBreakAnimation = R"({
  "default": "Beat",
  "states": [
    {"name": "Beat", "next": "Beat", "steps": [
      {"type": "punchScale", "strength": [0.1, 0.1, 0], "duration": 0.6, "vibrato": 2},
      {"type": "wait", "duration": 0.6}]}
  ]
})";

// Rests in Idle, which has no steps. There are no parameters or transitions, so A-PlantHappy has
// to be asked for by name, and renaming it here would break that request. Its first step has no
// duration and snaps the plant to 0.6, so the pop starts from a small size.
const char* PlantAnimation = R"({
  "default": "Idle",
  "states": [
    {"name": "Idle"},
    {"name": "A-PlantHappy", "next": "Idle", "steps": [
      {"type": "scale", "to": 0.6, "duration": 0},
      {"type": "scale", "to": 1.1, "duration": 0.35, "ease": "OutBack"},
      {"type": "punchScale", "strength": [0.12, -0.12, 0], "duration": 0.4, "vibrato": 4}]}
  ]
})";

// The tile starts at scale 0 and stays unseen until the Reveal trigger, which grows it to 1.15 and
// settles it at 1 over half a second in total. Both triggers work from whichever state is current.
// The target "Tile" must match the name of the box made in BuildTileUnlock, or the steps have
// nothing to scale.
const char* RevealAnimation = R"({
  "parameters": [{"name": "Reveal", "type": "trigger"}, {"name": "Collect", "type": "trigger"}],
  "default": "Hidden",
  "states": [
    {"name": "Hidden", "steps": [{"type": "scale", "target": "Tile", "to": 0, "duration": 0}]},
    {"name": "Reveal", "next": "Shown", "steps": [
      {"type": "scale", "target": "Tile", "to": 1.15, "duration": 0.35, "ease": "OutBack"},
      {"type": "scale", "target": "Tile", "to": 1, "duration": 0.15}]},
    {"name": "Shown"},
    {"name": "Collect", "next": "Shown", "steps": [
      {"type": "punchScale", "target": "Tile", "strength": [0.25, 0.25, 0], "duration": 0.5}]}
  ],
  "transitions": [{"from": "*", "to": "Reveal", "when": [{"parameter": "Reveal"}]},
                  {"from": "*", "to": "Collect", "when": [{"parameter": "Collect"}]}]
})";

// Parses the text on each call, so each popup built gets a controller of its own.
std::shared_ptr<const Engine::AnimatorController> Controller(const char* text, const char* name) {
    return std::make_shared<const Engine::AnimatorController>(Engine::AnimatorController::FromText(text, name));
}

Object* Picture(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
                const std::string& art) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Image* image = b.Art(o, art);
    // Pictures are placed on top of buttons, as with the close icon, and must not take the tap
    // meant for the button below.
    image->SetRaycastTarget(false);
    // The given size is therefore a box to fit into, not the exact shape of the picture.
    image->SetPreserveAspect(true);
    return o;
}

Object* Emoji(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
              const std::string& hex) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    // As in Picture, touches pass through to whatever lies beneath, which matters for the emoji
    // placed on buttons.
    b.Emoji(o, hex)->SetRaycastTarget(false);
    return o;
}

Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, true);
    // Lets a long text shrink, with half the requested size as the lower limit: a 64 title may go
    // down to 32.
    label->SetBestFit(true, font * 0.5f);
    return label;
}

// The dim, the panel with its ribbon, and the slide every popup here shares.
Object* Frame(const ViewBuilder& b, const LevelPopupAssets& a, Object* root, Vec2 size, Engine::Text** title,
              const std::string& titleText) {
    // The dim is made before the panel and is its sibling, so moving the panel does not move the
    // dim.
    ViewBuilder::Solid(ViewBuilder::Fill(root, "Dim"), Color(0.12f, 0.09f, 0.05f, 0.6f));
    Object* panel = ViewBuilder::Box(root, "Panel", {0.0f, -20.0f}, size);
    b.Art(panel, "panel", true);
    // Half the panel height puts the ribbon's centre on the panel's top edge: 520 for the quit
    // popup's height of 1040.
    Object* ribbon = Picture(b, panel, "Ribbon", {0.0f, size.y / 2.0f}, {760.0f, 200.0f}, "panel_header");
    *title = Caption(ribbon, "Title", {0.0f, 24.0f}, {560.0f, 100.0f}, titleText, 64.0f, Color::White());
    return panel;
}

// T can be any component with these three fields. The tile-unlock popup does not use this helper,
// because its view has the same fields and is given them directly.
template <typename T> void Slide(const LevelPopupAssets& a, Object* root, Object* panel) {
    auto* slide = root->AddComponent<T>();
    slide->UIPanelConfig = a.UIPanelConfig;
    slide->UIPanel = panel;
    slide->UISounds = a.UISounds;
}

// The caller owns the returned root. The widget pointers passed to the view refer to objects
// inside that tree, so they must not be used after the root is destroyed.
std::unique_ptr<Object> BuildQuitLevel(const LevelPopupAssets& a) {
    // Dereferenced without a check; Create sets Views before it registers the builders.
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot(LevelPopupsInstaller::QuitLevelTemplate, 320);
    Engine::Text* title = nullptr;
    Object* panel = Frame(b, a, root.get(), {880.0f, 1040.0f}, &title, "QUIT LEVEL?");
    Engine::Button* back = b.Button(panel, "BackButton", {380.0f, 500.0f}, {120.0f, 120.0f}, "button_round");
    Picture(b, back->GetObject(), "Icon", {0.0f, 0.0f}, {70.0f, 70.0f}, "icon_close");
    // Left empty here and given to QuitLevelView together with GameLevel, as the number is not
    // known to the template.
    Engine::Text* levelText = Caption(panel, "LevelNumber", {0.0f, 330.0f}, {600.0f, 90.0f}, "", 60.0f, Ink);

    // The hearts, the event emoji and the plant share the centre (0, 120) and would overlap if
    // shown together. The view receives each as a separate object so it can switch them one by
    // one.
    Object* hearts = ViewBuilder::Box(panel, "Hearts", {0.0f, 120.0f}, {600.0f, 260.0f});
    Object* left = Picture(b, hearts, "LeftHeart", {-70.0f, 0.0f}, {170.0f, 160.0f}, "heart");
    left->SetLocalRotation(12.0f);
    Object* right = Picture(b, hearts, "RightHeart", {70.0f, 0.0f}, {170.0f, 160.0f}, "heart");
    right->SetLocalRotation(-12.0f);
    // Sits on the container and not on a heart, so both hearts beat together and keep their own
    // opposite tilts of 12 degrees.
    auto* heartBreak = hearts->AddComponent<Engine::Animator>();
    heartBreak->SetController(Controller(HeartBreakAnimation, "HeartBreak"));
    Object* eventObject = Emoji(b, panel, "EventObject", {0.0f, 120.0f}, {240.0f, 240.0f}, "1f3c6");
    Object* plant = Emoji(b, panel, "FailPlant", {0.0f, 120.0f}, {240.0f, 240.0f}, "1f331");

    Object* description = ViewBuilder::Box(panel, "Description", {0.0f, -90.0f}, {760.0f, 150.0f});
    Engine::Text* descriptionText = ViewBuilder::Label(description, "", 52.0f, Ink, Engine::TextAlignH::Center, true);
    descriptionText->SetWrap(true);

    Engine::Button* quit = b.Button(panel, "QuitButton", {0.0f, -330.0f}, {500.0f, 170.0f}, "button_orange");
    // Moved 40 to the right to leave the left part of the button to the heart icon at -160.
    Engine::Text* quitText = Caption(quit->GetObject(), "Label", {40.0f, 6.0f}, {320.0f, 100.0f}, "QUIT", 64.0f,
                                     Color::White());
    // The broken and the infinite heart occupy the same place on the button, so they too are
    // alternatives for the view to switch.
    Object* broken = Emoji(b, quit->GetObject(), "BrokenHeart", {-160.0f, 6.0f}, {90.0f, 90.0f}, "1f494");
    Object* infinite = Picture(b, quit->GetObject(), "InfiniteHeart", {-160.0f, 6.0f}, {96.0f, 90.0f}, "heart_infinite");

    auto* view = root->AddComponent<QuitLevelView>();
    view->BackButton = back;
    view->QuitButton = quit;
    view->QuitLevelState = a.QuitLevelState;
    view->LevelNumberText = levelText;
    view->TitleText = title;
    view->DescriptionText = descriptionText;
    view->QuitButtonText = quitText;
    view->GameLevel = a.GameLevel;
    view->DailyChallengeHasStarted = a.DailyChallengeHasStarted;
    view->WasDCStartedFromFSP = a.WasDCStartedFromFSP;
    view->IsInfiniteLivesBoostActive = a.IsInfiniteLivesBoostActive;
    view->CompletedCascadeIndex = a.CompletedCascadeIndex;
    view->CurrentCascadeIndex = a.CurrentCascadeIndex;
    view->TilesCollected = a.TilesCollected;
    view->MicroBattlePassConfig = a.MicroBattlePassConfig;
    view->HeartObject = hearts;
    view->EventObject = eventObject;
    view->FailPlantObject = plant;
    view->QuitButtonBrokenHeartObject = broken;
    view->QuitButtonInfiniteHeartObject = infinite;
    view->LeftHeart = left;
    view->RightHeart = right;
    view->LiveOpsSystem = a.LiveOpsSystem;
    view->NoAdsBoosterActive = a.NoAdsBoosterActive;
    view->HeartBreakAnimator = heartBreak;
    view->AnalyticsSystem = a.Analytics;
    // The panel passed here is the one that moves; the dim belongs to the root and stays outside
    // it.
    Slide<UiPanelInAndOut>(a, root.get(), panel);
    return root;
}

// Serves two templates that look the same and differ in the state they are given, so each closes
// through its own state and its own close event.
std::unique_ptr<Object> BuildResumeGame(const LevelPopupAssets& a, ::UIViewState* state) {
    const ViewBuilder& b = *a.Views;
    // The root gets this name for both variants, so the name alone does not tell which of the two
    // is open.
    auto root = b.CanvasRoot(LevelPopupsInstaller::ResumeGameTemplate, 320);
    Engine::Text* title = nullptr;
    Object* panel = Frame(b, a, root.get(), {880.0f, 980.0f}, &title, "WELCOME BACK!");
    Object* plant = Picture(b, panel, "Plant", {0.0f, 170.0f}, {300.0f, 300.0f}, "plant_sprout");
    auto* animator = plant->AddComponent<Engine::Animator>();
    animator->SetController(Controller(PlantAnimation, "ResumePlant"));
    Engine::Text* message = Caption(panel, "Message", {0.0f, -60.0f}, {760.0f, 110.0f},
                                    "Your level is waiting for you", 50.0f, Ink);
    message->SetWrap(true);
    // Spans -340 to -60, and the wider continue button spans -60 to 360, so the two meet without
    // overlapping. Changing one width or position means adjusting the other.
    Engine::Button* home = b.Button(panel, "HomeButton", {-200.0f, -300.0f}, {280.0f, 170.0f}, "button_blue");
    Picture(b, home->GetObject(), "Icon", {0.0f, 8.0f}, {100.0f, 100.0f}, "icon_home");
    Engine::Button* resume =
        b.Button(panel, "ContinueButton", {150.0f, -300.0f}, {420.0f, 170.0f}, "button_green", "CONTINUE", 60.0f);
    auto* view = root->AddComponent<ResumeGameView>();
    view->ResumeGameViewState = state;
    view->PlantAnimator = animator;
    view->RemoveDailyChallengeBg = a.RemoveDailyChallengeBg;
    view->HomeButton = home;
    view->ContinueButton = resume;
    Slide<UiPanelInAndOut>(a, root.get(), panel);
    return root;
}

std::unique_ptr<Object> BuildTileUnlock(const LevelPopupAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot(LevelPopupsInstaller::TileUnlockTemplate, 320);
    Engine::Text* title = nullptr;
    Object* panel = Frame(b, a, root.get(), {880.0f, 1120.0f}, &title, "NEW TILE!");
    Engine::Button* cross = b.Button(panel, "CrossButton", {380.0f, 540.0f}, {120.0f, 120.0f}, "button_round");
    Picture(b, cross->GetObject(), "Icon", {0.0f, 0.0f}, {70.0f, 70.0f}, "icon_close");
    // Larger than the tile, 520 against 300, so its rim shows around it. It is a sibling of the
    // tile, so the reveal animation does not scale it.
    Object* glow = Picture(b, panel, "Glow", {0.0f, 200.0f}, {520.0f, 520.0f}, "radial_glow");
    (void)glow;
    // RevealAnimation finds this box by its name.
    Object* tile = ViewBuilder::Box(panel, "Tile", {0.0f, 200.0f}, {300.0f, 300.0f});
    b.Art(tile, "tile_face")->SetRaycastTarget(false);
    // A child of the tile, so it grows and punches along with it. The image has no sprite yet; the
    // view receives it as TileImage.
    Object* picture = ViewBuilder::Box(tile, "Picture", {0.0f, 8.0f}, {220.0f, 220.0f});
    auto* image = picture->AddComponent<Engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    Object* coinLine = ViewBuilder::Box(panel, "CoinValue", {0.0f, -100.0f}, {760.0f, 90.0f});
    Engine::Text* coinText = ViewBuilder::Label(coinLine, "", 52.0f, Ink, Engine::TextAlignH::Center, true);
    // Gives the label the coin sprite, so that its text can show a coin inline.
    coinText->SetSpriteList({b.ArtSprite("coin")});
    Engine::Button* reveal = b.Button(panel, "RevealNowButton", {0.0f, -330.0f}, {560.0f, 180.0f}, "button_green");
    Caption(reveal->GetObject(), "Label", {50.0f, 6.0f}, {360.0f, 100.0f}, "COLLECT", 62.0f, Color::White());
    Emoji(b, reveal->GetObject(), "Film", {-190.0f, 6.0f}, {100.0f, 100.0f}, "1f3ac");
    // Tiny and switched off at once, it lies under the collect button's spot. It gives the view's
    // ContinueButton field a real object while the popup shows just the collect and close buttons.
    Engine::Button* keep = b.Button(panel, "ContinueButton", {0.0f, -330.0f}, {10.0f, 10.0f}, "button_green");
    keep->GetObject()->SetActive(false);

    // Placed on the panel, which is the parent of the "Tile" box that the steps target.
    auto* animator = panel->AddComponent<Engine::Animator>();
    animator->SetController(Controller(RevealAnimation, "TileUnlockReveal"));
    auto* view = root->AddComponent<TileUnlockPanel>();
    // These three fields are what Slide would set on a separate component in the other popups.
    view->UIPanelConfig = a.UIPanelConfig;
    view->UIPanel = panel;
    view->UISounds = a.UISounds;
    view->Animator = animator;
    view->ContinueButton = keep;
    view->CrossButton = cross;
    view->RevealNowButton = reveal;
    view->TileImage = image;
    view->CoinValueText = coinText;
    view->GameLevel = a.GameLevel;
    view->TileUnlockDataList = a.TileUnlockDataList;
    view->TileUnlockSound = a.TileUnlockSound;
    view->PlacementKey = a.TileUnlockPlacementKey;
    view->RewardedAd = a.RewardedAd;
    view->TileUnlockState = a.TileUnlockState;
    view->LastTileUnlockCoinValue = a.LastTileUnlockCoinValue;
    view->TileCollectionHub = a.TileCollectionHub;
    return root;
}

// Works like Find but logs a missing asset. It does not stop the installation and still returns
// null, so whoever uses the result has to cope with that.
template <typename T> T* Must(InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][BOOT] The level popups find no asset \"" + name + "\"");
    }
    return found;
}

} // namespace

LevelPopupsInstaller::LevelPopupsInstaller() = default;
// Defined here because LevelPopupAssets is complete only in this file, and destroying the owned
// struct needs its full type.
LevelPopupsInstaller::~LevelPopupsInstaller() = default;

// Makes the assets the popups own and registers the builders. It looks up just the button
// animation setup; the rest waits for Wire, when assets made by others can be found as well.
void LevelPopupsInstaller::Create(InstallContext& root) {
    Keel::AssetDatabase& db = root.Assets();
    db.Create<::UIViewState>("QuitLevelState");
    db.Create<::UIViewState>("ResumeGameState");
    db.Create<::UIViewState>("ResumeGameOnAppResumeState");
    db.Create<TileUnlockState>("TileUnlockState");
    db.Create<V::String>("TileUnlockPlacementKey");
    // Flags and news of features that may not be in the game yet; their owner makes them when it is.
    for (const char* flag : {"WasDCStartedFromFSP", "IsInfiniteLivesBoostActive"}) {
        // Keeps an asset that already exists and avoids a second one under the same name. A
        // fallback made here gives Wire something to find when no owner has made the flag.
        if (!root.Has(flag)) {
            db.Create<V::Bool>(flag);
        }
    }
    if (!root.Has("RemoveDailyChallengeBg")) {
        db.Create<Keel::Events::GameEvent>("RemoveDailyChallengeBg");
    }

    // Has to exist before the lambdas below, which capture its plain address. Replacing assets_
    // after registration would leave them pointing at a destroyed struct.
    assets_ = std::make_unique<LevelPopupAssets>();
    // The config is looked up right now and not in Wire, so it has to be present before Create
    // runs.
    views_ = std::make_unique<UI::ViewBuilder>(
        root.Runtime(), root.Find<UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    assets_->Views = views_.get();
    const LevelPopupAssets* a = assets_.get();
    root.Templates().Register(QuitLevelTemplate, [a] { return BuildQuitLevel(*a); });
    // The state is read inside the lambda, at build time. Reading it here would capture null,
    // since Wire fills it later.
    root.Templates().Register(ResumeGameTemplate, [a] { return BuildResumeGame(*a, a->ResumeGameState); });
    root.Templates().Register("ResumeGameViewOnAppResume",
                              [a] { return BuildResumeGame(*a, a->ResumeGameOnAppResumeState); });
    root.Templates().Register(TileUnlockTemplate, [a] { return BuildTileUnlock(*a); });
}

// Dereferences assets_ at once, so Create must have run. Most lookups use Find and quietly leave
// null when a feature is absent.
void LevelPopupsInstaller::Wire(InstallContext& root) {
    LevelPopupAssets& a = *assets_;
    a.UIPanelConfig = root.Find<::UIConfig>("UIPanelConfig");
    a.UISounds = root.Find<Sounds::UISounds>("UISounds");
    a.QuitLevelState = root.Find<::UIViewState>("QuitLevelState");
    a.ResumeGameState = root.Find<::UIViewState>("ResumeGameState");
    a.ResumeGameOnAppResumeState = root.Find<::UIViewState>("ResumeGameOnAppResumeState");
    a.TileUnlockState = root.Find<TileUnlockState>("TileUnlockState");
    a.GameLevel = Must<V::Int>(root, "GameLevel");
    a.DailyChallengeHasStarted = root.Find<V::Bool>("DailyChallengeHasStarted");
    a.WasDCStartedFromFSP = root.Find<V::Bool>("WasDCStartedFromFSP");
    a.IsInfiniteLivesBoostActive = root.Find<V::Bool>("IsInfiniteLivesBoostActive");
    a.NoAdsBoosterActive = root.Find<V::Bool>("NoAdsBoosterActive");
    a.CompletedCascadeIndex = root.Find<V::DBInt>("CompletedCascadeIndex");
    a.CurrentCascadeIndex = root.Find<V::Int>("CurrentCascadeIndex");
    a.TilesCollected = root.Find<V::Int>("TilesCollected");
    a.MicroBattlePassConfig = root.Find<LiveOps::MicroBattlePassConfig>("MicroBattlePassConfig");
    a.LiveOpsSystem = root.Find<LiveOps::LiveOpsSystem>("LiveOpsSystem");
    // Analytics comes from the services, not from the named assets, and is later shared with the
    // popup states.
    a.Analytics = root.Service<Analytics::AnalyticsSystem>();
    a.RemoveDailyChallengeBg = root.Find<Keel::Events::GameEvent>("RemoveDailyChallengeBg");
    a.TileUnlockDataList = root.Find<Meta::TileUnlockDataList>("TileUnlockDataList");
    a.TileUnlockSound = root.Find<Sounds::TileUnlockSound>("TileUnlockSound");
    a.TileUnlockPlacementKey = root.Find<V::String>("TileUnlockPlacementKey");
    a.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    a.LastTileUnlockCoinValue = root.Find<V::DBInt>("LastTileUnlockCoinValue");
    a.TileCollectionHub = root.Find<Tiles::TileCollectionHub>("TileCollectionHub");

    // Pairs each plain popup state with the name of the event that announces its closing. A new
    // state of this kind needs a row here to get both its event and its analytics.
    struct Close {
        ::UIViewState* state;
        const char* event;
    } closes[] = {{a.QuitLevelState, "QuitLevelViewClose"},
                  {a.ResumeGameState, "ResumeGameViewClose"},
                  {a.ResumeGameOnAppResumeState, "ResumeGameViewOnAppResumeViewClose"}};
    for (const Close& c : closes) {
        // An event that is already set is kept, so the named one is just a default, and its lookup
        // is skipped.
        if (c.state && !c.state->EventWithCloseReason) {
            c.state->EventWithCloseReason = Must<Keel::Events::GameEventWithInt>(root, c.event);
        }
        // Done whether or not the event was already set.
        if (c.state) {
            c.state->Analytics = a.Analytics;
        }
    }
    // Kept out of the table because it gets analytics here but no close event.
    if (a.TileUnlockState) {
        a.TileUnlockState->Analytics = a.Analytics;
    }
}

} // namespace QM::GamePlay
