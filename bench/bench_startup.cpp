// The game as a player starts it, in a window (run under a display, such as Xvfb): the time from the process start to
// its first frame on screen, and the peak memory of a run of 600 frames, each beside the same figure of the smallest
// SDL program that opens the same window and renderer, measured in turn in the same run so the ratio holds on a
// busy machine. Every figure is the median of the runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct RunResult {
    bool ok = false;
    double firstFrameMs = 0.0; // 0 when the line never came
    double peakMb = 0.0;
};

constexpr std::string_view FirstFrameLine = "first frame shown";

// Starts the program, reads its error stream until it ends, and notes when the first-frame line arrived.
RunResult Run(const std::vector<std::string>& args) {
    RunResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        if (result.firstFrameMs == 0.0) {
            seen.append(buffer, static_cast<size_t>(n));
            if (seen.find(FirstFrameLine) != std::string::npos) {
                result.firstFrameMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                seen.clear();
            } else if (seen.size() > 256) {
                seen.erase(0, seen.size() - 256);
            }
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakMb = usage.ru_maxrss / 1024.0;
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::vector<std::string> Game(int frames, bool headless) {
    const std::string profile = QM_BENCH_OUTPUT_DIR "/startup_profile";
    std::filesystem::create_directories(profile);
    std::vector<std::string> args{QM_GAME_PROGRAM, "--frames", std::to_string(frames), "--profile", profile};
    if (headless) {
        args.emplace_back("--headless");
    }
    return args;
}

std::vector<std::string> Baseline(int frames) { return {QM_BASELINE_PROGRAM, "--frames", std::to_string(frames)}; }

bool HaveDisplay(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    return true;
}

void BM_FirstFrameInAWindow(benchmark::State& state) {
    if (!HaveDisplay(state)) {
        return;
    }
    Run(Game(1, false)); // makes the profile, warms the file cache
    Run(Baseline(1));
    std::vector<double> game, baseline, ratio;
    for (auto _ : state) {
        const RunResult g = Run(Game(1, false));
        const RunResult b = Run(Baseline(1));
        if (!g.ok || !b.ok || g.firstFrameMs <= 0.0 || b.firstFrameMs <= 0.0) {
            state.SkipWithError("a run failed or never showed a frame");
            return;
        }
        game.push_back(g.firstFrameMs);
        baseline.push_back(b.firstFrameMs);
        ratio.push_back(g.firstFrameMs / b.firstFrameMs);
        state.SetIterationTime(g.firstFrameMs / 1000.0);
    }
    state.counters["game_ms"] = Median(game);
    state.counters["sdl_window_ms"] = Median(baseline);
    state.counters["ratio"] = Median(ratio);
}
BENCHMARK(BM_FirstFrameInAWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOf600Frames(benchmark::State& state) {
    if (!HaveDisplay(state)) {
        return;
    }
    std::vector<double> game, baseline, headless;
    for (auto _ : state) {
        const RunResult g = Run(Game(600, false));
        const RunResult b = Run(Baseline(600));
        const RunResult h = Run(Game(600, true));
        if (!g.ok || !b.ok || !h.ok) {
            state.SkipWithError("a run failed");
            return;
        }
        game.push_back(g.peakMb);
        baseline.push_back(b.peakMb);
        headless.push_back(h.peakMb);
    }
    state.counters["window_mb"] = Median(game);
    state.counters["sdl_window_mb"] = Median(baseline);
    state.counters["headless_mb"] = Median(headless);
}
BENCHMARK(BM_PeakMemoryOf600Frames)->Iterations(15)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
