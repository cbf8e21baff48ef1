#pragma once

#include "core/events/GameEvent.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class Image;
}

namespace QM::Monetization {

// The dimming panel shown while a purchase runs: it fades to 0.9 when one starts and back out when it ends.
class PurchasePanelController : public Engine::Component {
public:
    static constexpr float ShownAlpha = 0.9f;
    static constexpr float FadeTime = 0.4f;

    Engine::Image* PanelImage = nullptr;
    Keel::Events::GameEventWithBool* StoreIAPViewChanged = nullptr;

    void OnPurchasedItem(const bool& started);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _subscribed = false;
    Engine::TweenHandle _fade;
};

} // namespace QM::Monetization
