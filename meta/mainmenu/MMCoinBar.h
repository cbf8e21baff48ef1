#pragma once

#include "core/events/GameEvent.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class Button;
class PagedScrollView;
class Text;
} // namespace Engine
namespace QM::Inventory {
class Coin;
}
namespace QM::UI {
class ButtonClickAnimationConfig;
}

namespace QM::Meta {

// The menu's coin counter; a tap pages the menu to the shop once the press animation has played.
class MMCoinBar : public Engine::Component {
public:
    Engine::Text* CoinText = nullptr;
    QM::Inventory::Coin* CoinAmount = nullptr;
    Engine::Button* TapButton = nullptr;
    Keel::Events::GameEvent* UpdateCoinValue = nullptr;
    QM::UI::ButtonClickAnimationConfig* ButtonClickAnimationConfig = nullptr;
    Engine::PagedScrollView* ScrollSnap = nullptr;

    void OnUpdateCoinValue();
    void CoinButtonTapped();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _coinValue = 0;
    int _clickId = 0;
    Engine::TweenHandle _pageTween;
};

} // namespace QM::Meta
