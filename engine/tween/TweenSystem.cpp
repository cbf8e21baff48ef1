/*
 * Advances pooled tweens by frame time and writes their eased values to object properties, a fade
 * target or custom setters. Tick passes a top-level node its new time through Evaluate, which
 * captures start values with Startup, works out the pass and position, then writes through ApplyAt
 * or moves a sequence's children through AdvanceSequence and Seek, which call Evaluate again.
 * Killing only marks a node; Flush removes and releases marked nodes once depth_ is back at zero.
 * Node indices thus stay valid during evaluation and callbacks, but code must check killed again
 * after running a callback.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/tween/IFadeTarget.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace Engine {

namespace {

constexpr size_t InitialPool = 256;
// A frame that crosses more loop ends than this replays only the last passes.
constexpr int MaxLoopPasses = 3;
// Frame times are float sums: three frames of 0.1 s must end a 0.3 s tween.
constexpr double TimeEpsilon = 1e-5;

// Keeps the runtime's shared system on the persistent root, so that it lives and dies with the runtime.
class TweenSystemHost final : public Component {
public:
    explicit TweenSystemHost(Runtime& runtime) : system(runtime) {}
    TweenSystem system;
};

// Marks a stretch of work during which nodes must not be released. Flush does nothing until the
// count is back at zero, and the destructor lowers the count even when an exception leaves the
// scope.
struct DepthGuard {
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

void Set(float out[4], float x, float y = 0.0f, float z = 0.0f, float w = 0.0f) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

// The offset of a punch as a fraction of its strength: out to the full strength, back past the rest by
// `elasticity`, and so on with shrinking swings, ending at rest.
float PunchWave(float t, int vibrato, float duration, float elasticity) {
    // At least two swings keep the divisor in key above zero and leave one key between the two
    // rests. With vibrato 10 and duration 0.5 there are 5 swings.
    int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    float e = std::clamp(elasticity, 0.0f, 1.0f);
    auto key = [&](int k) -> float {
        if (k <= 0 || k >= swings) {
            return 0.0f;
        }
        // The decay falls in even steps from 1 at the first key. For 5 swings the keys are 0, 1,
        // -0.75e, 0.5, -0.25e, 0: odd keys go out, even ones swing back scaled by the elasticity.
        float decay = 1.0f - static_cast<float>(k - 1) / static_cast<float>(swings - 1);
        return (k % 2 == 1) ? decay : -e * decay;
    };
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(swings);
    // At t = 1, x equals swings; capping i at the last segment makes f = 1, so the result is the
    // final key, which is 0.
    int i = std::min(static_cast<int>(x), swings - 1);
    float f = x - static_cast<float>(i);
    float a = key(i);
    float b = key(i + 1);
    // The cosine blend has zero slope at both keys, so the swing turns around without a kink.
    float s = 0.5f - 0.5f * std::cos(Pi * f);
    return a + (b - a) * s;
}

// Height of the jump arc as a fraction of its power: `count` parabolic hops over t in [0, 1].
float Hop(float t, int count) {
    int n = std::max(1, count);
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n);
    if (x >= static_cast<float>(n)) {
        return 0.0f;
    }
    // f is the fraction of the current hop, and the parabola peaks at 1 for f = 0.5. With two
    // hops, t = 0.25 gives x = 0.5 and so the top of the first.
    float f = x - std::floor(x);
    return 4.0f * f * (1.0f - f);
}

// Full length on the parent's timeline, delay included. The delay counts once, not per pass: delay
// 0.5, duration 1 and 3 loops give 3.5. An endless tween counts as one pass.
double Span(const TweenNode& n) {
    return n.delay + static_cast<double>(n.duration) * std::max(n.loops, 1);
}

} // namespace

// ---- TweenNode ----

void TweenNode::ResetForReuse() {
    // Cleared first, so that a handle used by the destructor of a capture dropped further down no
    // longer resolves to this node. The generation is left alone here; Release carries it over.
    inUse = false;
    killed = false;
    isSequence = false;
    parent = -1;
    delay = 0.0f;
    duration = 0.0f;
    loops = 1;
    loopType = LoopType::Restart;
    position = 0.0;
    loopIndex = 0;
    loopPosition = 0.0;
    completedLoops = 0;
    playing = true;
    touched = false;
    valuesReady = false;
    started = false;
    completed = false;
    realTime = false;
    relative = false;
    from = false;
    ease = DefaultEase;
    curve.reset();
    target.Reset();
    hasTarget = false;
    component.Reset();
    fade = nullptr;
    channel = TweenChannel::None;
    motion = TweenMotion::Lerp;
    axes = 0x0F;
    Set(given, 0.0f);
    Set(start, 0.0f);
    Set(change, 0.0f);
    startInt = 0;
    endInt = 0;
    vibrato = 10;
    elasticity = 1.0f;
    jumpPower = 0.0f;
    jumpCount = 1;
    segments.clear();
    path.Clear();
    resolution = 10;
    custom = std::monostate{};
    children.clear();
    seqStart = 0.0;
    lastInsert = 0.0;
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
}

// ---- TweenSystem ----

TweenSystem::TweenSystem() : life_(std::make_shared<char>(0)) {
    nodes_.resize(InitialPool);
    free_.reserve(InitialPool * 2);
    // Pushed in descending order, because Allocate takes from the back: index 0 is handed out
    // first.
    for (size_t i = InitialPool; i > 0; --i) {
        free_.push_back(static_cast<uint32_t>(i - 1));
    }
    active_.reserve(InitialPool * 2);
    releasing_.reserve(InitialPool * 2);
}

TweenSystem::TweenSystem(Runtime& runtime) : TweenSystem() {
    // The delegated constructor has already built the pool, so the system is ready to tick before
    // it is registered.
    runtime_ = &runtime;
    runtime.AddSystem(FramePhase::Tweens, this);
}

TweenSystem::~TweenSystem() {
    // Handles expire first, so that callbacks destroyed with the pool cannot reach back into it.
    life_.reset();
    if (runtime_) {
        runtime_->RemoveSystem(this);
    }
}

TweenSystem& TweenSystem::Of(Runtime& runtime) {
    Object* root = runtime.PersistentRoot();
    // The component on the root is the only record of the shared system, so later calls find the
    // same instance and separate runtimes do not share one.
    if (auto* host = root->GetComponent<TweenSystemHost>()) {
        return host->system;
    }
    return root->AddComponent<TweenSystemHost>(runtime)->system;
}

uint32_t TweenSystem::Allocate() {
    uint32_t index;
    if (free_.empty()) {
        // Growing a deque at its end leaves references to existing nodes valid, so a callback may
        // create a tween while Evaluate still holds its node.
        nodes_.emplace_back();
        index = static_cast<uint32_t>(nodes_.size() - 1);
    } else {
        index = free_.back();
        free_.pop_back();
    }
    nodes_[index].inUse = true;
    return index;
}

TweenHandle TweenSystem::MakeHandle(uint32_t index) {
    return TweenHandle(Handle<TweenSystem>(this, life_), index, nodes_[index].generation);
}

// The generation rejects a handle whose slot has been reused since. A killed node is refused at
// once, although its slot is only released at a later flush.
TweenNode* TweenSystem::Resolve(uint32_t index, uint32_t generation) {
    if (index >= nodes_.size()) {
        return nullptr;
    }
    TweenNode& n = nodes_[index];
    return (n.inUse && !n.killed && n.generation == generation) ? &n : nullptr;
}

// A handle from another system gives null, since its index would point at an unrelated node in
// this pool.
TweenNode* TweenSystem::Edit(const TweenHandle& handle) {
    return handle.system_.Get() == this ? Resolve(handle.index_, handle.generation_) : nullptr;
}

TweenHandle TweenSystem::Create(TweenChannel channel, TweenMotion motion, Object* target, float duration) {
    // Catches NaN and infinity as well as negative values, which would otherwise spoil the
    // divisions by duration. A duration of 0 is legal and ends in the first evaluation after the
    // delay.
    if (!std::isfinite(duration) || duration < 0.0f) {
        Log::Error("[ERR][TWEEN] tween duration " + std::to_string(duration) + " is not a time; using 0");
        duration = 0.0f;
    }
    uint32_t index = Allocate();
    TweenNode& n = nodes_[index];
    n.channel = channel;
    n.motion = motion;
    n.duration = duration;
    if (target) {
        n.target = target->GetHandle();
        // Kept apart from the handle so that TargetAlive can tell a tween that never had a target
        // from one whose target is gone.
        n.hasTarget = true;
    }
    active_.push_back(index);
    return MakeHandle(index);
}

TweenHandle TweenSystem::CreateSequence() {
    uint32_t index = Allocate();
    TweenNode& n = nodes_[index];
    n.isSequence = true;
    // The ease of a sequence bends the time fed to its children, so Linear is needed for them to
    // play at their own pace by default. The duration starts at 0 and grows with Insert.
    n.ease = Ease::Linear;
    active_.push_back(index);
    return MakeHandle(index);
}

void TweenSystem::Tick(const Time& time) {
    {
        DepthGuard guard(depth_);
        // The count is taken before the loop, so tweens created by callbacks during this tick
        // first advance in the next one.
        const size_t count = active_.size();
        for (size_t i = 0; i < count && i < active_.size(); ++i) {
            TweenNode& n = nodes_[active_[i]];
            if (n.killed || !n.playing || n.parent >= 0) {
                continue;
            }
            // The clock is chosen per tween, so real-time tweens keep moving when the scaled delta
            // is 0.
            double dt = n.realTime ? time.realDeltaTime : time.deltaTime;
            if (dt <= 0.0) {
                continue;
            }
            Evaluate(n, n.position + dt, true);
        }
    }
    // Called after the guard's scope has closed, because Flush does nothing while depth_ is above
    // zero.
    Flush();
}

void TweenSystem::OnObjectDestroyed(const Object* object) {
    {
        DepthGuard guard(depth_);
        for (size_t i = 0; i < active_.size(); ++i) {
            TweenNode& n = nodes_[active_[i]];
            // Only the address is compared; the object is not accessed. Children of a sequence are
            // passed over here, and Evaluate later skips them through TargetAlive.
            if (!n.killed && n.parent < 0 && n.hasTarget && n.target.RawUnchecked() == object) {
                KillNode(n, false);
            }
        }
    }
    Flush();
}

int TweenSystem::KillAll(const Object* target, bool complete) {
    // hasTarget is tested too, so a null argument does not match the tweens that have no target.
    return KillWhere(complete,
                     [target](const TweenNode& n) { return n.hasTarget && n.target.RawUnchecked() == target; });
}

int TweenSystem::KillAll(bool complete) {
    return KillWhere(complete, [](const TweenNode&) { return true; });
}

int TweenSystem::KillWhere(bool complete, const std::function<bool(const TweenNode&)>& matches) {
    int killed = 0;
    {
        // Holds off the flush, so the positions in active_ stay put while callbacks run. When this
        // is itself called from a callback, the flush at the end does nothing and the outermost
        // caller does the work.
        DepthGuard guard(depth_);
        // Tweens that the callbacks start meanwhile are left running.
        const size_t count = active_.size();
        for (size_t i = 0; i < count; ++i) {
            TweenNode& n = nodes_[active_[i]];
            // A tween that an earlier callback in this loop has already killed is skipped and not
            // counted.
            if (n.killed || n.parent >= 0 || !matches(n)) {
                continue;
            }
            if (complete) {
                CompleteNode(n);
            } else {
                KillNode(n, true);
            }
            ++killed;
        }
    }
    Flush();
    return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
    for (uint32_t i : active_) {
        const TweenNode& n = nodes_[i];
        // Paused and still delayed tweens count as tweening; killed ones waiting for the flush do
        // not.
        if (!n.killed && n.parent < 0 && n.hasTarget && n.target.RawUnchecked() == target) {
            return true;
        }
    }
    return false;
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(),
                                             [this](uint32_t i) { return !nodes_[i].killed && nodes_[i].parent < 0; }));
}

// Checks the lifetimes behind the pointers that ReadChannel and WriteChannel use without checking.
// A fade is reached through its component, so that must live as well as the target object.
bool TweenSystem::TargetAlive(const TweenNode& n) const {
    if (n.hasTarget && !n.target.Get()) {
        return false;
    }
    return !n.fade || n.component.Get();
}

// While a callback runs its slot is empty, so the same event raised again from inside it does
// nothing. Exceptions stop here, so one failing callback does not end the tick for the other
// tweens.
void TweenSystem::Invoke(TweenNode& n, std::function<void()> TweenNode::*callback) {
    std::function<void()>& slot = n.*callback;
    if (!slot) {
        return;
    }
    // Run a moved-out copy: the callback may replace itself or kill its own tween.
    std::function<void()> local;
    local.swap(slot);
    {
        DepthGuard guard(depth_);
        try {
            local();
        } catch (const std::exception& e) {
            Log::Error(std::string("[ERR][TWEEN] tween callback failed: ") + e.what());
        } catch (...) {
            Log::Error("[ERR][TWEEN] tween callback failed with an unknown exception");
        }
    }
    // Puts the callback back for its next use, unless it has installed a successor in the
    // meantime.
    if (!slot) {
        slot.swap(local);
    }
}

// ---- values ----

namespace {

// Callers have checked that the target lives (TargetAlive).
void ReadChannel(const TweenNode& n, float out[4]) {
    // Unused components, and channels without a getter or target, read as 0.
    Set(out, 0.0f);
    const Object* o = n.target.RawUnchecked();
    switch (n.channel) {
    case TweenChannel::None:
    case TweenChannel::CustomInt:
        break;
    case TweenChannel::LocalPosition:
        if (o) {
            Vec3 v = o->LocalPosition();
            Set(out, v.x, v.y, v.z);
        }
        break;
    case TweenChannel::Position:
        if (o) {
            Vec3 v = o->Position();
            Set(out, v.x, v.y, v.z);
        }
        break;
    case TweenChannel::AnchoredPosition:
        if (o) {
            Vec2 v = o->Rect().anchoredPosition;
            Set(out, v.x, v.y);
        }
        break;
    case TweenChannel::SizeDelta:
        if (o) {
            Vec2 v = o->Rect().sizeDelta;
            Set(out, v.x, v.y);
        }
        break;
    case TweenChannel::LocalScale:
        if (o) {
            Vec3 v = o->LocalScale();
            Set(out, v.x, v.y, v.z);
        }
        break;
    case TweenChannel::LocalRotation:
        if (o) {
            out[0] = o->LocalRotation();
        }
        break;
    case TweenChannel::Alpha:
        if (n.fade) {
            out[0] = n.fade->GetAlpha();
        }
        break;
    case TweenChannel::CustomFloat:
        if (auto* a = std::get_if<TweenNode::Accessor<float>>(&n.custom); a && a->get) {
            out[0] = a->get();
        }
        break;
    case TweenChannel::CustomVec2:
        if (auto* a = std::get_if<TweenNode::Accessor<Vec2>>(&n.custom); a && a->get) {
            Vec2 v = a->get();
            Set(out, v.x, v.y);
        }
        break;
    case TweenChannel::CustomVec3:
        if (auto* a = std::get_if<TweenNode::Accessor<Vec3>>(&n.custom); a && a->get) {
            Vec3 v = a->get();
            Set(out, v.x, v.y, v.z);
        }
        break;
    case TweenChannel::CustomColor:
        if (auto* a = std::get_if<TweenNode::Accessor<Color>>(&n.custom); a && a->get) {
            Color c = a->get();
            Set(out, c.r, c.g, c.b, c.a);
        }
        break;
    }
}

// Writes up to four components to the node's channel. Bit i of axes stands for component i, so two
// tweens can move x and y of one position without undoing each other's work.
void WriteChannel(TweenNode& n, const float in[4]) {
    float v[4] = {in[0], in[1], in[2], in[3]};
    if (n.axes != 0x0F) {
        // Only the tweened axes are written; the others keep what they hold now.
        float current[4];
        ReadChannel(n, current);
        for (int i = 0; i < 4; ++i) {
            if (!(n.axes & (1u << i))) {
                v[i] = current[i];
            }
        }
    }
    Object* o = n.target.RawUnchecked();
    switch (n.channel) {
    case TweenChannel::None:
    case TweenChannel::CustomInt:
        break;
    case TweenChannel::LocalPosition:
        if (o) {
            o->SetLocalPosition({v[0], v[1], v[2]});
        }
        break;
    case TweenChannel::Position:
        if (o) {
            o->SetPosition({v[0], v[1], v[2]});
        }
        break;
    case TweenChannel::AnchoredPosition:
        if (o) {
            o->Rect().anchoredPosition = {v[0], v[1]};
        }
        break;
    case TweenChannel::SizeDelta:
        if (o) {
            o->Rect().sizeDelta = {v[0], v[1]};
        }
        break;
    case TweenChannel::LocalScale:
        if (o) {
            o->SetLocalScale({v[0], v[1], v[2]});
        }
        break;
    case TweenChannel::LocalRotation:
        if (o) {
            o->SetLocalRotation(v[0]);
        }
        break;
    case TweenChannel::Alpha:
        if (n.fade) {
            n.fade->SetAlpha(v[0]);
        }
        break;
    case TweenChannel::CustomFloat:
        if (auto* a = std::get_if<TweenNode::Accessor<float>>(&n.custom); a && a->set) {
            a->set(v[0]);
        }
        break;
    case TweenChannel::CustomVec2:
        if (auto* a = std::get_if<TweenNode::Accessor<Vec2>>(&n.custom); a && a->set) {
            a->set({v[0], v[1]});
        }
        break;
    case TweenChannel::CustomVec3:
        if (auto* a = std::get_if<TweenNode::Accessor<Vec3>>(&n.custom); a && a->set) {
            a->set({v[0], v[1], v[2]});
        }
        break;
    case TweenChannel::CustomColor:
        if (auto* a = std::get_if<TweenNode::Accessor<Color>>(&n.custom); a && a->set) {
            a->set({v[0], v[1], v[2], v[3]});
        }
        break;
    }
}

// Saturates instead of wrapping, since relative targets and incremental loops can run past the
// range of int.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Captures start and change when the delay has passed rather than at creation, so the tween begins
// from whatever value the target holds then. It must run once per node, guarded by valuesReady: it
// turns endInt and relative path segments into absolute values, and a second run would add the
// offset again.
bool TweenSystem::Startup(TweenNode& n) {
    n.valuesReady = true;
    if (n.isSequence || n.channel == TweenChannel::None) {
        return true;
    }
    if (n.channel == TweenChannel::CustomInt) {
        auto* a = std::get_if<TweenNode::Accessor<int>>(&n.custom);
        int64_t current = (a && a->get) ? a->get() : 0;
        // The sum is taken in 64 bits, so a current value near the int limit plus an offset does
        // not overflow. A missing getter counts as 0.
        int64_t target = n.relative ? current + n.endInt : n.endInt;
        n.startInt = n.from ? target : current;
        n.endInt = n.from ? current : target;
        if (n.from && a && a->set) {
            a->set(ClampToInt(n.startInt));
        }
        return true;
    }
    float current[4];
    ReadChannel(n, current);
    switch (n.motion) {
    case TweenMotion::Lerp: {
        float target[4];
        for (int i = 0; i < 4; ++i) {
            bool tweened = (n.axes & (1u << i)) != 0;
            // An axis that is not tweened gets its current value as target, so its change is 0.
            // With current 2 and a relative 5 the target is 7: start 2, change 5, or start 7,
            // change -5 when from is set.
            target[i] = tweened ? (n.relative ? current[i] + n.given[i] : n.given[i]) : current[i];
        }
        const float* a = n.from ? target : current;
        const float* b = n.from ? current : target;
        for (int i = 0; i < 4; ++i) {
            n.start[i] = a[i];
            n.change[i] = b[i] - a[i];
        }
        if (n.from) {
            // Written now because onStart runs before the first ApplyAt and would otherwise see
            // the target still at its old value.
            WriteChannel(n, n.start);
        }
        break;
    }
    case TweenMotion::Punch:
        for (int i = 0; i < 4; ++i) {
            n.start[i] = current[i];
            // For a punch the given value is the strength around the current value, not a
            // destination, so relative makes no difference.
            n.change[i] = n.given[i];
        }
        break;
    case TweenMotion::Jump:
        for (int i = 0; i < 4; ++i) {
            n.start[i] = current[i];
            n.change[i] = (n.relative ? current[i] + n.given[i] : n.given[i]) - current[i];
        }
        break;
    case TweenMotion::Path: {
        Vec3 origin{current[0], current[1], current[2]};
        for (int i = 0; i < 4; ++i) {
            n.start[i] = current[i];
        }
        if (n.relative) {
            // Control points and ends given relative to the start are moved by the origin before
            // the path is built from them.
            for (auto& s : n.segments) {
                s.control1 += origin;
                s.control2 += origin;
                s.end += origin;
            }
        }
        n.path.Build(origin, n.segments, n.resolution);
        break;
    }
    }
    return true;
}

void TweenSystem::ApplyAt(TweenNode& n, int loop, float progress) {
    if (n.channel == TweenChannel::None) {
        return;
    }
    if (n.loopType == LoopType::Yoyo && (loop & 1)) {
        // Mirrored before easing, so an odd pass retraces the values of the forward pass exactly
        // in reverse.
        progress = 1.0f - progress;
    }
    float e = n.curve ? n.curve->EvaluateNormalized(progress) : EvaluateEase(n.ease, progress);
    // Incremental passes stack whole changes. With start 0, change 10, loop 2 and e = 0.5, k is
    // 2.5 and the value 25.
    float k = n.loopType == LoopType::Incremental ? static_cast<float>(loop) + e : e;
    if (n.channel == TweenChannel::CustomInt) {
        if (auto* a = std::get_if<TweenNode::Accessor<int>>(&n.custom); a && a->set) {
            // Computed in double because float cannot hold every large int exactly, then rounded
            // to the nearest rather than cut off.
            double v = static_cast<double>(n.startInt) + static_cast<double>(n.endInt - n.startInt) * k;
            a->set(ClampToInt(std::llround(v)));
        }
        return;
    }
    float v[4];
    switch (n.motion) {
    case TweenMotion::Lerp:
        for (int i = 0; i < 4; ++i) {
            v[i] = n.start[i] + n.change[i] * k;
        }
        break;
    case TweenMotion::Punch: {
        // Uses e rather than k: a punch ends at rest, so passes have no offset to build up.
        float w = PunchWave(e, n.vibrato, n.duration, n.elasticity);
        for (int i = 0; i < 4; ++i) {
            v[i] = n.start[i] + n.change[i] * w;
        }
        break;
    }
    case TweenMotion::Jump:
        for (int i = 0; i < 4; ++i) {
            v[i] = n.start[i] + n.change[i] * k;
        }
        // The hop is added to y on top of the straight move. It uses e, so the arc starts anew in
        // each pass even when k carries the base onward.
        v[1] += n.jumpPower * Hop(e, n.jumpCount);
        break;
    case TweenMotion::Path: {
        Vec3 p = n.path.PointAtFraction(e);
        if (n.loopType == LoopType::Incremental && loop > 0) {
            // Shifts the path by its end-to-start distance per finished pass, so the next pass
            // begins where the last one ended.
            p += (n.path.End() - n.path.Start()) * static_cast<float>(loop);
        }
        Set(v, p.x, p.y, p.z, n.start[3]);
        break;
    }
    }
    WriteChannel(n, v);
}

// ---- evaluation ----

void TweenSystem::Evaluate(TweenNode& n, double time, bool callbacks) {
    if (n.killed) {
        return;
    }
    if (!TargetAlive(n)) {
        // A tween whose object is gone dies quietly; nested in a sequence it sits the rest out.
        if (n.parent < 0) {
            KillNode(n, false);
        } else {
            n.position = time;
        }
        return;
    }
    time = std::max(0.0, time);
    const double previous = n.position;
    n.position = time;
    n.touched = true;
    if (time + TimeEpsilon < n.delay) {
        if (time < previous && n.valuesReady) {
            // Wound back into the delay (a yoyo or restarting sequence): show the start again.
            if (n.isSequence) {
                Rewind(n);
            } else {
                ApplyAt(n, 0, 0.0f);
            }
        }
        // Clearing the pass state lets the child report its steps and completion again when the
        // sequence comes back to it.
        n.loopIndex = 0;
        n.loopPosition = 0.0;
        n.completedLoops = 0;
        n.completed = false;
        return;
    }
    if (!n.valuesReady) {
        Startup(n);
    }
    if (!n.started) {
        // Rewinding does not clear this flag, so onStart fires at most once, even if a sequence
        // replays the child. It is also set when callbacks are off.
        n.started = true;
        if (callbacks) {
            Invoke(n, &TweenNode::onStart);
            if (n.killed) {
                return;
            }
        }
    }

    // An endless child would never let its sequence end, and endless passes of zero length could
    // not be counted, so both become a single pass.
    const int loops = n.loops < 0 && (n.parent >= 0 || n.duration <= 0.0f) ? 1 : n.loops;
    const double elapsed = std::max(0.0, time - n.delay);
    const double d = n.duration;
    int loop;
    double pos;
    bool end;
    if (d <= 0.0) {
        end = true;
        loop = std::max(loops, 1) - 1;
        pos = 0.0;
    } else if (loops == 1) {
        end = elapsed + TimeEpsilon >= d;
        loop = 0;
        pos = end ? d : elapsed;
    } else if (loops >= 0 && elapsed + TimeEpsilon >= d * loops) {
        // The end stays on the last pass at its full length instead of spilling into a new one.
        // For 3 loops of 1 s, time 2.25 gives loop 2 at 0.25, and time 3 gives loop 2 at 1, not
        // loop 3 at 0.
        end = true;
        loop = std::max(loops, 1) - 1;
        pos = d;
    } else {
        end = false;
        double whole = std::floor((elapsed + TimeEpsilon) / d);
        // Capped one below the int maximum, so adding 1 to a loop index elsewhere cannot overflow.
        loop = whole > static_cast<double>(std::numeric_limits<int>::max() - 1) ? std::numeric_limits<int>::max() - 1
                                                                                : static_cast<int>(whole);
        // The epsilon can round up to the next pass slightly early, which would make the position
        // a tiny negative number; the clamp turns it into 0.
        pos = std::clamp(elapsed - whole * d, 0.0, d);
    }

    // AdvanceSequence needs the old place to know which stretch of the timeline to run, so it is
    // saved before the fields are overwritten.
    const int previousLoop = n.loopIndex;
    const double previousPos = n.loopPosition;
    n.loopIndex = loop;
    n.loopPosition = pos;
    if (n.isSequence) {
        AdvanceSequence(n, previousLoop, previousPos, loop, pos, callbacks);
    } else {
        // A zero-length tween is written at progress 1, straight at its end value.
        ApplyAt(n, loop, d > 0.0 ? static_cast<float>(pos / d) : 1.0f);
    }
    if (n.killed) {
        return;
    }

    // Finished passes, which at the end is one more than the loop index. A jump from 0.5 to 2.5 in
    // a tween of 1 s passes gives 2 steps; going backwards gives a negative number and no step
    // callbacks.
    const int done = end ? std::max(loops, 1) : loop;
    const int steps = done - n.completedLoops;
    n.completedLoops = done;
    if (callbacks) {
        Invoke(n, &TweenNode::onUpdate);
        for (int i = 0; i < std::min(steps, MaxLoopPasses) && !n.killed; ++i) {
            Invoke(n, &TweenNode::onStepComplete);
        }
        if (n.killed) {
            return;
        }
    }
    if (!end) {
        // Being back before the end re-arms onComplete for a child that its sequence plays again.
        n.completed = false;
        return;
    }
    if (!n.completed) {
        n.completed = true;
        if (callbacks) {
            Invoke(n, &TweenNode::onComplete);
        }
        // A nested tween stays alive after completing, because its sequence may still rewind it;
        // it goes when the sequence goes.
        if (!n.killed && n.parent < 0) {
            KillNode(n, true);
        }
    }
}

// Maps a position within a pass to a time on the children's timeline. With duration 2, yoyo loop 1
// and position 0.5, the fraction 0.25 becomes 0.75 and the result is 1.5.
double TweenSystem::SequenceTime(const TweenNode& n, int loop, double pos) const {
    const double d = n.duration;
    if (d <= 0.0) {
        return 0.0;
    }
    double x = pos / d;
    if (n.loopType == LoopType::Yoyo && (loop & 1)) {
        x = 1.0 - x;
    }
    if (n.curve) {
        x = n.curve->EvaluateNormalized(static_cast<float>(x));
    } else if (n.ease != Ease::Linear) {
        // Skipped for Linear, so that case keeps double precision instead of passing through
        // float.
        x = EvaluateEase(n.ease, static_cast<float>(x));
    }
    return x * d;
}

void TweenSystem::AdvanceSequence(TweenNode& n, int fromLoop, double fromPos, int toLoop, double toPos,
                                  bool callbacks) {
    // Within one pass a single seek is enough.
    if (toLoop == fromLoop) {
        Seek(n, SequenceTime(n, fromLoop, fromPos), SequenceTime(n, toLoop, toPos), callbacks);
        return;
    }
    if (toLoop < fromLoop) {
        // The sequence was itself wound back, so its children return to their starts and the
        // earlier pass is played from 0.
        Rewind(n);
        Seek(n, 0.0, SequenceTime(n, toLoop, toPos), callbacks);
        return;
    }
    // Finish the current pass, then run the passes up to the new one; a restarting pass first puts every
    // child back at its start, a yoyo pass runs back from where the last one ended.
    double at = SequenceTime(n, fromLoop, n.duration);
    Seek(n, SequenceTime(n, fromLoop, fromPos), at, callbacks);
    // Going from loop 0 to loop 10 yields first = 8, so only passes 8, 9 and 10 are replayed and
    // the ones between are skipped.
    const int first = std::max(fromLoop + 1, toLoop - (MaxLoopPasses - 1));
    for (int loop = first; loop <= toLoop && !n.killed; ++loop) {
        if (n.loopType != LoopType::Yoyo) {
            Rewind(n);
            at = 0.0;
        }
        // Passes before the last run to their full length; the last one stops at the new position.
        double to = SequenceTime(n, loop, loop == toLoop ? toPos : n.duration);
        Seek(n, at, to, callbacks);
        at = to;
    }
}

// Moves the children to the time to, in start order going forward and in reverse going back. When
// children share a target, the one that should decide the value at that time therefore writes
// last.
void TweenSystem::Seek(TweenNode& n, double from, double to, bool callbacks) {
    const bool forward = to >= from;
    const size_t count = n.children.size();
    for (size_t k = 0; k < count && !n.killed; ++k) {
        TweenNode& c = nodes_[n.children[forward ? k : count - 1 - k]];
        const double begin = c.seqStart;
        const double span = Span(c);
        // Going back, a child that starts exactly at the new time does not count as reached, so it
        // is put back to its start instead of being evaluated.
        const bool reached = forward ? to + TimeEpsilon >= begin : to > begin + TimeEpsilon;
        if (reached) {
            double local = std::clamp(to - begin, 0.0, span);
            // A child whose local time has not changed is left alone, so a finished one does not
            // keep overwriting the values of later children. A child starting at 1 with span 2
            // stays at local time 2 once the sequence passes 3.
            if (!c.touched || local != c.position || (local >= span && !c.completed)) {
                Evaluate(c, local, callbacks);
            }
        } else if (c.touched && (c.position > 0.0 || c.completed)) {
            RewindChild(c);
        }
    }
}

void TweenSystem::Rewind(TweenNode& n) {
    // Goes from last to first, so for children sharing a target the earliest start value is
    // written last and remains.
    for (size_t k = n.children.size(); k > 0; --k) {
        TweenNode& c = nodes_[n.children[k - 1]];
        if (c.touched) {
            RewindChild(c);
        }
    }
}

// Restores the first value and the counters without callbacks. The captured values and the started
// flag are kept, so the next pass begins from the same start as the first.
void TweenSystem::RewindChild(TweenNode& c) {
    if (c.isSequence) {
        Rewind(c);
    } else if (c.valuesReady && TargetAlive(c)) {
        ApplyAt(c, 0, 0.0f);
    }
    c.position = 0.0;
    c.loopIndex = 0;
    c.loopPosition = 0.0;
    c.completedLoops = 0;
    c.completed = false;
}

// ---- control ----

void TweenSystem::KillNode(TweenNode& n, bool callbacks) {
    if (n.killed) {
        return;
    }
    // Set before any callback, so a kill made from inside onKill returns at once. The node keeps
    // its slot until Flush releases it.
    n.killed = true;
    dirty_ = true;
    DepthGuard guard(depth_);
    // Children are killed before the parent's own callback, so their onKill runs first.
    for (size_t i = 0; i < n.children.size(); ++i) {
        KillNode(nodes_[n.children[i]], callbacks);
    }
    if (callbacks) {
        Invoke(n, &TweenNode::onKill);
    }
}

void TweenSystem::CompleteNode(TweenNode& n) {
    if (n.killed) {
        return;
    }
    DepthGuard guard(depth_);
    if (!TargetAlive(n)) {
        KillNode(n, false);
        return;
    }
    if (n.loops < 0) {
        // An endless tween ends with the pass it is in.
        n.loops = n.loopIndex + 1;
    }
    double end = Span(n);
    // Takes the later of the end and the current position, so completing does not move time
    // backwards.
    Evaluate(n, std::max(end, n.position), true);
    if (!n.killed) {
        // Needed for a node that Evaluate leaves alive, such as one nested in a sequence.
        KillNode(n, true);
    }
}

// Places a child on the timeline of a sequence. The child's delay, duration and loops should be
// final by now, because its span is added to the sequence's length only here.
void TweenSystem::Insert(uint32_t seqIndex, uint32_t childIndex, double time, bool updatesLastInsert) {
    TweenNode& seq = nodes_[seqIndex];
    TweenNode& c = nodes_[childIndex];
    if (c.loops < 0) {
        Log::Warning("[WARN][TWEEN] an endless tween cannot loop inside a sequence; it plays once");
        c.loops = 1;
    }
    // The child leaves the top-level list at the next flush; until then ticks skip it.
    c.parent = static_cast<int32_t>(seqIndex);
    dirty_ = true;
    c.seqStart = std::max(0.0, time);
    // Children stay sorted by start time, as Seek relies on. upper_bound puts a child after those
    // with an equal start, so ties run in the order of insertion.
    auto at = std::upper_bound(seq.children.begin(), seq.children.end(), c.seqStart,
                               [this](double t, uint32_t i) { return t < nodes_[i].seqStart; });
    seq.children.insert(at, childIndex);
    // The sequence only grows: a child at 1 with span 2.5 makes it at least 3.5 long, and a
    // shorter one changes nothing.
    seq.duration = std::max(seq.duration, static_cast<float>(c.seqStart + Span(c)));
    if (updatesLastInsert) {
        seq.lastInsert = c.seqStart;
    }
}

void TweenSystem::Flush() {
    // Loops because destroying captures may kill further tweens and set dirty_ again. The guard
    // inside blocks a nested flush, which would clear releasing_ while it is being walked.
    while (dirty_ && depth_ == 0) {
        dirty_ = false;
        DepthGuard guard(depth_);
        // Compact first, release after: releasing destroys callbacks, whose captures may start or kill tweens.
        releasing_.clear();
        size_t out = 0;
        for (size_t i = 0; i < active_.size(); ++i) {
            uint32_t index = active_[i];
            const TweenNode& n = nodes_[index];
            if (!n.inUse || n.parent >= 0) {
                continue; // nested since: its sequence runs and releases it
            }
            if (n.killed) {
                releasing_.push_back(index);
            } else {
                // Survivors move down in order: active [4, 7, 9] with 7 killed becomes [4, 9], and
                // 7 is released afterwards. Creation order is kept.
                active_[out++] = index;
            }
        }
        active_.resize(out);
        for (uint32_t index : releasing_) {
            Release(index);
        }
        releasing_.clear();
    }
}

// Returns a node and, first, its children to the pool. Children are no longer in active_, so this
// recursion is where they get released.
void TweenSystem::Release(uint32_t index) {
    TweenNode& n = nodes_[index];
    for (size_t i = 0; i < n.children.size(); ++i) {
        Release(n.children[i]);
    }
    // The next generation makes old handles to this slot fail in Resolve once it is reused.
    uint32_t generation = n.generation + 1;
    n.ResetForReuse();
    n.generation = generation;
    // Goes on the free list only after the reset, so a tween created by a capture's destructor
    // cannot be given this half-cleared node.
    free_.push_back(index);
}

} // namespace Engine
