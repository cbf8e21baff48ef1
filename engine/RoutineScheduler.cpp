#include "engine/RoutineScheduler.h"

#include "engine/Log.h"
#include "engine/Object.h"

#include <algorithm>
#include <exception>

namespace Engine {

bool RoutineHandle::IsRunning() const {
    auto r = root.lock();
    return r && !r->finished && r->top;
}

void RoutineHandle::Stop() {
    if (auto r = root.lock(); r && r->scheduler && !r->finished) {
        r->scheduler->Stop(*r);
    }
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Object* host) {
    if (!routine.Valid()) {
        return {};
    }
    auto root = std::make_shared<RoutineRoot>();
    root->id = nextId_++;
    root->top = routine.Release();
    root->leaf = root->top;
    root->scheduler = this;
    if (host) {
        root->host = host->GetHandle();
        root->hasHost = true;
    }
    root->top.promise().root = root.get();
    roots_.push_back(root);
    RoutineHandle handle{root};
    Resume(*root);
    return handle;
}

void RoutineScheduler::SetWait(RoutineRoot& root, WaitKind kind, double seconds, std::function<bool()> predicate) {
    root.wait = kind;
    root.waitFrame = time_.frameCount;
    root.predicate = std::move(predicate);
    switch (kind) {
    case WaitKind::Seconds:
        root.until = time_.time + seconds;
        break;
    case WaitKind::RealSeconds:
        root.until = time_.realTime + seconds;
        break;
    default:
        root.until = 0.0;
        break;
    }
}

bool RoutineScheduler::WaitOver(RoutineRoot& root) const {
    if (time_.frameCount <= root.waitFrame) {
        return false;
    }
    switch (root.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
        return true;
    case WaitKind::Seconds:
        return time_.time >= root.until;
    case WaitKind::RealSeconds:
        return time_.realTime >= root.until;
    case WaitKind::Until:
        return !root.predicate || root.predicate();
    case WaitKind::While:
        return !root.predicate || !root.predicate();
    }
    return true;
}

void RoutineScheduler::Resume(RoutineRoot& root) {
    if (root.finished || !root.top || !root.leaf) {
        return;
    }
    root.wait = WaitKind::None;
    root.predicate = nullptr;
    root.running = true;
    ++tickDepth_;
    root.leaf.resume();
    --tickDepth_;
    root.running = false;
    if (root.top && root.top.done()) {
        Finish(root);
    } else if (root.stopRequested) {
        Stop(root);
    }
}

void RoutineScheduler::Finish(RoutineRoot& root) {
    std::exception_ptr error = root.top ? root.top.promise().exception : nullptr;
    if (error) {
        std::string host = "<none>";
        if (root.hasHost) {
            Object* o = root.host.Get();
            host = o ? o->Path() : "<destroyed>";
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error("[ERR][ROUTINE] routine on '" + host + "' failed: " + e.what());
        } catch (...) {
            Log::Error("[ERR][ROUTINE] routine on '" + host + "' failed with an unknown exception");
        }
    }
    root.finished = true;
    auto top = std::exchange(root.top, {});
    root.leaf = {};
    needsCompact_ = true;
    if (top) {
        top.destroy();
    }
}

void RoutineScheduler::Stop(RoutineRoot& root) {
    if (root.finished) {
        return;
    }
    if (root.running) {
        // Its own frame is on the stack: destroy it once it has suspended.
        root.stopRequested = true;
        return;
    }
    root.finished = true;
    auto top = std::exchange(root.top, {});
    root.leaf = {};
    root.predicate = nullptr;
    needsCompact_ = true;
    if (top) {
        top.destroy();
    }
}

void RoutineScheduler::Tick() {
    const size_t count = roots_.size();
    for (size_t i = 0; i < count && i < roots_.size(); ++i) {
        // Hold a reference: the routine may stop everything, including itself.
        RoutineRoot* root = roots_[i].get();
        if (root->finished) {
            continue;
        }
        if (root->hasHost) {
            Object* host = root->host.Get();
            if (!host || !host->ActiveInHierarchy()) {
                Stop(*root);
                continue;
            }
        }
        if (WaitOver(*root)) {
            Resume(*root);
        }
    }
    if (tickDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAllOf(const Object* host) {
    for (size_t i = 0; i < roots_.size(); ++i) {
        RoutineRoot* root = roots_[i].get();
        if (!root->finished && root->hasHost && root->host.RawUnchecked() == host) {
            Stop(*root);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < roots_.size(); ++i) {
        Stop(*roots_[i]);
    }
    if (tickDepth_ == 0) {
        Compact();
    }
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(roots_.begin(), roots_.end(), [](const auto& r) { return !r->finished; }));
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) {
        return;
    }
    needsCompact_ = false;
    std::erase_if(roots_, [](const auto& r) { return r->finished; });
}

} // namespace Engine
