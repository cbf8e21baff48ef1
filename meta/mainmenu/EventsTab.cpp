/*
 * Runs the events page, where SpawnUI replaces the placeholder with a live event's widget and
 * remembers its ISpecialEvent component. Later tab selections stretch that widget again and notify
 * the event. The panel animator is enabled only between selection and deselection.
 */
#include "meta/mainmenu/EventsTab.h"

#include "contracts/ISpecialEvent.h"
#include "core/helpers/UIExtensions.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Text.h"

namespace QM::Meta {

void EventsTab::InitializeTab() {
    if (MessageText) {
        const int level = GameLevel ? GameLevel->GetValue() : 1;
        // Level 9 still gets the unlock message and level 10 the other one; without a level
        // variable the level counts as 1.
        MessageText->SetText(level > 9 ? "More events will be live soon!" : "Complete level 10 to unlock!");
    }
    if (PanelAnimator) {
        PanelAnimator->SetEnabled(false);
    }
}

void EventsTab::OnTabSelected() {
    if (PanelAnimator) {
        PanelAnimator->SetEnabled(true);
    }
    if (eventUI) {
        StretchEventUI();
    }
    if (_specialEvent) {
        _specialEvent->OnSelected();
    }
}

void EventsTab::OnTabDeSelected() {
    if (PanelAnimator) {
        PanelAnimator->SetEnabled(false);
    }
}

void EventsTab::StretchEventUI() {
    if (!eventUI) {
        return;
    }
    auto& r = eventUI->Rect();
    // Anchors at opposite corners with zero offset and zero size difference make the widget fill
    // its parent.
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.anchoredPosition = {0.0f, 0.0f};
    r.sizeDelta = {0.0f, 0.0f};
}

void EventsTab::SpawnUI(Engine::Object* widget) {
    if (!widget) {
        return;
    }
    if (placeholderUI) {
        placeholderUI->SetActive(false);
    }
    if (WidgetContainer) {
        widget->SetParent(WidgetContainer);
    }
    // Must be set before StretchEventUI, which works on this field.
    eventUI = widget;
    StretchEventUI();
    specialEventTransform = widget;
    // Cleared first so that a widget without an ISpecialEvent does not leave the previous widget's
    // event in place.
    _specialEvent = nullptr;
    for (size_t i = 0; i < widget->ComponentCount(); ++i) {
        if (auto* special = dynamic_cast<QM::LiveOps::ISpecialEvent*>(widget->ComponentAt(i))) {
            _specialEvent = special;
            break;
        }
    }
    if (_specialEvent) {
        _specialEvent->OnSelected();
    }
    widget->SetActive(true);
}

} // namespace QM::Meta
