#pragma once

#include "core/variables/Variables.h"
#include "engine/Object.h"

#include <string>

namespace Engine {
class Text;
}
namespace QM::Meta {
class JigsawFTUEData;
}

namespace QM::GamePlay {

// The continue button's label: the next level's number, or "Continue" (with "HARD LEVEL" before a fifth level).
class ContinueButton : public Engine::Component {
public:
    Engine::Text* ContinueText = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    bool ShowLevelNumber = false;

    static std::string Label(int gameLevel, bool showLevelNumber);

protected:
    void OnEnable() override;
};

// Which footer buttons the level-complete screen shows: only continue, centred, until the jigsaw may show there.
class LevelCompleteFooterButtons : public Engine::Component {
public:
    QM::Meta::JigsawFTUEData* FtueData = nullptr;
    Engine::Object* HomeButtonRect = nullptr;
    Engine::Object* JigsawButtonRect = nullptr;
    Engine::Object* ContinueButtonRect = nullptr;

    bool ShowsJigsaw() const;

protected:
    void OnEnable() override;
};

} // namespace QM::GamePlay
