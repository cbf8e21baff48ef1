/*
 * Times the SQLite preference store on a filled profile: flushing one changed number, flushing a
 * level save of two sizes, and opening the file again. Each benchmark makes its own directory,
 * fills a store through Fill and removes the directory afterwards. Filling happens before the
 * timed loop.
 */
#include "engine/Log.h"
#include "platform/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A profile of a player some weeks in: a few hundred keys, one large level save.
constexpr int kKeys = 300;

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    // mkdtemp overwrites the trailing X characters in place, so it needs the string's own writable
    // buffer.
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

void Fill(Platform::SqlitePreferenceStore& store) {
    for (int i = 0; i < kKeys; ++i) {
        store.SetInt("counter" + std::to_string(i), i);
    }
    store.SetString("GameSaveState", std::string(20000, 'x'));
    // Writes the starting content out now, so the first timed flush does not carry it.
    store.Flush();
}

void FlushOneChangedInt(benchmark::State& state) {
    std::filesystem::path dir = MakeDirectory();
    {
        Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
        Fill(store);
        int64_t coins = 0;
        for (auto _ : state) {
            // Counting up gives each flush a value that differs from the stored one.
            store.SetInt("coins", ++coins);
            benchmark::DoNotOptimize(store.Flush());
        }
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(FlushOneChangedInt);

void FlushLevelSave(benchmark::State& state) {
    std::filesystem::path dir = MakeDirectory();
    {
        Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
        Fill(store);
        std::string save(static_cast<size_t>(state.range(0)), 'a');
        for (auto _ : state) {
            // Moves the first letter on by one so that each save differs from the last; after z,
            // 26 % 26 is 0 and it returns to a.
            save[0] = static_cast<char>('a' + (save[0] - 'a' + 1) % 26);
            store.SetString("GameSaveState", save);
            benchmark::DoNotOptimize(store.Flush());
        }
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(FlushLevelSave)->Arg(4000)->Arg(40000);

void OpenProfile(benchmark::State& state) {
    std::filesystem::path dir = MakeDirectory();
    {
        Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
        Fill(store);
    }
    for (auto _ : state) {
        // Created and destroyed in each pass, so closing is timed along with opening and one read.
        Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
        benchmark::DoNotOptimize(store.GetInt("counter1", 0));
    }
    // With an error code, a failed clean-up does not throw and end the run.
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(OpenProfile);

} // namespace

BENCHMARK_MAIN();
