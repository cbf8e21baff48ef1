/*
 * Runs the tile offer from reveal to answer. Show plays the entrance and fills in the coin bonus
 * and tile picture; the reveal button then requests a rewarded ad with this panel as its listener.
 * AdHidden grants the tile once the reward is earned, while the cross button rejects it. Both
 * answers close through TileUnlockState.
 */
#include "gameplay/levelend/TileUnlockPanel.h"

#include "gameplay/design/DesignRecords.h"
#include "gameplay/levelend/TileUnlockState.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileType.h"
#include "shell/sound/SoundBanks.h"

#include "engine/Log.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <exception>
#include <string>

namespace QM::GamePlay {

namespace {

constexpr const char* RewardName = "rv_tile_unlock";
constexpr const char* RewardType = "collection";

void SetShown(Engine::Object* o, bool on) {
    if (o) {
        o->SetActive(on);
    }
}

} // namespace

// Looks up the row two below the current GameLevel value, so a value of 12 reads the row for 10. A
// missing list, level or row gives 0.
int32_t TileUnlockPanel::CoinValue() const {
    const Meta::TileUnlockData* row =
        TileUnlockDataList && GameLevel ? TileUnlockDataList->GetTileUnlockDataForLevel(GameLevel->GetValue() - 2)
                                        : nullptr;
    return row ? row->CoinValue : 0;
}

void TileUnlockPanel::OnEnable() {
    if (RevealNowButton && !revealListener_) {
        revealListener_ = RevealNowButton->AddOnClick([this] { OnRVButtonClicked(); });
    }
    if (CrossButton && !crossListener_) {
        crossListener_ = CrossButton->AddOnClick([this] { OnCloseButtonPressed(); });
    }
}

void TileUnlockPanel::OnDisable() {
    if (RevealNowButton && revealListener_) {
        RevealNowButton->RemoveOnClick(revealListener_);
    }
    if (CrossButton && crossListener_) {
        CrossButton->RemoveOnClick(crossListener_);
    }
    revealListener_ = crossListener_ = 0;
}

Engine::Routine TileUnlockPanel::Show(bool isResumed) {
    // The panel may be destroyed while the routine is suspended, so it is reached through a handle
    // that is checked again after each wait; members must not be touched through this after the
    // first co_await.
    Engine::Handle<TileUnlockPanel> self = HandleAs<TileUnlockPanel>();
    if (TileUnlockSound) {
        TileUnlockSound->PlaySound();
    }
    co_await UiPanelInAndOut::Show(isResumed);
    TileUnlockPanel* me = self.Get();
    if (!me) {
        co_return;
    }
    if (me->CoinValueText) {
        me->CoinValueText->SetText("Gives +" + std::to_string(me->CoinValue()) + " <sprite index=0> bonus");
    }
    co_await Engine::WaitSeconds(RevealDelay);
    // The pointer fetched before the delay may be stale by now, so it is resolved again.
    me = self.Get();
    if (!me) {
        co_return;
    }
    if (me->Animator) {
        me->Animator->SetTrigger("Reveal");
    }
    // Uses the same offset as CoinValue, so the picture is replaced only when this level has an
    // unlock row.
    const bool hasRow = me->TileUnlockDataList && me->GameLevel &&
                        me->TileUnlockDataList->GetTileUnlockDataForLevel(me->GameLevel->GetValue() - 2);
    if (hasRow && me->TileImage && me->TileCollectionHub) {
        // A picture that cannot be picked leaves the frame as it is.
        try {
            if (Tiles::TileType* next = me->TileCollectionHub->GetNextRewardedTile()) {
                me->TileImage->SetSprite(next->TileSprite);
            }
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("[WARN][TILEUNLOCK] No next rewarded tile: ") + e.what());
        }
    }
}

void TileUnlockPanel::OnRVButtonClicked() {
    if (!RewardedAd) {
        return;
    }
    Keel::Ads::AdReward reward;
    reward.AdPlacement = PlacementKey ? PlacementKey->GetValue() : std::string();
    reward.RewardName = RewardName;
    reward.RewardType = RewardType;
    reward.RewardAmount = 1;
    // Nothing is granted at this point; the outcome arrives later in AdHidden.
    RewardedAd->Show(reward, this);
}

void TileUnlockPanel::ActionOnClose() {
    if (TileUnlockState) {
        TileUnlockState->Close();
    }
}

void TileUnlockPanel::AdHidden(Keel::Ads::FullScreenAd* /*sender*/, bool earned, const std::string& /*placement*/) {
    // An ad ended without the reward changes nothing, so both buttons remain and the player can
    // try again or decline.
    if (!earned) {
        return;
    }
    if (Animator) {
        Animator->SetTrigger("Collect");
    }
    // Both buttons go before the tile is granted, so neither can be pressed again while the panel
    // closes.
    if (RevealNowButton) {
        SetShown(RevealNowButton->GetObject(), false);
    }
    if (CrossButton) {
        SetShown(CrossButton->GetObject(), false);
    }
    if (TileCollectionHub) {
        TileCollectionHub->RewardedTileUnlocked();
    }
    // Stored before the close request, so code reacting to the close can already read the bonus.
    if (LastTileUnlockCoinValue) {
        LastTileUnlockCoinValue->SetValue(CoinValue());
    }
    ActionOnClose();
}

// Declining leaves LastTileUnlockCoinValue as it was and tells the hub of the rejection after
// requesting the close.
void TileUnlockPanel::OnCloseButtonPressed() {
    ActionOnClose();
    if (TileCollectionHub) {
        TileCollectionHub->RewardedTileRejected();
    }
}

} // namespace QM::GamePlay
