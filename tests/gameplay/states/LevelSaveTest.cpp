/*
 * Covers the life of a level save: written in mid-level, read and removed on the next entry,
 * refused when unusable, and dropped when the level or board it belongs to is over. Most tests
 * play in one harness, save, destroy it, and enter the level with a second harness on the same
 * preferences, as a restart would. The store is therefore created outside the harness scopes or
 * reopened from its file. The harnesses must not overlap, since building or destroying one resets
 * the shared preference manager.
 */
#include "states/LevelHarness.h"

#include "engine/Log.h"
#include "gameplay/save/NormalStateSave.h"
#include "gameplay/save/SaveSystem.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tray/TileTray.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// An empty answer stands for no save, whether the key is missing or its text was cleared.
std::string SaveText(Platform::IPreferenceStore& store) {
    return store.GetString("GameSaveState", "");
}

// What a resumed level must show again: the board's pictures by board index and the tray's tiles.
struct LevelPicture {
    std::vector<std::pair<int, std::string>> board;
    std::vector<int> tray;
    float progress = 0.0f;
    int stars = 0;
    int collected = 0;
};

LevelPicture Take(const LevelHarness& h) {
    LevelPicture p;
    p.board = h.BoardPictures();
    p.tray = h.TrayIndices();
    // Only the set of tiles in the tray matters here, so both sides are sorted and a different
    // slot order is accepted.
    std::sort(p.tray.begin(), p.tray.end());
    p.progress = h.level->LevelProgress.GetValue();
    p.stars = h.level->StarsAttained.GetValue();
    p.collected = h.level->TilesCollected.GetValue();
    return p;
}

// Progress is left out because the bar drains while the resumed level runs; a test that cares
// compares it with a tolerance.
void ExpectSameLevel(const LevelPicture& before, const LevelHarness& after) {
    EXPECT_EQ(after.BoardPictures(), before.board);
    std::vector<int> tray = after.TrayIndices();
    std::sort(tray.begin(), tray.end());
    EXPECT_EQ(tray, before.tray);
    EXPECT_EQ(after.level->StarsAttained.GetValue(), before.stars);
    EXPECT_EQ(after.level->TilesCollected.GetValue(), before.collected);
}

} // namespace

TEST(LevelSave, APausedLevelResumesWithTheSameBoardTrayAndMeterAndTheSaveIsConsumed) {
    Platform::MemoryPreferenceStore store;
    LevelPicture before;
    {
        LevelHarness h(store);
        ASSERT_TRUE(h.StartLevel(5));
        h.PlaySome(8);
        ASSERT_FALSE(h.TrayIndices().empty()) << "the tray holds tiles to restore";
        before = Take(h);
        h.State().SaveState();
        ASSERT_FALSE(SaveText(store).empty());
        ASSERT_TRUE(QM::GamePlay::NormalStateSave::FromJson(SaveText(store)).has_value());
    }
    LevelHarness h(store);
    // EnterLevel is used so that the level number, too, comes from the store.
    ASSERT_TRUE(h.EnterLevel());
    EXPECT_TRUE(SaveText(store).empty()) << "the save is consumed when it is read";
    // The restored tray may still be moving when the level is ready, so it is given time to settle
    // before the comparison.
    h.StepUntil([&] { return h.TraySettled(); }, 600);
    ExpectSameLevel(before, h);
    EXPECT_NEAR(h.level->LevelProgress.GetValue(), before.progress, 0.05f);
    EXPECT_EQ(h.analytics.CountOf("LevelResumed"), 1);
    EXPECT_EQ(h.analytics.CountOf("LevelStarted"), 0);
    // The resumed level plays on to its end.
    EXPECT_GT(h.PlayToWin(), 0);
}

TEST(LevelSave, TheGameClosedInMidLevelResumesTheSameBoardAndTrayFromItsProfile) {
    const std::filesystem::path dir = std::filesystem::path(QM_TEST_OUTPUT_DIR) / "level_restart_profile";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LevelPicture before;
    {
        // This store closes at the end of the block, so what the second one finds must have come
        // from the file on disk.
        Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
        LevelHarness h(store);
        ASSERT_TRUE(h.StartLevel(9));
        h.PlaySome(7);
        before = Take(h);
        // The application goes to the background: the flow saves the level in play.
        h.State().SaveState();
    }
    Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
    LevelHarness h(store);
    EXPECT_EQ(h.gameLevel->GetValue(), 9);
    ASSERT_TRUE(h.EnterLevel());
    h.StepUntil([&] { return h.TraySettled(); }, 600);
    ExpectSameLevel(before, h);
}

TEST(LevelSave, NoSaveIsKeptOnLevelOneOrAfterTheFailSequenceStarted) {
    Platform::MemoryPreferenceStore store;
    LevelHarness h(store);
    store.SetString("GameSaveState", R"({"BoardTiles":[]})");
    ASSERT_TRUE(h.StartLevel(1));
    h.PlaySome(2);
    // The text is planted after the level has started, so that it is SaveState on level 1, not the
    // entry, that has to remove it.
    store.SetString("GameSaveState", "older");
    h.State().SaveState();
    EXPECT_TRUE(SaveText(store).empty()) << "level 1 is never saved and an older save goes";

    ASSERT_TRUE(h.StartLevel(30));
    EXPECT_TRUE(h.PlayToLoss());
    // The revive is requested as the game's own flow would see it: the flag is set while the level
    // has failed, and closing a popup resumes the state that reads it. Two seconds of frames
    // follow before the save is tried.
    h.level->ShouldReviveGameOnResume.SetValue(true);
    h.OpenPopup();
    h.ClosePopup();
    h.Step(120);
    h.State().SaveState();
    EXPECT_TRUE(SaveText(store).empty()) << "a revived level is no longer saved";
}

TEST(LevelSave, ADamagedOrForeignSaveStartsTheLevelFreshAndIsGone) {
    Platform::MemoryPreferenceStore store;
    std::string good;
    {
        LevelHarness h(store);
        ASSERT_TRUE(h.StartLevel(5));
        h.PlaySome(4);
        h.State().SaveState();
        good = SaveText(store);
    }
    auto damaged = [&good](size_t cut) { return good.substr(0, cut); };
    // The texts fail at different depths: JSON cut in half, no JSON at all, valid JSON with a tile
    // lacking its fields, and a complete save with one altered digit. The offset 20 is the length
    // of the quoted key with its colon, so the replacement hits the first digit of the value.
    const std::string cases[] = {
        damaged(good.size() / 2),
        "not json at all",
        R"({"BoardTiles":[{"BoardIndex":0}],"CollectedTileIndices":[]})",
        // A picture that no longer exists.
        std::string(good).replace(good.find("\"IndexOfCollection\":") + 20, 1, "9"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        store.SetString("GameSaveState", text);
        LevelHarness h(store);
        Engine::LogCapture log;
        // The level matches the one the good save was made on, so a refusal is due to the text and
        // not to a different level number.
        h.gameLevel->SetValue(5);
        ASSERT_TRUE(h.EnterLevel());
        EXPECT_TRUE(log.Contains("Starting Fresh"));
        EXPECT_TRUE(SaveText(store).empty());
        EXPECT_TRUE(h.TrayIndices().empty());
        // A fresh start has its full number of tiles on the board, with nothing collected or in
        // the tray.
        EXPECT_EQ(static_cast<int>(h.board->BoardTiles.Count()), h.level->TilesTotal.GetValue());
        EXPECT_EQ(h.analytics.CountOf("LevelStarted"), 1);
    }
}

TEST(LevelSave, ASavedExtraSlotGivesTheResumedTrayEightSlots) {
    Platform::MemoryPreferenceStore store;
    {
        LevelHarness h(store);
        ASSERT_TRUE(h.StartLevel(12));
        // The raised limit is saved as a yes-or-no flag, and the second harness must turn that
        // flag back into a limit of 8.
        h.board->TrayLimit.SetValue(8);
        h.PlaySome(3);
        h.State().SaveState();
    }
    ASSERT_NE(SaveText(store).find("\"HasExtraSlot\":true"), std::string::npos);
    LevelHarness h(store);
    ASSERT_TRUE(h.EnterLevel());
    EXPECT_EQ(h.board->TrayLimit.GetValue(), 8);
}

TEST(LevelSave, ARestartDuringASecondBoardResumesThatBoardCountingTheFirstBoardsTiles) {
    Platform::MemoryPreferenceStore store;
    int firstBoard = 0;
    LevelPicture before;
    {
        LevelHarness h(store);
        ASSERT_TRUE(h.StartLevel(13));
        // The index becomes 1 once the first board is cleared, so what is played and saved after
        // this belongs to the second board.
        ASSERT_TRUE(h.PlayUntil([&] { return h.level->CompletedCascadeIndex.GetValue() == 1; }));
        firstBoard = h.level->LevelCascadeInfo.CascadeTileCounts.at(0);
        h.Step(60);
        h.PlaySome(6);
        before = Take(h);
        h.State().SaveState();
    }
    LevelHarness h(store);
    ASSERT_TRUE(h.EnterLevel());
    EXPECT_EQ(h.level->CompletedCascadeIndex.GetValue(), 1);
    EXPECT_EQ(h.level->CurrentCascadeIndex.GetValue(), 1);
    h.StepUntil([&] { return h.TraySettled(); }, 600);
    EXPECT_EQ(h.BoardPictures(), before.board);
    // The collected indices cover only the board in play, while TilesCollected runs over the whole
    // level. With 30 tiles on the first board and 6 merged on the second, the total would have to
    // be 36.
    const int mergedHere = static_cast<int>(h.State().CollectedTileIndices().size());
    EXPECT_EQ(h.level->TilesCollected.GetValue(), firstBoard + mergedHere);
}

TEST(LevelSave, ClearingACascadeBoardDropsTheSaveMadeOnIt) {
    Platform::MemoryPreferenceStore store;
    LevelHarness h(store);
    ASSERT_TRUE(h.StartLevel(13));
    h.PlaySome(4);
    h.State().SaveState();
    ASSERT_FALSE(SaveText(store).empty());
    // SaveState is not called again after the check above, so the store can only become empty
    // because clearing the board removed the save.
    ASSERT_TRUE(h.PlayUntil([&] { return h.level->CompletedCascadeIndex.GetValue() == 1; }));
    EXPECT_TRUE(SaveText(store).empty()) << "a save of the first board must not be laid on the second";
}
