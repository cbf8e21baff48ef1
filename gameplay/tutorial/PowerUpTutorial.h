#pragma once

#include "core/variables/DBVariables.h"
#include "engine/Handle.h"
#include "gameplay/tutorial/TutorialBase.h"

#include <vector>

class PowerUpButton;

namespace Engine {
class Animator;
class Button;
} // namespace Engine
namespace QM::GamePlay::PowerUps {
class PowerUp;
}
namespace QM::Tiles {
class Tile;
class TileList;
} // namespace QM::Tiles

namespace QM::Tutorial {

class AutoTypeText;

// The unlock tutorial of a power-up, on its unlock level: dims the board, lifts the button above the dimming,
// types the power-up's message and waits for the press, whose use is free for the rest of the level.
class PowerUpTutorial : public TutorialBase {
public:
    static constexpr const char* UnlockTrigger = "Unlock";

    Engine::Button* Button = nullptr;
    Engine::Animator* ButtonAnimator = nullptr;
    Engine::Object* Overlay = nullptr;
    Engine::Object* HandPointer = nullptr;
    Engine::Object* TextBgObject = nullptr;
    // Where the button is drawn above the overlay while the tutorial shows; it takes the footer's place.
    Engine::Object* Spotlight = nullptr;
    AutoTypeText* DescriptionText = nullptr;
    Tiles::TileList* BoardTiles = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::DBBool* SeenFlag = nullptr;
    GamePlay::PowerUps::PowerUp* PowerUp = nullptr;
    ::PowerUpButton* PowerUpButton = nullptr;
    bool IsButtonPressed = false;

    Engine::Routine Execute() override;
    void PostTutorialSetup() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    int32_t Level() const;
    int32_t UnlockLevel() const;
    bool Seen() const { return SeenFlag && SeenFlag->GetValue(); }
    void EnableButton();
    void ShowSpotlight();
    void EndSpotlight();
    Engine::Routine WaitForPress(float firstWait);

private:
    int listener_ = 0;
    bool showing_ = false;
    Engine::Handle<Engine::Object> previousParent_;
    int previousIndex_ = -1;
    std::vector<Engine::Handle<Tiles::Tile>> untouchable_;
};

class MagnetTutorial final : public PowerUpTutorial {};
class ShuffleTutorial final : public PowerUpTutorial {};

// The undo's tutorial first taps a tile itself, so that the tray holds something to undo.
class UndoTutorial final : public PowerUpTutorial {
public:
    Engine::Routine Execute() override;

private:
    void TapLastPlainTile();
};

} // namespace QM::Tutorial
