/*
 * Compares the player's level with the unlock level and switches the page's locked and unlocked
 * objects and the locked text to match.
 */
#include "contracts/DailyChallengeTab.h"

#include "engine/ui/Text.h"

#include <string>

namespace QM::DailyChallenge {

bool DailyChallengeTab::IsUnlocked() const {
    // A missing variable counts as 1, so with neither set 1 >= 1 leaves the page unlocked.
    const int level = GameLevel ? GameLevel->GetValue() : 1;
    const int unlock = UnlockLevel ? UnlockLevel->GetValue() : 1;
    return level >= unlock;
}

void DailyChallengeTab::InitializeTab() {
    const bool unlocked = IsUnlocked();
    if (LockedObject) {
        LockedObject->SetActive(!unlocked);
    }
    if (UnlockedObject) {
        UnlockedObject->SetActive(unlocked);
    }
    if (LockedText) {
        const int unlock = UnlockLevel ? UnlockLevel->GetValue() : 1;
        LockedText->SetText("COMPLETE LEVEL " + std::to_string(unlock) + " TO UNLOCK\n<#F2EF00>DAILY CHALLENGE!");
    }
}

} // namespace QM::DailyChallenge
