#include "platform/sdk/MainLoopQueue.h"

namespace Platform {

MainLoopQueue::MainLoopQueue(Engine::Runtime& runtime) : runtime_(runtime) {
    runtime_.AddSystem(Engine::FramePhase::Update, this);
}

MainLoopQueue::~MainLoopQueue() {
    runtime_.RemoveSystem(this);
}

void MainLoopQueue::Post(int frames, std::function<void()> action) {
    // During a frame the count is that frame's number, between frames the last one's: either way the answer comes
    // with a later frame.
    const uint64_t now = runtime_.GetTime().frameCount;
    pending_.push_back({now + static_cast<uint64_t>(frames < 1 ? 1 : frames), std::move(action)});
}

void MainLoopQueue::Tick(const Engine::Time& time) {
    due_.clear();
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].dueFrame <= time.frameCount) {
            due_.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // An answer may post the next one; it waits for a later frame.
    std::vector<Entry> running;
    running.swap(due_);
    for (auto& e : running) {
        if (e.action) {
            e.action();
        }
    }
}

} // namespace Platform
