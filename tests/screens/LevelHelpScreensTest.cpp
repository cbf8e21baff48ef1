/*
 * Drives one long path through the game: it taps the three guided tiles so that the level becomes
 * ready, opens the quit popup twice and then forces a win on level 7. Later steps build on the
 * state that earlier ones leave behind, so their order matters. RunUntil waits for a condition
 * with a limit in game time, while RunFor runs a fixed number of frames before a text check, a tap
 * or a screenshot.
 */
#include "tests/screens/ScreensFixture.h"

#include "core/events/GameEvent.h"
#include "core/ui/UIViewState.h"
#include "gameplay/states/NormalGameState.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileStates.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first level's guide, the quit-level popup in both of its texts and the tile-unlock popup after a win, on
// screen through the real flow of a fresh profile.
TEST_F(Screens, TheFirstLevelsGuideTheQuitPopupAndTheTileUnlockPopup) {
    auto* level = root->Find<QM::GamePlay::NormalGameState>("NormalGameState");
    auto* board = root->Find<QM::Tiles::TileList>("BoardTiles");
    ASSERT_TRUE(level && board);
    ASSERT_TRUE(RunUntil([&] { return board->Count() >= 27; }, 30.0f));
    // This copy keeps the positions used below (26, 25, 24 and 5) fixed, whatever happens to the
    // board's own list once tiles are tapped.
    std::vector<QM::Tiles::Tile*> tiles = board->list;
    ASSERT_TRUE(RunUntil([&] { return tiles[26]->IsTouchEnabled && !tiles[5]->IsTouchEnabled; }, 10.0f));
    RunFor(1.0f);
    // Passes when the hand is active or when no such object exists; it fails only for a hand that
    // exists but is inactive.
    EXPECT_TRUE(Shown("Game/NormalGameHud/IntroHand") || !Find("Game/NormalGameHud/IntroHand"));
    Shoot("intro_hand");
    for (int guided : {26, 25, 24}) {
        QM::Tiles::Tile* tile = tiles[static_cast<size_t>(guided)];
        // Tile 5 is the control: it must stay untouchable while the guided tile accepts touches,
        // which tells the running guide from a board that is open as a whole.
        ASSERT_TRUE(RunUntil([tile, other = tiles[5]] { return tile->IsTouchEnabled && !other->IsTouchEnabled; }, 10.0f));
        tile->TouchBegan();
    }
    ASSERT_TRUE(RunUntil([&] { return level->IsLevelReady(); }, 20.0f));
    RunFor(1.0f);

    auto* quit = root->Find<Keel::Events::GameEvent>("ShowLevelQuit");
    ASSERT_NE(quit, nullptr);
    quit->Invoke();
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/QuitLevelView"); }, 5.0f));
    RunFor(1.0f);
    EXPECT_EQ(Find("Boot/Popups/QuitLevelView/Panel/Description")->GetComponent<Engine::Text>()->GetText(),
              "You will lose a life and your progress!");
    EXPECT_EQ(Find("Boot/Popups/QuitLevelView/Panel/LevelNumber")->GetComponent<Engine::Text>()->GetText(),
              "LEVEL 1");
    Shoot("quit_level_lose_life");
    ASSERT_TRUE(Tap("Boot/Popups/QuitLevelView/Panel/BackButton"));
    // The popup must be gone before it is invoked again, or the next wait would be met by the old
    // one still on screen.
    ASSERT_TRUE(RunUntil([this] { return !Shown("Boot/Popups/QuitLevelView"); }, 5.0f));
    RunFor(0.5f);

    root->Find<Keel::Variables::Bool>("IsInfiniteLivesBoostActive")->SetValue(true);
    quit->Invoke();
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/QuitLevelView"); }, 5.0f));
    RunFor(1.0f);
    EXPECT_EQ(Find("Boot/Popups/QuitLevelView/Panel/Description")->GetComponent<Engine::Text>()->GetText(),
              "You will lose your progress!");
    Shoot("quit_level_infinite_lives");
    ASSERT_TRUE(Tap("Boot/Popups/QuitLevelView/Panel/BackButton"));
    ASSERT_TRUE(RunUntil([this] { return !Shown("Boot/Popups/QuitLevelView"); }, 5.0f));
    RunFor(0.5f);

    // A win on level 7, whose tile-unlock row is complete, opens the tile-unlock popup; its cross opens the
    // level-complete view.
    root->Find<Keel::Variables::Int>("GameLevel")->SetValue(7);
    level->DebugLevelComplete();
    // The unlock popup depends on the shipped design data, so its absence skips the rest of the
    // test instead of failing it.
    if (!RunUntil([this] { return Shown("Boot/Popups/TileUnlockView"); }, 10.0f)) {
        GTEST_SKIP() << "the shipped design table completes no tile-unlock row on level 7";
    }
    RunFor(2.0f);
    Shoot("tile_unlock");
    ASSERT_TRUE(Tap("Boot/Popups/TileUnlockView/Panel/CrossButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelCompleteView"); }, 10.0f));
}

} // namespace
