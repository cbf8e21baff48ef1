/*
 * Fills variables from the JSON fields of their content and implements the bool that announces its
 * changes. Each Configure reads its members through the ReadField overload that fits the member's
 * type. A missing member leaves the target as it was, without a log; a member of the wrong type
 * leaves it too but is logged with the asset's name. Values are assigned directly, so configuring
 * raises no event, and a persisted variable replaces the configured Value when it later loads.
 */
#include "core/variables/Variables.h"

#include "engine/Log.h"

#include <limits>

namespace Keel::Variables {
namespace {

void WrongType(const std::string& asset, const char* member, const char* expected) {
    Engine::Log::Error("[ERR][CONTENT] " + asset + ": member \"" + member + "\" is not " + expected +
                       "; kept the built-in value");
}

} // namespace

void ReadField(const nlohmann::json& fields, const char* member, int& out, const std::string& asset) {
    // find also answers end() when `fields` is not an object at all, so such content reads as
    // having no members.
    auto it = fields.find(member);
    if (it == fields.end()) {
        return;
    }
    // The range is tested at 64 bits before the cast, so 3000000000 is reported rather than
    // wrapped. A number written as 5.0 is not an integer to the parser and is refused as well.
    if (it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
        it->get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int>(it->get<int64_t>());
    } else {
        WrongType(asset, member, "a 32-bit integer");
    }
}

void ReadField(const nlohmann::json& fields, const char* member, float& out, const std::string& asset) {
    auto it = fields.find(member);
    if (it == fields.end()) {
        return;
    }
    // Integers count as numbers here, so content may write 5 for 5.0.
    if (it->is_number()) {
        out = it->get<float>();
    } else {
        WrongType(asset, member, "a number");
    }
}

void ReadField(const nlohmann::json& fields, const char* member, bool& out, const std::string& asset) {
    auto it = fields.find(member);
    if (it == fields.end()) {
        return;
    }
    if (it->is_boolean()) {
        out = it->get<bool>();
    } else if (it->is_number_integer()) {
        // Any nonzero integer is true, so 2 reads as true here, whereas DBBool::Update takes just
        // 1 as true.
        out = it->get<int64_t>() != 0;
    } else {
        WrongType(asset, member, "a boolean");
    }
}

void ReadField(const nlohmann::json& fields, const char* member, std::string& out, const std::string& asset) {
    auto it = fields.find(member);
    if (it == fields.end()) {
        return;
    }
    if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        WrongType(asset, member, "a text");
    }
}

void ReadField(const nlohmann::json& fields, const char* member, Engine::Vec2& out, const std::string& asset) {
    auto it = fields.find(member);
    if (it == fields.end()) {
        return;
    }
    const auto& v = *it;
    // Members are looked up, never indexed: indexing a missing member of a read-only object is undefined.
    if (v.is_object() && v.contains("x") && v.contains("y") && v.at("x").is_number() && v.at("y").is_number()) {
        // Both coordinates are checked before either is assigned, so a bad pair never leaves a
        // half-changed vector.
        out = {v.at("x").get<float>(), v.at("y").get<float>()};
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>()};
    } else {
        WrongType(asset, member, "a pair {x, y}");
    }
}

void ReadField(const nlohmann::json& fields, const char* member, Engine::Vec3& out, const std::string& asset) {
    auto it = fields.find(member);
    if (it == fields.end()) {
        return;
    }
    const auto& v = *it;
    if (v.is_object() && v.contains("x") && v.contains("y") && v.at("x").is_number() && v.at("y").is_number()) {
        // z is optional in the object form: {"x": 1, "y": 2} gives (1, 2, 0), and a z that is not
        // a number also becomes 0. The array form below has no such default, so [1, 2] is refused.
        out = {v.at("x").get<float>(), v.at("y").get<float>(),
               v.contains("z") && v.at("z").is_number() ? v.at("z").get<float>() : 0.0f};
    } else if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    } else {
        WrongType(asset, member, "a triple {x, y, z}");
    }
}

// Expects `fields` in scope and the three members on the class. The type of DefaultValue and Value
// picks the ReadField overload, so one body serves every type used below.
#define QM_CONFIGURE_BASIC()                                                                                           \
    ReadField(fields, "DefaultValue", DefaultValue, name());                                                           \
    ReadField(fields, "ResetToDefaultOnPlay", ResetToDefaultOnPlay, name());                                           \
    ReadField(fields, "Value", Value, name())

void Int::Configure(const nlohmann::json& fields) {
    QM_CONFIGURE_BASIC();
}
void Float::Configure(const nlohmann::json& fields) {
    QM_CONFIGURE_BASIC();
}
void Bool::Configure(const nlohmann::json& fields) {
    QM_CONFIGURE_BASIC();
}
void String::Configure(const nlohmann::json& fields) {
    QM_CONFIGURE_BASIC();
}
void Vector2Shared::Configure(const nlohmann::json& fields) {
    QM_CONFIGURE_BASIC();
}

#undef QM_CONFIGURE_BASIC

void BoolWithEvent::SetValue(bool value) {
    // Stores first, so listeners see the new value, and raises even when the value did not change.
    Bool::SetValue(value);
    if (ValueChanged) {
        ValueChanged->Invoke();
    }
}

void BoolWithEvent::SetValue(const Bool& variable) {
    // The qualified call goes to this class's own overload, so one set raises one event, and an
    // override in a derived class is not reached from here.
    BoolWithEvent::SetValue(variable.Value);
}

void BoolWithEvent::AddListener(const Events::GameEventHandler& handler) {
    // Without an event the handler is dropped silently. A handler is bound to the event object
    // that ValueChanged points to at this moment; pointing it elsewhere later does not move the
    // subscription.
    if (ValueChanged) {
        ValueChanged->Subscribe(handler);
    }
}

void BoolWithEvent::RemoveListener(const Events::GameEventHandler& handler) {
    if (ValueChanged) {
        ValueChanged->Unsubscribe(handler);
    }
}

} // namespace Keel::Variables

// This type sits outside the Keel::Variables namespace and after the macro's #undef, so it names
// ReadField with a using declaration and spells out the same three reads.
void Vector3Shared::Configure(const nlohmann::json& fields) {
    using Keel::Variables::ReadField;
    ReadField(fields, "DefaultValue", DefaultValue, name());
    ReadField(fields, "ResetToDefaultOnPlay", ResetToDefaultOnPlay, name());
    ReadField(fields, "Value", Value, name());
}
