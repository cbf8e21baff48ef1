/*
 * Drives the event's menu pages and popups: the events-tab page, the home button, the countdown
 * labels, the invite, the thank-you, the reward list and the warning on quitting a level. They
 * share no state with each other directly; each asks the calendar for its first config when it
 * needs it and does little or nothing if there is none. Progress goes back through flags set on
 * that config. Popups follow a common path: Show scales the panel up and waits for it, buttons set
 * flags and ask a view state to close, and Hide shrinks the panel before it destroys or
 * deactivates the object.
 */
#include "live/liveops/LiveOpsPages.h"

#include "contracts/MicroBattlePassConfig.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBManager.h"
#include "core/variables/Database.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/tiles/TileType.h"
#include "live/liveops/LiveOpsAssets.h"
#include "live/liveops/LiveOpsCalendar.h"
#include "live/liveops/LiveOpsViews.h"
#include "meta/lives/EnergySystem.h"

#include <algorithm>

namespace QM::LiveOps {
namespace {

// The runtime is dereferenced unchecked, so callers test GetRuntime() first.
Engine::TweenSystem& TweensOf(const Engine::Component& c) {
    return Engine::TweenSystem::Of(*c.GetRuntime());
}

// Skips unchanged text, since callers run on each tick or even each frame. A null label is
// allowed, so pages may leave labels unassigned.
void SetText(Engine::Text* text, const std::string& value) {
    if (text && text->GetText() != value) {
        text->SetText(value);
    }
}

void SetActive(Engine::Object* o, bool on) {
    if (o && o->ActiveSelf() != on) {
        o->SetActive(on);
    }
}

// An id of -1 means not hooked. Resetting it lets the next OnEnable hook the button again, and
// makes a second call harmless.
void Unclick(Engine::Button* button, int& id) {
    if (button && id >= 0) {
        button->RemoveOnClick(id);
    }
    id = -1;
}

// A missing config or tile type gives NoSprite, so callers can pass the result of FirstConfig()
// unchecked.
Engine::SpriteId TileSprite(const LiveOpsCollectTileConfig* config) {
    return config && config->_tileType ? config->_tileType->TileSprite : Engine::NoSprite;
}

} // namespace

// ---- Events-tab page ----

void LiveOpsEventTab::OnEnable() {
    // The id check keeps a repeated OnEnable from adding a second listener, which would spend
    // energy twice for one press.
    if (playButton && playId_ < 0) {
        playId_ = playButton->AddOnClick([this] { OnPlayButtonPressed(); });
    }
    if (remindMeButton && remindId_ < 0) {
        remindId_ = remindMeButton->AddOnClick([this] { OnRemindMeButtonPressed(); });
    }
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &LiveOpsEventTab::UpdateTime);
    }
    // Fills the page at once; the subscription alone would leave old text up until the next tick.
    UpdateUIStates();
    UpdateTime();
    if (rewardBar) {
        rewardBar->UpdateTextAndImages(0.8f);
    }
}

void LiveOpsEventTab::OnDisable() {
    Unclick(playButton, playId_);
    Unclick(remindMeButton, remindId_);
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &LiveOpsEventTab::UpdateTime);
    }
}

void LiveOpsEventTab::OnSelected() {
    UpdateUIStates();
    if (rewardBar) {
        rewardBar->UpdateTextAndImages(0.8f);
    }
}

void LiveOpsEventTab::ClearBg() {
    if (bgCanvasGroup) {
        bgCanvasGroup->SetAlpha(0.0f);
    }
}

// 1 fades the background in and -1 fades it out, over one second. Other values are ignored.
void LiveOpsEventTab::FadeBg(int direction) {
    if (!bgCanvasGroup || !GetRuntime() || (direction != -1 && direction != 1)) {
        return;
    }
    Engine::Tweens::Fade(TweensOf(*this), bgCanvasGroup, direction == 1 ? 1.0f : 0.0f, 1.0f);
}

void LiveOpsEventTab::OnRemindMeButtonPressed() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (config && config->baseConfig) {
        config->SetFlag(config->baseConfig->remindMeKey);
    }
    // Swaps the button for the text straight away. UpdateUIStates reaches the same result later
    // from the stored flag.
    EnableRemindMeText();
}

void LiveOpsEventTab::EnableRemindMeText() {
    SetActive(remindMeButtonObject, false);
    SetActive(remindMeText, true);
}

void LiveOpsEventTab::OnPlayButtonPressed() {
    // UseEnergy() both tests and spends, so it must be called once per press. If it fails, or no
    // energy system is set, the player is offered more lives instead.
    if (EnergySystem && EnergySystem->UseEnergy()) {
        if (GotoGame) {
            GotoGame->Invoke();
        }
    } else if (ShowMoreLives) {
        ShowMoreLives->Raise(1);
    }
}

void LiveOpsEventTab::UpdateUIStates() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (!config || !config->baseConfig) {
        return;
    }
    SetText(titleText, config->baseConfig->eventName);
    if (TileImage) {
        TileImage->SetSprite(TileSprite(config));
    }
    // Device time decides the state. The start moment itself still counts as before the event and
    // the end moment still counts as running.
    const DateTime now = ExtensionMethods::DateTimeExtensions::DeviceNow();
    const DateTime start = config->baseConfig->startDate.DateTime;
    const DateTime end = config->baseConfig->endDate.DateTime;
    // Before the start there is nothing to play, so the page offers either the reminder button or
    // the text that confirms it, never both.
    if (now <= start) {
        SetActive(playButtonObject, false);
        SetActive(rewardsObject, false);
        const bool reminded = config->IsRemindMeSet();
        SetActive(remindMeButtonObject, !reminded);
        SetActive(remindMeText, reminded);
    } else if (now <= end) {
        // While the event runs, the reminder gives way to play and rewards. After the end neither
        // branch applies and the objects stay as they were.
        SetActive(playButtonObject, true);
        SetActive(rewardsObject, true);
        SetActive(remindMeButtonObject, false);
        SetActive(remindMeText, false);
    }
}

void LiveOpsEventTab::UpdateTime() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (!config) {
        return;
    }
    const std::string text = EventCountdownText(*config);
    // An empty countdown leaves the last text standing, so the label doesn't go blank.
    if (!text.empty()) {
        SetText(timeText, text);
    }
}

// ---- Home button ----

void LiveOpsMainTab::OnEnable() {
    UpdateTime();
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &LiveOpsMainTab::UpdateTime);
    }
    if (eventRoundBtn && clickId_ < 0) {
        clickId_ = eventRoundBtn->AddOnClick([this] { OnEventRoundButtonPressed(); });
    }
}

void LiveOpsMainTab::OnDisable() {
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &LiveOpsMainTab::UpdateTime);
    }
    Unclick(eventRoundBtn, clickId_);
}

void LiveOpsMainTab::Update(float) {
    // Runs every frame, so the bar follows the event's state without any signal. SetActive leaves
    // objects alone when nothing has changed.
    UpdateUIStates();
    if (rewardBar) {
        rewardBar->UpdateTextAndImages(0.8f);
    }
}

void LiveOpsMainTab::OnEventTabOpen() {
    UpdateUIStates();
    if (rewardBar) {
        rewardBar->UpdateTextAndImages(0.8f);
    }
}

void LiveOpsMainTab::UpdateUIStates() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (!config || !rewardBar) {
        return;
    }
    // The bar is shown only while rewards can still be worked for: not after completion and not in
    // the event's last hours.
    SetActive(rewardBar->GetObject(), !config->HasCompletedEvent() && !config->IsEventInLastHours());
}

void LiveOpsMainTab::UpdateTime() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (!config) {
        return;
    }
    const std::string text = EventCountdownText(*config);
    if (text.empty()) {
        return;
    }
    // The text is built once and shared, so all labels agree to the second.
    for (Engine::Text* t : timeTexts) {
        SetText(t, text);
    }
}

// The invite is opened through its show event: a view that is not open has nothing to show.
void LiveOpsMainTab::OnEventRoundButtonPressed() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (!config) {
        return;
    }
    // The same test that shows the reward bar, so a press opens the invite only in the phase when
    // the bar is visible.
    if (!config->HasCompletedEvent() && !config->IsEventInLastHours()) {
        config->ShowInviteView();
    }
}

// ---- Countdown updater ----

void LiveOpsEventUIUpdater::OnEnable() {
    if (TimeMachineTick) {
        // Updates start with the next tick; unlike the home button, this component doesn't fill
        // its labels on enabling.
        TimeMachineTick->Subscribe(this, &LiveOpsEventUIUpdater::UpdateTime);
    }
}

void LiveOpsEventUIUpdater::OnDisable() {
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &LiveOpsEventUIUpdater::UpdateTime);
    }
}

void LiveOpsEventUIUpdater::UpdateTime() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (!config) {
        return;
    }
    const std::string text = EventCountdownText(*config);
    if (text.empty()) {
        return;
    }
    // Writes one countdown to a list of labels, for places that need the time but no other event
    // state.
    for (Engine::Text* t : timeTexts) {
        SetText(t, text);
    }
}

// ---- Invite ----

LiveOpsCollectTileConfig* LiveOpsInviteView::Config() const {
    return LiveOps ? LiveOps->FirstConfig() : nullptr;
}

void LiveOpsInviteView::OnEnable() {
    if (playButton && playId_ < 0) {
        playId_ = playButton->AddOnClick([this] { OnPlayPressed(); });
    }
    if (closeButton && closeId_ < 0) {
        closeId_ = closeButton->AddOnClick([this] { OnClosePressed(); });
    }
}

void LiveOpsInviteView::OnDisable() {
    Unclick(playButton, playId_);
    Unclick(closeButton, closeId_);
}

// Safe to run again on the same view: the panel scale, texts and button are set each time, while
// Init runs only on the first show.
Engine::Routine LiveOpsInviteView::Show(bool /*isResumed*/) {
    _viewOpened = true;
    LiveOpsCollectTileConfig* config = Config();
    if (panelRect) {
        // Shrunk before activation, so the panel isn't drawn at full size for a frame before it
        // grows.
        panelRect->SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    GetObject()->SetActive(true);
    if (TileImage) {
        TileImage->SetSprite(TileSprite(config));
    }
    // Must be read before Init, which sets the invite flag. Read afterwards, it could no longer
    // tell a first invitation from a return visit.
    const bool accepted = config && config->IsInviteAccepted();
    if (!accepted) {
        PlayInviteSound();
        if (config) {
            // Event variables are reset only while the invite is unaccepted; doing it for an
            // accepted one would wipe the player's progress.
            config->ResetVariables();
        }
    }
    SetText(playButtonText, accepted ? "PLAY" : "START");
    if (playButton) {
        // OnPlayPressed switches the button off, so a view that is shown again must switch it back
        // on.
        playButton->SetInteractable(true);
    }
    if (panelRect && GetRuntime()) {
        Engine::Tweens::Scale(TweensOf(*this), panelRect, 1.0f, 0.6f).SetEase(Engine::Ease::OutBack);
    }
    if (collectTileRewardBar) {
        collectTileRewardBar->UpdateUI();
    }
    // The text is replaced only when updateEventDescription is set; otherwise the label keeps what
    // it had.
    if (updateEventDescription && config && config->eventTile) {
        SetText(descriptionTxt, "Collect<#FFDC00> " + config->eventTile->TileName +
                                    " TILES</color> to win the reward! Complete all steps to win the Grand Prize!");
    }
    // Marked before the call, so Init isn't tried again even if it finds no config.
    if (!_initDone) {
        _initDone = true;
        Init();
    }
    // Matches the 0.6 seconds of the scale tween, so the routine ends when the panel is fully
    // open.
    co_await Engine::WaitSeconds(0.6);
}

Engine::Routine LiveOpsInviteView::Hide(bool shouldDestroy) {
    _viewOpened = false;
    if (panelRect && GetRuntime()) {
        Engine::Tweens::Scale(TweensOf(*this), panelRect, 0.0f, 0.25f).SetEase(Engine::Ease::InBack);
        // Waits as long as the shrink takes. Destroying or deactivating earlier would cut the
        // animation off; without a panel the view goes at once.
        co_await Engine::WaitSeconds(0.25);
    }
    if (shouldDestroy) {
        GetObject()->Destroy();
    } else {
        GetObject()->SetActive(false);
    }
}

void LiveOpsInviteView::Init() {
    LiveOpsCollectTileConfig* config = Config();
    if (!config || !config->baseConfig) {
        return;
    }
    SetText(titleText, config->baseConfig->eventName);
    // Showing the invite is enough to set this flag; the play and close buttons set it again.
    config->SetFlag(config->baseConfig->inviteKey);
}

void LiveOpsInviteView::ShowView() {
    GetObject()->SetActive(true);
}

void LiveOpsInviteView::HideView() {
    // Goes through the view state instead of deactivating the object directly, as ShowView does in
    // the other direction.
    if (InviteState) {
        InviteState->CloseView(UICloseReasons::Home);
    }
}

void LiveOpsInviteView::OnPlayPressed() {
    LiveOpsCollectTileConfig* config = Config();
    if (config && config->baseConfig) {
        config->SetFlag(config->baseConfig->inviteKey);
    }
    if (playButton) {
        // Blocks a second press while the menu change is under way. The next Show enables the
        // button again.
        playButton->SetInteractable(false);
    }
    if (GoToMainMenu) {
        GoToMainMenu->Invoke();
    }
}

void LiveOpsInviteView::OnClosePressed() {
    LiveOpsCollectTileConfig* config = Config();
    if (config && config->baseConfig) {
        // Closing counts like playing as far as the flag goes, so both ways out leave the same
        // state.
        config->SetFlag(config->baseConfig->inviteKey);
    }
    if (InviteState) {
        InviteState->CloseView(UICloseReasons::Home);
    }
}

void LiveOpsInviteView::PlayInviteSound() {
    // With no sound setting assigned, sound counts as on.
    if (Sounds && (!IsSoundEnabled || IsSoundEnabled->GetValue())) {
        Sounds->PlayClip(Sounds->InviteJingle);
    }
}

// ---- Thank-you ----

void LiveOpsThankYouView::OnEnable() {
    if (closeButton && closeId_ < 0) {
        // Both buttons lead to OnClose, which lets only the first press through.
        closeId_ = closeButton->AddOnClick([this] { OnClose(); });
    }
    if (confirmationButton && confirmId_ < 0) {
        confirmId_ = confirmationButton->AddOnClick([this] { OnClose(); });
    }
}

void LiveOpsThankYouView::OnDisable() {
    Unclick(closeButton, closeId_);
    Unclick(confirmationButton, confirmId_);
}

Engine::Routine LiveOpsThankYouView::Show(bool /*isResumed*/) {
    _viewOpened = true;
    GetObject()->SetActive(true);
    if (!_initDone) {
        // Set before Init, so the title and the thank-you flag are handled on the first show only.
        _initDone = true;
        Init();
    }
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (TileImage) {
        TileImage->SetSprite(TileSprite(config));
    }
    if (config) {
        // The view serves two endings, all rewards won or time running out, and the message is
        // chosen anew at each show.
        SetText(messageText, config->HasCompletedEvent() ? "You won every reward of the event. Thank you for playing!"
                                                         : "The event ends soon. Thank you for playing!");
    }
    if (Sounds) {
        Sounds->PlayClip(Sounds->RewardCollect);
    }
    if (panelRect && GetRuntime()) {
        panelRect->SetLocalScale({0.0f, 0.0f, 1.0f});
        Engine::Tweens::Scale(TweensOf(*this), panelRect, 1.0f, 0.6f).SetEase(Engine::Ease::OutBack);
        // The wait belongs to the animation: with no panel or runtime the routine finishes without
        // pausing.
        co_await Engine::WaitSeconds(0.6);
    }
}

Engine::Routine LiveOpsThankYouView::Hide(bool shouldDestroy) {
    _viewOpened = false;
    if (panelRect && GetRuntime()) {
        Engine::Tweens::Scale(TweensOf(*this), panelRect, 0.0f, 0.25f).SetEase(Engine::Ease::InBack);
        // The object must stay alive and active until the 0.25 second shrink has played.
        co_await Engine::WaitSeconds(0.25);
    }
    if (shouldDestroy) {
        GetObject()->Destroy();
    } else {
        GetObject()->SetActive(false);
    }
}

void LiveOpsThankYouView::Init() {
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (!config || !config->baseConfig) {
        return;
    }
    SetText(titleText, config->baseConfig->eventName);
    // The flag is set as soon as the view has been shown, so it holds even if the player never
    // presses a button.
    config->SetFlag(config->baseConfig->thankYouKey);
}

void LiveOpsThankYouView::OnClose() {
    // OnRemove() and CloseView() must run once, though two buttons and quick repeated presses can
    // lead here.
    if (_closed) {
        return;
    }
    _closed = true;
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    if (config && config->baseConfig) {
        // The flag is set first, while the event is still in place; the config isn't touched again
        // after OnRemove().
        config->SetFlag(config->baseConfig->thankYouKey);
        config->OnRemove();
    }
    if (EventEndState) {
        EventEndState->CloseView();
    }
}

// ---- Reward list ----

std::string EventRewardItem::GetRewardName(const Monetization::IAPRewardType* type) const {
    // Types are compared by address, so the row's CoinReward, MagnetReward and UndoReward must be
    // the very objects that the reward data point to.
    if (type && type == CoinReward) {
        return "Coins";
    }
    if (type && type == MagnetReward) {
        return "Magnet";
    }
    if (type && type == UndoReward) {
        return "Undo";
    }
    return "Shuffle";
}

// Fills in content only. Which of the icons and labels are visible is settled by Apply, so both
// are needed for a finished row.
void EventRewardItem::SetItem(Engine::SpriteId rewardSprite, int index, const Monetization::IAPReward& data) {
    _data = data;
    if (rewardIconImage) {
        rewardIconImage->SetSprite(rewardSprite);
    }
    if (rewardIconImageLocked) {
        rewardIconImageLocked->SetSprite(rewardSprite);
    }
    // Coins show the bare number and other rewards a count: 100 coins read "100", 3 magnets read
    // "3X".
    const std::string amount = data.RewardType && data.RewardType == CoinReward ? std::to_string(data.Amount)
                                                                                : std::to_string(data.Amount) + "X";
    // The same amount goes to all three labels because Apply later shows just one of them,
    // depending on the row's look.
    SetText(amountTxt, amount);
    SetText(amountTxtLocked, amount);
    SetText(amountTxtCollected, amount);
    SetText(rewardIndexTxt, std::to_string(index));
    SetText(rewardTitleTxt, GetRewardName(data.RewardType));
}

// Sets every part for every look, so a row can change from any look to any other. Collected shows
// the tick; current shows the fill, the glow and the coloured index; locked shows the lock and its
// own icon and hides the index.
void EventRewardItem::Apply(Look l) {
    look = l;
    const bool collected = l == Look::Collected;
    const bool current = l == Look::Current;
    const bool locked = l == Look::NotCollected;
    SetActive(lockMark, locked);
    SetActive(fillCircle, current);
    if (rewardIndexTxt) {
        SetActive(rewardIndexTxt->GetObject(), !locked);
        rewardIndexTxt->SetColor(current ? selectedColor : Engine::Color::White());
    }
    if (rewardIconImage) {
        SetActive(rewardIconImage->GetObject(), !locked);
    }
    if (rewardIconImageLocked) {
        SetActive(rewardIconImageLocked->GetObject(), locked);
    }
    if (amountTxt) {
        SetActive(amountTxt->GetObject(), current);
    }
    if (amountTxtLocked) {
        SetActive(amountTxtLocked->GetObject(), locked);
    }
    if (amountTxtCollected) {
        SetActive(amountTxtCollected->GetObject(), collected);
    }
    SetActive(collectedTick, collected);
    if (rewardTitleTxt) {
        // A collected row drops its title; current and locked rows keep it.
        SetActive(rewardTitleTxt->GetObject(), !collected);
    }
    SetActive(selectionGlow, current);
}

void EventCollectTileRewardsView::OnEnable() {
    if (closeButton && closeId_ < 0) {
        closeId_ = closeButton->AddOnClick([this] {
            if (EventRewardState) {
                EventRewardState->CloseView();
            }
        });
    }
}

void EventCollectTileRewardsView::OnDisable() {
    Unclick(closeButton, closeId_);
}

void EventCollectTileRewardsView::Rebuild() {
    // The old rows are destroyed before the early return below, so a missing event leaves an empty
    // list and not outdated rows.
    for (EventRewardItem* row : eventRewardItems) {
        row->GetObject()->Destroy();
    }
    eventRewardItems.clear();
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    auto* e = config ? config->EventEntry() : nullptr;
    if (!e || !e->rewards || !MakeRow || !rewardListContainer) {
        return;
    }
    const auto& steps = e->rewards->rewardsList;
    // The index of the step being worked on, counted from 0, which is also the number of steps
    // already collected. With a = 2 and five steps, rows 1 and 2 are collected, row 3 is current
    // and rows 4 and 5 are locked.
    const int a = e->collectedRewardIndex.GetValue();
    for (size_t i = 0; i < steps.size(); ++i) {
        EventRewardItem* row = MakeRow(rewardListContainer);
        if (!row) {
            continue;
        }
        row->GetObject()->SetName("Row" + std::to_string(i + 1));
        // Places the row's middle half a row below its top edge: with a RowHeight of 100 the rows
        // sit at -50, -150, -250.
        row->GetObject()->Rect().anchoredPosition = {0.0f, -RowHeight * (static_cast<float>(i) + 0.5f)};
        row->GetObject()->SetActive(true);
        eventRewardItems.push_back(row);
        const Engine::SpriteId sprite = config->liveOpsRewardLookup
                                            ? config->liveOpsRewardLookup->GetRewardSprite(steps[i].Reward.RewardType)
                                            : Engine::NoSprite;
        // Steps count from 0 but the player sees them from 1.
        row->SetItem(sprite, static_cast<int>(i) + 1, steps[i].Reward);
        const int index = static_cast<int>(i);
        if (index > a) {
            row->SetAsNotCollected();
        } else if (index == a) {
            row->SetAsCurrent();
        } else {
            row->SetAsCollected();
        }
    }
    if (contentRect) {
        // The content must be as tall as all rows together, or the list couldn't scroll to the
        // last one.
        contentRect->Rect().sizeDelta.y = RowHeight * static_cast<float>(steps.size());
    }
}

// Brings the top edge of the row to the list's top edge.
void EventCollectTileRewardsView::SnapToCurrentReward(int index) {
    // Once all steps are collected the index equals the row count, so the list stays where it is.
    if (index < 0 || index >= static_cast<int>(eventRewardItems.size()) || !contentRect) {
        return;
    }
    // With a RowHeight of 100, index 2 moves the content up by 200 and puts the third row at the
    // top.
    contentRect->Rect().anchoredPosition.y = RowHeight * static_cast<float>(index);
}

Engine::Routine EventCollectTileRewardsView::Show(bool /*isResumed*/) {
    Engine::Log::Info("EventRewardView:Show");
    if (collectTileRewardBar) {
        collectTileRewardBar->UpdateUI();
    }
    // Rows are built before the object is activated, so the list never appears with the rows of an
    // earlier visit.
    Rebuild();
    _viewOpened = true;
    if (panelRect) {
        panelRect->SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    GetObject()->SetActive(true);
    if (panelRect && GetRuntime()) {
        Engine::Tweens::Scale(TweensOf(*this), panelRect, 1.0f, 0.6f).SetEase(Engine::Ease::OutBack);
    }
    // Gives the new rows a moment before scrolling. It is real time, so a slowed or stopped time
    // scale doesn't hold it up.
    co_await Engine::WaitRealSeconds(0.2);
    // Looked up again after the wait, because the event may have changed while the routine was
    // suspended.
    LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
    auto* e = config ? config->EventEntry() : nullptr;
    if (e) {
        SnapToCurrentReward(e->collectedRewardIndex.GetValue());
    }
    // With the 0.2 seconds above this makes 0.6, the length of the scale tween at normal time
    // scale.
    co_await Engine::WaitSeconds(0.4);
}

Engine::Routine EventCollectTileRewardsView::Hide(bool shouldDestroy) {
    // Cleared at the start of the closing animation, so the view already counts as closed while it
    // shrinks.
    _viewOpened = false;
    if (panelRect && GetRuntime()) {
        Engine::Tweens::Scale(TweensOf(*this), panelRect, 0.0f, 0.25f).SetEase(Engine::Ease::InBack);
        co_await Engine::WaitSeconds(0.25);
    }
    if (shouldDestroy) {
        GetObject()->Destroy();
    } else {
        GetObject()->SetActive(false);
    }
}

// ---- Quit warning ----

void EventQuitLevel::SetupUI() {
    // Both panels start hidden, so at most one shows, and none is left over from an earlier quit.
    SetActive(LiveOpsContainer, false);
    SetActive(BattlePassContainer, false);
    const bool passRunning = MicroBattlePassConfig && MicroBattlePassConfig->IsEventRunning();
    const bool passDone = passRunning && MicroBattlePassConfig->IsEventCompleted();
    // A running, unfinished battle pass takes priority. The event-tile warning is used only when
    // the pass isn't running or has nothing left to lose.
    if (!passRunning || passDone) {
        LiveOpsCollectTileConfig* config = LiveOps ? LiveOps->FirstConfig() : nullptr;
        auto* e = config ? config->EventEntry() : nullptr;
        if (!config || !e) {
            // With no event either, there is nothing to warn about and both panels stay hidden.
            return;
        }
        SetActive(LiveOpsContainer, true);
        if (TileIcon) {
            TileIcon->SetSprite(TileSprite(config));
        }
        // The tiles collected in this level, which are the ones lost by quitting.
        SetText(TilesCountText, std::to_string(e->inLevelTilesCollected.GetValue()));
        SetText(DescriptionText, "YOU WILL LOSE YOUR <#F7D508>" +
                                     (config->eventTile ? config->eventTile->TileName : std::string()) +
                                     "</color> TILES");
        return;
    }
    char buffer[160];
    // The buffer holds the sentence and the longest int with room to spare. A count of 12 reads
    // "You will lose 12 collected tiles.", and an unassigned counter reads as 0.
    std::snprintf(buffer, sizeof(buffer),
                  "You will lose %d collected tiles.<#ffffff> \nKeep playing to collect rewards!",
                  TilesCollected ? TilesCollected->GetValue() : 0);
    SetText(BattlePassDescriptionText, buffer);
    SetActive(BattlePassContainer, true);
}

} // namespace QM::LiveOps
