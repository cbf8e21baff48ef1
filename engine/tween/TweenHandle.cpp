/*
 * Gives checked access to a pooled tween: each call looks the node up again through Node and does
 * nothing when it is gone. Setters write straight into the node, after guards that refuse changes
 * to nested or already begun tweens where these matter. Kill, Goto and the calls that add tweens
 * or callbacks hand the work to the TweenSystem and finish with its Flush. Append, Join and
 * AppendCallback only choose a time and pass it to Insert or InsertCallback.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {

// True means the refusal has been logged and the caller must leave the node alone.
bool RefuseNested(const TweenNode& n, const char* what) {
    if (n.parent < 0) {
        return false;
    }
    Log::Warning(std::string("[WARN][TWEEN] ") + what + " on a tween inside a sequence is ignored");
    return true;
}

// Values are captured at the start (or by From); settings that shape them must come before.
bool RefuseStarted(const TweenNode& n, const char* what, bool valuesMatter = true) {
    if (!n.touched && !(valuesMatter && n.valuesReady)) {
        return false;
    }
    Log::Warning(std::string("[WARN][TWEEN] ") + what + " after the tween has begun is ignored");
    return true;
}

// Negative, infinite and NaN times become 0, which keeps them out of the timeline sums.
float SanitizeTime(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        return seconds;
    }
    Log::Error(std::string("[ERR][TWEEN] ") + what + " " + std::to_string(seconds) + " is not a time; using 0");
    return 0.0f;
}

} // namespace

TweenNode* TweenHandle::Node() const {
    TweenSystem* system = system_.Get();
    return system ? system->Resolve(index_, generation_) : nullptr;
}

bool TweenHandle::IsActive() const {
    return Node() != nullptr;
}

// Reads the node's own flag only; pausing a sequence does not change the flag of its children.
bool TweenHandle::IsPlaying() const {
    const TweenNode* n = Node();
    return n && n->playing;
}

bool TweenHandle::IsSequence() const {
    const TweenNode* n = Node();
    return n && n->isSequence;
}

bool TweenHandle::IsNested() const {
    const TweenNode* n = Node();
    return n && n->parent >= 0;
}

float TweenHandle::Duration(bool includeLoops) const {
    const TweenNode* n = Node();
    if (!n) {
        return 0.0f;
    }
    if (!includeLoops) {
        return n->duration;
    }
    // A delay of 0.5 with three loops of 2 seconds gives 6.5; without includeLoops the delay is
    // left out.
    return n->loops < 0 ? -1.0f : n->delay + n->duration * static_cast<float>(n->loops);
}

float TweenHandle::Elapsed() const {
    const TweenNode* n = Node();
    return n ? static_cast<float>(n->position) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
    const TweenNode* n = Node();
    return n ? n->completedLoops : 0;
}

TweenHandle TweenHandle::SetEase(Ease ease) {
    if (TweenNode* n = Node()) {
        n->ease = ease;
        // Drops an earlier curve so that the latest SetEase call decides.
        n->curve.reset();
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) {
    if (TweenNode* n = Node()) {
        n->curve = std::make_shared<const AnimationCurve>(curve);
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    if (TweenNode* n = Node()) {
        n->curve = std::move(curve);
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(std::function<float(float)> curve) {
    if (TweenNode* n = Node()) {
        // Wrapping an empty function would leave a curve that throws when called, so the tween
        // falls back to its ease.
        if (curve) {
            n->curve = std::make_shared<const AnimationCurve>(std::move(curve));
        } else {
            n->curve.reset();
        }
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) {
    if (TweenNode* n = Node(); n && !RefuseNested(*n, "SetDelay") && !RefuseStarted(*n, "SetDelay", false)) {
        n->delay = SanitizeTime(seconds, "tween delay");
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenNode* n = Node(); n && !RefuseNested(*n, "SetLoops")) {
        // Any negative count means endless and is stored as -1, the value Duration and others can
        // test by sign; 0 becomes a single pass.
        n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        n->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) {
    if (TweenNode* n = Node(); n && !RefuseStarted(*n, "SetRelative")) {
        n->relative = relative;
    }
    return *this;
}

TweenHandle TweenHandle::From() {
    TweenNode* n = Node();
    // Sequences and motions other than Lerp are skipped without a log entry.
    if (!n || n->isSequence || n->motion != TweenMotion::Lerp || RefuseStarted(*n, "From")) {
        return *this;
    }
    n->from = true;
    // With the target gone, only the flag is set and no values are captured.
    if (system_.Get()->TargetAlive(*n)) {
        system_.Get()->Startup(*n);
    }
    return *this;
}

TweenHandle TweenHandle::SetRealTime(bool realTime) {
    if (TweenNode* n = Node()) {
        n->realTime = realTime;
    }
    return *this;
}

TweenHandle TweenHandle::SetTarget(Object* target) {
    if (TweenNode* n = Node()) {
        n->target = target ? target->GetHandle() : Handle<Object>();
        // Kept beside the handle because an empty handle alone cannot tell "never had a target"
        // from "target destroyed".
        n->hasTarget = target != nullptr;
    }
    return *this;
}

TweenHandle TweenHandle::OnStart(std::function<void()> callback) {
    if (TweenNode* n = Node()) {
        n->onStart = std::move(callback);
    }
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenNode* n = Node()) {
        n->onUpdate = std::move(callback);
    }
    return *this;
}

TweenHandle TweenHandle::OnStepComplete(std::function<void()> callback) {
    if (TweenNode* n = Node()) {
        n->onStepComplete = std::move(callback);
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenNode* n = Node()) {
        n->onComplete = std::move(callback);
    }
    return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> callback) {
    if (TweenNode* n = Node()) {
        n->onKill = std::move(callback);
    }
    return *this;
}

void TweenHandle::Pause() {
    if (TweenNode* n = Node(); n && !RefuseNested(*n, "Pause")) {
        n->playing = false;
    }
}

void TweenHandle::Play() {
    if (TweenNode* n = Node(); n && !RefuseNested(*n, "Play")) {
        n->playing = true;
    }
}

void TweenHandle::Kill(bool complete) {
    TweenNode* n = Node();
    if (!n || RefuseNested(*n, "Kill")) {
        return;
    }
    TweenSystem* system = system_.Get();
    if (complete) {
        system->CompleteNode(*n);
    } else {
        system->KillNode(*n, true);
    }
    system->Flush();
}

void TweenHandle::Goto(float time) {
    TweenNode* n = Node();
    if (!n || RefuseNested(*n, "Goto")) {
        return;
    }
    TweenSystem* system = system_.Get();
    // Evaluate can run user callbacks, so the depth count is raised around it and lowered again
    // before Flush. Negative and non-finite times go to 0.
    ++system->depth_;
    system->Evaluate(*n, std::isfinite(time) ? std::max(0.0f, time) : 0.0f, true);
    --system->depth_;
    system->Flush();
}

TweenHandle TweenHandle::Insert(float time, TweenHandle tween) {
    TweenNode* seq = Node();
    if (!seq) {
        return *this;
    }
    // An index means something only within its own system, so a tween from another system is
    // treated as gone.
    TweenNode* child = tween.system_.Get() == system_.Get() ? tween.Node() : nullptr;
    const char* problem = nullptr;
    if (!seq->isSequence) {
        problem = "only a sequence takes tweens";
    } else if (seq->parent >= 0 || seq->touched) {
        // Fill an inner sequence before adding it to an outer one. As the receiving sequence has
        // no parent and cannot take itself, no cycle can form.
        problem = "a sequence cannot change once it runs or is nested";
    } else if (!child) {
        problem = "the tween to add is gone";
    } else if (child == seq || child->parent >= 0 || child->touched) {
        problem = "a tween joins one sequence, before it has run";
    }
    if (problem) {
        // A refused tween is left as it was and keeps running on its own.
        Log::Error(std::string("[ERR][TWEEN] sequence: ") + problem);
        return *this;
    }
    system_.Get()->Insert(index_, tween.index_, SanitizeTime(time, "sequence time"), true);
    system_.Get()->Flush();
    return *this;
}

TweenHandle TweenHandle::Append(TweenHandle tween) {
    const TweenNode* seq = Node();
    return seq ? Insert(seq->duration, std::move(tween)) : *this;
}

TweenHandle TweenHandle::Join(TweenHandle tween) {
    const TweenNode* seq = Node();
    return seq ? Insert(static_cast<float>(seq->lastInsert), std::move(tween)) : *this;
}

TweenHandle TweenHandle::AppendInterval(float seconds) {
    TweenNode* seq = Node();
    if (!seq || !seq->isSequence || seq->touched || seq->parent >= 0) {
        if (seq) {
            Log::Error("[ERR][TWEEN] sequence: an interval goes only into a sequence that has not run");
        }
        return *this;
    }
    // Must be stored before the duration grows. From a duration of 0.5, an interval of 0.2 leaves
    // lastInsert at 0.5 and duration at 0.7, so a following Join starts with the interval and an
    // Append after it.
    seq->lastInsert = seq->duration;
    seq->duration += SanitizeTime(seconds, "sequence interval");
    return *this;
}

TweenHandle TweenHandle::AppendCallback(std::function<void()> callback) {
    const TweenNode* seq = Node();
    return seq ? InsertCallback(seq->duration, std::move(callback)) : *this;
}

TweenHandle TweenHandle::InsertCallback(float time, std::function<void()> callback) {
    TweenNode* seq = Node();
    // Checked before Create, so that a refused call leaves no stray tween behind to fire the
    // callback by itself.
    if (!seq || !seq->isSequence || seq->touched || seq->parent >= 0) {
        if (seq) {
            Log::Error("[ERR][TWEEN] sequence: a callback goes only into a sequence that has not run");
        }
        return *this;
    }
    TweenSystem* system = system_.Get();
    // A callback is a tween of zero length that writes nothing; reaching its place on the timeline
    // completes it, and onComplete carries the function.
    TweenHandle call = system->Create(TweenChannel::None, TweenMotion::Lerp, nullptr, 0.0f);
    system->Edit(call)->onComplete = std::move(callback);
    system->Insert(index_, call.index_, SanitizeTime(time, "sequence time"), false);
    system->Flush();
    return *this;
}

} // namespace Engine
