#pragma once

// The real program (the front end, headless) with the whole game built on it, and a player that taps it.

#include "app/boot/SplashState.h"
#include "app/root/GameRoot.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "engine/DeviceClock.h"
#include "engine/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "frontend/FrontendApp.h"
#include "gameplay/states/GameState.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileStates.h"
#include "platform/IPreferenceStore.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace E2E {

inline const std::filesystem::path OutputDir = QM_TEST_OUTPUT_DIR;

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
    void Create(QM::Application::InstallContext& root) override {
        countingMenu = &root.Assets().Create<CountingState>("E2EMainMenu");
        countingLevel = &root.Assets().Create<CountingLevelState>("E2ELevel");
    }
    void Wire(QM::Application::InstallContext&) override {}
    void Start(QM::Application::InstallContext& root) override {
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
    // When set, the game runs on the store this answers for the profile's own (a test's recording wrapper).
    std::function<Platform::IPreferenceStore*(Platform::IPreferenceStore*)> wrapStore;
    Frontend::FrontendApp app;
    StandInScreens* screens = nullptr;
    QM::Application::GameRoot* root = nullptr;

    // Without a life the store holds what a run that spent every life left behind.
    bool Start(const Frontend::LaunchOptions& options, bool withLives, int level = 0) {
        return app.Start(options, [this, withLives, level](Frontend::GameContext& context) {
            context.runtime.Clock().SetSource(&clock);
            if (level > 0 && context.preferences) {
                context.preferences->SetInt("GameLevel", level);
            }
            if (!withLives && context.preferences) {
                context.preferences->SetInt("EnergyCount", 0);
                context.preferences->SetInt("EnergyRefillTime", clock.LocalUnixSeconds() + 1000);
            }
            Platform::IPreferenceStore* store =
                wrapStore && context.preferences ? wrapStore(context.preferences) : context.preferences;
            return QM::Application::HostGame(context.runtime, context.resources, store, context.profileDir,
                                             [this](QM::Application::GameRoot& r) {
                                                 auto installer = std::make_unique<StandInScreens>();
                                                 screens = installer.get();
                                                 root = &r;
                                                 r.AddInstaller(std::move(installer));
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

// The whole game on the headless program, played by taps at tiles' screen positions.
struct Player {
    Frontend::FrontendApp& app;
    QM::Application::InstallContext& root;

    Engine::Object* Find(const std::string& path) { return app.Runtime().FindPath(path); }
    bool Shown(const std::string& path) {
        Engine::Object* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) {
                return true;
            }
            app.RunFrame();
        }
        return done();
    }
    void RunFor(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    bool TapPath(const std::string& path) {
        bool ok = app.Ui().Input().TapObject(path);
        app.RunFrame();
        return ok;
    }
    QM::Tiles::TileList& Board() { return *root.Find<QM::Tiles::TileList>("BoardTiles"); }
    QM::Tiles::TileList& Tray() { return *root.Find<QM::Tiles::TileList>("TrayTiles"); }
    // Where a tap reaches the tile itself, if anywhere.
    std::optional<Engine::Vec2> TapPoint(const QM::Tiles::Tile* tile) {
        const Engine::Object* o = tile->GetObject();
        const Engine::CameraView view = Engine::MainCameraView(app.Runtime());
        static const float offsets[] = {0.0f, -0.3f, 0.3f, -0.45f, 0.45f};
        for (float dy : offsets) {
            for (float dx : offsets) {
                Engine::Vec3 world = o->TransformPoint({dx, dy, 0.0f});
                Engine::Vec2 canvas = view.WorldToCanvas({world.x, world.y});
                Engine::Collider2D* hit = app.Ui().Input().PickCollider(canvas);
                if (hit && hit->GetObject() == o) {
                    return canvas;
                }
            }
        }
        return std::nullopt;
    }
    static bool OnBoardAndFree(const QM::Tiles::Tile* tile) {
        const auto* state = tile->State();
        return state && dynamic_cast<const QM::Tiles::StateMachine::TileOnBoard*>(state) &&
               !dynamic_cast<const QM::Tiles::StateMachine::TileBlocked*>(state);
    }
    // Taps the tile once nothing covers it any more (the tiles over it may still be on their way to the tray), and
    // again while the board does not take taps yet (its entry animation).
    bool TapTile(const QM::Tiles::Tile* tile) {
        for (int attempt = 0; attempt < 60; ++attempt) {
            std::optional<Engine::Vec2> p;
            auto free = [&] { return OnBoardAndFree(tile) && (p = TapPoint(tile)).has_value(); };
            if (!RunUntil(free, 3.0f)) {
                return false;
            }
            const auto* before = tile->State();
            app.Ui().Input().TapAt(*p);
            app.RunFrame();
            if (tile->State() != before) {
                return true;
            }
            RunFor(0.1f);
        }
        return false;
    }
    // The free tiles, once the board has any (its entry animation may still run).
    std::vector<QM::Tiles::Tile*> FreeTiles() {
        std::vector<QM::Tiles::Tile*> free;
        RunUntil(
            [&] {
                for (QM::Tiles::Tile* t : Board().list) {
                    if (OnBoardAndFree(t) && TapPoint(t)) {
                        return true;
                    }
                }
                return false;
            },
            5.0f);
        for (QM::Tiles::Tile* t : Board().list) {
            if (OnBoardAndFree(t) && TapPoint(t)) {
                free.push_back(t);
            }
        }
        return free;
    }
};

std::string TextOf(Engine::Object* o) {
    auto* text = o ? o->GetComponent<Engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

} // namespace E2E
