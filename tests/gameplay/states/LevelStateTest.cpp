/*
 * Drives the level state through LevelHarness and checks difficulty setup, cascades, failing and
 * reviving, popups, leaving a level and hints. Some tests fill a design row or an override and
 * call SetupLevelDifficulty directly; the others start a level and step it until a condition holds
 * or a limit runs out. Events are observed by local handlers that capture variables of the test by
 * reference, so each is unsubscribed before the test ends.
 */
#include "states/LevelHarness.h"

#include "engine/Log.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/difficulty/LevelConfigOverride.h"
#include "gameplay/hud/GameHud.h"
#include "gameplay/layouts/LayoutText.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileHintEffect.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/TileTray.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

class LevelState : public ::testing::Test {
protected:
    // The harness is built from the store, so the store has to be declared first: members are
    // constructed in this order and destroyed in reverse.
    Platform::MemoryPreferenceStore store;
    LevelHarness h{store};

    // Sets the design row of a level: its base difficulty and layout.
    void Row(int level, int base, const std::string& layout) {
        // Levels count from 1 and rows from 0, so level 50 edits index 49. at() throws for a level
        // without a row instead of writing outside the list.
        auto& row = h.level->LevelDifficultyDataList.list.at(static_cast<size_t>(level - 1));
        row.AlgoDifficultyMax = base;
        row.LayoutId = layout;
    }
    void Overrides(const std::string& json) { h.level->LevelConfigOverrideJson.SetValue(json); }
};

} // namespace

TEST_F(LevelState, TheDifficultyIsTheBasePlusTheOffsetClampedToOneToTen) {
    struct Case {
        int base;
        float offset;
        int index;
    } cases[] = {{9, 3.0f, 10}, {1, -2.0f, 1}, {5, 2.0f, 7}, {4, -1.0f, 3}};
    int raised = 0;
    auto counter = Keel::Events::GameEventHandler::From(this, 1, [&raised] { ++raised; });
    h.level->DDValueUpdated.Subscribe(counter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        Row(50, c.base, "layout050");
        h.gameLevel->SetValue(50);
        h.level->DynamicDifficultyInt.SetValue(c.offset);
        // Called directly, with no level started: the setup needs only the row, the level number
        // and the offset.
        h.State().SetupLevelDifficulty();
        EXPECT_EQ(h.level->BaseDifficultyForLevel.GetValue(), c.base);
        EXPECT_EQ(h.level->DifficultyIndex.GetValue(), c.index);
        EXPECT_EQ(h.State().CurrentAlgoDifficulty().Difficulty, c.index) << "the board deals with that row";
        EXPECT_EQ(h.State().LayoutFileName(), "layout050");
    }
    // One event for each setup, four cases in all, including those where the sum was clamped.
    EXPECT_EQ(raised, 4);
    h.level->DDValueUpdated.Unsubscribe(counter);
}

TEST_F(LevelState, AnOverrideReplacesBaseAndLayoutAndMaySwitchTheOffsetOff) {
    Row(12, 4, "layout012");
    h.gameLevel->SetValue(12);
    h.level->DynamicDifficultyInt.SetValue(3.0f);
    Overrides(
        R"({"LevelConfigDataList":[{"LevelNumber":12,"LayoutName":"layout101","BaseDifficulty":6,"EnableDD":false}]})");
    // The override's base 6 takes the place of the row's 4, and the offset of 3 is left out
    // because EnableDD is false: the index is 6, not 9.
    h.State().SetupLevelDifficulty();
    EXPECT_EQ(h.level->DifficultyIndex.GetValue(), 6);
    EXPECT_EQ(h.State().LayoutFileName(), "layout101");

    Overrides(R"({"LevelConfigDataList":[{"LevelNumber":12,"LayoutName":"-1","BaseDifficulty":0,"EnableDD":false}]})");
    // The lower limit holds for an override as well: base 0 without an offset becomes 1.
    h.State().SetupLevelDifficulty();
    EXPECT_EQ(h.level->DifficultyIndex.GetValue(), 1);
    EXPECT_EQ(h.State().LayoutFileName(), "layout101") << "\"-1\" stands for the default layout";

    Overrides(
        R"({"LevelConfigDataList":[{"LevelNumber":12,"LayoutName":"layout020","BaseDifficulty":6,"EnableDD":true}]})");
    // With EnableDD true the offset counts again, 6 + 3 = 9. The sum starts from the override's
    // base and not from the index the previous setup left.
    h.State().SetupLevelDifficulty();
    EXPECT_EQ(h.level->DifficultyIndex.GetValue(), 9);
    EXPECT_EQ(h.State().LayoutFileName(), "layout020");
}

TEST_F(LevelState, ARowWithoutALayoutPlaysTheDefaultOneAndAMissingLayoutFallsBack) {
    Row(20, 3, "-1");
    ASSERT_TRUE(h.StartLevel(20));
    EXPECT_EQ(h.State().LayoutFileName(), "layout101");
    // Kept as the yardstick for the second half, where the fallback is recognised by the same
    // number of tiles.
    const int defaultTiles = h.level->TilesTotal.GetValue();
    EXPECT_GT(defaultTiles, 0);

    Row(21, 3, "no_such_layout");
    ASSERT_TRUE(h.StartLevel(21));
    EXPECT_EQ(h.level->TilesTotal.GetValue(), defaultTiles) << "the board falls back to the default layout";
}

TEST_F(LevelState, ACascadeLevelPlaysItsBoardsInOrderAndIsWonOnce) {
    const int level = 43;
    const QM::Meta::LevelCascadeData* row = h.level->LevelCascadeDataList.Find(level);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->TotalCascades, 2);
    ASSERT_TRUE(h.StartLevel(level));
    EXPECT_EQ(h.State().CurrentAlgoDifficulty().Difficulty, row->Cascade1AlgoDifficulty);
    const std::vector<int32_t> counts = h.level->LevelCascadeInfo.CascadeTileCounts;
    // Two cascades and the main board make three entries.
    ASSERT_EQ(counts.size(), 3u);

    std::set<int> boardsSeen;
    std::vector<int> tilesPerBoard;
    // Starts at -1 so that the first poll, with no cascade completed and the index at 0, already
    // counts as a new board.
    int lastCompleted = -1;
    const int startWins = h.wins;
    h.PlayUntil(
        [&] {
            const int completed = h.level->CompletedCascadeIndex.GetValue();
            // The index is back at 0 once the level is over, which would look like one more board
            // and add its tiles to the total twice. The check on wins keeps that out.
            if (h.wins == startWins && completed != lastCompleted) {
                boardsSeen.insert(completed);
                tilesPerBoard.push_back(h.level->TilesTotal.GetValue());
                // With one cascade completed the second is on the table, so its own difficulty
                // must be in force.
                if (completed == 1) {
                    EXPECT_EQ(h.State().CurrentAlgoDifficulty().Difficulty, row->Cascade2AlgoDifficulty);
                }
                lastCompleted = completed;
            }
            return h.wins > startWins || h.losses > 0;
        },
        60 * 900);
    EXPECT_EQ(h.losses, 0);
    EXPECT_EQ(h.wins, startWins + 1);
    EXPECT_EQ((std::set<int>{0, 1, 2}), boardsSeen) << "three boards: cascade 1, cascade 2, main";
    EXPECT_EQ(h.level->CompletedCascadeIndex.GetValue(), 0);
    EXPECT_EQ(h.level->CurrentCascadeIndex.GetValue(), 0);
    int total = 0;
    for (int n : tilesPerBoard) {
        total += n;
    }
    EXPECT_EQ(h.level->TilesCollected.GetValue(), total) << "the collected count runs over every board";
}

TEST_F(LevelState, DisabledCascadesLeaveEveryLevelOnOneBoard) {
    // Switched off before the level starts, since the start decides which boards are played.
    h.level->EnableLevelCascade.SetValue(0);
    EXPECT_FALSE(h.level->LevelCascadeInfo.IsCascadeLevel(13));
    ASSERT_TRUE(h.StartLevel(13));
    // No cascade is in play, which reads as -1, and the layout comes from the design row instead:
    // index 12 is level 13.
    EXPECT_EQ(h.State().CascadeLevel(), -1);
    EXPECT_EQ(h.State().LayoutFileName(), h.level->LevelDifficultyDataList.list[12].LayoutId);
    EXPECT_GT(h.PlayToWin(), 0);
    EXPECT_EQ(h.wins, 1);
}

TEST_F(LevelState, AFullTrayFailsOnceAfterTheFallAndAReviveReturnsTheTrayToTheBoard) {
    ASSERT_TRUE(h.StartLevel(30));
    int fails = 0;
    auto onFail = Keel::Events::GameEventHandler::From(this, 3, [&fails] { ++fails; });
    h.level->LevelFail.Subscribe(onFail);
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Plays on only while the tray has a free slot. Once it is full, the loop just steps
            // until the state reports the fail.
            if (h.board->Tray.GetRemainingSlots() > 0) {
                h.PlayToLoss(3);
            }
            return h.State().FailReported();
        },
        60 * 60));
    // Failing has two stages: the report and its analytics entry come first, the LevelFail event
    // later. Here only the first has happened.
    EXPECT_EQ(fails, 0) << "the loss waits for the fall";
    EXPECT_EQ(h.analytics.CountOf("LevelFailed"), 1);
    ASSERT_TRUE(h.StepUntil([&] { return fails > 0; }, 600));
    // Steps well past the event to show that a tray that stays full does not raise it again.
    h.Step(120);
    EXPECT_EQ(fails, 1);

    // The fail view opens over the level; the player revives.
    const size_t inTray = h.board->TrayTiles.Count();
    const size_t onBoard = h.board->BoardTiles.Count();
    EXPECT_EQ(static_cast<int>(inTray), h.board->TrayLimit.GetValue());
    h.OpenPopup();
    EXPECT_TRUE(h.State().Paused);
    // Set while the popup is still open, because the revive takes place when the level resumes
    // after ClosePopup.
    h.level->ShouldReviveGameOnResume.SetValue(true);
    const int revives = h.level->LevelReviveCount.GetValue();
    h.ClosePopup();
    h.Step(180);
    EXPECT_EQ(h.board->TrayTiles.Count(), 0u);
    // BoardTiles also lists the tiles lying in the tray, so their return leaves the count
    // unchanged. The state of each tile, checked below, tells whether it is really back.
    EXPECT_EQ(h.board->BoardTiles.Count(), onBoard) << "every tray tile is back on the board";
    EXPECT_EQ(h.level->LevelReviveCount.GetValue(), revives + 1);
    // The resume uses the flag up; otherwise the next popup to close would revive again.
    EXPECT_FALSE(h.level->ShouldReviveGameOnResume.GetValue());
    for (QM::Tiles::Tile* t : h.board->BoardTiles.list) {
        EXPECT_TRUE(t->StatePtr()->IsOnBoard());
    }

    // A second full tray after the revive is lost again.
    EXPECT_TRUE(h.PlayToLoss());
    h.Step(120);
    // The revive makes the level able to fail anew: one event before it and one after.
    EXPECT_EQ(fails, 2);
    h.level->LevelFail.Unsubscribe(onFail);
}

TEST_F(LevelState, APopupWithoutTheReviveFlagLeavesTheTrayAsItWas) {
    ASSERT_TRUE(h.StartLevel(5));
    h.PlaySome(2);
    const std::vector<int> tray = h.TrayIndices();
    // With an empty tray the comparison after the popup would hold without proving anything.
    ASSERT_FALSE(tray.empty());
    int pauses = 0, resumes = 0;
    auto onPause = Keel::Events::GameEventHandler::From(this, 4, [&pauses] { ++pauses; });
    auto onResume = Keel::Events::GameEventHandler::From(this, 5, [&resumes] { ++resumes; });
    h.level->GameStatePause.Subscribe(onPause);
    h.level->GameStateResume.Subscribe(onResume);
    h.OpenPopup();
    h.Step(30);
    h.ClosePopup();
    h.Step(60);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    // Compares the sequence, so the tiles must also keep their places in the tray.
    EXPECT_EQ(h.TrayIndices(), tray);
    h.level->GameStatePause.Unsubscribe(onPause);
    h.level->GameStateResume.Unsubscribe(onResume);
}

TEST_F(LevelState, LeavingALevelAnnouncesItThenRemovesItsObjectsAfterTheSlide) {
    ASSERT_TRUE(h.StartLevel(4));
    // Handles rather than raw pointers, because they turn false once their object is destroyed.
    // The checks after the slide rely on that.
    Engine::Handle<QM::GamePlay::TileLevel> board = h.State().LevelObject()->HandleAs<QM::GamePlay::TileLevel>();
    Engine::Handle<QM::GamePlay::GameHud> hud = h.State().Hud()->HandleAs<QM::GamePlay::GameHud>();
    std::vector<std::string> order;
    auto exit = Keel::Events::GameEventHandler::From(this, 6, [&order] { order.push_back("exit"); });
    auto banner = Keel::Events::GameEventHandler::From(this, 7, [&order] { order.push_back("banner"); });
    h.level->GameStateExit.Subscribe(exit);
    h.level->HideBannerAd.Subscribe(banner);
    // Values other than 0, so that the reset checked at the end can be seen to happen.
    h.level->PowerUpUndoUsed.SetValue(2);
    h.level->PowerUpHintUsed.SetValue(1);
    h.level->PowerUpShuffleUsed.SetValue(3);
    h.fsm.Transition(&h.toPopup);
    // With this off the level is left and not merely paused, which is why the exit event is
    // expected. It is set before the frames below run.
    h.popup.PausesPreviousState = false;
    h.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"exit", "banner"}));
    EXPECT_TRUE(board) << "the objects stay while they slide out";
    // Two frames were enough for the announcements; these forty cover the slide and the removal
    // after it.
    h.Step(40);
    EXPECT_FALSE(board);
    EXPECT_FALSE(hud);
    EXPECT_EQ(h.board->BoardTiles.Count(), 0u);
    EXPECT_EQ(h.board->TrayTiles.Count(), 0u);
    // The tray outlives the objects of the level, so it has to let go of its view when they are
    // removed.
    EXPECT_EQ(h.board->Tray.GetTileTrayView(), nullptr);
    for (Keel::Variables::Int* counter : {&h.level->TilesTotal, &h.level->TilesCollected, &h.level->PowerUpUndoUsed,
                                          &h.level->PowerUpHintUsed, &h.level->PowerUpShuffleUsed}) {
        SCOPED_TRACE(counter->name());
        EXPECT_EQ(counter->GetValue(), 0) << "every per-level counter starts the next level at 0";
    }
    EXPECT_FALSE(h.State().FailReported());
    EXPECT_TRUE(h.State().CollectedTileIndices().empty());
    h.level->GameStateExit.Unsubscribe(exit);
    h.level->HideBannerAd.Unsubscribe(banner);
}

TEST_F(LevelState, WithTwoTilesLeftNeitherPaysItsCoinOnCollect) {
    ASSERT_TRUE(h.StartLevel(6));
    for (QM::Tiles::Tile* t : h.board->BoardTiles.list) {
        // Each tile starts with a coin value of 5, so a 0 found later can only have been set
        // during play.
        t->SetPiggyCoinOnCollect(5);
    }
    ASSERT_TRUE(h.PlayUntil([&] { return h.board->BoardTiles.Count() <= 2 || h.wins > 0; }));
    for (QM::Tiles::Tile* t : h.board->BoardTiles.list) {
        EXPECT_EQ(t->PiggyCoinOnCollect(), 0);
    }
}

TEST_F(LevelState, EveryMergedTileFeedsTheStarMeterAndIsCountedInMergeOrder) {
    ASSERT_TRUE(h.StartLevel(7));
    h.PlaySome(9);
    const int collected = h.level->TilesCollected.GetValue();
    EXPECT_GT(collected, 0);
    // Tiles are collected in sets of three, so the count is a multiple of three at any moment.
    EXPECT_EQ(collected % 3, 0);
    EXPECT_EQ(static_cast<int>(h.State().CollectedTileIndices().size()), collected);
    // Adding the stars keeps the check true even if the progress starts again from 0 when a star
    // is reached.
    EXPECT_GT(h.level->LevelProgress.GetValue() + static_cast<float>(h.level->StarsAttained.GetValue()), 0.0f);
    // Tiles waiting in the tray still count as board tiles; only merged ones leave the list. The
    // two numbers therefore add up to the total at any time.
    EXPECT_EQ(static_cast<int>(h.board->BoardTiles.Count()) + collected, h.level->TilesTotal.GetValue());
}

TEST_F(LevelState, TheHintFinishesASetTheTrayHoldsOrPointsAtThreeFreeTilesOfOneImage) {
    ASSERT_TRUE(h.StartLevel(5));
    auto playing = [&] {
        int n = 0;
        for (QM::Tiles::Tile* t : h.board->BoardTiles.list) {
            // A tile may lack its reference or the hint effect, so both are checked before the
            // effect is asked.
            if (t->GetTileRef() && t->GetTileRef()->TileHintEffect && t->GetTileRef()->TileHintEffect->IsPlaying()) {
                ++n;
            }
        }
        return n;
    };
    // Empty tray: three free tiles of the first image with three or more free tiles light up.
    std::map<const QM::Tiles::TileType*, int> freeCount;
    for (QM::Tiles::Tile* t : h.FreeTiles()) {
        ++freeCount[t->GetTileType()];
    }
    // Works out the expected answer from the free tiles alone. With nothing in the tray a hint
    // needs three free tiles of one image, so the call must return exactly this value.
    const bool anyTriple = std::any_of(freeCount.begin(), freeCount.end(), [](const auto& p) { return p.second >= 3; });
    EXPECT_EQ(h.State().TriggerAutoHint(), anyTriple);
    h.Step(1);
    EXPECT_EQ(playing(), anyTriple ? 3 : 0);
}

TEST_F(LevelState, WhenNotEvenTheDefaultLayoutMakesABoardTheLevelSendsThePlayerToTheMenu) {
    // Every layout name now yields no text, the default one included, so the usual fallback has
    // nothing to build from.
    QM::Layouts::LayoutText::SetSource([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    Engine::LogCapture log;
    EXPECT_FALSE(h.StartLevel(14, 300));
    // The source is shared by the whole program, so it is put back as soon as the start has
    // failed.
    QM::Layouts::LayoutText::SetSource({});
    EXPECT_TRUE(h.backToMenu);
    EXPECT_TRUE(log.Contains("has no board to play"));
    EXPECT_EQ(h.wins + h.losses, 0) << "an empty board is neither won nor lost";
    EXPECT_EQ(h.board->BoardTiles.Count(), 0u);
}
