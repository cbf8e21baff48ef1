#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

#include <string>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace QM::UI {

// One floater: a small panel with a line of text that rises 120 units over a second at full opacity, then fades
// out where it stopped over half a second. It is busy (visible) from the start of a show to the end of its fade.
class GenericFloater : public Engine::Component {
public:
    Engine::Image* FloaterBg = nullptr;
    Engine::Text* FloaterText = nullptr;
    Engine::Object* ContainerPanel = nullptr;

    GenericFloater() = default;

    void Init(float spawnPositionY, const std::string& textToDisplay);
    void StartDisplaySequence();
    void Hide();
    bool IsVisible() const { return _isVisible; }

    // For the pool.
    void SetMoveDirection(float direction) { _moveDirection = direction; }
    void SetText(const std::string& text) { _textToDisplay = text; }
    void SetInitialPosition(Engine::Vec2 position) { _initialPosition = position; }

protected:
    void OnDestroy() override;

private:
    Engine::Vec2 _initialPosition{};
    float _moveDirection = 1.0f;
    std::string _textToDisplay;
    Engine::TweenHandle _floaterMoveSequence;
    Engine::TweenHandle _floaterHideSequence;
    bool _isVisible = false;
};

} // namespace QM::UI
