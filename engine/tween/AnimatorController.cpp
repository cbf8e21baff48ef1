/*
 * Builds an `AnimatorController` from JSON and answers lookups by name in it. `FromText` parses
 * the text and hands the record to `FromJson`, which uses a `Reader` to turn each entry into a
 * parameter, state or transition. Reading is forgiving: a faulty entry is logged and left out, and
 * the rest of the controller is still built. Parameters and states are read before the names that
 * refer to them are checked, so the order of the passes in `FromJson` matters. What comes out has
 * unique parameter and state names, and its transitions name only states and parameters that exist
 * in it.
 */
#include "engine/tween/AnimatorController.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>

namespace Engine {

using nlohmann::json;

namespace {

// Turns single JSON values into engine values. Its readers share one contract: an empty optional
// means the fault has already been logged, so a caller just gives up on its own entry without
// logging again. A missing optional key is no fault and yields a fallback instead.
class Reader {
public:
    // The name is copied into a string, so the caller's view need not outlive the reader.
    explicit Reader(std::string_view name) : name_(name) {}

    // Only logs. Dropping the faulty entry is up to the caller, which has to return or skip by
    // itself.
    void Fault(const std::string& where, const std::string& what) const {
        Log::Error("[ERR][ANIMATOR] controller '" + name_ + "': " + where + ": " + what);
    }

    std::optional<float> Number(const json& j, const char* key, float fallback, const std::string& where,
                                bool nonNegative) const {
        auto it = j.find(key);
        if (it == j.end()) {
            return fallback;
        }
        // A key that is present with the wrong type is refused, not replaced by the fallback, so a
        // mistyped value gets noticed. An explicit null counts as present too.
        if (!it->is_number()) {
            Fault(where, std::string("'") + key + "' is not a number");
            return std::nullopt;
        }
        double v = it->get<double>();
        if (!std::isfinite(v) || (nonNegative && v < 0.0)) {
            Fault(where, std::string("'") + key + "' is out of range");
            return std::nullopt;
        }
        return static_cast<float>(v);
    }

    std::optional<int> Integer(const json& j, const char* key, int fallback, const std::string& where) const {
        auto it = j.find(key);
        if (it == j.end()) {
            return fallback;
        }
        // Flags pass as 1 or 0, which lets a bool parameter write its default as true and a
        // condition write its value the same way.
        if (it->is_boolean()) {
            return it->get<bool>() ? 1 : 0;
        }
        // Looks at how the number is stored, not at its value: 3 is accepted, while 3.0 is parsed
        // as a floating-point number and refused.
        if (!it->is_number_integer()) {
            Fault(where, std::string("'") + key + "' is not a whole number");
            return std::nullopt;
        }
        return it->get<int>();
    }

    // Takes no fallback: a missing key reads as false. Numbers are refused here, although
    // `Integer` accepts flags.
    std::optional<bool> Bool(const json& j, const char* key, const std::string& where) const {
        auto it = j.find(key);
        if (it == j.end()) {
            return false;
        }
        if (!it->is_boolean()) {
            Fault(where, std::string("'") + key + "' is not true or false");
            return std::nullopt;
        }
        return it->get<bool>();
    }

    // A missing optional text comes back empty, so callers cannot tell it from one written as "".
    // `required` asks only that the key is there; an empty text still passes, and a caller that
    // minds has to check for it, as `State` does.
    std::optional<std::string> String(const json& j, const char* key, const std::string& where, bool required) const {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) {
                Fault(where, std::string("'") + key + "' is missing");
                return std::nullopt;
            }
            return std::string();
        }
        if (!it->is_string()) {
            Fault(where, std::string("'") + key + "' is not a text");
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // A number (every axis alike) or an array of two or three numbers.
    std::optional<Vec3> Vector(const json& j, const char* key, Vec3 fallback, bool uniformNumber,
                               const std::string& where) const {
        auto it = j.find(key);
        if (it == j.end()) {
            return fallback;
        }
        if (it->is_number()) {
            float v = it->get<float>();
            if (!std::isfinite(v)) {
                Fault(where, std::string("'") + key + "' is out of range");
                return std::nullopt;
            }
            // With `uniformNumber`, 2 becomes (2, 2, 2), as suits a scale. Without it, the number
            // goes to x alone and gives (2, 0, 0).
            return uniformNumber ? Vec3{v, v, v} : Vec3{v, 0.0f, 0.0f};
        }
        if (it->is_array() && (it->size() == 2 || it->size() == 3)) {
            // The third axis is preset for lists of two: [2, 3] becomes (2, 3, 1) for scales,
            // leaving z unscaled, and (2, 3, 0) otherwise.
            float v[3] = {0.0f, 0.0f, uniformNumber ? 1.0f : 0.0f};
            for (size_t i = 0; i < it->size(); ++i) {
                if (!(*it)[i].is_number() || !std::isfinite((*it)[i].get<double>())) {
                    Fault(where, std::string("'") + key + "' holds something that is not a number");
                    return std::nullopt;
                }
                v[i] = (*it)[i].get<float>();
            }
            return Vec3{v[0], v[1], v[2]};
        }
        Fault(where, std::string("'") + key + "' is neither a number nor a list of 2 or 3 numbers");
        return std::nullopt;
    }

    // [[time, value], [time, value, inTangent, outTangent], ...]
    std::optional<std::shared_ptr<const AnimationCurve>> Curve(const json& j, const std::string& where) const {
        // There are two kinds of empty here. An optional without a value means a faulty curve,
        // while an optional holding a null pointer means the step names no curve, which is fine.
        // Callers must test the optional, not the pointer.
        auto it = j.find("curve");
        if (it == j.end()) {
            return std::shared_ptr<const AnimationCurve>();
        }
        if (!it->is_array() || it->empty()) {
            Fault(where, "'curve' is not a list of keys");
            return std::nullopt;
        }
        std::vector<Keyframe> keys;
        for (const auto& k : *it) {
            bool ok = k.is_array() && (k.size() == 2 || k.size() == 4);
            // `ok` is tested before each access, so an entry that is not a list, or has the wrong
            // length, is never indexed. Three numbers are refused as well, since the tangents come
            // as a pair.
            for (size_t i = 0; ok && i < k.size(); ++i) {
                ok = k[i].is_number() && std::isfinite(k[i].get<double>());
            }
            if (!ok) {
                Fault(where, "a curve key is not [time, value] or [time, value, in, out]");
                return std::nullopt;
            }
            // A key of two numbers gets flat tangents: [0.5, 1] is time 0.5, value 1, with 0 on
            // both sides.
            Keyframe key{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
            if (k.size() == 4) {
                key.inTangent = k[2].get<float>();
                key.outTangent = k[3].get<float>();
            }
            keys.push_back(key);
        }
        return std::make_shared<const AnimationCurve>(std::move(keys));
    }

    std::optional<LoopType> Loop(const json& j, const std::string& where) const {
        auto text = String(j, "loopType", where, false);
        if (!text) {
            return std::nullopt;
        }
        // A missing loop type means restart.
        if (text->empty() || *text == "restart") {
            return LoopType::Restart;
        }
        if (*text == "yoyo") {
            return LoopType::Yoyo;
        }
        if (*text == "incremental") {
            return LoopType::Incremental;
        }
        Fault(where, "unknown loop type '" + *text + "'");
        return std::nullopt;
    }

    // Reads what the step types have in common first, then what the chosen type needs. A single
    // fault drops the whole step, so no half-filled step reaches a state.
    std::optional<AnimationStep> Step(const json& j, const std::string& where) const {
        if (!j.is_object()) {
            Fault(where, "a step is not an object");
            return std::nullopt;
        }
        auto type = String(j, "type", where, true);
        if (!type) {
            return std::nullopt;
        }
        AnimationStep step;
        struct Kind {
            const char* name;
            AnimationStepKind kind;
        };
        // Spelling must match exactly, including case. A new step kind needs a row here and a case
        // in the switch below.
        static constexpr Kind Kinds[] = {
            {"scale", AnimationStepKind::Scale},
            {"move", AnimationStepKind::Move},
            {"anchorMove", AnimationStepKind::AnchorMove},
            {"rotate", AnimationStepKind::Rotate},
            {"fade", AnimationStepKind::Fade},
            {"punchScale", AnimationStepKind::PunchScale},
            {"punchRotation", AnimationStepKind::PunchRotation},
            {"wait", AnimationStepKind::Wait},
            {"event", AnimationStepKind::Event},
            {"active", AnimationStepKind::SetActive},
        };
        bool known = false;
        for (const Kind& k : Kinds) {
            if (*type == k.name) {
                step.kind = k.kind;
                known = true;
            }
        }
        if (!known) {
            Fault(where, "unknown step type '" + *type + "'");
            return std::nullopt;
        }
        auto target = String(j, "target", where, false);
        auto duration = Number(j, "duration", 0.0f, where, true);
        auto relative = Bool(j, "relative", where);
        auto with = String(j, "with", where, false);
        auto curve = Curve(j, where);
        auto ease = String(j, "ease", where, false);
        // Tested only after all six are read, so one load reports each faulty field of the step
        // instead of just the first.
        if (!target || !duration || !relative || !with || !curve || !ease) {
            return std::nullopt;
        }
        step.target = *target;
        step.duration = *duration;
        step.relative = *relative;
        // Only the exact text "previous" sets this; a missing or different text leaves it false
        // without a fault.
        step.withPrevious = *with == "previous";
        step.curve = *curve;
        // Without an ease the step keeps the one `AnimationStep` starts with.
        if (!ease->empty()) {
            auto e = EaseFromName(*ease);
            if (!e) {
                Fault(where, "unknown ease '" + *ease + "'");
                return std::nullopt;
            }
            step.ease = *e;
        }
        switch (step.kind) {
        case AnimationStepKind::Scale:
        case AnimationStepKind::Move:
        case AnimationStepKind::AnchorMove:
        case AnimationStepKind::Rotate:
        case AnimationStepKind::Fade: {
            // Checked by hand because `Vector` would quietly give its fallback for a missing key,
            // and the step would then animate to a target nobody wrote.
            if (!j.contains("to")) {
                Fault(where, "'to' is missing");
                return std::nullopt;
            }
            auto to = Vector(j, "to", {}, step.kind == AnimationStepKind::Scale, where);
            if (!to) {
                return std::nullopt;
            }
            step.value = *to;
            break;
        }
        // Unlike 'to' above, a missing 'strength' is not a fault. A plain number punches the three
        // scale axes alike, but for a rotation it lands in x only.
        case AnimationStepKind::PunchScale:
        case AnimationStepKind::PunchRotation: {
            auto strength = Vector(j, "strength", {}, step.kind == AnimationStepKind::PunchScale, where);
            auto vibrato = Integer(j, "vibrato", 10, where);
            auto elasticity = Number(j, "elasticity", 1.0f, where, true);
            if (!strength || !vibrato || !elasticity) {
                return std::nullopt;
            }
            step.value = *strength;
            step.vibrato = *vibrato;
            step.elasticity = *elasticity;
            break;
        }
        case AnimationStepKind::Event: {
            auto name = String(j, "name", where, true);
            if (!name) {
                return std::nullopt;
            }
            step.event = *name;
            break;
        }
        case AnimationStepKind::SetActive: {
            // Does not go through `Bool`, which would read a missing key as false; here the value
            // has to be written out. It travels in `value.x` as 1 or 0.
            auto it = j.find("value");
            if (it == j.end() || !it->is_boolean()) {
                Fault(where, "'value' is not true or false");
                return std::nullopt;
            }
            step.value.x = it->get<bool>() ? 1.0f : 0.0f;
            break;
        }
        case AnimationStepKind::Wait:
            break;
        }
        return step;
    }

    std::optional<AnimationState> State(const json& j, const std::string& where) const {
        if (!j.is_object()) {
            Fault(where, "a state is not an object");
            return std::nullopt;
        }
        auto name = String(j, "name", where, true);
        if (!name) {
            return std::nullopt;
        }
        if (name->empty()) {
            Fault(where, "a state has an empty name");
            return std::nullopt;
        }
        // From here on, messages name the state instead of its place in the list, which is easier
        // to find in the source.
        const std::string here = "state '" + *name + "'";
        auto loops = Integer(j, "loops", 1, here);
        auto loopType = Loop(j, here);
        auto next = String(j, "next", here, false);
        if (!loops || !loopType || !next) {
            return std::nullopt;
        }
        // A missing 'loops' gives 1. Zero and anything below -1 drop the whole state, not just the
        // setting.
        if (*loops < -1 || *loops == 0) {
            Fault(here, "'loops' must be -1 (endless) or at least 1");
            return std::nullopt;
        }
        AnimationState state;
        state.name = *name;
        state.loops = *loops;
        state.loopType = *loopType;
        state.next = *next;
        if (auto steps = j.find("steps"); steps != j.end()) {
            if (!steps->is_array()) {
                Fault(here, "'steps' is not a list");
                return std::nullopt;
            }
            // A faulty step is skipped and the state keeps the others. Messages count by position
            // in the JSON: if step 1 of three is faulty, the log says step 1 and the state holds
            // the former steps 0 and 2.
            for (size_t i = 0; i < steps->size(); ++i) {
                if (auto step = Step((*steps)[i], here + " step " + std::to_string(i))) {
                    state.steps.push_back(std::move(*step));
                }
            }
        }
        return state;
    }

    std::optional<AnimatorParameter> Parameter(const json& j, const std::string& where) const {
        if (!j.is_object()) {
            Fault(where, "a parameter is not an object");
            return std::nullopt;
        }
        auto name = String(j, "name", where, true);
        auto type = String(j, "type", where, true);
        if (!name || !type) {
            return std::nullopt;
        }
        AnimatorParameter p;
        p.name = *name;
        if (*type == "trigger") {
            p.type = AnimatorParameterType::Trigger;
        } else if (*type == "bool") {
            p.type = AnimatorParameterType::Bool;
        } else if (*type == "int") {
            p.type = AnimatorParameterType::Int;
        } else {
            Fault(where, "unknown parameter type '" + *type + "'");
            return std::nullopt;
        }
        auto value = Integer(j, "default", 0, where);
        if (!value) {
            return std::nullopt;
        }
        // Bool defaults are normalised to 0 or 1, so 5 is stored as 1. For an int 5 stays 5.
        p.defaultValue = p.type == AnimatorParameterType::Bool ? (*value != 0 ? 1 : 0) : *value;
        return p;
    }

    std::optional<AnimatorCondition> Condition(const json& j, const std::string& where) const {
        if (!j.is_object()) {
            Fault(where, "a condition is not an object");
            return std::nullopt;
        }
        auto parameter = String(j, "parameter", where, true);
        auto mode = String(j, "mode", where, false);
        auto value = Integer(j, "value", 0, where);
        if (!parameter || !mode || !value) {
            return std::nullopt;
        }
        AnimatorCondition c;
        c.parameter = *parameter;
        c.threshold = *value;
        static constexpr std::pair<const char*, AnimatorConditionMode> Modes[] = {
            {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
            {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
            {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        };
        // A condition without a mode means "if", the short form for triggers and bools. On an int
        // parameter it is refused later by `ModeFits`, so ints have to name their comparison.
        if (mode->empty()) {
            c.mode = AnimatorConditionMode::If;
            return c;
        }
        for (const auto& [text, m] : Modes) {
            if (*mode == text) {
                c.mode = m;
                return c;
            }
        }
        Fault(where, "unknown condition mode '" + *mode + "'");
        return std::nullopt;
    }

    std::optional<AnimatorTransition> Transition(const json& j, const std::string& where) const {
        if (!j.is_object()) {
            Fault(where, "a transition is not an object");
            return std::nullopt;
        }
        auto from = String(j, "from", where, false);
        auto to = String(j, "to", where, true);
        if (!from || !to) {
            return std::nullopt;
        }
        AnimatorTransition t;
        // A missing 'from' and "*" both end up as empty text, which `FromJson` accepts without
        // looking up a state.
        t.from = *from == "*" ? std::string() : *from;
        t.to = *to;
        auto afterEnd = Bool(j, "afterEnd", where);
        if (!afterEnd) {
            return std::nullopt;
        }
        t.afterEnd = *afterEnd;
        // Without 'when' the transition simply has no conditions; that is not a fault.
        if (auto when = j.find("when"); when != j.end()) {
            if (!when->is_array()) {
                Fault(where, "'when' is not a list");
                return std::nullopt;
            }
            for (size_t i = 0; i < when->size(); ++i) {
                auto c = Condition((*when)[i], where + " condition " + std::to_string(i));
                if (!c) {
                    return std::nullopt; // a transition without one of its conditions would fire too often
                }
                t.conditions.push_back(std::move(*c));
            }
        }
        return t;
    }

private:
    std::string name_;
};

// Says which comparisons suit a parameter type: triggers take only `If`, bools take `If` and
// `IfNot`, ints take the four that use a threshold. A mode added to the enum counts as an int
// comparison unless it is added to `flag`.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    bool flag = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    if (type == AnimatorParameterType::Trigger) {
        return mode == AnimatorConditionMode::If;
    }
    if (type == AnimatorParameterType::Bool) {
        return flag;
    }
    return !flag;
}

} // namespace

// Compares names exactly and answers null when none matches. The pointer leads into this
// controller's own list, so it must not be kept beyond the controller or across changes to
// `states`. `FindParameter` works the same way.
const AnimationState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

// Falls back to the first state when the default is unset or unknown, so the result is null only
// for a controller without states.
const AnimationState* AnimatorController::DefaultState() const {
    if (const AnimationState* s = FindState(defaultState)) {
        return s;
    }
    return states.empty() ? nullptr : &states.front();
}

// Answers a controller in any case, possibly an empty one; faults show only in the log. Callers
// that need to know whether something usable came out have to look at the result.
AnimatorController AnimatorController::FromJson(const json& record, std::string_view name) {
    Reader reader(name);
    AnimatorController c;
    if (!record.is_object()) {
        reader.Fault("record", "not an object");
        return c;
    }
    // Null stands for both a missing list and one of the wrong type, but only the latter is
    // logged. The pointer leads into `record`, which outlives its use here.
    auto list = [&](const char* key) -> const json* {
        auto it = record.find(key);
        if (it == record.end()) {
            return nullptr;
        }
        if (!it->is_array()) {
            reader.Fault(key, "not a list");
            return nullptr;
        }
        return &*it;
    };
    if (const json* parameters = list("parameters")) {
        for (size_t i = 0; i < parameters->size(); ++i) {
            auto p = reader.Parameter((*parameters)[i], "parameter " + std::to_string(i));
            // The first declaration wins and later ones are dropped. Testing `p` first keeps an
            // entry that already failed in the reader from being dereferenced. States follow the
            // same rule below.
            if (p && c.FindParameter(p->name)) {
                reader.Fault("parameter " + std::to_string(i), "'" + p->name + "' is declared twice");
            } else if (p) {
                c.parameters.push_back(std::move(*p));
            }
        }
    }
    if (const json* states = list("states")) {
        for (size_t i = 0; i < states->size(); ++i) {
            auto s = reader.State((*states)[i], "state " + std::to_string(i));
            if (s && c.FindState(s->name)) {
                reader.Fault("state " + std::to_string(i), "'" + s->name + "' is declared twice");
            } else if (s) {
                c.states.push_back(std::move(*s));
            }
        }
    }
    // Needs its own pass after the states are read, because 'next' may name a state further down
    // the list. A wrong name costs the state only its follow-up, not its place.
    for (auto& s : c.states) {
        if (!s.next.empty() && !c.FindState(s.next)) {
            reader.Fault("state '" + s.name + "'", "'next' names no state '" + s.next + "'");
            s.next.clear();
        }
    }
    if (auto def = reader.String(record, "default", "record", false)) {
        c.defaultState = *def;
        // A wrong default is cleared instead of kept, so `DefaultState` goes to the first state,
        // as the message says.
        if (!def->empty() && !c.FindState(*def)) {
            reader.Fault("record", "'default' names no state '" + *def + "'; the first state is the default");
            c.defaultState.clear();
        }
    }
    if (const json* transitions = list("transitions")) {
        for (size_t i = 0; i < transitions->size(); ++i) {
            const std::string where = "transition " + std::to_string(i);
            auto t = reader.Transition((*transitions)[i], where);
            if (!t) {
                continue;
            }
            // Runs after the states are complete, so a transition to a state that was dropped for
            // a fault is dropped too.
            if (!c.FindState(t->to) || (!t->from.empty() && !c.FindState(t->from))) {
                reader.Fault(where, "names a state that does not exist");
                continue;
            }
            bool ok = true;
            // Goes on after a mismatch so that each unfitting condition is logged, then drops the
            // transition as a whole.
            for (const auto& cond : t->conditions) {
                const AnimatorParameter* p = c.FindParameter(cond.parameter);
                if (!p || !ModeFits(cond.mode, p->type)) {
                    reader.Fault(where, "condition on '" + cond.parameter + "' has no parameter of a fitting type");
                    ok = false;
                }
            }
            if (ok) {
                c.transitions.push_back(std::move(*t));
            }
        }
    }
    return c;
}

AnimatorController AnimatorController::FromText(std::string_view text, std::string_view name) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which must
    // be checked before use. The null is the unused parser callback.
    json record = json::parse(text.begin(), text.end(), nullptr, false);
    if (record.is_discarded()) {
        Log::Error("[ERR][ANIMATOR] controller '" + std::string(name) + "': not valid JSON");
        return {};
    }
    return FromJson(record, name);
}

} // namespace Engine
