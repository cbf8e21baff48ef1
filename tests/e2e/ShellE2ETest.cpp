#include "app/boot/SplashState.h"
#include "app/root/GameRoot.h"
#include "core/events/GameEvent.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/variables/DBVariables.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/FrontendApp.h"
#include "gameplay/states/GameState.h"
#include "platform/IPreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

const std::filesystem::path OutputDir = QM_TEST_OUTPUT_DIR;

Frontend::LaunchOptions Headless(const std::string& profile) {
    Frontend::LaunchOptions o;
    o.headless = true;
    o.profileDir = (OutputDir / profile).string();
    o.contentDir = QM_DEFAULT_CONTENT_DIR;
    o.seed = 11u;
    std::filesystem::remove_all(o.profileDir);
    return o;
}

// Screens that only count their steps, for the subsystems whose installers are not part of the game yet.
class CountingState : public Keel::StateMachine::State {
public:
    int inits = 0;
    Engine::Routine Init(Keel::StateMachine::IState* listener) override {
        ++inits;
        co_await State::Init(listener);
    }
};

class CountingLevelState : public QM::GamePlay::GameState {
public:
    int inits = 0;
    Engine::Routine Init(Keel::StateMachine::IState* listener) override {
        ++inits;
        co_await State::Init(listener);
    }
    Engine::Routine Execute() override { co_await State::Execute(); }
    Engine::Routine Tick() override { co_await State::Tick(); }
    Engine::Routine Exit() override { co_await State::Exit(); }
};

// Stands in for the main menu and the level state while the game's installer list holds no subsystem that makes
// them; the real screens are used as soon as it does.
class StandInScreens : public QM::Application::IInstaller {
public:
    std::string_view Name() const override { return "stand-in screens"; }
    void Create(QM::Application::GameRoot& root) override {
        countingMenu = &root.Assets().Create<CountingState>("E2EMainMenu");
        countingLevel = &root.Assets().Create<CountingLevelState>("E2ELevel");
    }
    void Wire(QM::Application::GameRoot&) override {}
    void Start(QM::Application::GameRoot& root) override {
        auto* toMenu = root.Find<Keel::StateMachine::Transition>("MainMenuTransition");
        auto* toLevel = root.Find<Keel::StateMachine::Transition>("GameStateTransition");
        if (!toMenu->ToState) {
            toMenu->ToState = countingMenu;
        }
        if (!toLevel->ToState) {
            toLevel->ToState = countingLevel;
        }
        menu = toMenu->ToState;
        level = toLevel->ToState;
        splash = root.Find<QM::Application::SplashState>("SplashState");
        machine = root.Find<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
    }

    CountingState* countingMenu = nullptr;
    CountingLevelState* countingLevel = nullptr;
    Keel::StateMachine::State* menu = nullptr;
    Keel::StateMachine::State* level = nullptr;
    QM::Application::SplashState* splash = nullptr;
    Keel::StateMachine::FiniteStateMachine* machine = nullptr;
};

struct Program {
    Engine::ManualClockSource clock{1767225600};
    Frontend::FrontendApp app;
    StandInScreens* screens = nullptr;

    // Without a life the store holds what a run that spent every life left behind.
    bool Start(const Frontend::LaunchOptions& options, bool withLives) {
        return app.Start(options, [this, withLives](Frontend::GameContext& context) {
            context.runtime.Clock().SetSource(&clock);
            if (!withLives && context.preferences) {
                context.preferences->SetInt("EnergyCount", 0);
                context.preferences->SetInt("EnergyRefillTime", clock.LocalUnixSeconds() + 1000);
            }
            return QM::Application::HostGame(context.runtime, context.resources, context.preferences,
                                             context.profileDir, [this](QM::Application::GameRoot& root) {
                                                 auto installer = std::make_unique<StandInScreens>();
                                                 screens = installer.get();
                                                 root.AddInstaller(std::move(installer));
                                             });
        });
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            if (!app.RunFrame()) {
                return false;
            }
        }
        return done();
    }
};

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

TEST(ShellEndToEnd, WithALifeTheProgramGoesFromTheSplashStraightIntoTheNextLevel) {
    Engine::Log::SetStderrEnabled(false);
    Program program;
    ASSERT_TRUE(program.Start(Headless("e2e_level"), true));
    ASSERT_TRUE(program.RunUntil([&] { return program.screens->machine->CurrentState == program.screens->level; }));
    EXPECT_EQ(program.screens->countingMenu->inits, 0);
    EXPECT_EQ(program.app.Finish(), 0);
}

// The road of one level through the real screens: boot, main menu, a level started, won, the next level
// started, a level lost, back to the menu.
TEST(ShellEndToEnd, PlaysTheRoadOfALevelThroughTheRealScreens) {
    GTEST_SKIP() << "Needs the gameplay and meta installers (the level states, the main menu and the level-end "
                    "views) in the game's installer list; the shell's part of the road runs in the tests above.";
    Program program;
    ASSERT_TRUE(program.Start(Headless("e2e_road"), true));
    auto& machine = *program.screens->machine;
    auto level = [&] { return dynamic_cast<QM::GamePlay::GameState*>(machine.CurrentState) != nullptr; };
    ASSERT_TRUE(program.RunUntil(level));
    auto* levelComplete = dynamic_cast<QM::GamePlay::GameState*>(machine.CurrentState)->LevelComplete;
    ASSERT_NE(levelComplete, nullptr);
    levelComplete->Invoke();
    ASSERT_TRUE(program.RunUntil([&] { return !level(); }));
    EXPECT_EQ(program.app.Finish(), 0);
}

// A level saved by an earlier run resumes at start-up.
TEST(ShellEndToEnd, StartsWithASavedLevelAndResumesIt) {
    GTEST_SKIP() << "Needs the gameplay installer: the saved level is the normal level state's save, restored by "
                    "that state when it is entered.";
    Program program;
    ASSERT_TRUE(program.Start(Headless("e2e_saved"), false));
    ASSERT_TRUE(program.RunUntil(
        [&] { return dynamic_cast<QM::GamePlay::GameState*>(program.screens->machine->CurrentState) != nullptr; }));
    EXPECT_EQ(program.app.Finish(), 0);
}

} // namespace
