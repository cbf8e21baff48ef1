#include "tests/screens/ScreensFixture.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileStates.h"

#include <gtest/gtest.h>

namespace {

// Out of lives with the next one 16 min 40 s away: the start-up routing lands on the main menu.
class ScreensOutOfLives : public Screens {
protected:
    void Seed() override {
        WriteSave([](Platform::IPreferenceStore& store) {
            store.SetInt("EnergyCount", 0);
            store.SetInt("EnergyRefillTime", Now + 1000);
        });
    }
};

TEST_F(ScreensOutOfLives, MainMenuHomePageAndTheGetMoreLivesPopup) {
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/MainMenuView"); }, 30.0f));
    RunFor(2.0f);
    auto* count = Find("Boot/Popups/MainMenuView/Header/Lives/Heart/Count")->GetComponent<Engine::Text>();
    auto* timer = Find("Boot/Popups/MainMenuView/Header/Lives/Timer")->GetComponent<Engine::Text>();
    EXPECT_EQ(count->GetText(), "0");
    EXPECT_EQ(timer->GetText(), "16:38");
    Shoot("main_menu_home");

    // The tab bar pages the menu; the world map lists the zones around the player's.
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Footer/TabWorldMap"));
    RunFor(1.0f);
    EXPECT_TRUE(Shown("Boot/Popups/MainMenuView/Pager/Content/WorldMap/Zone0/Title"));
    Shoot("main_menu_world_map");
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Footer/TabHome"));
    RunFor(1.0f);

    // No life: the play button opens the get-more-lives popup, the first time with its free refill only.
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/GetMoreLivesView"); }, 5.0f));
    RunFor(1.5f);
    EXPECT_TRUE(Shown("Boot/Popups/GetMoreLivesView/Panel/FreeRefillButton"));
    Shoot("get_more_lives");
    ASSERT_TRUE(Tap("Boot/Popups/GetMoreLivesView/Panel/FreeRefillButton"));
    RunFor(2.0f);
    auto* lives = root->Find<Keel::Variables::DBInt>("EnergyCount");
    ASSERT_NE(lives, nullptr);
    if (root->Find<QM::GamePlay::NormalGameState>("NormalGameState")) {
        // The popup closed towards the level it was opened for, which starts without taking a life.
        EXPECT_FALSE(Shown("Boot/Popups/GetMoreLivesView"));
    }
    EXPECT_EQ(lives->GetValue(), 5);
}

// A fresh player goes straight into level 1, which takes a life; a win shows the level-complete screen and continue
// starts level 2 on that same life; a loss there shows the level-fail screen, and Home leads to the main menu with
// the life spent for good.
TEST_F(Screens, LevelCompleteAndLevelFailThroughTheFlow) {
    auto* level = root->Find<QM::GamePlay::NormalGameState>("NormalGameState");
    if (!level) {
        GTEST_SKIP() << "no main-level state in this build";
    }
    auto* lives = root->Find<Keel::Variables::DBInt>("EnergyCount");
    // Level 1 is guided: its set-up ends once the three tiles the hand points at were tapped.
    auto* board = root->Find<QM::Tiles::TileList>("BoardTiles");
    ASSERT_TRUE(RunUntil([&] { return board && board->Count() >= 27; }, 30.0f));
    std::vector<QM::Tiles::Tile*> tiles = board->list;
    for (int guided : {26, 25, 24}) {
        QM::Tiles::Tile* tile = tiles[static_cast<size_t>(guided)];
        // Tile 5 lies free and is not guided: it stays untouchable while the guide runs.
        auto ready = [tile, other = tiles[5]] {
            return tile->IsTouchEnabled && !other->IsTouchEnabled &&
                   dynamic_cast<QM::Tiles::StateMachine::TileNormal*>(tile->State());
        };
        ASSERT_TRUE(RunUntil(ready, 10.0f)) << "tile " << guided;
        tile->TouchBegan();
    }
    ASSERT_TRUE(RunUntil([&] { return level->IsLevelReady(); }, 30.0f));
    EXPECT_EQ(lives->GetValue(), 4);
    RunFor(1.0f);
    level->DebugLevelComplete();
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelCompleteView"); }, 10.0f));
    RunFor(4.0f);
    EXPECT_EQ(Find("Boot/Popups/LevelCompleteView/MainPanel/LevelNumber")->GetComponent<Engine::Text>()->GetText(),
              "Level 1");
    Shoot("level_complete");

    ASSERT_TRUE(Tap("Boot/Popups/LevelCompleteView/MainPanel/Footer/ContinueButton"));
    ASSERT_TRUE(RunUntil([&] { return !Shown("Boot/Popups/LevelCompleteView") && level->IsLevelReady(); }, 20.0f));
    EXPECT_EQ(lives->GetValue(), 4);
    RunFor(1.0f);
    level->TileTrayFull();
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelFailView"); }, 20.0f));
    RunFor(2.0f);
    EXPECT_EQ(Find("Boot/Popups/LevelFailView/Panel/Ribbon/Title")->GetComponent<Engine::Text>()->GetText(), "Level 2");
    Shoot("level_fail");

    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"); }, 10.0f));
    RunFor(1.0f);
    ASSERT_TRUE(Tap("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/MainMenuView"); }, 20.0f));
    EXPECT_EQ(lives->GetValue(), 4);
    auto* deducted = root->Find<Keel::Variables::Bool>("IsEnergyDeductedAtStart");
    ASSERT_NE(deducted, nullptr);
    EXPECT_FALSE(deducted->GetValue());
    RunFor(1.5f);
    EXPECT_EQ(Find("Boot/Popups/MainMenuView/Header/Lives/Heart/Count")->GetComponent<Engine::Text>()->GetText(), "4");
    EXPECT_EQ(
        Find("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton/Caption")->GetComponent<Engine::Text>()->GetText(),
        "Level 2");
}

} // namespace
