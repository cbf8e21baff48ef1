/*
 * Plays the popup that offers a found jigsaw piece for coins, through the shop, or free in the
 * tutorial, and then the look of a board tile. The fixture loads one picture with three placed
 * pieces and registers the template; a test sets flags, coins and the count before Open, because
 * the popup shows its price and buttons from them. Results are read from the found list, the
 * balance and the close reasons, often with no frame between click and check.
 */
#include "analytics/AnalyticsSystem.h"
#include "contracts/StoreSubstate.h"
#include "core/events/GameEvent.h"
#include "core/inventory/Inventory.h"
#include "core/ui/UIConfig.h"
#include "core/variables/DBManager.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "meta/jigsaw/JigsawCollection.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "meta/jigsaw/JigsawPuzzleData.h"
#include "meta/jigsaw/JigsawRules.h"
#include "meta/jigsaw/JigsawTemplates.h"
#include "meta/jigsaw/JigsawTilePieceAnimation.h"
#include "platform/MemoryPreferenceStore.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include <gtest/gtest.h>

namespace {

// Keeps the amount asked for and holds the callback back, so a test decides when the purchase is
// reported.
class ScriptedShop : public QM::Monetization::StoreSubstate {
public:
    std::vector<int32_t> needs;
    std::function<void()> pending;
    Engine::Routine Execute(QM::Monetization::OpenReason, int32_t amount, QM::Monetization::IAPSource,
                            std::function<void()> callback) override {
        needs.push_back(amount);
        pending = std::move(callback);
        co_return;
    }
};

class PieceFound : public ::testing::Test {
protected:
    // The keys and pointers are set before Load, which reads the saved lists and places the
    // picture's first three pieces. No seed is given here, so the tests count the found pieces and
    // do not rely on their ids.
    void SetUp() override {
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        coins.Key = "Coins";
        coins.Analytics = &analytics;
        placed.Key = "P";
        found.Key = "F";
        current.Key = "C";
        ftue.Key = "FT";
        spawned.Key = "S";
        count.Key = "N";
        pictures.Configure(nlohmann::json::parse(R"({"JigsawDataList": [{"UnlockPieces": 3}]})"));
        progress.JigsawProgressList = &placed;
        progress.JigsawRevealed = &found;
        progress.PuzzleData = &pictures;
        progress.CurrentJigsaw = &current;
        progress.Load();
        cost.JigsawCollectionCount = &count;
        cost.JigsawDiscountActive = &discount;
        cost.JigsawDiscountValue = &percent;
        level.Value = 12;
        state.SetTemplateName(QM::Meta::JigsawCollectionTemplate::Name);
        state.EventWithCloseReason = &close;
        state.PieceCollectFTUE = &ftue;
        state.StoreSubstate = &shop;
        close.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, 1, [this](const int& r) { reasons.push_back(static_cast<UICloseReasons>(r)); }));
        config.Screen = &rt;
        views = std::make_unique<QM::UI::ViewBuilder>(rt, &press);
        a.Views = views.get();
        a.UIPanelConfig = &config;
        a.Progress = &progress;
        a.Cost = &cost;
        a.CollectionState = &state;
        a.Analytics = &analytics;
        a.JigsawCount = &count;
        a.Coins = &coins;
        a.JigsawSpawnedLevel = &spawned;
        a.CurrentLevel = &level;
        a.PieceCollectFTUE = &ftue;
        a.DiscountActive = &discount;
        a.DiscountValue = &percent;
        QM::Meta::JigsawCollectionTemplate::Register(templates, a);
        UIPanelFactory::Configure(&templates, popups);
    }
    void TearDown() override {
        rt.UnloadScene(scene);
        UIPanelFactory::Configure(nullptr, nullptr);
        Keel::Variables::DBManager::Reset();
    }
    // Runs Init for at most 100 frames and fetches the popup from the new view. It can be called
    // again once the earlier view has been destroyed.
    void Open() {
        auto handle = rt.Routines().Start(state.Init(nullptr), rt.PersistentHost());
        for (int i = 0; i < 100 && handle.IsRunning(); ++i) rt.Step(0.01f);
        popup = state.ViewObject()->GetComponent<QM::Meta::JigsawCollection>();
    }
    // A part of a frame is cut off; 0.5 seconds gives exactly 50 steps.
    void Step(float s) {
        for (int i = 0; i < int(s * 100); ++i) rt.Step(0.01f);
    }
    // Needs an open view, and a path that leads to an object with a button.
    Engine::Button* ButtonAt(const char* path) { return state.ViewObject()->Find(path)->GetComponent<Engine::Button>(); }

    Platform::MemoryPreferenceStore store;
    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Boot");
    Engine::Object* popups = scene->CreateChild("Popups");
    Engine::TemplateFactory templates{&rt};
    QM::UI::ButtonClickAnimationConfig press;
    UIConfig config;
    std::unique_ptr<QM::UI::ViewBuilder> views;
    QM::Analytics::AnalyticsSystem analytics;
    QM::Inventory::Coin coins;
    QM::Meta::JigsawProgress placed, found;
    Keel::Variables::DBInt current, spawned, count;
    Keel::Variables::DBBool ftue;
    Keel::Variables::Bool discount;
    Keel::Variables::Int percent, level;
    QM::Meta::JigsawPuzzleData pictures;
    QM::Meta::JigsawProgressData progress;
    QM::Meta::JigsawCostData cost;
    ScriptedShop shop;
    QM::Meta::JigsawCollectionViewState state;
    Keel::Events::GameEventWithInt close;
    QM::Meta::JigsawAssets a;
    QM::Meta::JigsawCollection* popup = nullptr;
    std::vector<UICloseReasons> reasons;
};

TEST_F(PieceFound, WithEnoughCoinsThePieceIsTakenAtOnceAndThePriceRecomputed) {
    // True means that the tutorial is over, so the footer with the coin button is in use.
    ftue.SetValue(true);
    coins.SetValue(60);
    Open();
    EXPECT_EQ(spawned.GetValue(), 12) << "the level has given its piece as soon as the popup opens";
    EXPECT_EQ(popup->Cost(), 50);
    ButtonAt("Panel/Footer/CoinButton")->Click();
    EXPECT_EQ(coins.GetValue(), 10);
    EXPECT_EQ(found.Count(), 1);
    EXPECT_EQ(count.GetValue(), 1);
    // The count has gone from 0 to 1, but one piece still costs the lowest price of 50, so the
    // recomputed price looks unchanged.
    EXPECT_EQ(popup->Cost(), 50);
    Step(0.5f);
    EXPECT_EQ(reasons, std::vector<UICloseReasons>{UICloseReasons::ResumeGame});
}

TEST_F(PieceFound, ShortOfCoinsTheShopOpensForThePriceAndAPurchaseCompletesTheCollection) {
    ftue.SetValue(true);
    count.SetValue(2);
    coins.SetValue(30);
    Open();
    ButtonAt("Panel/Footer/CoinButton")->Click();
    rt.Step(0.01f);
    // Two collected pieces make the price 100. The shop is told that whole price, not the 70 coins
    // that are short.
    ASSERT_EQ(shop.needs, std::vector<int32_t>{100});
    EXPECT_EQ(found.Count(), 0);
    coins.Add("shop", 200, false);
    shop.pending();
    // The callback finishes the purchase by itself, without a second click or a frame: 30 and 200
    // make 230, less 100 leaves 130.
    EXPECT_EQ(coins.GetValue(), 130);
    EXPECT_EQ(found.Count(), 1);
}

TEST_F(PieceFound, TheTutorialPieceIsFreeAndTheBackKeyWaitsForIt) {
    // The flag is left unset, so the popup opens in its tutorial form. The free button is the way
    // out: until it is clicked the close button is disabled, and the back key sends no reason.
    Open();
    EXPECT_FALSE(ButtonAt("Panel/CloseButton")->Interactable());
    EXPECT_FALSE(state.ViewObject()->Find("Panel/Footer")->ActiveSelf());
    state.CheckForCloseView();
    EXPECT_TRUE(reasons.empty());
    ButtonAt("Panel/TutorialOverlay/FreeJigsawButton")->Click();
    EXPECT_TRUE(ftue.GetValue());
    EXPECT_EQ(found.Count(), 1);
    EXPECT_TRUE(ButtonAt("Panel/CloseButton")->Interactable());
}

TEST_F(PieceFound, TheDiscountTagWaitsForTheSecondPieceButThePriceIsDiscounted) {
    ftue.SetValue(true);
    discount.Value = true;
    percent.Value = 25;
    // The tag and the price follow separate rules. With nothing collected the price is 50 less 25
    // percent, 37.5 rounded to 38, though the tag is hidden; with three collected, 150 becomes
    // 112.5 and rounds to 113, and the tag shows.
    struct Case {
        int collected;
        bool tag;
        int price;
    } cases[] = {{0, false, 38}, {3, true, 113}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collected);
        count.SetValue(c.collected);
        Open();
        EXPECT_EQ(state.ViewObject()->Find("Panel/Footer/CoinButton/DiscountTag")->ActiveSelf(), c.tag);
        EXPECT_EQ(popup->Cost(), c.price);
        // The old view is removed and a frame passes before the next case opens its own.
        state.ViewObject()->Destroy();
        rt.Step(0.01f);
    }
}

TEST(JigsawTile, TheUncoveredTileJigglesAndATapHidesThePiece) {
    Engine::Runtime rt;
    Engine::Object* scene = rt.CreateScene("Board");
    QM::Meta::JigsawTilePieceLook look;
    // The tile is built outside the scene and then handed over. AddChild receives the owning
    // pointer while the object stays where it is, so container and anim remain valid after the
    // move.
    auto tile = std::make_unique<Engine::Object>("Tile");
    Engine::Object* container = tile->CreateChild("Container");
    auto* anim = static_cast<QM::Meta::JigsawTilePieceAnimation*>(look.Attach(*tile, *container));
    scene->AddChild(std::move(tile));
    anim->TileLocked();
    EXPECT_EQ(anim->GlowSprite->Alpha(), 0.0f);
    EXPECT_FALSE(anim->Jiggling());
    anim->TileNormal();
    EXPECT_TRUE(anim->Jiggling());
    EXPECT_FLOAT_EQ(anim->GlowSprite->Alpha(), 0.9f);
    // The tap has to stop the jiggle and leave the hidden piece upright, with its rotation at 0.
    anim->TileTap();
    EXPECT_FALSE(anim->Jiggling());
    EXPECT_EQ(anim->JigsawSprite->Alpha(), 0.0f);
    EXPECT_EQ(anim->JigsawSprite->GetObject()->LocalRotation(), 0.0f);
}

} // namespace
