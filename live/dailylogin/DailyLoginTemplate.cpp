/*
 * Builds the daily reward popup: a dimmed canvas holding a panel with a day strip, today's reward,
 * three streak chests and two buttons. Registration stores a function that runs Build. Build lays
 * out the objects, gives DailyLoginView the parts that change, and finally copies the asset
 * pointers into it. Day numbers and the coin amount start as empty texts. The builder in the
 * assets is used unchecked, so it has to be set before a popup is built.
 */
#include "live/dailylogin/DailyLoginTemplate.h"

#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "live/dailylogin/DailyLoginView.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::Meta {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

constexpr Color Ink = Color::FromRgb(0x5a3a1e);
constexpr Color Leaf = Color::FromRgb(0x3f7d2c);

// Makes a centred label in a box of its own. Best fit may shrink the text to half the given size,
// so the title at 84 can go down to 42.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, true);
    label->SetBestFit(true, font * 0.5f);
    return label;
}

// Places a picture that keeps its proportions and takes no touches, so it cannot block a control
// beneath it.
Engine::Image* Picture(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
                       const std::string& art) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Image* image = b.Art(o, art);
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return image;
}

// The caller owns the returned tree. The view component sits on its root and holds plain pointers
// to parts inside it.
std::unique_ptr<Object> Build(const DailyLoginViewAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot("DailyLoginView", 220);
    ViewBuilder::Solid(ViewBuilder::Fill(root.get(), "Dim"), Color(0.1f, 0.07f, 0.04f, 0.6f));
    auto* view = root->AddComponent<DailyLoginView>();
    // The panel is drawn at full size and shown at 0.77 of it.
    Object* panel = ViewBuilder::Box(root.get(), "Panel", {0.0f, 0.0f}, {1160.0f, 1700.0f});
    b.Art(panel, "panel", true);
    Object* ribbon = Picture(b, panel, "Ribbon", {0.0f, 840.0f}, {1000.0f, 260.0f}, "panel_header")->GetObject();
    Caption(ribbon, "Title", {0.0f, 28.0f}, {700.0f, 120.0f}, "DAILY REWARD", 84.0f, Color::White());

    // The day strip: two days before, today, two after.
    const float xs[4] = {-440.0f, -230.0f, 230.0f, 440.0f};
    // Indexes 0 and 1 become Before0 and Before1, 2 and 3 become After0 and After1, so the view's
    // strip runs from the earliest day to the latest. The inner boxes end at x -140 and 140, which
    // leaves room for today's wider box from -115 to 115.
    for (size_t i = 0; i < 4; ++i) {
        Object* day = ViewBuilder::Box(panel, i < 2 ? "Before" + std::to_string(i) : "After" + std::to_string(i - 2),
                                       {xs[i], 520.0f}, {180.0f, 200.0f});
        ViewBuilder::Solid(day, Color::FromRgb(0xfff6e2), 30.0f)->SetOutline(4.0f, Color::FromRgb(0xe3c899));
        auto* dv = day->AddComponent<DayView>();
        dv->dayText = Caption(day, "DayTxt", {0.0f, 50.0f}, {160.0f, 50.0f}, "", 40.0f, Ink);
        dv->dayNumberText = Caption(day, "DayNumberTxt", {0.0f, -20.0f}, {160.0f, 90.0f}, "", 72.0f, Ink);
        Object* tick = ViewBuilder::Box(day, "TickImage", {55.0f, -70.0f}, {70.0f, 70.0f});
        b.Emoji(tick, "2705")->SetRaycastTarget(false);
        dv->tickImage = tick;
        view->strip[i] = dv;
    }
    Object* today = ViewBuilder::Box(panel, "Today", {0.0f, 520.0f}, {230.0f, 250.0f});
    ViewBuilder::Solid(today, Color::FromRgb(0xffd95a), 36.0f)->SetOutline(6.0f, Color::FromRgb(0xc8861e));
    view->dayLabelTxt = Caption(today, "DayLabel", {0.0f, 70.0f}, {200.0f, 60.0f}, "DAY", 50.0f, Ink);
    view->currentDayText = Caption(today, "Day", {0.0f, -20.0f}, {200.0f, 120.0f}, "", 100.0f, Ink);
    view->currentDayRect = today;

    // Today's reward.
    Object* glow = ViewBuilder::Box(panel, "Glow", {0.0f, 150.0f}, {600.0f, 600.0f});
    b.Art(glow, "radial_glow")->SetRaycastTarget(false);
    view->rewardImage = Picture(b, panel, "Reward", {0.0f, 160.0f}, {330.0f, 330.0f}, "coin");
    view->coinRewardText = Caption(panel, "Coins", {0.0f, -60.0f}, {400.0f, 110.0f}, "", 96.0f, Ink);
    // The reward picture starts as a coin; with these sprites the view can switch between the coin
    // and a chest.
    view->coinSprite = b.ArtSprite("coin");
    view->chestSprites = {b.ArtSprite("chest_wood"), b.ArtSprite("chest_silver"), b.ArtSprite("chest_gold")};

    // The milestones of this stretch of days.
    Caption(panel, "Milestones", {0.0f, -190.0f}, {900.0f, 70.0f}, "STREAK CHESTS", 52.0f, Leaf);
    const float mx[3] = {-330.0f, 0.0f, 330.0f};
    for (size_t i = 0; i < 3; ++i) {
        Object* slot = ViewBuilder::Box(panel, "Milestone" + std::to_string(i + 1), {mx[i], -360.0f}, {280.0f, 260.0f});
        Object* chestObject = ViewBuilder::Box(slot, "Chest", {0.0f, 20.0f}, {640.0f, 560.0f});
        Object* sparkle = ViewBuilder::Box(chestObject, "Effect", {0.0f, 0.0f}, {700.0f, 700.0f});
        b.Art(sparkle, "radial_glow")->SetRaycastTarget(false);
        auto* chest = chestObject->AddComponent<ChestView>();
        chest->chestImage = b.Art(chestObject, "chest_wood");
        chest->chestImage->SetRaycastTarget(false);
        chest->chestImage->SetPreserveAspect(true);
        chest->particles = sparkle;
        Object* tick = ViewBuilder::Box(chestObject, "TickImg", {220.0f, -200.0f}, {200.0f, 200.0f});
        b.Emoji(tick, "2705")->SetRaycastTarget(false);
        chest->tickImage = tick;
        // Closed and open sprites are listed in the same order, wood, silver, gold, so one index
        // picks a matching pair.
        chest->closed = {b.ArtSprite("chest_wood"), b.ArtSprite("chest_silver"), b.ArtSprite("chest_gold")};
        chest->open = {b.ArtSprite("chest_wood_open"), b.ArtSprite("chest_silver_open"),
                       b.ArtSprite("chest_gold_open")};
        view->chests[i] = chest;
        view->dayTexts[i] = Caption(slot, "DayTxt", {0.0f, -110.0f}, {260.0f, 60.0f}, "", 44.0f, Ink);
    }

    // The two buttons are 420 wide and centred at -220 and 220, which leaves a gap of 20 between
    // them.
    view->claimRewardButton =
        b.Button(panel, "ClaimButton", {-220.0f, -650.0f}, {420.0f, 170.0f}, "button_green", "CLAIM", 70.0f);
    // This button is made without a caption. Its X2 label is added separately and shifted to the
    // right, because the film picture takes the left side.
    Engine::Button* doubleButton = b.Button(panel, "DoubleButton", {220.0f, -650.0f}, {420.0f, 170.0f}, "button_blue");
    Caption(doubleButton->GetObject(), "Label", {40.0f, 8.0f}, {300.0f, 100.0f}, "X2", 70.0f, Color::White());
    Object* film = ViewBuilder::Box(doubleButton->GetObject(), "Film", {-120.0f, 8.0f}, {100.0f, 100.0f});
    // The film lies on top of the button and must not catch the press meant for it.
    b.Emoji(film, "1f3ac")->SetRaycastTarget(false);
    view->doubleRewardButton = doubleButton;
    view->doubleRewardObject = doubleButton->GetObject();

    view->dailyRewardPanel = panel;
    // The pointers are copied as they stand now, so a popup built before the assets are filled
    // would keep the nulls.
    view->LoginSystem = a.LoginSystem;
    view->State = a.State;
    view->RewardHandler = a.RewardHandler;
    view->RewardedAd = a.RewardedAd;
    view->ShowStarChestEvent = a.ShowStarChestEvent;
    view->Sounds = a.Sounds;
    return root;
}

} // namespace

// Only the address of the assets is kept. Fields filled after registration are therefore seen by
// later builds, and the assets must outlive the registered function.
void RegisterDailyLoginTemplate(Engine::TemplateFactory& templates, const DailyLoginViewAssets& assets) {
    const DailyLoginViewAssets* a = &assets;
    templates.Register("DailyLoginView", [a]() { return Build(*a); });
}

} // namespace QM::Meta
