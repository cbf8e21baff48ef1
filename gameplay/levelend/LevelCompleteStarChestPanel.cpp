/*
 * Shows how far the player is into the current chest step and adds newly earned stars to a total
 * that runs on across steps. Enabling the panel first moves any leftover credit into the total and
 * draws the count. SetStarsText later records the finished level's stars, adds the gain and stops
 * the total at the step's requirement, parking the surplus as credit for the next enable. Both
 * paths end in CountRelativelyAttainedStars, which turns running totals into step-relative numbers
 * for ShowCount.
 */
#include "gameplay/levelend/LevelCompleteStarChestPanel.h"

#include "core/variables/ChangeGroup.h"

#include "contracts/ChestSprites.h"
#include "contracts/StarChestModuleData.h"
#include "core/ui/UICloseReasons.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/stars/LevelsPlayedData.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace QM::GamePlay {
namespace {

int32_t Get(const Keel::Variables::Int* v) {
    return v ? v->GetValue() : 0;
}

} // namespace

void LevelCompleteStarChestPanel::OnEnable() {
    if (StarsCollected) {
        StarsCollected->Raise(Get(StarsAttained));
    }
    SetupUI();
}

// Requirements are cumulative, so from the second step on the previous requirement is taken off
// both numbers: with requirements 30 and 70, index 1 and a count of 45 give 15 / 40. Throws when a
// reference is null; SetupUI and SetStarsText catch it.
void LevelCompleteStarChestPanel::CountRelativelyAttainedStars() {
    if (!StarChestModuleData || !StarChestDataIndex || !StarChestStarsCount) {
        throw std::logic_error("the star-chest panel is not wired");
    }
    const int32_t index = StarChestDataIndex->GetValue();
    const int32_t required = StarChestModuleData->StarsRequiredAt(index);
    if (index <= 0) {
        starsCount = StarChestStarsCount->GetValue();
        totalStars = required;
        return;
    }
    const int32_t previous = StarChestModuleData->StarsRequiredAt(index - 1);
    starsCount = StarChestStarsCount->GetValue() - previous;
    totalStars = required - previous;
}

void LevelCompleteStarChestPanel::ShowCount() {
    if (StarsText) {
        StarsText->SetText(std::to_string(starsCount) + " / " + std::to_string(totalStars));
    }
}

void LevelCompleteStarChestPanel::SetupUI() {
    // Crediting the overshoot is one change: the stars move from the credit to the track together.
    Keel::Variables::ChangeGroup change;
    try {
        if (ChestImg && ChestSprites) {
            ChestImg->SetSprite(ChestSprites->GetCurrentChestSprite());
        }
        if (CreditStarsAmount && StarChestStarsCount && CreditStarsAmount->GetValue() > 0) {
            StarChestStarsCount->ApplyChange(CreditStarsAmount->GetValue());
            // Cleared so that enabling the panel again doesn't add the same credit twice.
            CreditStarsAmount->SetValue(0);
        }
        CountRelativelyAttainedStars();
        ShowCount();
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("[WARN][CHEST] Star-chest progress not shown: ") + e.what());
        if (StarsText) {
            StarsText->SetText("0 / 30");
        }
    }
}

void LevelCompleteStarChestPanel::SetStarsText() {
    // The level's best stars, the track's count and the overshoot's credit reach the disk together.
    Keel::Variables::ChangeGroup change;
    // GameLevel already points at the level to play next, so the finished one is one lower.
    const int32_t level = Get(GameLevel) - 1;
    const int32_t stars = Get(StarsAttained);
    if (!levelsPlayedData) {
        Engine::Log::Error("[ERR][STARS] No best-stars record: the stars of level " + std::to_string(level) +
                           " are not kept");
        return;
    }
    if (!levelsPlayedData->CanGiveStars(level, stars)) {
        return;
    }
    // The best-stars record is the player's own progress: it is written before, and whatever becomes of, the
    // chest track's step.
    const int32_t delta = levelsPlayedData->GetDeltaStarsCount(level, stars);
    // The delta is taken first, while the record still holds the earlier best.
    levelsPlayedData->AddLevel(level, stars);
    try {
        if (!StarChestModuleData || !StarChestDataIndex || !StarChestStarsCount) {
            throw std::logic_error("the star-chest panel is not wired");
        }
        const int32_t required = StarChestModuleData->StarsRequiredAt(StarChestDataIndex->GetValue());
        StarChestStarsCount->ApplyChange(delta);
        if (StarChestStarsCount->GetValue() >= required) {
            // With 30 required, 29 held and 3 gained, the count reaches 32: 2 go to the credit and
            // the count is set back to 30. The credit must be computed before the count is capped,
            // or it would be 0.
            if (CreditStarsAmount) {
                CreditStarsAmount->SetValue(StarChestStarsCount->GetValue() - required);
            }
            StarChestStarsCount->SetValue(required);
            if (ShowStarChestOnCompletionEvent) {
                ShowStarChestOnCompletionEvent->Raise(static_cast<int>(UICloseReasons::ResumeGame));
            }
        }
        CountRelativelyAttainedStars();
        ShowCount();
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("[WARN][CHEST] Stars not credited: ") + e.what());
        if (StarsText) {
            StarsText->SetText("0 / 30");
        }
    }
}

} // namespace QM::GamePlay
