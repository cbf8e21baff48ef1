/*
 * Checks the idle hint in two ways. The table test works on a bare board rig and asks the hint
 * system directly which power-up it would shake, setting tutorial flags, stocks and coins by hand.
 * The fixture tests run whole levels through the level harness and let simulated time pass, then
 * read the hint's active flag and count the tiles whose highlight is playing. Nothing waits on a
 * real clock, so the timings are exact.
 */
#include "powerups/PowerUpRig.h"
#include "states/LevelHarness.h"

#include "gameplay/hint/AutoHintSystem.h"
#include "gameplay/powerups/PowerUpAssets.h"
#include "gameplay/tiles/TileHintEffect.h"
#include "gameplay/tiles/TileRef.h"

#include <gtest/gtest.h>

namespace QM::Testing {
namespace {

TEST(AutoHintChoice, ThePowerUpShakenFollowsStocksTutorialsCoinsAndTheTray) {
    struct Case {
        const char* name;
        bool magnetSeen, shuffleSeen;
        int magnets, shuffles, coins;
        bool trayTile;
        int choice;
    } cases[] = {
        {"no tutorial seen", false, false, 1, 1, 500, true, 0},
        {"only the magnet's tutorial seen: undo", true, false, 1, 1, 500, true, 1},
        {"the shuffle's seen, not the magnet's: magnet", false, true, 0, 0, 500, true, 2},
        {"magnets but no shuffle", true, true, 2, 0, 500, true, 1},
        {"shuffles but no magnet", true, true, 0, 2, 500, true, 2},
        {"below 70 coins the magnet gives way to the shuffle", false, true, 0, 0, 50, true, 3},
        {"below 30 coins the shuffle gives way to the undo", false, true, 0, 0, 25, true, 1},
        {"an undo with an empty tray shakes nothing", false, true, 0, 0, 25, false, -1},
        {"below 20 coins nothing", false, true, 0, 0, 10, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so that no stock, coin or tray tile carries over to the next.
        PowerUpRig p;
        std::vector<Tiles::TileType*> images = p.rig.Images(3);
        p.rig.UseLayouts({{"row", BoardRig::Row(9)}});
        ASSERT_TRUE(p.rig.Prepare("row", {images[0], images[0], images[0], images[1], images[1], images[1],
                                          images[2], images[2], images[2]}));
        // The tapped tile gives the undo something to take back. At 25 coins this alone decides
        // between choice 1 and -1.
        if (c.trayTile) {
            ASSERT_TRUE(p.rig.Tap(p.rig.TileAt(0)));
        }
        p.power->MagnetFTUEShown.SetValue(c.magnetSeen);
        p.power->ShuffleFTUEShown.SetValue(c.shuffleSeen);
        p.power->MagnetCount.SetValue(c.magnets);
        p.power->ShuffleCount.SetValue(c.shuffles);
        p.coins->SetValue(c.coins);
        EXPECT_EQ(p.rig.assets->AutoHintSystem.SelectPowerUp(), c.choice);
    }
}

class AutoHint : public ::testing::Test {
protected:
    // Tiles without a reference or without an effect count as not highlighted.
    int Highlighted() const {
        int n = 0;
        for (Tiles::Tile* t : h.board->BoardTiles.list) {
            Tiles::TileRef* ref = t->GetTileRef();
            n += ref && ref->TileHintEffect && ref->TileHintEffect->IsPlaying() ? 1 : 0;
        }
        return n;
    }
    // Adding 0.5 before the cast rounds to the nearest whole step, where plain truncation could
    // lose one.
    void StepSeconds(float s) { h.Step(static_cast<int>(s / LevelHarness::Dt + 0.5f)); }
    GamePlay::AutoHintSystem& Hint() const { return h.board->AutoHintSystem; }

    Platform::MemoryPreferenceStore store;
    LevelHarness h{store};
};

TEST_F(AutoHint, AfterFiveIdleSecondsFreeTilesLightUpAndATapRestartsTheCount) {
    ASSERT_TRUE(h.StartLevel(2));
    StepSeconds(3.0f);
    h.Tap(h.FreeTiles().front());
    StepSeconds(3.0f);
    EXPECT_FALSE(Hint().isHintActive) << "the tap started the count again";
    EXPECT_EQ(Highlighted(), 0);
    // 3.0 and 2.2 make 5.2 seconds since the tap, just past the five.
    StepSeconds(2.2f);
    EXPECT_TRUE(Hint().isHintActive);
    EXPECT_GT(Highlighted(), 0);
    EXPECT_LE(Highlighted(), 3);
    StepSeconds(6.0f);
    EXPECT_EQ(Highlighted(), 0) << "the highlight ended and restarted the clock";
}

TEST_F(AutoHint, LevelOneNeverHintsAndAnUnlockLevelShakesAButtonInstead) {
    ASSERT_TRUE(h.StartLevel(1));
    StepSeconds(8.0f);
    EXPECT_FALSE(Hint().isHintActive);
    EXPECT_EQ(Highlighted(), 0);

    // With the tutorials marked as seen, the choice no longer falls into the "no tutorial seen"
    // case.
    h.level->PowerUps->UndoFTUEShown.SetValue(true);
    h.level->PowerUps->MagnetFTUEShown.SetValue(true);
    h.level->PowerUps->ShuffleFTUEShown.SetValue(true);
    ASSERT_TRUE(h.StartLevel(h.level->PowerUps->MagnetPowerUp.UnlockLevel));
    StepSeconds(5.5f);
    EXPECT_TRUE(Hint().isHintActive);
    EXPECT_EQ(Highlighted(), 0) << "no tile hint on a power-up's unlock level";
}

} // namespace
} // namespace QM::Testing
