/*
 * Decides when each special placement may appear and which popup it brings. Configure keeps popup
 * names from content and Wire later turns them into pointers, so Wire has to follow Configure.
 * IsValid adds conditions to the base check, and in the offer and refill placements it also fixes
 * the popup that ViewState will return, so it must be called before ViewState. Some methods change
 * counters or saved days when asked, which makes the number and order of calls matter.
 */
#include "monetization/placement/FullScreenPlacements.h"

#include "contracts/MicroBattlePassConfig.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "gameplay/design/WorldMapData.h"
#include "live/dailychallenge/DailyChallengeFullscreenState.h"
#include "monetization/extraslot/ExtraSlotState.h"
#include "monetization/offers/OfferData.h"

#include <algorithm>

namespace QM::Application {
namespace {

// Gives the day number within the month by the device clock; the saved days it is compared with
// hold the same kind of number.
int32_t TodayDayOfMonth() {
    return ExtensionMethods::DateTimeExtensions::DeviceNow().Day();
}

// A flag that is not wired reads as false, so a missing flag never blocks a placement below.
bool On(const Keel::Variables::Bool* flag) {
    return flag && flag->GetValue();
}

} // namespace

// ---- DailyChallengeFullScreenPlacement ----

bool DailyChallengeFullScreenPlacement::IsTriggerLevel(int32_t wonLevel) {
    // Takes the level just won. Levels 30 and 50 match the table, 65 and 75 match the rule below,
    // and 55 and 60 match neither.
    if (std::find(std::begin(LevelTriggers), std::end(LevelTriggers), wonLevel) != std::end(LevelTriggers)) {
        return true;
    }
    return wonLevel > 60 && wonLevel % 5 == 0;
}

// The order of the checks matters, because the second one writes. The day is recorded only if the
// base check passes, but then even on a level that is no trigger.
bool DailyChallengeFullScreenPlacement::IsValid(FullScreenPlacementSource source) {
    return FullScreenPlacement::IsValid(source) && WasDailyChallengeFSPShownToday() && IsValidGameLevel() &&
           (!LastCurrentDate || LastCurrentDate->GetValue() != TodayDayOfMonth());
}

// Changes saved state: on the 14th with 13 stored, the first call stores 14 and returns false, and
// later calls that day return true. Without a popup of the expected type or its saved date, the
// answer is false and nothing is stored.
bool DailyChallengeFullScreenPlacement::WasDailyChallengeFSPShownToday() {
    auto* invitation = dynamic_cast<DailyChallenge::DailyChallengeFullscreenState*>(ViewState());
    if (!invitation || !invitation->DailyChallengeFSPLastShownDate) {
        return false;
    }
    const int32_t today = TodayDayOfMonth();
    if (invitation->DailyChallengeFSPLastShownDate->GetValue() == today) {
        return true;
    }
    // The first look of a day only records the day.
    invitation->DailyChallengeFSPLastShownDate->SetValue(today);
    return false;
}

bool DailyChallengeFullScreenPlacement::IsValidGameLevel() {
    if ((WorldMapData && WorldMapData->IsCurrentZoneCompleted()) || !GameLevel) {
        return false;
    }
    // GameLevel is one past the level just won, so a value of 31 tests level 30.
    return IsTriggerLevel(GameLevel->GetValue() - 1);
}

void DailyChallengeFullScreenPlacement::TestValidGameLevel() const {
    for (int32_t level = 1; level <= 200; ++level) {
        if (IsTriggerLevel(level)) {
            Engine::Log::Info("GameLevel:" + std::to_string(level) + " LevelTriggerValid: True");
        }
    }
}

// ---- ExtraSlotDailyChallengeFullScreenPlacement ----

bool ExtraSlotDailyChallengeFullScreenPlacement::IsValid(FullScreenPlacementSource source) {
    // Either way of unlocking the slot rules the offer out, and so does an expired challenge
    // timer.
    return FullScreenPlacement::IsValid(source) && !On(ExtraSlotUnlockedUsingRV) && !On(ExtraSlotUnlockedUsingIAP) &&
           !On(isDailyChallengeTimerExpired);
}

void ExtraSlotDailyChallengeFullScreenPlacement::Show() {
    FullScreenPlacement::Show();
    if (auto* slot = dynamic_cast<UI::ExtraSlotState*>(ViewState())) {
        // Written on every Show, so a true from an earlier show does not linger in the popup. The
        // count is read after the base Show has run.
        slot->IsPremium = SessionCount == 1 && On(PremiumUser);
    }
}

// ---- ExtraSlotFullScreenPlacement ----

bool ExtraSlotFullScreenPlacement::CanShow(int32_t level, UICloseReasons reason, FullScreenPlacementSource source) {
    // Requests that fail here leave the retry count alone, so only suitable ones move the rhythm
    // below.
    if (source != FullScreenPlacementSource::LevelFailClose || reason != UICloseReasons::Game ||
        On(SlotUnlockedUsingIAP)) {
        return false;
    }
    // Only the latest level is remembered: going from level 12 to 13 and back to 12 starts the
    // count again.
    if (level != _level) {
        _level = level;
        _retryCount = 0;
    }
    // Every call that gets here counts, shown or not. On one level the count runs 0, 1, 2, 3 and
    // the answers are true, false, true, false, so CanShow should be asked once per request.
    const int32_t r = _retryCount;
    _retryCount = r + 1;
    return r % 2 == 0;
}

void ExtraSlotFullScreenPlacement::Show() {
    FullScreenPlacement::Show();
    if (auto* slot = dynamic_cast<UI::ExtraSlotState*>(ViewState())) {
        slot->IsPremium = SessionCount == 1 && On(PremiumUser);
    }
}

// ---- OfferFullScreenPlacement ----

void OfferFullScreenPlacement::Configure(const nlohmann::json& fields) {
    FullScreenPlacement::Configure(fields);
    if (auto it = fields.find("AllOfferStates"); it != fields.end() && it->is_array()) {
        offerStateNames_.clear();
        for (const auto& entry : *it) {
            // An entry that is not text is kept as an empty name, because the position in the list
            // is what selects the popup; dropping it would shift all later ones.
            offerStateNames_.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
        }
    }
}

// Rebuilds the list from the names, so wiring again adds no duplicates. An empty name, or an asset
// that is no popup, becomes null and keeps its position.
void OfferFullScreenPlacement::Wire(const AssetFinder& find) {
    FullScreenPlacement::Wire(find);
    AllOfferStates.clear();
    for (const auto& stateName : offerStateNames_) {
        AllOfferStates.push_back(stateName.empty() ? nullptr : dynamic_cast<UIViewState*>(find(stateName)));
    }
}

// The base State is left out because this placement's ViewState never returns it; one usable popup
// anywhere in the list is enough.
bool OfferFullScreenPlacement::HasSomethingToShow() const {
    return Ad != ShowAd::None ||
           std::any_of(AllOfferStates.begin(), AllOfferStates.end(), [](UIViewState* s) { return s != nullptr; });
}

bool OfferFullScreenPlacement::IsValid(FullScreenPlacementSource source) {
    if (!FullScreenPlacement::IsValid(source)) {
        return false;
    }
    // No time value, or one of zero or less, means the offer is over.
    std::optional<int64_t> t = LimitedOfferTime ? LimitedOfferTime->GetTime() : std::nullopt;
    const bool over = !t || *t <= 0;
    const bool bucket = MicroBattlePassConfig && MicroBattlePassConfig->IsBattlePassBucketAssigned();
    if (over || On(LimitedOfferPurchased) || bucket) {
        // Position 0 belongs to the limited-time offer, so the ladder is shifted by one: a current
        // offer index of 1 selects popup 2, and without StackIAPData it is popup 1.
        _index = (StackIAPData ? StackIAPData->GetCurrentOfferIndex() : 0) + 1;
    } else {
        _index = 0;
    }
    return true;
}

// Returns the popup picked by the last successful IsValid. An index past the list gives null, and
// the placement then runs without a popup.
UIViewState* OfferFullScreenPlacement::ViewState() {
    if (_index < 0 || static_cast<size_t>(_index) >= AllOfferStates.size()) {
        return nullptr;
    }
    return AllOfferStates[static_cast<size_t>(_index)];
}

// ---- PiggyFullScreenPlacement ----

bool PiggyFullScreenPlacement::IsValid(FullScreenPlacementSource source) {
    return FullScreenPlacement::IsValid(source) && IsPiggyBankFull();
}

// ---- RefillPowerupFullScreenPlacement ----

void RefillPowerupFullScreenPlacement::Configure(const nlohmann::json& fields) {
    FullScreenPlacement::Configure(fields);
    Keel::Variables::ReadField(fields, "PiggyViewState", piggyStateName_, name());
}

void RefillPowerupFullScreenPlacement::Wire(const AssetFinder& find) {
    FullScreenPlacement::Wire(find);
    if (!piggyStateName_.empty()) {
        // The cast gives null when the asset is missing or is not a popup.
        PiggyViewState = dynamic_cast<UIViewState*>(find(piggyStateName_));
    }
}

bool RefillPowerupFullScreenPlacement::HasSomethingToShow() const {
    return FullScreenPlacement::HasSomethingToShow() || PiggyViewState != nullptr;
}

bool RefillPowerupFullScreenPlacement::IsValid(FullScreenPlacementSource source) {
    if (On(FirebasePremiumUser) || !FullScreenPlacement::IsValid(source)) {
        return false;
    }
    // The choice is made here and only read in ViewState. Once the piggy bank has been handed out,
    // this stays false for the life of the object.
    _showPiggy = !_piggyShown && IsPiggyBankFull();
    return true;
}

UIViewState* RefillPowerupFullScreenPlacement::ViewState() {
    if (_showPiggy) {
        // Asking for the popup is what marks the piggy bank as shown, so ViewState must not be
        // called just to look. The next successful IsValid then switches back to State.
        _piggyShown = true;
        return PiggyViewState;
    }
    return State;
}

// ---- RemoveAdsFullScreenPlacement ----

void RemoveAdsFullScreenPlacement::Configure(const nlohmann::json& fields) {
    FullScreenPlacement::Configure(fields);
    Keel::Variables::ReadField(fields, "LevelToShowDiscountedAd", LevelToShowDiscountedAd, name());
    Keel::Variables::ReadField(fields, "DiscountedRemoveAdState", discountedStateName_, name());
}

void RemoveAdsFullScreenPlacement::Wire(const AssetFinder& find) {
    FullScreenPlacement::Wire(find);
    if (!discountedStateName_.empty()) {
        DiscountedRemoveAdState = dynamic_cast<UIViewState*>(find(discountedStateName_));
    }
}

// Either form of the popup is enough, since the level decides only later which one is used.
bool RemoveAdsFullScreenPlacement::HasSomethingToShow() const {
    return FullScreenPlacement::HasSomethingToShow() || DiscountedRemoveAdState != nullptr;
}

bool RemoveAdsFullScreenPlacement::IsValid(FullScreenPlacementSource source) {
    // Only the value 1 turns the placement off; any other value, or no variable, leaves it on.
    const bool disabled = DisableRemoveAdsInApp && DisableRemoveAdsInApp->GetValue() == 1;
    return !disabled && FullScreenPlacement::IsValid(source) && !On(RemoveAds) && !On(NoAdsBoosterActive);
}

UIViewState* RemoveAdsFullScreenPlacement::ViewState() {
    // The limit itself is included: with a limit of 40, level 39 gets State and level 40 the
    // discounted popup. Without GameLevel it is State.
    if (GameLevel && GameLevel->GetValue() >= LevelToShowDiscountedAd) {
        return DiscountedRemoveAdState;
    }
    return State;
}

} // namespace QM::Application
