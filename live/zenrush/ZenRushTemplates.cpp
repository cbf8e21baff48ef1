/*
 * Builds two object trees in code: the Zen Rush invite popup and the event icon for the home page.
 * Each builder lays out the widgets, adds the components that drive them, and copies the shared
 * config, timer and events from the assets into those components. The countdown text in both trees
 * is driven by the same kind of timer component, fed by one tick event. Registration only stores
 * lambdas, which build a fresh tree from the assets whenever they run.
 */
#include "live/zenrush/ZenRushTemplates.h"

#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "live/zenrush/ZenRushViews.h"
#include "live/zenrush/ZenRushWeekdayConfig.h"
#include "shell/widgets/ViewBuilder.h"

namespace QM::ZenRush {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

constexpr Color Ink = Color::FromRgb(0x5a3a1e);
constexpr Color Calm = Color::FromRgb(0x3f7d9c);

// The text may shrink to half the requested font to fit its box, so a longer text set later, such
// as "ACTIVATED" in place of "START", still has room to adapt.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, true);
    label->SetBestFit(true, font * 0.5f);
    return label;
}

// Purely decorative: raycasts are off so that taps pass through to whatever lies beneath, such as
// the button under the heart. It returns the object and not the image, because callers move it,
// hide it or hang children on it.
Object* Icon(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
             const std::string& art) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Image* image = b.Art(o, art);
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return o;
}

std::unique_ptr<Object> BuildInvite(const ZenRushViewAssets& a) {
    // Used without a null check here and in BuildIcon, so Views must be set before either template
    // is built.
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot("ZenRushView", 210);
    ViewBuilder::Solid(ViewBuilder::Fill(root.get(), "Dim"), Color(0.05f, 0.08f, 0.12f, 0.6f));
    auto* view = root->AddComponent<ZenRushInviteView>();
    Object* panel = ViewBuilder::Box(root.get(), "Panel", {0.0f, 0.0f}, {900.0f, 1200.0f});
    b.Art(panel, "panel", true);
    Object* ribbon = Icon(b, panel, "Ribbon", {0.0f, 600.0f}, {760.0f, 200.0f}, "panel_header");
    Caption(ribbon, "Title", {0.0f, 22.0f}, {560.0f, 100.0f}, "ZEN RUSH", 66.0f, Color::White());
    Caption(panel, "Subtitle", {0.0f, 420.0f}, {780.0f, 80.0f}, "Today's gift: play without limits!", 46.0f, Ink);
    // Created before the two gift icons so that it lies behind them.
    Object* glow = Icon(b, panel, "Glow", {0.0f, 170.0f}, {520.0f, 520.0f}, "radial_glow");
    (void)glow;
    // The lives and no-ads icons sit side by side at -120 and 130. The view later hides one of
    // them when the event grants just the other gift.
    view->LivesIcon = Icon(b, panel, "Lives", {-120.0f, 180.0f}, {230.0f, 210.0f}, "heart_infinite");
    Object* noAds = ViewBuilder::Box(panel, "NoAds", {130.0f, 180.0f}, {200.0f, 200.0f});
    b.Emoji(noAds, "1f6ab")->SetRaycastTarget(false);
    view->NoAdsIcon = noAds;
    // Left empty here, like the time and duration captions, because the view fills it from the
    // active event.
    view->GrantsText = Caption(panel, "Grants", {0.0f, -30.0f}, {780.0f, 80.0f}, "", 48.0f, Calm);
    Object* clock = ViewBuilder::Box(panel, "Clock", {0.0f, -140.0f}, {380.0f, 74.0f});
    ViewBuilder::Solid(clock, Color::FromRgb(0x5a3a1e, 0.85f), 37.0f)->SetRaycastTarget(false);
    Object* clockIcon = ViewBuilder::Box(clock, "Icon", {-140.0f, 0.0f}, {54.0f, 54.0f});
    b.Emoji(clockIcon, "23f0")->SetRaycastTarget(false);
    view->TimerText = Caption(clock, "Time", {20.0f, 0.0f}, {280.0f, 62.0f}, "", 44.0f, Color::White());
    Engine::Button* start = b.Button(panel, "StartButton", {0.0f, -420.0f}, {560.0f, 170.0f}, "button_green");
    view->StartText =
        Caption(start->GetObject(), "Label", {0.0f, 8.0f}, {460.0f, 110.0f}, "START", 70.0f, Color::White());
    view->StartButton = start;
    view->CloseButton = b.Button(panel, "CloseButton", {390.0f, 560.0f}, {118.0f, 118.0f}, "icon_close");
    // The heart's flight to the lives counter of the menu header.
    Object* overlay = ViewBuilder::Fill(root.get(), "Overlay");
    // The fill itself is fully opaque; how dark it looks is set by the canvas group's alpha alone.
    ViewBuilder::Solid(overlay, Color(0.0f, 0.0f, 0.0f, 1.0f));
    view->Overlay = overlay->AddComponent<Engine::CanvasGroup>();
    // The overlay covers the whole popup, so at rest it must be both transparent and open to
    // raycasts, or it would swallow taps meant for the buttons.
    view->Overlay->SetAlpha(0.0f);
    view->Overlay->SetBlocksRaycasts(false);
    // The duration text and the heart hang on the root and come after the overlay, so they stay
    // above the darkening and do not scale with the panel.
    view->DurationText = Caption(root.get(), "Duration", {0.0f, 220.0f}, {600.0f, 110.0f}, "", 90.0f, Color::White());
    Object* heart = Icon(b, root.get(), "Heart", {0.0f, 0.0f}, {260.0f, 236.0f}, "heart_infinite");
    heart->SetActive(false);
    view->Heart = heart;
    // Markers for the heart's flight, in flying order. They share the heart's parent, so their
    // anchored positions can be used for the heart as they are.
    for (Vec2 p : {Vec2{-200.0f, 300.0f}, Vec2{120.0f, 700.0f}, Vec2{250.0f, 860.0f}}) {
        view->Path.push_back(ViewBuilder::Box(root.get(), "PathPoint", p, {10.0f, 10.0f}));
    }
    view->Panel = panel;
    view->Config = a.Config;
    view->Timer = a.Timer;
    view->Visual = a.Visual;
    view->ShowFloater = a.ShowFloater;
    view->Sounds = a.Sounds;
    view->State = a.State;
    // The view and this component write to the same caption: the view when it refreshes, this one
    // on the tick event.
    auto* timer = clock->AddComponent<ZenRushTimerVisualisation>();
    timer->TimerText = view->TimerText;
    timer->TimerTick = a.TimeMachineTick;
    timer->Timer = a.Timer;
    return root;
}

std::unique_ptr<Object> BuildIcon(const ZenRushViewAssets& a) {
    const ViewBuilder& b = *a.Views;
    // A bare rect object and not a canvas root, as the icon is meant to be placed inside another
    // page.
    auto root = std::make_unique<Object>("ZenRushEventIcon");
    root->SetIsRect(true);
    // Both anchors at (0, 0.5) pin the icon to the middle of its parent's left edge. With a
    // centred pivot, the offset 110 and width 180 make it span 20 to 200 from that edge.
    root->Rect().anchorMin = root->Rect().anchorMax = {0.0f, 0.5f};
    root->Rect().anchoredPosition = {110.0f, 120.0f};
    root->Rect().sizeDelta = {180.0f, 220.0f};
    // Sits on the root and not on the tap button, because it switches the button off. On the
    // button it would disable itself and could not show the button again.
    auto* icon = root->AddComponent<ZenRushEventIcon>();
    Engine::Button* tap = b.Button(root.get(), "TapButton", {0.0f, 20.0f}, {170.0f, 170.0f}, "button_round");
    Icon(b, tap->GetObject(), "Heart", {0.0f, 6.0f}, {120.0f, 110.0f}, "heart_infinite");
    // A child of the tap button, so hiding the button hides the countdown too.
    Object* timerObject = ViewBuilder::Box(tap->GetObject(), "Timer", {0.0f, -95.0f}, {180.0f, 50.0f});
    ViewBuilder::Solid(timerObject, Color::FromRgb(0x3f7d9c, 0.92f), 25.0f)->SetRaycastTarget(false);
    auto* timer = timerObject->AddComponent<ZenRushTimerVisualisation>();
    timer->TimerText = Caption(timerObject, "Time", {0.0f, 0.0f}, {170.0f, 44.0f}, "", 34.0f, Color::White());
    timer->TimerTick = a.TimeMachineTick;
    timer->Timer = a.Timer;
    icon->TapButton = tap;
    icon->TimerObject = timerObject;
    icon->Config = a.Config;
    icon->Timer = a.Timer;
    icon->TimeMachineTick = a.TimeMachineTick;
    return root;
}

} // namespace

void RegisterZenRushTemplates(Engine::TemplateFactory& templates, const ZenRushViewAssets& assets) {
    // Both lambdas keep this address, so the assets must outlive the templates; later changes to
    // the fields reach the next build.
    const ZenRushViewAssets* a = &assets;
    templates.Register("ZenRushView", [a]() { return BuildInvite(*a); });
    templates.Register("ZenRushEventIcon", [a]() { return BuildIcon(*a); });
}

} // namespace QM::ZenRush
