#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "gameplay/tutorial/TutorialBase.h"

#include <vector>

namespace QM::Tiles {
class Tile;
class TileList;
} // namespace QM::Tiles

namespace QM::Tutorial {

// The first level's guide: a hand leads the player through three taps on fixed tiles of its layout (board
// positions 26, 25 and 24) while every other free tile is untouchable. It runs each time that level is played.
class IntroTutorial : public TutorialBase {
public:
    static constexpr const char* Message = "Tap three <color=#FFD200>Tiles</color> to merge";
    static constexpr int GuidedFirst = 24;
    static constexpr int GuidedLast = 26;

    Tiles::TileList* BoardTiles = nullptr;
    Keel::Variables::String* TutorialText = nullptr;
    // Raised after the text changes, so the HUD types it.
    Keel::Events::GameEvent* TutorialTextChanged = nullptr;
    int32_t LevelToShow = 1;
    Keel::Variables::Int* GameLevel = nullptr;
    // Where the HUD's pointing hand points from (a board point); the HUD shows the hand and the dimming
    // between EnableOverlay and DisableOverlay.
    Vector3Shared* HandPosition = nullptr;
    Keel::Events::GameEvent* EnableOverlay = nullptr;
    Keel::Events::GameEvent* DisableOverlay = nullptr;
    Engine::Vec3 handOffset{-2.5f, 1.5f, 0.0f};

    Engine::Routine Execute() override;

private:
    void MakeFreeTilesUntouchable(std::vector<Engine::Handle<Tiles::Tile>>* collect);
    void PointAt(const Tiles::Tile& tile);
};

// Keeps a HUD object over a point of the board: its anchored position follows the point's place on the canvas.
class BoardPointFollower : public Engine::Component {
public:
    const Vector3Shared* Point = nullptr;

protected:
    void Update(float deltaTime) override;
};

} // namespace QM::Tutorial
