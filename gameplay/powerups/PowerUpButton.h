#pragma once

#include "contracts/FullScreenAds.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"
#include "gameplay/powerups/PowerUp.h"
#include "gameplay/powerups/PowerUpButtonBadgeRefs.h"

#include <string>

namespace Engine {
class Animator;
class Button;
class Image;
class Text;
} // namespace Engine
namespace QM::GamePlay {
class AutoHintSystem;
}
namespace QM::UI {
class ButtonClickAnimationConfig;
class GameEventWithGenericFloaterData;
} // namespace QM::UI
namespace QM::Sounds {
class UISounds;
}

// A power-up's button in the level's footer: shows the stock, the price, "free" or a badge, runs the power-up when
// pressed and, with an empty stock and refill by video on, offers a rewarded video that adds one use and runs it.
class PowerUpButton : public Engine::Component, public QM::GamePlay::PowerUps::IPowerUp, public Keel::Ads::IFullScreenAd {
public:
    static constexpr float ShakeTime = 1.8f;

    QM::GamePlay::PowerUps::PowerUp* PowerUp = nullptr;
    Engine::Button* Button = nullptr;
    Engine::Animator* Animator = nullptr;
    Engine::Color BGColor = Engine::Color::FromRgb(0x9b6bd6);
    Engine::Image* Icon = nullptr;
    Engine::Image* BGImage = nullptr;
    Engine::Object* CoinImageObject = nullptr;
    Engine::Object* CountContainer = nullptr;
    Engine::Object* FreeContainer = nullptr;
    Engine::Text* Count = nullptr;
    Engine::Text* Label = nullptr;
    Engine::Text* PriceLabel = nullptr;
    Keel::Variables::Bool* IsAnyTutorialRunning = nullptr;
    Keel::Variables::Bool* UnlimitedUnlock = nullptr;
    Keel::Variables::DBBool* LevelFTUESeen = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Engine::Object* HintHandShake = nullptr;
    QM::GamePlay::AutoHintSystem* AutoHintSystem = nullptr;
    PowerUpButtonBadgeRefs* BadgeRefs = nullptr;
    PowerUpButtonBadgeRefs::PowerUpState PowerUpState = PowerUpButtonBadgeRefs::PowerUpState::Locked;
    ::PowerUpRewardedAd* PowerUpRewardedAd = nullptr;
    Keel::Variables::Bool* RefillRVEnabled = nullptr;
    Keel::Variables::Bool* FirebasePremiumUser = nullptr;
    // Whether the game server can be reached; an empty stock then offers no video.
    Keel::Variables::Bool* NetworkReachable = nullptr;
    QM::UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    const QM::UI::ButtonClickAnimationConfig* ButtonClickAnimationConfig = nullptr;
    QM::Sounds::UISounds* UISounds = nullptr;

    // The press.
    void Execute();
    void SetupForFree();
    bool IsFree() const override { return _free; }
    // The idle hint on this button: the pointing hand for a while, then the hint clock restarts.
    void ShakePowerUpIcon();
    bool IsShaking() const { return m_shakeTween.IsActive(); }
    void UpdatePowerUpState();
    void UpdatePowerUpButtonBehaviour();

    void AdShown(Keel::Ads::FullScreenAd* /*sender*/, bool /*result*/, const std::string& /*placement*/) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool rewarded, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd* /*sender*/, bool /*result*/) override {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

private:
    int32_t Level() const { return GameLevel ? GameLevel->GetValue() : 1; }
    bool On(const Keel::Variables::Bool* flag) const { return flag && flag->GetValue(); }
    bool Premium() const { return On(FirebasePremiumUser); }
    void OnStockChanged() { UpdatePowerUpState(); }
    void Show(Engine::Object* object, bool on);
    void ShowText(Engine::Text* text, bool on);
    // Text setters that only touch the label when what it shows changes.
    void SetCount(int32_t value);
    void ClearCount();
    void SetLabel(bool name);
    void SetPrice(int32_t cost);

    bool _free = false;
    int _listener = 0;
    bool _subscribed = false;
    Engine::TweenHandle m_shakeTween;
    int32_t _shownCount = -1;
    int8_t _shownLabel = -1;
    int32_t _shownPrice = -1;
    bool _bgTinted = false;
    Engine::Color _bgOriginal = Engine::Color::White();
};
