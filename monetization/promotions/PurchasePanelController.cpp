/*
 * Turns the StoreIAPViewChanged event into a fade of the panel image: true activates the panel and
 * fades it in, false fades it out and deactivates it once that fade completes.
 */
#include "monetization/promotions/PurchasePanelController.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace QM::Monetization {

void PurchasePanelController::Start() {
    if (StoreIAPViewChanged && !_subscribed) {
        StoreIAPViewChanged->Subscribe(this, &PurchasePanelController::OnPurchasedItem);
        _subscribed = true;
    }
}

void PurchasePanelController::OnDestroy() {
    if (StoreIAPViewChanged && _subscribed) {
        StoreIAPViewChanged->Unsubscribe(this, &PurchasePanelController::OnPurchasedItem);
    }
}

void PurchasePanelController::OnPurchasedItem(const bool& started) {
    Engine::Runtime* rt = GetObject()->GetRuntime();
    if (!PanelImage || !rt) {
        return;
    }
    // Both directions share one tween handle, so the earlier fade is stopped before another drives
    // the same image.
    _fade.Kill();
    Engine::Object* panel = PanelImage->GetObject();
    if (started) {
        panel->SetActive(true);
        _fade = Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), PanelImage, ShownAlpha, FadeTime);
        return;
    }
    // The panel object may be gone when the fade ends, so the callback holds a handle and checks
    // it.
    Engine::Handle<Engine::Object> target = panel->GetHandle();
    _fade = Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), PanelImage, 0.0f, FadeTime).OnComplete([target]() {
        if (Engine::Object* o = target.Get()) {
            o->SetActive(false);
        }
    });
}

} // namespace QM::Monetization
