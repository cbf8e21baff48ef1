#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {
class Object;
}

namespace QM::Meta {

// A page of the main menu; the value is also its index in the pager, the tab bar and the page list.
enum class MainMenuTabType : int32_t { Store = 0, Events = 1, Home = 2, DailyChallenges = 3, WorldMap = 4 };

inline constexpr int MainMenuTabCount = 5;

constexpr std::string_view MainMenuTabName(MainMenuTabType type) {
    switch (type) {
    case MainMenuTabType::Store:
        return "Store";
    case MainMenuTabType::Events:
        return "Events";
    case MainMenuTabType::Home:
        return "Home";
    case MainMenuTabType::DailyChallenges:
        return "DailyChallenges";
    case MainMenuTabType::WorldMap:
        return "WorldMap";
    }
    return "Unknown";
}

// One page of the main menu.
class ITab {
public:
    virtual ~ITab() = default;
    virtual void InitializeTab() = 0;
    virtual void OnTabSelected() = 0;
    virtual void OnTabDeSelected() = 0;
};

// The menu as its tab bar and the tutorials see it.
class IBarController {
public:
    virtual ~IBarController() = default;
    virtual void OnTabButtonPressed(MainMenuTabType tabType) = 0;
};

// A page that can host the widget of a running live event.
class IEventUIHandler {
public:
    virtual ~IEventUIHandler() = default;
    virtual void SpawnUI(Engine::Object* widget) = 0;
    virtual void UnLoadEventUI() = 0;
};

} // namespace QM::Meta
