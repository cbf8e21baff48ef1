/*
 * Times two things on the layout with the most board tiles: building and dealing it, and running
 * one frame while tiles fly and merge. Both benchmarks work through a Board, which wires runtime,
 * UI, templates and assets together without a window. The frame benchmark deals once, drives
 * chosen tiles into the tray, slows game time almost to a stop and only then starts its timed
 * loop. The allocation counter fed by the replaced operator new is read on both sides of that
 * loop, and a board that missed the wanted state is reported as an error.
 */
#include "gameplay/board/BoardAssets.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/layouts/LayoutText.h"
#include "gameplay/layouts/LayoutTileGeneration.h"
#include "gameplay/layouts/LevelLayout.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/ITrayGameState.h"
#include "gameplay/tray/TileTray.h"

#include "core/AssetDatabase.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UISystem.h"
#include "shell/sound/HapticsSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Every heap allocation of the process goes through here, so a benchmark can tell how many a frame makes. Kept out
// of line: inlined into callers, the malloc/free pair would look mismatched to the compiler's new/delete check.
namespace {
std::atomic<uint64_t> gAllocations{0};
} // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for running out of memory, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using QM::Tiles::Tile;
constexpr float kDt = 1.0f / 60.0f;

// The level state as the tray sees it: merged tiles leave the board list.
class BenchGameState final : public QM::GamePlay::ITrayGameState {
public:
    explicit BenchGameState(QM::Tiles::TileList& board) : board_(board) {}
    void TileTrayFull() override {}
    void TileCollected(Tile* tile) override { board_.Remove(tile); }

private:
    // Refers to the list inside BoardAssets, so the assets must outlive this object.
    QM::Tiles::TileList& board_;
};

// The layout of the content with the most board tiles.
std::string LargestLayout() {
    std::string best;
    // Starting at -1 lets even a layout without board tiles win over nothing. If no layout loads,
    // the returned name stays empty.
    int32_t most = -1;
    const auto folder = std::filesystem::path(QM::Layouts::LayoutText::ContentRoot()) / "layouts";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().stem().string();
        auto layout = QM::Layouts::LevelLayout::CreateLevelLayoutFromFile(name);
        // The strict comparison keeps the first of several equally large layouts, and directory
        // order is unspecified, so a tie may resolve differently on another machine.
        if (layout && layout->BoardTileCount() > most) {
            most = layout->BoardTileCount();
            best = name;
        }
    }
    return best;
}

const std::string& Largest() {
    // The static makes the scan, which loads each layout in the folder, run on the first call
    // only; later calls reuse the name.
    static const std::string name = LargestLayout();
    return name;
}

// The game's board wiring on a headless runtime, with a main camera like the game scene's.
struct Board {
    Board() : ui(runtime), templates(&runtime), database(QM::Layouts::LayoutText::ContentRoot()) {
        Engine::Log::SetStderrEnabled(false);
        // A fixed seed makes draws from the engine's generator repeat from one Board to the next,
        // so runs stay comparable.
        Engine::Random::Seed(7);
        // Building the draw list is left out by default; the frame benchmark switches it on for
        // one of its two variants.
        ui.Renderer().SetAutoBuild(false);
        scene = runtime.CreateScene("Game");
        auto* camera = scene->CreateChild("Camera")->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(8.0f);
        camera->SetMain(true);
        assets = std::make_unique<QM::GamePlay::BoardAssets>(database, runtime, templates, &ui.Input(), true);
        database.EnableAll();
        assets->Tray.ViewParent = scene;
        assets->TileCollectionHub.Initialize();
        state = std::make_unique<BenchGameState>(assets->BoardTiles);
        assets->GameLevel.SetValue(5);
    }
    ~Board() {
        // The tray and the board list let go of their tiles before the scene that holds them is
        // unloaded. The last step runs while assets and templates still exist, since members are
        // destroyed only after this body.
        assets->Tray.Reset();
        assets->BoardTiles.Clear();
        runtime.UnloadScene("Game");
        runtime.Step(kDt);
    }

    // Adds a fresh level under the scene and keeps a pointer to it in level, replacing the
    // previous one. The layers are generated first because Init takes them over by move, and
    // SetUpTiles then works on the initialised level.
    QM::GamePlay::TileLevel* BuildAndDeal() {
        level = assets->CreateLevelObject(scene);
        auto layers = assets->LayoutTileGeneration.Generate(level->GetObject(), Largest());
        QM::Meta::AlgoDifficultyData algo;
        algo.SetVarietyMax = 12;
        algo.SetCountOneProbability = 0.2f;
        // The three depth probabilities add up to one: 0.4 + 0.35 + 0.25.
        algo.SetEasyDepthProbability = 0.4f;
        algo.SetMediumDepthProbability = 0.35f;
        algo.SetHardDepthProbability = 0.25f;
        algo.SetDeepHideProbability = 0.3f;
        algo.JointTileProbability = 0.05f;
        algo.InvertedTileProbability = 0.1f;
        level->Init(std::move(layers), algo, algo.SetVarietyMax);
        level->SetUpTiles();
        return level;
    }

    // Declaration order matters: ui and templates are constructed from the runtime, so it comes
    // first and is destroyed last. The assets in turn use all four members above them.
    Engine::Runtime runtime;
    Engine::UISystem ui;
    Engine::TemplateFactory templates;
    Keel::AssetDatabase database;
    std::unique_ptr<QM::GamePlay::BoardAssets> assets;
    std::unique_ptr<BenchGameState> state;
    Engine::Object* scene = nullptr;
    QM::GamePlay::TileLevel* level = nullptr;
};

void BM_BuildAndDealLargestBoard(benchmark::State& st) {
    Board board;
    for (auto _ : st) {
        QM::GamePlay::TileLevel* level = board.BuildAndDeal();
        benchmark::DoNotOptimize(level);
        // Tearing the level down, and the step after it, are kept off the clock, so that only
        // building and dealing are timed. Without the teardown, levels would pile up in the scene.
        st.PauseTiming();
        level->GetObject()->Destroy();
        board.runtime.Step(kDt);
        st.ResumeTiming();
    }
    st.counters["tiles"] = static_cast<double>(board.assets->BoardTiles.Count());
    st.SetLabel(Largest());
}
BENCHMARK(BM_BuildAndDealLargestBoard)->Unit(benchmark::kMillisecond);

// The largest board in play: three tiles merging in the tray while five more fly towards it. Game time runs a
// ten-millionth as fast, so every frame measured sees the same flights and the same merge.
void BM_FrameWithFlightsAndAMerge(benchmark::State& st, bool drawList) {
    Board board;
    board.ui.Renderer().SetAutoBuild(drawList);
    board.BuildAndDeal();
    board.assets->Tray.CreateTray(board.state.get());
    board.assets->Tray.Show();
    // Waits for the dealing animation, at most 90 frames or 1.5 seconds of game time. Running out
    // of frames raises no error here; the check at the end catches a board that is not ready.
    for (int i = 0; i < 90 && !board.level->IsAnimationDone; ++i) {
        board.runtime.Step(kDt);
    }
    auto& tiles = board.assets->BoardTiles.list;
    // Three tiles of one image, pulled by the magnet, settle and start to merge.
    std::map<QM::Tiles::TileType*, std::vector<Tile*>> byImage;
    for (Tile* t : tiles) {
        // Only tiles whose state gives a positive magnet priority are candidates for the pulls
        // below.
        if (t->State() && t->State()->PowerUpMagnetPriority() > 0) {
            byImage[t->GetTileType()].push_back(t);
        }
    }
    QM::Tiles::TileType* merging = nullptr;
    // The map is ordered by pointer, so which image comes first can vary between runs; any image
    // with three candidates will do.
    for (auto& [type, list] : byImage) {
        if (list.size() >= 3) {
            merging = type;
            for (int i = 0; i < 3; ++i) {
                list[static_cast<size_t>(i)]->StatePtr()->PowerUpMagnet(i, 3);
            }
            break;
        }
    }
    bool mergeRunning = false;
    // Stops at the first frame in which a tray tile is merging, so the merge is caught near its
    // start. The limit is 120 frames, two seconds.
    for (int i = 0; i < 120 && !mergeRunning; ++i) {
        board.runtime.Step(kDt);
        for (Tile* t : board.assets->TrayTiles.list) {
            mergeRunning = mergeRunning || (t->State() && t->State()->IsMerging());
        }
    }
    // Five tiles of five other images fly towards the tray.
    int flying = 0;
    for (auto& [type, list] : byImage) {
        // One tile per image, and none of the merging one, so the five newcomers cannot form a
        // triple among themselves.
        if (type != merging && !list.empty() && flying < 5) {
            list.back()->StatePtr()->PowerUpMagnet(flying, 5);
            ++flying;
        }
    }
    // Slowed only now, once the merge runs and the flights are launched. At this scale even a
    // million frames advance game time by less than two milliseconds.
    board.runtime.SetTimeScale(1e-7f);
    // These untimed frames let one-off work after the launches finish before allocations are
    // counted.
    for (int i = 0; i < 120; ++i) {
        board.runtime.Step(kDt);
    }
    // Counts tray tiles by state name. The comparison builds strings that may allocate, so it is
    // called only outside the span between the two counter readings.
    auto count = [&board](const char* state) {
        int n = 0;
        for (Tile* t : board.assets->TrayTiles.list) {
            n += (t->State() && std::string(t->State()->Name()) == state) ? 1 : 0;
        }
        return n;
    };
    const int inFlight = count("TileMovingToTray");
    const int merges = count("TileMerging");
    const uint64_t before = gAllocations.load();
    int64_t frames = 0;
    for (auto _ : st) {
        board.runtime.Step(kDt);
        ++frames;
    }
    const uint64_t allocations = gAllocations.load() - before;
    st.counters["tiles"] = static_cast<double>(tiles.size());
    st.counters["in_flight"] = inFlight;
    st.counters["merging"] = merges;
    st.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    // Counted before and after the loop: the first pair shows that the scene was reached, the
    // second that it held for the whole measurement.
    if (inFlight != 5 || merges != 3 || count("TileMovingToTray") != 5 || count("TileMerging") != 3) {
        st.SkipWithError("the board did not reach five flights and a merge");
    }
}
// The two variants differ only in the draw list, so the gap between their times is the cost of
// building it.
BENCHMARK_CAPTURE(BM_FrameWithFlightsAndAMerge, headless, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWithFlightsAndAMerge, with_draw_list, true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
