/*
 * Declares a prize popup made of two concentric twelve-segment rings. The controller component
 * draws a prize for the outer ring and a multiplier for the inner one, turns the rings, and keeps
 * the drawn result in its own fields until the reward is claimed. It reaches rings, widgets,
 * counters, events and timer through raw pointers that start null and are wired in from outside.
 * The popup state and the controller point at each other, which lets a back key press travel from
 * the state to the controller. The cooldown component and the panel's show and hide routines stay
 * separate from the draw.
 */
#pragma once

#include "contracts/FullScreenAds.h"
#include "contracts/SpinWheelTimer.h"
#include "core/helpers/DateTime.h"
#include "core/ui/UIView.h"
#include "core/ui/UIViewState.h"
#include "engine/Object.h"
#include "engine/render/DrawList.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine
namespace Keel::Events {
class GameEvent;
}
namespace Keel::Variables {
class Bool;
class DBBool;
class String;
} // namespace Keel::Variables
namespace QM::Inventory {
class Coin;
class DBPowerUp;
} // namespace QM::Inventory
namespace QM::Sounds {
class SpinWheelSounds;
}

namespace QM::SpinWheel {

// Declared ahead because the controller stores a pointer to it, while the state's inline
// CheckForCloseView calls into the controller and so has to be defined after it.
class SpinWheelState;

// The cooldown between spins of a premium player (counted from midnight at every launch).
class SpinWheelCooldown : public ::SpinWheelTimer {
public:
    int CooldownTimer = 300;
    Keel::Variables::Bool* PremiumUser = nullptr;
    ExtensionMethods::DateTime PreviousDateTime;

    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;
    bool CoolDownActive() const override;
    void SetPreviousTimer();
    std::string GetTimerLeft() const override;
    int GetCoolDownTime() const;
};

// One ring of twelve segments; it turns towards a segment in a given time and direction.
class SpinWheel : public Engine::Component {
public:
    int Segments = 12;
    float timeDuration = 4.0f;
    int spinDirection = 1;
    int itemIndex = 0;
    // All three candidates are ease-out curves, so whichever one is used the ring starts fast and
    // slows into its stop.
    std::vector<Engine::Ease> animationCurves{Engine::Ease::OutCubic, Engine::Ease::OutQuart, Engine::Ease::OutQuint};

    bool Spinning() const { return spinning_; }
    // Uses the ring's own duration and direction, so a caller that knows just the stopping segment
    // gets the turn this ring was set up with.
    void SpinTheWheel(int stoppingIndex) { SpinTheWheel(timeDuration, stoppingIndex, spinDirection); }
    void SpinTheWheel(float spinTime, int stoppingIndex, int direction);
    // Twelve segments give 30 degrees each. Segments must not be zero, and the template places its
    // artwork at a fixed 30 degree step, so changing Segments alone would move the stops away from
    // the drawn segments.
    float AnglePerItem() const { return 360.0f / static_cast<float>(Segments); }

protected:
    void Update(float deltaTime) override;

private:
    // The turn in progress is kept apart from the public settings above, because SpinTheWheel can
    // be given a time and direction that differ from them.
    bool spinning_ = false;
    float elapsed_ = 0.0f;
    float time_ = 0.0f;
    float start_ = 0.0f;
    float span_ = 0.0f;
    int direction_ = 1;
    Engine::Ease curve_ = Engine::Ease::OutCubic;
};

// The popup's controller: draw, spin (free the first time, by video after), claim once, close back to the level.
class SpinWheelSystem : public Engine::Component, public Keel::Ads::IFullScreenAd {
public:
    SpinWheel* OuterSpinWheel = nullptr;
    SpinWheel* InnerSpinWheel = nullptr;
    Keel::Variables::DBBool* SpinWheelTutorial = nullptr;
    Engine::Object* TutorialHand = nullptr;
    Engine::Text* PlayButtonAdText = nullptr;
    Engine::Button* PlayButton = nullptr;
    Engine::Button* CloseButton = nullptr;
    Engine::Button* ClaimRewardButton = nullptr;
    Engine::Object* CollectionParticlesObject = nullptr;
    Engine::Object* SpinReward = nullptr;
    Engine::Object* WheelsObject = nullptr;
    // Filled by position, so whoever fills it must keep exactly this order; a swapped pair would
    // still compile and show the wrong picture.
    std::array<Engine::SpriteId, 4> Icons{}; // Hint, Undo, Shuffle, Coin
    Engine::Image* RewardIcon = nullptr;
    Engine::Text* RewardText = nullptr;
    Engine::Object* RewardImageTransform = nullptr;
    Inventory::DBPowerUp* HintCount = nullptr;
    Inventory::DBPowerUp* ShuffleCount = nullptr;
    Inventory::DBPowerUp* UndoCount = nullptr;
    Inventory::Coin* CoinsCount = nullptr;
    Sounds::SpinWheelSounds* Sounds = nullptr;
    Keel::Events::GameEvent* SpinWheelUsed = nullptr;
    Keel::Events::GameEvent* SpinWheelRvPressed = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    SpinWheelState* State = nullptr;
    SpinWheelCooldown* Timer = nullptr;

    // Segment 0 is a valid result, so -1 stands for nothing drawn yet.
    int outerIndex = -1;
    int innerIndex = -1;
    // One is the neutral factor: until a multiplier is drawn it leaves an amount unchanged.
    int selectedRewardMultiplier = 1;
    std::string selectedRewardName;
    bool hasStartedSpinning = false;
    bool hasSpun = false;
    bool canPressBackbutton = true;

    // Both tables are indexed by segment number. The template prints the inner labels straight
    // from InnerPrizes, but the outer icons are a separate list there, so a change to OuterPrizes
    // must be repeated in the template.
    static const std::array<const char*, 12> OuterPrizes;
    static const std::array<int, 12> InnerPrizes;
    // The bands of the two draws for a value r in [0, 1]; the segment is then a uniform pick in the band.
    static std::vector<int> RewardBand(float r, std::string& name);
    // Takes the random value as an argument and needs no instance, so a given r can be passed in
    // directly and its band examined without a random source.
    static std::vector<int> MultiplierBand(float r, int& multiplier);
    int RewardAmount() const;

    void ShowSpinRV();
    void SpinRandom();
    void Spin(int inner, int outer);
    int GetOuterWheelIndexOnProbability();
    int GetInnerWheelIndexOnProbability();
    void SetRewardIconAndText();
    void ClaimRewardButtonPressed();
    void CloseButtonPressed();
    void CheckForCloseView();

    void AdShown(Keel::Ads::FullScreenAd*, bool, const std::string&) override {}
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool watched, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd*, bool) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

private:
    void CheckForCompletion();
    bool Tutorial() const;
    // These start at -1, meaning no click listener is held yet.
    int playId_ = -1, closeId_ = -1, claimId_ = -1;
    Engine::TweenHandle rewardCollectionTweenSequence_;
};

// The spin wheel's popup state: the back key closes or claims through the controller.
class SpinWheelState : public UIViewState {
public:
    Keel::Variables::DBBool* SpinWheelTutorial = nullptr;
    bool IsSpinning = false;
    SpinWheelSystem* spinWheelSystem = nullptr;
    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    // Forwards to the controller and does nothing while no controller is attached.
    void CheckForCloseView() {
        if (spinWheelSystem) {
            spinWheelSystem->CheckForCloseView();
        }
    }
};

// The popup's panel: scales in and out.
class SpinWheelView : public UIView {
public:
    Engine::Object* Panel = nullptr;
    // Both are coroutines, so the scaling can spread over several frames while the caller waits
    // for the routine to end.
    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
};

} // namespace QM::SpinWheel
