/*
 * Ties a callback to an event between enable and disable; Action is looked up at each raise, so it
 * can be set later.
 */
#include "shell/widgets/EventBinding.h"

#include "core/events/GameEvent.h"

namespace QM::UI {

void EventBinding::OnEnable() {
    if (Event) {
        Event->Subscribe(Keel::Events::GameEventHandler::From(this, 0, [this] {
            if (Action) {
                Action();
            }
        }));
    }
}

void EventBinding::OnDisable() {
    if (Event) {
        // The callback is empty here, so this and 0 must match the pair used to subscribe.
        Event->Unsubscribe(Keel::Events::GameEventHandler::From(this, 0, {}));
    }
}

} // namespace QM::UI
