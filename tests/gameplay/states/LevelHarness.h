#pragma once

#include "analytics/AnalyticsSystem.h"
#include "core/AssetDatabase.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/UISystem.h"
#include "gameplay/board/BoardAssets.h"
#include "gameplay/level/LevelAssets.h"
#include "gameplay/states/NormalGameState.h"
#include "platform/IPreferenceStore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
}
namespace QM::Tiles {
class Tile;
}

// A whole main level headless: the runtime and its UI layer, a main camera, the board's and the level's assets on
// the shipped content, the design tables, and the application state machine driven once a frame. A small stand-in
// of the flow controller answers the level's end: a win advances the level, either end drops the save, and the
// dynamic difficulty hears both.
class LevelHarness {
public:
    static constexpr float Dt = 1.0f / 60.0f;

    explicit LevelHarness(Platform::IPreferenceStore& store);
    // On a runtime and UI layer made elsewhere (the front end's); `step` runs one frame there.
    LevelHarness(Platform::IPreferenceStore& store, Engine::Runtime& runtime, Engine::UISystem& ui,
                 const Engine::Resources& resources, std::function<void()> step);
    ~LevelHarness();
    LevelHarness(const LevelHarness&) = delete;
    LevelHarness& operator=(const LevelHarness&) = delete;

    // The first level's guide and the power-up unlock tutorials show (on) or count as seen (off, the default, so a
    // level's set-up ends without the player).
    void SetTutorials(bool on);
    // Enters the main level at `level` (written into the persisted level counter first) and steps until its set-up
    // has run to its end. False when it did not within the frames given.
    bool StartLevel(int level, int maxFrames = 1200);
    // Enters the level as it stands (counter untouched).
    bool EnterLevel(int maxFrames = 1200);
    void Step(int frames = 1);
    bool StepUntil(const std::function<bool()>& done, int maxFrames);

    // The free board tiles that take a tap now.
    std::vector<QM::Tiles::Tile*> FreeTiles() const;
    bool Tap(QM::Tiles::Tile* tile);
    // Plays the board in play to its end with a greedy player that completes the sets the tray holds first.
    // Answers the number of taps, or -1 when the level did not end in a win within the frames given.
    int PlayToWin(int maxFrames = 60 * 600);
    // Plays on (three frames a step) until `done` holds.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 60 * 600);
    void PlayStep();
    // Fills the tray with tiles of different images until the level is lost.
    bool PlayToLoss(int maxFrames = 60 * 120);
    // Taps `taps` tiles the greedy way and lets the tray settle.
    void PlaySome(int taps);
    bool TraySettled() const;
    // A winning order of taps from the board as it stands, or none.
    std::vector<Engine::Handle<QM::Tiles::Tile>> PlanTaps() const;

    // A popup over the level (pauses it) and its close back into the level.
    void OpenPopup();
    void ClosePopup();

    // Board image of each board index still in play, and the tray as board indices in slot order.
    std::vector<std::pair<int, std::string>> BoardPictures() const;
    std::vector<int> TrayIndices() const;

private:
    std::unique_ptr<Engine::Runtime> ownRuntime_;
    std::unique_ptr<Engine::UISystem> ownUi_;
    std::unique_ptr<Engine::Resources> ownResources_;
    std::function<void()> step_;

public:
    Engine::Runtime& runtime;
    Engine::UISystem& ui;
    const Engine::Resources& resources;
    Keel::AssetDatabase db{resources.ContentRoot()};
    Engine::TemplateFactory templates{&runtime};
    QM::Analytics::AnalyticsSystem analytics;
    Keel::Variables::DBInt* gameLevel = nullptr;
    std::unique_ptr<QM::GamePlay::BoardAssets> board;
    std::unique_ptr<QM::GamePlay::LevelAssets> level;
    Keel::StateMachine::FiniteStateMachine fsm;
    Keel::StateMachine::State boot;
    Keel::StateMachine::State popup;
    Keel::StateMachine::Transition toLevel;
    Keel::StateMachine::Transition toPopup;
    Engine::Object* scene = nullptr;
    Engine::Camera* camera = nullptr;

    int wins = 0;
    int losses = 0;
    int starts = 0;
    bool backToMenu = false;

    QM::GamePlay::NormalGameState& State() const { return level->NormalGameState; }

private:
    void Build(Platform::IPreferenceStore& store);
    void OnWin();
    void OnLoss();
    void OnMenu() { backToMenu = true; }
    void OnStart() { ++starts; }

    std::vector<Engine::Handle<QM::Tiles::Tile>> plan_;
    const QM::GamePlay::TileLevel* plannedFor_ = nullptr;
    int planStarts_ = -1;
    int taps_ = 0;
};
