#pragma once

#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace QM::LiveOps {

class LiveOpsCollectTileConfig;

// The event's limited offer panel. Nothing in the game opens it, and what it sells is not decided: its buy and
// close handlers do nothing.
class LiveOpsLimitedOffer : public Engine::Component {
public:
    LiveOpsCollectTileConfig* config = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* percentageText = nullptr;
    Engine::Text* limitedOfferPrice = nullptr;
    std::vector<Engine::Text*> rewardTexts;
    std::vector<Engine::Image*> rewardImages;
    Engine::Button* buyButton = nullptr;
    Engine::Button* closeButton = nullptr;
    float tweenDuration = 0.3f;
    Engine::CanvasGroup* panelCanvasGroup = nullptr;

    void ShowInAppView(LiveOpsCollectTileConfig* offerConfig);
    void ClosePanel() { ResetView(); }
    void ResetView();
    void OnBuyButtonPressed() {}
    void OnCloseButtonPressed() {}
    void InAppPurchased(const std::string& /*skuID*/) {}
    std::string GetPrice(const std::string& /*defaultValue*/) const { return {}; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int buyId_ = -1;
    int closeId_ = -1;
};

// A sliding panel that warns of the event tiles a quit loses. Nothing opens it and no config is linked to it.
class LiveOpsQuitFlow : public Engine::Component {
public:
    Engine::Image* tileBgImg = nullptr;
    Engine::Image* tileIconImg = nullptr;
    Engine::Text* countText = nullptr;
    Engine::Text* eventDetailsText = nullptr;
    Engine::Object* panelRect = nullptr;
    LiveOpsCollectTileConfig* _tileConfig = nullptr;
    float panelFinalX = -1000.0f;

    bool CheckIsEventActive();
    void InitializeUI();
    void HideLiveOpsPopup(float duration);
    bool IsShowingLiveOpsProgress() const { return panelRect && panelRect->ActiveSelf(); }

private:
    Engine::TweenHandle slide_;
};

// The festive banner background; its snow never shows.
class LiveOpsChristmasBannerBg : public Engine::Component {
public:
    Engine::Object* snowParent = nullptr;
    Engine::Object* snowBanner = nullptr;
    static bool CanShowSnow() { return false; }

protected:
    void OnEnable() override {
        if (snowBanner) {
            snowBanner->SetActive(CanShowSnow());
        }
    }
};

} // namespace QM::LiveOps
