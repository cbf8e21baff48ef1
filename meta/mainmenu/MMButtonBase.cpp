/*
 * Ties a button's click to OnButtonPressed and runs InitializeButton on every enable.
 */
#include "meta/mainmenu/MMButtonBase.h"

#include "engine/ui/Button.h"

namespace QM::Meta {

void MMButtonBase::OnEnable() {
    if (Button) {
        // Removes the earlier handler so repeated enables never stack two.
        if (_clickId) {
            Button->RemoveOnClick(_clickId);
        }
        _clickId = Button->AddOnClick([this] { OnButtonPressed(); });
    }
    InitializeButton();
}

void MMButtonBase::UnRegisterCallbacks() {
    if (Button && _clickId) {
        Button->RemoveOnClick(_clickId);
    }
    _clickId = 0;
}

} // namespace QM::Meta
