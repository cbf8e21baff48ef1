/*
 * Sets up and plays a main level without a window for the tests in this folder. Build connects the
 * store, the scene, the assets and the state machine, in that order, and subscribes to the level's
 * events, whose handlers count wins, losses and starts. The waiting and playing methods step
 * frames and watch those counters, so progress happens only while something calls Step. Play
 * follows a solved tap plan where there is one and falls back on a greedy choice. The preference
 * manager, the routine handler and the random generator are process-wide, so one harness must be
 * gone before another is built.
 */
#include "states/LevelHarness.h"

#include "gameplay/powerups/PowerUpAssets.h"

#include "core/time/RoutineHandler.h"
#include "core/variables/DBManager.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TileType.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/TileTray.h"
#include "states/TapPlanner.h"

#include "engine/Random.h"
#include "engine/ui/Camera.h"

#include <algorithm>
#include <map>

using QM::Tiles::Tile;

// The references are bound to the owned objects, which works because the owning pointers are
// declared before them in the class and members are initialised in declaration order.
LevelHarness::LevelHarness(Platform::IPreferenceStore& store)
    : ownRuntime_(std::make_unique<Engine::Runtime>()), ownUi_(std::make_unique<Engine::UISystem>(*ownRuntime_)),
      ownResources_(std::make_unique<Engine::Resources>(QM_DEFAULT_CONTENT_DIR)), runtime(*ownRuntime_), ui(*ownUi_),
      resources(*ownResources_) {
    Build(store);
}

// The owning pointers stay null here, which is how the destructor tells a borrowed runtime from
// its own.
LevelHarness::LevelHarness(Platform::IPreferenceStore& store, Engine::Runtime& rt, Engine::UISystem& layer,
                           const Engine::Resources& content, std::function<void()> step)
    : step_(std::move(step)), runtime(rt), ui(layer), resources(content) {
    Build(store);
}

void LevelHarness::Build(Platform::IPreferenceStore& store) {
    // The store has to be in place before any variable is created or enabled, so that persisted
    // values such as the level counter come from it.
    Keel::Variables::DBManager::Reset();
    Keel::Variables::DBManager::SetStore(&store);
    CustomUtilities::RoutineHandler::SetRuntime(&runtime);
    // A fixed seed keeps random choices the same from run to run.
    Engine::Random::Seed(1234u);
    scene = runtime.CreateScene("Game");
    runtime.SetActiveScene(scene);
    camera = scene->CreateChild("MainCamera")->AddComponent<Engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(8.0f);
    camera->SetBackgroundColor(Engine::Color::FromRgb(0xdfeccf));
    ui.Layers().Add("Tiles");

    gameLevel = &db.Create<Keel::Variables::DBInt>("GameLevel");
    // The key and the default of 1 are filled in only when the created asset has no key of its
    // own.
    if (gameLevel->Key.empty()) {
        gameLevel->Key = "GameLevel";
        gameLevel->DefaultValue = 1;
    }
    board = std::make_unique<QM::GamePlay::BoardAssets>(db, runtime, templates, &ui.Input(), true);
    level = std::make_unique<QM::GamePlay::LevelAssets>(db, runtime, templates, resources, *board, &analytics, true);
    // Enabling comes after both asset groups have been created in the database, so that it covers
    // them as well as the level counter.
    db.EnableAll();
    board->TileCollectionHub.Initialize();
    level->LoadDesignTables();
    SetTutorials(false);

    level->LevelComplete.Subscribe(this, &LevelHarness::OnWin);
    level->LevelFail.Subscribe(this, &LevelHarness::OnLoss);
    level->GotoMainMenu.Subscribe(this, &LevelHarness::OnMenu);
    level->GameStateStart.Subscribe(this, &LevelHarness::OnStart);

    boot.SetName("Boot");
    popup.SetName("Popup");
    // With this set, opening the popup pauses the level beneath it instead of ending it, so
    // ClosePopup can return to the same board.
    popup.PausesPreviousState = true;
    toLevel.ToState = &level->NormalGameState;
    toPopup.ToState = &popup;
    fsm.BootState = &boot;
    // The machine's tick runs as a routine on the persistent host, not on the game scene. One
    // frame is stepped at once, before a test can ask for a transition.
    runtime.Routines().Start(fsm.Tick(), runtime.PersistentHost());
    Step(1);
}

LevelHarness::~LevelHarness() {
    // Routines stop before the scenes go, so that none runs on objects being unloaded. This and
    // the unloading cover the whole runtime, also when it was borrowed.
    runtime.Routines().StopAll();
    // Scenes are unloaded from the highest index down, so the indices still to be visited do not
    // shift.
    for (size_t i = runtime.SceneCount(); i > 0; --i) {
        runtime.UnloadScene(runtime.SceneAt(i - 1));
    }
    // Only an owned runtime gets a last frame after the unloading; for a borrowed one the `step`
    // callback is not called.
    if (ownRuntime_) {
        runtime.Step(Dt);
    }
    CustomUtilities::RoutineHandler::SetRuntime(nullptr);
    Keel::Variables::DBManager::Reset();
}

void LevelHarness::OnWin() {
    ++wins;
    // Advancing the counter makes the next EnterLevel play the following level; a loss leaves it
    // alone, so the same level is entered again.
    gameLevel->ApplyChange(1);
    level->DynamicDifficultyInt.LevelComplete();
    level->NormalGameState.RemoveExistingSavedGame();
}

void LevelHarness::OnLoss() {
    ++losses;
    level->DynamicDifficultyInt.LevelFail();
    level->NormalGameState.RemoveExistingSavedGame();
}

void LevelHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (step_) {
            step_();
        } else {
            runtime.Step(Dt);
        }
    }
}

// The condition is asked before each frame and once more after the last, so it can hold at once
// without a step, and a limit of zero still gives it one chance.
bool LevelHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Step(1);
    }
    return done();
}

bool LevelHarness::EnterLevel(int maxFrames) {
    // The state leaves its previous visit first, so wait for this visit's start rather than the last one's.
    const int before = starts;
    backToMenu = false;
    fsm.Transition(&toLevel);
    // Ready needs a start counted after this call, a finished set-up and a finished board
    // animation. The wait also ends when the level sends the player back to the menu, which
    // answers false without using up the frames.
    auto ready = [this, before] {
        const QM::GamePlay::TileLevel* board = State().LevelObject();
        return starts > before && State().IsLevelReady() && board && board->IsAnimationDone;
    };
    return StepUntil([&] { return ready() || backToMenu; }, maxFrames) && !backToMenu;
}

void LevelHarness::SetTutorials(bool on) {
    if (auto* intro = db.Find<Keel::Variables::Int>("IntroTutorialLevel")) {
        intro->SetValue(on ? 1 : 0);
    }
    if (level && level->PowerUps) {
        // These flags record that a tutorial was already shown, so they take the opposite of `on`.
        level->PowerUps->UndoFTUEShown.SetValue(!on);
        level->PowerUps->MagnetFTUEShown.SetValue(!on);
        level->PowerUps->ShuffleFTUEShown.SetValue(!on);
    }
}

bool LevelHarness::StartLevel(int levelNumber, int maxFrames) {
    gameLevel->SetValue(levelNumber);
    return EnterLevel(maxFrames);
}

std::vector<Tile*> LevelHarness::FreeTiles() const {
    std::vector<Tile*> free;
    for (Tile* t : board->BoardTiles.list) {
        auto state = t->StatePtr();
        if (state && state->IsOnBoard() && !t->HasOverLappingTiles() && !state->IsInTray()) {
            free.push_back(t);
        }
    }
    return free;
}

// The tray is compared before and after the touch, so a touch that adds nothing to it answers
// false. The callers use that to decide whether a planned tile is done with.
bool LevelHarness::Tap(Tile* tile) {
    const size_t before = board->TrayTiles.Count();
    tile->TouchBegan();
    return board->TrayTiles.Count() > before;
}

// An empty tray counts as settled. A tile without a state, or one that cannot merge yet, keeps the
// answer false.
bool LevelHarness::TraySettled() const {
    for (Tile* t : board->TrayTiles.list) {
        auto state = t->StatePtr();
        if (!state || !state->CanMerge()) {
            return false;
        }
    }
    return true;
}

namespace {

// The greedy choice: finish a set the tray holds, else take an image with enough free tiles, else the tile that
// frees the most.
Tile* Choose(const std::vector<Tile*>& free, const QM::Tiles::TileList& tray, int remainingSlots) {
    std::map<const QM::Tiles::TileType*, int> inTray, onBoard;
    for (Tile* t : tray.list) {
        ++inTray[t->GetTileType()];
    }
    for (Tile* t : free) {
        ++onBoard[t->GetTileType()];
    }
    Tile* best = nullptr;
    int bestScore = -1000;
    for (Tile* t : free) {
        // Whole sets in the tray are taken out of the count: four tiles of an image count as one
        // held.
        const int held = inTray[t->GetTileType()] % 3;
        const int avail = onBoard[t->GetTileType()];
        int score = 0;
        // Two held and one free score 120, none held and three free score 100, and one held with
        // one free scores 60. The number of tiles from AllOverlappingTiles is then added.
        if (held + avail >= 3) {
            score = 100 + held * 10;
        } else if (held > 0) {
            score = 50 + held * 10;
        } else {
            score = avail * 5;
        }
        // With two slots or fewer, starting something that cannot be completed is heavily
        // penalised. The lowest score is 5 - 200 = -195, still above the initial -1000, so a list
        // that is not empty always yields a tile.
        if (remainingSlots <= 2 && held + avail < 3) {
            score -= 200;
        }
        score += static_cast<int>(t->AllOverlappingTiles.size());
        if (score > bestScore) {
            bestScore = score;
            best = t;
        }
    }
    return best;
}

} // namespace

void LevelHarness::PlaySome(int taps) {
    for (int i = 0; i < taps; ++i) {
        // Waiting for the tray first keeps the count of slots and held images from being read in
        // the middle of a move. After 600 frames play goes on regardless.
        StepUntil([this] { return TraySettled(); }, 600);
        std::vector<Tile*> free = FreeTiles();
        if (free.empty()) {
            return;
        }
        Tap(Choose(free, board->TrayTiles, board->Tray.GetRemainingSlots()));
        Step(4);
    }
    StepUntil([this] { return TraySettled(); }, 600);
    Step(30);
}

// Reduces the board to numbers for the planner: an image id per tile, whether it is already taken,
// and the indices of the tiles covering it. The solved order is turned back into handles, so the
// plan can outlive tiles that are destroyed meanwhile. An empty result means that no order was
// found or no tap is needed.
std::vector<Engine::Handle<Tile>> LevelHarness::PlanTaps() const {
    std::vector<Tile*> tiles = board->BoardTiles.list;
    std::map<const QM::Tiles::TileType*, int> ids;
    std::vector<TapPlanner::Tile> model(tiles.size());
    std::vector<int> tray;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // `ids.size()` is evaluated before the insertion, so a new image gets the next free
        // number, from 0 up, and a known one keeps its own.
        auto it = ids.emplace(tiles[i]->GetTileType(), static_cast<int>(ids.size())).first;
        model[i].image = it->second;
        auto state = tiles[i]->StatePtr();
        model[i].taken = !state || !state->IsOnBoard();
        for (const Tile* cover : tiles[i]->OverLappingTiles()) {
            auto at = std::find(tiles.begin(), tiles.end(), cover);
            if (at != tiles.end()) {
                model[i].coveredBy.push_back(static_cast<int>(at - tiles.begin()));
            }
        }
    }
    tray.assign(ids.size(), 0);
    for (const Tile* t : board->TrayTiles.list) {
        auto state = t->StatePtr();
        // Merging tiles are left out, as their set is already complete. The rest are counted
        // modulo three: two of an image give 2, and a third brings it back to 0.
        if (state && !state->IsMerging()) {
            int& c = tray[static_cast<size_t>(ids[t->GetTileType()])];
            c = (c + 1) % 3;
        }
    }
    std::vector<Engine::Handle<Tile>> plan;
    TapPlanner planner(model, tray, board->TrayLimit.GetValue());
    if (auto order = planner.Solve()) {
        for (int i : *order) {
            plan.push_back(tiles[static_cast<size_t>(i)]->HandleAs<Tile>());
        }
    }
    return plan;
}

void LevelHarness::PlayStep() {
    const QM::GamePlay::TileLevel* levelObject = State().LevelObject();
    if (!State().IsLevelReady() || !levelObject || !levelObject->IsAnimationDone || State().FailReported()) {
        Step(3);
        return;
    }
    // The start counter is compared as well as the pointer, because a new visit could place its
    // level object at the address of the old one.
    if (levelObject != plannedFor_ || planStarts_ != starts) {
        plan_ = PlanTaps();
        plannedFor_ = levelObject;
        planStarts_ = starts;
    }
    // Entries whose tile is gone or has left the board are dropped, so the front is always a tile
    // that can still be taken.
    while (!plan_.empty() &&
           (!plan_.front() || !plan_.front()->StatePtr() || !plan_.front()->StatePtr()->IsOnBoard())) {
        plan_.erase(plan_.begin());
    }
    if (!plan_.empty()) {
        Tile* next = plan_.front().Get();
        // A tile that is still covered or refuses the tap stays at the front and is tried again on
        // the next call, which keeps the planned order.
        if (!next->HasOverLappingTiles() && Tap(next)) {
            plan_.erase(plan_.begin());
            ++taps_;
        }
    } else if (board->Tray.GetRemainingSlots() > 0) {
        std::vector<Tile*> free = FreeTiles();
        if (!free.empty() && Tap(Choose(free, board->TrayTiles, board->Tray.GetRemainingSlots()))) {
            ++taps_;
        }
    }
    Step(3);
}

int LevelHarness::PlayToWin(int maxFrames) {
    const int startWins = wins;
    const int startLosses = losses;
    const int startTaps = taps_;
    // The count goes up by three because PlayStep always steps three frames. A loss ends the loop
    // too, and then the answer is -1.
    for (int frames = 0; frames < maxFrames && wins == startWins && losses == startLosses; frames += 3) {
        PlayStep();
    }
    return wins > startWins ? taps_ - startTaps : -1;
}

bool LevelHarness::PlayUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frames = 0; frames < maxFrames; frames += 3) {
        if (done()) {
            return true;
        }
        PlayStep();
    }
    return done();
}

bool LevelHarness::PlayToLoss(int maxFrames) {
    const int startLosses = losses;
    int frames = 0;
    while (frames < maxFrames && losses == startLosses) {
        std::map<const QM::Tiles::TileType*, int> inTray;
        for (Tile* t : board->TrayTiles.list) {
            ++inTray[t->GetTileType()];
        }
        if (board->Tray.GetRemainingSlots() > 0) {
            for (Tile* t : FreeTiles()) {
                // An image with two tiles in the tray is skipped, because a third would complete a
                // set and free slots. Once the tray is full the loop just steps until the loss is
                // reported.
                if (inTray[t->GetTileType()] < 2) {
                    Tap(t);
                    break;
                }
            }
        }
        Step(3);
        frames += 3;
    }
    return losses > startLosses;
}

void LevelHarness::OpenPopup() {
    fsm.Transition(&toPopup);
    Step(2);
}

void LevelHarness::ClosePopup() {
    fsm.ShouldResumePreviousState();
    Step(2);
}

std::vector<std::pair<int, std::string>> LevelHarness::BoardPictures() const {
    std::vector<std::pair<int, std::string>> out;
    for (Tile* t : board->BoardTiles.list) {
        const QM::Tiles::TileType* type = t->GetTileType();
        out.emplace_back(t->BoardIndex(),
                         type ? std::to_string(type->CollectionIndex) + ":" + std::to_string(type->TileIndex)
                              : std::string("none"));
    }
    // Sorting by board index makes two boards comparable whatever order their tile lists are in.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> LevelHarness::TrayIndices() const {
    std::vector<int> out;
    for (const Tile* t : board->TrayTiles.list) {
        out.push_back(t->BoardIndex());
    }
    return out;
}
