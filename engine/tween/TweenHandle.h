#pragma once

#include "engine/Handle.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

class Object;
class TweenSystem;

// A checked reference to a tween or a sequence owned by a `TweenSystem`. Every call on an expired handle (the
// tween completed, was killed, or its system is gone) does nothing and answers false or zero, so "kill the
// previous tween if there is one" is simply `handle.Kill()`. The setters return the handle for chaining:
//     Tweens::LocalMove(tweens, tile, to, 0.3f).SetEase(Ease::OutQuad).OnComplete([] { ... });
// A tween starts at the system's next tick; set it up in the same frame it is created. A tween nested in a
// sequence is run by the sequence: its timing setters and its own Pause/Play/Kill/Goto are refused there.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Active and not paused.
    bool IsPlaying() const;
    bool IsSequence() const;
    bool IsNested() const;
    // One loop's length (a sequence: its whole timeline), or with the delay and every loop (-1 when endless).
    float Duration(bool includeLoops = false) const;
    // Local time since it was created, delay included.
    float Elapsed() const;
    int CompletedLoops() const;
    void Reset() { *this = TweenHandle(); }

    // Setup.
    TweenHandle SetEase(Ease ease);
    TweenHandle SetEase(const AnimationCurve& curve);
    TweenHandle SetEase(std::shared_ptr<const AnimationCurve> curve);
    TweenHandle SetEase(std::function<float(float)> curve);
    TweenHandle SetDelay(float seconds);
    // loops: the number of passes, -1 for endless. Yoyo runs every other pass backwards; Incremental starts each
    // pass where the last one ended (a sequence restarts instead). Inside a sequence a tween loops a fixed
    // number of times.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the value at the start.
    TweenHandle SetRelative(bool relative = true);
    // The given end becomes the start and the current value the end; the start is applied at once. Call after
    // SetRelative when both are wanted.
    TweenHandle From();
    // Runs on real (unscaled) time, which goes on while the game is paused.
    TweenHandle SetRealTime(bool realTime = true);
    // Ties the tween to an object: it dies quietly with the object and answers `TweenSystem::KillAll(object)`.
    // Custom getter/setter tweens that touch an object's state should set it.
    TweenHandle SetTarget(Object* target);

    // Callbacks. OnStart when the delay is over, OnUpdate after every step, OnStepComplete at the end of every
    // loop, OnComplete at the end, OnKill whenever the tween goes away: after completion, on Kill, or when
    // its sequence goes. A tween whose target was destroyed goes without callbacks.
    TweenHandle OnStart(std::function<void()> callback);
    TweenHandle OnUpdate(std::function<void()> callback);
    TweenHandle OnStepComplete(std::function<void()> callback);
    TweenHandle OnComplete(std::function<void()> callback);
    TweenHandle OnKill(std::function<void()> callback);

    // Control.
    void Pause();
    void Play();
    // complete = true first jumps to the end (an endless tween ends its current loop), firing OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Jumps to a local time (delay included) and applies it, firing the callbacks it passes.
    void Goto(float time);

    // Sequences. A tween can join one sequence, before either has run; it is then owned by the sequence.
    // Each child starts at its place on the timeline (plus its own delay) and takes its start value then.
    // A frame that passes several children runs them in order of their start.
    TweenHandle Append(TweenHandle tween);
    TweenHandle Join(TweenHandle tween);
    TweenHandle Insert(float time, TweenHandle tween);
    TweenHandle AppendInterval(float seconds);
    TweenHandle AppendCallback(std::function<void()> callback);
    TweenHandle InsertCallback(float time, std::function<void()> callback);

    bool operator==(const TweenHandle& other) const {
        return system_.RawUnchecked() == other.system_.RawUnchecked() && index_ == other.index_ &&
               generation_ == other.generation_;
    }

private:
    friend class TweenSystem;
    TweenHandle(Handle<TweenSystem> system, uint32_t index, uint32_t generation)
        : system_(std::move(system)), index_(index), generation_(generation) {}

    TweenNode* Node() const;

    Handle<TweenSystem> system_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace Engine
