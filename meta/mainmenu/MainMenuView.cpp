/*
 * Shows and hides the menu panel, keeps the pager, tab bar and tab components on the same page,
 * and decides what opens once the panel appears. Show stores the requested tab, runs ShowPanel,
 * then either leaves the screen to live ops or takes one branch of a fixed chain of views. A tab
 * press moves the pager through SwitchToTab; when the pager reports a page change,
 * OnPageSelectionChanged passes it to AnimateTabButton for highlights and tab notifications. These
 * paths share _selectedTabType, so the moment it is written decides whether a change is noticed.
 */
#include "meta/mainmenu/MainMenuView.h"

#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/ZenRushConfig.h"
#include "engine/ui/PagedScrollView.h"
#include "gameplay/design/WorldMapData.h"
#include "meta/mainmenu/MainMenuBarItem.h"
#include "meta/mainmenu/MainMenuPanelAnimation.h"
#include "meta/mainmenu/MainMenuSounds.h"
#include "meta/mainmenu/MainMenuTilePackFtue.h"
#include "meta/worldmap/MMRegionCard.h"

namespace QM::Meta {

void MainMenuView::OnEnable() {
    // _pageListener is 0 while nothing is registered, so a repeated enable adds no second
    // listener. The lambda holds a bare this, which is why OnDisable has to remove it.
    if (PageScroller && !_pageListener) {
        _pageListener = PageScroller->AddPageChangedListener([this](int page) { OnPageSelectionChanged(page); });
    }
}

void MainMenuView::OnDisable() {
    if (PageScroller && _pageListener) {
        PageScroller->RemovePageChangedListener(_pageListener);
    }
    _pageListener = 0;
}

ITab* MainMenuView::TabAt(MainMenuTabType type) const {
    // A negative value becomes a huge size_t and fails the bound check as well. Null also stands
    // for a page without an ITab, or for a list ShowPanel has not filled yet, so callers test the
    // result.
    const size_t i = static_cast<size_t>(type);
    return i < _iTabsList.size() ? _iTabsList[i] : nullptr;
}

MainMenuBarItem* MainMenuView::BarItemAt(MainMenuTabType type) const {
    const size_t i = static_cast<size_t>(type);
    return i < BarItemArray.size() ? BarItemArray[i] : nullptr;
}

float MainMenuView::ShowPanel() {
    // Copied first, because a page callback during the steps below can overwrite _selectedTabType.
    const MainMenuTabType index = _selectedTabType;
    if (_iTabsList.empty()) {
        for (Engine::Object* page : TabTransformArray) {
            ITab* tab = nullptr;
            for (size_t i = 0; page && i < page->ComponentCount() && !tab; ++i) {
                tab = dynamic_cast<ITab*>(page->ComponentAt(i));
            }
            // Null is pushed too, for a missing page or one without an ITab, so that entry 3 still
            // belongs to tab value 3.
            _iTabsList.push_back(tab);
        }
    }
    for (MainMenuBarItem* item : BarItemArray) {
        if (item) {
            item->InitializeButton(this);
        }
    }
    for (ITab* tab : _iTabsList) {
        if (tab) {
            tab->InitializeTab();
        }
    }
    if (PageScroller) {
        PageScroller->SetStartPage(static_cast<int>(index));
    }
    GetObject()->SetActive(true);
    SwitchToTab(index);
    // AnimateTabButton does nothing when the page stays the same, so the opening tab gets its
    // highlight and OnTabSelected directly from here.
    if (MainMenuBarItem* item = BarItemAt(_selectedTabType)) {
        item->Highlight();
    }
    if (ITab* tab = TabAt(_selectedTabType)) {
        tab->OnTabSelected();
    }
    return PanelAnimation ? PanelAnimation->PlayMoveIn(_selectedTabType) : 1.0f;
}

float MainMenuView::HidePanel() {
    return PanelAnimation ? PanelAnimation->PlayMoveOut(_selectedTabType) : 0.7f;
}

Engine::Routine MainMenuView::Show(MainMenuTabType tabType) {
    _selectedTabType = tabType;
    if (LiveOpsSystem) {
        LiveOpsSystem->Update();
        LiveOpsSystem->RefreshEventVariables();
    }
    const float moveInDelay = ShowPanel();
    if (LiveOpsSystem) {
        LiveOpsSystem->TryUnloadEventConfigs();
    }
    // A completed zone holds back live ops and the Zen Rush invite but not the battle-pass views,
    // which are tested before the unlock branch.
    const bool zoneCompleted = ZoneData && ZoneData->IsCurrentZoneCompleted();

    const bool ftueDue = MainMenuTilePackFtue && MainMenuTilePackFtue->CanShowFtue();
    const bool passAllowsLiveOps = !MicroBattlePassConfig || MicroBattlePassConfig->CanRunLiveOps();
    if (passAllowsLiveOps && !zoneCompleted && !ftueDue && LiveOpsSystem) {
        co_await LiveOpsSystem->OnMainMenuOpened();
        co_await LiveOpsSystem->OnEventsTabScreenOpened();
        // Live ops is about to put up its own view, so the rest of the chain is skipped for this
        // showing.
        if (LiveOpsSystem->WillSpawnUIOnMainMenu()) {
            co_return;
        }
    }

    if (MicroBattlePassConfig && MicroBattlePassConfig->CanShowInviteView()) {
        // Waits for nine tenths of the move-in: with the fallback length of 1.0 the view opens
        // after 0.9 seconds.
        co_await Engine::WaitSeconds(0.9 * moveInDelay);
        MicroBattlePassConfig->ShowInviteView(false);
    } else if (MicroBattlePassConfig && MicroBattlePassConfig->CanShowEventComplete()) {
        co_await Engine::WaitSeconds(0.9 * moveInDelay);
        if (MicroBattlePassConfig->MicroBattlePassCompletedShown) {
            MicroBattlePassConfig->MicroBattlePassCompletedShown->SetValue(true);
        }
        MicroBattlePassConfig->ShowView();
        MicroBattlePassConfig->InfoCloseReason = UICloseReasons::Home;
    } else if (ZenRushConfig && ZenRushConfig->CanShowInvite() && !zoneCompleted) {
        co_await Engine::WaitSeconds(0.9 * moveInDelay);
        ZenRushConfig->ShowInviteView();
    } else {
        if (PageScroller) {
            PageScroller->SetDragEnabled(false);
        }
        if (RegionCard) {
            RegionCard->SetupForZoneUnlock(zoneCompleted, PageScroller);
        }
        co_await Engine::WaitSeconds(moveInDelay);
        if (RegionCard) {
            co_await RegionCard->PlayUnlockAnimation();
        }
        if (MainMenuTilePackFtue) {
            co_await MainMenuTilePackFtue->Execute(this);
        }
    }
}

Engine::Routine MainMenuView::Hide(bool /*shouldDestroy*/) {
    const float duration = HidePanel();
    co_await Engine::WaitSeconds(duration);
    // Deactivated only after the wait, otherwise the move-out would be cut off. The object is kept
    // whatever the argument says.
    GetObject()->SetActive(false);
}

void MainMenuView::OnTabButtonPressed(MainMenuTabType tabType) {
    // Read before SwitchToTab overwrites it; pressing the current tab therefore plays no sound.
    const MainMenuTabType before = _selectedTabType;
    SwitchToTab(tabType);
    if (tabType != before && MainMenuSounds) {
        MainMenuSounds->PlaySound();
    }
}

void MainMenuView::SwitchToTab(MainMenuTabType index) {
    if (PageScroller) {
        // The pager moves before the field is written, so a callback raised inside GoToPage still
        // finds the old tab as the previous one. With the order reversed, both would be equal and
        // AnimateTabButton would return early.
        PageScroller->GoToPage(static_cast<int>(index));
    }
    _selectedTabType = index;
}

void MainMenuView::OnPageSelectionChanged(int newIndex) {
    // Checked as an int before the cast, so an index outside the tabs changes neither the
    // selection nor the bar.
    if (newIndex < 0 || newIndex >= MainMenuTabCount) {
        return;
    }
    AnimateTabButton(_selectedTabType, static_cast<MainMenuTabType>(newIndex));
    _selectedTabType = static_cast<MainMenuTabType>(newIndex);
}

void MainMenuView::AnimateTabButton(MainMenuTabType previous, MainMenuTabType current) {
    if (previous == current) {
        return;
    }
    if (MainMenuBarItem* item = BarItemAt(previous)) {
        item->UnHighlight();
    }
    if (MainMenuBarItem* item = BarItemAt(current)) {
        item->Highlight();
    }
    // The new tab hears of its selection before the old one hears of its deselection.
    if (ITab* tab = TabAt(current)) {
        tab->OnTabSelected();
    }
    if (ITab* tab = TabAt(previous)) {
        tab->OnTabDeSelected();
    }
}

} // namespace QM::Meta
