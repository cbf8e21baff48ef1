/*
 * Builds the chest reveal popup as one object tree and registers the function that builds it under
 * the template's name. Build first makes the widgets: backdrop, glow, chest, count badge, hidden
 * reward cards, tap area and a hidden button. It then adds StarChest and StarChestPanelAnimation
 * to the root and hands them those widgets together with the shared data from ChestAssets. Both
 * components get the same spawn record and chest state, so they work on the same request.
 */
#include "meta/starchest/StarChestTemplate.h"

#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ViewBuilder.h"
#include "engine/Object.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/starchest/ChestAssets.h"
#include "meta/starchest/StarChest.h"

#include <string>

namespace QM::Chest {
namespace {

using Engine::Color;
using Engine::Object;
using Engine::Vec2;
using QM::UI::ViewBuilder;

// Centre of the reveal: the glow and the chest sit here, the cards start here, and the badge is
// placed relative to it.
constexpr Vec2 ChestAt{0.0f, -260.0f};
constexpr Vec2 CardSize{270.0f, 300.0f};
// Two rows of three, the middle card of each row shifted by 40. Columns are 320 apart and cards
// 270 wide, which leaves 50 between neighbours; a larger CardSize has to keep within that.
constexpr Vec2 CardPlaces[StarChestTemplate::CardCount] = {{-320.0f, 520.0f}, {0.0f, 560.0f}, {320.0f, 520.0f},
                                                           {-320.0f, 180.0f}, {0.0f, 220.0f}, {320.0f, 180.0f}};

// Best fit lets long text shrink, with half the given font size as its limit, so 76 may go down to
// 38. The raycast target is off so that the text does not catch taps meant for the control under
// it.
Engine::Text* Caption(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
                      float font, Color color) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Text* label = ViewBuilder::Label(o, text, font, color, Engine::TextAlignH::Center, true);
    label->SetBestFit(true, font * 0.5f);
    label->SetRaycastTarget(false);
    return label;
}

// Ignores taps for the same reason as Caption, and keeps the art's proportions, so a box of
// another shape does not stretch it.
Engine::Image* Picture(const ViewBuilder& b, Object* parent, const std::string& name, Vec2 at, Vec2 size,
                       const std::string& art) {
    Object* o = ViewBuilder::Box(parent, name, at, size);
    Engine::Image* image = b.Art(o, art);
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return image;
}

std::unique_ptr<Object> Build(const ChestAssets& a) {
    const ViewBuilder& b = *a.Views;
    auto root = b.CanvasRoot(StarChestTemplate::Name, 400);
    auto* group = root->AddComponent<Engine::CanvasGroup>();

    // The backdrop is a sibling of the panel, not its child, so moving or scaling the panel leaves
    // it in place.
    Object* dim = ViewBuilder::Fill(root.get(), "Dim");
    ViewBuilder::Solid(dim, Color(0.08f, 0.05f, 0.03f, 0.78f));
    Object* panel = ViewBuilder::Fill(root.get(), "Panel");

    Engine::Image* glow = Picture(b, panel, "Glow", ChestAt, {980.0f, 980.0f}, "radial_glow");
    glow->SetColor(Color(1.0f, 0.92f, 0.6f, 0.85f));

    Object* chest = ViewBuilder::Box(panel, "Chest", ChestAt, {560.0f, 560.0f});
    Engine::Image* closed = Picture(b, chest, "Closed", {0.0f, 0.0f}, {560.0f, 560.0f}, "chest_wood");
    Engine::Image* opened = Picture(b, chest, "Open", {0.0f, 0.0f}, {560.0f, 560.0f}, "chest_wood_open");
    // Both pictures fill the same box, so only one may show at a time; the reveal starts with the
    // closed one.
    opened->GetObject()->SetActive(false);
    // Sits on the parent of both pictures, so its motion carries over whichever of them is
    // showing.
    auto* animator = chest->AddComponent<Engine::Animator>();
    animator->SetController(a.ChestAnimation);

    // Near a corner of the chest: the centre works out at (230, -30), inside the chest box, which
    // reaches 280 from its own centre.
    Object* badge = ViewBuilder::Box(panel, "CardsLeft", {ChestAt.x + 230.0f, ChestAt.y + 230.0f}, {150.0f, 150.0f});
    b.Art(badge, "badge")->SetRaycastTarget(false);
    Engine::Text* count = Caption(badge, "Count", {0.0f, 4.0f}, {110.0f, 100.0f}, "0", 70.0f, Color::White());

    std::vector<StarChestRewardCard*> cards;
    for (int i = 0; i < StarChestTemplate::CardCount; ++i) {
        // Each card starts at the chest's own position and gets its place as MoveOffset, so it can
        // travel out from the chest.
        Object* card = ViewBuilder::Box(panel, "Card" + std::to_string(i), ChestAt, CardSize);
        b.Art(card, "panel", true)->SetRaycastTarget(false);
        auto* c = card->AddComponent<StarChestRewardCard>();
        c->RewardIcon = Picture(b, card, "Icon", {0.0f, 30.0f}, {170.0f, 170.0f}, "coin");
        c->RewardAmountText = Caption(card, "Amount", {0.0f, -100.0f}, {240.0f, 80.0f}, "", 60.0f, ViewBuilder::Ink);
        c->MoveOffset = CardPlaces[i];
        c->MoveDuration = 0.45f;
        card->SetActive(false);
        // The order matches CardPlaces, so card 0 belongs to the first place.
        cards.push_back(c);
    }

    // The whole screen takes the tap that opens the chest and reveals each card.
    Object* tapArea = ViewBuilder::Fill(panel, "TapToContinueButton");
    // Fully transparent, so nothing is drawn; the fill is there to give the button a surface that
    // covers the screen.
    ViewBuilder::Solid(tapArea, Color(0.0f, 0.0f, 0.0f, 0.0f));
    auto* tap = tapArea->AddComponent<Engine::Button>();
    Engine::Text* tapText = Caption(panel, "TapToContinue", {0.0f, -720.0f}, {800.0f, 110.0f}, "Tap To Open", 76.0f,
                                    ViewBuilder::Cream);

    Engine::Button* loseIt = b.Button(panel, "LoseItButton", {0.0f, -860.0f}, {360.0f, 120.0f}, "button_grey",
                                      "Lose It", 48.0f);
    loseIt->GetObject()->SetActive(false);

    // Added after the widgets because it is given plain pointers to them. The tree under root owns
    // those objects, so the pointers hold only while the tree lives.
    auto* star = root->AddComponent<StarChest>();
    star->RewardsCountCardText = count;
    star->TapToContinueButtonText = tapText;
    star->TapToContinueButton = tap;
    star->LoseItButton = loseIt;
    star->StarChestAnimator = animator;
    star->StarChestModuleData = a.StarChestModuleData;
    star->ChestSprites = a.ChestSprites;
    star->Analytics = a.Analytics;
    star->CoinsCount = a.Coins;
    star->StarChestDataIndex = a.StarChestDataIndex;
    star->HintCount = a.Magnets;
    star->ShuffleCount = a.Shuffles;
    star->UndoCount = a.Undos;
    star->PiggyBooster = a.PiggyBooster;
    star->InfiniteLivesBooster = a.InfiniteLivesBooster;
    star->DoubleTilesBooster = a.DoubleTilesBooster;
    star->PiggyBoosterDuration = a.PiggyBoosterDuration;
    star->PiggyBoosterPercentage = a.PiggyBoosterPercentage;
    star->InfiniteLivesDuration = a.InfiniteLivesDuration;
    star->DoubleTilesDuration = a.DoubleTilesDuration;
    star->RewardIcons = a.RewardIcons;
    star->StarChestRewardCards = cards;
    star->StarChestState = a.StarChestState;
    star->StandaloneData = a.StandaloneData;
    star->ChestSpawnData = a.SpawnData;
    // This is the glow picture, not a button: whatever StarChest does to RVButtonObject happens to
    // the glow.
    star->RVButtonObject = glow->GetObject();
    star->ChestClosedImage = closed;
    star->ChestOpenedImage = opened;
    star->ChestSounds = a.ChestSounds;
    star->VibrationToggle = a.VibrationEnabled;

    auto* view = root->AddComponent<StarChestPanelAnimation>();
    view->UIPanelConfig = a.UIPanelConfig;
    view->UIPanel = panel;
    view->UISounds = a.UISounds;
    view->CanvasGroup = group;
    view->SpawnData = a.SpawnData;
    view->StarChestState = a.StarChestState;
    view->TileCollectionHub = a.TileCollectionHub;
    return root;
}

} // namespace

// The function keeps a reference to assets, not a copy, so the ChestAssets must outlive the
// registration. Its fields are read when the popup is built, and Views must be set by then because
// Build dereferences it straight away.
void StarChestTemplate::Register(Engine::TemplateFactory& templates, const ChestAssets& assets) {
    templates.Register(Name, [&assets]() { return Build(assets); });
}

} // namespace QM::Chest
