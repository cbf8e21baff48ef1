/*
 * Runs top-level routines across frames: Start runs one at once up to its first wait, and Tick
 * resumes those whose wait is over and stops those whose host is gone or inactive. A running
 * routine's waits call back into SetWait, which stores the condition that WaitOver tests on later
 * passes. Stopping or finishing destroys the top frame but leaves the root listed as finished;
 * Compact erases such roots only while tickDepth_ is zero.
 */
#include "engine/RoutineScheduler.h"

#include "engine/Log.h"
#include "engine/Object.h"

#include <algorithm>
#include <exception>

namespace Engine {
namespace {

// Frame steps arrive as floats and add up in a double, so a wait of exactly n frames' worth of seconds may land a
// hair short of its end; waits end when they are within this much of it.
constexpr double kTimeSlack = 1e-4;

std::string HostPath(const RoutineRoot& root) {
    if (!root.hasHost) {
        return "<none>";
    }
    Object* o = root.host.Get();
    return o ? o->Path() : "<destroyed>";
}

} // namespace

bool RoutineHandle::IsRunning() const {
    auto r = root.lock();
    return r && !r->finished && r->top;
}

void RoutineHandle::Stop() {
    if (auto r = root.lock(); r && r->scheduler && !r->finished) {
        r->scheduler->Stop(*r);
    }
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// An empty routine or an inactive host yields an empty handle. A routine that never waits is
// already finished when its handle is returned.
RoutineHandle RoutineScheduler::Start(Routine routine, Object* host) {
    if (!routine.Valid()) {
        return {};
    }
    if (host && !host->ActiveInHierarchy()) {
        // Like the scheduler's own rule for a host that goes inactive: the routine never runs.
        Log::Warning("[WARN][ROUTINE] routine not started: '" + host->Path() + "' is not active");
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
    // Must be set before Resume: a wait in the first step finds the scheduler through it.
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
    // No wait ends in the frame that registered it, so even a WaitSeconds of 0 lasts until the
    // next one.
    if (time_.frameCount <= root.waitFrame) {
        return false;
    }
    switch (root.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
        return true;
    case WaitKind::Seconds:
        // A wait of 0.5 s begun at 10.0 has until = 10.5 and is over at 10.49995, but not at
        // 10.499.
        return time_.time + kTimeSlack >= root.until;
    case WaitKind::RealSeconds:
        return time_.realTime + kTimeSlack >= root.until;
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
    // Cleared before resuming, because the routine registers its next wait during resume() and
    // clearing afterwards would wipe it.
    root.wait = WaitKind::None;
    root.predicate = nullptr;
    root.running = true;
    ++tickDepth_;
    root.leaf.resume();
    --tickDepth_;
    root.running = false;
    // A routine that ended by itself is finished normally even if a stop was requested meanwhile;
    // otherwise the postponed stop is carried out now.
    if (root.top && root.top.done()) {
        Finish(root);
    } else if (root.stopRequested) {
        Stop(root);
    }
}

void RoutineScheduler::Finish(RoutineRoot& root) {
    std::exception_ptr error = root.top ? root.top.promise().exception : nullptr;
    if (error) {
        std::string host = HostPath(root);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error("[ERR][ROUTINE] routine on '" + host + "' failed: " + e.what());
        } catch (...) {
            Log::Error("[ERR][ROUTINE] routine on '" + host + "' failed with an unknown exception");
        }
    }
    // Marked finished and detached before destroy(), since destructors in the frame may call Stop
    // on this same root, which then returns early.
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
    // Roots are only erased at depth 0, so the raw pointers below stay valid whatever a routine or a destructor
    // run from here stops or starts.
    ++tickDepth_;
    // Routines started during this pass are appended past count and first looked at in the next
    // one.
    const size_t count = roots_.size();
    for (size_t i = 0; i < count && i < roots_.size(); ++i) {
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
        bool over = false;
        // Only a predicate's exception is expected here; one from the routine's body is kept in
        // its promise and reported by Finish.
        try {
            over = WaitOver(*root);
        } catch (const std::exception& e) {
            Log::Error("[ERR][ROUTINE] wait condition of routine on '" + HostPath(*root) + "' failed: " + e.what());
            Stop(*root);
            continue;
        } catch (...) {
            Log::Error("[ERR][ROUTINE] wait condition of routine on '" + HostPath(*root) +
                       "' failed with an unknown exception");
            Stop(*root);
            continue;
        }
        if (over) {
            Resume(*root);
        }
    }
    --tickDepth_;
    if (tickDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAllOf(const Object* host) {
    // Goes by index, as a destructor run by Stop may start a routine and make the vector grow.
    for (size_t i = 0; i < roots_.size(); ++i) {
        RoutineRoot* root = roots_[i].get();
        if (!root->finished && root->hasHost && root->host.RawUnchecked() == host) {
            Stop(*root);
        }
    }
}

void RoutineScheduler::StopAll() {
    // The size is read anew each round, so routines started by destructors during the loop are
    // stopped too.
    for (size_t i = 0; i < roots_.size(); ++i) {
        Stop(*roots_[i]);
    }
    if (tickDepth_ == 0) {
        Compact();
    }
}

size_t RoutineScheduler::RunningCount() const {
    // Finished roots can linger until Compact, so the list's size would count too many.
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
