#pragma once

#include "engine/Runtime.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Platform {

// Delivers the answers of the stand-in services on the main loop, a whole number of frames (at least one) after
// they were posted, never inside the call that posted them.
class MainLoopQueue final : public Engine::IFrameSystem {
public:
    explicit MainLoopQueue(Engine::Runtime& runtime);
    ~MainLoopQueue() override;
    MainLoopQueue(const MainLoopQueue&) = delete;
    MainLoopQueue& operator=(const MainLoopQueue&) = delete;

    // Runs `action` in the update phase of the frame `frames` frames from now (values below 1 count as 1).
    void Post(int frames, std::function<void()> action);
    size_t Pending() const { return pending_.size(); }

    void Tick(const Engine::Time& time) override;

private:
    struct Entry {
        uint64_t dueFrame;
        std::function<void()> action;
    };
    Engine::Runtime& runtime_;
    std::vector<Entry> pending_;
    std::vector<Entry> due_;
};

} // namespace Platform
