/*
 * Builds the object tree of the gift-box popup in code and connects its components. Each of the
 * three boxes gets one set of widgets shared by three states, free, rewarded and second rewarded,
 * and a state machine that sends the box's tap to whichever state is current. The panel component
 * collects the boxes, the texts and the shared assets, and the continue button closes the popup
 * through it. Register stores only a builder, so the assets are read each time a popup is built.
 */
#include "meta/giftbox/GiftBoxTemplate.h"

#include "core/ui/UIView.h"
#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/giftbox/GiftBox.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ViewBuilder.h"

#include <string>

namespace QM::Meta {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

constexpr float BoxY = -40.0f;
// One x position for each box. Raising BoxCount without adding a value here would put the extra
// box at x 0, on top of the middle one.
constexpr float BoxX[GiftBoxTemplate::BoxCount] = {-330.0f, 0.0f, 330.0f};

// Best fit is switched on with half the requested size as its limit, so a caption of 70 passes 35.
// Raycasts are off so that the text does not take taps meant for the button beneath it.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
                      float font, Color color) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, true);
    label->SetBestFit(true, font * 0.5f);
    label->SetRaycastTarget(false);
    return label;
}

Object* Icon(const ViewBuilder& b, Object* parent, const std::string& name, const std::string& sprite) {
    Object* o = ViewBuilder::Box(parent, name, {0.0f, 0.0f}, {150.0f, 150.0f});
    // A name starting with "emoji/" goes to Emoji without those six characters; other names are
    // loaded as art.
    Engine::Image* image = sprite.rfind("emoji/", 0) == 0 ? b.Emoji(o, sprite.substr(6)) : b.Art(o, sprite);
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    // Icons start small and hidden, as does the amount text in RewardWidget; they are there for
    // Rewards to show when the box pays.
    o->SetLocalScale({0.3f, 0.3f, 1.0f});
    o->SetActive(false);
    return o;
}

Rewards* RewardWidget(const ViewBuilder& b, Object* box, const std::string& name) {
    Object* root = ViewBuilder::Box(box, name, {0.0f, 0.0f}, {300.0f, 300.0f});
    auto* rewards = root->AddComponent<Rewards>();
    // The order is a contract with Rewards: the coin first, then the icons in the order of
    // GiftBoxRewardType. Shuffle, for example, has the value 2 and so sits at index 3. A new
    // reward type needs its icon at the matching place.
    for (const char* sprite : {"coin", "emoji/1f9e9", "icon_magnet", "icon_shuffle", "icon_undo"}) {
        rewards->_rewardImages.push_back(Icon(b, root, std::string("Icon_") + sprite, sprite));
    }
    rewards->_value = Caption(root, "Value", {0.0f, 0.0f}, {200.0f, 70.0f}, "", 54.0f, ViewBuilder::Cream);
    rewards->_value->GetObject()->SetActive(false);
    return rewards;
}

std::unique_ptr<Object> Build(const GiftBoxAssets& a) {
    // Views is dereferenced at once, so the assets must have been filled before the first build.
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot(GiftBoxTemplate::Name, 300);
    Object* dim = ViewBuilder::Fill(root.get(), "Dim");
    ViewBuilder::Solid(dim, Color(0.08f, 0.05f, 0.03f, 0.72f));
    Object* panel = ViewBuilder::Fill(root.get(), "Panel");

    Object* ribbon = ViewBuilder::Box(panel, "Ribbon", {0.0f, 620.0f}, {820.0f, 210.0f});
    b.Art(ribbon, "panel_header")->SetRaycastTarget(false);
    Caption(ribbon, "Title", {0.0f, 22.0f}, {600.0f, 100.0f}, "GIFT BOXES", 70.0f, Color::White());
    Engine::Text* getReward =
        Caption(panel, "GetRewardText", {0.0f, 380.0f}, {900.0f, 90.0f}, "Pick a box!", 64.0f, ViewBuilder::Cream);

    Engine::Button* continueButton =
        b.Button(panel, "ContinueButton", {0.0f, -640.0f}, {560.0f, 170.0f}, "button_green", "CONTINUE", 62.0f);
    // Starts hidden; the panel holds this object as ContinueText.
    continueButton->GetObject()->SetActive(false);

    auto* boxPanel = root->AddComponent<GiftBoxPanel>();
    for (int i = 0; i < GiftBoxTemplate::BoxCount; ++i) {
        Object* box = ViewBuilder::Box(panel, "Box" + std::to_string(i), {BoxX[i], BoxY}, {300.0f, 340.0f});
        Object* glow = ViewBuilder::Box(box, "Glow", {0.0f, 160.0f}, {520.0f, 520.0f});
        b.Art(glow, "radial_glow")->SetRaycastTarget(false);
        glow->SetActive(false);
        Object* initial = ViewBuilder::Box(box, "Initial", {0.0f, 0.0f}, {280.0f, 280.0f});
        Engine::Image* boxImage = b.Art(initial, "gift_box");
        boxImage->SetPreserveAspect(true);
        boxImage->SetRaycastTarget(false);
        auto* boxAnimator = initial->AddComponent<Engine::Animator>();
        boxAnimator->SetController(a.BoxAnimation);
        Object* unselected = ViewBuilder::Box(box, "Unselected", {0.0f, 0.0f}, {260.0f, 260.0f});
        Engine::Image* dimBox = b.Art(unselected, "gift_box");
        dimBox->SetPreserveAspect(true);
        dimBox->SetRaycastTarget(false);
        dimBox->SetColor(Color(0.75f, 0.75f, 0.85f, 1.0f));
        // A child of the unselected image, so it stays hidden until that image is shown.
        Object* film = ViewBuilder::Box(unselected, "Video", {90.0f, -90.0f}, {110.0f, 110.0f});
        b.Emoji(film, "1f3ac")->SetRaycastTarget(false);
        unselected->SetActive(false);
        Object* label = ViewBuilder::Box(box, "InitialButton", {0.0f, -190.0f}, {240.0f, 90.0f});
        b.Art(label, "button_green", true)->SetRaycastTarget(false);
        Caption(label, "Caption", {0.0f, 4.0f}, {200.0f, 70.0f}, "OPEN", 48.0f, Color::White());
        Object* coinSpawn = ViewBuilder::Box(box, "CoinSpawn", {BoxX[i], BoxY + 120.0f}, {10.0f, 10.0f});

        auto* tap = box->AddComponent<Engine::Button>();
        // The fully transparent fill gives the button a surface across the whole 300 by 340 box.
        // The pictures and captions on the box have raycasts off, which leaves the tap to this one
        // button.
        ViewBuilder::Solid(box, Color(0.0f, 0.0f, 0.0f, 0.0f));
        Rewards* first = RewardWidget(b, box, "Rewards");
        Rewards* second = RewardWidget(b, box, "SecondReward");

        // All three states of a box receive the same widgets and the same button, so what one
        // state hides or disables is also changed for the others.
        auto fill = [&](BoxState* s) {
            s->_unselectedGiftBox = unselected;
            s->_initialGiftBox = initial;
            s->_initialButton = label;
            s->_giftBoxAnimator = boxAnimator;
            s->VibrationToggle = a.VibrationEnabled;
            s->_rewards = first;
            s->CoinSpawn = coinSpawn;
            s->CoinSpawnPosition = a.CoinSpawnPosition;
            s->FremiumReward = a.FremiumReward;
            s->PremiumReward = a.PremiumReward;
            s->IsPremiumUser = a.IsPremiumUser;
            s->GiftBoxSound = a.GiftBoxSound;
            s->Coins = a.Coins;
            s->GiftBoxButton = tap;
        };
        // Adds what only rewarded boxes need, after the common part. Both rewarded states share
        // the second reward widget, the glow and the ad.
        auto rewarded = [&](RewardedBoxState* s) {
            fill(s);
            s->_secondReward = second;
            s->_rewardButton = film;
            // Kept in the order of GiftBoxRewardType without Jigsaw, so Magnet, with the value 1,
            // is at index 0. Jigsaw has no counter in this array; its gift goes through
            // JigsawProgress.
            s->PowerUpAmount = {a.Magnets, a.Shuffles, a.Undos};
            s->JigsawProgress = a.JigsawProgress;
            s->Glow = glow;
            s->_rewardedAd = a.RewardedAd;
            s->_placementKey = a.PlacementKey;
        };
        auto* free = box->AddComponent<BoxState>();
        auto* rv = box->AddComponent<RewardedBoxState>();
        auto* rv2 = box->AddComponent<SecondRewardBoxState>();
        fill(free);
        rewarded(rv);
        rewarded(rv2);
        // The states form a chain from free to rewarded to second rewarded. The NextState of the
        // last one stays null, which marks its end.
        free->RewardedState = rv;
        rv->NextState = rv2;
        auto* machine = box->AddComponent<GiftBoxStateMachine>();
        machine->State = free;
        // The click goes to the machine and not to a state, so SetState can change what the next
        // tap opens without touching the listener. The captured pointer stays valid because the
        // button and the machine belong to the same box.
        tap->AddOnClick([machine] { machine->GiftBoxStateMachineOpen(); });
        // The three lists run in parallel: index i means the same box in each. The second rewarded
        // state is in none of them and is reached through the NextState of the first.
        boxPanel->GiftBoxes.push_back(free);
        boxPanel->RewardedGiftBoxes.push_back(rv);
        boxPanel->GiftBoxStateMachines.push_back(machine);
    }
    boxPanel->GetRewardText = getReward->GetObject();
    boxPanel->ContinueText = continueButton->GetObject();
    boxPanel->GiftBoxState = a.State;
    boxPanel->GameLevel = a.GameLevel;
    boxPanel->CheckPointsCompleted = a.CheckPointsCompleted;
    boxPanel->CoinSpawnedPostion = a.CoinSpawnPosition;
    continueButton->AddOnClick([boxPanel] { boxPanel->CloseView(); });

    auto* view = root->AddComponent<UiPanelInAndOut>();
    view->UIPanelConfig = a.UIPanelConfig;
    view->UIPanel = panel;
    view->UISounds = a.UISounds;
    return root;
}

} // namespace

// The lambda captures the assets by reference, so they must outlive the registration, and values
// set after this call are still seen by the next build.
void GiftBoxTemplate::Register(Engine::TemplateFactory& templates, const GiftBoxAssets& assets) {
    templates.Register(Name, [&assets]() { return Build(assets); });
}

} // namespace QM::Meta
