/*
 * Builds the tile packs from JSON text and lends them to the hub. LoadFile reads the text and
 * passes it to LoadText, which makes one TileCollection per list entry, in file order, with a
 * TileType for each accepted picture code. The objects stay owned here while collections and hub
 * hold plain pointers to them, so the catalogue must outlive both uses. Loading does not clear
 * what is already held: a second load appends and the indexes run on. Fill comes after loading,
 * because it copies the pointers present at that moment.
 */
#include "gameplay/tiles/TileCatalogue.h"

#include "gameplay/tiles/TileCollectionHub.h"

#include "engine/Log.h"
#include "engine/render/SpriteRegistry.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>

namespace QM::Tiles {
namespace {

using TilePacks::TilePackCollectionType;
using TilePacks::TilePackUpgradeType;

std::optional<TilePackCollectionType> TypeFromName(const std::string& s) {
    if (s == "BasePool")
        return TilePackCollectionType::BasePool;
    if (s == "Zone")
        return TilePackCollectionType::Zone;
    if (s == "LiveOps")
        return TilePackCollectionType::LiveOps;
    if (s == "RewardedTiles")
        return TilePackCollectionType::RewardedTiles;
    if (s == "DailyChallenge")
        return TilePackCollectionType::DailyChallenge;
    return std::nullopt;
}

std::optional<TilePackUpgradeType> UpgradeFromName(const std::string& s) {
    if (s == "Base")
        return TilePackUpgradeType::Base;
    if (s == "Extension1")
        return TilePackUpgradeType::Extension1;
    if (s == "Extension2")
        return TilePackUpgradeType::Extension2;
    return std::nullopt;
}

// Accepts exactly "Zone1" to "Zone9" and turns the digit into a zero-based value: "Zone3" gives
// '3' - '1' = 2. The cast relies on ZoneType numbering its zones from 0 in the same order.
std::optional<Meta::ZoneType> ZoneFromName(const std::string& s) {
    if (s.size() == 5 && s.rfind("Zone", 0) == 0 && s[4] >= '1' && s[4] <= '9') {
        return static_cast<Meta::ZoneType>(s[4] - '1');
    }
    return std::nullopt;
}

// The code becomes part of a sprite name, so it is limited to 1 to 64 lower-case hex digits and
// hyphens. "1f44d-1f3fb" passes; "1F44D" fails on the capital.
bool IsPictureCode(const std::string& s) {
    if (s.empty() || s.size() > 64) {
        return false;
    }
    for (char c : s) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

bool TileCatalogue::LoadFile(const std::string& path, Engine::SpriteRegistry& sprites) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Log::Error("[ERR][TILES] Tile collections file not found: " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), sprites);
}

bool TileCatalogue::LoadText(const std::string& text, Engine::SpriteRegistry& sprites) {
    // The last argument turns parse exceptions off; bad text yields a discarded value instead,
    // which the next test must catch before root is used.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("collections") || !root["collections"].is_array()) {
        Engine::Log::Error("[ERR][TILES] The tile collections text is not a collection list");
        return false;
    }
    for (const auto& entry : root["collections"]) {
        // An entry without a usable name is called after its position, so the third one of a first
        // load becomes "collection2" and can still be found in the log.
        const std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                                     ? entry["name"].get<std::string>()
                                     : std::string("collection") + std::to_string(collections_.size());
        auto collection = std::make_unique<TileCollection>();
        collection->SetName(name);
        collection->CustomizationInfo.PackName = name;
        // Once false, this flag stays false and the remaining fields are skipped. A missing
        // optional field keeps the collection's default, but one that is present and unreadable
        // rejects the entry.
        bool valid = entry.is_object();
        if (valid && entry.contains("type")) {
            auto t = entry["type"].is_string() ? TypeFromName(entry["type"].get<std::string>()) : std::nullopt;
            valid = t.has_value();
            if (t)
                collection->Type = *t;
        }
        if (valid && entry.contains("zone")) {
            auto z = entry["zone"].is_string() ? ZoneFromName(entry["zone"].get<std::string>()) : std::nullopt;
            valid = z.has_value();
            if (z)
                collection->ZoneType = *z;
        }
        if (valid && entry.contains("upgrade")) {
            auto u = entry["upgrade"].is_string() ? UpgradeFromName(entry["upgrade"].get<std::string>()) : std::nullopt;
            valid = u.has_value();
            if (u)
                collection->UpgradeType = *u;
        }
        if (valid && entry.contains("price")) {
            // Only whole JSON numbers pass; 500.0 is a float to the parser and rejects the entry.
            valid = entry["price"].is_number_integer();
            if (valid)
                collection->CoinPrice = entry["price"].get<int32_t>();
        }
        if (valid) {
            // The picture list is the one required field, though it may be empty.
            valid = entry.contains("pictures") && entry["pictures"].is_array();
        }
        if (valid) {
            for (const auto& p : entry["pictures"]) {
                // A bad code costs one picture, not the pack. The pictures after it move up, so a
                // position in TilesArray can be lower than the position in the file.
                if (!p.is_string() || !IsPictureCode(p.get<std::string>())) {
                    Engine::Log::Error("[ERR][TILES] Collection \"" + name +
                                       "\": a picture code is not valid; skipped");
                    continue;
                }
                auto type = std::make_unique<TileType>();
                type->SetName(name + "/" + p.get<std::string>());
                type->TileSprite = sprites.Intern("emoji/" + p.get<std::string>());
                // The plain pointer is taken before ownership moves into types_. It stays valid
                // when that vector grows, since only the unique_ptr moves and not the tile itself.
                collection->TilesArray.push_back(type.get());
                types_.push_back(std::move(type));
            }
        } else {
            // A damaged entry still keeps its place, so later collections keep their indexes.
            Engine::Log::Error("[ERR][TILES] Collection \"" + name + "\" is not valid; it holds no pictures");
        }
        // Taken before the push, so the size equals the position this collection is about to get.
        collection->CollectionIndex = static_cast<int32_t>(collections_.size());
        collections_.push_back(std::move(collection));
    }
    // True means the list itself was readable; individual entries may still have been rejected.
    return true;
}

void TileCatalogue::Fill(TileCollectionHub& hub) const {
    hub.AllCollections.clear();
    for (const auto& c : collections_) {
        hub.AllCollections.push_back(c.get());
    }
}

} // namespace QM::Tiles
