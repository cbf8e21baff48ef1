#pragma once

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/tween/AnimatorController.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Engine {

class IFadeTarget;
class TweenSystem;

// Plays the states of an `AnimatorController` on its object: triggers, bools and ints drive the transitions,
// each state plays its script as one tween sequence on the object and the objects below it. Transitions are
// looked at once a frame while the animator is enabled and active. Enabling it enters the default state;
// disabling it stops the running script where it is and drops pending triggers (bools and ints are kept).
// Steps reach alpha through `IFadeTarget`: a component bound by name, else the first one on the target object.
class Animator : public Component {
public:
    using EventListener = std::function<void(const std::string& event)>;

    Animator();
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }
    // The tween system that plays the scripts; by default the runtime's shared one.
    void SetTweenSystem(TweenSystem* system) { tweens_ = system; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Enters the state at once, from the start of its script.
    void Play(std::string_view state);
    // The state entered last; empty before any.
    const std::string& CurrentState() const;
    // The current state's script still runs (false once it ended, or for a state without steps).
    bool IsStatePlaying() const { return script_.IsActive(); }

    // Back to the initial pose of everything the scripts moved, parameters at their defaults, then the default
    // state entered again when the animator is live.
    void Rebind();

    // Event steps call every listener with their name. Answers an id for removal.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // A component implementing IFadeTarget that fade steps naming `name` reach.
    void BindFadeTarget(std::string name, Component* target);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float deltaTime) override;

private:
    struct Value {
        const AnimatorParameter* parameter = nullptr;
        int value = 0;
    };
    struct Pose {
        Handle<Object> object;
        Vec3 localPosition;
        Vec3 localScale;
        float localRotation = 0.0f;
        bool isRect = false;
        Vec2 anchoredPosition;
    };
    struct AlphaPose {
        Handle<Component> component;
        IFadeTarget* fade = nullptr;
        float alpha = 1.0f;
    };
    struct FadeBinding {
        std::string name;
        Handle<Component> component;
        IFadeTarget* fade = nullptr;
    };

    TweenSystem* Tweens();
    Value* Find(std::string_view name, AnimatorParameterType type, const char* what);
    const Value* Find(std::string_view name) const;
    void Enter(const AnimationState* state);
    void EvaluateTransitions();
    bool Holds(const AnimatorTransition& transition, bool& usesTrigger) const;
    TweenHandle StepTween(TweenSystem& system, const AnimationStep& step, int index);
    Object* ResolveTarget(const std::string& path, int index);
    Component* ResolveFade(const std::string& path, int index);
    void Remember(Object* object);
    void Remember(Component* component);
    void RaiseEvent(const std::string& event);
    void ScriptEnded();

    std::shared_ptr<const AnimatorController> controller_;
    TweenSystem* tweens_ = nullptr;
    std::vector<Value> values_;
    const AnimationState* current_ = nullptr;
    bool scriptEnded_ = false;
    TweenHandle script_;
    std::vector<Pose> poses_;
    std::vector<AlphaPose> alphas_;
    std::vector<FadeBinding> fadeBindings_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListenerId_ = 1;
    int raising_ = 0;
    std::unordered_set<std::string> warned_;
};

} // namespace Engine
