#pragma once

#include "core/Asset.h"
#include "core/variables/Variables.h"
#include "engine/Math.h"

#include <nlohmann/json.hpp>

#include <string>

namespace QM::Tiles {

// Reads a colour given as {"r", "g", "b", "a"} (0 to 1, alpha optional) or as "#RRGGBB" / "#RRGGBBAA"; a member of
// another form is logged and the value kept.
void ReadColorField(const nlohmann::json& fields, const char* member, Engine::Color& out, const std::string& asset);
bool ParseColor(const nlohmann::json& value, Engine::Color& out);

// Configures an asset from content/assets/<assetName>.json under the given content root. A missing file keeps the
// built-in values (logged as a warning); a file that is not a JSON object is logged as an error and ignored.
bool ConfigureFromContent(Keel::Asset& asset, const std::string& contentRoot, const std::string& assetName);

} // namespace QM::Tiles
