/*
 * Loads the tab-bar items from content in two steps. Configure reads the tab types and picture
 * names, then ResolveSprites turns the names into sprite ids; until that second step the items
 * hold NoSprite. GetSpriteData looks items up by tab type.
 */
#include "meta/mainmenu/BarItemData.h"

#include "engine/Log.h"
#include "engine/render/SpriteRegistry.h"

namespace QM::Meta {
namespace {

// Tries each tab's name in turn; the match is exact, including case, and an unknown name gives
// nullopt.
std::optional<MainMenuTabType> TabFromName(const std::string& name) {
    for (int i = 0; i < MainMenuTabCount; ++i) {
        auto type = static_cast<MainMenuTabType>(i);
        if (MainMenuTabName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace

void BarItemData::Configure(const nlohmann::json& fields) {
    auto it = fields.find("TabSpritesList");
    if (it == fields.end()) {
        return;
    }
    if (!it->is_array()) {
        Engine::Log::Error("[ERR][CONTENT] " + name() + ": TabSpritesList is not a list");
        return;
    }
    // Cleared only once the new value is known to be a list, so missing or malformed content keeps
    // the old items.
    TabSpritesList.clear();
    for (const auto& entry : *it) {
        // The object test must come first because value() throws on other JSON types. A missing
        // member becomes null, which fails the string test.
        const auto type = entry.is_object() && entry.value("TabSpriteType", nlohmann::json()).is_string()
                              ? TabFromName(entry["TabSpriteType"].get<std::string>())
                              : std::nullopt;
        if (!type) {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": a tab entry has no known TabSpriteType; skipped");
            continue;
        }
        BarItem item;
        item.TabSpriteType = *type;
        // A missing or non-string picture name becomes empty, and ResolveSprites maps that to
        // NoSprite.
        auto name = [&entry](const char* member) {
            auto s = entry.find(member);
            return s != entry.end() && s->is_string() ? s->get<std::string>() : std::string();
        };
        item.NormalSpriteName = name("NormalSprite");
        item.SelectionSpriteName = name("SelectionSprite");
        if (auto n = entry.find("TabName"); n != entry.end() && n->is_string()) {
            item.TabName = n->get<std::string>();
        }
        TabSpritesList.push_back(item);
    }
}

void BarItemData::ResolveSprites(Engine::SpriteRegistry& sprites) {
    for (BarItem& item : TabSpritesList) {
        item.NormalSprite = item.NormalSpriteName.empty() ? Engine::NoSprite : sprites.Intern(item.NormalSpriteName);
        item.SelectionSprite =
            item.SelectionSpriteName.empty() ? Engine::NoSprite : sprites.Intern(item.SelectionSpriteName);
    }
}

// The first entry wins if a type is listed twice. The pointer leads into the list, so it must not
// be kept across another Configure.
const BarItemData::BarItem* BarItemData::GetSpriteData(MainMenuTabType tabType) const {
    for (const BarItem& item : TabSpritesList) {
        if (item.TabSpriteType == tabType) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace QM::Meta
