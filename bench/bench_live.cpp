/*
 * Measures frames of the live-event widgets, once at rest in the menu and once with merges being
 * raised in a level. EventRig builds one running event and registers its templates; each benchmark
 * instantiates the widgets it needs, runs untimed frames until things settle, and passes its frame
 * function to MeasureFrames. That helper reports a median time and the average number of
 * allocations. The rig sets the process-wide preference store and device clock and clears them
 * when destroyed, so only one rig may be alive at a time.
 */
#include "core/helpers/DateTimeExtensions.h"
#include "core/variables/DBManager.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Canvas.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tray/TileCollectData.h"
#include "live/liveops/LiveOpsCalendar.h"
#include "live/liveops/LiveOpsTemplates.h"
#include "platform/MemoryPreferenceStore.h"
#include "shell/widgets/ViewBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<uint64_t> gAllocations{0};
} // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    // Only allocations are counted; frees leave the figure alone, so it tells how often memory was
    // asked for, not how much is held.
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

using ExtensionMethods::DateTime;

template <typename Frame> void MeasureFrames(benchmark::State& state, Frame&& frame) {
    std::vector<double> samples;
    // Reserved up front so that storing a sample does not allocate. Once the capacity is used up,
    // further frames add no samples but still count towards the allocations.
    samples.reserve(200000);
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The counter is read outside the two clock readings, so its cost stays out of the sample.
        const uint64_t before = gAllocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        if (samples.size() < samples.capacity()) {
            samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    if (!samples.empty()) {
        auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
        // A partial sort is enough to put the middle value in place. With an even number it is the
        // upper middle one: 1, 3, 5, 9 gives 5. A few slow frames hardly move a median.
        std::nth_element(samples.begin(), mid, samples.end());
        state.counters["median_frame_us"] = *mid;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// One running event with its ladder, the event's templates and a scene to show them in.
struct EventRig {
    Platform::MemoryPreferenceStore store;
    Keel::Variables::Int level;
    Keel::Events::GameEvent tick, invite, end, rewards;
    QM::GamePlay::GameEventWithTileCollect merged;
    QM::Monetization::IAPRewardType coin;
    QM::Meta::TileCollectionRewards ladder;
    QM::Tiles::TileType tile;
    QM::LiveOps::LiveOpsContext context;
    QM::LiveOps::LiveOpsCalendar calendar;
    QM::LiveOps::LiveOpsViewAssets assets;
    // The scene goes first: its components unsubscribe from the events above.
    Engine::Runtime rt;
    // The templates and views take the runtime, so they are declared after it and destroyed before
    // it.
    Engine::TemplateFactory templates{&rt};
    QM::UI::ViewBuilder views{rt, nullptr};
    Engine::Object* scene = nullptr;

    EventRig() {
        // Clears what an earlier rig may have left in the shared manager before this rig's store
        // is attached.
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        // The clock stands still on the tenth of the event's twenty days, so the event cannot
        // expire however long the benchmark runs.
        ExtensionMethods::DateTimeExtensions::SetDeviceClock([] { return DateTime::FromParts(2026, 5, 10, 12); });
        level.Value = 20;
        for (int i = 0; i < 12; ++i) {
            // Twelve rungs numbered from 1, each with the same coin reward; the fifth value climbs
            // in tens, from 10 on the first rung to 120 on the last.
            ladder.rewardsList.push_back({i + 1, &coin, 50, 10, 10 * (i + 1), false});
        }
        auto event = std::make_unique<QM::LiveOps::LiveOpsBaseEvent>();
        event->SetName("Bench");
        event->eventName = "Bench";
        event->startDate = {1, 5, 2026};
        // In seconds: twenty days of 86,400 make 1,728,000.
        event->duration = 20 * 86400.0;
        event->configPath = "Bench";
        auto eventTile = std::make_unique<QM::LiveOps::EventTile>();
        eventTile->TileType = &tile;
        // The calendar takes ownership of the tile and hands back the pointer that the event
        // holds.
        event->eventTile = calendar.Keep(std::move(eventTile));
        event->Initialize(event->startDate, event->duration);
        auto config = std::make_unique<QM::LiveOps::LiveOpsCollectTileConfig>();
        config->Context = &context;
        auto entry = std::make_unique<QM::LiveOps::LiveOpsCollectTileConfig::Entry>();
        entry->tileType = &tile;
        entry->rewards = &ladder;
        config->entries.push_back(std::move(entry));
        // Filed under the same name as the event's configPath.
        calendar.AddConfig("Bench", std::move(config));
        calendar.AddEvent(std::move(event));
        calendar.GameLevel = &level;
        calendar.OnTileCollect = &merged;
        context.GameLevel = &level;
        context.EventInviteShow = &invite;
        context.EventEndShow = &end;
        context.EventRewardShow = &rewards;
        // Comes after the event, its config and the shared pointers are in place; the lines below
        // then reach the config through the calendar.
        calendar.Initialize();
        calendar.FirstConfig()->SetFlag(calendar.FirstConfig()->baseConfig->inviteKey);
        calendar.FirstConfig()->EventEntry()->uiCurrentCollected.SetValue(4);
        assets.Views = &views;
        assets.LiveOps = &calendar;
        assets.TimeMachineTick = &tick;
        assets.OnTileCollect = &merged;
        // Must precede the Instantiate calls of the benchmarks, which ask for these templates by
        // name.
        QM::LiveOps::RegisterLiveOpsTemplates(templates, assets);
        scene = rt.CreateScene("Menu");
        scene->SetIsRect(true);
        scene->AddComponent<Engine::Canvas>();
    }
    ~EventRig() {
        // Unsubscribes while the events are still alive. The reset at the end makes the manager
        // let go of the store before that member is destroyed.
        calendar.EventsUnsubscribe();
        ExtensionMethods::DateTimeExtensions::SetDeviceClock(nullptr);
        Keel::Variables::DBManager::Reset();
    }
};

// The main menu's event widgets (home button and events page) in steady state: the per-frame bar refresh finds
// nothing changed.
void BM_MainMenuFrameWithEventWidgets(benchmark::State& state) {
    EventRig rig;
    rig.templates.Instantiate("LiveOpsMainTab", rig.scene);
    rig.templates.Instantiate("LiveOpsEventTab", rig.scene);
    // Two seconds of game time, untimed, so that creation and first-time layout do not count as
    // steady state.
    for (int i = 0; i < 120; ++i) {
        rig.rt.Step(1.0f / 60.0f);
    }
    MeasureFrames(state, [&] { rig.rt.Step(1.0f / 60.0f); });
}
BENCHMARK(BM_MainMenuFrameWithEventWidgets)->Unit(benchmark::kMicrosecond);

// A level's frame while event tiles fly to the floater: a merge every second.
void BM_LevelFrameWithEventFlights(benchmark::State& state) {
    EventRig rig;
    rig.templates.Instantiate("LiveOpsInGameVisual", rig.scene);
    int frame = 0;
    auto step = [&] {
        // Raises a merge on frames 0, 60, 120 and so on, always before the step, so the same frame
        // already handles it.
        if (frame++ % 60 == 0) {
            rig.merged.Raise({&rig.tile, {0.0f, 0.0f, 0.0f}});
        }
        rig.rt.Step(1.0f / 60.0f);
    };
    // Four merges happen here, so flights are under way when timing starts.
    for (int i = 0; i < 240; ++i) {
        step();
    }
    // The lambda is passed by reference and its counter runs on: the first measured frame is
    // number 240, again one with a merge. Since 59 of 60 frames raise none, the median describes a
    // frame without a new merge, while the allocation average includes both kinds.
    MeasureFrames(state, step);
}
BENCHMARK(BM_LevelFrameWithEventFlights)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
