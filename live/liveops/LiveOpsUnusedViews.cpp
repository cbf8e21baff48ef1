/*
 * Runs two panels: an offer that fades in, and a quit warning that is placed at x = 0 and later
 * slides away. Button handlers are bound while the offer is enabled, and panel animations need a
 * runtime to supply the tween system.
 */
#include "live/liveops/LiveOpsUnusedViews.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "live/liveops/LiveOpsCollectTileConfig.h"

namespace QM::LiveOps {

void LiveOpsLimitedOffer::OnEnable() {
    // An id below zero means not bound, so a repeated enable does not add a second handler.
    if (buyButton && buyId_ < 0) {
        buyId_ = buyButton->AddOnClick([this] { OnBuyButtonPressed(); });
    }
    if (closeButton && closeId_ < 0) {
        closeId_ = closeButton->AddOnClick([this] { OnCloseButtonPressed(); });
    }
}

void LiveOpsLimitedOffer::OnDisable() {
    if (buyButton && buyId_ >= 0) {
        buyButton->RemoveOnClick(buyId_);
    }
    if (closeButton && closeId_ >= 0) {
        closeButton->RemoveOnClick(closeId_);
    }
    buyId_ = closeId_ = -1;
}

void LiveOpsLimitedOffer::ShowInAppView(LiveOpsCollectTileConfig* offerConfig) {
    config = offerConfig;
    // Alpha drops to zero before the object is activated, so the fade starts from a hidden panel.
    if (panelCanvasGroup) {
        panelCanvasGroup->SetAlpha(0.0f);
        if (GetRuntime()) {
            Engine::Tweens::Fade(Engine::TweenSystem::Of(*GetRuntime()), panelCanvasGroup, 1.0f, tweenDuration);
        }
    }
    GetObject()->SetActive(true);
}

void LiveOpsLimitedOffer::ResetView() {
    if (panelCanvasGroup) {
        panelCanvasGroup->SetAlpha(0.0f);
    }
    GetObject()->SetActive(false);
}

bool LiveOpsQuitFlow::CheckIsEventActive() {
    _tileConfig = nullptr;
    if (panelRect) {
        panelRect->SetActive(false);
    }
    return false;
}

void LiveOpsQuitFlow::InitializeUI() {
    // Needs _tileConfig to be set beforehand; CheckIsEventActive clears it.
    if (!_tileConfig || !panelRect) {
        return;
    }
    // HideLiveOpsPopup leaves the panel at panelFinalX, so it must be moved back before it is
    // shown.
    panelRect->Rect().anchoredPosition.x = 0.0f;
    if (tileBgImg && _tileConfig->eventTile) {
        tileBgImg->SetSprite(_tileConfig->eventTile->TileBG);
    }
    if (eventDetailsText) {
        eventDetailsText->SetText("YOU WILL LOSE YOUR <#F7D508>" +
                                  (_tileConfig->eventTile ? _tileConfig->eventTile->TileName : std::string()) +
                                  "</color> TILES");
    }
    panelRect->SetActive(true);
}

void LiveOpsQuitFlow::HideLiveOpsPopup(float duration) {
    if (!panelRect) {
        return;
    }
    if (!GetRuntime()) {
        panelRect->SetActive(false);
        return;
    }
    // The callback captures the panel pointer itself and switches the panel off once the slide has
    // ended; without a runtime that happens at once.
    Engine::Object* panel = panelRect;
    slide_ = Engine::Tweens::AnchorPosX(Engine::TweenSystem::Of(*GetRuntime()), panel, panelFinalX, duration)
                 .OnComplete([panel] { panel->SetActive(false); });
}

} // namespace QM::LiveOps
