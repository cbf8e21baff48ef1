/*
 * Checks that a level save survives the sudden death of the process writing it. A forked child
 * plays and saves into an SQLite file until the parent kills it; the parent then opens the same
 * file, reads the save and resumes the level from it. Only the pipe and the file connect the two
 * processes.
 */
#include "states/LevelHarness.h"

#include "engine/Log.h"
#include "gameplay/save/NormalStateSave.h"
#include "gameplay/tiles/TileList.h"
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Plays level 8 in a child process that saves after every tap and says so on a pipe just before each save; the
// parent kills it with SIGKILL as soon as it hears of the save numbered `killAt`, so the kill lands inside or
// right around the write.
void PlayAndGetKilled(const std::filesystem::path& file, int killAt) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves through `_exit` and never returns from this branch, so it does not run on
    // into the test framework's code or the parent's exit handlers.
    if (pid == 0) {
        close(fds[0]);
        Engine::Log::SetStderrEnabled(false);
        {
            Platform::SqlitePreferenceStore store(file);
            LevelHarness h(store);
            if (!h.StartLevel(8)) {
                _exit(2);
            }
            for (;;) {
                h.PlaySome(1);
                // The byte goes out before the save it announces. When the parent reads byte n,
                // saves 1 to n - 1 have returned, so a `killAt` of 2 is the smallest that
                // guarantees a finished save.
                if (write(fds[1], "s", 1) != 1) {
                    _exit(3);
                }
                h.State().SaveState();
            }
        }
        _exit(0);
    }
    // The parent must close its own write end; otherwise `read` would block forever instead of
    // reporting the end of the pipe when the child exits early.
    close(fds[1]);
    int saves = 0;
    char c = 0;
    while (saves < killAt && read(fds[0], &c, 1) == 1) {
        ++saves;
    }
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure it is gone before the caller opens the database file.
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_EQ(saves, killAt) << "the child stopped before it was killed";
    ASSERT_TRUE(WIFSIGNALED(status));
}

} // namespace

TEST(LevelSaveKill, AKillDuringASaveLeavesTheLastWholeSaveAndTheNextStartResumesItCleanly) {
    const std::filesystem::path dir = std::filesystem::path(QM_TEST_OUTPUT_DIR) / "level_kill_profile";
    for (int killAt : {2, 5, 9, 14}) {
        SCOPED_TRACE(killAt);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PlayAndGetKilled(dir / "prefs.sqlite", killAt);

        Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
        // The text is copied before the level is entered, because resuming consumes the stored
        // save.
        const std::string saved = store.GetString("GameSaveState", "");
        ASSERT_FALSE(saved.empty()) << "at least the save before the kill was committed";
        ASSERT_TRUE(QM::GamePlay::NormalStateSave::FromJson(saved).has_value()) << "never a torn save";

        LevelHarness h(store);
        Engine::LogCapture log;
        EXPECT_EQ(h.gameLevel->GetValue(), 8);
        // EnterLevel leaves the counter alone, so level 8 comes from what the child persisted.
        ASSERT_TRUE(h.EnterLevel());
        EXPECT_FALSE(log.Contains("Starting Fresh"));
        EXPECT_EQ(h.analytics.CountOf("LevelResumed"), 1);
        const auto save = QM::GamePlay::NormalStateSave::FromJson(saved);
        EXPECT_EQ(static_cast<int>(h.State().CollectedTileIndices().size()),
                  static_cast<int>(save->CollectedTileIndices.size()));
        h.StepUntil([&] { return h.TraySettled(); }, 600);
        EXPECT_EQ(h.board->BoardTiles.Count(), save->BoardTiles.size());
        EXPECT_EQ(h.TrayIndices().size(), save->TrayTileIndices.size());
        EXPECT_GT(h.PlayToWin(), 0) << "the resumed level plays on to its end";
    }
}
