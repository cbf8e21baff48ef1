/*
 * Builds the object trees of the level-complete and level-fail screens in code. Register gives the
 * factory two builders that hold the shared LevelEndAssets by reference and read it when a screen
 * is built. BuildLevelComplete adds the view first and passes it to the helpers for star chest,
 * strip, footer and banner, which create their parts and hand the view its pointers. Parts talk
 * through shared events: the banner's animator starts the stars, the star progress holds the
 * ease-in event, and that event drives the chest count, the plant and the view. Callbacks attached
 * to the trees hold handles and check them before use.
 */
#include "gameplay/levelend/LevelEndTemplates.h"

#include "contracts/JigsawLevelSuccessTutorial.h"
#include "contracts/MicroBattlePassProgressBar.h"
#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/levelend/ExtraLife.h"
#include "gameplay/levelend/LevelCompleteBanner.h"
#include "gameplay/levelend/LevelCompleteButtons.h"
#include "gameplay/levelend/LevelCompleteStarChestPanel.h"
#include "gameplay/levelend/LevelCompleteView.h"
#include "gameplay/levelend/LevelFailParts.h"
#include "gameplay/levelend/LevelFailView.h"
#include "gameplay/levelend/LevelNumberDisplay.h"
#include "gameplay/levelend/ZoneCompletionProgress.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClick.h"
#include "shell/widgets/CurveTextMesh.h"
#include "shell/widgets/EventBinding.h"
#include "shell/widgets/UIElementBounce.h"
#include "shell/widgets/ViewBuilder.h"

#include <memory>
#include <string>

namespace QM::GamePlay {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

constexpr Color Ink = Color::FromRgb(0x5a3a1e);
constexpr Color Leaf = Color::FromRgb(0x3f7d2c);

// Show scales the banner from 0 to full size in 0.5 seconds and then sends DisplayStars, which the
// listener in BuildBanner turns into the start of the stars. Bounce can be entered from any state
// by its trigger and takes 0.3 seconds before returning to Idle.
const char* BannerAnimation = R"({
  "parameters": [{"name": "Bounce", "type": "trigger"}],
  "default": "Show",
  "states": [
    {"name": "Show", "next": "Idle", "steps": [
      {"type": "scale", "to": 0, "duration": 0},
      {"type": "scale", "to": 1, "duration": 0.5, "ease": "OutBack"},
      {"type": "event", "name": "DisplayStars"}]},
    {"name": "Idle"},
    {"name": "Bounce", "next": "Idle", "steps": [
      {"type": "punchScale", "strength": [0.08, 0.08, 0], "duration": 0.3, "vibrato": 6}]}
  ],
  "transitions": [{"from": "*", "to": "Bounce", "when": [{"parameter": "Bounce"}]}]
})";

// Show grows a star from 0 to 1.3 in 0.2 seconds and settles it at 1 in 0.15, so 0.35 seconds in
// all. No transition leads to Show or A-Star-Collection, so code has to start them by name and the
// names must stay in step with it.
const char* StarAnimation = R"({
  "default": "Idle",
  "states": [
    {"name": "Idle"},
    {"name": "Show", "next": "Idle", "steps": [
      {"type": "scale", "to": 0, "duration": 0},
      {"type": "scale", "to": 1.3, "duration": 0.2, "ease": "OutQuad"},
      {"type": "scale", "to": 1, "duration": 0.15, "ease": "InOutQuad"}]},
    {"name": "A-Star-Collection", "next": "Idle", "steps": [
      {"type": "punchScale", "strength": [0.15, 0.15, 0], "duration": 0.3}]}
  ]
})";

// MovePlant is sent as the first step, so the plant's move along the strip starts together with
// its hop. The hop shifts the child named Sprite, up 90 and back in 0.4 seconds, then squashes it;
// the parent's position is left to LevelCompletePlantAnimation, so the two motions don't overwrite
// each other.
const char* PlantAnimation = R"({
  "parameters": [{"name": "Jump", "type": "trigger"}],
  "default": "Idle",
  "states": [
    {"name": "Idle"},
    {"name": "Jump", "next": "Idle", "steps": [
      {"type": "event", "name": "MovePlant"},
      {"type": "anchorMove", "target": "Sprite", "to": [0, 90], "duration": 0.2, "ease": "OutQuad"},
      {"type": "anchorMove", "target": "Sprite", "to": [0, 0], "duration": 0.2, "ease": "InQuad"},
      {"type": "punchScale", "target": "Sprite", "strength": [0.15, -0.15, 0], "duration": 0.25}]}
  ],
  "transitions": [{"from": "*", "to": "Jump", "when": [{"parameter": "Jump"}]}]
})";

// Parses the text into an immutable controller whose shared ownership lets several animators use
// one instance, as the three stars do.
std::shared_ptr<const Engine::AnimatorController> Controller(const char* text, const char* name) {
    return std::make_shared<const Engine::AnimatorController>(Engine::AnimatorController::FromText(text, name));
}

Object* Picture(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
                const std::string& art) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Image* image = b.Art(o, art);
    // Decoration must not catch touches meant for the button it lies on, such as the home icon.
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return o;
}

Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color, bool bold = true) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, bold);
    // Text may shrink to half its size to fit its box: a 64 point caption goes down to 32.
    label->SetBestFit(true, font * 0.5f);
    return label;
}

// Gives a component's handle typed as C. Get() returns null once the component is gone, so a
// callback can outlive the part it calls.
template <typename C> Engine::Handle<C> HandleOf(C* component) {
    return component->template HandleAs<C>();
}

// ---- level complete ----

void BuildBanner(const ViewBuilder& b, const LevelEndAssets& a, Object* root, LevelCompleteView* view) {
    Object* banner = ViewBuilder::Box(root, "Banner", {0.0f, 690.0f}, {860.0f, 270.0f});
    Object* ribbon = Picture(b, banner, "Ribbon", {0.0f, -40.0f}, {820.0f, 215.0f}, "panel_header");
    Object* title = ViewBuilder::Box(ribbon, "Title", {0.0f, 30.0f}, {600.0f, 110.0f});
    ViewBuilder::Label(title, "LEVEL COMPLETE", 66.0f, Color::White(), Engine::TextAlignH::Center, true)
        ->SetWrap(false);
    // The curve is 0 at both ends and 0.5 in the middle, so the title is bent most at its centre.
    auto* curve = title->AddComponent<QM::UI::CurveTextMesh>();
    curve->VertexCurve = Engine::AnimationCurve(
        std::vector<Engine::Keyframe>{{0.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, -2.0f, 0.0f}});
    curve->CurveScale = 40.0f;

    auto stars = Controller(StarAnimation, "LevelCompleteStar");
    auto* progress = banner->AddComponent<LevelCompleteStarProgress>();
    progress->StarsAttained = a.StarsAttained;
    // EventRaiser is the event the root binding below listens to for the bounce; NextEaseInEvent
    // is the one the view's Show waits for.
    progress->EventRaiser = a.LevelCompleteStarRaised;
    progress->NextEaseInEvent = a.EnableLevelCompleteEaseIn;
    const Vec2 spots[] = {{-210.0f, 110.0f}, {0.0f, 150.0f}, {210.0f, 110.0f}};
    const float sizes[] = {160.0f, 190.0f, 160.0f};
    // The empty slot is added before the full star at the same place and size, so it lies behind
    // and shows while the star is inactive. Stars are pushed from left to right, which fixes their
    // index order.
    for (int i = 0; i < 3; ++i) {
        Picture(b, banner, "StarSlot" + std::to_string(i), spots[i], {sizes[i], sizes[i]}, "star_empty");
        Object* star = Picture(b, banner, "Star" + std::to_string(i), spots[i], {sizes[i], sizes[i]}, "star_full");
        auto* animator = star->AddComponent<Engine::Animator>();
        animator->SetController(stars);
        star->SetActive(false);
        progress->Stars.push_back(animator);
    }

    auto* top = banner->AddComponent<TopBanner>();
    auto* animator = banner->AddComponent<Engine::Animator>();
    animator->SetController(Controller(BannerAnimation, "LevelCompleteBanner"));
    // Stays off until the view's EnableBanner switches it on after activating the banner, so the
    // Show state doesn't run early.
    animator->SetEnabled(false);
    top->Animator = animator;
    top->EventRaiser = a.LevelCompleteStarRaised;
    top->VibrationToggled = a.VibrationEnabled;
    // A handle instead of a raw pointer: the listener may be called when the progress component no
    // longer exists.
    Engine::Handle<LevelCompleteStarProgress> progressHandle = HandleOf(progress);
    animator->AddEventListener([progressHandle](const std::string& event) {
        if (LevelCompleteStarProgress* p = progressHandle.Get(); p && event == "DisplayStars") {
            p->OnBannerDisplayStars();
        }
    });
    Engine::Handle<TopBanner> topHandle = HandleOf(top);
    // The binding sits on the root, not on the banner, which starts inactive. A star's event
    // triggers the Bounce state and the vibration call.
    root->AddComponent<QM::UI::EventBinding>(a.LevelCompleteStarRaised, [topHandle] {
        if (TopBanner* t = topHandle.Get()) {
            t->SetBounceTrigger();
            t->VibrateOnStarBounce();
        }
    });
    banner->SetActive(false);
    view->LevelCompleteBanner = banner;
    view->LevelCompleteBannerAnimator = animator;
}

void BuildStarChest(const ViewBuilder& b, const LevelEndAssets& a, Object* root, Object* panel,
                    LevelCompleteView* view) {
    Object* chest = ViewBuilder::Box(panel, "StarChest", {0.0f, 110.0f}, {700.0f, 200.0f});
    Object* chestImage = Picture(b, chest, "Chest", {-170.0f, 0.0f}, {210.0f, 193.0f}, "chest_wood");
    Picture(b, chest, "Star", {40.0f, 0.0f}, {90.0f, 90.0f}, "star_full");
    Engine::Text* stars = Caption(chest, "StarsText", {200.0f, 0.0f}, {260.0f, 100.0f}, "", 64.0f, Ink);
    auto* starPanel = chest->AddComponent<LevelCompleteStarChestPanel>();
    // The view subscribes to this same event as ShowStarChestPanel, so a filled step hides the
    // plant panel and ends the view's Show early.
    starPanel->ShowStarChestOnCompletionEvent = a.ShowStarChest;
    starPanel->StarChestModuleData = a.StarChestModuleData;
    starPanel->levelsPlayedData = a.LevelsPlayedData;
    starPanel->StarChestDataIndex = a.StarChestDataIndex;
    starPanel->StarChestStarsCount = a.StarChestStarsCount;
    starPanel->GameLevel = a.GameLevel;
    starPanel->StarsAttained = a.StarsAttained;
    starPanel->CreditStarsAmount = a.CreditStarsAmount;
    starPanel->StarsCollected = a.StarsCollected;
    starPanel->StarsText = stars;
    starPanel->ChestImg = chestImage->GetComponent<Engine::Image>();
    starPanel->ChestSprites = a.ChestSprites;
    Engine::Handle<LevelCompleteStarChestPanel> handle = HandleOf(starPanel);
    // Stars are credited when the ease-in event comes, after the panel's OnEnable has shown the
    // old count, so the number changes while the player is looking.
    root->AddComponent<QM::UI::EventBinding>(a.EnableLevelCompleteEaseIn, [handle] {
        if (LevelCompleteStarChestPanel* p = handle.Get()) {
            p->SetStarsText();
        }
    });
    view->StarChestObject = nullptr;
}

void BuildStrip(const ViewBuilder& b, const LevelEndAssets& a, Object* root, Object* panel, LevelCompleteView* view) {
    Object* plantPanel = ViewBuilder::Box(panel, "PlantPanel", {0.0f, -150.0f}, {860.0f, 260.0f});
    // The strip is shifted right by 18 and the track back by 18, so the track stays centred in the
    // plant panel while slots, ticks, gift box and plant share the shift.
    Object* strip = ViewBuilder::Box(plantPanel, "Strip", {18.0f, -40.0f}, {860.0f, 140.0f});
    Object* track = ViewBuilder::Box(strip, "Track", {-18.0f, 0.0f}, {740.0f, 30.0f});
    b.Art(track, "bar_bg", true)->SetRaycastTarget(false);
    auto* progress = strip->AddComponent<ZoneCompletionProgress>();
    progress->GameLevel = a.GameLevel;
    progress->UIConfig = a.UIPanelConfig;
    for (int i = 0; i < 5; ++i) {
        // Slot i lies i spacings right of FirstSlotX. The plant and the gift box use the same
        // constants, so the pieces stay aligned when those change.
        const float x =
            LevelCompletePlantAnimation::FirstSlotX + LevelCompletePlantAnimation::SlotSpacing * static_cast<float>(i);
        Object* node = Picture(b, strip, "Slot" + std::to_string(i), {x, 0.0f}, {104.0f, 104.0f}, "level_node");
        progress->ZoneLevelNumbers.push_back(Caption(node, "Number", {0.0f, 2.0f}, {80.0f, 70.0f}, "", 48.0f, Ink));
        // The tick is a sibling of the slot picture, over it at the same size, so its growing fill
        // covers the node bit by bit.
        Object* tick = ViewBuilder::Box(strip, "Tick" + std::to_string(i), {x, 0.0f}, {104.0f, 104.0f});
        Engine::Image* tickImage = b.Art(tick, "level_node_done");
        tickImage->SetRaycastTarget(false);
        tickImage->SetType(Engine::ImageType::Filled);
        tickImage->SetFillMethod(Engine::FillMethod::Radial360);
        tickImage->SetFillOrigin(2);
        // At 0 nothing of the tick is drawn; it appears as its fill amount is raised.
        tickImage->SetFillAmount(0.0f);
        auto* fill = tick->AddComponent<TickFill>();
        fill->TickImage = tickImage;
        fill->UIPanelConfig = a.UIPanelConfig;
        progress->Ticks.push_back(tick);
    }
    // One GiftBoxHop past the fifth slot, index 4.
    Object* gift = Picture(b, strip, "GiftBox",
                           {LevelCompletePlantAnimation::FirstSlotX + 4.0f * LevelCompletePlantAnimation::SlotSpacing +
                                LevelCompletePlantAnimation::GiftBoxHop,
                            10.0f},
                           {140.0f, 140.0f}, "gift_box");
    auto* giftBox = gift->AddComponent<LevelCompleteGiftBox>();
    Engine::Handle<LevelCompleteGiftBox> giftHandle = HandleOf(giftBox);
    // LevelCompletePlantAnimation holds the same event, so the plant's side can have the box
    // hidden without a pointer to it.
    root->AddComponent<QM::UI::EventBinding>(a.HideLevelEndGiftBox, [giftHandle] {
        if (LevelCompleteGiftBox* g = giftHandle.Get()) {
            g->HideGiftBox();
        }
    });

    // Until it hops, the plant stands on the slot of the level just won.
    const int won = a.GameLevel ? a.GameLevel->GetValue() - 1 : 1;
    // Maps the won level to a slot: GameLevel 8 means 7 was won, and (7 - 1) % 5 is 1, the second
    // slot. C++ keeps the sign of a negative remainder, so 5 is added and the remainder taken
    // again: GameLevel 1 gives won 0, then -1, then 4, not a spot left of the strip.
    const float standX = LevelCompletePlantAnimation::FirstSlotX +
                         LevelCompletePlantAnimation::SlotSpacing * static_cast<float>(((won - 1) % 5 + 5) % 5);
    Object* plant = ViewBuilder::Box(strip, "Plant", {standX, 100.0f}, {110.0f, 134.0f});
    // Named Sprite because PlantAnimation addresses its target by that name.
    Picture(b, plant, "Sprite", {0.0f, 0.0f}, {110.0f, 134.0f}, "plant_sprout");
    auto* plantAnimator = plant->AddComponent<Engine::Animator>();
    plantAnimator->SetController(Controller(PlantAnimation, "LevelCompletePlant"));
    auto* hop = plant->AddComponent<LevelCompletePlantAnimation>();
    hop->GameLevel = a.GameLevel;
    hop->UIPanelConfig = a.UIPanelConfig;
    hop->Animator = plantAnimator;
    hop->HideLevelEndGiftBox = a.HideLevelEndGiftBox;
    Engine::Handle<LevelCompletePlantAnimation> hopHandle = HandleOf(hop);
    plantAnimator->AddEventListener([hopHandle](const std::string& event) {
        if (LevelCompletePlantAnimation* p = hopHandle.Get(); p && event == "MovePlant") {
            p->MovePlantToNextPosition();
        }
    });
    // The plant hops once the stars are shown, and again when the screen comes back after a chest reveal.
    for (Keel::Events::GameEvent* trigger : {a.EnableLevelCompleteEaseIn, a.MovePlantOnTrigger}) {
        // Both events lead to the same call; the view raises MovePlantOnTrigger from Show once a
        // chest reveal has been displayed.
        root->AddComponent<QM::UI::EventBinding>(trigger, [hopHandle] {
            if (LevelCompletePlantAnimation* p = hopHandle.Get()) {
                p->OnMovePlantMultiplier();
            }
        });
    }
    view->BgPlantPanel = plantPanel;
}

void BuildFooter(const ViewBuilder& b, const LevelEndAssets& a, Object* panel, LevelCompleteView* view) {
    Object* footer = ViewBuilder::Box(panel, "Footer", {0.0f, -400.0f}, {860.0f, 190.0f});
    Engine::Button* home = b.Button(footer, "HomeButton", {-300.0f, 0.0f}, {170.0f, 170.0f}, "button_blue");
    Picture(b, home->GetObject(), "Icon", {0.0f, 8.0f}, {100.0f, 100.0f}, "icon_home");
    Engine::Button* jigsaw = b.Button(footer, "JigsawButton", {-60.0f, 0.0f}, {170.0f, 170.0f}, "button_orange");
    Object* piece = ViewBuilder::Box(jigsaw->GetObject(), "Icon", {0.0f, 8.0f}, {100.0f, 100.0f});
    b.Emoji(piece, "1f9e9")->SetRaycastTarget(false);
    Engine::Button* next =
        b.Button(footer, "ContinueButton", {200.0f, 0.0f}, {520.0f, 170.0f}, "button_green", "Continue", 62.0f);
    next->GetObject()->AddComponent<QM::UI::UIElementBounce>();
    auto* label = next->GetObject()->AddComponent<ContinueButton>();
    // Depends on Button giving its text child the name Caption; under another name Find would not
    // return the label.
    label->ContinueText = next->GetObject()->Find("Caption")->GetComponent<Engine::Text>();
    label->GameLevel = a.GameLevel;
    // Receives the three button objects; the view asks it, through FooterButtons, whether the
    // jigsaw button may show before Show activates it.
    auto* buttons = footer->AddComponent<LevelCompleteFooterButtons>();
    buttons->FtueData = a.JigsawFTUEData;
    buttons->HomeButtonRect = home->GetObject();
    buttons->JigsawButtonRect = jigsaw->GetObject();
    buttons->ContinueButtonRect = next->GetObject();
    view->HomeButton = home;
    view->JigsawButton = jigsaw;
    view->ContinueButton = next;
    view->FooterButtons = buttons;
}

std::unique_ptr<Object> BuildLevelComplete(const LevelEndAssets& a) {
    const ViewBuilder& b = *a.Views;
    // The root owns the whole tree and is returned at the end; the plain pointers below refer to
    // parts of that tree.
    auto root = b.CanvasRoot(LevelEndTemplates::LevelCompleteName, 300);
    ViewBuilder::Solid(ViewBuilder::Fill(root.get(), "Dim"), Color(0.12f, 0.09f, 0.05f, 0.6f));
    // Added before the parts so that the helpers can store their pointers in it.
    auto* view = root->AddComponent<LevelCompleteView>();

    Object* panel = ViewBuilder::Box(root.get(), "MainPanel", {0.0f, -90.0f}, {920.0f, 1120.0f});
    b.Art(panel, "panel", true);
    Object* number = ViewBuilder::Box(panel, "LevelNumber", {0.0f, 420.0f}, {760.0f, 110.0f});
    Engine::Text* levelText = ViewBuilder::Label(number, "", 88.0f, Ink, Engine::TextAlignH::Center, true);
    Engine::Text* affirmation = Caption(panel, "Affirmation", {0.0f, 320.0f}, {800.0f, 90.0f}, "", 58.0f, Leaf);
    // Transparent until the view's ShowAffirmationMessage fades it to 1.
    affirmation->SetAlpha(0.0f);
    auto* display = number->AddComponent<LevelNumberDisplay>();
    display->GameLevel = a.GameLevel;
    display->LevelNumberText = levelText;
    display->AffirmationMessage = affirmation;
    display->AffirmationMessagesLists = a.AffirmationMessagesLists;

    BuildStarChest(b, a, root.get(), panel, view);
    // Found by the name BuildStarChest gave it; the view hides this object when it is resumed.
    view->StarChestObject = panel->Find("StarChest");
    BuildStrip(b, a, root.get(), panel, view);
    BuildFooter(b, a, panel, view);
    // One object in two roles: SpawnUI puts the event block under it, and Show passes it to the
    // block's own routine.
    Object* events = ViewBuilder::Box(panel, "EventBlock", {0.0f, -620.0f}, {860.0f, 140.0f});
    view->eventTemplateContainer = events;
    view->LevelCompleteContainer = events;
    view->placeholderUI = nullptr;

    // A child of the root, not of the main panel, so it doesn't slide in and out with it.
    Object* pass = ViewBuilder::Box(root.get(), "BattlePass", {0.0f, -820.0f}, {860.0f, 120.0f});
    auto* bar = pass->AddComponent<QM::LiveOps::MicroBattlePassProgressBar>();
    auto* tutorial = root->AddComponent<QM::Tutorial::JigsawLevelSuccessTutorial>();

    // Built after the panel and also on the root, so it lies over the panel and stays put when
    // that slides.
    BuildBanner(b, a, root.get(), view);

    view->UIPanelConfig = a.UIPanelConfig;
    view->MainPanelTransform = panel;
    view->MovePlantOnTrigger = a.MovePlantOnTrigger;
    view->ShowJigsawPanel = a.ShowJigsawGallery;
    view->ShowStarChestPanel = a.ShowStarChest;
    view->EnableLevelCompleteEaseIn = a.EnableLevelCompleteEaseIn;
    view->BattlePassContainer = pass;
    view->MicroBattlePassProgressBar = bar;
    view->MicroBattlePassConfig = a.MicroBattlePassConfig;
    view->LevelCompleteSounds = a.LevelCompleteSounds;
    view->AffirmationTextContainer = affirmation;
    view->LevelCompleteState = a.LevelCompleteState;
    view->VibrationEnabled = a.VibrationEnabled;
    view->GameLevel = a.GameLevel;
    view->JigsawLevelSuccessTutorial = tutorial;
    view->LiveOpsSystem = a.LiveOpsSystem;
    view->mainUIPanel = panel;
    return root;
}

// ---- level fail ----

std::unique_ptr<Object> BuildLevelFail(const LevelEndAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot(LevelEndTemplates::LevelFailName, 300);
    ViewBuilder::Solid(ViewBuilder::Fill(root.get(), "Dim"), Color(0.12f, 0.09f, 0.05f, 0.6f));

    Object* panel = ViewBuilder::Box(root.get(), "Panel", {0.0f, -40.0f}, {900.0f, 1180.0f});
    b.Art(panel, "panel", true);
    // The panel is 1180 high, so y = 590 puts the ribbon's centre on its top edge.
    Object* ribbon = Picture(b, panel, "Ribbon", {0.0f, 590.0f}, {780.0f, 205.0f}, "panel_header");
    Engine::Text* levelText = Caption(ribbon, "Title", {0.0f, 24.0f}, {520.0f, 100.0f}, "", 70.0f, Color::White());
    auto* banner = ribbon->AddComponent<LevelFailTopBanner>();
    banner->TopBannerLevelText = levelText;
    banner->GameLevel = a.GameLevel;

    Object* heartLeft = Picture(b, panel, "HeartLeft", {-210.0f, 330.0f}, {150.0f, 136.0f}, "heart");
    heartLeft->SetLocalRotation(18.0f);
    Object* heartRight = Picture(b, panel, "HeartRight", {210.0f, 330.0f}, {150.0f, 136.0f}, "heart");
    heartRight->SetLocalRotation(-18.0f);
    Object* flower = ViewBuilder::Box(panel, "Wilted", {0.0f, 300.0f}, {250.0f, 250.0f});
    b.Emoji(flower, "1f940")->SetRaycastTarget(false);

    Object* message = ViewBuilder::Box(panel, "Message", {0.0f, 70.0f}, {780.0f, 200.0f});
    Engine::Text* messageText = ViewBuilder::Label(message, "", 56.0f, Ink, Engine::TextAlignH::Center, true);
    messageText->SetBestFit(true, 30.0f);
    auto* consolation = message->AddComponent<LevelFailMessage>();
    // Gets the tile counts as variables but the thresholds as they stand at build time, so Wire
    // must have read them before.
    consolation->TotalTilesCount = a.TilesTotal;
    consolation->TilesCollected = a.TilesCollected;
    consolation->AffirmationMessagesLists = a.AffirmationMessagesLists;
    consolation->LittleProgressPercentage = a.LittleProgressPercentage;
    consolation->ModerateProgressPercentage = a.ModerateProgressPercentage;
    consolation->MessageText = messageText;

    Object* noAds = ViewBuilder::Box(panel, "NoAds", {0.0f, -120.0f}, {10.0f, 10.0f});

    Object* footer = ViewBuilder::Box(panel, "Footer", {0.0f, -330.0f}, {860.0f, 190.0f});
    Engine::Button* home = b.Button(footer, "HomeButton", {-190.0f, 0.0f}, {300.0f, 170.0f}, "button_blue");
    Picture(b, home->GetObject(), "Icon", {0.0f, 8.0f}, {104.0f, 104.0f}, "icon_home");
    Engine::Button* retry =
        b.Button(footer, "RetryButton", {170.0f, 0.0f}, {380.0f, 170.0f}, "button_green", "RETRY", 64.0f);
    auto* scaleUp = footer->AddComponent<FailButtonsScaleUp>();
    scaleUp->HomeButtonTransform = home->GetObject();
    scaleUp->RetryButtonTransform = retry->GetObject();
    scaleUp->HomeButtonClickAnimation = home->GetObject()->GetComponent<QM::UI::ButtonClick>();
    Engine::Handle<FailButtonsScaleUp> scaleHandle = HandleOf(scaleUp);
    footer->AddComponent<QM::UI::ActionOnEnable>([scaleHandle] {
        if (FailButtonsScaleUp* s = scaleHandle.Get()) {
            s->StartFooterScaleUpSequence();
        }
    });

    // Shares its place with the footer: it spans y -395 to -205, the footer -425 to -235, so the
    // two can't be used side by side. ExtraLife, on this button, is given the footer as
    // FooterObject.
    Engine::Button* revive = b.Button(panel, "ReviveButton", {0.0f, -300.0f}, {640.0f, 190.0f}, "button_orange");
    Caption(revive->GetObject(), "Label", {60.0f, 20.0f}, {420.0f, 100.0f}, "REVIVE", 66.0f, Color::White());
    Object* film = ViewBuilder::Box(revive->GetObject(), "Film", {-220.0f, 20.0f}, {100.0f, 100.0f});
    b.Emoji(film, "1f3ac")->SetRaycastTarget(false);
    Object* drain = ViewBuilder::Box(revive->GetObject(), "Drain", {0.0f, -58.0f}, {520.0f, 34.0f});
    b.Art(drain, "bar_bg", true)->SetRaycastTarget(false);
    Object* drainFill = ViewBuilder::Box(drain, "Fill", {0.0f, 0.0f}, {508.0f, 26.0f});
    Engine::Image* fill = b.Art(drainFill, "bar_fill", true);
    fill->SetRaycastTarget(false);
    fill->SetType(Engine::ImageType::Filled);
    fill->SetFillMethod(Engine::FillMethod::Horizontal);
    // Starts full; horizontal filling lets the bar be shortened through FillImage without resizing
    // the object.
    fill->SetFillAmount(1.0f);
    auto* extraLife = revive->GetObject()->AddComponent<ExtraLife>();
    extraLife->ShowExtraLifeAtPercentage = a.ShowExtraLifeAtPercentage;
    extraLife->LevelCascadeInfo = a.LevelCascadeInfo;
    extraLife->TilesCollected = a.TilesCollected;
    extraLife->CompletedCascadeIndex = a.CompletedCascadeIndex;
    extraLife->CurrentCascadeIndex = a.CurrentCascadeIndex;
    extraLife->GameLevel = a.GameLevel;
    extraLife->ReviveRVUnlockLevel = a.ReviveRVUnlockLevel;
    extraLife->PlacementKey = a.RevivePlacementKey;
    extraLife->RewardedAd = a.RewardedAd;
    extraLife->FooterObject = footer;
    extraLife->NoAdsObject = noAds;
    extraLife->FillImage = fill;
    extraLife->UIPanelConfig = a.UIPanelConfig;
    extraLife->ExtraLifeButtonClosed = a.ExtraLifeButtonClosed;
    extraLife->ExtraLifeOnRV = a.ExtraLifeOnRV;
    Engine::Handle<ExtraLife> lifeHandle = HandleOf(extraLife);
    revive->AddOnClick([lifeHandle] {
        if (ExtraLife* e = lifeHandle.Get()) {
            e->ButtonClicked();
        }
    });

    auto* view = root->AddComponent<LevelFailView>();
    view->HomeButton = home;
    view->RetryButton = retry;
    view->HeartLeft = heartLeft;
    view->HeartRight = heartRight;
    view->LevelFailState = a.LevelFailState;
    view->NoAdsBoosterActive = a.NoAdsBoosterActive;
    view->ExtraLifeButtonClosed = a.ExtraLifeButtonClosed;
    view->AnalyticsSystem = a.Analytics;
    view->ExtraLifeButton = extraLife;
    Engine::Handle<LevelFailView> viewHandle = HandleOf(view);
    // ExtraLife holds the same event as ExtraLifeOnRV; when it is raised, this binding calls the
    // view's Revive.
    root->AddComponent<QM::UI::EventBinding>(a.ExtraLifeOnRV, [viewHandle] {
        if (LevelFailView* v = viewHandle.Get()) {
            v->Revive();
        }
    });

    // The fail screen leaves its panel's motion to this separate component, where the
    // level-complete view moves its panel itself.
    auto* slide = root->AddComponent<UiPanelInAndOut>();
    slide->UIPanelConfig = a.UIPanelConfig;
    slide->UIPanel = panel;
    slide->UISounds = a.UISounds;
    return root;
}

} // namespace

// The lambdas capture the struct by reference: it must live as long as the templates are used, and
// fields set after this call still reach the screens. Register can therefore run before the struct
// is filled.
void LevelEndTemplates::Register(Engine::TemplateFactory& templates, const LevelEndAssets& assets) {
    templates.Register(LevelCompleteName, [&assets]() { return BuildLevelComplete(assets); });
    templates.Register(LevelFailName, [&assets]() { return BuildLevelFail(assets); });
}

} // namespace QM::GamePlay
