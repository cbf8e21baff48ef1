/*
 * Builds the main menu in code: a canvas with a pager of pages, a header, a footer of tabs and the
 * components that run them. Build creates the parts from the outside in, wires them to the shared
 * assets and passes them to MainMenuView at the end. Register stores a factory that calls Build
 * and then adds two optional templates. Pages and tabs share the index given by MainMenuTabType,
 * so their order must agree everywhere. Animations and lookups find objects by name, so renaming
 * an object can break code far from it.
 */
#include "meta/mainmenu/MainMenuTemplate.h"

#include "contracts/DailyChallengeTab.h"
#include "contracts/StoreView.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"
#include "meta/MetaAssets.h"
#include "meta/lives/EnergyHudUpdate.h"
#include "meta/mainmenu/EventsTab.h"
#include "meta/mainmenu/HomeTab.h"
#include "meta/mainmenu/MMCoinBar.h"
#include "meta/mainmenu/MMPlayButton.h"
#include "meta/mainmenu/MainMenuBarItem.h"
#include "meta/mainmenu/MainMenuNotificationIcon.h"
#include "meta/mainmenu/MainMenuPanelAnimation.h"
#include "meta/mainmenu/MainMenuTilePackFtue.h"
#include "meta/mainmenu/MainMenuView.h"
#include "meta/mainmenu/ZenRushPlayButtonVisualisation.h"
#include "meta/worldmap/MMRegionCard.h"
#include "meta/worldmap/ZoneView.h"
#include "shell/widgets/ButtonClick.h"
#include "shell/widgets/CurveTextMesh.h"
#include "shell/widgets/UIElementBounce.h"
#include "shell/widgets/ViewBuilder.h"

#include <memory>
#include <string>

namespace QM::Meta {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

// Shared by the page messages and the zone titles.
constexpr Color Ink = Color::FromRgb(0x5a3a1e);
constexpr Color Pill = Color::FromRgb(0x6b4423, 0.88f);

// The targets are paths below the object that holds the animator, so renaming Header, Pager,
// Content, Home or Title means editing this text too. MoveIn first sets the header to y 1160 and
// the title to scale 0.6 with zero duration, then eases them to 860 and 1. The 860 is where
// BuildHeader places the header, so the two numbers have to change together. Both transitions
// start from "*", so either move can interrupt the other.
const char* PanelAnimation = R"({
  "parameters": [{"name": "MoveIn", "type": "trigger"}, {"name": "MoveOut", "type": "trigger"}],
  "default": "Idle",
  "states": [
    {"name": "Idle"},
    {"name": "MoveIn", "steps": [
      {"type": "anchorMove", "target": "Header", "to": [0, 1160], "duration": 0},
      {"type": "scale", "target": "Pager/Content/Home/Title", "to": 0.6, "duration": 0, "with": "previous"},
      {"type": "anchorMove", "target": "Header", "to": [0, 860], "duration": 0.5, "ease": "OutBack"},
      {"type": "scale", "target": "Pager/Content/Home/Title", "to": 1, "duration": 0.6, "ease": "OutBack",
       "with": "previous"}]},
    {"name": "MoveOut", "steps": [
      {"type": "anchorMove", "target": "Header", "to": [0, 1160], "duration": 0.4, "ease": "InBack"}]}
  ],
  "transitions": [
    {"from": "*", "to": "MoveIn", "when": [{"parameter": "MoveIn"}]},
    {"from": "*", "to": "MoveOut", "when": [{"parameter": "MoveOut"}]}
  ]
})";

// The values 0, 1 and 2 are those of MainMenuBarItem::AnimationState. Selected and Highlight end
// in the same look, with the icon at scale 1.3 and y 34, but Selected has zero durations and so
// gets there at once. The default, UnHighlight, ends where BuildTab starts: the Selected picture
// and the name at alpha 0 and the icon at y 14. Keep those numbers equal, or a new tab will
// visibly shift when its animator starts.
const char* BarItemAnimation = R"({
  "parameters": [{"name": "AnimationState", "type": "int", "default": 2}],
  "default": "UnHighlight",
  "states": [
    {"name": "UnHighlight", "steps": [
      {"type": "fade", "target": "Selected", "to": 0, "duration": 0.15},
      {"type": "scale", "target": "Icon", "to": 1, "duration": 0.15, "with": "previous"},
      {"type": "anchorMove", "target": "Icon", "to": [0, 14], "duration": 0.15, "with": "previous"},
      {"type": "fade", "target": "Name", "to": 0, "duration": 0.15, "with": "previous"}]},
    {"name": "Highlight", "steps": [
      {"type": "fade", "target": "Selected", "to": 1, "duration": 0.2},
      {"type": "scale", "target": "Icon", "to": 1.3, "duration": 0.3, "ease": "OutBack", "with": "previous"},
      {"type": "anchorMove", "target": "Icon", "to": [0, 34], "duration": 0.3, "ease": "OutBack", "with": "previous"},
      {"type": "fade", "target": "Name", "to": 1, "duration": 0.2, "with": "previous"}]},
    {"name": "Selected", "steps": [
      {"type": "fade", "target": "Selected", "to": 1, "duration": 0},
      {"type": "scale", "target": "Icon", "to": 1.3, "duration": 0, "with": "previous"},
      {"type": "anchorMove", "target": "Icon", "to": [0, 34], "duration": 0, "with": "previous"},
      {"type": "fade", "target": "Name", "to": 1, "duration": 0, "with": "previous"}]}
  ],
  "transitions": [
    {"from": "*", "to": "Selected", "when": [{"parameter": "AnimationState", "mode": "equals", "value": 0}]},
    {"from": "*", "to": "Highlight", "when": [{"parameter": "AnimationState", "mode": "equals", "value": 1}]},
    {"from": "*", "to": "UnHighlight", "when": [{"parameter": "AnimationState", "mode": "equals", "value": 2}]}
  ]
})";

// The controller is const, so several animators can share one instance, as the tabs do.
std::shared_ptr<const Engine::AnimatorController> Controller(const char* text, const char* name) {
    return std::make_shared<const Engine::AnimatorController>(Engine::AnimatorController::FromText(text, name));
}

// Pictures made here take no touches, so a tap on an icon goes to the button or swipe surface
// beneath it.
Engine::Object* Icon(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
                     const std::string& art) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    b.Art(o, art)->SetRaycastTarget(false);
    return o;
}

// The text may shrink to fit its box, with half the font size as the limit: a caption of 56 can go
// down to 28. Longer texts set later therefore still have some room.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color, bool bold = true) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, bold);
    label->SetBestFit(true, font * 0.5f);
    return label;
}

// A transparent surface that lets a swipe on an empty part of the page reach the pager.
void SwipeSurface(Object* page) {
    Object* surface = ViewBuilder::Fill(page, "SwipeSurface");
    // A touch needs a graphic to land on, so the surface gets one although nothing of it is seen.
    ViewBuilder::Solid(surface, Color::Clear());
}

// The title ribbon of a page.
void Ribbon(const ViewBuilder& b, Object* page, const std::string& title) {
    Object* ribbon = Icon(b, page, "Ribbon", {0.0f, 640.0f}, {760.0f, 200.0f}, "panel_header");
    // The caption is a child of the ribbon, so its position counts from the ribbon and moves with
    // it.
    Caption(ribbon, "Title", {0.0f, 22.0f}, {520.0f, 100.0f}, title, 64.0f, Color::White());
}

// Builds the coin and lives counters. The header is a child of the root and not of the pager, so
// it stays in place while the pages scroll, and the panel animation finds it there as "Header".
// The pager must exist already, because the coin bar uses it to go to the Store page.
void BuildHeader(const ViewBuilder& b, const MetaAssets& a, Object* root, Engine::PagedScrollView* pager) {
    Object* header = ViewBuilder::Box(root, "Header", {0.0f, 860.0f}, {1080.0f, 160.0f});

    Object* coins = ViewBuilder::Box(header, "CoinBar", {-280.0f, 0.0f}, {400.0f, 110.0f});
    ViewBuilder::Solid(coins, Pill, 55.0f)->SetOutline(4.0f, Color::FromRgb(0xf6d38a));
    auto* coinButton = coins->AddComponent<Engine::Button>();
    QM::UI::AddPressAnimation(coinButton, a.ButtonClickAnimationConfig);
    Icon(b, coins, "Coin", {-160.0f, 0.0f}, {120.0f, 120.0f}, "coin");
    Engine::Text* coinText = Caption(coins, "CoinText", {10.0f, 0.0f}, {210.0f, 90.0f}, "0", 56.0f, Color::White());
    Icon(b, coins, "Plus", {160.0f, 0.0f}, {72.0f, 72.0f}, "icon_plus");
    // MMCoinBar subscribes and reads the balance in OnEnable, so the fields below have to be set
    // before the bar is enabled.
    auto* bar = coins->AddComponent<MMCoinBar>();
    bar->CoinText = coinText;
    bar->CoinAmount = a.Coins;
    bar->TapButton = coinButton;
    bar->UpdateCoinValue = a.UpdateCoinValue;
    // The press animation above uses the same config, which keeps the bar's wait in step with the
    // button.
    bar->ButtonClickAnimationConfig = a.ButtonClickAnimationConfig;
    bar->ScrollSnap = pager;

    Object* lives = ViewBuilder::Box(header, "Lives", {280.0f, 0.0f}, {400.0f, 110.0f});
    Object* container = ViewBuilder::Fill(lives, "Container");
    ViewBuilder::Solid(container, Pill, 55.0f)->SetOutline(4.0f, Color::FromRgb(0xf6d38a));
    // A second background over the same area as Container, inactive at first. The HUD component
    // receives both.
    Object* eventContainer = ViewBuilder::Fill(lives, "EventContainer");
    ViewBuilder::Solid(eventContainer, Color::FromRgb(0x7d3fa6, 0.9f), 55.0f)
        ->SetOutline(4.0f, Color::FromRgb(0xf2ef00));
    eventContainer->SetActive(false);
    auto* livesButton = lives->AddComponent<Engine::Button>();
    QM::UI::AddPressAnimation(livesButton, a.ButtonClickAnimationConfig);
    Object* heart = ViewBuilder::Box(lives, "Heart", {-160.0f, 2.0f}, {134.0f, 122.0f});
    Engine::Image* heartImage = b.Art(heart, "heart");
    heartImage->SetRaycastTarget(false);
    // The HUD is given two heart sprites for this picture, and keeping the aspect stops either
    // from being stretched to the box.
    heartImage->SetPreserveAspect(true);
    // "5" here and "FULL" below are only starting texts; the labels are handed to the HUD
    // component.
    Engine::Text* count = Caption(heart, "Count", {0.0f, 4.0f}, {90.0f, 80.0f}, "5", 54.0f, Color::White());
    Engine::Text* timer = Caption(lives, "Timer", {20.0f, 0.0f}, {220.0f, 84.0f}, "FULL", 48.0f, Color::White());
    // This label lies in the same place as Timer, so it begins empty to keep the two texts from
    // covering each other.
    Engine::Text* infiniteTimer =
        Caption(lives, "InfiniteTimer", {20.0f, 0.0f}, {230.0f, 84.0f}, "", 44.0f, Color::FromRgb(0xf2ef00));
    Object* plus = Icon(b, lives, "Plus", {160.0f, 0.0f}, {72.0f, 72.0f}, "icon_plus");
    auto* hud = lives->AddComponent<EnergyHudUpdate>();
    hud->EnergySystem = a.EnergySystem;
    hud->HudButton = livesButton;
    hud->TimeMachineTick = a.TimeMachineTick;
    hud->ShowMoreLivesView = a.ShowMoreLives;
    hud->plusIcon = plus;
    hud->timerText = timer;
    hud->currentEnergyTxt = count;
    hud->infiniteEnergyTimerText = infiniteTimer;
    hud->ContainerImage = container;
    hud->Eventcontainer = eventContainer;
    hud->HeartImage = heartImage;
    hud->HeartIconSprite = b.ArtSprite("heart");
    hud->InfiniteHeartIconSprite = b.ArtSprite("heart_infinite");
    hud->IsInfiniteLivesActive = a.IsInfiniteLivesActive;
    hud->InfiniteLivesRemainingTime = a.InfiniteLivesRemainingTime;
    hud->UISounds = a.UISounds;
    hud->ShowGenericFloater = a.ShowGenericFloater;
    hud->SocialInfiteLiveActive = a.SocialInfiteLiveActive;
}

Object* BuildStorePage(const ViewBuilder& b, Object* page) {
    // StoreView has to sit on the page object itself, because the factory in Register looks for it
    // there when it attaches the shop.
    auto* store = page->AddComponent<QM::Monetization::StoreView>();
    Object* content = ViewBuilder::Fill(page, "Content");
    Ribbon(b, content, "Shop");
    Icon(b, content, "CoinStack", {0.0f, 120.0f}, {420.0f, 368.0f}, "coin_stack");
    Icon(b, content, "Lock", {150.0f, -40.0f}, {150.0f, 175.0f}, "lock");
    Caption(content, "Message", {0.0f, -260.0f}, {860.0f, 120.0f}, "The shop opens soon!", 56.0f, Ink);
    // The message starts hidden, and StoreView gets the pointer to it.
    content->SetActive(false);
    store->Content = content;
    return page;
}

Object* BuildEventsPage(const ViewBuilder& b, const MetaAssets& a, Object* page) {
    auto* tab = page->AddComponent<EventsTab>();
    Ribbon(b, page, "Events");
    // The card has its own parent, so the tab can switch it off as a whole while the ribbon stays
    // visible.
    Object* placeholder = ViewBuilder::Fill(page, "Placeholder");
    Object* card = ViewBuilder::Box(placeholder, "Card", {0.0f, 40.0f}, {860.0f, 700.0f});
    b.Art(card, "panel", true)->SetRaycastTarget(false);
    Icon(b, card, "Icon", {0.0f, 110.0f}, {260.0f, 260.0f}, "icon_events");
    tab->MessageText = Caption(card, "Message", {0.0f, -170.0f}, {760.0f, 200.0f}, "", 58.0f, Ink);
    tab->placeholderUI = placeholder;
    // Begins empty and covers the whole page, unlike the smaller widget box on the home page.
    tab->WidgetContainer = ViewBuilder::Fill(page, "EventWidget");
    tab->GameLevel = a.GameLevel;
    return page;
}

// Builds the title, the plant and the play button, and adds the components that the rest of the
// menu takes from this page. Build later fetches MMRegionCard from the page object, so it must be
// added here and not to a child.
Object* BuildHomePage(const ViewBuilder& b, const MetaAssets& a, Object* page) {
    auto* tab = page->AddComponent<HomeTab>();
    tab->HomeTabSlots = page->AddComponent<HomeTabSlots>();
    tab->MicroBattlePassConfig = a.MicroBattlePassConfig;
    tab->BattlePassParent = ViewBuilder::Box(page, "BattlePass", {0.0f, -260.0f}, {900.0f, 160.0f});
    tab->WidgetContainer = ViewBuilder::Box(page, "EventWidget", {0.0f, 420.0f}, {900.0f, 220.0f});

    // The panel animation scales this object by the path "Pager/Content/Home/Title".
    Object* title = ViewBuilder::Box(page, "Title", {0.0f, 600.0f}, {900.0f, 200.0f});
    Engine::Text* titleText =
        ViewBuilder::Label(title, "<b>Quillmere</b>", 150.0f, Color::FromRgb(0x3f7d2c), Engine::TextAlignH::Center);
    // The curve is meant for a single line, so the title must not wrap even if it is wider than
    // its box.
    titleText->SetWrap(false);
    auto* curve = title->AddComponent<QM::UI::CurveTextMesh>();
    // The keys form an even arch: 0 at both ends and 0.5 in the middle, with slopes of 2 and -2 at
    // the outer ends and a flat top.
    curve->VertexCurve = Engine::AnimationCurve(
        std::vector<Engine::Keyframe>{{0.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, -2.0f, 0.0f}});
    curve->CurveScale = 90.0f;

    Object* plant = Icon(b, page, "Plant", {0.0f, 120.0f}, {330.0f, 400.0f}, "plant_sprout");
    plant->AddComponent<QM::UI::UIElementBounce>();
    page->AddComponent<MMRegionCard>();

    Engine::Button* play =
        b.Button(page, "PlayButton", {0.0f, -470.0f}, {640.0f, 210.0f}, "button_green", "PLAY", 70.0f);
    // This and the two lookups below rely on b.Button naming the label's object "Caption".
    Engine::Text* levelText = play->GetObject()->Find("Caption")->GetComponent<Engine::Text>();
    // The label can hold two lines, such as "Level 10" over "Hard Level", so it may shrink from 70
    // down to 30.
    levelText->SetBestFit(true, 30.0f);
    // The label moves right to leave room for the play icon. With a centred pivot its box runs
    // from -180 to 280, inside a button that runs from -320 to 320.
    play->GetObject()->Find("Caption")->Rect().anchoredPosition = {50.0f, 6.0f};
    play->GetObject()->Find("Caption")->Rect().sizeDelta = {460.0f, 180.0f};
    Object* playIcon = Icon(b, play->GetObject(), "PlayImage", {-220.0f, 8.0f}, {120.0f, 120.0f}, "icon_play");
    auto* look = play->GetObject()->AddComponent<ZenRushPlayButtonVisualisation>();
    look->PlayImage = playIcon->GetComponent<Engine::Image>();
    look->TimeMachineTick = a.TimeMachineTick;
    look->MicroBattlePassConfig = a.MicroBattlePassConfig;
    // The lives HUD gets the same variable, so both read one infinite-lives state.
    look->InfiniteLivesBonusActive = a.IsInfiniteLivesActive;
    look->InfiniteLivesSprite = b.ArtSprite("heart_infinite");
    // Two objects with similar names meet here: play is the engine's clickable button, while
    // button is the game component that reacts to it. Both sit on one object, and the second
    // reaches the first through its Button field.
    auto* button = play->GetObject()->AddComponent<MMPlayButton>();
    button->Button = play;
    button->LevelText = levelText;
    button->CurrentLevel = a.GameLevel;
    button->EnergySystem = a.EnergySystem;
    button->ShowMoreLives = a.ShowMoreLives;
    button->NormalGameState = a.NormalGameState;
    button->GotoGame = a.GotoGame;
    // The list holds the game component, not the engine button, so it can be filled only after
    // that component exists.
    tab->HomeButtonsArray = {button};
    return page;
}

// Builds the locked and unlocked faces of the page in the same place. Neither is switched off
// here: the choice is left to the tab, which gets both objects together with the current level and
// the unlock level.
Object* BuildDailyPage(const ViewBuilder& b, const MetaAssets& a, Object* page) {
    auto* tab = page->AddComponent<QM::DailyChallenge::DailyChallengeTab>();
    Ribbon(b, page, "Daily Challenge");
    Object* locked = ViewBuilder::Fill(page, "Locked");
    Object* card = ViewBuilder::Box(locked, "Card", {0.0f, 40.0f}, {860.0f, 700.0f});
    b.Art(card, "panel", true)->SetRaycastTarget(false);
    Icon(b, card, "Calendar", {0.0f, 130.0f}, {240.0f, 240.0f}, "icon_calendar");
    Icon(b, card, "Lock", {110.0f, 60.0f}, {110.0f, 128.0f}, "lock");
    tab->LockedText = Caption(card, "Message", {0.0f, -170.0f}, {760.0f, 200.0f}, "", 54.0f, Ink);
    Object* unlocked = ViewBuilder::Fill(page, "Unlocked");
    Object* frame = ViewBuilder::Box(unlocked, "Calendar", {0.0f, 40.0f}, {860.0f, 900.0f});
    b.Art(frame, "panel", true)->SetRaycastTarget(false);
    Icon(b, frame, "Icon", {0.0f, 0.0f}, {300.0f, 300.0f}, "icon_calendar");
    tab->LockedObject = locked;
    tab->UnlockedObject = unlocked;
    tab->GameLevel = a.GameLevel;
    tab->UnlockLevel = a.DailyChallengeUnlockLevel;
    return page;
}

Object* BuildMapPage(const ViewBuilder& b, const MetaAssets& a, Object* page) {
    auto* view = page->AddComponent<ZoneView>();
    Ribbon(b, page, "World Map");
    view->ZoneData = a.WorldMapData;
    view->CurrentLevel = a.GameLevel;
    // The cards form a column with 230 units from one to the next: card 0 is at y 380, card 2 at
    // -80 and card 4 at -540. Each is 200 high, which leaves a gap of 30. More cards would need a
    // smaller step or a higher start.
    for (int i = 0; i < 5; ++i) {
        ZoneView::Card card;
        card.Root = ViewBuilder::Box(page, "Zone" + std::to_string(i), {0.0f, 380.0f - 230.0f * static_cast<float>(i)},
                                     {880.0f, 200.0f});
        b.Art(card.Root, "panel", true)->SetRaycastTarget(false);
        card.Title = Caption(card.Root, "Title", {-60.0f, 30.0f}, {640.0f, 80.0f}, "", 52.0f, Ink);
        // Caption centres its text, so the alignment is changed afterwards to line up the title
        // and the info at the left.
        card.Title->SetAlignment(Engine::TextAlignH::Left, Engine::TextAlignV::Middle);
        card.Info =
            Caption(card.Root, "Info", {-60.0f, -40.0f}, {640.0f, 60.0f}, "", 38.0f, Color::FromRgb(0x8a6a48), false);
        card.Info->SetAlignment(Engine::TextAlignH::Left, Engine::TextAlignV::Middle);
        // Lock and Done lie on the same spot, so the view should show at most one of them at a
        // time; the card carries both for that.
        card.Lock = Icon(b, card.Root, "Lock", {350.0f, 0.0f}, {90.0f, 105.0f}, "lock");
        card.Done = Icon(b, card.Root, "Done", {350.0f, 0.0f}, {100.0f, 100.0f}, "level_node_done");
        // Stored after all its fields are set, because the vector keeps a copy and later changes
        // to the local card would not reach it.
        view->Cards.push_back(card);
    }
    return page;
}

// Builds one tab and returns its component. The children must be called "Selected", "Icon" and
// "Name", because the tab's animation finds them by those names. The controller is shared, but
// each tab has its own animator and so its own state.
MainMenuBarItem* BuildTab(const ViewBuilder& b, const MetaAssets& a, Object* footer, MainMenuTabType type,
                          const std::shared_ptr<const Engine::AnimatorController>& animation) {
    const int i = static_cast<int>(type);
    // The enum value is the tab's place from the left, in steps of 216: 0 gives x -432, 2 gives 0
    // and 4 gives 432. Five tabs of 216 fill the footer's width of 1080 exactly, so a sixth would
    // need new numbers.
    Object* item = ViewBuilder::Box(footer, "Tab" + std::string(MainMenuTabName(type)),
                                    {-432.0f + 216.0f * static_cast<float>(i), 0.0f}, {216.0f, 200.0f});
    // The clear fill makes the full 216 by 200 box touchable, since the pictures on the tab take
    // no touches.
    ViewBuilder::Solid(item, Color::Clear());
    auto* button = item->AddComponent<Engine::Button>();
    QM::UI::AddPressAnimation(button, a.ButtonClickAnimationConfig);
    Object* selected = ViewBuilder::Box(item, "Selected", {0.0f, 8.0f}, {200.0f, 184.0f});
    Engine::Image* selectedImage = b.Art(selected, "tab_selected", true);
    selectedImage->SetRaycastTarget(false);
    selectedImage->SetAlpha(0.0f);
    Object* icon = ViewBuilder::Box(item, "Icon", {0.0f, 14.0f}, {104.0f, 104.0f});
    // No art is chosen here: SetupItemUI sets the sprite for the tab's type later, and the aspect
    // setting below keeps its shape.
    Engine::Image* iconImage = ViewBuilder::Solid(icon, Color::White());
    iconImage->SetRaycastTarget(false);
    iconImage->SetPreserveAspect(true);
    Engine::Text* name = Caption(item, "Name", {0.0f, -66.0f}, {200.0f, 48.0f}, "", 34.0f, Color::White());
    name->SetAlpha(0.0f);

    // The badge and its Container are two objects because they are switched separately. Init turns
    // the badge on or off by tab type, while Refresh turns only the Container on or off. The
    // component sits on the outer object, so it stays enabled and goes on hearing events while the
    // dot is hidden.
    Object* badge = ViewBuilder::Box(item, "Badge", {66.0f, 66.0f}, {60.0f, 60.0f});
    Object* dot = ViewBuilder::Fill(badge, "Container");
    b.Art(dot, "badge")->SetRaycastTarget(false);
    auto* notification = badge->AddComponent<MainMenuNotificationIcon>();
    notification->Container = dot;
    notification->ProgressData = a.TilePackProgressData;
    notification->TilePackUpdatedEvent = a.TilePackUpdatedEvent;

    auto* animator = item->AddComponent<Engine::Animator>();
    animator->SetController(animation);
    auto* bar = item->AddComponent<MainMenuBarItem>();
    bar->ItemButton = button;
    bar->ItemAnimator = animator;
    bar->ItemType = type;
    bar->TabSpriteSo = a.BarItemData;
    bar->NotificationIcon = notification;
    bar->NormalImg = iconImage;
    bar->SelectedImg = selectedImage;
    bar->TabNameText = name;
    return bar;
}

// Puts the tree together and passes ownership to the caller. Views must be set in the assets,
// since it is used at once. The order follows the dependencies: the pages need the pager's
// content, the header needs the pager, and the view comes last because it takes pointers to parts
// made before it.
std::unique_ptr<Object> Build(const MetaAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot(MainMenuTemplate::Name, 10);
    // The group is on the root, so the panel's fade covers the header, the pages and the footer
    // together.
    auto* group = root->AddComponent<Engine::CanvasGroup>();

    Object* background = ViewBuilder::Fill(root.get(), "Background");
    b.Art(background, "background_garden")->SetRaycastTarget(false);

    Object* pagerObject = ViewBuilder::Fill(root.get(), "Pager");
    auto* pager = pagerObject->AddComponent<Engine::PagedScrollView>();
    Object* content = ViewBuilder::Box(pagerObject, "Content", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    pager->SetContent(content);
    pager->SetStartPage(static_cast<int>(MainMenuTabType::Home));

    std::vector<Object*> pages;
    for (int i = 0; i < MainMenuTabCount; ++i) {
        // Page i lies i page widths to the right: page 0 at x 0, page 2 at 2160 and page 4 at
        // 4320. The name comes from the tab type, and paths such as "Pager/Content/Home" depend on
        // it.
        Object* page = ViewBuilder::Box(content, std::string(MainMenuTabName(static_cast<MainMenuTabType>(i))),
                                        {1080.0f * static_cast<float>(i), 0.0f}, {1080.0f, 1920.0f});
        // Made before the page's own parts, so that buttons added later lie over it and still get
        // their taps.
        SwipeSurface(page);
        pages.push_back(page);
    }
    // These fixed indices have to follow the order of MainMenuTabType: store, events, home, daily
    // challenge, map. If the enum is reordered, a page would otherwise get the content of another
    // tab.
    BuildStorePage(b, pages[0]);
    BuildEventsPage(b, a, pages[1]);
    BuildHomePage(b, a, pages[2]);
    BuildDailyPage(b, a, pages[3]);
    BuildMapPage(b, a, pages[4]);

    BuildHeader(b, a, root.get(), pager);

    // The footer is anchored at the bottom centre, and the pivot set below puts its lower edge
    // there. At y 0 it therefore rests on the bottom of the canvas, and at the panel animation's
    // default of -400 its 220 units lie wholly below it.
    Object* footer = ViewBuilder::Box(root.get(), "Footer", {0.0f, 0.0f}, {1080.0f, 220.0f}, {0.5f, 0.0f});
    footer->Rect().pivot = {0.5f, 0.0f};
    b.Art(footer, "tab_bar_bg", true);
    auto barAnimation = Controller(BarItemAnimation, "MainMenuBarItem");
    std::vector<MainMenuBarItem*> items;
    for (int i = 0; i < MainMenuTabCount; ++i) {
        // Added in tab order, so items[i] and pages[i] belong to the same tab when the view gets
        // both lists.
        items.push_back(BuildTab(b, a, footer, static_cast<MainMenuTabType>(i), barAnimation));
    }

    auto* animation = root->AddComponent<MainMenuPanelAnimation>();
    // The animator has to be on the root, because the paths in PanelAnimation begin with the
    // root's children.
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetController(Controller(PanelAnimation, "MainMenuPanel"));
    animation->Animator = animator;
    animation->PanelCanvasGroup = group;
    animation->FooterRect = footer;

    auto* view = root->AddComponent<MainMenuView>();
    view->PageScroller = pager;
    view->MainMenuSounds = a.MainMenuSounds;
    view->PanelAnimation = animation;
    view->TabTransformArray = pages;
    view->BarItemArray = items;
    view->LiveOpsSystem = a.LiveOpsSystem;
    view->ZoneData = a.WorldMapData;
    // BuildHomePage added this component to the page at index 2, so it must have run by now.
    view->RegionCard = pages[2]->GetComponent<MMRegionCard>();
    view->ZenRushConfig = a.ZenRushConfig;
    view->MainMenuTilePackFtue = root->AddComponent<MainMenuTilePackFtue>();
    view->MicroBattlePassConfig = a.MicroBattlePassConfig;

    // Shown by the popup queue.
    root->SetActive(false);
    return root;
}

} // namespace

// Nothing is built until the factory is called. The factory keeps references to the assets and to
// the template registry, so both must outlive it.
void MainMenuTemplate::Register(Engine::TemplateFactory& templates, const MetaAssets& assets) {
    templates.Register(Name, [&assets, &templates]() {
        // The optional templates are looked for when a menu is built and not at registration, so
        // they may be registered after this one. Each further menu checks again and gets its own
        // copies.
        auto menu = Build(assets);
        // The weekday event's icon sits on the home page when that feature is in the game.
        if (Engine::Object* home = menu ? menu->Find("Pager/Content/Home") : nullptr; home && templates.Has("ZenRushEventIcon")) {
            templates.Instantiate("ZenRushEventIcon", home);
        }
        // The shop fills the Store page when the shop is in the game.
        if (Engine::Object* page = menu ? menu->Find("Pager/Content/Store") : nullptr; page && templates.Has("StoreShopPage")) {
            if (Engine::Object* shop = templates.Instantiate("StoreShopPage", page)) {
                if (auto* tab = page->GetComponent<QM::Monetization::StoreView>()) {
                    // Only the ITab interface is passed on, so this code needs no knowledge of the
                    // shop's own type. The component may sit below the shop's root object.
                    tab->Shop = shop->GetComponentInChildren<QM::Meta::ITab>(true);
                    if (tab->Content) {
                        // Content holds the message that the shop opens soon, which must not show
                        // beside a real shop.
                        tab->Content->SetActive(false);
                    }
                }
                // The shop starts hidden like the message it replaces, and StoreView holds the
                // pointer to its tab.
                shop->SetActive(false);
            }
        }
        return menu;
    });
}

} // namespace QM::Meta
