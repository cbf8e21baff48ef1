/*
 * Reads each asset's JSON content, owns the assets in creation order with an index by name, and
 * enables them. An asset is configured before it is registered and enabled only by a later
 * EnableAll, so its OnEnable already sees the content values.
 */
#include "core/AssetDatabase.h"

#include "engine/Log.h"

#include <fstream>
#include <sstream>

namespace Keel {

AssetDatabase::AssetDatabase(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {}

nlohmann::json AssetDatabase::ReadContent(const std::string& name, bool expected) const {
    std::filesystem::path file = contentRoot_ / "assets" / (name + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (expected) {
            Engine::Log::Error("[ERR][CONTENT] Missing content file " + file.string() + "; " + name +
                               " keeps its built-in values");
        }
        return nlohmann::json::object();
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception.
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Engine::Log::Error("[ERR][CONTENT] Content file " + file.string() + " does not parse as a JSON object; " +
                           name + " keeps its built-in values");
        return nlohmann::json::object();
    }
    return parsed;
}

void AssetDatabase::Configure(Asset& asset) {
    nlohmann::json fields = ReadContent(asset.name(), asset.ExpectsContent());
    if (!fields.empty()) {
        asset.Configure(fields);
    }
}

void AssetDatabase::Register(const std::string& name, std::unique_ptr<Asset> asset) {
    // A second asset of the same name is still owned and enabled, because its creator already
    // holds a reference to it.
    if (byName_.contains(name)) {
        Engine::Log::Error("[ERR][CONTENT] Asset " + name + " made twice; the first one stays reachable by name");
    } else {
        byName_.emplace(name, asset.get());
    }
    assets_.push_back(std::move(asset));
}

std::vector<std::string> AssetDatabase::Names() const {
    std::vector<std::string> names;
    names.reserve(assets_.size());
    for (const auto& asset : assets_) {
        names.push_back(asset->name());
    }
    return names;
}

void AssetDatabase::EnableAll() {
    // The position is kept between calls, so no asset is enabled twice; the size is read anew each
    // pass, so assets registered during an OnEnable get their turn too.
    for (; enabled_ < assets_.size(); ++enabled_) {
        assets_[enabled_]->OnEnable();
    }
}

} // namespace Keel
