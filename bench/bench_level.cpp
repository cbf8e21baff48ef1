#include "states/LevelHarness.h"

#include "engine/Log.h"
#include "engine/scene/Resources.h"
#include "gameplay/design/MetaData.h"
#include "gameplay/layouts/LevelLayout.h"
#include "gameplay/level/LevelAssets.h"
#include "platform/MemoryPreferenceStore.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every heap allocation of the process is counted here, so the frame benchmark can tell how many a frame makes. Kept
// out of line: inlined into callers, the malloc/free pair would look mismatched to the compiler's new/delete check.
namespace {

std::atomic<uint64_t> allocations{0};

} // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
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

// The shipped design table, read from its resource and parsed into every table, as the boot does.
void BM_ReadShippedDesignTable(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    Platform::MemoryPreferenceStore store;
    LevelHarness h(store);
    for (auto _ : state) {
        const bool loaded = h.level->LoadDesignTables();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["rows"] = static_cast<double>(h.level->LevelDifficultyDataList.Count());
    state.counters["rejected"] = h.level->MetaData.RejectedRows();
}
BENCHMARK(BM_ReadShippedDesignTable)->Unit(benchmark::kMillisecond);

// The designed level with the largest board.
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

// One frame of a level in play with its HUD, tray view and star meter: the state machine's tick, the board, the
// tweens and the draw list of the UI layer.
void BM_LevelFrameWithHud(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    Platform::MemoryPreferenceStore store;
    LevelHarness h(store);
    const int level = LargestLevel(h);
    if (!h.StartLevel(level)) {
        state.SkipWithError("the level did not start");
        return;
    }
    h.PlaySome(4);
    h.Step(120);
    const uint64_t before = allocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        h.runtime.Step(LevelHarness::Dt);
        ++frames;
    }
    state.counters["level"] = level;
    state.counters["tiles"] = h.level->TilesTotal.GetValue();
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations.load() - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_LevelFrameWithHud)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
