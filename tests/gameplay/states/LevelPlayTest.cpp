/*
 * Plays whole levels through the state machine on a single harness, so that state left by one
 * level would show up in the next. It goes from two plain wins through a cascade level to a loss,
 * checking the counters after each.
 */
#include "states/LevelHarness.h"

#include "gameplay/board/TileLevel.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tray/TileTray.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

TEST(LevelPlay, LevelsOneAndTwoAndACascadeLevelAreWonAndAnotherIsLostThroughTheStateMachine) {
    Platform::MemoryPreferenceStore store;
    LevelHarness h(store);

    ASSERT_TRUE(h.StartLevel(1));
    EXPECT_EQ(h.fsm.CurrentState, &h.State());
    const int tiles1 = h.level->TilesTotal.GetValue();
    EXPECT_GT(tiles1, 0);
    const int taps1 = h.PlayToWin();
    // Equal numbers mean that one tap took each tile and none was left on the board.
    EXPECT_EQ(taps1, tiles1);
    EXPECT_EQ(h.wins, 1);
    EXPECT_EQ(h.gameLevel->GetValue(), 2);
    EXPECT_EQ(h.level->TilesCollected.GetValue(), tiles1);

    ASSERT_TRUE(h.EnterLevel());
    const int tiles2 = h.level->TilesTotal.GetValue();
    const int taps2 = h.PlayToWin();
    EXPECT_EQ(taps2, tiles2);
    EXPECT_EQ(h.wins, 2);
    EXPECT_EQ(h.gameLevel->GetValue(), 3);

    ASSERT_TRUE(h.StartLevel(13));
    ASSERT_TRUE(h.level->LevelCascadeInfo.IsCascadeLevel(13));
    const auto counts = h.level->LevelCascadeInfo.CascadeTileCounts;
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(h.level->CompletedCascadeIndex.GetValue(), 0);
    const int taps13 = h.PlayToWin();
    EXPECT_GT(taps13, 0);
    EXPECT_EQ(h.wins, 3);
    // The index went up during the level when its first board was cleared; it must be back at 0
    // after the win.
    EXPECT_EQ(h.level->CompletedCascadeIndex.GetValue(), 0);

    ASSERT_TRUE(h.StartLevel(30));
    EXPECT_TRUE(h.PlayToLoss());
    EXPECT_EQ(h.losses, 1);
    // A loss does not move the counter, so level 30 is still the one to play.
    EXPECT_EQ(h.gameLevel->GetValue(), 30);
}
