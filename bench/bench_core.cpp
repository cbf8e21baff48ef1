/*
 * Times two costs of saved variables backed by an SQLite file: changing one integer, and producing
 * the JSON text of the whole set. Each benchmark opens a store in a temporary directory, hands it
 * to the static DBManager and only then fills it with variables, so that they are enabled against
 * that store. DBManager is shared by both, so each resets it before and after its own run. The
 * inner block closes the store before its directory is deleted.
 */
#include "core/variables/DBManager.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "platform/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Keel::Variables;

namespace {

// mkdtemp replaces the X characters in place, so it needs a writable buffer and not the string
// literal.
std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-core-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

// A save some weeks in: 300 persisted variables of every kind, a few of them records.
struct Save {
    // Each variable is held by pointer, so its address stays the same while the vectors grow.
    std::vector<std::unique_ptr<DBInt>> ints;
    std::vector<std::unique_ptr<DBBool>> bools;
    std::vector<std::unique_ptr<DBFloat>> floats;
    std::vector<std::unique_ptr<DBString>> strings;

    // The kinds take turns by i % 4, which gives 75 variables of each.
    void Make() {
        for (int i = 0; i < 300; ++i) {
            std::string key = "Key" + std::to_string(i);
            switch (i % 4) {
            case 0:
                ints.push_back(Load<DBInt>(key));
                ints.back()->SetValue(i * 37);
                break;
            case 1:
                bools.push_back(Load<DBBool>(key));
                bools.back()->SetValue(i % 3 == 0);
                break;
            case 2:
                floats.push_back(Load<DBFloat>(key));
                floats.back()->SetValue(i * 0.25f);
                break;
            default:
                strings.push_back(Load<DBString>(key));
                // For i = 3 this gives {"LevelsList":[12,30],"Name":"record 3"}.
                strings.back()->SetValue(R"({"LevelsList":[12,30],"Name":"record )" + std::to_string(i) + "\"}");
            }
        }
    }
    // The key is assigned before OnEnable, so the variable already has it when it is enabled.
    template <typename T> static std::unique_ptr<T> Load(const std::string& key) {
        auto v = std::make_unique<T>();
        v->SetName(key);
        v->Key = key;
        v->OnEnable();
        return v;
    }
};

void DBIntSetValueWithFlush(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    auto dir = MakeDirectory();
    {
        Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
        DBManager::Reset();
        DBManager::SetStore(&store);
        Save save;
        save.Make();
        DBInt& coins = *save.ints.front();
        int value = 0;
        for (auto _ : state) {
            // The value rises on each pass, so no call sets the number already held.
            coins.SetValue(++value);
        }
        // Reset comes first, then the block's end destroys the variables and last the store, in
        // reverse order of declaration.
        DBManager::Reset();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(DBIntSetValueWithFlush)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void GetJsonDataOf300Variables(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    auto dir = MakeDirectory();
    {
        Platform::SqlitePreferenceStore store(dir / "prefs.sqlite");
        DBManager::Reset();
        DBManager::SetStore(&store);
        Save save;
        save.Make();
        for (auto _ : state) {
            std::string image = DBManager::GetJsonData();
            // Keeps the compiler from discarding the text, which nothing else reads.
            benchmark::DoNotOptimize(image);
        }
        DBManager::Reset();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(GetJsonDataOf300Variables)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
