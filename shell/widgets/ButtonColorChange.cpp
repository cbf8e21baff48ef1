/*
 * Tints an image once at start from the button's interactable state, looking on its own object for
 * whichever of the two is unset and doing nothing if either is missing.
 */
#include "shell/widgets/ButtonColorChange.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace QM::UI {

void ButtonColorChange::Start() {
    Engine::Button* button = _button ? _button : GetObject()->GetComponent<Engine::Button>();
    Engine::Image* image = _buttonImage ? _buttonImage : GetObject()->GetComponent<Engine::Image>();
    if (!button || !image) {
        return;
    }
    image->SetColor(button->Interactable() ? _interactableColor : _unInteractableColor);
}

} // namespace QM::UI
