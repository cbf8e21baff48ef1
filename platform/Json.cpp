/*
 * Wraps nlohmann's parser and writer so that a failed parse or read ends as a log line and
 * nullopt; text read from a file goes through the same parser as text from memory.
 */
#include "platform/Json.h"

#include "engine/Log.h"
#include "platform/Profile.h"

namespace Platform::Json {
namespace {

// nlohmann's messages end with the characters last read; those are input and must not reach the log.
std::string WithoutInput(std::string message) {
    // A message like "invalid literal; last read: 'abc'" is cut to "invalid literal"; one without
    // the marker passes whole.
    if (auto at = message.find("; last read:"); at != std::string::npos) {
        message.erase(at);
    }
    return message;
}

} // namespace

std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string_view what) {
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        Engine::Log::Error("[ERR][JSON] Could not parse " + std::string(what) + ": " + WithoutInput(error.what()));
    } catch (const std::exception& error) {
        Engine::Log::Error("[ERR][JSON] Could not parse " + std::string(what) + ": " + error.what());
    }
    return std::nullopt;
}

std::optional<nlohmann::ordered_json> ReadFile(const std::filesystem::path& path, std::string_view what) {
    // The qualifier matters: unqualified, the name would find only this namespace's two-argument
    // ReadFile.
    std::optional<std::string> text = Platform::ReadFile(path);
    if (!text) {
        Engine::Log::Error("[ERR][JSON] Could not read " + std::string(what) + " from " + path.string());
        return std::nullopt;
    }
    return Parse(*text, what);
}

std::string Dump(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace Platform::Json
