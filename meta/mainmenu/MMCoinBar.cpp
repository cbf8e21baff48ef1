/*
 * Shows the coin balance as text and turns a tap on it into a delayed move to the Store page.
 * While enabled it listens to the button and to the update event, and each event rereads the
 * balance and rewrites the text. A tap starts one delayed call, which a further tap or disabling
 * cancels.
 */
#include "meta/mainmenu/MMCoinBar.h"

#include "contracts/MainMenuTabType.h"
#include "core/inventory/Inventory.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"

#include <string>

namespace QM::Meta {

void MMCoinBar::OnEnable() {
    if (TapButton) {
        // The id lets OnDisable remove just this listener; zero there means there is nothing to
        // remove.
        _clickId = TapButton->AddOnClick([this] { CoinButtonTapped(); });
    }
    if (UpdateCoinValue) {
        UpdateCoinValue->Subscribe(this, &MMCoinBar::OnUpdateCoinValue);
    }
    _coinValue = CoinAmount ? CoinAmount->GetValue() : 0;
    OnUpdateCoinValue();
}

void MMCoinBar::OnDisable() {
    if (TapButton && _clickId) {
        TapButton->RemoveOnClick(_clickId);
        _clickId = 0;
    }
    if (UpdateCoinValue) {
        UpdateCoinValue->Unsubscribe(this, &MMCoinBar::OnUpdateCoinValue);
    }
    _pageTween.Kill();
}

void MMCoinBar::OnUpdateCoinValue() {
    _coinValue = CoinAmount ? CoinAmount->GetValue() : 0;
    if (CoinText) {
        CoinText->SetText(std::to_string(_coinValue));
    }
}

void MMCoinBar::CoinButtonTapped() {
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    // Without a config the page change waits 0.4 s.
    const float wait = ButtonClickAnimationConfig ? ButtonClickAnimationConfig->ScaleBackTime : 0.4f;
    // The delayed call holds a handle instead of this, so it can find out that the bar is gone
    // when the wait ends.
    Engine::Handle<MMCoinBar> self = HandleAs<MMCoinBar>();
    _pageTween.Kill();
    _pageTween =
        Engine::Tweens::DelayedCall(Engine::TweenSystem::Of(*rt), wait,
                                    [self] {
                                        if (MMCoinBar* bar = self.Get(); bar && bar->ScrollSnap) {
                                            bar->ScrollSnap->GoToPage(static_cast<int>(MainMenuTabType::Store));
                                        }
                                    })
            .SetRealTime()
            .SetTarget(GetObject());
}

} // namespace QM::Meta
