/*
 * Plays the magnet, the undo and the shuffle on a small painted board and checks both their effect
 * on the tiles and what they cost. A test paints the board, taps tiles into the tray, sets stock
 * and coins, and runs the use to its end through the rig. It then compares tray, board, counters,
 * floaters, reported uses and analytics calls. Several tests pin down that a use without a target
 * leaves the stock alone. Tiles are named by their index, with the row at 0 to 10 and the covering
 * tile at 11.
 */
#include "powerups/PowerUpRig.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

namespace QM::Testing {
namespace {

using GamePlay::PowerUps::PowerUp;
using Tiles::Tile;
using Tiles::TileType;

class PowerUps : public ::testing::Test {
protected:
    void SetUp() override {
        images = p.rig.Images(10);
        // Six images get letters, and the seventh, images[6], is kept for row tile 10.
        ASSERT_GE(images.size(), 7u);
        A = images[0], B = images[1], C = images[2], D = images[3], E = images[4], F = images[5];
    }
    // Eleven free tiles in a row and one tile over the first of them. `paint` gives tiles 0..9 and then the
    // covering tile; row tile 10 gets an image of its own.
    void Board(std::vector<TileType*> paint) {
        std::vector<BoardRig::Cell> row;
        for (int i = 0; i < 11; ++i) {
            row.push_back({static_cast<float>(i), 0.0f});
        }
        // Shifts the covering tile's image from place 10 to place 11, to match the order of the
        // layout. For example, {0..9, cover} becomes {0..9, images[6], cover}. The vector must
        // hold at least ten entries, or the insert position is past its end.
        paint.insert(paint.begin() + 10, images[6]);
        // The second list of cells is the layer above, with a single tile over row tile 0. That
        // makes tile 0 the one covered tile.
        p.rig.UseLayouts({{"board", BoardRig::LayoutJson({row, {{0.0f, 0.0f}}}, 11, 1)}});
        ASSERT_TRUE(p.rig.Prepare("board", paint, 6));
    }
    Tile* Cover() { return p.rig.TileAt(11); }
    Tile* T(int i) { return p.rig.TileAt(static_cast<size_t>(i)); }
    // Waits until the tray is at rest, since a tile still in flight can't be undone. A failed
    // assertion leaves only this helper, not the test that called it.
    void TapAndSettle(int i) {
        ASSERT_TRUE(p.rig.Tap(T(i))) << "tile " << i;
        ASSERT_TRUE(p.rig.StepUntil([this] { return p.rig.TraySettled(); }));
    }
    bool InTray(int i) {
        const auto& tray = p.rig.assets->TrayTiles.list;
        return std::find(tray.begin(), tray.end(), T(i)) != tray.end();
    }
    // Sets both means of payment at once, so a test can't forget that coins step in when the stock
    // is empty.
    void Stock(PowerUp& powerUp, int stock, int coins) {
        powerUp.Count->SetValue(stock);
        p.coins->SetValue(coins);
    }

    PowerUpRig p;
    std::vector<TileType*> images;
    TileType *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr, *F = nullptr;
};

struct MagnetCase {
    const char* name;
    std::vector<int> paint;  // image numbers of tiles 0..9 in the row; tile 10 covers tile 0
    std::vector<int> taps;
    // These tiles must be in the tray or already merged away, while those in stay must still lie
    // on the board.
    std::vector<int> pulled;
    std::vector<int> stay;
};

class MagnetPull : public PowerUps, public ::testing::WithParamInterface<MagnetCase> {};

TEST_P(MagnetPull, PullsInTrayOrderWithTheBestPlacedTilesFirst) {
    const MagnetCase& c = GetParam();
    std::vector<TileType*> paint;
    for (int i : c.paint) {
        paint.push_back(images[static_cast<size_t>(i)]);
    }
    Board(paint);
    for (int i : c.taps) {
        TapAndSettle(i);
    }
    // One use in stock and no coins, so the count of 0 at the end proves that the pull was paid
    // for exactly once.
    Stock(p.power->MagnetPowerUp, 1, 0);
    p.Use(p.power->MagnetPowerUp);
    for (int i : c.pulled) {
        // A completed set leaves the game, and its tiles then come back as null. That counts as
        // pulled.
        EXPECT_TRUE(!T(i) || InTray(i)) << "tile " << i << " pulled";
    }
    for (int i : c.stay) {
        // Here null is a failure, because a tile that should stay must still exist.
        EXPECT_TRUE(T(i) && !InTray(i)) << "tile " << i << " stays";
    }
    EXPECT_EQ(p.power->MagnetCount.GetValue(), 0);
    EXPECT_TRUE(p.floaters.empty());
    EXPECT_EQ(p.used, (std::vector<int>{0}));
}

// Images: 0 A, 1 B, 2 C, 3 D, 4 E, 5 F.
INSTANTIATE_TEST_SUITE_P(
    PowerUps, MagnetPull,
    ::testing::Values(
        // Tray [A, A, B]: one more A; the free A (tile 4) before the covered one (tile 0).
        MagnetCase{"FreeBeforeCovered", {0, 0, 0, 1, 0, 1, 1, 2, 2, 2, 3}, {1, 2, 3}, {4}, {0, 5, 6}},
        // Tray [A, B]: one A is left on the board, too few, so the two B complete the second set.
        MagnetCase{"NextTrayImage", {3, 0, 0, 1, 2, 1, 1, 2, 2, 4, 3}, {1, 3}, {5, 6}, {2}},
        // Empty tray: the only image with three tiles the magnet may pull.
        MagnetCase{"EmptyTray", {0, 0, 1, 2, 1, 2, 1, 3, 3, 4, 5}, {}, {2, 4, 6}, {0, 1, 3}}),
    [](const ::testing::TestParamInfo<MagnetCase>& info) { return std::string(info.param.name); });

TEST_F(PowerUps, AMagnetWithNothingToPullSaysSoAndCostsNothing) {
    // Five pairs, a single F on top and one tile with its own image: nothing comes in threes, and
    // the tray is empty.
    Board({A, A, B, B, C, C, D, D, E, E, F});
    Stock(p.power->MagnetPowerUp, 1, 500);
    p.Use(p.power->MagnetPowerUp);
    ASSERT_EQ(p.floaters.size(), 1u);
    EXPECT_EQ(p.floaters[0].Message, "No valid moves");
    EXPECT_FLOAT_EQ(p.floaters[0].SpawnPositionY, -460.0f);
    EXPECT_EQ(p.power->MagnetCount.GetValue(), 1);
    // Coins are at hand too, so this also rules out that the failed use was charged to them.
    EXPECT_EQ(p.coins->GetValue(), 500);
    EXPECT_EQ(p.used, (std::vector<int>{0})) << "the use is reported before the search";
}

TEST_F(PowerUps, APaymentTakesTheStockFirstThenCoinsElseOpensTheRefillOffer) {
    struct Case {
        const char* name;
        int stock, coins;
        int stockAfter, coinsAfter, totalUsed, refills;
    };
    const int cost = p.power->UndoPowerUp.Cost;
    ASSERT_GT(cost, 0);
    const Case cases[] = {
        {"stock", 2, 100, 1, 100, 1, 0},
        {"coins", 0, cost + 5, 0, 5, 1, 0},
        {"nothing to pay with", 0, cost - 1, 0, cost - 1, 0, 1},
    };
    // B appears once, on tile 2, so tapping it never completes a set and the undo has a valid
    // target in each case.
    Board({A, A, B, C, C, D, D, E, E, F, F});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one board. Each round must therefore end with tile 2 back on it, or this
        // tap would fail in the next.
        TapAndSettle(2);
        p.refills = 0;
        p.analytics.ClearCalls();
        // Set back per case, so the expected total is 1 or 0 and not a running sum.
        p.power->UndoPowerUp.TotalUsed->SetValue(0);
        Stock(p.power->UndoPowerUp, c.stock, c.coins);
        p.Use(p.power->UndoPowerUp);
        EXPECT_EQ(p.power->UndoCount.GetValue(), c.stockAfter);
        EXPECT_EQ(p.coins->GetValue(), c.coinsAfter);
        EXPECT_EQ(p.power->UndoPowerUp.TotalUsed->GetValue(), c.totalUsed);
        EXPECT_EQ(p.refills, c.refills);
        EXPECT_EQ(p.analytics.CountOf("LogPowerUpUsed"), c.totalUsed);
        if (c.refills) {
            EXPECT_EQ(p.power->PowerUpIndex.GetValue(), 0) << "the refill offer shows the undo";
            EXPECT_TRUE(InTray(2));
            // The unpaid undo left the tile in the tray, so it is sent back here by other means.
            p.rig.assets->Tray.ReturnAllTiles();
            p.rig.StepSeconds(2.0f);
        } else {
            EXPECT_FALSE(InTray(2)) << "the tile went back";
        }
    }
    // This counter isn't reset in the loop, so it adds up the cases: one use by stock, one by
    // coins, none for the refused one.
    EXPECT_EQ(p.undoUsed.GetValue(), 2);
}

TEST_F(PowerUps, CoinsPaidForAUseAreReportedAsASinkNamedAfterThePowerUp) {
    Board({A, A, A, B, B, B, C, C, C, D, D});
    struct Case {
        PowerUp* powerUp;
        const char* name;
        int type;
    } cases[] = {{&p.power->ShufflePowerUp, "Shuffle", 1}, {&p.power->MagnetPowerUp, "Magnet", 0}};
    // The shuffle goes first and keeps the number of tiles per image, so there are still three
    // each of A, B and C for the magnet.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.analytics.ClearCalls();
        // An empty stock forces the payment in coins.
        Stock(*c.powerUp, 0, 1000);
        p.Use(*c.powerUp, 4.0f);
        EXPECT_EQ(p.coins->GetValue(), 1000 - c.powerUp->Cost);
        // The breakdown is indexed by the power-up's type number, the same one that is reported on
        // use.
        EXPECT_EQ(p.power->CoinBreakdown.PowerUpCoins[static_cast<size_t>(c.type)], c.powerUp->Cost);
        bool sink = false;
        for (const auto& call : p.analytics.Calls()) {
            if (call.method == "LogCoinSinkEvent") {
                // The size is tested first, so a call with fewer arguments isn't read past its
                // end. If there are several sink events, the last one decides.
                sink = call.args.size() >= 3 && call.args[2] == c.name;
            }
        }
        EXPECT_TRUE(sink);
    }
}

TEST_F(PowerUps, OnlyASettledTileThatCompletesNoSetCanBeUndone) {
    Board({B, A, A, A, C, C, D, D, E, E, F});
    Stock(p.power->UndoPowerUp, 3, 0);
    p.Use(p.power->UndoPowerUp);
    ASSERT_EQ(p.floaters.size(), 1u) << "empty tray";
    EXPECT_EQ(p.floaters[0].Message, "NO MOVES TO UNDO");
    EXPECT_FLOAT_EQ(p.floaters[0].SpawnPositionY, -460.0f);

    ASSERT_TRUE(p.rig.Tap(T(4)));
    // 0.02 seconds is too short for the tile to land, so the undo meets it in flight.
    p.Use(p.power->UndoPowerUp, 0.02f);
    EXPECT_EQ(p.floaters.size(), 2u) << "a tile still flying in is not a target";
    p.rig.StepSeconds(2.0f);

    TapAndSettle(1);
    TapAndSettle(2);
    // Tiles 1 and 2 are already in the tray with image A, so tile 3 completes the set. It is not
    // waited for, because the undo must meet it before the merge.
    ASSERT_TRUE(p.rig.Tap(T(3)));
    p.Use(p.power->UndoPowerUp, 0.0f);
    EXPECT_EQ(p.floaters.size(), 3u) << "the third tile of a set";
    // Lets the three A merge, which leaves tile 4 as the only tile in the tray and the target of
    // the last undo.
    p.rig.StepSeconds(2.0f);
    EXPECT_EQ(p.power->UndoCount.GetValue(), 3) << "nothing was paid";
    EXPECT_TRUE(p.used.empty());

    p.Use(p.power->UndoPowerUp);
    EXPECT_FALSE(InTray(4));
    EXPECT_EQ(p.rig.StateOf(T(4)), "TileNormal");
    EXPECT_EQ(p.power->UndoCount.GetValue(), 2);
    EXPECT_EQ(p.used, (std::vector<int>{2}));
}

TEST_F(PowerUps, UndoIsFreeWhileTheUnlimitedUndoBoosterRuns) {
    Board({A, A, B, C, C, D, D, E, E, F, F});
    TapAndSettle(2);
    // Stock is still set to 1 below, so an undo that was charged in spite of the booster would
    // show as 0.
    p.power->InfiniteUndoBoosterActive.SetValue(true);
    Stock(p.power->UndoPowerUp, 1, 0);
    p.Use(p.power->UndoPowerUp);
    EXPECT_FALSE(InTray(2));
    EXPECT_EQ(p.power->UndoCount.GetValue(), 1);
}

TEST_F(PowerUps, AShuffleMovesImagesBetweenBoardTilesAndKeepsTheCountOfEach) {
    Board({A, A, A, B, B, B, C, C, C, D, D});
    TapAndSettle(9);
    // Counted after the tap, so tile 9 is left out of both tallies and the comparison covers board
    // tiles only.
    std::map<TileType*, int> before;
    for (Tile* t : p.rig.assets->BoardTiles.list) {
        ++before[t->GetTileType()];
    }
    int shuffled = 0;
    auto handler = Keel::Events::GameEventHandler::From(this, 9, [&shuffled] { ++shuffled; });
    p.power->ShuffleUsed.Subscribe(handler);
    Stock(p.power->ShufflePowerUp, 1, 0);
    p.Use(p.power->ShufflePowerUp, 4.0f);
    // The handler refers to a local variable and is itself local, so it must be removed before the
    // test returns.
    p.power->ShuffleUsed.Unsubscribe(handler);
    std::map<TileType*, int> after;
    int changed = 0;
    const TileType* paint[] = {A, A, A, B, B, B, C, C, C, D, D};
    for (Tile* t : p.rig.assets->BoardTiles.list) {
        ++after[t->GetTileType()];
        const auto index = static_cast<size_t>(t->BoardIndex());
        changed += index < std::size(paint) && t->GetTileType() != paint[index] ? 1 : 0;
    }
    EXPECT_EQ(after, before);
    EXPECT_GT(changed, 0);
    EXPECT_EQ(T(9)->GetTileType(), D) << "the tray tile keeps its image";
    // One signal for the whole shuffle, not one per tile.
    EXPECT_EQ(shuffled, 1);
    EXPECT_EQ(p.power->ShuffleCount.GetValue(), 0);
    EXPECT_EQ(p.used, (std::vector<int>{1}));
}

TEST_F(PowerUps, AShuffleWithNoTileItCouldChangeCostsAndPlaysNothing) {
    Board({A, A, A, A, A, A, A, A, A, A, A});
    // Board gives row tile 10 its own image. Painting it A as well makes all twelve tiles the
    // same, so no swap could change anything.
    T(10)->SetTileImage(A);
    Stock(p.power->ShufflePowerUp, 1, 1000);
    p.Use(p.power->ShufflePowerUp);
    // Coins were available too, but with the stock unchanged and no use reported the shuffle
    // stopped before paying.
    EXPECT_EQ(p.power->ShuffleCount.GetValue(), 1);
    EXPECT_TRUE(p.used.empty());
}

} // namespace
} // namespace QM::Testing
