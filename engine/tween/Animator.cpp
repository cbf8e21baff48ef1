/*
 * Runs a state machine whose states are scripts of tweens. Enter turns the steps of a state into
 * one tween sequence, and its completion sets scriptEnded_. Each Update lets EvaluateTransitions
 * compare the parameter values and that flag with the controller's transitions and enter at most
 * one new state. The setters only store values, so their effect shows at the next evaluation,
 * whereas Play enters a state directly. Poses and alphas are remembered before they are first
 * animated, which lets Rebind put them back.
 */
#include "engine/tween/Animator.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/IFadeTarget.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Engine {

Animator::Animator() = default;

Animator::~Animator() {
    // The sequence's callbacks capture `this`, so it must not outlive the animator.
    script_.Kill();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Killed before the controller is replaced, because event steps hold references into the old
    // controller's states.
    script_.Kill();
    controller_ = std::move(controller);
    // current_ and the entries of values_ point into the controller, so both are reset together
    // with it.
    current_ = nullptr;
    scriptEnded_ = false;
    values_.clear();
    if (!controller_) {
        return;
    }
    values_.reserve(controller_->parameters.size());
    for (const auto& p : controller_->parameters) {
        // A trigger starts unset whatever its default says; other types take their default.
        values_.push_back({&p, p.type == AnimatorParameterType::Trigger ? 0 : p.defaultValue});
    }
    // An inactive animator enters nothing here; OnEnable enters the default state later.
    if (IsActiveAndEnabled()) {
        Enter(controller_->DefaultState());
    }
}

TweenSystem* Animator::Tweens() {
    // An explicitly set system wins over the runtime's. The result is null with neither, and
    // callers must allow for that.
    if (tweens_) {
        return tweens_;
    }
    Runtime* runtime = GetRuntime();
    return runtime ? &TweenSystem::Of(*runtime) : nullptr;
}

const Animator::Value* Animator::Find(std::string_view name) const {
    for (const auto& v : values_) {
        if (v.parameter->name == name) {
            return &v;
        }
    }
    return nullptr;
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, const char* what) {
    auto* v = const_cast<Value*>(static_cast<const Animator*>(this)->Find(name));
    // A parameter of the wrong type is treated like a missing one, so a bool can't be set through
    // SetTrigger.
    if (v && v->parameter->type == type) {
        return v;
    }
    std::string key = std::string(what) + ":" + std::string(name);
    // insert reports whether the key is new, so each kind and name pair warns once per animator,
    // even if set every frame.
    if (warned_.insert(key).second) {
        std::string owner = GetObject() ? GetObject()->Path() : std::string("<no object>");
        Log::Warning("[WARN][ANIMATOR] '" + owner + "' has no " + what + " parameter '" + std::string(name) + "'");
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, "trigger")) {
        // Stays set until a transition uses it, or until ResetTrigger, Rebind, OnDisable or a new
        // controller clears it.
        v->value = 1;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, "trigger")) {
        v->value = 0;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool, "bool")) {
        v->value = value ? 1 : 0;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    // Reads are silent: an unknown name or another type gives false without a warning.
    return v && v->parameter->type == AnimatorParameterType::Bool && v->value != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int, "int")) {
        v->value = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    return v && v->parameter->type == AnimatorParameterType::Int ? v->value : 0;
}

void Animator::Play(std::string_view state) {
    const AnimationState* s = controller_ ? controller_->FindState(state) : nullptr;
    if (!s) {
        std::string key = "state:" + std::string(state);
        if (warned_.insert(key).second) {
            std::string owner = GetObject() ? GetObject()->Path() : std::string("<no object>");
            Log::Warning("[WARN][ANIMATOR] '" + owner + "' has no state '" + std::string(state) + "'");
        }
        return;
    }
    if (IsActiveAndEnabled()) {
        // Enters without looking at transitions or conditions, and restarts the script if the
        // state is already current. On an inactive animator the request is dropped, not kept for
        // later.
        Enter(s);
    }
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

void Animator::Rebind() {
    // Comes first so that a running tween can't write over the restored values.
    script_.Kill();
    for (const Pose& p : poses_) {
        if (Object* o = p.object.Get()) {
            o->SetLocalPosition(p.localPosition);
            o->SetLocalScale(p.localScale);
            o->SetLocalRotation(p.localRotation);
            if (p.isRect) {
                o->Rect().anchoredPosition = p.anchoredPosition;
            }
        }
    }
    for (const AlphaPose& a : alphas_) {
        // `fade` is a raw pointer to the same component, so it may be used only while the handle
        // still resolves.
        if (a.component.Get()) {
            a.fade->SetAlpha(a.alpha);
        }
    }
    for (auto& v : values_) {
        // Same starting values as in SetController. Event listeners and fade bindings are left
        // alone.
        v.value = v.parameter->type == AnimatorParameterType::Trigger ? 0 : v.parameter->defaultValue;
    }
    current_ = nullptr;
    scriptEnded_ = false;
    if (controller_ && IsActiveAndEnabled()) {
        Enter(controller_->DefaultState());
    }
}

int Animator::AddEventListener(EventListener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Animator::RemoveEventListener(int id) {
    for (auto& l : listeners_) {
        if (l.first == id) {
            // 0 is the mark of a removed listener. Erasing at once would disturb a RaiseEvent in
            // progress, so during one the entry is only marked.
            l.first = 0; // dropped once no event is being raised
        }
    }
    if (raising_ == 0) {
        std::erase_if(listeners_, [](const auto& l) { return l.first == 0; });
    }
}

void Animator::BindFadeTarget(std::string name, Component* target) {
    // The cast also gives null for a null target, so that case ends in the same error.
    auto* fade = dynamic_cast<IFadeTarget*>(target);
    if (!fade) {
        Log::Error("[ERR][ANIMATOR] fade target '" + name + "' has no alpha");
        return;
    }
    // Binding a name again replaces its earlier target. The handle is stored beside the interface
    // pointer because only the handle can tell whether the component still exists.
    std::erase_if(fadeBindings_, [&](const FadeBinding& b) { return b.name == name; });
    fadeBindings_.push_back({std::move(name), target->GetHandle(), fade});
}

void Animator::OnEnable() {
    if (controller_) {
        // Enabling starts again from the default state, not from the one current when the animator
        // was disabled.
        Enter(controller_->DefaultState());
    }
}

void Animator::OnDisable() {
    script_.Kill();
    // Pending triggers are dropped so they don't fire on the next enable. Bools and ints keep
    // their values.
    for (auto& v : values_) {
        if (v.parameter->type == AnimatorParameterType::Trigger) {
            v.value = 0;
        }
    }
}

void Animator::OnDestroy() {
    script_.Kill();
}

void Animator::Update(float /*deltaTime*/) {
    EvaluateTransitions();
}

// All conditions must hold, and an empty list holds at once. `usesTrigger` is only ever raised
// here, so the caller passes it in as false, and it is complete only when the result is true.
bool Animator::Holds(const AnimatorTransition& transition, bool& usesTrigger) const {
    for (const auto& c : transition.conditions) {
        const Value* v = Find(c.parameter);
        // A condition on an unknown parameter blocks its transition, whatever its mode, IfNot
        // included.
        if (!v) {
            return false;
        }
        usesTrigger = usesTrigger || v->parameter->type == AnimatorParameterType::Trigger;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v->value != 0;
            break;
        case AnimatorConditionMode::IfNot:
            ok = v->value == 0;
            break;
        case AnimatorConditionMode::Equals:
            ok = v->value == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = v->value != c.threshold;
            break;
        case AnimatorConditionMode::Greater:
            // Strict comparison on integers: with threshold 3, a value of 3 fails and 4 passes.
            ok = v->value > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = v->value < c.threshold;
            break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

void Animator::EvaluateTransitions() {
    if (!controller_) {
        return;
    }
    // The order in the controller is the priority: the first transition that passes is taken and
    // ends the evaluation for this frame.
    for (const auto& t : controller_->transitions) {
        // An empty `from` matches any state, and also the case of no current state.
        if (!t.from.empty() && (!current_ || current_->name != t.from)) {
            continue;
        }
        // Such a transition waits for the whole script, though its conditions must still hold
        // then.
        if (t.afterEnd && !scriptEnded_) {
            continue;
        }
        bool usesTrigger = false;
        if (!Holds(t, usesTrigger)) {
            continue;
        }
        const AnimationState* to = controller_->FindState(t.to);
        // Without this, an any-state transition on a bool that stays true would restart its own
        // state every frame. A trigger is used up when taken, so it may re-enter the current
        // state. An unknown destination is passed over and later transitions still get a chance.
        if (!to || (t.from.empty() && to == current_ && !usesTrigger)) {
            continue;
        }
        // Triggers are cleared only for the transition really taken. One that fails on another
        // condition leaves its trigger set for a later frame.
        for (const auto& c : t.conditions) {
            if (Value* v = const_cast<Value*>(Find(c.parameter));
                v && v->parameter->type == AnimatorParameterType::Trigger) {
                v->value = 0;
            }
        }
        Enter(to);
        return;
    }
    // A state that ended moves on to its next one; one move a frame keeps a loop of empty states harmless.
    if (current_ && scriptEnded_ && !current_->next.empty()) {
        // Conditional transitions were tried first, so `next` is the fallback. An unknown name
        // gives null here, which leaves no current state.
        Enter(controller_->FindState(current_->next));
    }
}

Object* Animator::ResolveTarget(const std::string& path, int index) {
    Object* self = GetObject();
    // An empty path means the animator's own object; other paths are searched from it.
    Object* target = path.empty() ? self : (self ? self->Find(path) : nullptr);
    // Keyed by path alone, so one missing object is reported once even if several steps or states
    // name it.
    if (!target && warned_.insert("target:" + path).second) {
        Log::Error("[ERR][ANIMATOR] state '" + CurrentState() + "' step " + std::to_string(index) + ": no object '" +
                   path + "' under '" + (self ? self->Path() : std::string("<no object>")) + "'");
    }
    return target;
}

Component* Animator::ResolveFade(const std::string& path, int index) {
    for (const auto& b : fadeBindings_) {
        // Bindings come before the object tree, and one whose component is gone is skipped, so the
        // name is then tried as a path.
        if (b.name == path && b.component.Get()) {
            return b.component.Get();
        }
    }
    Object* target = ResolveTarget(path, index);
    IFadeTarget* fade = target ? target->GetComponent<IFadeTarget>() : nullptr;
    if (target && !fade && warned_.insert("fade:" + path).second) {
        Log::Error("[ERR][ANIMATOR] state '" + CurrentState() + "' step " + std::to_string(index) + ": '" +
                   target->Path() + "' has nothing with an alpha");
    }
    // Callers need the component for its handle, so the interface is cast back across.
    return fade ? dynamic_cast<Component*>(fade) : nullptr;
}

void Animator::Remember(Object* object) {
    for (const Pose& p : poses_) {
        // Comparing addresses isn't enough, as a new object may sit where a destroyed one was; the
        // handle must also still resolve. Returning early keeps the first pose, so Rebind goes
        // back to the state before any script touched the object.
        if (p.object.RawUnchecked() == object && p.object.Get()) {
            return;
        }
    }
    // Drops entries of destroyed objects, which keeps the list from growing as targets come and
    // go.
    std::erase_if(poses_, [](const Pose& p) { return !p.object.Get(); });
    const Object* o = object;
    poses_.push_back({object->GetHandle(), o->LocalPosition(), o->LocalScale(), o->LocalRotation(), o->IsRect(),
                      o->Rect().anchoredPosition});
}

void Animator::Remember(Component* component) {
    for (const AlphaPose& a : alphas_) {
        if (a.component.RawUnchecked() == component && a.component.Get()) {
            return;
        }
    }
    std::erase_if(alphas_, [](const AlphaPose& a) { return !a.component.Get(); });
    auto* fade = dynamic_cast<IFadeTarget*>(component);
    // `component` must implement IFadeTarget, since the cast isn't checked. StepTween ensures it
    // by passing only what ResolveFade returned.
    alphas_.push_back({component->GetHandle(), fade, fade->GetAlpha()});
}

// Returns a tween for every step, even one whose target is missing: a timed step then becomes a
// plain wait of the same duration, so the steps after it keep their timing. Targets are looked up
// when the state is entered, not when the step's turn comes.
TweenHandle Animator::StepTween(TweenSystem& system, const AnimationStep& step, int index) {
    auto wait = [&] { return system.Create(TweenChannel::None, TweenMotion::Lerp, nullptr, step.duration); };
    switch (step.kind) {
    case AnimationStepKind::Wait:
        return wait();
    case AnimationStepKind::Event:
        // A tween of zero length carries the callback to its place in the sequence. `step` is held
        // by reference, so the controller has to outlive the script.
        return system.Create(TweenChannel::None, TweenMotion::Lerp, nullptr, 0.0f).OnComplete([this, &step] {
            RaiseEvent(step.event);
        });
    case AnimationStepKind::SetActive: {
        Object* target = ResolveTarget(step.target, index);
        if (!target) {
            return system.Create(TweenChannel::None, TweenMotion::Lerp, nullptr, 0.0f);
        }
        // The x component serves as the flag: 0 deactivates, anything else activates.
        bool active = step.value.x != 0.0f;
        return system.Create(TweenChannel::None, TweenMotion::Lerp, target, 0.0f).OnComplete([target, active] {
            target->SetActive(active);
        });
    }
    default:
        break;
    }

    Object* target = ResolveTarget(step.target, index);
    if (step.kind == AnimationStepKind::Fade) {
        Component* fade = ResolveFade(step.target, index);
        if (!fade) {
            return wait();
        }
        // The alpha is saved before the tween exists, so the stored value is the one from before
        // the animation.
        Remember(fade);
        TweenHandle t = Tweens::Fade(system, fade, step.value.x, step.duration);
        return step.curve ? t.SetEase(step.curve) : t.SetEase(step.ease);
    }
    if (!target) {
        return wait();
    }
    Remember(target);
    TweenHandle t;
    switch (step.kind) {
    case AnimationStepKind::Scale:
        t = Tweens::Scale(system, target, step.value, step.duration);
        break;
    case AnimationStepKind::Move:
        t = Tweens::LocalMove(system, target, step.value, step.duration);
        break;
    case AnimationStepKind::AnchorMove:
        t = Tweens::AnchorPos(system, target, step.value.XY(), step.duration);
        break;
    case AnimationStepKind::Rotate:
        t = Tweens::Rotate(system, target, step.value.x, step.duration);
        break;
    case AnimationStepKind::PunchScale:
        t = Tweens::PunchScale(system, target, step.value, step.duration, step.vibrato, step.elasticity);
        break;
    case AnimationStepKind::PunchRotation:
        t = Tweens::PunchRotation(system, target, step.value.x, step.duration, step.vibrato, step.elasticity);
        break;
    default:
        return wait();
    }
    t.SetRelative(step.relative);
    // A curve, when the step has one, replaces the named ease.
    return step.curve ? t.SetEase(step.curve) : t.SetEase(step.ease);
}

void Animator::Enter(const AnimationState* state) {
    script_.Kill();
    current_ = state;
    // Assumed ended until a script is really built. A state without steps, or an animator without
    // a tween system, can then still move on through `next` or an after-end transition at the next
    // Update.
    scriptEnded_ = true;
    if (!state || state->steps.empty()) {
        return;
    }
    TweenSystem* system = Tweens();
    if (!system) {
        return;
    }
    scriptEnded_ = false;
    // The sequence is tied to the animator's object, while the single tweens have targets of their
    // own.
    TweenHandle sequence = Tweens::Sequence(*system).SetTarget(GetObject());
    for (size_t i = 0; i < state->steps.size(); ++i) {
        const AnimationStep& step = state->steps[i];
        TweenHandle t = StepTween(*system, step, static_cast<int>(i));
        // Joined tweens run alongside the previous one; appended ones wait for what came before.
        if (step.withPrevious) {
            sequence.Join(t);
        } else {
            sequence.Append(t);
        }
    }
    // The script dies with the object or with this animator, whose destructor kills it: `this` stays valid.
    script_ = sequence.SetLoops(state->loops, state->loopType).OnComplete([this] { ScriptEnded(); });
}

void Animator::ScriptEnded() {
    // Only sets the flag. The move to another state is left to Update, so no new script is built
    // inside the old one's completion callback.
    scriptEnded_ = true;
}

void Animator::RaiseEvent(const std::string& event) {
    // A listener may add or remove listeners: run a copy, skipping those removed meanwhile.
    auto snapshot = listeners_;
    // A counter and not a flag, because a listener may cause another event to be raised. Only the
    // outermost call brings it back to 0 and may erase marked entries.
    ++raising_;
    for (auto& [id, listener] : snapshot) {
        // Looks the id up in the current list, where a removed listener carries 0 and no longer
        // matches. A listener added during this event isn't in the snapshot, so it first hears the
        // next one.
        bool live =
            std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& l) { return l.first == id; });
        if (id != 0 && live && listener) {
            listener(event);
        }
    }
    --raising_;
    if (raising_ == 0) {
        std::erase_if(listeners_, [](const auto& l) { return l.first == 0; });
    }
}

} // namespace Engine
