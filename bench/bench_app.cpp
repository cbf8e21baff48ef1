// Boot to the first interactive frame with the stand-ins of the outside services answering at once: the
// composition root builds the game, the splash loads the game scene, waits for the SDK start-up and the
// server's answer, and the flow enters its first screen (the main menu or, with a life, the level). Reported: the cost
// of running it (the benchmark's time) and, as counters, the frames and the game seconds it takes, which is what a
// player waits at 60 frames a second.

#include "app/root/GameRoot.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "platform/MemoryPreferenceStore.h"

#include <benchmark/benchmark.h>

namespace {

class ScreenState : public Keel::StateMachine::State {};

// The first screens the flow may enter, for those no installer of the game makes yet.
class ScreensInstaller : public QM::Application::IInstaller {
public:
    std::string_view Name() const override { return "bench screens"; }
    void Create(QM::Application::InstallContext& root) override {
        menu = &root.Assets().Create<ScreenState>("BenchMenu");
        level = &root.Assets().Create<ScreenState>("BenchLevel");
    }
    void Wire(QM::Application::InstallContext&) override {}
    void Start(QM::Application::InstallContext& root) override {
        auto* toMenu = root.Find<Keel::StateMachine::Transition>("MainMenuTransition");
        auto* toLevel = root.Find<Keel::StateMachine::Transition>("GameStateTransition");
        if (!toMenu->ToState) {
            toMenu->ToState = menu;
        }
        if (!toLevel->ToState) {
            toLevel->ToState = level;
        }
    }
    ScreenState* menu = nullptr;
    ScreenState* level = nullptr;
};

void BM_BootToFirstInteractiveFrame(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    constexpr float Dt = 1.0f / 60.0f;
    int frames = 0;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        Engine::ManualClockSource clock;
        Engine::Runtime runtime;
        runtime.Clock().SetSource(&clock);
        Engine::Resources resources(QM_DEFAULT_CONTENT_DIR);
        Platform::MemoryPreferenceStore store;
        QM::Application::GameRootOptions options;
        options.adsReadyAfterFrames = 1;
        QM::Application::GameRoot root(runtime, resources, &store, options);
        root.AddInstaller(std::make_unique<ScreensInstaller>());
        QM::Application::AddGameInstallers(root);
        if (!root.Build()) {
            state.SkipWithError("the game could not be built");
            return;
        }
        auto* machine = root.Find<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
        Keel::StateMachine::State* splash = root.Find<Keel::StateMachine::State>("SplashState");
        // The first interactive frame is the first one after the flow's first screen replaced the splash.
        frames = 0;
        while ((machine->CurrentState == splash || !machine->CurrentState) && frames < 1000) {
            runtime.Step(Dt);
            ++frames;
        }
        if (machine->CurrentState == splash) {
            state.SkipWithError("the flow did not leave the splash");
            return;
        }
        gameSeconds = runtime.GetTime().time;
    }
    state.counters["frames"] = frames;
    state.counters["game_ms"] = gameSeconds * 1000.0;
}
BENCHMARK(BM_BootToFirstInteractiveFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
