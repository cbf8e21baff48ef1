/*
 * Builds the event's screens in code and registers a builder for each under a template name. When
 * a registered callback runs, it makes a new object tree, adds the view component and fills its
 * pointers from a shared LiveOpsViewAssets. Small helpers make captions, images and bars, SmallBar
 * and LargeBar wrap a bar in its component, and the Build functions place these on a screen. The
 * returned pointer owns the whole tree, while the pointers stored in the views are borrowed from
 * it. The callbacks keep the address of the assets, which must therefore outlive the registration
 * and the views.
 */
#include "live/liveops/LiveOpsTemplates.h"

#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "live/liveops/LiveOpsAssets.h"
#include "live/liveops/LiveOpsCalendar.h"
#include "live/liveops/LiveOpsInLevel.h"
#include "live/liveops/LiveOpsPages.h"
#include "live/liveops/LiveOpsViews.h"
#include "shell/widgets/ViewBuilder.h"

#include <memory>
#include <string>

namespace QM::LiveOps {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

// The clock plates repeat Ink's value as 0x5a3a1e with an opacity of their own, and the row's
// circle fill does the same with Gold. Changing a constant here leaves those places as they are.
constexpr Color Ink = Color::FromRgb(0x5a3a1e);
constexpr Color Festive = Color::FromRgb(0xc2417a);
constexpr Color Gold = Color::FromRgb(0xffdc00);

// A plain coloured shape that lets taps through.
Engine::Image* Deco(Object* object, Color color, float radius = 0.0f) {
    Engine::Image* image = ViewBuilder::Solid(object, color, radius);
    image->SetRaycastTarget(false);
    return image;
}

// Makes a box and returns the label inside it, so that a view can keep the pointer and write the
// text later; many callers pass an empty string for that reason. The text may shrink to fit its
// box, with half the font size as the limit: a banner title of 64 can go down to 32.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color, bool bold = true) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, bold);
    label->SetBestFit(true, font * 0.5f);
    return label;
}

Engine::Image* Picture(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
                       const std::string& art, bool sliced = false) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Image* image = b.Art(o, art, sliced);
    image->SetRaycastTarget(false);
    // Sliced art is meant to stretch over its whole box, so keeping its proportions would leave
    // part of the box uncovered. Plain art keeps them, or it would look squashed.
    image->SetPreserveAspect(!sliced);
    return image;
}

// An image without a sprite, for pictures that are known only later. Its proportions are kept
// because the box is fixed before the sprite's shape is known.
Engine::Image* Blank(Object* parent, const std::string& name, Vec2 at, Vec2 size) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    auto* image = o->AddComponent<Engine::Image>();
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return image;
}

// The event tile on its festive face.
Engine::Image* EventTileIcon(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, float size,
                             Engine::Image** bg = nullptr) {
    // All parts scale with size. For 120 the face is 120 by 129, and the picture on it is a square
    // of 86.4, raised by 4.8 from the middle.
    Object* holder = ViewBuilder::Box(parent, name, at, {size, size * 1.075f});
    Engine::Image* face = b.Art(holder, "tile_face_event");
    face->SetRaycastTarget(false);
    if (bg) {
        *bg = face;
    }
    // The result is the empty picture, not the face, so setting a sprite on it leaves the face
    // visible behind. A caller that also needs the face gets it through bg.
    return Blank(holder, "Picture", {0.0f, size * 0.04f}, {size * 0.72f, size * 0.72f});
}

// Borrowed pointers to the pieces of a bar just built. The tree under the parent owns them, so
// this struct can be dropped once SmallBar or LargeBar has copied what its component needs; tileBg
// is taken by SmallBar alone.
struct BarParts {
    Engine::Image* fill = nullptr;
    Engine::Image* tile = nullptr;
    Engine::Image* tileBg = nullptr;
    Engine::Image* reward = nullptr;
    Engine::Text* target = nullptr;
    Engine::Text* amount = nullptr;
};

// A bar with the event tile at its left end and the step's reward at its right end.
BarParts Bar(const ViewBuilder& b, Object* parent, Vec2 at, float width) {
    BarParts parts;
    Object* bar = ViewBuilder::Box(parent, "Bar", at, {width, 64.0f});
    b.Art(bar, "bar_bg", true)->SetRaycastTarget(false);
    // The fill is inset by 8 at each end and by 9 above and below, so the background shows as a
    // frame. A bar 560 wide gets a fill of 544.
    Object* fillObject = ViewBuilder::Box(bar, "Fill", {0.0f, 0.0f}, {width - 16.0f, 46.0f});
    parts.fill = b.Art(fillObject, "bar_fill", true);
    parts.fill->SetRaycastTarget(false);
    // Replaces the sliced type with a filled one, so progress uncovers the art from the side and
    // does not squeeze it. The amount starts at 0, which keeps the bar empty until its component
    // sets it.
    parts.fill->SetType(Engine::ImageType::Filled);
    parts.fill->SetFillMethod(Engine::FillMethod::Horizontal);
    parts.fill->SetFillAmount(0.0f);
    parts.target = Caption(bar, "Count", {0.0f, 2.0f}, {width * 0.5f, 54.0f}, "0/0", 40.0f, Color::White());
    // The tile and the reward sit on the ends of the bar and reach past them. At width 560 the
    // ends are at -280 and 280, the tile's centre is at -290 and the reward's at 300, and each is
    // 120 wide.
    parts.tile = EventTileIcon(b, bar, "Tile", {-width * 0.5f - 10.0f, 6.0f}, 120.0f, &parts.tileBg);
    Object* reward = ViewBuilder::Box(bar, "Reward", {width * 0.5f + 20.0f, 6.0f}, {120.0f, 120.0f});
    // A radius of 60 on a box of 120 by 120 turns the square into a circle. If the box changes
    // size, the radius must stay half of it.
    Deco(reward, Color::FromRgb(0xfff6e2), 60.0f)->SetOutline(5.0f, Color::FromRgb(0xf4b63a));
    parts.reward = Blank(reward, "Icon", {0.0f, 8.0f}, {84.0f, 84.0f});
    parts.amount = Caption(reward, "Amount", {0.0f, -46.0f}, {120.0f, 44.0f}, "", 36.0f, Ink);
    return parts;
}

CollectTileSmallRewardBar* SmallBar(const ViewBuilder& b, const LiveOpsViewAssets& a, Object* parent, Vec2 at,
                                    float width) {
    // The extra 260 gives 130 on each side, enough for the ends that reach out of the bar: the
    // tile goes 70 past the left end and the reward 80 past the right.
    Object* holder = ViewBuilder::Box(parent, "SmallRewardBar", at, {width + 260.0f, 140.0f});
    BarParts parts = Bar(b, holder, {0.0f, 0.0f}, width);
    auto* bar = holder->AddComponent<CollectTileSmallRewardBar>();
    bar->LiveOps = a.LiveOps;
    bar->tileImage = parts.tile;
    bar->tileBgImage = parts.tileBg;
    bar->fillBar = parts.fill;
    bar->rewardImage = parts.reward;
    bar->targetText = parts.target;
    bar->amountText = parts.amount;
    Object* tag = ViewBuilder::Box(holder, "DoubleTilesTag", {0.0f, 62.0f}, {150.0f, 50.0f});
    Deco(tag, Festive, 25.0f);
    Caption(tag, "Label", {0.0f, 0.0f}, {140.0f, 44.0f}, "X2", 36.0f, Color::White());
    // The tag starts hidden. The bar's component holds it, so it can be switched on later without
    // being built again.
    tag->SetActive(false);
    bar->DoubleTilesBonusTagObject = tag;
    auto* button = holder->AddComponent<Engine::Button>();
    bar->fullPanelBtn = button;
    // The clear image gives the button on this holder a surface to be tapped across its full size.
    // The bar's own images have their raycast target off, so they do not catch the tap first.
    ViewBuilder::Solid(holder, Color::Clear());
    return bar;
}

// Unlike SmallBar this has a fixed width, carries a countdown and has no button. That is why its
// component also gets TimeMachineTick and a clock label.
CollectTileRewardBar* LargeBar(const ViewBuilder& b, const LiveOpsViewAssets& a, Object* parent, Vec2 at) {
    Object* holder = ViewBuilder::Box(parent, "RewardBar", at, {820.0f, 220.0f});
    BarParts parts = Bar(b, holder, {0.0f, -10.0f}, 560.0f);
    auto* bar = holder->AddComponent<CollectTileRewardBar>();
    bar->LiveOps = a.LiveOps;
    bar->tileImage = parts.tile;
    bar->fillBar = parts.fill;
    bar->rewardImage = parts.reward;
    bar->targetText = parts.target;
    bar->RewardCountText = parts.amount;
    bar->TimeMachineTick = a.TimeMachineTick;
    // The clock reaches from 54 to 114 above the holder's centre. The bar is lowered by 10 and
    // ends at 22, so the two stay apart.
    Object* clock = ViewBuilder::Box(holder, "Clock", {0.0f, 84.0f}, {300.0f, 60.0f});
    Deco(clock, Color::FromRgb(0x5a3a1e, 0.85f), 30.0f);
    Blank(clock, "Icon", {-110.0f, 0.0f}, {46.0f, 46.0f})->SetSprite(b.EmojiSprite("23f0"));
    bar->clockTimeText = Caption(clock, "Time", {20.0f, 0.0f}, {220.0f, 52.0f}, "", 38.0f, Color::White());
    return bar;
}

// Makes the frame the three popups share and returns the root with its ownership. The panel comes
// back through the reference parameter as a borrowed pointer, valid as long as the root lives.
std::unique_ptr<Object> PopupRoot(const ViewBuilder& b, const std::string& name, Object*& panel, Vec2 size) {
    auto root = b.CanvasRoot(name, 210);
    // Made before the panel, so that it lies behind it. It uses Solid and not Deco, which would
    // turn its raycast target off and let taps reach the screen behind the popup.
    ViewBuilder::Solid(ViewBuilder::Fill(root.get(), "Dim"), Color(0.1f, 0.07f, 0.04f, 0.6f));
    panel = ViewBuilder::Box(root.get(), "Panel", {0.0f, 0.0f}, size);
    b.Art(panel, "panel", true);
    return root;
}

// y is measured from the panel's centre. The invite panel is 1260 high with its top at 630, so a
// banner at 600 straddles that edge, from 495 to 705. The title label is returned for views that
// set it later; the reward list passes a fixed title and ignores the result.
Engine::Text* Banner(const ViewBuilder& b, Object* panel, float y, const std::string& title) {
    Object* banner = ViewBuilder::Box(panel, "Banner", {0.0f, y}, {880.0f, 210.0f});
    b.Art(banner, "event_banner", true)->SetRaycastTarget(false);
    return Caption(banner, "Title", {0.0f, 18.0f}, {560.0f, 100.0f}, title, 64.0f, Color::White());
}

// ---- Invite ----

std::unique_ptr<Object> BuildInvite(const LiveOpsViewAssets& a) {
    // Like the other builders, this one reads a.Views first, so that pointer must be set before a
    // template is built.
    const ViewBuilder& b = *a.Views;
    Object* panel = nullptr;
    auto root = PopupRoot(b, "EventInviteView", panel, {920.0f, 1260.0f});
    auto* view = root->AddComponent<LiveOpsInviteView>();
    view->LiveOps = a.LiveOps;
    view->panelRect = panel;
    view->titleText = Banner(b, panel, 600.0f, "");
    // Shares the tile's centre and is created before it, so the glow of 520 shows as a ring of
    // light behind the tile of 300.
    Object* glow = ViewBuilder::Box(panel, "Glow", {0.0f, 250.0f}, {520.0f, 520.0f});
    b.Art(glow, "radial_glow")->SetRaycastTarget(false);
    view->TileImage = EventTileIcon(b, panel, "EventTile", {0.0f, 250.0f}, 300.0f);
    view->descriptionTxt = Caption(panel, "Description", {0.0f, -10.0f}, {800.0f, 170.0f}, "", 46.0f, Ink, false);
    // The description can be longer than one line, so it wraps within its box of 800 by 170 as
    // well as being allowed to shrink.
    view->descriptionTxt->SetWrap(true);
    view->collectTileRewardBar = LargeBar(b, a, panel, {0.0f, -250.0f});
    Engine::Button* play = b.Button(panel, "PlayButton", {0.0f, -500.0f}, {560.0f, 170.0f}, "button_green");
    // The label is made separately, not through the text argument of Button, because the view
    // needs a pointer to it to change the word.
    view->playButtonText =
        Caption(play->GetObject(), "Label", {0.0f, 8.0f}, {440.0f, 110.0f}, "START", 70.0f, Color::White());
    view->playButton = play;
    view->closeButton = b.Button(panel, "CloseButton", {400.0f, 580.0f}, {118.0f, 118.0f}, "icon_close");
    view->IsSoundEnabled = a.SoundEnabled;
    view->Sounds = a.Sounds;
    view->GoToMainMenu = a.GoToMainMenu;
    view->InviteState = a.InviteState;
    return root;
}

// ---- Thank-you ----

std::unique_ptr<Object> BuildThankYou(const LiveOpsViewAssets& a) {
    const ViewBuilder& b = *a.Views;
    Object* panel = nullptr;
    auto root = PopupRoot(b, "EventEndView", panel, {900.0f, 1100.0f});
    auto* view = root->AddComponent<LiveOpsThankYouView>();
    view->LiveOps = a.LiveOps;
    view->panelRect = panel;
    view->titleText = Banner(b, panel, 520.0f, "");
    Object* glow = ViewBuilder::Box(panel, "Glow", {0.0f, 190.0f}, {500.0f, 500.0f});
    b.Art(glow, "radial_glow")->SetRaycastTarget(false);
    view->TileImage = EventTileIcon(b, panel, "EventTile", {0.0f, 190.0f}, 280.0f);
    // The heading is fixed text, so its label is not kept. The title and the message start empty
    // and are handed to the view to be filled.
    Caption(panel, "Heading", {0.0f, -60.0f}, {760.0f, 90.0f}, "THANK YOU!", 72.0f, Festive);
    view->messageText = Caption(panel, "Message", {0.0f, -190.0f}, {760.0f, 150.0f}, "", 46.0f, Ink, false);
    view->messageText->SetWrap(true);
    // The OK text goes straight into Button, since the view holds no pointer to that label. This
    // button and the corner cross are both wired, as two ways out of the view.
    view->confirmationButton =
        b.Button(panel, "OkButton", {0.0f, -410.0f}, {480.0f, 160.0f}, "button_green", "OK", 70.0f);
    view->closeButton = b.Button(panel, "CloseButton", {390.0f, 500.0f}, {118.0f, 118.0f}, "icon_close");
    view->EventEndState = a.EndState;
    view->Sounds = a.Sounds;
    return root;
}

// ---- Reward list ----

EventRewardItem* BuildRow(const LiveOpsViewAssets& a, Object* parent) {
    const ViewBuilder& b = *a.Views;
    // Every row is built at the same position, hung from the top centre of its parent. Whoever
    // asks for rows has to move each one down, or they would lie on top of each other.
    Object* row = ViewBuilder::Box(parent, "Row", {0.0f, 0.0f}, {780.0f, 170.0f}, {0.5f, 1.0f});
    auto* item = row->AddComponent<EventRewardItem>();
    Object* card = ViewBuilder::Fill(row, "Card");
    Deco(card, Color::FromRgb(0xfff6e2), 40.0f)->SetOutline(4.0f, Color::FromRgb(0xe3c899));
    // Covers the whole card and is created after it, so its 0.35 opacity tints the card without
    // hiding it. The text and icons come later and stay in front.
    Object* glow = ViewBuilder::Fill(row, "Glow");
    Deco(glow, Color::FromRgb(0xffd34d, 0.35f), 40.0f)->SetOutline(6.0f, Color::FromRgb(0xf4b63a));
    item->selectionGlow = glow;
    Object* circle = ViewBuilder::Box(row, "Index", {-300.0f, 0.0f}, {120.0f, 120.0f});
    Deco(circle, Festive, 60.0f);
    Object* fill = ViewBuilder::Fill(circle, "Fill");
    Deco(fill, Color::FromRgb(0xffdc00, 0.5f), 60.0f);
    item->fillCircle = fill;
    item->rewardIndexTxt = Caption(circle, "Number", {0.0f, 0.0f}, {100.0f, 90.0f}, "", 56.0f, Color::White());
    // The lock lies on the same centre as the step's number and is made after it, so it covers the
    // number while it is active.
    item->lockMark = Picture(b, circle, "Lock", {0.0f, 0.0f}, {80.0f, 92.0f}, "lock")->GetObject();
    item->rewardIconImage = Blank(row, "Icon", {-120.0f, 0.0f}, {110.0f, 110.0f});
    // A second icon in exactly the same place, darkened to 0.4 and at 0.6 opacity. The row can
    // switch between the two without moving anything, but each needs its own sprite.
    item->rewardIconImageLocked = Blank(row, "IconLocked", {-120.0f, 0.0f}, {110.0f, 110.0f});
    item->rewardIconImageLocked->SetColor(Color(0.4f, 0.4f, 0.4f, 0.6f));
    item->rewardTitleTxt = Caption(row, "Title", {110.0f, 30.0f}, {300.0f, 60.0f}, "", 44.0f, Ink);
    item->amountTxt = Caption(row, "Amount", {110.0f, -30.0f}, {300.0f, 60.0f}, "", 50.0f, Festive);
    item->amountTxtLocked =
        Caption(row, "AmountLocked", {110.0f, -30.0f}, {300.0f, 60.0f}, "", 50.0f, Color::FromRgb(0x9a8a70));
    // Sits at the middle of the row, from -30 to 30, instead of the -60 to 0 that the other two
    // amounts share.
    item->amountTxtCollected =
        Caption(row, "AmountCollected", {110.0f, 0.0f}, {300.0f, 60.0f}, "", 50.0f, Color::FromRgb(0x3f7d2c));
    Object* tick = ViewBuilder::Box(row, "Tick", {310.0f, 0.0f}, {90.0f, 90.0f});
    b.Emoji(tick, "2705")->SetRaycastTarget(false);
    item->collectedTick = tick;
    item->CoinReward = a.CoinsReward;
    item->MagnetReward = a.MagnetReward;
    item->UndoReward = a.UndoReward;
    item->ShuffleReward = a.ShuffleReward;
    return item;
}

std::unique_ptr<Object> BuildRewardList(const LiveOpsViewAssets& a) {
    const ViewBuilder& b = *a.Views;
    Object* panel = nullptr;
    auto root = PopupRoot(b, "EventRewardView", panel, {920.0f, 1500.0f});
    auto* view = root->AddComponent<EventCollectTileRewardsView>();
    view->LiveOps = a.LiveOps;
    view->panelRect = panel;
    Banner(b, panel, 740.0f, "REWARDS");
    view->collectTileRewardBar = LargeBar(b, a, panel, {0.0f, 500.0f});
    // The mask cuts the rows off at this box, which reaches from -690 to 330 on the panel. The
    // large bar's holder starts at 390, so scrolled rows cannot run into it.
    Object* viewport = ViewBuilder::Box(panel, "Viewport", {0.0f, -180.0f}, {820.0f, 1020.0f});
    viewport->AddComponent<Engine::Mask>();
    // The content starts with no height, so the view has to size it once it knows its rows. Anchor
    // and pivot are both at the top centre, which makes it grow downwards and puts its first row
    // at the top of the viewport at offset 0.
    Object* content = ViewBuilder::Box(viewport, "Content", {0.0f, 0.0f}, {800.0f, 0.0f}, {0.5f, 1.0f});
    content->Rect().pivot = {0.5f, 1.0f};
    view->contentRect = content;
    view->rewardListContainer = content;
    view->closeButton = b.Button(panel, "CloseButton", {400.0f, 700.0f}, {118.0f, 118.0f}, "icon_close");
    view->EventRewardState = a.RewardState;
    // The view keeps this function and calls it after the builder has returned, so it holds the
    // address of the assets. They must stay alive for as long as the view can ask for rows.
    const LiveOpsViewAssets* assets = &a;
    view->MakeRow = [assets](Object* parent) { return BuildRow(*assets, parent); };
    return root;
}

// ---- Events-tab page ----

std::unique_ptr<Object> BuildEventsTab(const LiveOpsViewAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = std::make_unique<Object>("LiveOpsEventTab");
    root->SetIsRect(true);
    // The tab page brings no canvas of its own. Anchors in opposite corners with a zero size delta
    // make it take the size of the parent it is put under.
    root->Rect().anchorMin = {0.0f, 0.0f};
    root->Rect().anchorMax = {1.0f, 1.0f};
    root->Rect().sizeDelta = {0.0f, 0.0f};
    auto* page = root->AddComponent<LiveOpsEventTab>();
    Object* bg = ViewBuilder::Fill(root.get(), "Background");
    Deco(bg, Color::FromRgb(0xfbe3ee, 0.55f));
    // The group is on the background alone, so the page can fade that layer without fading the
    // card.
    page->bgCanvasGroup = bg->AddComponent<Engine::CanvasGroup>();
    Object* card = ViewBuilder::Box(root.get(), "Card", {0.0f, 0.0f}, {920.0f, 1280.0f});
    b.Art(card, "panel", true)->SetRaycastTarget(false);
    page->titleText = Banner(b, card, 620.0f, "");
    Object* glow = ViewBuilder::Box(card, "Glow", {0.0f, 300.0f}, {480.0f, 480.0f});
    b.Art(glow, "radial_glow")->SetRaycastTarget(false);
    page->TileImage = EventTileIcon(b, card, "EventTile", {0.0f, 300.0f}, 280.0f);
    Object* clock = ViewBuilder::Box(card, "Clock", {0.0f, 80.0f}, {340.0f, 70.0f});
    Deco(clock, Color::FromRgb(0x5a3a1e, 0.85f), 35.0f);
    Blank(clock, "Icon", {-125.0f, 0.0f}, {52.0f, 52.0f})->SetSprite(b.EmojiSprite("23f0"));
    page->timeText = Caption(clock, "Time", {20.0f, 0.0f}, {250.0f, 60.0f}, "", 44.0f, Color::White());
    Object* rewards = ViewBuilder::Box(card, "Rewards", {0.0f, -120.0f}, {860.0f, 200.0f});
    // Holds both the hint and the small bar, so the page can show or hide the two through one
    // pointer.
    page->rewardsObject = rewards;
    Caption(rewards, "Hint", {0.0f, 80.0f}, {800.0f, 60.0f}, "Merge event tiles to fill the bar!", 42.0f, Ink, false);
    page->rewardBar = SmallBar(b, a, rewards, {0.0f, -30.0f}, 520.0f);
    // This button, the remind button and the reminder text share the position -420. They are all
    // left active here, so choosing the one to show is up to the page.
    Engine::Button* play =
        b.Button(card, "PlayButton", {0.0f, -420.0f}, {560.0f, 170.0f}, "button_green", "PLAY", 70.0f);
    page->playButton = play;
    page->playButtonObject = play->GetObject();
    Engine::Button* remind =
        b.Button(card, "RemindMeButton", {0.0f, -420.0f}, {560.0f, 170.0f}, "button_blue", "REMIND ME", 60.0f);
    page->remindMeButton = remind;
    page->remindMeButtonObject = remind->GetObject();
    Engine::Text* reminded =
        Caption(card, "RemindMeText", {0.0f, -420.0f}, {700.0f, 100.0f}, "We will remind you!", 52.0f, Festive);
    // The page gets the object and not the label, because the wording is fixed and only its
    // visibility changes.
    page->remindMeText = reminded->GetObject();
    page->LiveOps = a.LiveOps;
    page->TimeMachineTick = a.TimeMachineTick;
    page->GotoGame = a.GotoGame;
    page->EnergySystem = a.EnergySystem;
    page->ShowMoreLives = a.ShowMoreLives;
    return root;
}

// ---- Home button ----

std::unique_ptr<Object> BuildMainTab(const LiveOpsViewAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = std::make_unique<Object>("LiveOpsMainTab");
    root->SetIsRect(true);
    root->Rect().anchorMin = {0.0f, 0.0f};
    root->Rect().anchorMax = {1.0f, 1.0f};
    root->Rect().sizeDelta = {0.0f, 0.0f};
    auto* tab = root->AddComponent<LiveOpsMainTab>();
    Object* plate = ViewBuilder::Fill(root.get(), "Plate");
    Deco(plate, Color::FromRgb(0x7d3fa6, 0.9f), 55.0f)->SetOutline(4.0f, Color::FromRgb(0xf2ef00));
    Engine::Button* round = b.Button(root.get(), "EventRoundButton", {-340.0f, 0.0f}, {190.0f, 190.0f}, "button_round");
    EventTileIcon(b, round->GetObject(), "EventTile", {0.0f, 6.0f}, 130.0f);
    tab->eventRoundBtn = round;
    // The bar's holder is 640 wide and centred at 90, so it starts at -230. The round button ends
    // at -245, which keeps the bar's tap area 15 clear of it; a wider bar would cover the button.
    tab->rewardBar = SmallBar(b, a, root.get(), {90.0f, 10.0f}, 380.0f);
    Object* clock = ViewBuilder::Box(root.get(), "Clock", {-340.0f, -98.0f}, {200.0f, 50.0f});
    Deco(clock, Color::FromRgb(0x5a3a1e, 0.9f), 25.0f);
    // The countdown sits on the lower edge of the round button. The tab keeps its labels in a
    // list, so another one can be added here without changing the class.
    tab->timeTexts.push_back(Caption(clock, "Time", {0.0f, 0.0f}, {190.0f, 44.0f}, "", 34.0f, Color::White()));
    tab->LiveOps = a.LiveOps;
    tab->TimeMachineTick = a.TimeMachineTick;
    return root;
}

// ---- Level-complete page ----

std::unique_ptr<Object> BuildLevelComplete(const LiveOpsViewAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = std::make_unique<Object>("EventLevelComplete");
    // Unlike the two tab pages, the root gets no anchors here, so its placement and size are left
    // to the code that hosts it.
    root->SetIsRect(true);
    auto* page = root->AddComponent<EventLevelComplete>();
    // Both components live on the same root. The page itself needs just the handler and the bar,
    // while the handler gets the buttons, labels, ad and purchase pointers.
    auto* handler = root->AddComponent<EventRewardHandler>();
    page->eventRewardHandler = handler;
    handler->LiveOps = a.LiveOps;
    handler->pageObject = root.get();
    handler->Sounds = a.Sounds;
    handler->IsMusicEnabled = a.SoundEnabled;
    handler->IAPEvent = a.EventIAPShow;
    handler->PlacementKey = a.PlacementKey;
    handler->RewardedAd = a.RewardedAd;

    Object* plate = ViewBuilder::Fill(root.get(), "Plate");
    Deco(plate, Color::FromRgb(0x7d3fa6, 0.92f), 50.0f)->SetOutline(4.0f, Color::FromRgb(0xf2ef00));
    page->collectTileSmallRewardBar = SmallBar(b, a, root.get(), {-40.0f, 0.0f}, 420.0f);
    // The bar must exist before these lines, because the handler borrows the bar's own tile and
    // count label. Both components then point at the same label, so a text set by one replaces the
    // other's.
    handler->smallBar = page->collectTileSmallRewardBar;
    handler->tileImage = page->collectTileSmallRewardBar->tileImage;
    handler->tileCountTxt = page->collectTileSmallRewardBar->targetText;
    handler->collectedTilesTxt = Caption(root.get(), "Collected", {-340.0f, 60.0f}, {140.0f, 50.0f}, "", 40.0f, Gold);

    Engine::Button* doubleTiles =
        b.Button(root.get(), "DoubleTilesButton", {330.0f, 0.0f}, {190.0f, 120.0f}, "button_blue");
    Object* film = ViewBuilder::Box(doubleTiles->GetObject(), "Film", {-50.0f, 6.0f}, {60.0f, 60.0f});
    b.Emoji(film, "1f3ac")->SetRaycastTarget(false);
    handler->DoubleTileText =
        Caption(doubleTiles->GetObject(), "Label", {30.0f, 6.0f}, {110.0f, 70.0f}, "X2", 44.0f, Color::White());
    handler->doubleTileBtn = doubleTiles;
    handler->doubleTileBtnObject = doubleTiles->GetObject();
    // Starts hidden. The handler has both the button and its object, one for the press and one for
    // showing it.
    doubleTiles->GetObject()->SetActive(false);

    Object* flights = ViewBuilder::Box(root.get(), "Flights", {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* visual = flights->AddComponent<LiveOpsLevelCompleteVisualization>();
    visual->LiveOps = a.LiveOps;
    visual->animationSo = nullptr;
    visual->Sounds = a.Sounds;
    visual->bar = page->collectTileSmallRewardBar;
    // Falls on the small bar's tile: the bar is centred at -40 and 420 wide, so the tile's centre
    // is at -260 and it covers -320 to -200. Moving or resizing the bar means moving this point
    // too.
    Object* target = ViewBuilder::Box(flights, "Target", {-290.0f, 0.0f}, {10.0f, 10.0f});
    Object* spawn = ViewBuilder::Box(flights, "Spawn", {0.0f, 700.0f}, {10.0f, 10.0f});
    visual->targetRect = target;
    visual->spawnRect = spawn;
    Object* count = ViewBuilder::Box(root.get(), "Count", {0.0f, 130.0f}, {160.0f, 90.0f});
    Deco(count, Festive, 45.0f);
    visual->itemCountText = Caption(count, "Number", {0.0f, 0.0f}, {140.0f, 80.0f}, "", 56.0f, Color::White());
    visual->countContainerRect = count;
    // Scaled to nothing instead of being deactivated, so the object stays active and can grow into
    // view. The depth scale stays at 1.
    count->SetLocalScale({0.0f, 0.0f, 1.0f});
    handler->tileCollection = visual;

    // Much larger than the popup's 1080 by 1920, so it covers the screen although its parent is
    // only a part of it. It is invisible but takes taps, so it starts inactive and must be
    // switched off again after use, or the screen would stop responding.
    Object* blocker = ViewBuilder::Box(root.get(), "InputBlocker", {0.0f, 0.0f}, {2400.0f, 4000.0f});
    ViewBuilder::Solid(blocker, Color::Clear());
    blocker->SetActive(false);
    handler->fullScreenInputBlocker = blocker;

    // The reward popup covers the whole screen; the page moves it to the screen's root when it runs.
    Object* popup = ViewBuilder::Box(root.get(), "RewardPopup", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    ViewBuilder::Solid(ViewBuilder::Fill(popup, "Dim"), Color(0.1f, 0.07f, 0.04f, 0.7f));
    popup->AddComponent<Engine::CanvasGroup>();
    auto* reward = popup->AddComponent<EventRewardCollectionView>();
    Object* glow = ViewBuilder::Box(popup, "Glow", {0.0f, 280.0f}, {700.0f, 700.0f});
    b.Art(glow, "radial_glow")->SetRaycastTarget(false);
    Caption(popup, "Heading", {0.0f, 640.0f}, {900.0f, 120.0f}, "STEP COMPLETE!", 84.0f, Gold);
    // The popup's top edge is at 960 and this container's lower edge at 1040, so the reward starts
    // above the popup, out of sight.
    Object* container = ViewBuilder::Box(popup, "RewardContainer", {0.0f, 1200.0f}, {320.0f, 320.0f});
    reward->rewardContainerRect = container;
    reward->rewardImage = Blank(container, "Icon", {0.0f, 20.0f}, {260.0f, 260.0f});
    reward->rewardText = Caption(container, "Amount", {0.0f, -170.0f}, {320.0f, 100.0f}, "", 80.0f, Color::White());
    reward->collectBtn =
        b.Button(popup, "CollectButton", {0.0f, -300.0f}, {520.0f, 170.0f}, "button_green", "COLLECT", 66.0f);
    Engine::Button* doubleReward =
        b.Button(popup, "DoubleRewardButton", {0.0f, -500.0f}, {520.0f, 170.0f}, "button_blue");
    Caption(doubleReward->GetObject(), "Label", {50.0f, 8.0f}, {360.0f, 100.0f}, "DOUBLE IT", 58.0f, Color::White());
    Object* film2 = ViewBuilder::Box(doubleReward->GetObject(), "Film", {-180.0f, 8.0f}, {90.0f, 90.0f});
    b.Emoji(film2, "1f3ac")->SetRaycastTarget(false);
    reward->doubleRewardBtn = doubleReward;
    // The object is kept beside the button so that the offer can be hidden as a whole, film icon
    // and label included.
    reward->doubleRewardObject = doubleReward->GetObject();
    reward->LiveOps = a.LiveOps;
    reward->RewardHandler = a.RewardHandler;
    reward->PlacementKey = a.PlacementKey;
    reward->RewardedAd = a.RewardedAd;
    reward->Sounds = a.Sounds;
    // The same height as the glow, so the reward comes to rest in front of it. Move both together.
    reward->_rewardFinalY = 280.0f;
    // Switched off only after it has been fully built. The handler keeps a pointer to the view
    // inside, which is how the popup is reached while it is hidden.
    popup->SetActive(false);
    handler->eventRewardCollection = reward;
    return root;
}

// ---- In-level visual ----

std::unique_ptr<Object> BuildInLevel(const LiveOpsViewAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot("LiveOpsInGameVisual", 150, "TutorialLayer");
    auto* visual = root->AddComponent<LiveOpsRewardVisualization>();
    // Anchored to the left edge at mid-height. Centred at -250 and 300 wide, it reaches only to
    // -100, so it starts fully off the screen and has to be moved in.
    Object* floaterObject = ViewBuilder::Box(root.get(), "Floater", {-250.0f, 420.0f}, {300.0f, 150.0f}, {0.0f, 0.5f});
    Deco(floaterObject, Color::FromRgb(0x7d3fa6, 0.92f), 40.0f)->SetOutline(4.0f, Color::FromRgb(0xf2ef00));
    auto* floater = floaterObject->AddComponent<LiveOpsInGameFloater>();
    floater->floaterRect = floaterObject;
    floater->LiveOps = a.LiveOps;
    Engine::Image* bg = nullptr;
    floater->floaterImg = EventTileIcon(b, floaterObject, "Tile", {-80.0f, 0.0f}, 110.0f, &bg);
    // The labels stand at 40, 0 and -40. The lowest, index 2, is the prominent one, gold and at
    // size 44, while the two above it are at size 30 in white at 0.6 opacity.
    for (size_t i = 0; i < 3; ++i) {
        floater->NotificationText[i] =
            Caption(floaterObject, "Count" + std::to_string(i), {70.0f, 40.0f - 40.0f * static_cast<float>(i)},
                    {130.0f, 44.0f}, "", i == 2 ? 44.0f : 30.0f, i == 2 ? Gold : Color(1.0f, 1.0f, 1.0f, 0.6f));
    }
    floaterObject->SetActive(false);
    visual->floater = floater;
    // The target is the floater itself and not a fixed point, so it stays right while the floater
    // moves.
    visual->targetRect = floaterObject;
    visual->LiveOps = a.LiveOps;
    visual->animationSo = a.Animation;
    visual->OnTileCollect = a.OnTileCollect;
    visual->Sounds = a.Sounds;
    return root;
}

} // namespace

// The callbacks read the assets through this address each time they run. The caller must therefore
// keep the struct alive and must not pass a temporary, which the const reference would accept. A
// pointer changed in the struct later is picked up by the next screen built, not by those already
// made.
void RegisterLiveOpsTemplates(Engine::TemplateFactory& templates, const LiveOpsViewAssets& assets) {
    const LiveOpsViewAssets* a = &assets;
    // Each call of a callback builds a separate tree and hands over its ownership. The name is the
    // key the template is registered under, so renaming one here also means changing the code that
    // asks for it.
    templates.Register("EventInviteView", [a]() { return BuildInvite(*a); });
    templates.Register("EventEndView", [a]() { return BuildThankYou(*a); });
    templates.Register("EventRewardView", [a]() { return BuildRewardList(*a); });
    templates.Register("LiveOpsEventTab", [a]() { return BuildEventsTab(*a); });
    templates.Register("LiveOpsMainTab", [a]() { return BuildMainTab(*a); });
    templates.Register("EventLevelComplete", [a]() { return BuildLevelComplete(*a); });
    templates.Register("LiveOpsInGameVisual", [a]() { return BuildInLevel(*a); });
}

} // namespace QM::LiveOps
