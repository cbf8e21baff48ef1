#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.root) {
            p.root->leaf = p.continuation;
        }
        return p.continuation;
    }
    if (p.root) {
        p.root->finished = true;
        p.root->leaf = {};
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    cp.continuation = parent;
    cp.root = parent.promise().root;
    if (cp.root) {
        cp.root->leaf = child;
    }
    return child;
}

Routine Routine::Completed() { co_return; }

namespace {
void Register(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
    RoutineRoot* root = h.promise().root;
    if (root && root->scheduler) {
        root->leaf = h;
        root->scheduler->SetWait(*root, kind, seconds, std::move(predicate));
    }
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Register(h, WaitKind::Frame, 0.0, {}); }
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept { Register(h, WaitKind::Seconds, seconds, {}); }
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    Register(h, WaitKind::RealSeconds, seconds, {});
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    Register(h, WaitKind::Until, 0.0, std::move(predicate));
}
void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    Register(h, WaitKind::While, 0.0, std::move(predicate));
}

} // namespace Engine
