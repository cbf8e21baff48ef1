/*
 * These tests check how a generated board is scaled and placed in the screen area, and how it
 * enters and leaves. The fitting tests write limits into the rig's assets, generate a layout and
 * call AdjustLayout directly, so no frame has to run. The animation tests use Build instead, set
 * the level's mode flags, and only then step the runtime, because the entry begins with the first
 * step. Results are read back from the object transforms, the shared LayoutScale and the recorded
 * sound requests.
 */
#include "board/BoardRig.h"

#include "gameplay/board/BoardScreenArea.h"
#include "gameplay/board/TileLevelMultiResSupport.h"

#include "shell/sound/SoundBanks.h"

#include <gtest/gtest.h>

namespace QM::Testing {
namespace {

using Cell = BoardRig::Cell;

class BoardFit : public ::testing::Test {
protected:
    // Fits the layout into an area of the given half width (tall enough to leave the width to decide).
    float FitScale(const std::string& layout, float halfWidth, float minScale, float maxScale) {
        // Area and limits must be in the assets before AdjustLayout, which leaves its result in
        // LayoutScale.
        rig.assets->ScreenArea.TopRight = {halfWidth, 40.0f};
        rig.assets->ScreenArea.BottomLeft = {-halfWidth, -40.0f};
        rig.assets->TileConstants.MinScaleFactor = minScale;
        rig.assets->TileConstants.MaxScaleFactor = maxScale;
        rig.UseLayouts({{"board", layout}});
        rig.Generate("board");
        rig.level->GetObject()->GetComponent<GamePlay::TileLevelMultiResSupport>()->AdjustLayout();
        return rig.assets->LayoutScale.GetValue();
    }
    // GoogleTest builds a new fixture for each test, so changed constants and layouts do not carry
    // over.
    BoardRig rig;
};

TEST_F(BoardFit, TheScaleIsClampedToTheContentRange) {
    // Centres from -4 to 1 count as -4.5 to 4.5 wide: 9 units in an area 7.2 wide would be 0.8.
    EXPECT_NEAR(FitScale(BoardRig::Row(6), 3.6f, 0.5f, 2.0f), 0.8f, 1e-5f);
    // FitScale generates a second level and overwrites rig.level, so the first one is destroyed
    // while the pointer still reaches it.
    rig.level->GetObject()->Destroy();
    // The same 0.8 now lies under the minimum of 1.0 and is raised to it, even though the board is
    // then wider than the area.
    EXPECT_EQ(FitScale(BoardRig::Row(6), 3.6f, 1.0f, 2.0f), 1.0f);
    EXPECT_EQ(rig.level->GetObject()->LocalScale().x, 1.0f);
}

TEST_F(BoardFit, TheBoardStaysCentredSoItsWiderSideDecides) {
    // Centres from x = -3 to x = 5 are fitted as if they ran from -5.5 to 5.5.
    const float scale = FitScale(BoardRig::LayoutJson({{{1, 0}, {9, 0}, {5, 0}}}, 9, 1), 4.4f, 0.1f, 5.0f);
    // The area is 2 * 4.4 = 8.8 wide, giving 0.8. That is well inside 0.1 to 5.0, so the clamp
    // plays no part.
    EXPECT_NEAR(scale, 8.8f / 11.0f, 1e-5f);
    EXPECT_NEAR(rig.level->GetObject()->LocalScale().x, scale, 1e-6f);
}

TEST_F(BoardFit, TheBoardMovesToTheMiddleOfTheAreaHeight) {
    rig.assets->ScreenArea.TopRight = {10.0f, 6.0f};
    rig.assets->ScreenArea.BottomLeft = {-10.0f, -2.0f};
    rig.UseLayouts({{"board", BoardRig::Row(3)}});
    rig.Generate("board");
    rig.level->GetObject()->GetComponent<GamePlay::TileLevelMultiResSupport>()->AdjustLayout();
    // The middle of -2 and 6 is 2. The single row sits on the board's own centre line, so its
    // tiles end at the same height.
    EXPECT_NEAR(rig.level->GetObject()->Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(rig.assets->BoardTiles[0]->GetObject()->Position().y, 2.0f, 1e-5f);
}

TEST_F(BoardFit, ABannerRaisesTheLowerEdgeOfItsAdjusterWhenTheFittingWakes) {
    Keel::Variables::Bool banner;
    banner.SetValue(true);
    Keel::Variables::Float height;
    height.SetValue(150.0f);
    auto root = std::make_unique<Engine::Object>("Fit");
    Engine::Object* adjuster = root->CreateChild("BannerAdjuster");
    adjuster->Rect().sizeDelta = {1080.0f, 1000.0f};
    adjuster->Rect().pivot = {0.5f, 0.5f};
    auto* fit = root->AddComponent<GamePlay::TileLevelMultiResSupport>();
    fit->BannerAdjuster = adjuster;
    fit->BannerStatus = &banner;
    fit->BannerHeight = &height;
    // The fields are filled in before the object joins the scene, and the result is checked
    // without a step in between.
    rig.scene->AddChild(std::move(root));
    // The height drops from 1000 to 850. With the pivot in the middle, moving up by 75 keeps the
    // top edge at 75 + 425 = 500 and lifts the bottom from -500 to -350.
    EXPECT_EQ(adjuster->Rect().sizeDelta.y, 850.0f);
    EXPECT_EQ(adjuster->Rect().anchoredPosition.y, 75.0f);
}

TEST_F(BoardFit, LayersOfTheFirstBoardArriveOneAfterAnother) {
    std::vector<Cell> row{{0, 0}, {1, 0}, {2, 0}};
    rig.UseLayouts({{"three", BoardRig::LayoutJson({row, row, row}, 3, 1)}});
    rig.assets->TileConstants.LayerInDuration = 0.4f;
    rig.Build("three");
    rig.level->AnimateAllLayersSeparately = true;
    rig.Step();
    // The clock has already advanced by the first frame, so one Dt is taken off to get the time at
    // which the entry began.
    const double start = rig.runtime.GetTime().time - BoardRig::Dt;
    EXPECT_FALSE(rig.level->IsAnimationDone);
    EXPECT_NE(rig.assets->BoardTiles[0]->GetObject()->Parent()->LocalPosition().x, 0.0f);
    const std::string clip = rig.assets->TileLayerSounds.LayerAppearing.name;
    double doneAt = -1.0;
    ASSERT_TRUE(rig.StepUntil([&] {
        if (rig.level->IsAnimationDone && doneAt < 0.0) {
            doneAt = rig.runtime.GetTime().time - start;
        }
        return rig.level->IsAnimationDone;
    }));
    std::vector<double> arrivals;
    for (const auto& shot : rig.audio.shots) {
        if (shot.clip == clip) {
            arrivals.push_back(shot.time - start);
        }
    }
    ASSERT_EQ(arrivals.size(), 3u);
    // Each layer travels for 0.4 s and starts 0.2 s after the one before, so the third arrives at
    // 0.2 * 2 + 0.4 = 0.8. Times may be off by one frame.
    const double expected[] = {0.4, 0.6, 0.8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(arrivals[i], expected[i], BoardRig::Dt + 1e-6);
    }
    EXPECT_NEAR(doneAt, 0.8, BoardRig::Dt + 1e-6);
    for (const auto* layer : rig.layers) {
        EXPECT_NEAR(layer->GetObject()->LocalPosition().x, 0.0f, 1e-5f);
    }
}

TEST_F(BoardFit, ACascadeBoardSlidesInAsAWholeAndHideSlidesItOut) {
    rig.UseLayouts({{"row", BoardRig::Row(3)}});
    rig.assets->TileConstants.CascadeLayerInDuration = 0.5f;
    rig.Build("row");
    rig.level->IsCascadeLevel = true;
    rig.Step();
    EXPECT_GT(rig.level->GetObject()->Position().x, 0.5f * rig.assets->TileConstants.OffScreenOffsetX);
    // With the first step this makes 28 frames, about 0.467 s of the 0.5 s slide. The next 6
    // frames bring it to about 0.567 s, past the end.
    rig.StepSeconds(0.45f);
    EXPECT_FALSE(rig.level->IsAnimationDone);
    rig.StepSeconds(0.1f);
    EXPECT_TRUE(rig.level->IsAnimationDone);
    EXPECT_NEAR(rig.level->GetObject()->Position().x, 0.0f, 1e-4f);
    rig.level->Hide();
    rig.StepSeconds(0.5f);
    // The board leaves on the side opposite to the one it came from, hence the negative offset.
    EXPECT_NEAR(rig.level->GetObject()->Position().x, -rig.assets->TileConstants.OffScreenOffsetX, 1e-3f);
}

} // namespace
} // namespace QM::Testing
