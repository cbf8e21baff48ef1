/*
 * Builds the widgets of the home page, drives them with clicks, ticks and engine steps, and checks
 * the texts, pictures and events that come out. HomeWidgets lays a scene and a canvas over the
 * lives of LivesFixture and records what its three events carry: floaters, requests for more lives
 * and game starts. The lives widget, the play button and the coin bar are each built on an
 * inactive object, given their references, and only then switched on. Engine steps and lives ticks
 * are separate: stepping the runtime doesn't move the lives timer.
 */
#include "tests/meta/lives/LivesFixture.h"

#include "core/inventory/Inventory.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "meta/lives/EnergyHudUpdate.h"
#include "meta/mainmenu/BarItemData.h"
#include "meta/mainmenu/EventsTab.h"
#include "meta/mainmenu/MMCoinBar.h"
#include "meta/mainmenu/MMPlayButton.h"
#include "meta/mainmenu/MainMenuBarItem.h"
#include "meta/mainmenu/MainMenuNotificationIcon.h"
#include "meta/mainmenu/ZenRushPlayButtonVisualisation.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include <gtest/gtest.h>

namespace {

using QM::UI::ViewBuilder;

TEST(MMPlayButton, TextFollowsTheLevelAndASavedLevel) {
    struct Case {
        int level;
        bool saved;
        const char* text;
    };
    // A saved level wins over the other wordings: level 1 reads Resume instead of PLAY, and level
    // 10 reads Resume instead of Hard Level. The whole string is compared, and the size and colour
    // tags come in opposite order in the two kinds of second line.
    const Case cases[] = {
        {1, false, "PLAY"},
        {1, true, "Level 1\n<size=36><#985B00>Resume"},
        {7, false, "Level 7"},
        {5, false, "Level 5\n<#985B00><size=36>Hard Level"},
        {10, false, "Level 10\n<#985B00><size=36>Hard Level"},
        {10, true, "Level 10\n<size=36><#985B00>Resume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(QM::Meta::MMPlayButton::PlayButtonText(c.level, c.saved), c.text);
    }
}

// The home widgets over the lives of the lives fixture, on a small canvas.
class HomeWidgets : public LivesFixture {
protected:
    void SetUp() override {
        // The lives have to exist first, since the widgets are given pointers into them.
        LivesFixture::SetUp();
        canvas = scene->CreateChild("Canvas");
        canvas->SetIsRect(true);
        canvas->AddComponent<Engine::Canvas>();
        floaters.Subscribe(Keel::Events::GameEventHandlerWithParam<QM::UI::GenericFloaterSpawnData>::From(
            this, 1, [this](const QM::UI::GenericFloaterSpawnData& d) {
                // Text and height go into one string, with the height cut to a whole number, so a
                // single comparison covers both.
                floaterTexts.push_back(d.Message + "@" + std::to_string(static_cast<int>(d.SpawnPositionY)));
            }));
        moreLives.Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, 2, [this](const int& reason) { moreLivesReasons.push_back(reason); }));
        gotoGame.Subscribe(Keel::Events::GameEventHandler::From(this, 3, [this] { ++games; }));
    }

    void TearDown() override {
        // The widgets go before the lives they show.
        rt.UnloadScene(scene);
        LivesFixture::TearDown();
    }

    // Builds the lives widget with all its references. The canvas owns the object, so the returned
    // pointer is good until the scene is unloaded. The widget points into `lives`, so a test must
    // not call Reopen while it exists.
    QM::Meta::EnergyHudUpdate* MakeLivesWidget() {
        Engine::Object* o = ViewBuilder::Box(canvas, "Lives", {0, 0}, {400, 110});
        // Kept inactive until the last reference is set, so that the widget isn't switched on half
        // wired.
        o->SetActive(false);
        auto* hud = o->AddComponent<QM::Meta::EnergyHudUpdate>();
        hud->EnergySystem = &lives->system;
        hud->HudButton = o->AddComponent<Engine::Button>();
        hud->TimeMachineTick = &lives->tick;
        hud->ShowMoreLivesView = &moreLives;
        hud->plusIcon = ViewBuilder::Box(o, "Plus", {}, {10, 10});
        hud->timerText = ViewBuilder::Label(ViewBuilder::Box(o, "Timer", {}, {10, 10}), "", 40, {});
        hud->currentEnergyTxt = ViewBuilder::Label(ViewBuilder::Box(o, "Count", {}, {10, 10}), "", 40, {});
        hud->infiniteEnergyTimerText = ViewBuilder::Label(ViewBuilder::Box(o, "Infinite", {}, {10, 10}), "", 40, {});
        hud->ContainerImage = ViewBuilder::Box(o, "Container", {}, {10, 10});
        hud->Eventcontainer = ViewBuilder::Box(o, "EventContainer", {}, {10, 10});
        hud->HeartImage = o->AddComponent<Engine::Image>();
        // Two different numbers are enough here: the tests compare them and draw nothing.
        hud->HeartIconSprite = 1;
        hud->InfiniteHeartIconSprite = 2;
        hud->IsInfiniteLivesActive = &lives->infiniteBonus;
        // The remaining time is a ready text owned by the fixture; a test writes it and expects it
        // on the label unchanged.
        hud->InfiniteLivesRemainingTime = &remaining;
        hud->ShowGenericFloater = &floaters;
        hud->SocialInfiteLiveActive = &social;
        o->SetActive(true);
        return hud;
    }

    // Must stay ahead of `ui` and `scene`: members are initialised in order of declaration, and
    // both are made from the runtime.
    Engine::Runtime rt;
    Engine::UISystem ui{rt};
    Engine::Object* scene = rt.CreateScene("Scene");
    Engine::Object* canvas = nullptr;
    QM::UI::GameEventWithGenericFloaterData floaters;
    Keel::Events::GameEventWithInt moreLives;
    Keel::Events::GameEvent gotoGame;
    Keel::Variables::String remaining;
    Keel::Variables::Bool social;
    std::vector<std::string> floaterTexts;
    // The number tells who asked: 0 comes from the lives widget and 1 from the play button.
    std::vector<int> moreLivesReasons;
    int games = 0;
};

TEST_F(HomeWidgets, LivesWidgetShowsFullOrTheCountdownAndPressesAccordingly) {
    QM::Meta::EnergyHudUpdate* hud = MakeLivesWidget();
    rt.Step(0.01f);
    EXPECT_EQ(hud->timerText->GetText(), "FULL");
    EXPECT_EQ(hud->currentEnergyTxt->GetText(), "5");
    EXPECT_FALSE(hud->plusIcon->ActiveSelf());
    // At full lives the press only raises a floater; the list of requests must stay empty.
    hud->HudButton->Click();
    EXPECT_EQ(floaterTexts, (std::vector<std::string>{"You have Max Life@400"}));
    EXPECT_TRUE(moreLivesReasons.empty());

    lives->system.UseEnergy();
    // One tick brings the label up to date: 1800 s less one second is 29:59. With a life missing,
    // the same button now asks for more lives.
    Wait(1);
    EXPECT_EQ(hud->currentEnergyTxt->GetText(), "4");
    EXPECT_EQ(hud->timerText->GetText(), "29:59");
    EXPECT_TRUE(hud->plusIcon->ActiveSelf());
    hud->HudButton->Click();
    EXPECT_EQ(moreLivesReasons, (std::vector<int>{0}));
}

TEST_F(HomeWidgets, LivesWidgetShowsTheInfiniteTimerOrUnlimitedAndEndingItFillsTheLives) {
    QM::Meta::EnergyHudUpdate* hud = MakeLivesWidget();
    rt.Step(0.01f);
    remaining.Value = "0H 42M";
    lives->infiniteBonus.SetValue(true);
    // No tick has been sent, so the test refreshes the widget itself to show the text written
    // above.
    hud->UpdateUI();
    EXPECT_FALSE(hud->currentEnergyTxt->GetObject()->ActiveSelf());
    EXPECT_TRUE(hud->infiniteEnergyTimerText->GetObject()->ActiveSelf());
    EXPECT_EQ(hud->infiniteEnergyTimerText->GetText(), "0H 42M");
    EXPECT_EQ(hud->HeartImage->Sprite(), 2);
    EXPECT_FALSE(hud->HudButton->Interactable());
    // This flag wins over the countdown: the label changes to a fixed word although `remaining`
    // still holds its text, and the event container takes the place of the usual one.
    social.Value = true;
    hud->UpdateUI();
    EXPECT_EQ(hud->infiniteEnergyTimerText->GetText(), "UNLIMITED");
    EXPECT_FALSE(hud->ContainerImage->ActiveSelf());
    EXPECT_TRUE(hud->Eventcontainer->ActiveSelf());

    social.Value = false;
    // Lowered while the bonus is still on, because turning the bonus on fills the lives too. Only
    // a fill at the end can bring two back to five.
    lives->count.SetValue(2);
    lives->infiniteBonus.SetValue(false);
    EXPECT_EQ(lives->count.GetValue(), 5);
    // No UpdateUI call comes before these checks, so the end of the bonus has to refresh the
    // widget by itself.
    EXPECT_EQ(hud->timerText->GetText(), "FULL");
    EXPECT_EQ(hud->currentEnergyTxt->GetText(), "5");
}

TEST_F(HomeWidgets, PlayButtonSpendsALifeOrAsksForMoreAndStaysLocked) {
    Engine::Object* playObject = ViewBuilder::Box(canvas, "Play", {}, {300, 100});
    playObject->SetActive(false);
    Engine::Button* button = playObject->AddComponent<Engine::Button>();
    auto* play = button->GetObject()->AddComponent<QM::Meta::MMPlayButton>();
    Keel::Variables::Int level;
    level.Value = 4;
    play->Button = button;
    play->LevelText = ViewBuilder::Label(button->GetObject(), "", 40, {});
    play->CurrentLevel = &level;
    play->EnergySystem = &lives->system;
    play->ShowMoreLives = &moreLives;
    play->GotoGame = &gotoGame;
    playObject->SetActive(true);
    rt.Step(0.01f);
    EXPECT_EQ(play->LevelText->GetText(), "Level 4");
    // With a life to spend, the press takes it, starts the game and locks the button in one go.
    button->Click();
    EXPECT_EQ(games, 1);
    EXPECT_EQ(lives->count.GetValue(), 4);
    EXPECT_FALSE(button->Interactable());
    // A second press on the locked button must not start the game again.
    button->Click();
    EXPECT_EQ(games, 1);

    lives->count.SetValue(0);
    // Unlocks the button, which would otherwise stay locked from the first start. No tick runs
    // here, so the count is still zero at the press.
    play->InitializeButton();
    EXPECT_TRUE(button->Interactable());
    // Without a life the press asks for more and starts no game.
    button->Click();
    EXPECT_EQ(games, 1);
    EXPECT_EQ(moreLivesReasons, (std::vector<int>{1}));
}

TEST_F(HomeWidgets, CoinBarFollowsTheCoinsAndPagesToTheShopAfterThePress) {
    Keel::Variables::DBManager::Reset();
    Keel::Variables::DBManager::SetStore(&store);
    QM::Inventory::Coin coins;
    coins.Key = "TestCoins";
    Keel::Events::GameEvent changed;
    // The coins and the bar share this one event, which is how a change of the amount gets to the
    // label.
    coins.UpdateCoinValue = &changed;
    coins.SetValue(250);
    QM::UI::ButtonClickAnimationConfig press;
    // The page change waits for this time after a press; the step counts below are chosen around
    // it.
    press.ScaleBackTime = 0.4f;

    Engine::Object* menu = ViewBuilder::Fill(canvas, "Menu");
    auto* pager = menu->AddComponent<Engine::PagedScrollView>();
    Engine::Object* content = ViewBuilder::Box(menu, "Content", {}, {1080, 1920});
    // Five pages side by side, each one page width further right: page 2 begins at 2160.
    for (int i = 0; i < 5; ++i)
        ViewBuilder::Box(content, "P" + std::to_string(i), {1080.0f * i, 0}, {1080, 1920});
    pager->SetContent(content);
    // Starting in the middle makes the move to page 0 visible.
    pager->SetStartPage(2);
    Engine::Object* barObject = ViewBuilder::Box(canvas, "Coins", {}, {300, 100});
    barObject->SetActive(false);
    auto* bar = barObject->AddComponent<QM::Meta::MMCoinBar>();
    bar->CoinText = ViewBuilder::Label(barObject, "", 40, {});
    bar->CoinAmount = &coins;
    bar->TapButton = barObject->AddComponent<Engine::Button>();
    bar->UpdateCoinValue = &changed;
    bar->ButtonClickAnimationConfig = &press;
    bar->ScrollSnap = pager;
    barObject->SetActive(true);
    rt.Step(0.01f);
    // The coins were set before the bar existed, so it has to read the amount itself when switched
    // on. The 200 below appears without a step in between.
    EXPECT_EQ(bar->CoinText->GetText(), "250");
    coins.Remove("energy_refill", 50);
    EXPECT_EQ(bar->CoinText->GetText(), "200");
    bar->TapButton->Click();
    // 35 steps make 0.35 s, still within the 0.4 s of the press, so the pager hasn't moved. Ten
    // more make 0.45 s, past it.
    for (int i = 0; i < 35; ++i)
        rt.Step(0.01f);
    EXPECT_EQ(pager->CurrentPage(), 2);
    for (int i = 0; i < 10; ++i)
        rt.Step(0.01f);
    EXPECT_EQ(pager->CurrentPage(), 0);
    barObject->SetActive(false); // before the coins and the event it listens to go
}

TEST_F(HomeWidgets, EventsPageMessageUnlocksFromLevelTen) {
    Engine::Object* page = ViewBuilder::Box(canvas, "Events", {}, {1080, 1920});
    auto* tab = page->AddComponent<QM::Meta::EventsTab>();
    Keel::Variables::Int level;
    tab->GameLevel = &level;
    tab->MessageText = ViewBuilder::Label(page, "", 40, {});
    // The last level below the limit and the first one at it. InitializeTab reads the level anew
    // each time it is called.
    level.Value = 9;
    tab->InitializeTab();
    EXPECT_EQ(tab->MessageText->GetText(), "Complete level 10 to unlock!");
    level.Value = 10;
    tab->InitializeTab();
    EXPECT_EQ(tab->MessageText->GetText(), "More events will be live soon!");
}

TEST_F(HomeWidgets, TabItemTakesItsPicturesOrKeepsItsLookAndLogsWhenTheTableLacksIt) {
    QM::Meta::BarItemData data;
    data.Configure(nlohmann::json::parse(
        R"({"TabSpritesList": [{"TabSpriteType": "Home", "NormalSprite": "art/icon_home", "SelectionSprite": "art/tab_selected", "TabName": "Home"}]})"));
    // The table holds picture names after Configure; this call looks them up among the runtime's
    // sprites, and the home item is later compared with the same lookup.
    data.ResolveSprites(rt.Sprites());
    // Makes an item with a recognisable default name and a hidden badge, so a test can tell what
    // InitializeButton changed and what it left.
    auto make = [&](QM::Meta::MainMenuTabType type) {
        Engine::Object* o = ViewBuilder::Box(canvas, std::string(QM::Meta::MainMenuTabName(type)), {}, {200, 200});
        auto* item = o->AddComponent<QM::Meta::MainMenuBarItem>();
        item->ItemType = type;
        item->TabSpriteSo = &data;
        item->NormalImg = ViewBuilder::Box(o, "Icon", {}, {10, 10})->AddComponent<Engine::Image>();
        item->TabNameText = ViewBuilder::Label(ViewBuilder::Box(o, "Name", {}, {10, 10}), "Default", 30, {});
        Engine::Object* badge = ViewBuilder::Box(o, "Badge", {}, {10, 10});
        badge->SetActive(false);
        item->NotificationIcon = badge->AddComponent<QM::Meta::MainMenuNotificationIcon>();
        return item;
    };
    auto* home = make(QM::Meta::MainMenuTabType::Home);
    // The table above has a Home entry only, so this item finds nothing and must keep its default
    // name.
    auto* map = make(QM::Meta::MainMenuTabType::WorldMap);
    Engine::LogCapture capture;
    home->InitializeButton(nullptr);
    map->InitializeButton(nullptr);
    EXPECT_EQ(home->TabNameText->GetText(), "Home");
    EXPECT_EQ(home->NormalImg->Sprite(), rt.Sprites().Find("art/icon_home"));
    EXPECT_EQ(map->TabNameText->GetText(), "Default");
    EXPECT_TRUE(capture.Contains("BAR ITEM SPRITE SO DOESN'T CONTAIN TYPE ::::: WorldMap"));
    EXPECT_FALSE(home->NotificationIcon->GetObject()->ActiveSelf());
    // The badge started hidden, so InitializeButton has turned it on for this item even though the
    // table lacks its type.
    EXPECT_TRUE(map->NotificationIcon->GetObject()->ActiveSelf());
}

TEST_F(HomeWidgets, PlayPictureShowsTheInfiniteHeartOnlyWhileTheBonusRuns) {
    Engine::Object* o = ViewBuilder::Box(canvas, "PlayImage", {}, {100, 100});
    auto* image = o->AddComponent<Engine::Image>();
    // The picture to come back to once the bonus is over.
    image->SetSprite(7);
    auto* look = o->AddComponent<QM::Meta::ZenRushPlayButtonVisualisation>();
    look->PlayImage = image;
    look->TimeMachineTick = &lives->tick;
    look->InfiniteLivesBonusActive = &lives->infiniteBonus;
    look->InfiniteLivesSprite = 9;
    // Written to the field and not through SetValue, so the component has to notice the change
    // itself.
    lives->infiniteBonus.Value = true;
    // The component was added before it had its references. Switching it off and on makes it look
    // at the bonus again with all of them in place.
    look->SetEnabled(false);
    look->SetEnabled(true);
    EXPECT_EQ(image->Sprite(), 9);
    EXPECT_FLOAT_EQ(o->LocalScale().x, 1.7f);
    lives->infiniteBonus.Value = false;
    // The tick finds the bonus over, puts back picture 7 and the normal scale, and the component
    // then switches itself off.
    lives->Tick();
    EXPECT_EQ(image->Sprite(), 7);
    EXPECT_FLOAT_EQ(o->LocalScale().x, 1.0f);
    EXPECT_FALSE(look->Enabled());
}

} // namespace
