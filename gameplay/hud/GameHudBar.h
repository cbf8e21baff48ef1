#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

namespace QM::GamePlay {

class GameHudConfig;

// One bar of the HUD that slides in and out by its anchored height.
class GameHudBar : public Engine::Component {
public:
    GamePlay::GameHudConfig* GameHudConfig = nullptr;
    // The bar's rectangle; the component's own object when unset.
    Engine::Object* RectTransform = nullptr;

    virtual void Show() {}
    virtual void Hide() {}
    // Jumps the bar to `startingY` and slides it to `destinationY`; a slide killed on the way ends at its
    // destination, so the bar never rests between the two.
    void AnimateY(float startingY, float destinationY);
    void KillTween();
    bool IsSliding() const { return _tween.IsActive(); }

protected:
    Engine::Object* Bar() const { return RectTransform ? RectTransform : GetObject(); }
    void OnDisable() override { KillTween(); }

    Engine::TweenHandle _tween;
};

class GameHudHeader : public GameHudBar {
public:
    void Show() override;
    void Hide() override;
};

// The footer: its inner part moves above a banner advert while one shows, and its corner buttons show only
// while the level allows them.
class GameHudFooter : public GameHudBar {
public:
    Engine::Object* InnerContainer = nullptr;
    Engine::Object* CornerButtons = nullptr;
    Keel::Variables::Bool* CornerButtonsStatus = nullptr;
    Keel::Variables::Bool* BannerStatus = nullptr;
    Keel::Variables::Float* BannerHeight = nullptr;

    void Show() override;
    void Hide() override;
    void OnBannerShown() { UpdateFooterStatus(true); }
    void OnBannerHidden() { UpdateFooterStatus(false); }
    void UpdateFooterStatus(bool bannerShown);

protected:
    void OnEnable() override;
};

} // namespace QM::GamePlay
