#pragma once

#include "engine/Object.h"

namespace QM::GamePlay {

class GameHudFooter;
class GameHudHeader;

// The frame around the board while a level is played: a header and a footer bar that slide with the level.
class GameHud : public Engine::Component {
public:
    GameHudHeader* Header = nullptr;
    GameHudFooter* Footer = nullptr;

    void Show();
    void Hide();
};

class DailyChallengeGameHud : public GameHud {};

} // namespace QM::GamePlay
