/*
 * Builds the spin wheel popup in code and registers the builder under the name "SpinWheelView".
 * Build creates the object tree from back to front, adds the view, controller and ring components,
 * and stores pointers to the finished widgets in the controller. Shared objects such as counters,
 * sounds, events and the ad come from the assets struct and are copied into the controller at the
 * end. Nothing is built at registration: the registered lambda reads the assets each time it runs.
 */
#include "live/spinwheel/SpinWheelTemplate.h"

#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "live/spinwheel/SpinWheel.h"
#include "shell/widgets/ViewBuilder.h"

#include <cmath>

namespace QM::SpinWheel {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

constexpr Color Ink = Color::FromRgb(0x5a3a1e);

// The text shrinks to fit its box, down to half the requested size: a caption asked for at 72 may
// go down to 36. Returns the label, so a caller can keep it and change its text later.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font,
                      Color color) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, true);
    label->SetBestFit(true, font * 0.5f);
    return label;
}

// Segments run clockwise from the top in steps of 30 degrees. With radius 330, segment 0 lands at
// (0, 330), and segment 3 has angle 90 - 90 = 0 and lands at (330, 0).
Vec2 OnRing(int segment, float radius) {
    // Segment i sits at the pointer (the top) when the ring is turned by i segments.
    const float degrees = 90.0f - 30.0f * static_cast<float>(segment);
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::cos(r) * radius, std::sin(r) * radius};
}

// The caller receives ownership of the root. The widget pointers stored in the components point
// into this same tree, so they must not be used after it is gone.
std::unique_ptr<Object> Build(const SpinWheelViewAssets& a) {
    // Dereferenced without a check, so Views must be set before the template is first built.
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot("SpinWheelView", 210);
    ViewBuilder::Solid(ViewBuilder::Fill(root.get(), "Dim"), Color(0.1f, 0.07f, 0.04f, 0.65f));
    auto* view = root->AddComponent<SpinWheelView>();
    Object* panel = ViewBuilder::Box(root.get(), "Panel", {0.0f, 0.0f}, {1000.0f, 1500.0f});
    b.Art(panel, "panel", true);
    view->Panel = panel;
    Object* ribbon = ViewBuilder::Box(panel, "Ribbon", {0.0f, 730.0f}, {800.0f, 210.0f});
    b.Art(ribbon, "panel_header")->SetRaycastTarget(false);
    Caption(ribbon, "Title", {0.0f, 22.0f}, {600.0f, 100.0f}, "SPIN & WIN", 70.0f, Color::White());
    auto* system = root->AddComponent<SpinWheelSystem>();

    Object* wheels = ViewBuilder::Box(panel, "Wheels", {0.0f, 140.0f}, {900.0f, 900.0f});
    system->WheelsObject = wheels;
    // The outer ring: the kind of reward.
    Object* outer = ViewBuilder::Box(wheels, "Outer", {0.0f, 0.0f}, {860.0f, 860.0f});
    // The radius is half the side of the box, 430 of 860, which rounds the square into a disc. The
    // segments, the inner ring and the hub follow the same rule, so resize both numbers together.
    ViewBuilder::Solid(outer, Color::FromRgb(0xf4b63a), 430.0f)->SetOutline(12.0f, Color::FromRgb(0xc8861e));
    // The position in this list is the segment number, so it has to match the outer prize table
    // entry by entry. Otherwise the ring would stop on a picture that differs from the prize
    // given.
    const char* icons[12] = {"icon_shuffle", "icon_magnet", "icon_magnet", "icon_undo", "coin_stack", "icon_undo",
                             "icon_shuffle", "icon_undo",   "icon_undo",   "icon_undo", "coin",       "icon_shuffle"};
    for (int i = 0; i < 12; ++i) {
        Object* slice = ViewBuilder::Box(outer, "Segment" + std::to_string(i), OnRing(i, 330.0f), {120.0f, 120.0f});
        // Odd and even segments alternate between two shades, which keeps neighbours apart; with
        // twelve segments the pattern also closes without two equal ones side by side.
        ViewBuilder::Solid(slice, i % 2 ? Color::FromRgb(0xfff6e2) : Color::FromRgb(0xffe9a3), 60.0f)
            ->SetRaycastTarget(false);
        Object* icon = ViewBuilder::Box(slice, "Icon", {0.0f, 0.0f}, {90.0f, 90.0f});
        b.Art(icon, icons[i])->SetPreserveAspect(true);
        // Each slice is tilted against its place on the ring, so that it stands upright once it
        // reaches the pointer. Segment 3 is tilted by -90 degrees, and turning the ring by three
        // segments, +90, cancels that.
        slice->SetLocalRotation(-30.0f * static_cast<float>(i));
    }
    system->OuterSpinWheel = outer->AddComponent<SpinWheel>();
    // With their own settings the outer ring turns for 4 seconds and the inner one for 3 in the
    // opposite direction, so if both start together the multiplier settles a second before the
    // prize.
    system->OuterSpinWheel->timeDuration = 4.0f;
    // The inner ring: the multiplier.
    Object* inner = ViewBuilder::Box(wheels, "Inner", {0.0f, 0.0f}, {440.0f, 440.0f});
    ViewBuilder::Solid(inner, Color::FromRgb(0x3f7d2c), 220.0f)->SetOutline(10.0f, Color::FromRgb(0x2a5a1e));
    for (int i = 0; i < 12; ++i) {
        // The label is read from the prize table itself, so the number on the ring cannot differ
        // from the table.
        Engine::Text* label =
            Caption(inner, "Multiplier" + std::to_string(i), OnRing(i, 165.0f), {90.0f, 60.0f},
                    "x" + std::to_string(SpinWheelSystem::InnerPrizes[static_cast<size_t>(i)]), 40.0f, Color::White());
        label->GetObject()->SetLocalRotation(-30.0f * static_cast<float>(i));
    }
    system->InnerSpinWheel = inner->AddComponent<SpinWheel>();
    system->InnerSpinWheel->timeDuration = 3.0f;
    system->InnerSpinWheel->spinDirection = -1;
    Object* hub = ViewBuilder::Box(wheels, "Hub", {0.0f, 0.0f}, {140.0f, 140.0f});
    ViewBuilder::Solid(hub, Color::FromRgb(0xfff6e2), 70.0f)->SetOutline(8.0f, Color::FromRgb(0xc8861e));
    // The pointer hangs on the wheels box and not on a ring, so it stays still while the rings
    // turn. At 455 its centre lies just outside the outer ring's radius of 430.
    Object* pointer = ViewBuilder::Box(wheels, "Pointer", {0.0f, 455.0f}, {110.0f, 110.0f});
    b.Emoji(pointer, "1f53b")->SetRaycastTarget(false);

    Engine::Button* play = b.Button(panel, "PlayButton", {0.0f, -480.0f}, {520.0f, 170.0f}, "button_green");
    // Shifted left to leave room for the ad caption: this box spans -190 to 110 and the ad box 110
    // to 230, so the two meet without overlapping.
    Caption(play->GetObject(), "Label", {-40.0f, 8.0f}, {300.0f, 100.0f}, "SPIN", 72.0f, Color::White());
    system->PlayButtonAdText =
        Caption(play->GetObject(), "Ad", {170.0f, 8.0f}, {120.0f, 80.0f}, "AD", 48.0f, Color::FromRgb(0xfff6e2));
    system->PlayButton = play;
    Object* hand = ViewBuilder::Box(panel, "TutorialHand", {160.0f, -580.0f}, {150.0f, 150.0f});
    b.Emoji(hand, "1f446")->SetRaycastTarget(false);
    system->TutorialHand = hand;
    system->CloseButton = b.Button(panel, "CloseButton", {430.0f, 690.0f}, {118.0f, 118.0f}, "icon_close");

    // This box covers the place of the play button: it spans -600 to -160 in height, the button
    // -565 to -395. It is added later so that it lies on top when shown.
    Object* reward = ViewBuilder::Box(panel, "Reward", {0.0f, -380.0f}, {800.0f, 440.0f});
    ViewBuilder::Solid(reward, Color::FromRgb(0xfff6e2, 0.97f), 50.0f)->SetOutline(6.0f, Color::FromRgb(0xf4b63a));
    Object* glow = ViewBuilder::Box(reward, "Particles", {-220.0f, 40.0f}, {300.0f, 300.0f});
    b.Art(glow, "radial_glow")->SetRaycastTarget(false);
    system->CollectionParticlesObject = glow;
    Object* rewardImage = ViewBuilder::Box(reward, "RewardImage", {-220.0f, 40.0f}, {200.0f, 200.0f});
    system->RewardImageTransform = rewardImage;
    system->RewardIcon = b.Art(rewardImage, "coin");
    system->RewardIcon->SetPreserveAspect(true);
    // Starts empty because the text depends on the drawn prize and multiplier.
    system->RewardText = Caption(reward, "RewardText", {130.0f, 60.0f}, {460.0f, 110.0f}, "", 72.0f, Ink);
    system->ClaimRewardButton =
        b.Button(reward, "ClaimButton", {130.0f, -110.0f}, {400.0f, 150.0f}, "button_green", "CLAIM", 64.0f);
    // Hidden only after its children are built and wired, so the popup opens without a reward on
    // display.
    reward->SetActive(false);
    system->SpinReward = reward;
    // The order must be hint, undo, shuffle, coin, as the array in the controller expects; the
    // hint uses the magnet picture.
    system->Icons = {b.ArtSprite("icon_magnet"), b.ArtSprite("icon_undo"), b.ArtSprite("icon_shuffle"),
                     b.ArtSprite("coin")};

    // From here on the shared objects are handed over as plain pointers. The popup does not own
    // them, and entries left null in the assets stay null in the controller.
    system->SpinWheelTutorial = a.SpinWheelTutorial;
    system->HintCount = a.Hint;
    system->ShuffleCount = a.Shuffle;
    system->UndoCount = a.Undo;
    system->CoinsCount = a.Coins;
    system->Sounds = a.Sounds;
    system->SpinWheelUsed = a.SpinWheelUsed;
    system->SpinWheelRvPressed = a.SpinWheelRvPressed;
    system->RewardedAd = a.RewardedAd;
    system->PlacementKey = a.PlacementKey;
    system->State = a.State;
    system->Timer = a.Timer;
    return root;
}

} // namespace

void RegisterSpinWheelTemplate(Engine::TemplateFactory& templates, const SpinWheelViewAssets& assets) {
    // The lambda keeps this pointer and not a copy, so the assets must outlive the registration.
    // In return, fields changed after registration are picked up by the next build.
    const SpinWheelViewAssets* a = &assets;
    templates.Register("SpinWheelView", [a]() { return Build(*a); });
}

} // namespace QM::SpinWheel
