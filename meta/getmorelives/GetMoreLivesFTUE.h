#pragma once

#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

class UIConfig;

namespace QM::Meta {

class GetMoreLivesRefs;

// The one free refill: with no life and the tutorial still due, only the free-refill button shows and the
// screen dims behind the popup.
class GetMoreLivesFTUE : public Engine::Component {
public:
    GetMoreLivesRefs* Refs = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;

    void ShowRefillFTUE();
    void AnimateOverlayFadeIn();
    void AnimateOverlayFadeOut();

protected:
    void OnDisable() override { _ftueOverlayOpacityTween.Kill(); }

private:
    bool TutorialDue() const;
    Engine::TweenHandle _ftueOverlayOpacityTween;
};

} // namespace QM::Meta
