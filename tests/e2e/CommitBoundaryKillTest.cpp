// A scripted road of ten levels (starts, wins, losses, a quit in the middle of a level and its resume) played by
// taps through the real program, watched at every commit of the player's store: what each commit leaves on disk
// is what a kill right after it leaves, so every one of those profiles must stand before or after each change of
// the player's progress, never between. Real kills (SIGKILL right after a commit, in a child process) show that
// the disk holds exactly what the commit left.
#include "BoardSolver.h"
#include "E2EProgram.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "gameplay/save/NormalStateSave.h"
#include "gameplay/states/NormalGameState.h"
#include "gameplay/tiles/TileType.h"
#include "meta/lives/EnergyEventManager.h"
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace {

using namespace E2E;

constexpr int64_t NoDate = INT32_MIN;
constexpr int MaxLives = 5;
// Ten levels after the guided ones (the first level's hand and the power-up spotlights decide the taps there).
constexpr int FirstLevel = 6;
constexpr int LastLevel = 15;

// The keys whose values make up the changes the road makes: the level and its wins, the level in progress, the
// lives, the difficulty and the cascade position.
const char* const kWatchedInts[] = {"GameLevel",
                                    "GameWins",
                                    "EnergyCount",
                                    "EnergyRefillTime",
                                    "InfiniteEnergyEndTime",
                                    "CurrentCascadeIndex",
                                    "CompletedCascadeIndex"};

// What the game reads for a key it has not written yet.
int64_t DefaultOf(const std::string& key) {
    if (key == "EnergyRefillTime" || key == "InfiniteEnergyEndTime") {
        return NoDate;
    }
    if (key == "GameLevel") {
        return FirstLevel;
    }
    return key == "EnergyCount" ? MaxLives : 0;
}

struct Profile {
    std::map<std::string, int64_t> ints;
    float difficulty = 0.0f;
    std::string save;

    static Profile Read(const Platform::IPreferenceStore& store) {
        Profile p;
        for (const char* key : kWatchedInts) {
            p.ints[key] = store.GetInt(key, DefaultOf(key));
        }
        p.difficulty = store.GetFloat("DynamicDifficultyValue", 0.0f);
        p.save = store.GetString("GameSaveState", "");
        return p;
    }
    int64_t Int(const char* key) const { return ints.at(key); }
    bool operator==(const Profile&) const = default;
    std::string Describe() const {
        std::ostringstream out;
        for (const auto& [key, value] : ints) {
            out << key << "=" << value << " ";
        }
        out << "DynamicDifficultyValue=" << difficulty << " save=" << (save.empty() ? "none" : "some");
        return out.str();
    }
};

// Forwards to the profile's store and hears every flush that committed something.
class CommitWatch final : public Platform::IPreferenceStore {
public:
    CommitWatch(Platform::IPreferenceStore& inner, std::function<void(const Platform::IPreferenceStore&)> onCommit)
        : inner_(inner), onCommit_(std::move(onCommit)) {}

    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    int64_t GetInt(std::string_view key, int64_t d) const override { return inner_.GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return inner_.GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override { return inner_.GetString(key, d); }
    void SetInt(std::string_view key, int64_t v) override { Touch(), inner_.SetInt(key, v); }
    void SetFloat(std::string_view key, float v) override { Touch(), inner_.SetFloat(key, v); }
    void SetString(std::string_view key, std::string_view v) override { Touch(), inner_.SetString(key, v); }
    void DeleteKey(std::string_view key) override { Touch(), inner_.DeleteKey(key); }
    void DeleteAll() override { Touch(), inner_.DeleteAll(); }
    bool Flush() override {
        const bool dirty = dirty_;
        const bool ok = inner_.Flush();
        if (ok && dirty) {
            dirty_ = false;
            onCommit_(inner_);
        }
        return ok;
    }
    bool Checkpoint() override {
        const bool flushed = Flush();
        return inner_.Checkpoint() && flushed;
    }

private:
    void Touch() { dirty_ = true; }

    Platform::IPreferenceStore& inner_;
    std::function<void(const Platform::IPreferenceStore&)> onCommit_;
    bool dirty_ = false;
};

Frontend::LaunchOptions RoadOptions(const std::string& profile) {
    Frontend::LaunchOptions o;
    o.headless = true;
    o.profileDir = (OutputDir / profile).string();
    o.contentDir = QM_DEFAULT_CONTENT_DIR;
    o.seed = 23u;
    return o;
}

std::string roadFailure;

bool Fail(const std::string& what) {
    roadFailure = roadFailure.empty() ? what : what + ": " + roadFailure;
    return false;
}

// One run of the game on the road's profile; every commit goes to `onCommit`.
struct Run {
    // The store wrapper outlives the program, which still writes through it when it quits.
    std::unique_ptr<CommitWatch> watch;
    Program program;
    std::unique_ptr<Player> player;
    QM::GamePlay::NormalGameState* level = nullptr;

    // `firstLevel` > 0 writes the level into a new profile before the boot.
    bool Start(const Frontend::LaunchOptions& options, std::function<void(const Platform::IPreferenceStore&)> onCommit,
               int firstLevel = 0) {
        program.wrapStore = [this, onCommit](Platform::IPreferenceStore* store) {
            watch = std::make_unique<CommitWatch>(*store, onCommit);
            return watch.get();
        };
        if (!program.Start(options, true, firstLevel)) {
            return false;
        }
        player = std::make_unique<Player>(Player{program.app, *program.root});
        level = dynamic_cast<QM::GamePlay::NormalGameState*>(program.screens->level);
        return level != nullptr;
    }
    bool InLevel() { return program.screens->machine->CurrentState == level && level->IsLevelReady(); }
    // Into the level: straight from the boot, or from the main menu's play button when the boot ends there.
    bool WaitForLevel() {
        const auto menu = [&] { return program.screens->machine->CurrentState == program.screens->menu; };
        if (!player->RunUntil([&] { return InLevel() || menu(); }, 30.0f)) {
            return false;
        }
        if (menu()) {
            player->RunFor(1.5f);
            TopUpLives();
            if (!player->TapPath("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton")) {
                return false;
            }
        }
        return player->RunUntil([&] { return InLevel(); }, 30.0f);
    }
    Keel::Variables::DBInt& Lives() { return *program.root->Find<Keel::Variables::DBInt>("EnergyCount"); }
    int GameLevel() { return program.root->Find<Keel::Variables::DBInt>("GameLevel")->GetValue(); }
    void TopUpLives() {
        if (Lives().GetValue() < MaxLives) {
            QM::Meta::EnergyEventManager::DoFireAddEnergy(MaxLives);
        }
    }

    // Wins the level; with `goOn`, goes on into the next level.
    bool Win(bool goOn = true) {
        // A cascade level deals a new board when one is cleared: each board is solved as it comes.
        const auto complete = [&] { return player->Shown("Boot/Popups/LevelCompleteView"); };
        int losses = 0;
        for (int board = 0; board < 6 && !complete(); ++board) {
            if (!player->RunUntil([&] { return complete() || (InLevel() && !player->FreeTiles().empty()); }, 20.0f)) {
                return Fail("no board to play");
            }
            if (complete()) {
                break;
            }
            QM::Testing::BoardSolver solver(player->Board());
            auto order = solver.Solve();
            if (!order) {
                return Fail("no solution for board " + std::to_string(board));
            }
            std::vector<QM::Tiles::Tile*> tiles = player->Board().list;
            bool planned = true;
            for (int index : *order) {
                QM::Tiles::Tile* tile = tiles[static_cast<size_t>(index)];
                // The solver knows nothing of joined pairs: where its order meets one, a greedy player finishes.
                if (!Player::OnBoardAndFree(tile) &&
                    !player->RunUntil([&] { return Player::OnBoardAndFree(tile); }, 1.0f)) {
                    planned = false;
                    break;
                }
                if (!player->TapTile(tile)) {
                    planned = false;
                    break;
                }
            }
            if (!planned && !Greedy()) {
                // A loss is part of a road too: back to the menu, and the level starts again.
                if (++losses > 3 || !LeaveFailViewAndRetry()) {
                    return Fail("the greedy player lost board " + std::to_string(board));
                }
                board = -1;
                continue;
            }
            player->RunUntil(complete, 5.0f);
        }
        if (!player->RunUntil(complete, 20.0f)) {
            return Fail("no level-complete view");
        }
        player->RunFor(4.0f);
        if (!goOn) {
            return true;
        }
        TopUpLives();
        if (!player->TapPath("Boot/Popups/LevelCompleteView/MainPanel/Footer/ContinueButton")) {
            return Fail("no continue button");
        }
        // Every fifth level goes through the gift-box step, which (not in the game yet) leads to the main menu.
        const auto next = [&] {
            return !player->Shown("Boot/Popups/LevelCompleteView") &&
                   (InLevel() || program.screens->machine->CurrentState == program.screens->menu);
        };
        if (player->RunUntil(next, 30.0f) && !InLevel()) {
            player->RunFor(1.5f);
            TopUpLives();
            if (!player->TapPath("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton")) {
                return Fail("no play button on the menu");
            }
        }
        if (!player->RunUntil([&] { return InLevel(); }, 30.0f)) {
            auto* state = program.screens->machine->CurrentState;
            return Fail(std::string("the next level did not start; screen ") + (state ? state->name() : "-"));
        }
        return true;
    }
    // Plays on by completing the sets the tray holds first, then taking the image with most free tiles.
    bool Greedy() {
        for (int taps = 0; taps < 2000; ++taps) {
            player->RunFor(0.3f);
            if (player->Shown("Boot/Popups/LevelCompleteView") || player->Board().list.empty()) {
                return true;
            }
            if (player->Shown("Boot/Popups/LevelFailView")) {
                return false;
            }
            std::map<const QM::Tiles::TileType*, int> inTray;
            for (QM::Tiles::Tile* t : player->Tray().list) {
                inTray[t->GetTileType()] += 1;
            }
            const std::vector<QM::Tiles::Tile*> free = player->FreeTiles();
            std::map<const QM::Tiles::TileType*, int> onBoard;
            for (QM::Tiles::Tile* t : free) {
                onBoard[t->GetTileType()] += 1;
            }
            QM::Tiles::Tile* pick = nullptr;
            int best = -1;
            for (QM::Tiles::Tile* t : free) {
                const int score = inTray[t->GetTileType()] * 10 + onBoard[t->GetTileType()];
                if (score > best) {
                    best = score;
                    pick = t;
                }
            }
            if (!pick) {
                continue;
            }
            player->TapTile(pick);
        }
        return false;
    }

    // Taps `count` tiles that complete no set (at most `count`; fewer when the tray fills first).
    bool TapUnmatched(int count) {
        for (int taps = 0; taps < count && InLevel(); ++taps) {
            std::map<const QM::Tiles::TileType*, int> inTray;
            for (QM::Tiles::Tile* t : player->Tray().list) {
                inTray[t->GetTileType()] += 1;
            }
            QM::Tiles::Tile* pick = nullptr;
            for (QM::Tiles::Tile* t : player->FreeTiles()) {
                const int n = inTray[t->GetTileType()];
                if (n < 2 && (!pick || n < inTray[pick->GetTileType()])) {
                    pick = t;
                }
            }
            if (!pick || !player->TapTile(pick)) {
                return false;
            }
            player->RunFor(0.6f);
        }
        return true;
    }
    // Fills the tray, then leaves the fail view for the menu and starts the level again from the play button.
    bool LoseAndRetry() {
        const int room = 7 - static_cast<int>(player->Tray().list.size());
        return TapUnmatched(room) && LeaveFailViewAndRetry();
    }
    bool LeaveFailViewAndRetry() {
        if (!player->RunUntil([&] { return player->Shown("Boot/Popups/LevelFailView"); }, 20.0f) ||
            !player->RunUntil([&] { return player->Shown("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"); },
                              15.0f)) {
            return false;
        }
        player->RunFor(1.0f);
        if (!player->TapPath("Boot/Popups/LevelFailView/Panel/Footer/HomeButton") ||
            !player->RunUntil([&] { return player->Shown("Boot/Popups/MainMenuView"); }, 20.0f)) {
            return false;
        }
        player->RunFor(1.5f);
        TopUpLives();
        return player->TapPath("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton") && WaitForLevel();
    }
};

// The road: levels 6 to 15 won in turn; level 8 is lost once first; level 11 is left by quitting the game after a
// few taps, resumed at the next start, lost and won.
bool PlayRoad(const Frontend::LaunchOptions& options,
              const std::function<void(const Platform::IPreferenceStore&)>& onCommit) {
    auto run = std::make_unique<Run>();
    if (!run->Start(options, onCommit, FirstLevel) || !run->WaitForLevel()) {
        return Fail("the first start did not reach the first level");
    }
    while (run->GameLevel() <= LastLevel) {
        const int at = run->GameLevel();
        const std::string where = " at level " + std::to_string(at);
        if (at == FirstLevel + 2 && !run->LoseAndRetry()) {
            return Fail("the loss" + where);
        }
        if (at == FirstLevel + 5) {
            if (!run->TapUnmatched(2)) {
                return Fail("the taps before the quit" + where);
            }
            run->player->RunFor(1.0f);
            run->program.app.Finish();
            run = std::make_unique<Run>();
            if (!run->Start(options, onCommit) || !run->WaitForLevel()) {
                return Fail("the resume" + where);
            }
            if (!run->LoseAndRetry()) {
                return Fail("the loss after the resume" + where);
            }
        }
        if (!run->Win(at < LastLevel)) {
            return Fail("the win" + where);
        }
    }
    run->program.app.Finish();
    return true;
}

// What must hold of every profile a kill can leave. `previous` is the profile of the commit before, if any.
void ExpectWholeChanges(const Profile& p, const Profile* previous, const std::string& where) {
    SCOPED_TRACE(where + ": " + p.Describe());
    // A win is counted exactly when the level it advanced to is stored.
    EXPECT_EQ(p.Int("GameWins"), p.Int("GameLevel") - FirstLevel);
    // A level in progress is a whole save, and a level's end takes its save with it.
    if (!p.save.empty()) {
        EXPECT_TRUE(QM::GamePlay::NormalStateSave::FromJson(p.save).has_value()) << "a torn save";
    }
    if (previous && p.Int("GameLevel") != previous->Int("GameLevel")) {
        EXPECT_TRUE(p.save.empty()) << "the level advanced but its save was left behind";
    }
    if (previous && p.difficulty != previous->difficulty) {
        EXPECT_TRUE(p.save.empty()) << "the difficulty moved without the level's end";
    }
    // The lives and their timer: a timer runs whenever a life is missing (a refill may fill the lives while it
    // runs; its completion then clears it).
    EXPECT_GE(p.Int("EnergyCount"), 0);
    EXPECT_LE(p.Int("EnergyCount"), MaxLives);
    if (p.Int("EnergyCount") < MaxLives) {
        EXPECT_NE(p.Int("EnergyRefillTime"), NoDate) << "a life is missing and no timer brings it back";
    }
}

// Off until the road's player can take the level tutorials that came after it was written (the first level's hand,
// the power-up spotlights, the tutorial of level 7): its taps on the board wait for a guide they do not follow.
TEST(CommitBoundaryKill,
     DISABLED_EveryCommitOfTheRoadLeavesAProfileBeforeOrAfterEachChangeAndARealKillLeavesExactlyThat) {
    Engine::Log::SetStderrEnabled(false);
    const Frontend::LaunchOptions options = RoadOptions("kill_road");
    std::filesystem::remove_all(options.profileDir);
    std::vector<Profile> commits;
    ASSERT_TRUE(
        PlayRoad(options, [&](const Platform::IPreferenceStore& store) { commits.push_back(Profile::Read(store)); }))
        << "the road itself did not play through: " << roadFailure;
    ASSERT_GT(commits.size(), 30u);
    EXPECT_EQ(commits.back().Int("GameLevel"), LastLevel + 1);
    for (size_t i = 0; i < commits.size(); ++i) {
        ExpectWholeChanges(commits[i], i ? &commits[i - 1] : nullptr, "commit " + std::to_string(i + 1));
    }

    // Real kills right after the commits that end a level or start one, and a spread of others.
    std::vector<size_t> kills;
    for (size_t i = 0; i < commits.size(); ++i) {
        const bool levelEnd = i && (commits[i].Int("GameLevel") != commits[i - 1].Int("GameLevel") ||
                                    commits[i].difficulty != commits[i - 1].difficulty);
        const bool lifeSpent = i && commits[i].Int("EnergyCount") < commits[i - 1].Int("EnergyCount");
        if (levelEnd || lifeSpent || i % 40 == 0) {
            kills.push_back(i);
        }
    }
    std::printf("[ROAD] %zu commits over the road, %zu of them also killed for real\n", commits.size(), kills.size());
    for (size_t k : kills) {
        SCOPED_TRACE("killed right after commit " + std::to_string(k + 1) + " of " + std::to_string(commits.size()));
        const Frontend::LaunchOptions killed = RoadOptions("kill_road_killed");
        std::filesystem::remove_all(killed.profileDir);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            size_t seen = 0;
            PlayRoad(killed, [&](const Platform::IPreferenceStore&) {
                if (seen++ == k) {
                    kill(getpid(), SIGKILL);
                }
            });
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended without its kill";
        Engine::LogCapture log;
        Platform::SqlitePreferenceStore store(std::filesystem::path(killed.profileDir) / "prefs.sqlite", true);
        EXPECT_FALSE(log.Contains("[ERR]"));
        const Profile after = Profile::Read(store);
        EXPECT_EQ(after, commits[k]) << "on disk: " << after.Describe() << "\ncommitted: " << commits[k].Describe();
    }
}

} // namespace
