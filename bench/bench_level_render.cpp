// The real level with the largest board, its HUD and tray, in play in the front end at the full canvas size
// (1080 x 1920, off-screen, software renderer): the frame drawn beside its same-run yardstick, the draw list's
// build, and the headless frame (everything but the draw list).
#include "states/LevelHarness.h"

#include "engine/Log.h"
#include "engine/ui/UIRenderer.h"
#include "frontend/FrontendApp.h"
#include "frontend/Graphics.h"
#include "frontend/Window.h"
#include "gameplay/layouts/LevelLayout.h"
#include "gameplay/level/LevelAssets.h"
#include "platform/MemoryPreferenceStore.h"
#include "FrameYardstick.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;

// Returns the level number of the row, not its layout. Rows whose layout does not load are passed
// over, the earlier row wins a tie, and level 1 is the answer when nothing qualifies.
int LargestLevel(const LevelHarness& h) {
    int best = 1;
    int bestTiles = 0;
    for (const auto& row : h.level->LevelDifficultyDataList.list) {
        auto layout = QM::Layouts::LevelLayout::CreateLevelLayoutFromFile(row.LayoutId);
        if (layout && layout->BoardTileCount() > bestTiles) {
            bestTiles = layout->BoardTileCount();
            best = row.Level;
        }
    }
    return best;
}

// One front end and one level for every benchmark of the program.
struct LevelInFrontend {
    Platform::MemoryPreferenceStore store;
    Frontend::FrontendApp app;
    // Declared after the store and the app because it works on both.
    std::unique_ptr<LevelHarness> harness;
    int level = 0;
    // Stays false on each early return of the constructor; the benchmarks check it and skip
    // instead of using a half-built level.
    bool ready = false;

    LevelInFrontend() {
        Engine::Log::SetStderrEnabled(false);
        const std::filesystem::path out = QM_BENCH_OUTPUT_DIR;
        Frontend::LaunchOptions options;
        options.headless = true;
        options.screenshotFile = (out / "bench_level_frame.png").string();
        options.contentDir = QM_DEFAULT_CONTENT_DIR;
        options.profileDir = (out / "bench_level_profile").string();
        options.width = Width;
        options.height = Height;
        options.seed = 5;
        std::filesystem::create_directories(options.profileDir);
        if (!app.Start(options, [&](Frontend::GameContext& context) {
                // The harness borrows the runtime, UI and resources of the app, and its frame
                // callback runs a whole app frame, so playing the level also drives the front end.
                harness = std::make_unique<LevelHarness>(store, context.runtime, context.ui, context.resources,
                                                         [this] { app.RunFrame(); });
                return true;
            })) {
            return;
        }
        // The search reads the difficulty table through the harness, so it can run only after the
        // app has started.
        level = LargestLevel(*harness);
        if (!harness->StartLevel(level)) {
            return;
        }
        harness->PlaySome(4);
        harness->Step(120);
        ready = app.GetGraphics() != nullptr;
    }
    ~LevelInFrontend() {
        // The harness goes first because it uses objects that belong to the app.
        harness.reset();
        app.Finish(); // the last frame, as a picture to look at
    }
};

LevelInFrontend& Level() {
    // Built by whichever benchmark asks first and shared by the rest, so starting the level is
    // paid for once. Its destructor runs at program exit.
    static LevelInFrontend level;
    return level;
}

void BM_RealLevelFrameAt1080x1920(benchmark::State& state) {
    LevelInFrontend& l = Level();
    if (!l.ready) {
        state.SkipWithError("the level did not start");
        return;
    }
    Frontend::Graphics& graphics = *l.app.GetGraphics();
    const Engine::DrawList& list = l.app.Ui().Renderer().List();
    // One draw before measuring keeps work that happens only the first time out of the figures.
    graphics.Draw().Draw(list);
    BenchSupport::FrameYardstick yard(l.app.GetWindow()->Renderer(), l.app.GetWindow()->OffscreenSurface(), Width, Height);
    if (!yard.Ready()) {
        state.SkipWithError("no yardstick picture");
        return;
    }
    const double covered = BenchSupport::FrameYardstick::CoveredPixels(list, Width, Height);
    BenchSupport::MeasureAgainst(state, [&] { graphics.Draw().Draw(list); }, yard, covered);
    state.counters["level"] = l.level;
    state.counters["commands"] = static_cast<double>(list.commands.size());
    // Covered pixels as a multiple of the canvas of 2,073,600 pixels: 4,147,200 covered pixels
    // give 2.0, meaning each pixel is painted twice on average.
    state.counters["covered_frames"] = covered / (static_cast<double>(Width) * Height);
}
// With manual time, the reported figure is the one handed over during MeasureAgainst, not the wall
// time of the loop, which also includes the yardstick.
BENCHMARK(BM_RealLevelFrameAt1080x1920)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_RealLevelDrawListBuild(benchmark::State& state) {
    LevelInFrontend& l = Level();
    if (!l.ready) {
        state.SkipWithError("the level did not start");
        return;
    }
    Engine::UIRenderer& renderer = l.app.Ui().Renderer();
    for (auto _ : state) {
        // Called directly, with no step in between, so each pass builds from the same unchanged
        // scene.
        renderer.Build();
        benchmark::DoNotOptimize(renderer.List().commands.data());
    }
    state.counters["commands"] = static_cast<double>(renderer.List().commands.size());
}
BENCHMARK(BM_RealLevelDrawListBuild)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_RealLevelHeadlessFrame(benchmark::State& state) {
    LevelInFrontend& l = Level();
    if (!l.ready) {
        state.SkipWithError("the level did not start");
        return;
    }
    Engine::UIRenderer& renderer = l.app.Ui().Renderer();
    // The renderer is shared with the other benchmarks, so its setting is saved here and put back
    // after the loop.
    const bool wasBuilding = renderer.AutoBuild();
    renderer.SetAutoBuild(false);
    for (auto _ : state) {
        // Steps the runtime itself; going through the harness would run a full app frame, drawing
        // included.
        l.harness->runtime.Step(LevelHarness::Dt);
    }
    renderer.SetAutoBuild(wasBuilding);
    state.counters["updating_components"] = static_cast<double>(l.harness->runtime.UpdateListSize());
}
BENCHMARK(BM_RealLevelHeadlessFrame)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
