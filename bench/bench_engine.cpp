#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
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
    gAllocations.fetch_add(1, std::memory_order_relaxed);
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

using Engine::Object;
using Engine::Routine;

constexpr int kObjects = 500;
constexpr int kTweens = 200;
constexpr int kRoutines = 50;
constexpr float kDt = 1.0f / 60.0f;

// A typical per-frame behaviour: a little arithmetic on its object's transform.
class Bobber : public Engine::Component {
public:
    explicit Bobber(float phase) : phase_(phase) {}

protected:
    void Update(float dt) override {
        phase_ += dt;
        Engine::Vec3 p = GetObject()->LocalPosition();
        p.z = phase_ > 1.0f ? 0.0f : phase_;
        if (phase_ > 1.0f) {
            phase_ -= 1.0f;
        }
        GetObject()->SetLocalPosition(p);
    }

private:
    float phase_;
};

Routine WaitsInTime(double period, int* wakes) {
    for (;;) {
        co_await Engine::WaitSeconds(period);
        ++*wakes;
    }
}

Routine WaitsForCondition(const int* wakes, int every, int* seen) {
    for (;;) {
        int target = *wakes + every;
        co_await Engine::WaitUntil([wakes, target] { return *wakes >= target; });
        ++*seen;
    }
}

// A level in full swing: 500 objects with an Update, 200 endless tweens, 50 routines waiting on time or on a
// condition; warmed up so that every pool and list has reached its steady size. As UI, the objects are images on
// a canvas, moved by anchored-position tweens, and the UI layer builds the draw list every frame.
struct BusyLevel {
    explicit BusyLevel(bool asUi) {
        if (asUi) {
            ui = std::make_unique<Engine::UISystem>(runtime);
        }
        Object* scene = runtime.CreateScene("Level");
        Object* board = scene->CreateChild("Board");
        if (asUi) {
            board->AddComponent<Engine::Canvas>();
        }
        Engine::SpriteId face = runtime.Sprites().Intern("art/tile_face");
        objects.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            Object* o = board->CreateChild("Tile" + std::to_string(i));
            Engine::Vec2 at{static_cast<float>(i % 25) * 40.0f - 480.0f, static_cast<float>(i / 25) * 40.0f - 400.0f};
            if (asUi) {
                o->Rect().anchoredPosition = at;
                o->Rect().sizeDelta = {36.0f, 38.0f};
                o->AddComponent<Engine::Image>()->SetSprite(face);
            } else {
                o->SetLocalPosition(at);
            }
            o->AddComponent<Bobber>(static_cast<float>(i % 60) / 60.0f);
            objects.push_back(o);
        }
        for (int i = 0; i < kTweens; ++i) {
            Object* o = objects[i];
            float duration = 0.5f + 0.01f * static_cast<float>(i % 50);
            Engine::TweenHandle t =
                asUi ? Engine::Tweens::AnchorPos(tweens, o, o->Rect().anchoredPosition + Engine::Vec2{0.0f, 30.0f},
                                                 duration)
                     : Engine::Tweens::LocalMove(tweens, o, o->LocalPosition() + Engine::Vec3{0.0f, 30.0f}, duration);
            t.SetEase(Engine::Ease::InOutQuad).SetLoops(-1, Engine::LoopType::Yoyo);
        }
        for (int i = 0; i < kRoutines; ++i) {
            Object* host = objects[kObjects - 1 - i];
            if (i % 5 == 4) {
                runtime.Routines().Start(WaitsForCondition(&timeWakes, 3, &conditionWakes), host);
            } else {
                runtime.Routines().Start(WaitsInTime(0.2 + 0.01 * i, &timeWakes), host);
            }
        }
        for (int i = 0; i < 600; ++i) {
            runtime.Step(kDt);
        }
    }
    ~BusyLevel() {
        // The scenes go while the UI layer their components may talk to is still there.
        while (runtime.SceneCount() > 0) {
            runtime.UnloadScene(runtime.SceneAt(0));
        }
    }

    Engine::Runtime runtime;
    Engine::TweenSystem tweens{runtime};
    std::unique_ptr<Engine::UISystem> ui;
    std::vector<Object*> objects;
    int timeWakes = 0;
    int conditionWakes = 0;
};

// Median wall time of a frame and heap allocations per frame, as counters.
template <typename Frame> void MeasureFrames(benchmark::State& state, Frame&& frame) {
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(std::min<benchmark::IterationCount>(state.max_iterations, 2'000'000)));
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = gAllocations.load(std::memory_order_relaxed);
        auto start = std::chrono::steady_clock::now();
        frame();
        auto end = std::chrono::steady_clock::now();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        if (samples.size() < samples.capacity()) {
            samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    if (!samples.empty()) {
        auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
        std::nth_element(samples.begin(), mid, samples.end());
        state.counters["median_frame_us"] = *mid;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Target: median under 100 us, 0 allocations per frame.
void FrameOfABusyLevel(benchmark::State& state) {
    BusyLevel level(false);
    MeasureFrames(state, [&] { level.runtime.Step(kDt); });
    state.counters["tweens"] = static_cast<double>(level.tweens.ActiveCount());
    state.counters["routines"] = static_cast<double>(level.runtime.Routines().RunningCount());
}
BENCHMARK(FrameOfABusyLevel)->Unit(benchmark::kMicrosecond);

// The draw list of the same 500 objects as images on a canvas, built on its own.
void DrawListOfABusyLevel(benchmark::State& state) {
    BusyLevel level(true);
    MeasureFrames(state, [&] { level.ui->Renderer().Build(); });
    state.counters["commands"] = static_cast<double>(level.ui->List().commands.size());
}
BENCHMARK(DrawListOfABusyLevel)->Unit(benchmark::kMicrosecond);

// A whole frame of the UI level: input, updates, routines, tweens and the draw list.
void FrameOfABusyUILevel(benchmark::State& state) {
    BusyLevel level(true);
    MeasureFrames(state, [&] { level.runtime.Step(kDt); });
    state.counters["commands"] = static_cast<double>(level.ui->List().commands.size());
}
BENCHMARK(FrameOfABusyUILevel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
