/*
 * Plays a main level as a chain of boards: up to two cascade boards, then the main board, each
 * with its own layout and difficulty. Execute builds the first board and either deals it fresh or
 * restores it from the save; TileCollected notices an emptied board and either loads the next one
 * or declares the win. CompletedCascadeIndex counts finished boards and decides the difficulty,
 * while CurrentCascadeIndex picks the layout and moves on as a board is generated. The save holds
 * one board in terms of board indices, so it is dropped as soon as that board is finished.
 */
#include "gameplay/states/NormalGameState.h"

#include "core/variables/ChangeGroup.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/AnalyticsTracker.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/difficulty/LevelConfigOverride.h"
#include "gameplay/hint/AutoHintSystem.h"
#include "gameplay/hud/NormalGameHud.h"
#include "gameplay/layouts/LayoutTileGeneration.h"
#include "gameplay/layouts/TileLayer.h"
#include "gameplay/save/NormalStateSave.h"
#include "gameplay/save/SaveSystem.h"
#include "gameplay/stars/LevelProgressImplementation.h"
#include "gameplay/states/LevelCascadeInfo.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileConnectedAnimation.h"
#include "gameplay/tiles/TileHintEffect.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TileRef.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/TileTray.h"
#include "gameplay/trayview/TileTrayView.h"
#include "gameplay/tutorial/TutorialBase.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

#include <algorithm>

namespace QM::GamePlay {

using Tiles::Tile;

namespace {

void Raise(Keel::Events::GameEvent* event) {
    if (event) {
        event->Invoke();
    }
}

// One tutorial's routine to its end; none when the component is missing.
Engine::Routine RunTutorial(QM::Tutorial::TutorialBase* tutorial) {
    if (tutorial) {
        co_await tutorial->Execute();
    }
}

std::string OrDefaultLayout(const std::string& name) {
    return name == "-1" ? LevelCascadeInfo::DefaultLayout : name;
}

} // namespace

// Relies on _cascadeLevel, which Execute and LoadState look up for the current level. Null means
// that the level has no cascade boards.
const Meta::LevelCascadeData* NormalGameState::CascadeRow() const {
    if (!LevelCascadeDataList || _cascadeLevel < 0) {
        return nullptr;
    }
    return LevelCascadeDataList->Find(_cascadeLevel);
}

Engine::Routine NormalGameState::Init(Keel::StateMachine::IState* listener) {
    _levelReady = false;
    co_await GameState::Init(listener);
    if (AutoHintSystem) {
        AutoHintSystem->ResetAutoHintTimer(false);
    }
}

Engine::Routine NormalGameState::Execute() {
    co_await GameState::Execute();
    // Stays false until the tutorials have ended, and also when no board could be built and the
    // method leaves early.
    _levelReady = false;
    if (CornerButtonsStatus) {
        CornerButtonsStatus->SetValue(true);
    }
    _cascadeLevel = LevelCascadeDataList ? LevelCascadeDataList->GetCascadeKeyForLevel(Level()) : -1;
    // The parent has to be known before the tray, HUD and board are created, since they are placed
    // by it.
    ResolveLevelParent();
    if (Tray) {
        Tray->CreateTray(this);
    }
    GameHud* hud = CreateHud();
    auto* normalHud = dynamic_cast<NormalGameHud*>(hud);
    _normalGameHud = normalHud ? normalHud->HandleAs<NormalGameHud>() : Engine::Handle<NormalGameHud>();
    // Chooses the layout name and difficulty that GenerateTiles and GiveBoardItsDeal use further
    // down.
    SetupLevelDifficulty();
    TileLevel* level = CreateLevelObject();
    if (level) {
        level->AnimateAllLayersSeparately = true;
    }
    // GenerateTiles reads this index to choose the layout. Starting from the finished boards makes
    // a level left on its second board come back to that board: with one board completed the index
    // is 1, which selects the second cascade layout.
    SetInt(CurrentCascadeIndex, Completed());
    std::vector<Layouts::TileLayer*> layers = GenerateTiles();
    SetInt(TilesTotal, BoardTiles ? static_cast<int32_t>(BoardTiles->Count()) : 0);
    if (!level || layers.empty() || !BoardTiles || BoardTiles->Count() == 0) {
        Engine::Log::Error("[ERR][LEVEL] Level " + std::to_string(Level()) +
                           " has no board to play, not even the default layout; back to the main menu");
        Raise(GotoMainMenu);
        co_return;
    }
    if (LevelProgressImplementation) {
        // Comes before the save is loaded, because LoadState puts the saved progress and stars in
        // afterwards.
        LevelProgressImplementation->Reset();
    }
    Raise(GameStateStart);
    // Counted before the layers are moved into the deal; the vector must not be read after that.
    const int32_t layerCount = static_cast<int32_t>(layers.size());
    GiveBoardItsDeal(level, std::move(layers));
    if (Tracker) {
        Tracker->SaveLevelInfo(_layoutFileName, layerCount, TilesTotal ? TilesTotal->GetValue() : 0,
                               _algoDifficultyData.Difficulty, DifficultyIndex ? DifficultyIndex->GetValue() : 0, -1);
    }
    // A test level is tested for first, so it is set up as such even when a save exists.
    if (IsTestLevel()) {
        level->SetupTilesForTestLevel();
    } else if (SaveSystem && SaveSystem->HasSave()) {
        co_await LoadState();
    } else {
        co_await FreshStart();
    }
    co_await RunTutorials();
    _levelReady = true;
}

void NormalGameState::GiveBoardItsDeal(TileLevel* level, std::vector<Layouts::TileLayer*> layers) {
    // A SetVarietyMax of 0 or less marks difficulty data that was not filled in. The replacement
    // row is stored in the member, so the tracker call that follows the deal reports the
    // difficulty really used.
    if (_algoDifficultyData.SetVarietyMax <= 0 && AlgoDifficultyDataDictionary) {
        // No difficulty was ever chosen (an empty level table): deal with the easiest designed row.
        if (const Meta::AlgoDifficultyData* easiest = AlgoDifficultyDataDictionary->Find(1)) {
            _algoDifficultyData = *easiest;
        }
    }
    level->Init(std::move(layers), _algoDifficultyData, _algoDifficultyData.SetVarietyMax);
}

Engine::Routine NormalGameState::RunTutorials() {
    // The HUD made this frame starts (and sets its buttons up) on the next one; the tutorials come after that.
    co_await Engine::NextFrame();
    // Tutorials run one after another, each waiting for the one before it. The HUD is fetched from
    // its handle again every time, because it may have been destroyed while the previous tutorial
    // was waiting.
    if (TileLevel* level = LevelObject()) {
        co_await RunTutorial(level->GetObject()->GetComponent<QM::Tutorial::TutorialBase>());
    }
    if (NormalGameHud* hud = _normalGameHud.Get()) {
        co_await RunTutorial(hud->UndoTutorial);
    }
    if (NormalGameHud* hud = _normalGameHud.Get()) {
        co_await RunTutorial(hud->MagnetTutorial);
    }
    if (NormalGameHud* hud = _normalGameHud.Get()) {
        co_await RunTutorial(hud->ShuffleTutorial);
    }
    if (NormalGameHud* hud = _normalGameHud.Get()) {
        co_await RunTutorial(hud->SpinWheelTutorial);
    }
    if (Tray) {
        if (auto* view = dynamic_cast<TileTrayView*>(Tray->GetTileTrayView())) {
            co_await RunTutorial(view->ExtraSlotTutorial);
        }
    }
    if (NormalGameHud* hud = _normalGameHud.Get()) {
        co_await RunTutorial(hud->DailyGoalTutorial);
    }
}

// Not a coroutine: a frame of a level in play makes no routine of its own, only the tutorial's when it has one.
Engine::Routine NormalGameState::Tick() {
    TickShared();
    if (LevelProgressImplementation && Runtime) {
        LevelProgressImplementation->Update(Runtime->GetTime().deltaTime);
    }
    if (AutoHintSystem) {
        AutoHintSystem->CheckForAutoHint();
    }
    // The tutorial's routine is requested again on each tick and handed to the caller instead of
    // being awaited here.
    if (NormalGameHud* hud = _normalGameHud.Get(); hud && hud->PiggyBankTutorial) {
        return hud->PiggyBankTutorial->Execute();
    }
    return {};
}

void NormalGameState::TileTrayFull() {
    // The base class makes the same test, but only after the analytics call below; without this
    // one, a second full tray during the fail animation would report the loss twice.
    if (_failSequenceRunning) {
        return;
    }
    if (Analytics) {
        Analytics->LevelFailed();
    }
    GameState::TileTrayFull();
}

void NormalGameState::ShowLevelObjects() {
    if (CanShowSmartFloater) {
        CanShowSmartFloater->SetValue(true);
    }
    GameState::ShowLevelObjects();
}

void NormalGameState::HideLevelObjects() {
    Raise(HideSmartFloater);
    GameState::HideLevelObjects();
}

// Deals new tile images and reports a level start. LoadState also ends up here when its save is
// missing or unusable, so such a level counts as started, not resumed.
Engine::Routine NormalGameState::FreshStart() {
    if (TileLevel* level = LevelObject()) {
        level->SetUpTiles();
    }
    if (LiveOpsSystem) {
        LiveOpsSystem->LevelStarted();
    }
    if (Analytics) {
        Analytics->LevelStarted();
    }
    co_return;
}

// ---- Difficulty and layout --------------------------------------------------------------------------------------

void NormalGameState::SetupLevelDifficulty() {
    if (IsTestLevel()) {
        _layoutFileName = TestLayout;
        return;
    }
    const Meta::LevelDifficultyData* row =
        LevelDifficultyDataList ? LevelDifficultyDataList->GetLevelDifficultyDataForLevel(Level()) : nullptr;
    // Without a row the difficulty data keeps its previous values and the layout falls back to the
    // default.
    if (!row) {
        _levelDifficultyData.reset();
        SetupLayoutFileName();
        return;
    }
    _levelDifficultyData = *row;
    const Meta::LevelCascadeData* cascade = CascadeRow();
    // Applies while cascade boards remain: with TotalCascades 2 it holds for 0 and 1 completed
    // boards, and the main board at 2 takes the path below.
    if (cascade && Completed() < cascade->TotalCascades && LevelCascadeDataList->CanShowCascade()) {
        SetCascadeLevelDifficulty();
        SetupLayoutFileName();
        return;
    }
    int32_t base = row->AlgoDifficultyMax;
    int32_t offset = DynamicDifficultyInt ? DynamicDifficultyInt->GetIntValue() : 0;
    // An override replaces the base difficulty and decides whether the dynamic offset counts at
    // all; with EnableDD off the offset is 0.
    if (const LevelConfigData* o =
            LevelConfigOverride ? LevelConfigOverride->GetOverrideDataForLevel(Level()) : nullptr) {
        base = o->BaseDifficulty;
        offset = o->EnableDD && DynamicDifficultyInt ? DynamicDifficultyInt->GetIntValue() : 0;
    }
    // Keeps the index within the rows 1 to 10. A base of 9 with an offset of 3 gives 12 and
    // becomes 10; a base of 2 with an offset of -4 gives -2 and becomes 1. BaseDifficultyForLevel
    // receives the base without offset or clamping.
    const int32_t index = std::clamp(base + offset, 1, 10);
    SetInt(BaseDifficultyForLevel, base);
    SetInt(DifficultyIndex, index);
    // Raised once both values are written, so listeners read the new pair.
    Raise(DDValueUpdated);
    if (const Meta::AlgoDifficultyData* algo =
            AlgoDifficultyDataDictionary ? AlgoDifficultyDataDictionary->Find(index) : nullptr) {
        _algoDifficultyData = *algo;
    } else {
        Engine::Log::Error("[ERR][LEVEL] No algorithm difficulty row " + std::to_string(index) +
                           "; the board keeps the last difficulty");
    }
    SetupLayoutFileName();
}

void NormalGameState::SetCascadeLevelDifficulty() {
    const Meta::LevelCascadeData* row = CascadeRow();
    if (!row || !AlgoDifficultyDataDictionary) {
        return;
    }
    // The number of finished boards selects the column: 0 takes the first cascade's difficulty, 1
    // the second's. Any other count leaves the current difficulty untouched.
    const int32_t c = Completed();
    const Meta::AlgoDifficultyData* algo = nullptr;
    if (c == 0) {
        algo = AlgoDifficultyDataDictionary->Find(row->Cascade1AlgoDifficulty);
    } else if (c == 1) {
        algo = AlgoDifficultyDataDictionary->Find(row->Cascade2AlgoDifficulty);
    } else {
        return;
    }
    if (algo) {
        _algoDifficultyData = *algo;
    } else {
        Engine::Log::Error("[ERR][LEVEL] A cascade board names a missing algorithm difficulty; the board keeps the "
                           "last difficulty");
    }
}

// The override's layout wins over the row's, and "-1" from either one becomes the default layout.
// A level without a difficulty row gets the default before the override is looked at.
std::string NormalGameState::SetupLayoutFileName() {
    if (!_levelDifficultyData) {
        _layoutFileName = LevelCascadeInfo::DefaultLayout;
        return _layoutFileName;
    }
    std::string name = _levelDifficultyData->LayoutId;
    if (const LevelConfigData* o =
            LevelConfigOverride ? LevelConfigOverride->GetOverrideDataForLevel(Level()) : nullptr) {
        name = o->LayoutName;
    }
    _layoutFileName = OrDefaultLayout(name);
    return _layoutFileName;
}

std::vector<Layouts::TileLayer*> NormalGameState::GenerateTiles() {
    std::string layout = _layoutFileName;
    const Meta::LevelCascadeData* row = CascadeRow();
    const int32_t current = CurrentCascadeIndex ? CurrentCascadeIndex->GetValue() : 0;
    // With TotalCascades 2 and an index starting at 0, successive calls use Cascade1Layout, then
    // Cascade2Layout, then the main layout, and leave the index at 1, 2 and 2. Each call therefore
    // advances the level by a board and must be made once per board.
    if (row && current < row->TotalCascades) {
        layout = current == 0 ? row->Cascade1Layout : row->Cascade2Layout;
        SetInt(CurrentCascadeIndex, current + 1);
    }
    TileLevel* level = LevelObject();
    if (!level || !LayoutTileGeneration) {
        // The list is emptied so that it matches the empty result, which both callers treat as a
        // board that cannot be played.
        if (BoardTiles) {
            BoardTiles->Clear();
        }
        return {};
    }
    return LayoutTileGeneration->Generate(level->GetObject(), layout);
}

// ---- Merges, boards and the win ---------------------------------------------------------------------------------

void NormalGameState::TileCollected(Tile* tile) {
    // The base removes the tile from the list first, so the counts below are of the tiles that
    // remain.
    GameState::TileCollected(tile);
    if (LevelProgressImplementation) {
        LevelProgressImplementation->FillProgressBar();
    }
    if (!BoardTiles) {
        return;
    }
    if (BoardTiles->Count() <= 2) {
        for (Tile* t : BoardTiles->list) {
            t->SetPiggyCoinOnCollect(0);
        }
    }
    if (BoardTiles->Count() > 0) {
        return;
    }
    // The board's end is one change: the emptied save, the cascade step or the win with everything the flow
    // controller writes when it hears of it (wins, level, difficulty) reach the disk together.
    Keel::Variables::ChangeGroup change;
    // A save belongs to the board it was made on; that board is gone now.
    RemoveExistingSavedGame();
    if (CompletedCascadeIndex) {
        CompletedCascadeIndex->ApplyChange(1);
    }
    const Meta::LevelCascadeData* row = CascadeRow();
    // Compared after the step above. With TotalCascades 2, finishing the first board gives 1 and
    // loads the second cascade, finishing the second gives 2 and loads the main board, and
    // finishing that gives 3 and falls through to the win. A level without a cascade row wins on
    // its first empty board.
    if (row && row->TotalCascades >= Completed()) {
        LoadCascadeLevel();
        return;
    }
    if (MicroBattlePassConfig) {
        MicroBattlePassConfig->LevelCompleted();
    }
    Raise(LevelComplete);
    if (Analytics) {
        Analytics->LevelCompleted();
    }
    // Cleared after the win has been announced, so listeners still see the finished level's values
    // and the next level begins with its first board.
    SetInt(CurrentCascadeIndex, 0);
    if (CompletedCascadeIndex) {
        CompletedCascadeIndex->SetValue(0);
    }
}

// Swaps in the next board while tray and HUD stay. It expects CompletedCascadeIndex to be advanced
// already, since the difficulty is chosen from it. TilesTotal is set for the new board, but
// TilesCollected keeps counting across the boards of the level.
void NormalGameState::LoadCascadeLevel() {
    SetupLevelDifficulty();
    // The old board goes and its handle is emptied before CreateLevelObject stores the new one
    // there.
    if (TileLevel* old = LevelObject()) {
        old->GetObject()->Destroy();
    }
    _levelObject.Reset();
    TileLevel* level = CreateLevelObject();
    if (level) {
        level->AnimateAllLayersSeparately = false;
        level->IsCascadeLevel = true;
    }
    std::vector<Layouts::TileLayer*> layers = GenerateTiles();
    SetInt(TilesTotal, BoardTiles ? static_cast<int32_t>(BoardTiles->Count()) : 0);
    if (!level || layers.empty() || !BoardTiles || BoardTiles->Count() == 0) {
        Engine::Log::Error("[ERR][LEVEL] The next board of level " + std::to_string(Level()) +
                           " cannot be built; back to the main menu");
        Raise(GotoMainMenu);
        return;
    }
    const int32_t layerCount = static_cast<int32_t>(layers.size());
    GiveBoardItsDeal(level, std::move(layers));
    if (Tracker) {
        Tracker->SaveLevelInfo(_layoutFileName, layerCount, TilesTotal ? TilesTotal->GetValue() : 0,
                               _algoDifficultyData.Difficulty, DifficultyIndex ? DifficultyIndex->GetValue() : 0, -1);
    }
    level->SetUpTiles();
    // Board indices start again with each board, so the old ones would point to the wrong tiles in
    // a save.
    _collectedTileIndices = {};
    if (NormalGameHud* hud = _normalGameHud.Get()) {
        hud->UpdatePage();
    }
}

// ---- Hint -------------------------------------------------------------------------------------------------------

bool NormalGameState::TriggerAutoHint() {
    // Looks for an image with at least three uncovered tiles on the board. Images already in the
    // tray are preferred; otherwise a whole new set is shown, provided there is room for it.
    // Returns false when there is nothing to suggest.
    if (!BoardTiles || !Tray) {
        return false;
    }
    std::vector<Tile*> free;
    for (Tile* t : BoardTiles->list) {
        if (!t->HasOverLappingTiles()) {
            free.push_back(t);
        }
    }
    // A vector of pairs keeps the images in the order in which the board list first shows them,
    // which decides which one is hinted when several qualify.
    std::vector<std::pair<Tiles::TileType*, int>> counts;
    for (Tile* t : free) {
        auto it =
            std::find_if(counts.begin(), counts.end(), [t](const auto& c) { return c.first == t->GetTileType(); });
        if (it == counts.end()) {
            counts.emplace_back(t->GetTileType(), 1);
        } else {
            ++it->second;
        }
    }
    std::vector<Tiles::TileType*> images;
    for (const auto& [type, count] : counts) {
        if (count > 2) {
            images.push_back(type);
        }
    }
    if (images.empty()) {
        return false;
    }
    auto highlight = [this](Tiles::TileType* type, int32_t count) {
        for (Tile* t : BoardTiles->GetTileForAutoHint(type, count)) {
            if (Tiles::TileRef* ref = t->GetTileRef(); ref && ref->TileHintEffect) {
                ref->TileHintEffect->PlayAutoHintAnimation();
            }
        }
    };
    for (Tiles::TileType* type : images) {
        if (Tray->ContainsElement(type) && Tray->CanTileBeAdded(type)) {
            // Highlights what the set still lacks: with two of the image in the tray, one tile is
            // shown; with one in the tray, two.
            highlight(type, 3 - Tray->GetCountOfElement(type));
            return true;
        }
    }
    // A set that is not yet begun needs three free slots.
    if (Tray->GetRemainingSlots() < 3) {
        return false;
    }
    highlight(images.front(), 3);
    return true;
}

// ---- The level save ---------------------------------------------------------------------------------------------

bool NormalGameState::HasGameSaved() const {
    return SaveSystem && SaveSystem->HasSave();
}

void NormalGameState::RemoveExistingSavedGame() {
    if (SaveSystem) {
        SaveSystem->RemoveSave();
    }
}

void NormalGameState::SaveState() {
    if (!SaveSystem) {
        return;
    }
    // A lost level, an empty board and level 1 are not kept. Removing the save, instead of just
    // not writing one, also gets rid of an earlier save of the same level.
    if (_failReported || !BoardTiles || BoardTiles->Count() == 0 || Level() == 1) {
        SaveSystem->RemoveSave();
        return;
    }
    SaveSystem->Save(_collectedTileIndices);
}

// Returns the reason why the save does not fit the board just generated, or an empty text when it
// does. LoadState uses the saved indices and images without further tests, so it must not go on
// after a reason is returned.
std::string NormalGameState::CheckSave(const NormalStateSave& save) const {
    const int32_t n = BoardTiles ? static_cast<int32_t>(BoardTiles->Count()) : 0;
    if (std::string why = save.Validate(n); !why.empty()) {
        return why;
    }
    // Replaying a save in which everything was collected would empty the board and set off the
    // end-of-board steps in TileCollected.
    if (save.BoardTiles.empty()) {
        return "it holds no tile left to play";
    }
    for (int32_t i = 0; i < n; ++i) {
        // LoadState uses a saved board index directly as a position in the list, which is right
        // only while position and index agree.
        if (BoardTiles->list[static_cast<size_t>(i)]->BoardIndex() != i) {
            return "the board list is not in board-index order";
        }
    }
    for (const SavedTile& t : save.BoardTiles) {
        if (!TileCollectionHub || !TileCollectionHub->GetTileFromCollection(t.IndexOfCollection, t.IndexInCollection)) {
            return "a saved image no longer exists";
        }
    }
    return {};
}

// Rebuilds a saved board on top of the freshly generated one: images and connections first, then
// the collected tiles are taken away again, then counters, event tiles and progress are set, and
// last the tray tiles are tapped back in. The save is deleted as soon as its text is read, so one
// that cannot be restored is not tried again at the next start.
Engine::Routine NormalGameState::LoadState() {
    _cascadeLevel = LevelCascadeDataList ? LevelCascadeDataList->GetCascadeKeyForLevel(Level()) : -1;
    const std::string text = SaveSystem ? SaveSystem->ReadSave() : std::string();
    RemoveExistingSavedGame();
    if (text.empty()) {
        co_await FreshStart();
        co_return;
    }
    std::string why;
    std::optional<NormalStateSave> save = NormalStateSave::FromJson(text, &why);
    if (save) {
        why = CheckSave(*save);
    }
    if (!save || !why.empty()) {
        Engine::Log::Error("[ERR][SAVE] The saved level cannot be restored (" + why + "). Starting Fresh");
        co_await FreshStart();
        co_return;
    }

    // One flag for each board index, so the loop below can tell in one step whether a tile or its
    // partner was in the tray.
    std::vector<char> inTray(BoardTiles->Count(), 0);
    for (int32_t index : save->TrayTileIndices) {
        inTray[static_cast<size_t>(index)] = 1;
    }
    bool foundCurrentEventTiles = false;
    bool savedEventTiles = false;
    Tiles::TileType* eventImage = LiveOpsSystem ? LiveOpsSystem->CurrentEventTileType() : nullptr;
    for (const SavedTile& saved : save->BoardTiles) {
        Tile* tile = BoardTiles->list[static_cast<size_t>(saved.BoardIndex)];
        Tiles::TileType* image =
            TileCollectionHub->GetTileFromCollection(saved.IndexOfCollection, saved.IndexInCollection);
        savedEventTiles = savedEventTiles || saved.IndexOfCollection == 2;
        // Tiles from collection 2 are handled as event tiles: they take the image of the event
        // running now, if there is one, in place of the saved image.
        if (saved.IndexOfCollection == 2 && eventImage) {
            image = eventImage;
            foundCurrentEventTiles = true;
        }
        tile->SetTileImage(image);
        tile->SetPiggyCoinOnCollect(saved.PiggyCoinOnCollect);
        tile->SetPiggyCoinOnMerge(saved.PiggyCoinOnMerge);
        const bool trayTile = inTray[static_cast<size_t>(saved.BoardIndex)] != 0;
        // If tile 5 was connected to tile 6 and tile 6 was in the tray, this is false for tile 5,
        // which then becomes a normal tile without a side.
        const bool partnerOnBoard =
            saved.ConnectedTileBoardIndex >= 0 && !inTray[static_cast<size_t>(saved.ConnectedTileBoardIndex)];
        auto kind = static_cast<Tiles::TileMacroState>(saved.MacroState);
        auto side = static_cast<Tiles::TileConnectedType>(saved.ConnectedType);
        // A tile that was in the tray shows its face and has left its partner.
        if (trayTile ||
            (kind == Tiles::TileMacroState::Connected && saved.ConnectedTileBoardIndex >= 0 && !partnerOnBoard)) {
            kind = Tiles::TileMacroState::Normal;
            side = Tiles::TileConnectedType::None;
        }
        tile->SetMacroState(kind);
        Tiles::TileRef* ref = tile->GetTileRef();
        if (ref && ref->ConnectedTile) {
            ref->ConnectedTile->ConnectedType = side;
        }
        // The partner is linked only for tiles that are still connected after the correction
        // above.
        if (kind == Tiles::TileMacroState::Connected && saved.ConnectedTileBoardIndex >= 0) {
            tile->SetConnectedTile(BoardTiles->list[static_cast<size_t>(saved.ConnectedTileBoardIndex)]);
            if (ref && ref->ConnectedTile) {
                ref->ConnectedTile->SetConnection(side);
            }
            tile->TryAssignCorrectBG();
        }
    }

    // Both lists are turned into tiles before anything is collected, because each removal shifts
    // the positions in the board list: once tile 3 is gone, tile 4 sits at position 3. The tray
    // tiles are kept as handles because they are used after a wait of several frames.
    std::vector<Engine::Handle<Tile>> trayTiles;
    for (int32_t index : save->TrayTileIndices) {
        trayTiles.push_back(BoardTiles->list[static_cast<size_t>(index)]->HandleAs<Tile>());
    }
    std::vector<Tile*> collected;
    for (int32_t index : save->CollectedTileIndices) {
        collected.push_back(BoardTiles->list[static_cast<size_t>(index)]);
    }
    for (Tile* tile : collected) {
        tile->Collected();
        // The tiles beneath forget it for good, as after a merge: it is destroyed now and must not stay among
        // the covers an undo would put back.
        tile->TileMerged.Raise(tile);
        tile->RemoveAllOverlappingTiles();
        // Goes through the same path as a collection in play, which refills _collectedTileIndices
        // and TilesCollected, so the next save still contains these tiles.
        TileCollected(tile);
        tile->GetObject()->Destroy();
    }
    if (const Meta::LevelCascadeData* row = CascadeRow(); row && LevelCascadeInfo && TilesCollected) {
        const auto& counts = LevelCascadeInfo->CascadeTileCounts;
        // Adds the tiles of the boards finished before this one, as the replay has counted just
        // the current board. With counts {30, 45, 90} and one completed board, 30 is added. The
        // minimum keeps the loop inside the stored counts.
        const size_t boards = std::min(counts.size(), static_cast<size_t>(std::max(0, Completed())));
        int32_t earlier = 0;
        for (size_t i = 0; i < boards; ++i) {
            earlier += counts[i];
        }
        TilesCollected->ApplyChange(earlier);
    }
    const bool hasInLevelTiles = LiveOpsSystem && LiveOpsSystem->HasInLevelTiles();
    const bool eventTilesCounted = hasInLevelTiles && foundCurrentEventTiles;
    if (TileLevel* level = LevelObject()) {
        // Event tiles of an event that has ended since the save become one plain image as well.
        if (hasInLevelTiles || (savedEventTiles && !foundCurrentEventTiles)) {
            level->UnSpawnLiveOpsEventTiles(foundCurrentEventTiles);
        }
        if (!eventTilesCounted) {
            level->SetLiveOpsEventTiles(true, false);
        }
    }
    if (save->HasExtraSlot && Tray) {
        Tray->ExtraSlotFromResumeGameState();
    }
    if (LevelProgressImplementation) {
        // Has to follow the replay, since each replayed tile also calls FillProgressBar; the saved
        // values replace whatever that added.
        LevelProgressImplementation->SetLevelProgress(save->LevelProgress, save->StarsEarned);
    }
    if (LiveOpsSystem) {
        LiveOpsSystem->LevelResumed();
    }
    if (Analytics) {
        Analytics->LevelResumed();
    }
    // The tray tiles are tapped when the board's animation is done. The board is fetched anew each
    // frame, so the wait also ends if it is destroyed meanwhile.
    while (TileLevel* board = LevelObject()) {
        if (board->IsAnimationDone) {
            break;
        }
        co_await Engine::NextFrame();
    }
    co_await RetapTrayTiles(std::move(trayTiles));
}

// Each pass removes one tile from the list and starts again from the front, or ends the loop when
// nothing could be tapped, so it always finishes. If A is covered by B and the slot order is A, B,
// the first pass skips A and taps B, and the second taps A. The list is taken by value, so the
// routine owns it.
Engine::Routine NormalGameState::RetapTrayTiles(std::vector<Engine::Handle<Tile>> tiles) {
    // Slot order first; a tile still covered by a later tray tile waits until that one has gone up.
    while (!tiles.empty()) {
        bool tapped = false;
        for (auto it = tiles.begin(); it != tiles.end(); ++it) {
            Tile* tile = it->Get();
            // A tile that no longer exists is dropped and counts as progress, so the remaining
            // ones are still tried.
            if (!tile) {
                tiles.erase(it);
                tapped = true;
                break;
            }
            if (tile->HasOverLappingTiles()) {
                continue;
            }
            auto state = tile->StatePtr();
            // A refused click leaves the tile in the list, and a later pass tries it again after
            // another one has moved.
            if (state && state->OnClick()) {
                tiles.erase(it);
                tapped = true;
                break;
            }
        }
        if (!tapped) {
            Engine::Log::Error("[ERR][SAVE] " + std::to_string(tiles.size()) +
                               " saved tray tiles could not go back into the tray; they stay on the board");
            break;
        }
    }
    co_return;
}

void NormalGameState::DebugCurrentAlgoDifficulty() const {
    Engine::Log::Error("CurrentLevelDifficulty: " + std::to_string(_algoDifficultyData.Difficulty));
}

} // namespace QM::GamePlay
