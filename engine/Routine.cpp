/*
 * Moves control between nested coroutines, recycles their frames and records what a suspended one
 * waits for. Awaiting a child transfers straight into it, and its end transfers straight back to
 * the parent, while the shared root's leaf follows the coroutine to resume next. A wait hands its
 * condition to the root's scheduler, which later resumes that leaf.
 */
#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace Engine {

// Runs once a routine's body has ended. The frame stays suspended here, so the awaiter can still
// read its exception, until the owner destroys it.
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
    // The root is passed down one level per await, so a wait deep in the chain still reaches the
    // scheduler.
    cp.root = parent.promise().root;
    if (cp.root) {
        cp.root->leaf = child;
    }
    return child;
}

Routine Routine::Completed() {
    co_return;
}

namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap directly. The engine runs routines on the main
// thread only, so the free lists need no lock.
constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kFrameClasses = 64;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock*& FreeList(std::size_t sizeClass) {
    static FreeBlock* lists[kFrameClasses] = {};
    return lists[sizeClass];
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false; // let the sanitizer see every frame's life
#else
constexpr bool kPoolFrames = true;
#endif

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Rounds up to whole granules: 100 bytes give class 2, a 128-byte block. Class 64 and above
    // bypass the pool.
    const std::size_t sizeClass = (size + kFrameGranule - 1) / kFrameGranule;
    if (!kPoolFrames || sizeClass >= kFrameClasses) {
        return ::operator new(size);
    }
    FreeBlock*& list = FreeList(sizeClass);
    if (FreeBlock* block = list) {
        list = block->next;
        return block;
    }
    return ::operator new(sizeClass* kFrameGranule);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    // Must mirror operator new, or a block would land in the list of another size. Pooled blocks
    // are kept for reuse, not freed.
    const std::size_t sizeClass = (size + kFrameGranule - 1) / kFrameGranule;
    if (!kPoolFrames || sizeClass >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = FreeList(sizeClass);
    FreeList(sizeClass) = block;
}

namespace {
void Register(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
    RoutineRoot* root = h.promise().root;
    if (root && root->scheduler) {
        root->leaf = h;
        root->scheduler->SetWait(*root, kind, seconds, std::move(predicate));
    }
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Register(h, WaitKind::Frame, 0.0, {});
}
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    Register(h, WaitKind::Seconds, seconds, {});
}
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
