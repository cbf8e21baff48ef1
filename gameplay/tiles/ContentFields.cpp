/*
 * Turns JSON content into asset values without throwing on bad input. ConfigureFromContent finds
 * an asset's file, parses it and passes the resulting object to the asset's Configure.
 * ReadColorField takes one colour member out of such an object and relies on ParseColor for the
 * conversion. A failure at any step leaves the value the caller already had.
 */
#include "gameplay/tiles/ContentFields.h"

#include "engine/Log.h"

#include <fstream>
#include <sstream>

namespace QM::Tiles {
namespace {

bool HexDigit(char c, int& v) {
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    } else {
        return false;
    }
    return true;
}

} // namespace

// Writes out only once the whole value has parsed, so a false return leaves the caller's colour
// intact.
bool ParseColor(const nlohmann::json& value, Engine::Color& out) {
    if (value.is_object()) {
        auto channel = [&](const char* key, float fallback, float& dest) {
            auto it = value.find(key);
            if (it == value.end()) {
                dest = fallback;
                return true;
            }
            if (!it->is_number()) {
                return false;
            }
            // Out-of-range numbers are clamped rather than refused: 1.5 becomes 1.
            dest = Engine::Clamp01(it->get<float>());
            return true;
        };
        Engine::Color c;
        // Red, green and blue must be present, so the fallback in channel only takes effect for
        // alpha.
        if (!value.contains("r") || !value.contains("g") || !value.contains("b")) {
            return false;
        }
        if (!channel("r", 1.0f, c.r) || !channel("g", 1.0f, c.g) || !channel("b", 1.0f, c.b) ||
            !channel("a", 1.0f, c.a)) {
            return false;
        }
        out = c;
        return true;
    }
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            return false;
        }
        // Alpha starts at 255, so the six-digit form comes out opaque.
        int bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            int hi = 0;
            int lo = 0;
            if (!HexDigit(s[1 + 2 * i], hi) || !HexDigit(s[2 + 2 * i], lo)) {
                return false;
            }
            // For "#FF8000", i = 1 reads '8' and '0', giving 8 * 16 + 0 = 128, which becomes about
            // 0.502 below.
            bytes[i] = hi * 16 + lo;
        }
        out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
        return true;
    }
    return false;
}

void ReadColorField(const nlohmann::json& fields, const char* member, Engine::Color& out, const std::string& asset) {
    auto it = fields.find(member);
    if (it == fields.end()) {
        return;
    }
    if (!ParseColor(*it, out)) {
        Engine::Log::Error("[ERR][CONTENT] " + asset + ": member \"" + member +
                           "\" is not a colour; kept the built-in value");
    }
}

bool ConfigureFromContent(Keel::Asset& asset, const std::string& contentRoot, const std::string& assetName) {
    // Naming comes before the file is opened, so an unnamed asset gets its name even when the file
    // is missing.
    if (asset.name().empty()) {
        asset.SetName(assetName);
    }
    std::ifstream in(contentRoot + "/assets/" + assetName + ".json", std::ios::binary);
    if (!in) {
        Engine::Log::Warning("[WARN][CONTENT] No content file for " + assetName + "; built-in values kept");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The false argument turns exceptions off; malformed text yields a discarded value, tested
    // next.
    nlohmann::json fields = nlohmann::json::parse(text.str(), nullptr, false);
    if (fields.is_discarded() || !fields.is_object()) {
        Engine::Log::Error("[ERR][CONTENT] " + assetName + ".json is not a JSON object; built-in values kept");
        return false;
    }
    asset.Configure(fields);
    return true;
}

} // namespace QM::Tiles
