#pragma once

#include "engine/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Trigger, Bool, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    int defaultValue = 0; // bools: 0 or 1
};

enum class AnimationStepKind {
    Scale,
    Move,
    AnchorMove,
    Rotate,
    Fade,
    PunchScale,
    PunchRotation,
    Wait,
    Event,
    SetActive
};

// One step of a state's script. Steps run one after another; a step `withPrevious` starts together with the
// step before it. Targets are paths below the animator's object (empty: the object itself); a fade target may
// also be a name bound with `Animator::BindFadeTarget`.
struct AnimationStep {
    AnimationStepKind kind = AnimationStepKind::Wait;
    std::string target;
    Vec3 value{}; // end value; x alone for rotate and fade; punch strength; SetActive: x != 0
    float duration = 0.0f;
    Ease ease = DefaultEase;
    std::shared_ptr<const AnimationCurve> curve; // replaces the ease when set
    bool relative = false;
    bool withPrevious = false;
    int vibrato = 10;
    float elasticity = 1.0f;
    std::string event; // Event: the name raised to the animator's listeners
};

// A named state: its script, looped `loops` times (-1 endless), then, when `next` names a state, that state.
struct AnimationState {
    std::string name;
    std::vector<AnimationStep> steps;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::string next;
};

enum class AnimatorConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

// If/IfNot test a trigger or bool; the others compare an int with the threshold.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int threshold = 0;
};

// From `from` (empty: any state) to `to` when every condition holds and, with `afterEnd`, once the current
// state's script has ended. A transition from any state does not restart the state it would enter unless one
// of its conditions is a trigger. Triggers a transition uses are consumed.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool afterEnd = false;
};

// The states, parameters and transitions of one kind of animated thing, shared by every animator that plays it.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state

    const AnimationState* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
    const AnimationState* DefaultState() const;

    // Reads a controller record:
    //   { "parameters": [ {"name": "Jump", "type": "trigger"}, {"name": "RedAlert", "type": "bool",
    //                      "default": false}, {"name": "AnimationState", "type": "int", "default": 0} ],
    //     "default": "Idle",
    //     "states": [ {"name": "Idle"},
    //                 {"name": "Jump", "next": "Idle", "loops": 1, "loopType": "restart|yoyo|incremental",
    //                  "steps": [ {"type": "move", "to": [0, 40], "relative": true, "duration": 0.2,
    //                              "ease": "OutQuad"},
    //                             {"type": "scale", "to": 1.2, "duration": 0.2, "with": "previous"},
    //                             {"type": "fade", "target": "Glow", "to": 0, "duration": 0.3,
    //                              "curve": [[0, 0], [1, 1, 0, 0]]} ]} ],
    //     "transitions": [ {"from": "*", "to": "Jump", "when": [{"parameter": "Jump"}]},
    //                      {"from": "Idle", "to": "Alert", "when": [{"parameter": "AnimationState",
    //                       "mode": "equals", "value": 2}]},
    //                      {"from": "Show", "to": "Idle", "afterEnd": true} ] }
    // Step types: scale (number or [x, y, z]), move (local position), anchorMove (anchored position), rotate
    // (degrees), fade (alpha), punchScale / punchRotation ("strength", "vibrato", "elasticity"), wait, event
    // ("name"), active ("value": bool). Condition modes: if, ifNot, equals, notEqual, greater, less.
    // A record that is not an object gives an empty controller; a bad parameter, step, state or transition is
    // dropped; each fault is logged with `name` and the place of the fault.
    static AnimatorController FromJson(const nlohmann::json& record, std::string_view name);
    static AnimatorController FromText(std::string_view text, std::string_view name);
};

} // namespace Engine
