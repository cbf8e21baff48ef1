#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Json {

// Parses text; on failure logs an error naming what was being read (never the text itself, which may hold a
// receipt or a token) and answers nullopt. No exception escapes.
std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string_view what);
// Reads and parses a file; a missing or unreadable file is logged like a parse failure.
std::optional<nlohmann::ordered_json> ReadFile(const std::filesystem::path& path, std::string_view what);
// Serialises a value; invalid UTF-8 in a text is replaced rather than thrown. indent < 0 gives one compact line.
std::string Dump(const nlohmann::ordered_json& value, int indent = -1);

} // namespace Platform::Json
