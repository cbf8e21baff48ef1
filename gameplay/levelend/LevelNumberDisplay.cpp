/*
 * Writes the finished level's number and a random line of praise when the component is enabled.
 */
#include "gameplay/levelend/LevelNumberDisplay.h"

#include "engine/Random.h"
#include "engine/ui/Text.h"
#include "gameplay/levelend/AffirmationMessagesLists.h"

#include <string>

namespace QM::GamePlay {

void LevelNumberDisplay::OnEnable() {
    const int level = GameLevel ? GameLevel->GetValue() : 1;
    if (LevelNumberText) {
        // GameLevel has already moved on after a win, so a value of 8 shows "Level 7".
        LevelNumberText->SetText("Level " + std::to_string(level - 1));
    }
    // An empty list offers nothing to pick, so the text stays unchanged.
    if (AffirmationMessage && AffirmationMessagesLists && !AffirmationMessagesLists->LevelCompleteMessages.empty()) {
        const auto& messages = AffirmationMessagesLists->LevelCompleteMessages;
        AffirmationMessage->SetText(
            messages[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(messages.size())))]);
    }
}

} // namespace QM::GamePlay
