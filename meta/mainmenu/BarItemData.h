#pragma once

#include "contracts/MainMenuTabType.h"
#include "core/Asset.h"
#include "engine/render/DrawList.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class SpriteRegistry;
}

namespace QM::Meta {

// The pictures and the name of each tab-bar item.
class BarItemData : public Keel::Asset {
public:
    struct BarItem {
        MainMenuTabType TabSpriteType = MainMenuTabType::Home;
        Engine::SpriteId NormalSprite = Engine::NoSprite;
        Engine::SpriteId SelectionSprite = Engine::NoSprite;
        std::string TabName;
        std::string NormalSpriteName;
        std::string SelectionSpriteName;
    };

    std::vector<BarItem> TabSpritesList;

    bool ExpectsContent() const override { return true; }
    // {"TabSpritesList": [{"TabSpriteType": "Home", "NormalSprite": "art/icon_home", "SelectionSprite":
    // "art/tab_selected", "TabName": "Home"}, ...]}; a bad entry is logged and skipped.
    void Configure(const nlohmann::json& fields) override;
    // Turns the picture names content gave into sprites of the registry.
    void ResolveSprites(Engine::SpriteRegistry& sprites);
    const BarItem* GetSpriteData(MainMenuTabType tabType) const;
};

} // namespace QM::Meta
