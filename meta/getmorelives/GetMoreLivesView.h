#pragma once

#include "contracts/FullScreenAds.h"
#include "core/events/GameEvent.h"
#include "core/ui/UIView.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace Engine {
class Button;
}
namespace QM::Sounds {
class LiveRefillSound;
}

namespace QM::Meta {

class GetMoreLivesFTUE;
class GetMoreLivesHeartAnimation;
class GetMoreLivesRefs;

// The get-more-lives popup: refills the lives to five for coins, for a rewarded video or, once, for free. A refill
// flies the hearts into the small heart, bounces it five times (each bounce adds a life up to five) and closes the
// popup with the reason it was opened with; the close button returns to the screen beneath.
class GetMoreLivesView : public UiPanelInAndOut, public Keel::Ads::IFullScreenAd {
public:
    GetMoreLivesRefs* Refs = nullptr;
    GetMoreLivesFTUE* EnergyRefillFTUE = nullptr;
    std::vector<GetMoreLivesHeartAnimation*> HeartAnimations;
    Engine::Object* SmallHeartRect = nullptr;
    QM::Sounds::LiveRefillSound* RefillSound = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    float pitch = 1.0f;

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    void SetupUI();
    void UpdateTexts();
    void UpdateUI();
    void RefillLives() { StartRefill(); }

    void CoinButtonPressed();
    void RVButtonPressed();
    void FreeRefillButtonPressed();
    void CloseButtonPressed();

    void AdShown(Keel::Ads::FullScreenAd* sender, bool shown, const std::string& placement) override;
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool earned, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd* sender, bool loaded) override;

    bool RefillRunning() const { return _refilling; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddListeners();
    void RemoveListeners();
    void StartRefill();
    Engine::Routine RefillAnimation();
    void HeartBounce();

    Engine::TweenHandle _heartBounceSequence;
    std::vector<std::pair<Engine::Handle<Engine::Button>, int>> _listeners;
    bool _refilling = false;
    int32_t _shownLives = 0;
    static constexpr int32_t RefilledLives = 5;
};

} // namespace QM::Meta
