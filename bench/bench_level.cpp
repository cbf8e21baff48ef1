#include "states/LevelHarness.h"

#include "engine/Log.h"
#include "engine/scene/Resources.h"
#include "gameplay/design/MetaData.h"
#include "gameplay/layouts/LevelLayout.h"
#include "gameplay/hint/AutoHintSystem.h"
#include "gameplay/hud/NormalGameHud.h"
#include "gameplay/level/LevelAssets.h"
#include "gameplay/powerups/Magnet.h"
#include "gameplay/powerups/PowerUpAssets.h"
#include "gameplay/powerups/Shuffle.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tutorial/AutoTypeText.h"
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

// The same frame while the idle-hint clock counts, the three power-up buttons refresh and the tutorial text types a
// long message (the clock is restarted before it fires, as a player's taps would).
void BM_LevelFrameWithHintButtonsAndTypewriter(benchmark::State& state) {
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
    QM::GamePlay::NormalGameHud* hud = h.State().NormalHud();
    QM::Tutorial::AutoTypeText* typer = hud ? hud->DescriptionTyper : nullptr;
    if (!typer) {
        state.SkipWithError("no typewriter in the HUD");
        return;
    }
    std::string message;
    for (int i = 0; i < 40; ++i) {
        message += "Tap three <color=#FFD200>Tiles</color> to merge ";
    }
    typer->typeRate = 0.05f;
    typer->AutoType(message);
    h.Step(30);
    QM::GamePlay::AutoHintSystem& hint = h.board->AutoHintSystem;
    const uint64_t before = allocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        if (hint.autoHintDelay > 4.0f) {
            hint.ResetAutoHint();
        }
        if (!typer->IsTyping()) {
            typer->AutoType(message);
        }
        h.runtime.Step(LevelHarness::Dt);
        ++frames;
    }
    state.counters["level"] = level;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations.load() - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_LevelFrameWithHintButtonsAndTypewriter)->Unit(benchmark::kMicrosecond);

// The magnet's search and the shuffle's deal on the largest board as it is dealt.
void BM_MagnetSearchAndShuffleDeal(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    Platform::MemoryPreferenceStore store;
    LevelHarness h(store);
    const int level = LargestLevel(h);
    if (!h.StartLevel(level)) {
        state.SkipWithError("the level did not start");
        return;
    }
    h.PlaySome(2);
    h.Step(120);
    QM::GamePlay::PowerUps::PowerUpAssets& power = *h.level->PowerUps;
    std::vector<QM::Tiles::Tile*> tiles;
    std::vector<QM::Tiles::TileType*> images;
    tiles.reserve(h.board->BoardTiles.Count());
    images.reserve(h.board->BoardTiles.Count());
    size_t pulled = 0;
    for (auto _ : state) {
        pulled = power.MagnetPowerUp.FindTilesToPull().size();
        const bool dealt = power.ShufflePowerUp.Deal(tiles, images);
        benchmark::DoNotOptimize(dealt);
    }
    state.counters["tiles"] = static_cast<double>(h.board->BoardTiles.Count());
    state.counters["pulled"] = static_cast<double>(pulled);
}
BENCHMARK(BM_MagnetSearchAndShuffleDeal)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
