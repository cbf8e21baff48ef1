#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"

namespace Engine {
class Text;
}

namespace QM::GamePlay {

class AffirmationMessagesLists;

// "Level n" for the level just won and a random line of praise.
class LevelNumberDisplay : public Engine::Component {
public:
    Keel::Variables::Int* GameLevel = nullptr;
    Engine::Text* LevelNumberText = nullptr;
    Engine::Text* AffirmationMessage = nullptr;
    QM::GamePlay::AffirmationMessagesLists* AffirmationMessagesLists = nullptr;

protected:
    void OnEnable() override;
};

} // namespace QM::GamePlay
