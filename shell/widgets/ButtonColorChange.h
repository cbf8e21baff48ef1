#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace QM::UI {

// Colours a button's image by whether the button could be pressed when it started; later changes do not recolour.
class ButtonColorChange : public Engine::Component {
public:
    Engine::Color _interactableColor = Engine::Color::White();
    Engine::Color _unInteractableColor{0.6f, 0.6f, 0.6f, 1.0f};
    Engine::Button* _button = nullptr;
    Engine::Image* _buttonImage = nullptr;

protected:
    void Start() override;
};

} // namespace QM::UI
