/*
 * Runs the home page: it sets up the feature buttons, builds the battle-pass widget when the pass
 * is on, and hosts a live event's widget. InitializeTab prepares the buttons, and each later
 * selection of the tab makes them refresh. SpawnUI works independently of both.
 */
#include "meta/mainmenu/HomeTab.h"

#include "contracts/ISpecialEvent.h"
#include "contracts/MicroBattlePassConfig.h"
#include "engine/scene/TemplateFactory.h"
#include "meta/mainmenu/MMButtonBase.h"

#include <stdexcept>

namespace QM::Meta {

void HomeTab::InitializeTab() {
    for (MMButtonBase* button : HomeButtonsArray) {
        if (button) {
            button->InitializeButton();
        }
    }
    // The event must be running and its started flag must be set; a missing config or flag counts
    // as not running.
    const bool passRunning = MicroBattlePassConfig && MicroBattlePassConfig->IsEventRunning() &&
                             MicroBattlePassConfig->MicroBattlePassStarted &&
                             MicroBattlePassConfig->MicroBattlePassStarted->GetValue();
    if (passRunning && Templates && !BattlePassUI.empty()) {
        // Without a dedicated parent the widget is placed under the tab's own object.
        _battlePassUI = Templates->Instantiate(BattlePassUI, BattlePassParent ? BattlePassParent : GetObject());
    }
}

void HomeTab::OnTabSelected() {
    for (MMButtonBase* button : HomeButtonsArray) {
        if (button) {
            button->ForceUpdateUI();
        }
    }
}

void HomeTab::SpawnUI(Engine::Object* widget) {
    if (!widget) {
        return;
    }
    if (WidgetContainer) {
        widget->SetParent(WidgetContainer);
    }
    eventUI = widget;
    auto& r = widget->Rect();
    // Only the anchors change here; the widget's own offset and size difference stay as they were.
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    _specialEvent = nullptr;
    for (size_t i = 0; i < widget->ComponentCount(); ++i) {
        if (auto* special = dynamic_cast<QM::LiveOps::ISpecialEvent*>(widget->ComponentAt(i))) {
            _specialEvent = special;
            break;
        }
    }
    if (_specialEvent) {
        // The event is notified before its widget is activated, whether or not this tab is the
        // selected one.
        _specialEvent->OnSelected();
    }
    widget->SetActive(true);
}

void HomeTab::UnLoadEventUI() {
    throw std::logic_error("HomeTab::UnLoadEventUI is not implemented");
}

void HomeTab::FindButtonReferences() {
    // Drops the wired entries, so the array ends up holding only buttons found under this object.
    HomeButtonsArray.clear();
    GetObject()->GetComponentsInChildren<MMButtonBase>(HomeButtonsArray, true);
}

} // namespace QM::Meta
