/*
 * Declares the components behind the event's screens: an events-tab page, a home-page button, an
 * invite, a closing view, a reward list with its rows, and a panel for quitting a level. They hold
 * raw pointers that start null and are assigned from outside, so a view must be wired before its
 * methods are used. The screens read the event through a LiveOpsCalendar pointer, and the popups
 * share a small interface, which lets a caller ask whether one is open without knowing its class.
 * Work starts from engine hooks such as OnEnable, or from selecting a tab.
 */
#pragma once

#include "contracts/ISpecialEvent.h"
#include "core/inventory/IAPReward.h"
#include "core/ui/UIView.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/DrawList.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
// The members here only hold pointers to these types, so forward declarations are enough. Code
// that calls into them has to include their own headers.
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Engine
namespace Keel::Events {
class GameEvent;
class GameEventWithInt;
} // namespace Keel::Events
namespace Keel::Variables {
class Bool;
class Int;
} // namespace Keel::Variables
namespace QM::Meta {
class EnergySystem;
}
// Declared outside the namespace on purpose: a declaration inside QM::LiveOps would name a
// different type. The views therefore write it as ::UIViewState.
class UIViewState;

namespace QM::LiveOps {

class CollectTileRewardBar;
class CollectTileSmallRewardBar;
class LiveOpsCalendar;
class LiveOpsCollectTileConfig;
class LiveOpsSounds;
class MicroBattlePassConfig;

// The event's page in the events tab: title, tile, countdown, the small bar, and play (or remind me before the
// start).
class LiveOpsEventTab : public Engine::Component, public ISpecialEvent {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    CollectTileSmallRewardBar* rewardBar = nullptr;
    Engine::CanvasGroup* bgCanvasGroup = nullptr;
    // The builder puts this text, the play button and the remind button at the same spot on the
    // card, so only one of the three can be active without overlap.
    Engine::Object* remindMeText = nullptr;
    Engine::Object* rewardsObject = nullptr;
    // This object and the next belong to remindMeButton and playButton. The builder takes them
    // from GetObject(), so both pointers of a pair must keep naming the same button.
    Engine::Object* remindMeButtonObject = nullptr;
    Engine::Object* playButtonObject = nullptr;
    Engine::Button* remindMeButton = nullptr;
    Engine::Button* playButton = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* timeText = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    Keel::Events::GameEvent* GotoGame = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    Keel::Events::GameEventWithInt* ShowMoreLives = nullptr;
    Engine::Image* TileImage = nullptr;

    void OnSelected() override;
    // Leaving the tab goes straight to ClearBg; FadeBg, which needs a direction, is not involved.
    void OnDeSelected() override { ClearBg(); }
    void FadeBg(int direction) override;
    void ClearBg() override;
    void OnRemindMeButtonPressed();
    void EnableRemindMeText();
    void OnPlayButtonPressed();
    void UpdateUIStates();
    void UpdateTime();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int playId_ = -1;
    int remindId_ = -1;
};

// The round event button on the home page with its small bar and countdown.
class LiveOpsMainTab : public Engine::Component, public ISpecialEvent {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    CollectTileSmallRewardBar* rewardBar = nullptr;
    Engine::Button* eventRoundBtn = nullptr;
    // A list, so that one countdown can be written to several labels; the home-page builder adds
    // one.
    std::vector<Engine::Text*> timeTexts;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;

    // Being selected and calling OnEventTabOpen directly take the same path, so work for opening
    // the tab belongs there.
    void OnSelected() override { OnEventTabOpen(); }
    void OnEventTabOpen();
    void UpdateUIStates();
    void UpdateTime();
    void OnEventRoundButtonPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

private:
    int clickId_ = -1;
};

// Keeps the countdown texts of another event view current.
class LiveOpsEventUIUpdater : public Engine::Component {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    std::vector<Engine::Text*> timeTexts;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    void UpdateTime();

protected:
    // Writes the countdown once at the start, so the texts do not wait for a later update to show
    // a value.
    void Start() override { UpdateTime(); }
    void OnEnable() override;
    void OnDisable() override;
};

// The event popups' common face.
class IEventUIView {
public:
    // Virtual, so that a view can be destroyed correctly through a pointer to this interface.
    virtual ~IEventUIView() = default;
    virtual void ShowView() = 0;
    virtual void HideView() = 0;
    virtual bool IsViewOpened() const = 0;
};

// The invite that opens an event window: tile, bar with countdown, START the first time, PLAY after.
class LiveOpsInviteView : public UIView, public IEventUIView {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Button* playButton = nullptr;
    Engine::Button* closeButton = nullptr;
    Engine::Image* TileImage = nullptr;
    CollectTileRewardBar* collectTileRewardBar = nullptr;
    bool updateEventDescription = true;
    Engine::Text* descriptionTxt = nullptr;
    Keel::Variables::Bool* IsSoundEnabled = nullptr;
    LiveOpsSounds* Sounds = nullptr;
    Engine::Object* panelRect = nullptr;
    Engine::Text* playButtonText = nullptr;
    Keel::Events::GameEvent* GoToMainMenu = nullptr;
    ::UIViewState* InviteState = nullptr;

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    void ShowView() override;
    void HideView() override;
    // Answers from the view's own flag, not from whether its object is active, so the flag has to
    // be kept in step with showing and hiding.
    bool IsViewOpened() const override { return _viewOpened; }
    void Init();
    void OnPlayPressed();
    void OnClosePressed();
    void PlayInviteSound();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Const only as far as the view is concerned: the config it returns can still be changed by
    // the caller.
    LiveOpsCollectTileConfig* Config() const;
    bool _viewOpened = false;
    bool _initDone = false;
    int playId_ = -1;
    int closeId_ = -1;
};

// The end-of-event view: shown in the last hours or when every step is won.
class LiveOpsThankYouView : public UIView, public IEventUIView {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* messageText = nullptr;
    Engine::Image* TileImage = nullptr;
    Engine::Button* closeButton = nullptr;
    Engine::Button* confirmationButton = nullptr;
    Engine::Object* panelRect = nullptr;
    ::UIViewState* EventEndState = nullptr;
    LiveOpsSounds* Sounds = nullptr;

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    // Opens nothing: the view opens only through its own state.
    void ShowView() override {}
    // Closing through IEventUIView has no effect either, so a caller must not expect IsViewOpened
    // to turn false after this call.
    void HideView() override {}
    bool IsViewOpened() const override { return _viewOpened; }
    void Init();
    void OnClose();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _viewOpened = false;
    bool _initDone = false;
    bool _closed = false;
    int closeId_ = -1;
    int confirmId_ = -1;
};

// One row of the reward list.
class EventRewardItem : public Engine::Component {
public:
    enum class Look { Collected, Current, NotCollected };
    Engine::Text* amountTxt = nullptr;
    Engine::Text* amountTxtLocked = nullptr;
    // Three labels for the amount, each built with its own colour. The normal and the locked one
    // share a position, so showing both would print one over the other.
    Engine::Text* amountTxtCollected = nullptr;
    Engine::Text* rewardTitleTxt = nullptr;
    Engine::Text* rewardIndexTxt = nullptr;
    Engine::Image* rewardIconImage = nullptr;
    Engine::Image* rewardIconImageLocked = nullptr;
    Engine::Object* lockMark = nullptr;
    Engine::Object* fillCircle = nullptr;
    Engine::Object* collectedTick = nullptr;
    Engine::Object* selectionGlow = nullptr;
    Monetization::IAPRewardType* CoinReward = nullptr;
    Monetization::IAPRewardType* MagnetReward = nullptr;
    Monetization::IAPRewardType* UndoReward = nullptr;
    Monetization::IAPRewardType* ShuffleReward = nullptr;
    // The same RGB value that the row builder gives the glow, there at 0.35 opacity. The two are
    // written separately, so change them together.
    Engine::Color selectedColor = Engine::Color::FromRgb(0xffd34d);
    Monetization::IAPReward _data;
    // This initial value does not touch the row's parts by itself. The builder leaves the glow,
    // the lock and the tick all active, so a new row needs one of the SetAs calls to look right.
    Look look = Look::NotCollected;

    void SetItem(Engine::SpriteId rewardSprite, int index, const Monetization::IAPReward& data);
    std::string GetRewardName(const Monetization::IAPRewardType* type) const;
    // The three setters differ only in the look they pass to Apply, so a rule for showing or
    // hiding a part belongs in Apply.
    void SetAsCollected() { Apply(Look::Collected); }
    void SetAsNotCollected() { Apply(Look::NotCollected); }
    void SetAsCurrent() { Apply(Look::Current); }

private:
    void Apply(Look l);
};

// The list of the event's reward steps, scrolled to the current one.
class EventCollectTileRewardsView : public UIView, public IEventUIView {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    Engine::Button* closeButton = nullptr;
    CollectTileRewardBar* collectTileRewardBar = nullptr;
    // Borrowed pointers: the rows are components on objects under the list container, and become
    // invalid when those objects are destroyed.
    std::vector<EventRewardItem*> eventRewardItems;
    Engine::Object* rewardListContainer = nullptr;
    Engine::Object* panelRect = nullptr;
    Engine::Object* contentRect = nullptr;
    ::UIViewState* EventRewardState = nullptr;
    // Lets the view make rows without knowing how they are built. It must be assigned before it is
    // called, since calling an empty std::function throws.
    std::function<EventRewardItem*(Engine::Object* parent)> MakeRow;
    // A built row is 170 high, so a step of 190 from row to row leaves a gap of 20. Change the two
    // together.
    float RowHeight = 190.0f;

    Engine::Routine Show(bool isResumed) override;
    Engine::Routine Hide(bool shouldDestroy) override;
    void ShowView() override {}
    void HideView() override {}
    bool IsViewOpened() const override { return _viewOpened; }
    void Rebuild();
    void SnapToCurrentReward(int index);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _viewOpened = false;
    int closeId_ = -1;
};

// The event part of the quit-level popup: what the player loses by leaving.
class EventQuitLevel : public Engine::Component {
public:
    LiveOpsCalendar* LiveOps = nullptr;
    // The full name is needed because the member is called the same as its type; with the short
    // name the declaration would change the meaning of that name within the class.
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;
    Engine::Text* BattlePassDescriptionText = nullptr;
    Engine::Object* LiveOpsContainer = nullptr;
    Engine::Object* BattlePassContainer = nullptr;
    Engine::Image* TileIcon = nullptr;
    Engine::Text* TilesCountText = nullptr;
    Engine::Text* DescriptionText = nullptr;
    void SetupUI();

protected:
    // Sets the panel up on every enable instead of once, so it can show different figures each
    // time it appears.
    void OnEnable() override { SetupUI(); }
};

} // namespace QM::LiveOps
