/*
 * Declares the panel as a component that also serves as the bar controller handed to its buttons.
 * Show and Hide are routines that include the waiting, while ShowPanel and HidePanel start the
 * movement and return a length in seconds for the caller to wait. The single object pointers are
 * optional, as the code tests them before use.
 */
#pragma once

#include "contracts/MainMenuTabType.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

namespace Engine {
class PagedScrollView;
}
namespace QM::LiveOps {
class LiveOpsSystem;
class MicroBattlePassConfig;
} // namespace QM::LiveOps
namespace QM::ZenRush {
class ZenRushConfig;
}

namespace QM::Meta {

class MainMenuBarItem;
class MainMenuPanelAnimation;
class MainMenuSounds;
class MainMenuTilePackFtue;
class MMRegionCard;
class WorldMapData;

// The main-menu panel: five pages in a horizontal pager with a tab bar below, and the popup queue that runs each
// time the panel is shown.
class MainMenuView : public Engine::Component, public IBarController {
public:
    Engine::PagedScrollView* PageScroller = nullptr;
    QM::Meta::MainMenuSounds* MainMenuSounds = nullptr;
    MainMenuPanelAnimation* PanelAnimation = nullptr;
    // Ordered by the numeric value of MainMenuTabType. ShowPanel reads it until _iTabsList is
    // filled, so later changes here have no effect on the tabs.
    std::vector<Engine::Object*> TabTransformArray;
    // Uses the same order; null entries are skipped.
    std::vector<MainMenuBarItem*> BarItemArray;
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    QM::Meta::WorldMapData* ZoneData = nullptr;
    MMRegionCard* RegionCard = nullptr;
    QM::ZenRush::ZenRushConfig* ZenRushConfig = nullptr;
    QM::Meta::MainMenuTilePackFtue* MainMenuTilePackFtue = nullptr;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;

    // The popup queue (shows the panel on the page first).
    Engine::Routine Show(MainMenuTabType tabType);
    Engine::Routine Hide(bool shouldDestroy = false);
    float ShowPanel();
    float HidePanel();

    void OnTabButtonPressed(MainMenuTabType tabType) override;
    void SwitchToTab(MainMenuTabType index);
    void OnPageSelectionChanged(int newIndex);
    void AnimateTabButton(MainMenuTabType previous, MainMenuTabType current);
    MainMenuTabType GetSelecetedTabType() const { return _selectedTabType; }

    // Shows the panel on the last selected tab without the live-ops calls or the popup queue.
    void DebugShow() { ShowPanel(); }
    void DebugHide() { HidePanel(); }

    const std::vector<ITab*>& Tabs() const { return _iTabsList; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ITab* TabAt(MainMenuTabType type) const;
    MainMenuBarItem* BarItemAt(MainMenuTabType type) const;

    // Runs parallel to TabTransformArray, with null where a page has no ITab.
    std::vector<ITab*> _iTabsList;
    MainMenuTabType _selectedTabType = MainMenuTabType::Home;
    // Token from the pager; 0 means no listener is registered.
    int _pageListener = 0;
};

} // namespace QM::Meta
