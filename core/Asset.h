#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Keel {

// A long-lived shared object made once by the composition root: variables, events, configurations, states.
// Content fills its fields from the JSON file named after it; OnEnable runs once when it is loaded.
class Asset {
public:
    virtual ~Asset() = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Reads the fields content gives; members that are missing keep their built-in defaults. A member of the
    // wrong type is logged and skipped.
    virtual void Configure(const nlohmann::json& /*fields*/) {}
    // The asset comes to life (Unity's enable of a loaded asset): variables reset or load their value here.
    virtual void OnEnable() {}
    // Whether content is expected to give this asset its values (a missing file is then an error).
    virtual bool ExpectsContent() const { return false; }

private:
    std::string name_;
};

} // namespace Keel
