#pragma once

#include "contracts/MainMenuTabType.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"

namespace Engine {
class Text;
}

namespace QM::DailyChallenge {

// The daily-challenge page of the main menu. Until the calendar is built the page shows its locked look below the
// unlock level and an empty calendar frame from it on.
class DailyChallengeTab : public Engine::Component, public QM::Meta::ITab {
public:
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Int* UnlockLevel = nullptr;
    Engine::Object* LockedObject = nullptr;
    Engine::Object* UnlockedObject = nullptr;
    Engine::Text* LockedText = nullptr;

    void InitializeTab() override;
    void OnTabSelected() override {}
    void OnTabDeSelected() override {}
    bool IsUnlocked() const;
};

} // namespace QM::DailyChallenge
