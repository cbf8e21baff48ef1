/*
 * Plays levels through a harness with tutorials switched on and checks what the player can touch,
 * see and spend while one runs. The magnet and undo tests set the stock, start the unlock level,
 * wait for the tutorial to hold it, press the button and then wait for the level to become ready.
 * The intro test follows the same path with guided tile taps in place of the button. Starting a
 * held level returns false, so these tests step on with StepUntil and assert its result before
 * they go on.
 */
#include "states/LevelHarness.h"

#include "gameplay/hud/NormalGameHud.h"
#include "gameplay/powerups/Magnet.h"
#include "gameplay/powerups/PowerUpAssets.h"
#include "gameplay/powerups/PowerUpButton.h"
#include "gameplay/powerups/Shuffle.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/powerups/Undo.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/statemachine/TileStates.h"
#include "gameplay/tutorial/PowerUpTutorial.h"
#include "core/inventory/Inventory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using QM::GamePlay::PowerUps::PowerUpAssets;

class Tutorials : public ::testing::Test {
protected:
    void SetUp() override { h.SetTutorials(true); }
    PowerUpAssets& P() const { return *h.level->PowerUps; }
    QM::GamePlay::NormalGameHud& Hud() const { return *h.State().NormalHud(); }
    Engine::Canvas* HudCanvas() const { return Hud().GetObject()->GetComponent<Engine::Canvas>(); }
    // Counts tiles on the board that refuse touch; tray tiles are left out. Above zero means a
    // tutorial is holding tiles back, zero that it has let go.
    int Untouchable() const {
        int n = 0;
        for (QM::Tiles::Tile* t : h.board->BoardTiles.list) {
            n += t->IsTouchEnabled ? 0 : 1;
        }
        return n;
    }
    // Adding 0.5 before the cast rounds to the nearest step: a quotient of 99.99 gives 100 steps,
    // where plain truncation would give 99.
    void StepSeconds(float s) { h.Step(static_cast<int>(s / LevelHarness::Dt + 0.5f)); }

    // Members are built in declaration order, so the store must stay above the harness that is
    // constructed with it.
    Platform::MemoryPreferenceStore store;
    LevelHarness h{store};
};

TEST_F(Tutorials, TheMagnetUnlockSpotlightsTheButtonAndItsUseIsFree) {
    const int level = P().MagnetPowerUp.UnlockLevel;
    P().MagnetCount.SetValue(2);
    EXPECT_FALSE(h.StartLevel(level, 60)) << "the level waits for the press";
    ASSERT_TRUE(h.StepUntil([&] { return P().IsTutorialRunning.GetValue(); }, 600));
    Engine::Button* button = Hud().MagnetButton;
    EXPECT_TRUE(P().IsTutorialRunning.GetValue());
    EXPECT_TRUE(P().MagnetFTUEShown.GetValue()) << "saved as it starts";
    EXPECT_EQ(HudCanvas()->SortingLayerName(), "TutorialLayer");
    // The button is reparented for the tutorial, so its parent is checked again after the press to
    // prove that it went back.
    EXPECT_EQ(button->GetObject()->Parent()->Name(), "TutorialSpotlight");
    EXPECT_TRUE(Hud().GetObject()->Find("TutorialOverlay")->ActiveSelf());
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_GT(Untouchable(), 0);
    EXPECT_TRUE(button->GetObject()->GetComponent<PowerUpButton>()->IsFree());

    button->Click();
    ASSERT_TRUE(h.StepUntil([&] { return h.State().IsLevelReady(); }, 300));
    EXPECT_FALSE(P().IsTutorialRunning.GetValue());
    EXPECT_EQ(HudCanvas()->SortingLayerName(), "Default");
    EXPECT_EQ(button->GetObject()->Parent()->Name(), "InnerContainer");
    EXPECT_FALSE(Hud().GetObject()->Find("TutorialOverlay")->ActiveSelf());
    EXPECT_EQ(Untouchable(), 0);
    // Two more seconds give a late charge or tile move time to show before the counts are read.
    StepSeconds(2.0f);
    EXPECT_EQ(P().MagnetCount.GetValue(), 2) << "the tutorial's use is free";
    // Pulled tiles may be waiting in the tray or already collected, so the two counts are added.
    EXPECT_GT(h.board->TrayTiles.Count() + static_cast<size_t>(h.level->TilesCollected.GetValue()), 0u)
        << "the magnet pulled tiles";
}

TEST_F(Tutorials, APowerUpTutorialShowsOnceOnItsUnlockLevelOnly) {
    const int unlock = P().ShufflePowerUp.UnlockLevel;
    struct Case {
        const char* name;
        int level;
        bool seenBefore;
        bool seenAfter;
        bool interactable;
        bool free;
    } cases[] = {
        {"a replay after the tutorial: free but not pressable", unlock, true, true, false, true},
        {"above the unlock level without the tutorial: enabled", unlock + 1, false, true, true, false},
        {"below the unlock level", unlock - 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shown flag carries over from one case to the next, so it is set before the level
        // starts.
        P().ShuffleFTUEShown.SetValue(c.seenBefore);
        ASSERT_TRUE(h.StartLevel(c.level));
        Engine::Button* button = Hud().ShuffleButton;
        // One level past the unlock the flag turns true though no tutorial ran, and the button can
        // be pressed; one level below, the flag stays false.
        EXPECT_EQ(P().ShuffleFTUEShown.GetValue(), c.seenAfter);
        EXPECT_EQ(button->Interactable(), c.interactable);
        EXPECT_EQ(button->GetObject()->GetComponent<PowerUpButton>()->IsFree(), c.free);
        EXPECT_FALSE(P().IsTutorialRunning.GetValue());
    }
}

TEST_F(Tutorials, TheUndoTutorialSendsATileToTheTrayItselfForTheFreeUndo) {
    P().UndoCount.SetValue(1);
    EXPECT_FALSE(h.StartLevel(P().UndoPowerUp.UnlockLevel, 60));
    ASSERT_TRUE(h.StepUntil([&] { return P().IsTutorialRunning.GetValue() && h.TraySettled() &&
                                         h.board->TrayTiles.Count() == 1; }, 600));
    // Kept before the click, because the undo empties the tray and the tile's own state is checked
    // afterwards.
    QM::Tiles::Tile* sent = h.board->TrayTiles.list.front();
    Hud().UndoButton->Click();
    ASSERT_TRUE(h.StepUntil([&] { return h.State().IsLevelReady(); }, 300));
    StepSeconds(2.0f);
    EXPECT_EQ(h.board->TrayTiles.Count(), 0u);
    EXPECT_TRUE(dynamic_cast<QM::Tiles::StateMachine::TileNormal*>(sent->State())) << "back on the board, free";
    EXPECT_EQ(P().UndoCount.GetValue(), 1);
    EXPECT_TRUE(P().UndoFTUEShown.GetValue());
}

TEST_F(Tutorials, TheIntroGuidesThreeTapsOnItsLevelEachTimeItIsPlayed) {
    // The second play proves that having seen the intro does not suppress it, unlike the shuffle
    // tutorial.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        EXPECT_FALSE(h.StartLevel(1, 60));
        ASSERT_GE(h.board->BoardTiles.Count(), 27u);
        // A copy, so the indices below stay fixed even if tapped tiles leave the board's own list.
        // The highest index used is 26, hence the minimum of 27 tiles.
        std::vector<QM::Tiles::Tile*> tiles = h.board->BoardTiles.list;
        for (int guided : {26, 25, 24}) {
            QM::Tiles::Tile* tile = tiles[static_cast<size_t>(guided)];
            QM::Tiles::Tile* other = tiles[5];
            // Both halves are needed: with no guide in force both tiles could be touchable. Tile 5
            // is never guided and stands for the rest of the board.
            ASSERT_TRUE(h.StepUntil([tile, other] { return tile->IsTouchEnabled && !other->IsTouchEnabled; }, 600))
                << guided << " " << tile->IsTouchEnabled << other->IsTouchEnabled << " " << (tile->State() ? tile->State()->Name() : "-");
            EXPECT_EQ(h.level->TutorialText.GetValue(), "Tap three <color=#FFD200>Tiles</color> to merge");
            for (QM::Tiles::Tile* other : h.FreeTiles()) {
                if (other != tile) {
                    EXPECT_FALSE(h.Tap(other)) << "only the tile the hand points at takes a tap";
                }
            }
            EXPECT_TRUE(h.Tap(tile)) << guided;
        }
        ASSERT_TRUE(h.StepUntil([&] { return h.State().IsLevelReady(); }, 120));
        EXPECT_EQ(Untouchable(), 0);
        EXPECT_EQ(h.level->TutorialText.GetValue(), "");
    }
}

} // namespace
