/*
 * Runs the whole game program in each test, on a profile named for that test, and steers it by
 * running frames until a condition holds. Tests that play also build a Player, which dereferences
 * the root that the start-up fills in, so the program must have started before the Player exists.
 * Taps go to objects found by their path or to tiles on the board, and a solver supplies the
 * winning order of tiles. What a run leaves behind is examined only after Finish, either by
 * reading the files of the profile or by starting a second program on it.
 */
#include "BoardSolver.h"
#include "E2EProgram.h"
#include "app/boot/SplashState.h"
#include "app/root/GameRoot.h"
#include "core/events/GameEvent.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/variables/DBVariables.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "frontend/FrontendApp.h"
#include "gameplay/states/GameState.h"
#include "gameplay/states/NormalGameState.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tiles/statemachine/TileStates.h"
#include "monetization/store/IAPStore.h"
#include "platform/IPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"
#include "social/kit/SocialFeatureEvents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using namespace E2E;

// With no life to spend, the boot has to stop at the menu. The wait ends on the state machine's
// current state, and the level screen's counter must still be zero, which shows that the level was
// not entered on the way and left again.
TEST(ShellEndToEnd, TheProgramBootsThroughTheSplashToTheMainMenuWithoutALife) {
    Engine::Log::SetStderrEnabled(false);
    Program program;
    ASSERT_TRUE(program.Start(Headless("e2e_menu"), false));
    ASSERT_NE(program.screens, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return program.screens->machine->CurrentState == program.screens->menu; }));
    EXPECT_TRUE(program.screens->splash->BootDone());
    EXPECT_EQ(program.screens->countingLevel->inits, 0);
    EXPECT_EQ(program.app.Finish(), 0);
}

// The mirror of the menu test: here the second argument of Start is true and it is the menu's
// counter that must stay at zero, so a boot that passes through the menu before reaching the level
// fails even though it ends in the right state.
TEST(ShellEndToEnd, WithALifeTheProgramGoesFromTheSplashStraightIntoTheNextLevel) {
    Engine::Log::SetStderrEnabled(false);
    Program program;
    ASSERT_TRUE(program.Start(Headless("e2e_level"), true));
    ASSERT_TRUE(program.RunUntil([&] { return program.screens->machine->CurrentState == program.screens->level; }));
    EXPECT_EQ(program.screens->countingMenu->inits, 0);
    EXPECT_EQ(program.app.Finish(), 0);
}

// The road of one level through the real screens: boot to the main menu, a life refills, a level started from
// the play button and won by taps, the next level started from the level-complete view, lost with a full tray,
// and back to the menu.
TEST(ShellEndToEnd, PlaysTheRoadOfALevelThroughTheRealScreens) {
    Engine::Log::SetStderrEnabled(false);
    Program program;
    ASSERT_TRUE(program.Start(Headless("e2e_road"), false));
    Player player{program.app, *program.root};
    auto& machine = *program.screens->machine;
    auto* lives = program.root->Find<Keel::Variables::DBInt>("EnergyCount");
    ASSERT_NE(lives, nullptr);

    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Boot/Popups/MainMenuView"); }, 30.0f));
    EXPECT_EQ(lives->GetValue(), 0);
    // The player leaves the game in the background for a while; the lives catch up on the resume.
    program.app.Runtime().App().RaisePause(true);
    // The jump lies between the pause and the resume, so the game meets it as time spent away. It
    // has to be worth exactly one life, because the wait below asks for a count equal to 1 and a
    // larger jump could overshoot it.
    program.clock.Advance(1005);
    program.app.Runtime().App().RaisePause(false);
    ASSERT_TRUE(player.RunUntil([&] { return lives->GetValue() == 1; }, 3.0f)) << "a life refills on the clock";

    // The cast gives null if the installed level screen is not the real one, which separates a
    // wrong set-up from a failure in play. The same pointer serves both levels of this test.
    auto* level = dynamic_cast<QM::GamePlay::NormalGameState*>(program.screens->level);
    ASSERT_NE(level, nullptr) << "the real level state is in the game";
    player.RunFor(1.0f);
    ASSERT_TRUE(player.TapPath("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton"));
    // Being in the level state is not enough, since the tiles may still be arriving. The guide
    // below indexes up to tile 26, and that needs at least 27 tiles in the list.
    ASSERT_TRUE(player.RunUntil([&] { return machine.CurrentState == level && player.Board().Count() >= 27; }, 20.0f));
    EXPECT_EQ(lives->GetValue(), 0) << "the level took the life";

    // Level 1 is guided: the hand points at tiles 26, 25 and 24 in turn, and only the one it points at takes a tap.
    std::vector<QM::Tiles::Tile*> guided = player.Board().list;
    // Tile 5 lies free and is not guided: it stays untouchable while the guide runs.
    QM::Tiles::Tile* other = guided[5];
    for (int index : {26, 25, 24}) {
        QM::Tiles::Tile* tile = guided[static_cast<size_t>(index)];
        // Both halves matter: a board on which every tile takes taps would satisfy the first
        // alone, and the test would then pass without any guide running. Tile 5 being closed
        // proves that the restriction is in force at each of the three steps.
        ASSERT_TRUE(player.RunUntil([tile, other] { return tile->IsTouchEnabled && !other->IsTouchEnabled; }, 5.0f))
            << "tile " << index;
        ASSERT_TRUE(player.TapTile(tile)) << "tile " << index;
    }
    ASSERT_TRUE(player.RunUntil([&] { return level->IsLevelReady(); }, 20.0f)) << "the guide ended";
    // The solver below is given the board and not the tray, so tiles still lying in the tray would
    // be unknown to it. Waiting for an empty tray makes its answer valid from the first tap.
    ASSERT_TRUE(player.RunUntil([&] { return player.Tray().list.empty(); }, 5.0f)) << "the guided three merged";

    // Level 1 won by the solver's taps.
    QM::Testing::BoardSolver solver(player.Board());
    // Solve returns an empty optional when it has no order to offer. Otherwise the order is a list
    // of indices into the board as it stood when the solver was built, so no tap may come between
    // building the solver and copying the tile list.
    auto order = solver.Solve();
    ASSERT_TRUE(order.has_value());
    // Copied before the first tap for the same reason as the guided list: each index must go on
    // naming the tile the solver meant while the board empties.
    std::vector<QM::Tiles::Tile*> tiles = player.Board().list;
    for (int index : *order) {
        ASSERT_TRUE(player.TapTile(tiles[static_cast<size_t>(index)])) << "tile " << index;
    }
    bool completeShown = player.RunUntil([&] { return player.Shown("Boot/Popups/LevelCompleteView"); }, 20.0f);
    ASSERT_TRUE(completeShown) << "state " << (machine.CurrentState ? machine.CurrentState->name() : "-") << ", board "
                               << player.Board().list.size() << ", tray " << player.Tray().list.size() << ", frame "
                               << program.app.Runtime().GetTime().frameCount;
    player.RunFor(4.0f);
    EXPECT_EQ(TextOf(player.Find("Boot/Popups/LevelCompleteView/MainPanel/LevelNumber")), "Level 1");

    // Continue starts level 2; a tray of seven unmatched tiles loses it.
    ASSERT_TRUE(player.TapPath("Boot/Popups/LevelCompleteView/MainPanel/Footer/ContinueButton"));
    // The level object is the one that played level 1, so its ready flag alone could still be
    // speaking for the finished level. Requiring the complete view to be gone as well ties the
    // answer to the new level.
    ASSERT_TRUE(player.RunUntil([&] { return !player.Shown("Boot/Popups/LevelCompleteView") && level->IsLevelReady(); },
                                20.0f));
    for (int taps = 0; taps < 7; ++taps) {
        // Counted afresh on each pass from what the tray really holds, keyed by the tile type's
        // address. Looking up a type that is not in the tray inserts it with a count of 0, which
        // the choice below relies on.
        std::map<const QM::Tiles::TileType*, int> inTray;
        for (QM::Tiles::Tile* t : player.Tray().list) {
            inTray[t->GetTileType()] += 1;
        }
        QM::Tiles::Tile* pick = nullptr;
        for (QM::Tiles::Tile* t : player.FreeTiles()) {
            int n = inTray[t->GetTileType()];
            // Types with two tiles in the tray are passed over, because a third would merge and
            // free the slots. Among the rest the smallest count wins: with A twice, B once and C
            // absent, A is skipped and C is taken before B. Seven tiles with at most two of a type
            // need at least four types, for example 2 + 2 + 2 + 1.
            if (n < 2 && (!pick || n < inTray[pick->GetTileType()])) {
                pick = t;
            }
        }
        ASSERT_NE(pick, nullptr) << "a tile that does not complete a set";
        ASSERT_TRUE(player.TapTile(pick));
        // Gives the tapped tile time to settle before the next pass counts the tray and asks for
        // the free tiles again.
        player.RunFor(0.6f);
    }
    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Boot/Popups/LevelFailView"); }, 20.0f));
    EXPECT_EQ(TextOf(player.Find("Boot/Popups/LevelFailView/Panel/Ribbon/Title")), "Level 2");
    // The fail view can be up before its home button is, so the button has a wait of its own;
    // tapping as soon as the view shows could find nothing to tap.
    ASSERT_TRUE(
        player.RunUntil([&] { return player.Shown("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"); }, 15.0f));
    player.RunFor(1.0f);
    ASSERT_TRUE(player.TapPath("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"));
    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Boot/Popups/MainMenuView"); }, 20.0f));
    player.RunFor(1.5f);
    // The loss must leave the player on level 2: the play button offers the same level again.
    EXPECT_EQ(TextOf(player.Find("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton/Caption")), "Level 2");
    EXPECT_EQ(program.app.Finish(), 0);

    // What the analytics services would have been sent, as their files in the profile show it.
    const std::filesystem::path profile = OutputDir / "e2e_road";
    // Reads one service's file as one JSON object per line. A file that cannot be opened yields an
    // empty list, so the checks below fail on missing events, while a malformed line throws from
    // the parser. It is used only after Finish, when the program has ended its run.
    auto events = [&profile](const std::string& service) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(profile / ("analytics_" + service + ".jsonl"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    };
    std::vector<std::string> missions;
    int lastSequence = 0;
    for (const auto& e : events("event_analytics")) {
        const std::string name = e["event"];
        // A search that may only match at position 0 is a prefix test, so names such as
        // missionStarted and missionFailed pass and other events are left out. Each one is joined
        // with its mission, giving entries like "missionStarted:1", so that one comparison checks
        // kind, level and order together.
        if (name.rfind("mission", 0) == 0) {
            missions.push_back(name + ":" + e["params"]["missionID"].get<std::string>());
            // The delayed reports (the A/B cohort) draw their number when made, so only these must rise in order.
            EXPECT_GT(e["params"]["sequenceId"].get<int>(), lastSequence) << "sequence numbers rise";
            lastSequence = e["params"]["sequenceId"].get<int>();
        }
    }
    EXPECT_EQ(missions, (std::vector<std::string>{"missionStarted:1", "missionCompleted:1", "missionStarted:2",
                                                  "missionFailed:2"}));
    std::vector<std::string> progression;
    for (const auto& e : events("game_analytics")) {
        if (e["event"] == "progression") {
            progression.push_back(e["params"]["status"].get<std::string>() + " " +
                                  e["params"]["progression01"].get<std::string>());
        }
    }
    EXPECT_EQ(progression,
              (std::vector<std::string>{"start LevelId_1", "complete LevelId_1", "start LevelId_2", "fail LevelId_2"}));
    bool wonLevelEnd = false;
    for (const auto& e : events("remote_config_suite")) {
        // One successful level end is enough. The flag is carried forward with an or, so the
        // report of the lost level cannot clear it again.
        wonLevelEnd = wonLevelEnd || (e["event"] == "level_end" && e["params"]["success"] == 1);
    }
    EXPECT_TRUE(wonLevelEnd);
    EXPECT_FALSE(events("attribution").empty()) << "the generic level-complete token";
    std::vector<std::string> published;
    for (const auto& e : events("publisher")) {
        const std::string name = e["event"];
        if (name.rfind("level_", 0) == 0) {
            published.push_back(name + ":" + std::to_string(e["params"]["level"].get<int>()));
        }
    }
    // A hard stop, because the three lines below index entries 0 to 2. Further level events after
    // the third are allowed and not examined.
    ASSERT_GE(published.size(), 3u);
    EXPECT_EQ(published[0], "level_start:1");
    EXPECT_EQ(published[1], "level_complete:1") << "the won level, not the counter after it";
    EXPECT_EQ(published[2], "level_start:2");
    std::ifstream idFile(profile / "device_id");
    std::string deviceId;
    std::getline(idFile, deviceId);
    // Without an id there is nothing to look for, and an empty string is found at position 0 of
    // any text, which would make each service below fail. With an id, the whole file is searched
    // as raw text, so it is caught in whatever field it appears.
    if (!deviceId.empty()) {
        for (const char* service : {"event_analytics", "publisher", "remote_config_suite", "social_network",
                                    "game_analytics", "attribution"}) {
            std::ifstream in(profile / ("analytics_" + std::string(service) + ".jsonl"));
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find(deviceId), std::string::npos) << service << " holds the device id";
        }
    }
}

// A level left by quitting the game comes back at the next start with the same board and tray.
TEST(ShellEndToEnd, StartsWithASavedLevelAndResumesIt) {
    Engine::Log::SetStderrEnabled(false);
    // Both runs use these same options, and with them the same profile directory; that is the only
    // link between the two programs.
    const Frontend::LaunchOptions options = Headless("e2e_saved");
    size_t boardLeft = 0;
    std::vector<std::string> trayImages;
    {
        // The inner block destroys the first program before the second starts, so whatever the
        // second one knows must have come from the profile.
        Program program;
        // Level 1 is the guided first level, which is never saved: play the second.
        ASSERT_TRUE(program.Start(options, true, 2));
        Player player{program.app, *program.root};
        auto* level = dynamic_cast<QM::GamePlay::NormalGameState*>(program.screens->level);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(player.RunUntil(
            [&] { return program.screens->machine->CurrentState == level && level->IsLevelReady(); }, 30.0f));
        // Two tiles of different pictures, so nothing merges.
        auto free = player.FreeTiles();
        ASSERT_GE(free.size(), 2u);
        QM::Tiles::Tile* first = free[0];
        QM::Tiles::Tile* second = nullptr;
        // Takes the first free tile whose type differs from the chosen one. If all free tiles
        // share a type, second stays null and the test stops at the check below.
        for (QM::Tiles::Tile* t : free) {
            if (t->GetTileType() != first->GetTileType()) {
                second = t;
                break;
            }
        }
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(player.TapTile(first));
        ASSERT_TRUE(player.TapTile(second));
        player.RunFor(1.5f);
        for (QM::Tiles::Tile* t : player.Tray().list) {
            // Names are kept rather than tile pointers, because the tiles belong to a program that
            // is gone by the time the comparison is made.
            trayImages.push_back(t->GetTileType()->name());
        }
        boardLeft = player.Board().list.size();
        ASSERT_EQ(trayImages.size(), 2u);
        EXPECT_EQ(program.app.Finish(), 0);
    }
    Program again;
    Frontend::LaunchOptions reopen = options;
    // Starts the app directly with a callback that sets the clock and the screens but writes no
    // preferences, so the stored state is met as the first run left it. Each pointer put into the
    // program here is needed by the Player and the waits below.
    ASSERT_TRUE(again.app.Start(reopen, [&again](Frontend::GameContext& context) {
        context.runtime.Clock().SetSource(&again.clock);
        return QM::Application::HostGame(context.runtime, context.resources, context.preferences, context.profileDir,
                                         [&again](QM::Application::GameRoot& root) {
                                             auto installer = std::make_unique<StandInScreens>();
                                             // Has to be read before the installer is moved into
                                             // the root, since the unique pointer is empty
                                             // afterwards. The root owns the installer from then
                                             // on, and this is only a view of it.
                                             again.screens = installer.get();
                                             again.root = &root;
                                             root.AddInstaller(std::move(installer));
                                         });
    }));
    Player player{again.app, *again.root};
    auto* level = dynamic_cast<QM::GamePlay::NormalGameState*>(again.screens->level);
    ASSERT_TRUE(
        player.RunUntil([&] { return again.screens->machine->CurrentState == level && level->IsLevelReady(); }, 30.0f));
    player.RunFor(1.0f);
    std::vector<std::string> resumed;
    for (QM::Tiles::Tile* t : player.Tray().list) {
        resumed.push_back(t->GetTileType()->name());
    }
    // Compares the sequences, so the tray must return with the same pictures in the same order.
    // For the board only the number of remaining tiles is compared.
    EXPECT_EQ(resumed, trayImages);

    EXPECT_EQ(player.Board().list.size(), boardLeft);
    EXPECT_EQ(again.app.Finish(), 0);
}

// Answers the social kit's start-up with a fixed server copy before the game's own server connection is asked.
class ServerCopy {
public:
    // Registers the object's own address with a static event, so the object must stay where it is
    // and be created before the program whose start-up it is to answer.
    explicit ServerCopy(std::string copy) : copy_(std::move(copy)) {
        using namespace Brannock::SocialFeature;
        SocialFeatureEvents::OnInitializeSdk.Add(SignatureMethod4::Bind(this, &ServerCopy::Answer));
    }
    // The event outlives this object, so the handler has to come off here or a later program start
    // would call into a destroyed one. The same object and method are bound again to name the
    // entry to remove.
    ~ServerCopy() {
        using namespace Brannock::SocialFeature;
        SocialFeatureEvents::OnInitializeSdk.Remove(SignatureMethod4::Bind(this, &ServerCopy::Answer));
    }

private:
    // Replies within the call itself, so the answer is there as soon as the event has been raised.
    // The event may carry an empty callback, and calling that would throw.
    void Answer(const Brannock::SocialFeature::LoadGameDataCallback& callback) {
        if (callback) {
            callback(Brannock::SocialFeature::LoadGameData(1.0f, true, copy_));
        }
    }
    std::string copy_;
};

// From the main menu with no life: a life refills while the game is away, and the play button starts the level;
// then the level is won by the solver's taps and the level-complete view shows.
void WinTheLevel(Program& program, Player& player) {
    auto* level = dynamic_cast<QM::GamePlay::NormalGameState*>(program.screens->level);
    ASSERT_NE(level, nullptr);
    auto* lives = program.root->Find<Keel::Variables::DBInt>("EnergyCount");
    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Boot/Popups/MainMenuView"); }, 30.0f));
    program.app.Runtime().App().RaisePause(true);
    program.clock.Advance(1005);
    program.app.Runtime().App().RaisePause(false);
    ASSERT_TRUE(player.RunUntil([&] { return lives->GetValue() >= 1; }, 3.0f));
    player.RunFor(1.0f);
    ASSERT_TRUE(player.TapPath("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton"));
    ASSERT_TRUE(player.RunUntil(
        [&] { return program.screens->machine->CurrentState == level && player.Board().Count() >= 27; }, 30.0f));
    // Decided by the stored level number: a fresh profile at level 1 goes through the guide, while
    // a player restored at level 2 goes straight to the solver. Skipping the guide on level 1
    // would leave the solver's tiles closed to taps.
    if (program.root->Find<Keel::Variables::DBInt>("GameLevel")->GetValue() == 1) {
        // The first level is guided: the hand points at tiles 26, 25 and 24 in turn.
        std::vector<QM::Tiles::Tile*> guided = player.Board().list;
        QM::Tiles::Tile* other = guided[5];
        for (int index : {26, 25, 24}) {
            QM::Tiles::Tile* tile = guided[static_cast<size_t>(index)];
            ASSERT_TRUE(player.RunUntil([tile, other] { return tile->IsTouchEnabled && !other->IsTouchEnabled; }, 5.0f))
                << "tile " << index;
            ASSERT_TRUE(player.TapTile(tile)) << "tile " << index;
        }
    }
    ASSERT_TRUE(player.RunUntil([&] { return level->IsLevelReady(); }, 20.0f));
    ASSERT_TRUE(player.RunUntil([&] { return player.Tray().list.empty(); }, 5.0f));
    QM::Testing::BoardSolver solver(player.Board());
    auto order = solver.Solve();
    ASSERT_TRUE(order.has_value());
    std::vector<QM::Tiles::Tile*> tiles = player.Board().list;
    for (int index : *order) {
        ASSERT_TRUE(player.TapTile(tiles[static_cast<size_t>(index)])) << "tile " << index;
    }
    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Boot/Popups/LevelCompleteView"); }, 20.0f));
    player.RunFor(4.0f);
}

std::string StoredText(const Frontend::LaunchOptions& options, const char* key) {
    Platform::SqlitePreferenceStore store(std::filesystem::path(options.profileDir) / "prefs.sqlite");
    return store.GetString(key, "<none>");
}

// The best stars of a won level reach the profile, and a history restored from the server at boot is extended by
// the next win, never replaced by a list of one.
TEST(ShellEndToEnd, AWinRecordsTheLevelsBestStarsAndARestoredHistoryIsKept) {
    Engine::Log::SetStderrEnabled(false);
    // Declared outside the program's block so that it covers the whole first run, from boot to
    // shutdown. The check on it comes before the second program starts and therefore speaks for
    // level 1 alone.
    Engine::LogCapture log;
    const Frontend::LaunchOptions first = Headless("e2e_stars");
    {
        Program program;
        ASSERT_TRUE(program.Start(first, false));
        Player player{program.app, *program.root};
        WinTheLevel(program, player);
        EXPECT_EQ(program.app.Finish(), 0);
    }
    EXPECT_EQ(StoredText(first, "LevelStarData"), R"({"List":[{"LevelNumber":1,"StarsAttainedCount":3}]})");
    EXPECT_FALSE(log.Contains("unknown sorting layer")) << "every layer the level draws on exists";

    // A new device: the server's copy of a player at level 2 is restored at boot.
    const Frontend::LaunchOptions second = Headless("e2e_stars_restored");
    const std::string history = R"({"List":[{"LevelNumber":1,"StarsAttainedCount":2}]})";
    // The history is text inside the outer object, not a nested object: dump escapes its quotes,
    // and the game receives it as a string value. The object exists only from here on, so the
    // first run was not answered by it.
    ServerCopy copy(nlohmann::json({{"GameLevel", 2}, {"LevelStarData", history}}).dump());
    {
        Program program;
        ASSERT_TRUE(program.Start(second, false));
        Player player{program.app, *program.root};
        WinTheLevel(program, player);
        EXPECT_EQ(TextOf(player.Find("Boot/Popups/LevelCompleteView/MainPanel/LevelNumber")), "Level 2");
        EXPECT_EQ(program.app.Finish(), 0);
    }
    // With exceptions switched off, text that does not parse gives a discarded value, which is not
    // an object. A missing key therefore ends in a readable failure on the next line rather than
    // in an exception.
    const auto stored = nlohmann::json::parse(StoredText(second, "LevelStarData"), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    ASSERT_EQ(stored["List"].size(), 2u) << stored.dump();
    // The restored entry must keep its 2 stars and its place at the front, with the new win added
    // behind it. The stars of that win are only bounded from below, so the check does not depend
    // on how well the solver's play was rated.
    EXPECT_EQ(stored["List"][0], nlohmann::json({{"LevelNumber", 1}, {"StarsAttainedCount", 2}}));
    EXPECT_EQ(stored["List"][1]["LevelNumber"], 2);
    EXPECT_GE(stored["List"][1]["StarsAttainedCount"], 1);
}

// The longest value a label is expected to carry: every number at four digits at least (a level past 1000, a
// balance in the thousands) and every other character as it is.
std::string Longest(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // The cast is required because isdigit is undefined for negative values, which the bytes
        // of non-ASCII characters can be where char is signed.
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                ++j;
            }
            out += std::string(std::max<size_t>(4, j - i), '8');
            i = j;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Visits the object itself before its children, depth first. The visitor may change the text, as
// the label test does, but should not add or remove children, since the walk goes by index.
void EachText(Engine::Object* o, const std::function<void(Engine::Text&)>& visit) {
    if (auto* t = o->GetComponent<Engine::Text>()) {
        visit(*t);
    }
    for (size_t i = 0; i < o->ChildCount(); ++i) {
        EachText(o->Child(i), visit);
    }
}

// Every label of every view the game builds keeps its longest value inside its own box (measured with the game's
// font), and a caption on a button lies inside the button.
TEST(ShellEndToEnd, EveryLabelOfEveryBuiltViewFitsItsBoxAtItsLongestValue) {
    Engine::Log::SetStderrEnabled(false);
    Program program;
    ASSERT_TRUE(program.Start(Headless("e2e_labels"), false));
    ASSERT_TRUE(program.RunUntil([&] { return program.screens->machine->CurrentState == program.screens->menu; }));
    Engine::Runtime& runtime = program.app.Runtime();
    Engine::Object* scene = runtime.CreateScene("LabelFit");
    Engine::Object* canvas = scene->CreateChild("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    canvas->Rect();
    int labels = 0;
    for (const std::string& name : program.root->Templates().Names()) {
        SCOPED_TRACE(name);
        Engine::Object* view = program.root->Templates().Instantiate(name, canvas);
        // A template that gives no object is passed over silently; the count of measured labels at
        // the end keeps the test from succeeding on nothing but skipped templates.
        if (!view) {
            continue;
        }
        program.app.RunFrame();
        EachText(view, [&](Engine::Text& text) {
            Engine::Object* o = text.GetObject();
            Engine::RectPlacement placement;
            // Leaves out labels with nothing to measure or no box to measure against. Resolve also
            // fills in the placement, so the size below may be read only once it has returned
            // true.
            if (text.GetText().empty() || !o->IsRect() || !Engine::RectLayout::Resolve(o, placement)) {
                return;
            }
            const Engine::Vec2 box{placement.local.width, placement.local.height};
            if (box.x <= 0.0f || box.y <= 0.0f) {
                return;
            }
            // The box was taken before the text is swapped, so the long value is measured against
            // the room the label has with its ordinary text. The half unit allowed below absorbs
            // rounding.
            text.SetText(Longest(text.GetText()));
            const Engine::TextLayoutResult& layout = text.Layout(box);
            ++labels;
            EXPECT_LE(layout.contentSize.x, box.x + 0.5f) << o->Path() << " \"" << text.GetText() << "\"";
            EXPECT_LE(layout.contentSize.y, box.y + 0.5f) << o->Path() << " \"" << text.GetText() << "\"";
            Engine::Object* parent = o->Parent();
            Engine::RectPlacement button;
            Engine::Rect inButton;
            // Only a direct parent counts as the button. The label's bounds are worked out in the
            // parent's space, which makes them comparable with the button's own local rectangle.
            if (parent && parent->GetComponent<Engine::Button>() && Engine::RectLayout::Resolve(parent, button) &&
                Engine::RectLayout::BoundsIn(o, parent, inButton)) {
                const Engine::Rect& b = button.local;
                // Only a caption on its button (most of its box over it) has to stay inside; a name written under
                // a button is not on it.
                const float ox = std::min(inButton.x + inButton.width, b.x + b.width) - std::max(inButton.x, b.x);
                const float oy = std::min(inButton.y + inButton.height, b.y + b.height) - std::max(inButton.y, b.y);
                const bool onButton =
                    ox > 0.0f && oy > 0.0f && ox * oy > 0.5f * inButton.width * inButton.height;
                EXPECT_TRUE(!onButton || (inButton.x >= b.x - 0.5f && inButton.y >= b.y - 0.5f &&
                            inButton.x + inButton.width <= b.x + b.width + 0.5f &&
                            inButton.y + inButton.height <= b.y + b.height + 0.5f))
                    << o->Path() << " leaves its button";
            }
        });
        view->Destroy();
        // A frame between two views lets the destroyed one be dealt with before the next is built
        // on the same canvas.
        program.app.RunFrame();
    }
    EXPECT_GT(labels, 20) << "the views of the game are built";
    EXPECT_EQ(program.app.Finish(), 0);
}

} // namespace

// Too few coins for lives: the refill opens the shop over the popup, a coin pack bought on the store's sheet covers
// it, and the lives are refilled with the coins paid.
TEST(ShellEndToEnd, ACoinPackBoughtInTheModalShopPaysForTheLivesRefill) {
    Engine::Log::SetStderrEnabled(false);
    Program program;
    auto options = Headless("e2e_shop");
    ASSERT_TRUE(program.app.Start(options, [&program](Frontend::GameContext& context) {
        context.runtime.Clock().SetSource(&program.clock);
        // The preferences are written before HostGame builds the game on them, so it boots with
        // these values. The refill time lies 1000 seconds ahead and the waits below are limited to
        // 73 seconds in total, so the lives are not expected to come back by the clock.
        context.preferences->SetInt("EnergyCount", 0);
        context.preferences->SetInt("EnergyRefillTime", program.clock.LocalUnixSeconds() + 1000);
        context.preferences->SetInt("Coins", 100);
        context.preferences->SetInt("CanShowFreeEnergyTutorial", 0);
        return QM::Application::HostGame(context.runtime, context.resources, context.preferences, context.profileDir,
                                         [&program](QM::Application::GameRoot& r) {
                                             auto installer = std::make_unique<StandInScreens>();
                                             program.screens = installer.get();
                                             program.root = &r;
                                             r.AddInstaller(std::move(installer));
                                         });
    }));
    Player player{program.app, *program.root};
    auto* lives = program.root->Find<Keel::Variables::DBInt>("EnergyCount");
    auto* coins = program.root->Find<Keel::Variables::DBInt>("Coins");
    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Boot/Popups/MainMenuView"); }, 30.0f));
    player.RunFor(1.0f);
    ASSERT_TRUE(player.TapPath("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton"));
    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Boot/Popups/GetMoreLivesView"); }, 10.0f));
    player.RunFor(1.0f);
    ASSERT_TRUE(player.Find("Boot/Popups/GetMoreLivesView/Panel/CoinButton"));
    ASSERT_TRUE(player.TapPath("Boot/Popups/GetMoreLivesView/Panel/CoinButton"));
    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Boot/Popups/StoreView"); }, 10.0f));
    player.RunFor(1.0f);
    const std::string card = "Boot/Popups/StoreView/Container/Viewport/Content/SmallCard";
    ASSERT_TRUE(player.Shown(card)) << "the dynamic shop shows the coin pack that covers the refill";
    ASSERT_TRUE(player.TapPath(card + "/PurchaseButton"));
    auto* store = program.root->Find<Keel::Store::IAPStore>("IAPStore");
    ASSERT_TRUE(store && store->IsInitialized());
    // The tap on the card has only opened the purchase, which stays in progress until the sheet is
    // answered. Checking it here shows that nothing has been granted ahead of the confirmation.
    ASSERT_TRUE(store->IAPInProgress());
    ASSERT_TRUE(player.RunUntil([&] { return player.Shown("Persistent/StoreConfirmationPanel"); }, 5.0f));
    ASSERT_TRUE(player.TapPath("Persistent/StoreConfirmationPanel/Sheet/Buy"));
    // No tap follows the one on Buy, so the refill that was held up for want of coins has to
    // complete by itself once the pack is paid out, and the shop has to close without help.
    ASSERT_TRUE(player.RunUntil([&] { return lives->GetValue() == 5; }, 15.0f));
    // The full account: 100 coins at the start, 1000 from the pack and 600 for the refill leave
    // 500. A pack granted twice or a refill charged twice would show here even though the lives
    // are right.
    EXPECT_EQ(coins->GetValue(), 100 + 1000 - 600);
    EXPECT_FALSE(player.Shown("Boot/Popups/StoreView"));
    EXPECT_EQ(program.app.Finish(), 0);
}
