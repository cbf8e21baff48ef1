/*
 * Checks how the tray orders, merges, counts and reports the tiles sent into it. The tests paint a
 * row of nine tiles so that the choice of pictures decides where a tile goes and whether three of
 * a kind meet. They tap tiles by board index and read the tray list, whose order is the slot
 * order. A tile joins the list with its tap, while flights, shifts, merges and the full-tray
 * report need time steps, so a test settles the tray before it relies on positions.
 */
#include "board/BoardRig.h"

#include "gameplay/tiles/TileRef.h"
#include "gameplay/tray/BasicTileTrayView.h"
#include "gameplay/tray/TileCollectData.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

namespace QM::Testing {
namespace {

using Tiles::Tile;
using Tiles::TileType;

class TileTray : public ::testing::Test {
protected:
    void SetUp() override {
        // The five lettered pictures are not used as filler, which draws on 5 to 9, so an unnamed
        // tile cannot complete a lettered group.
        images = rig.Images(10);
        ASSERT_GE(images.size(), 10u);
        A = images[0], B = images[1], C = images[2], D = images[3], E = images[4];
    }
    // A row of nine free tiles with these images (the rest get images 5..9).
    void Board(std::vector<TileType*> paint, std::pair<int, int> joined = {-1, -1}) {
        // With three pictures given, tile 3 gets images[8], tile 4 images[9], tile 5 images[5],
        // and tile 8 gets images[8] again.
        for (size_t i = paint.size(); i < 9; ++i) {
            paint.push_back(images[5 + (i % 5)]);
        }
        rig.UseLayouts({{"row", BoardRig::Row(9)}});
        ASSERT_TRUE(rig.Prepare("row", paint, 2, [&] {
            if (joined.first >= 0) {
                rig.level->SetConnectedTiles(T(joined.first), T(joined.second), 1, 0);
            }
        }));
    }
    Tile* T(int i) { return rig.TileAt(static_cast<size_t>(i)); }
    void TapAndSettle(int i) {
        ASSERT_TRUE(rig.Tap(T(i))) << "tile " << i;
        ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    }
    // Copies the list, so a result shows the tray at that moment and has to be fetched again after
    // a step.
    std::vector<Tile*> Tray() const { return rig.assets->TrayTiles.list; }
    float SlotX(int slot) const { return rig.assets->Tray.TrayStartPosition.x + static_cast<float>(slot); }
    bool Moving(Tile* t) { return Engine::TweenSystem::Of(rig.runtime).IsTweening(t->GetObject()); }

    BoardRig rig;
    std::vector<TileType*> images;
    TileType *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr;
};

TEST_F(TileTray, ATileGoesRightAfterTheLastOfItsImageAndTheLaterTilesShiftAtOnce) {
    Board({A, B, C, A});
    TapAndSettle(0);
    TapAndSettle(1);
    TapAndSettle(2);
    ASSERT_TRUE(rig.Tap(T(3)));
    // The second A enters at index 1, behind the first, and pushes B to slot 2 and C to slot 3.
    // The list has this order before any step has run; only the objects still have to catch up.
    EXPECT_EQ(Tray(), (std::vector<Tile*>{T(0), T(3), T(1), T(2)}));
    EXPECT_TRUE(Moving(T(1)));
    EXPECT_TRUE(Moving(T(2)));
    EXPECT_FALSE(Moving(T(0)));
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled() && !Moving(T(1)) && !Moving(T(2)); }));
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_NEAR(Tray()[slot]->GetObject()->Position().x, SlotX(slot), 1e-3f);
    }
}

TEST_F(TileTray, ATileOfANewImageGoesToTheEndAndNothingMoves) {
    Board({A, B, C});
    TapAndSettle(0);
    TapAndSettle(1);
    ASSERT_TRUE(rig.Tap(T(2)));
    EXPECT_EQ(Tray(), (std::vector<Tile*>{T(0), T(1), T(2)}));
    EXPECT_FALSE(Moving(T(0)));
    EXPECT_FALSE(Moving(T(1)));
}

TEST_F(TileTray, ThreeSettledTilesMergeRaisingTheirEventsInOrderAndLaterTilesCloseTheGap) {
    Board({A, B, A, A});
    std::vector<std::string> events;
    Engine::Vec3 mergedAt;
    TileType* mergedImage = nullptr;
    auto haveMerged = Keel::Events::GameEventHandler::From(this, 1, [&] { events.push_back("TileHaveMerged"); });
    auto onMerged = Keel::Events::GameEventHandlerWithParam<GamePlay::TileCollectData>::From(
        this, 2, [&](const GamePlay::TileCollectData& d) {
            events.push_back("OnTileMerged");
            mergedAt = d.MergePosition;
            mergedImage = d.TileType;
        });
    rig.assets->TileHaveMerged.Subscribe(haveMerged);
    rig.assets->OnTileMerged.Subscribe(onMerged);

    TapAndSettle(0);
    TapAndSettle(1);
    TapAndSettle(2);
    // The next A goes to index 2 and pushes B to 3. T(2) stays at index 1 as the middle of the
    // three, so its position taken now is where the merge must be reported.
    ASSERT_EQ(Tray(), (std::vector<Tile*>{T(0), T(2), T(1)}));
    const Engine::Vec3 middle = T(2)->GetObject()->Position();
    ASSERT_TRUE(rig.Tap(T(3)));
    // Handles are taken while the tiles still exist: they turn false once an object is gone, which
    // the last wait of this test relies on.
    Engine::Handle<Engine::Object> tiles[3] = {T(0)->GetObject()->GetHandle(), T(2)->GetObject()->GetHandle(),
                                               T(3)->GetObject()->GetHandle()};
    Tile* b = T(1);
    // The wait ends with the first event seen, so finding all four means that they were raised
    // within one step.
    ASSERT_TRUE(rig.StepUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"TileHaveMerged", "TileHaveMerged", "TileHaveMerged", "OnTileMerged"}));
    EXPECT_EQ(mergedImage, A);
    EXPECT_NEAR(mergedAt.x, middle.x, 1e-4f);
    EXPECT_NEAR(mergedAt.y, middle.y, 1e-4f);
    // The merging tiles keep their slots until each merge ends.
    EXPECT_EQ(Tray().size(), 4u);
    // TilesOrder leaves out tiles that are merging, while the list still counts them: 1 against 4.
    EXPECT_EQ(rig.assets->Tray.TilesOrder(), (std::vector<Tile*>{b}));
    ASSERT_TRUE(rig.StepUntil([&] { return Tray().size() == 1; }));
    EXPECT_EQ(rig.state->collected.size(), 3u);
    EXPECT_EQ(Tray()[0], b);
    ASSERT_TRUE(rig.StepUntil([&] { return !tiles[0] && !tiles[1] && !tiles[2] && !Moving(b); }));
    EXPECT_NEAR(b->GetObject()->Position().x, SlotX(0), 1e-3f);
    // Only the middle tile plays the merge sound and the particles.
    EXPECT_EQ(rig.audio.Count("merge_0"), 1);
    EXPECT_NE(rig.scene->Find("MergeParticles"), nullptr);
    rig.assets->TileHaveMerged.Unsubscribe(haveMerged);
    rig.assets->OnTileMerged.Unsubscribe(onMerged);
}

TEST_F(TileTray, TwoSettledAndAThirdStillFlyingDoNotMergeAndOfferNoUndo) {
    Board({A, A, A});
    TapAndSettle(0);
    TapAndSettle(1);
    EXPECT_EQ(rig.assets->Tray.GetLastTileIn(), T(1));
    ASSERT_TRUE(rig.Tap(T(2)));
    EXPECT_EQ(rig.StateOf(T(2)), "TileMovingToTray");
    EXPECT_EQ(rig.StateOf(T(0)), "TileInTray");
    // Two tiles lie settled and T(1) was on offer a moment ago, yet once the third A is on its way
    // both queries answer that there is none.
    EXPECT_EQ(rig.assets->Tray.GetLastTileIn(), nullptr);
    EXPECT_FALSE(rig.assets->Tray.HasTileInTray());
}

TEST_F(TileTray, AFullTrayOfSettledTilesIsReportedOnceTheLastOneSettles) {
    // Three pairs and a single fill seven slots without any three of a kind, so no merge can free
    // a slot.
    Board({A, A, B, B, C, C, D});
    for (int i = 0; i < 6; ++i) {
        TapAndSettle(i);
    }
    ASSERT_TRUE(rig.Tap(T(6)));
    EXPECT_EQ(rig.state->trayFull, 0);
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    EXPECT_EQ(rig.state->trayFull, 1);
    rig.StepSeconds(1.0f);
    EXPECT_EQ(rig.state->trayFull, 1);
    EXPECT_EQ(rig.assets->Tray.GetRemainingSlots(), 0);
}

TEST_F(TileTray, ASevenTileTrayWithAMergeRunningIsNotFull) {
    Board({A, A, B, C, D, E, A});
    for (int i = 0; i < 7; ++i) {
        TapAndSettle(i);
    }
    // The third A makes seven tiles but also completes a group, so the running merge holds the
    // report back; 7 - 3 leaves the 4 awaited below.
    EXPECT_EQ(rig.state->trayFull, 0);
    ASSERT_TRUE(rig.StepUntil([this] { return Tray().size() == 4; }));
    rig.StepSeconds(1.0f);
    EXPECT_EQ(rig.state->trayFull, 0);
    EXPECT_EQ(Tray().size(), 4u);
}

TEST_F(TileTray, TheAlertShowsWhileExactlyOneSlotIsFree) {
    Board({A, B, C, D, E});
    auto* view = dynamic_cast<GamePlay::BasicTileTrayView*>(rig.assets->Tray.GetTileTrayView());
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 5; ++i) {
        TapAndSettle(i);
        // This outlasts the alert's delay, which the checks below place between 1.4 and 1.6 s
        // after the sixth tap, so an alert raised with too few tiles would have shown by the end
        // of the loop.
        rig.StepSeconds(1.6f);
    }
    EXPECT_FALSE(view->AlertShown());
    ASSERT_TRUE(rig.Tap(T(5)));
    rig.StepSeconds(1.4f);
    EXPECT_FALSE(view->AlertShown());
    rig.StepSeconds(0.2f);
    EXPECT_TRUE(view->AlertShown());
    // An undo that leaves five stops it at once.
    T(5)->StatePtr()->PowerUpUndo();
    EXPECT_FALSE(view->AlertShown());
}

TEST_F(TileTray, AnOverfullTrayAcceptsNoTap) {
    rig.UseLayouts({{"row", BoardRig::Row(9)}});
    // Ten different pictures rule out merges. The magnet does not ask for room, so it can push an
    // eighth tile into a tray of seven, and the free slots go down to 7 - 8 = -1. A full tray can
    // therefore not be told by a zero alone.
    ASSERT_TRUE(rig.Prepare("row", images));
    for (int i = 0; i < 8; ++i) {
        T(i)->StatePtr()->PowerUpMagnet(i, 8);
    }
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    EXPECT_EQ(rig.assets->Tray.GetRemainingSlots(), -1);
    const size_t shots = rig.audio.shots.size();
    EXPECT_TRUE(rig.Tap(T(8)));
    EXPECT_EQ(rig.StateOf(T(8)), "TileNormal");
    EXPECT_EQ(rig.audio.shots.size(), shots);
}

TEST_F(TileTray, AJoinedPairHoldsItsTwoSlotsFromTheTapSoTheTrayNeverOverfills) {
    Board({A, B, C, D, E, images[5], images[6]}, {5, 6});
    for (int i = 0; i < 5; ++i) {
        TapAndSettle(i);
    }
    ASSERT_EQ(rig.StateOf(T(5)), "TileNormalConnected");
    ASSERT_TRUE(rig.Tap(T(5)));
    EXPECT_EQ(rig.StateOf(T(5)), "TileConnectedDisconnect");
    EXPECT_EQ(rig.StateOf(T(6)), "TileConnectedDisconnect");
    // Five tiles and the pair's two places make seven, though both joined tiles are still in their
    // disconnect state.
    EXPECT_EQ(rig.assets->Tray.GetRemainingSlots(), 0);
    // While the knot breaks another free tile is refused.
    ASSERT_TRUE(rig.Tap(T(7)));
    EXPECT_EQ(rig.StateOf(T(7)), "TileNormal");
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    EXPECT_EQ(Tray().size(), 7u);
    EXPECT_EQ(rig.state->trayFull, 1);
}

TEST_F(TileTray, AJoinedPairWithOneFreeSlotStaysOnTheBoardWithAMessage) {
    Board({A, B, C, D, E, images[5], images[6], images[7]}, {6, 7});
    std::vector<std::string> floaters;
    auto listener = Keel::Events::GameEventHandlerWithParam<UI::GenericFloaterSpawnData>::From(
        this, 3, [&](const UI::GenericFloaterSpawnData& d) {
            floaters.push_back(d.Message);
            EXPECT_EQ(d.SpawnPositionY, -700.0f);
        });
    rig.assets->GenericFloater.Subscribe(listener);
    for (int i = 0; i < 6; ++i) {
        TapAndSettle(i);
    }
    const int haptics = rig.haptics.count;
    ASSERT_TRUE(rig.Tap(T(6)));
    // Six tiles leave one slot and a pair needs two. The tap is answered with the message and one
    // haptic, and neither half changes its state.
    EXPECT_EQ(floaters, (std::vector<std::string>{"No Space In Tray"}));
    EXPECT_EQ(rig.haptics.count, haptics + 1);
    EXPECT_EQ(rig.StateOf(T(6)), "TileNormalConnected");
    EXPECT_EQ(rig.StateOf(T(7)), "TileNormalConnected");
    rig.assets->GenericFloater.Unsubscribe(listener);
}

TEST_F(TileTray, ReturningAllTilesSendsEveryTrayTileBackToItsBoardPlace) {
    Board({A, A, B, B, C, C, D});
    for (int i = 0; i < 7; ++i) {
        TapAndSettle(i);
    }
    ASSERT_EQ(rig.state->trayFull, 1);
    rig.assets->Tray.ReturnAllTiles();
    // The list empties within the call, before the tiles have flown home.
    EXPECT_TRUE(Tray().empty());
    ASSERT_TRUE(
        rig.StepUntil([this] { return rig.StateOf(T(0)) == "TileNormal" && rig.StateOf(T(6)) == "TileNormal"; }));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rig.StateOf(T(i)), "TileNormal");
        EXPECT_EQ(T(i)->GetObject()->LocalPosition(), T(i)->BoardPosition());
        EXPECT_NEAR(T(i)->GetObject()->LocalScale().x, 1.0f, 1e-5f);
    }
    EXPECT_EQ(rig.assets->Tray.GetRemainingSlots(), 7);
}

TEST(TileTrayQueries, CountsAndRoomByImage) {
    BoardRig rig;
    auto images = rig.Images(3);
    rig.UseLayouts({{"row", BoardRig::Row(9)}});
    ASSERT_TRUE(rig.Prepare("row", {images[0], images[0], images[1], images[2]}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.Tap(rig.TileAt(i)));
        ASSERT_TRUE(rig.StepUntil([&] { return rig.TraySettled(); }));
    }
    auto& tray = rig.assets->Tray;
    EXPECT_EQ(tray.TileInTrayCount(), 3);
    EXPECT_EQ(tray.GetCountOfElement(images[0]), 2);
    EXPECT_TRUE(tray.ContainsElement(images[1]));
    EXPECT_FALSE(tray.ContainsElement(images[2]));
    EXPECT_EQ(tray.TileBoardIndices(), (std::vector<int32_t>{0, 1, 2}));
    // Four free slots: an image with two in the tray needs one more, one with none needs three.
    EXPECT_TRUE(tray.CanTileBeAdded(images[0]));
    EXPECT_TRUE(tray.CanTileBeAdded(images[2]));
    rig.assets->TrayLimit.SetValue(5);
    // A limit of 5 leaves 5 - 3 = 2 free slots, one short of the three that a new picture needs.
    EXPECT_FALSE(tray.CanTileBeAdded(images[2]));
    EXPECT_FALSE(tray.HasExtraSlot());
    rig.assets->TrayLimit.SetValue(8);
    EXPECT_TRUE(tray.HasExtraSlot());
    // Indices past the last slot are not clamped to the limit. Each slot also lies 0.01 lower in z
    // than the one before, so slot 3 is off by 0.03.
    EXPECT_EQ(tray.PositionAtIndex(10, 1.0f).x, tray.TrayStartPosition.x + 10.0f);
    EXPECT_NEAR(tray.PositionAtIndex(3, 1.0f).z, tray.TrayStartPosition.z - 0.03f, 1e-5f);
}

} // namespace
} // namespace QM::Testing
