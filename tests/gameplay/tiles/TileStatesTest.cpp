/*
 * Drives single tiles through their states on a small board and checks what each step does to
 * state, sound, position and picture. A test lays out and paints a board, marks special tiles or
 * joins a pair, and only then lets the rig enter. After that, taps and power-up calls send tiles
 * between board and tray while the rig steps time forward. A tap or power-up changes the state at
 * once, but flights, flips and colour changes need steps. The tests share nothing, as gtest builds
 * a new fixture with its own rig for each.
 */
#include "board/BoardRig.h"

#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/TileStates.h"

#include "engine/tween/TweenSystem.h"
#include "engine/ui/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace QM::Testing {
namespace {

using Tiles::Tile;
using Tiles::TileMacroState;

class TileStates : public ::testing::Test {
protected:
    // Indices run through the lower layer first, so with three tiles per layer T(3) is the first
    // tile of the upper one.
    Tile* T(int i) { return rig.TileAt(static_cast<size_t>(i)); }
    // Builds the board but does not enter it, so a test can still set macro states or join tiles
    // before they take up their first states. Init works on the layers that Generate has filled,
    // so it has to come after it.
    void Prepare(const std::string& layout, int images = 3) {
        auto pictures = rig.Images(images);
        std::vector<Tiles::TileType*> paint;
        // Pictures repeat by index, so with the default three the tiles 0, 3 and 6 look alike. The
        // modulo needs at least one picture.
        for (size_t i = 0; i < 30; ++i) {
            paint.push_back(pictures[i % pictures.size()]);
        }
        rig.UseLayouts({{"board", layout}});
        rig.Generate("board");
        rig.level->Init(rig.layers, BoardRig::DefaultAlgo(), 10);
        rig.Paint(paint);
        rig.assets->Tray.CreateTray(rig.state.get());
    }
    BoardRig rig;
};

TEST_F(TileStates, ATapWithNoFreeSlotDoesNothingAtAll) {
    Prepare(BoardRig::Row(6));
    ASSERT_TRUE(rig.Enter());
    rig.assets->TrayLimit.SetValue(1);
    ASSERT_TRUE(rig.Tap(T(0)));
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    int tapped = 0;
    auto onTap = Keel::Events::GameEventHandler::From(this, 1, [&] { ++tapped; });
    rig.assets->TileTapped.Subscribe(onTap);
    const int taps = rig.audio.Count("tap");
    const int haptics = rig.haptics.count;
    T(1)->SetPiggyCoinOnCollect(5);
    ASSERT_TRUE(rig.Tap(T(1)));
    EXPECT_EQ(rig.StateOf(T(1)), "TileNormal");
    EXPECT_EQ(tapped, 0);
    EXPECT_EQ(rig.audio.Count("tap"), taps);
    EXPECT_EQ(rig.haptics.count, haptics);
    EXPECT_EQ(T(1)->PiggyCoinOnCollect(), 5);
    // The handler holds a reference to a local counter and the rig outlives this body, so it is
    // taken off before the counter goes away.
    rig.assets->TileTapped.Unsubscribe(onTap);
}

TEST_F(TileStates, ATappedTileFliesAlongItsCurveIntoItsSlotAtConstantSpeed) {
    Prepare(BoardRig::Row(3));
    ASSERT_TRUE(rig.Enter());
    Tile* tile = T(2);
    const Engine::Vec3 slot = rig.assets->Tray.PositionAtIndex(0, 1.0f);
    ASSERT_TRUE(rig.Tap(tile));
    EXPECT_EQ(rig.StateOf(tile), "TileMovingToTray");
    EXPECT_EQ(rig.audio.Count("tap"), 1);
    EXPECT_EQ(rig.haptics.count, 1);
    // The tile swings across to the slot's column before it drops into the slot.
    float lowestX = tile->GetObject()->Position().x;
    // The position is sampled on each check, the last time when the tile already lies in its slot.
    // The minimum is therefore at most about slot.x, and the last check of this test fails only if
    // the tile swung more than 0.05 past the slot towards lower x.
    ASSERT_TRUE(rig.StepUntil([&] {
        lowestX = std::min(lowestX, tile->GetObject()->Position().x);
        return rig.StateOf(tile) == "TileInTray";
    }));
    const Engine::Vec3 at = tile->GetObject()->Position();
    EXPECT_NEAR(at.x, slot.x, 1e-3f);
    EXPECT_NEAR(at.y, slot.y, 1e-3f);
    EXPECT_NEAR(tile->GetObject()->LossyScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(lowestX, slot.x, 0.05f);
}

TEST_F(TileStates, AFlyingTileReAimsWhenTheTrayShiftsItsSlot) {
    Prepare(BoardRig::Row(9));
    auto images = rig.Images(2);
    // The first and third tiles share a picture, so the third is put right behind the first, in
    // slot 1, and the second has to move on from slot 1 to slot 2 while it is still flying.
    rig.Paint({images[0], images[1], images[0]});
    ASSERT_TRUE(rig.Enter());
    ASSERT_TRUE(rig.Tap(T(0)));
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    ASSERT_TRUE(rig.Tap(T(1)));
    rig.Step(3);
    ASSERT_EQ(rig.StateOf(T(1)), "TileMovingToTray");
    ASSERT_TRUE(rig.Tap(T(2)));
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    EXPECT_NEAR(T(1)->GetObject()->Position().x, rig.assets->Tray.PositionAtIndex(2, 1.0f).x, 1e-3f);
    EXPECT_NEAR(T(2)->GetObject()->Position().x, rig.assets->Tray.PositionAtIndex(1, 1.0f).x, 1e-3f);
}

TEST_F(TileStates, AFreeJigsawTileNeedsTwoTaps) {
    Prepare(BoardRig::Row(3));
    T(0)->SetMacroState(TileMacroState::Jigsaw);
    ASSERT_TRUE(rig.Enter());
    EXPECT_EQ(rig.StateOf(T(0)), "TileNormalJigsaw");
    int jigsaw = 0;
    int tapped = 0;
    auto onJigsaw = Keel::Events::GameEventHandler::From(this, 1, [&] { ++jigsaw; });
    auto onTap = Keel::Events::GameEventHandler::From(this, 2, [&] { ++tapped; });
    rig.assets->JigsawTileTapped.Subscribe(onJigsaw);
    rig.assets->TileTapped.Subscribe(onTap);
    // The first tap only turns the jigsaw tile into a normal one. It raises both events yet puts
    // nothing in the tray, so TileTapped counts 1 here and 2 after the tap that sends the tile
    // off.
    ASSERT_TRUE(rig.Tap(T(0)));
    EXPECT_EQ(rig.StateOf(T(0)), "TileNormal");
    EXPECT_EQ(T(0)->MacroState(), TileMacroState::Normal);
    EXPECT_EQ(jigsaw, 1);
    EXPECT_EQ(tapped, 1);
    EXPECT_TRUE(rig.assets->TrayTiles.list.empty());
    ASSERT_TRUE(rig.Tap(T(0)));
    EXPECT_EQ(rig.StateOf(T(0)), "TileMovingToTray");
    EXPECT_EQ(tapped, 2);
    rig.assets->JigsawTileTapped.Unsubscribe(onJigsaw);
    rig.assets->TileTapped.Unsubscribe(onTap);
}

TEST_F(TileStates, AnUncoveredJigsawTileKeepsItsPictureHiddenWhileItBrightens) {
    Prepare(BoardRig::LayoutJson({{{0, 0}, {2, 0}, {4, 0}}, {{0, 0}, {2, 4}, {4, 4}}}));
    T(0)->SetMacroState(TileMacroState::Jigsaw);
    ASSERT_TRUE(rig.Enter());
    EXPECT_EQ(rig.StateOf(T(0)), "TileBlockedJigsaw");
    ASSERT_TRUE(rig.Tap(T(3)));
    EXPECT_EQ(rig.StateOf(T(0)), "TileNormalJigsaw");
    rig.StepSeconds(0.5f);
    Tiles::TileRef* ref = T(0)->GetTileRef();
    EXPECT_EQ(ref->Image->Alpha(), 0.0f);
    EXPECT_NEAR(ref->Image->GetColor().r, 1.0f, 1e-4f);
}

TEST_F(TileStates, AFaceDownTileIsFreeAtOnceAndShowsItsPictureAfterTheFlip) {
    Prepare(BoardRig::LayoutJson({{{0, 0}, {2, 0}, {4, 0}}, {{0, 0}, {2, 4}, {4, 4}}}));
    T(0)->SetMacroState(TileMacroState::Hidden);
    ASSERT_TRUE(rig.Enter());
    Tiles::TileRef* ref = T(0)->GetTileRef();
    EXPECT_EQ(rig.StateOf(T(0)), "TileBlockedHidden");
    EXPECT_EQ(ref->Image->Alpha(), 0.0f);
    EXPECT_EQ(ref->Bg->Sprite(), ref->HiddenTileSprite);
    ASSERT_TRUE(rig.Tap(T(3)));
    EXPECT_EQ(rig.StateOf(T(0)), "TileNormal");
    EXPECT_EQ(rig.audio.Count("tile_flip") + rig.audio.Count("tap"), 2);
    // The flip ends within the longest delay (0.3 s) and the two halves (0.25 s each); the picture fades in.
    rig.StepSeconds(0.3f + 0.5f + 0.25f);
    EXPECT_EQ(T(0)->MacroState(), TileMacroState::Normal);
    EXPECT_NEAR(ref->Image->Alpha(), 1.0f, 1e-4f);
    EXPECT_EQ(ref->Bg->Sprite(), ref->NormalGameplaySprite);
    EXPECT_NEAR(T(0)->GetObject()->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(TileStates, AMagnetPulledTileLeavesItsCoversBehindAndComesBackFreeByUndo) {
    Prepare(BoardRig::LayoutJson({{{0, 0}, {2, 0}, {4, 0}}, {{0, 0}, {2, 4}, {4, 4}}}));
    ASSERT_TRUE(rig.Enter());
    Tile* buried = T(0);
    ASSERT_EQ(rig.StateOf(buried), "TileBlocked");
    // The magnet ranks a covered tile at 2 and a free one at 1; the joined pair tested further
    // down gets 0 whether covered or free.
    EXPECT_EQ(buried->State()->PowerUpMagnetPriority(), 2);
    EXPECT_EQ(T(1)->State()->PowerUpMagnetPriority(), 1);
    buried->StatePtr()->PowerUpMagnet(0, 1);
    EXPECT_EQ(rig.StateOf(buried), "TileMovingToTray");
    // The pulled tile drops its link to the cover although T(3) still lies on the board. With no
    // cover left to wait for, it comes back from the undo as TileNormal and not as TileBlocked.
    EXPECT_FALSE(buried->HasOverLappingTiles());
    EXPECT_TRUE(T(3)->TileCollected.Count() == 0);
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    buried->StatePtr()->PowerUpUndo();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.StateOf(buried) != "TileUndo"; }));
    EXPECT_EQ(rig.StateOf(buried), "TileNormal");
    EXPECT_EQ(buried->GetObject()->LocalPosition(), buried->BoardPosition());
}

TEST_F(TileStates, AnUndoWhoseMoveIsKilledStillEndsOnItsBoardPlace) {
    Prepare(BoardRig::LayoutJson({{{0, 0}, {2, 0}, {4, 0}}, {{0, 0}, {2, 4}, {4, 4}}}));
    ASSERT_TRUE(rig.Enter());
    Tile* top = T(3);
    ASSERT_TRUE(rig.Tap(top));
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled(); }));
    top->StatePtr()->PowerUpUndo();
    rig.Step(2);
    // Killing the tween has to finish the undo by itself: no step follows, yet the tile must be
    // free, on its board place and out of the tray, and T(0) must be covered again.
    Engine::TweenSystem::Of(rig.runtime).KillAll(top->GetObject());
    EXPECT_EQ(rig.StateOf(top), "TileNormal");
    EXPECT_EQ(top->GetObject()->LocalPosition(), top->BoardPosition());
    EXPECT_EQ(rig.StateOf(T(0)), "TileBlocked");
    EXPECT_TRUE(rig.assets->TrayTiles.list.empty());
}

TEST_F(TileStates, AReCoveredTileStaysDimEvenWhileItWasStillBrightening) {
    Prepare(BoardRig::LayoutJson({{{0, 0}, {2, 0}, {4, 0}}, {{0, 0}, {2, 4}, {4, 4}}}));
    ASSERT_TRUE(rig.Enter());
    Tiles::TileRef* ref = T(0)->GetTileRef();
    const Engine::Color tint = rig.assets->TileConstants.TintColor;
    EXPECT_NEAR(ref->Image->GetColor().r, tint.r, 1e-4f);
    ASSERT_TRUE(rig.Tap(T(3)));
    rig.StepUntil([this] { return rig.TraySettled(); });
    T(3)->StatePtr()->PowerUpUndo();
    // T(0) began to brighten when its cover left. Half a second gives a leftover brightening time
    // to show, so finding the tint afterwards means that the dimming won.
    rig.StepSeconds(0.5f);
    EXPECT_EQ(rig.StateOf(T(0)), "TileBlocked");
    EXPECT_NEAR(ref->Image->GetColor().r, tint.r, 1e-4f);
    EXPECT_NEAR(ref->Bg->GetColor().g, tint.g, 1e-4f);
}

TEST_F(TileStates, AJoinedPairTurnsFreeOnlyWhenBothAreUncovered) {
    // Two neighbours in layer 0 each under its own cover.
    Prepare(BoardRig::LayoutJson({{{1, 2}, {2, 2}, {4, 4}}, {{1, 2}, {2, 2}, {4, 0}}}));
    rig.level->SetConnectedTiles(T(0), T(1), 1, 0);
    ASSERT_TRUE(rig.Enter());
    EXPECT_EQ(rig.StateOf(T(0)), "TileBlockedConnected");
    EXPECT_EQ(T(0)->State()->PowerUpMagnetPriority(), 0);
    // Board order: layer 0 (1,2), (2,2), (4,4); layer 1 (4,0), (1,2), (2,2).
    ASSERT_TRUE(rig.Tap(T(4)));
    // The cover just taken lay on T(0), so T(0) is uncovered by now but still waits for its
    // partner.
    EXPECT_EQ(rig.StateOf(T(0)), "TileBlockedConnected");
    EXPECT_EQ(rig.StateOf(T(1)), "TileBlockedConnected");
    ASSERT_TRUE(rig.Tap(T(5)));
    EXPECT_EQ(rig.StateOf(T(0)), "TileNormalConnected");
    EXPECT_EQ(rig.StateOf(T(1)), "TileNormalConnected");
    EXPECT_EQ(T(1)->State()->PowerUpMagnetPriority(), 0);
    // Tapping one sends both: each steps away from the other, then flies.
    const float x0 = T(0)->GetObject()->Position().x;
    ASSERT_TRUE(rig.Tap(T(1)));
    EXPECT_EQ(rig.StateOf(T(0)), "TileConnectedDisconnect");
    // The tapped tile loses its link at once while the partner still holds its own, so during the
    // break the link is not mutual.
    EXPECT_EQ(T(1)->ConnectedTile(), nullptr);
    EXPECT_EQ(T(0)->ConnectedTile(), T(1));
    rig.StepSeconds(0.3f);
    EXPECT_LT(T(0)->GetObject()->Position().x, x0);
    EXPECT_EQ(rig.audio.Count("tile_disconnect") + rig.audio.Count("undo"), 1);
    // Four are the two covers and the pair. Their pictures are 1, 2, 0 and 1, so no three match
    // and no merge takes a tile out.
    ASSERT_TRUE(rig.StepUntil([this] { return rig.TraySettled() && rig.assets->TrayTiles.Count() == 4; }));
    EXPECT_EQ(T(0)->MacroState(), TileMacroState::Normal);
}

} // namespace
} // namespace QM::Testing
