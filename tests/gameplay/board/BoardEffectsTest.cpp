/*
 * Plays the board's animations frame by frame on a test rig and checks which tiles move when and
 * where they end up. It covers the fall after a failed level, the rise on revival, the two halves
 * of a shuffle, the pooled merge particles and the hint on a tile. A test builds a small layout,
 * starts a routine on the runtime's persistent host, steps time forward and then looks at tweens
 * and positions.
 */
#include "board/BoardRig.h"

#include "gameplay/board/ParticlePooler.h"
#include "gameplay/board/TileFallAnimation.h"
#include "gameplay/board/TileShuffleAnimation.h"
#include "gameplay/tiles/TileHintEffect.h"
#include "gameplay/tiles/TileRef.h"
#include "shell/sound/SoundBanks.h"

#include "engine/tween/TweenSystem.h"
#include "engine/ui/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace QM::Testing {
namespace {

using Tiles::Tile;
using Cell = BoardRig::Cell;

class BoardEffects : public ::testing::Test {
protected:
    // Counts the tiles whose object has a running tween, which is how the tests see movement
    // without comparing positions.
    int Tweening() {
        int n = 0;
        for (Tile* t : rig.assets->BoardTiles.list) {
            n += Engine::TweenSystem::Of(rig.runtime).IsTweening(t->GetObject()) ? 1 : 0;
        }
        return n;
    }
    // How many tiles move, frame after frame, until every tile moves.
    std::vector<int> Waves(size_t frames) {
        std::vector<int> waves;
        for (size_t f = 0; f < frames; ++f) {
            int n = Tweening();
            if (waves.empty() || waves.back() != n) {
                waves.push_back(n);
            }
            rig.Step();
        }
        return waves;
    }
    BoardRig rig;
};

TEST_F(BoardEffects, TheFailFallGoesInBatchesOfElevenThenAllTheRestAtOnce) {
    rig.UseLayouts({{"big", BoardRig::Row(99)}});
    rig.Build("big");
    ASSERT_TRUE(rig.Enter());
    Engine::RoutineHandle fall = rig.runtime.Routines().Start(rig.assets->FallAnimation.StartLevelFailedAnimation({}),
                                                              rig.runtime.PersistentHost());
    EXPECT_EQ(rig.audio.Count(rig.assets->TileSounds.TilesFallClip.name), 1);
    const std::vector<int> waves = Waves(40);
    ASSERT_GE(waves.size(), 7u);
    // Six batches of 11 make 66, and the remaining 33 of the 99 follow together. Later entries are
    // left out of the comparison, as the count changes again once tiles finish.
    EXPECT_EQ(std::vector<int>(waves.begin(), waves.begin() + 7), (std::vector<int>{11, 22, 33, 44, 55, 66, 99}));
    EXPECT_TRUE(fall.IsRunning());
    ASSERT_TRUE(rig.StepUntil([&] { return !fall.IsRunning(); }));
    // The last tile of the walk (board index 0) has fallen when the routine ends.
    EXPECT_NEAR(rig.TileAt(0)->GetObject()->LocalPosition().y, -15.0f, 1e-3f);
}

TEST_F(BoardEffects, ASmallBoardFallsWithoutAPause) {
    rig.UseLayouts({{"row", BoardRig::Row(6)}});
    rig.Build("row");
    ASSERT_TRUE(rig.Enter());
    rig.runtime.Routines().Start(rig.assets->FallAnimation.StartLevelFailedAnimation({}), rig.runtime.PersistentHost());
    // Checked without a step in between: six tiles fit into the first batch, and the routine runs
    // up to its first wait as soon as it is started.
    EXPECT_EQ(Tweening(), 6);
}

TEST_F(BoardEffects, OnReviveOnlyTheTilesOnTheBoardRise) {
    rig.UseLayouts({{"row", BoardRig::Row(6)}});
    auto images = rig.Images(6);
    ASSERT_TRUE(rig.Prepare("row", images));
    // The two tapped tiles go to the tray. They fall with the rest, but on revival they must stay
    // down.
    ASSERT_TRUE(rig.Tap(rig.TileAt(0)));
    ASSERT_TRUE(rig.Tap(rig.TileAt(1)));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.TraySettled(); }));
    Engine::RoutineHandle fall = rig.runtime.Routines().Start(rig.assets->FallAnimation.StartLevelFailedAnimation({}),
                                                              rig.runtime.PersistentHost());
    ASSERT_TRUE(rig.StepUntil([&] { return !fall.IsRunning(); }));
    rig.StepSeconds(0.2f);
    Engine::RoutineHandle rise =
        rig.runtime.Routines().Start(rig.assets->FallAnimation.StartRestoreAnimation({}), rig.runtime.PersistentHost());
    // The routine ends at once while its tweens go on, so the end of the movement must be awaited
    // by time and not by the handle.
    EXPECT_FALSE(rise.IsRunning());
    EXPECT_EQ(Tweening(), 4);
    rig.StepSeconds(1.0f);
    for (int i = 2; i < 6; ++i) {
        EXPECT_NEAR(rig.TileAt(i)->GetObject()->LocalPosition().y, rig.TileAt(i)->BoardPosition().y, 1e-4f);
    }
    // Tile 0 was in the tray, so it still lies at the bottom of its fall.
    EXPECT_NEAR(rig.TileAt(0)->GetObject()->LocalPosition().y, -15.0f, 1e-3f);
}

TEST_F(BoardEffects, TheShuffleSweepMovesOneLayerAtATime) {
    // Three cells on each of two layers: indices 0 to 2 are the bottom layer and 3 to 5 the top
    // one.
    std::vector<Cell> row{{0, 0}, {1, 0}, {2, 0}};
    rig.UseLayouts({{"two", BoardRig::LayoutJson({row, row}, 3, 1)}});
    rig.Build("two");
    ASSERT_TRUE(rig.Enter());
    std::vector<Tile*> tiles = rig.assets->BoardTiles.list;
    rig.runtime.Routines().Start(rig.assets->ShuffleAnimation.ShuffleOutRoutine(tiles), rig.runtime.PersistentHost());
    auto& tweens = Engine::TweenSystem::Of(rig.runtime);
    // The top layer leaves at once, the bottom one 0.15 s later, each to its own side.
    EXPECT_TRUE(tweens.IsTweening(tiles[5]->GetObject()));
    EXPECT_FALSE(tweens.IsTweening(tiles[0]->GetObject()));
    // The two steps of 0.1 s enclose the delay of 0.15 s: the bottom layer still rests after the
    // first and moves after the second.
    rig.StepSeconds(0.1f);
    EXPECT_FALSE(tweens.IsTweening(tiles[0]->GetObject()));
    rig.StepSeconds(0.1f);
    EXPECT_TRUE(tweens.IsTweening(tiles[0]->GetObject()));
    rig.StepSeconds(0.3f);
    const float out = rig.assets->ShuffleAnimation.offsetLayerAnim * 2.5f;
    // Tiles 0 and 5 stand in different columns but end at the same distance from the middle, so
    // the sweep goes to a fixed x and does not add to the tile's own.
    EXPECT_NEAR(tiles[0]->GetObject()->LocalPosition().x, out, 1e-3f);
    EXPECT_NEAR(tiles[5]->GetObject()->LocalPosition().x, -out, 1e-3f);
    rig.runtime.Routines().Start(rig.assets->ShuffleAnimation.ShuffleInRoutine(tiles), rig.runtime.PersistentHost());
    rig.StepSeconds(0.5f);
    for (Tile* t : tiles) {
        EXPECT_NEAR(t->GetObject()->LocalPosition().x, t->BoardPosition().x, 1e-3f);
    }
}

TEST_F(BoardEffects, MergeEffectsArePooledAndReusedOnceHidden) {
    // The pool is static and outlives a test, so leftovers would upset the sizes checked below.
    GamePlay::ParticlePooler::ClearPool();
    GamePlay::ParticlePooler* first =
        GamePlay::ParticlePooler::CreateTile(rig.templates, "MergeParticles", {1.0f, 2.0f, 5.0f}, 0.0f);
    ASSERT_NE(first, nullptr);
    // The last argument replaces the z of the position: 5 went in and 0 came out.
    EXPECT_EQ(first->GetObject()->Position(), Engine::Vec3(1.0f, 2.0f, 0.0f));
    GamePlay::ParticlePooler* second =
        GamePlay::ParticlePooler::CreateTile(rig.templates, "MergeParticles", {0.0f, 0.0f, 0.0f}, 0.0f);
    // The first effect is still playing, so it cannot be handed out again.
    EXPECT_NE(first, second);
    rig.StepSeconds(first->_duration + 0.1f);
    EXPECT_FALSE(first->GetObject()->ActiveSelf());
    // The pool counts hidden effects ready for use. Both were made without a step between them, so
    // both have run out by now.
    EXPECT_EQ(GamePlay::ParticlePooler::PoolSize(), 2u);
    GamePlay::ParticlePooler* third =
        GamePlay::ParticlePooler::CreateTile(rig.templates, "MergeParticles", {3.0f, 0.0f, 0.0f}, 0.0f);
    // The effect that was made first is taken again and leaves the pool, which keeps the second.
    EXPECT_EQ(third, first);
    EXPECT_TRUE(third->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(GamePlay::ParticlePooler::PoolSize(), 1u);
}

TEST_F(BoardEffects, AHintCutShortLeavesTheTileAtItsNormalLook) {
    rig.UseLayouts({{"row", BoardRig::Row(3)}});
    rig.Build("row");
    ASSERT_TRUE(rig.Enter());
    Tiles::TileHintEffect* hint = rig.TileAt(0)->GetTileRef()->TileHintEffect;
    hint->PlayAutoHintAnimation();
    EXPECT_TRUE(hint->IsPlaying());
    rig.StepSeconds(0.6f);
    // Makes sure the hint is in mid-swing, so that the reset below has something to undo.
    EXPECT_NE(hint->imageContainer->LocalRotation(), 0.0f);
    hint->KillAutoHintTween();
    rig.Step();
    EXPECT_FALSE(hint->IsPlaying());
    // Compared exactly, because the values are set back directly and not tweened towards.
    EXPECT_EQ(hint->imageContainer->LocalRotation(), 0.0f);
    EXPECT_EQ(hint->imageContainer->LocalScale().x, 1.0f);
    EXPECT_EQ(hint->autoHintImg->Alpha(), 0.0f);
}

TEST_F(BoardEffects, AFullHintPlaysThroughAndSettlesBack) {
    rig.UseLayouts({{"row", BoardRig::Row(3)}});
    rig.Build("row");
    ASSERT_TRUE(rig.Enter());
    Tiles::TileHintEffect* hint = rig.TileAt(1)->GetTileRef()->TileHintEffect;
    hint->PlayAutoHintAnimation();
    rig.StepSeconds(0.4f);
    // The picture has grown by a tenth at 0.4 s. At 2.0 s in all the hint is over, and the values
    // are compared with a small tolerance because tweens brought them back.
    EXPECT_NEAR(hint->imageContainer->LocalScale().x, 1.1f, 1e-3f);
    rig.StepSeconds(1.6f);
    EXPECT_FALSE(hint->IsPlaying());
    EXPECT_NEAR(hint->imageContainer->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(hint->imageContainer->LocalRotation(), 0.0f, 1e-3f);
}

} // namespace
} // namespace QM::Testing
