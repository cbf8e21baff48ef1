#pragma once

#include "core/variables/DBVariables.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/states/GameState.h"

#include <optional>
#include <string>
#include <vector>

class LevelProgressImplementation;

namespace QM::Layouts {
class TileLayer;
}
namespace QM::LiveOps {
class LiveOpsSystem;
}
namespace QM::Tiles {
class TileCollectionHub;
}

namespace QM::GamePlay {

class AutoHintSystem;
class DynamicDifficultyInt;
class LevelCascadeInfo;
class LevelConfigOverride;
class NormalGameHud;
class SaveSystem;
struct NormalStateSave;

// A main-progression level: up to two cascade boards, then the level's own board. It chooses the difficulty and
// layout from the design tables, the dynamic offset and the overrides; builds the tray view, the HUD and the board;
// resumes a saved level or deals a fresh one; feeds the star meter with every merge and reports the win when the
// last board is cleared.
class NormalGameState : public GameState {
public:
    static constexpr const char* TestLayout = "testlevel";

    GamePlay::SaveSystem* SaveSystem = nullptr;
    Meta::LevelDifficultyDataList* LevelDifficultyDataList = nullptr;
    Meta::AlgoDifficultyDataDictionary* AlgoDifficultyDataDictionary = nullptr;
    ::LevelProgressImplementation* LevelProgressImplementation = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Int* TestLevel = nullptr;
    GamePlay::DynamicDifficultyInt* DynamicDifficultyInt = nullptr;
    Keel::Events::GameEvent* HideSmartFloater = nullptr;
    Keel::Variables::Bool* CanShowSmartFloater = nullptr;
    LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    Meta::LevelCascadeDataList* LevelCascadeDataList = nullptr;
    GamePlay::LevelCascadeInfo* LevelCascadeInfo = nullptr;
    GamePlay::LevelConfigOverride* LevelConfigOverride = nullptr;
    Keel::Variables::DBInt* CompletedCascadeIndex = nullptr;
    Keel::Variables::Int* CurrentCascadeIndex = nullptr;
    Keel::Variables::Int* DifficultyIndex = nullptr;
    Keel::Variables::Int* BaseDifficultyForLevel = nullptr;
    Keel::Events::GameEvent* DDValueUpdated = nullptr;
    Keel::Variables::Bool* CornerButtonsStatus = nullptr;
    GamePlay::AutoHintSystem* AutoHintSystem = nullptr;
    Tiles::TileCollectionHub* TileCollectionHub = nullptr;
    // Raised when not even the default layout makes a board: the flow takes the player back to the main menu.
    Keel::Events::GameEvent* GotoMainMenu = nullptr;

    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Execute() override;
    Engine::Routine Tick() override;
    void TileTrayFull() override;
    void TileCollected(Tiles::Tile* tile) override;
    void ShowLevelObjects() override;
    void HideLevelObjects() override;

    Engine::Routine FreshStart();
    void LoadCascadeLevel();
    void SetupLevelDifficulty();
    void SetCascadeLevelDifficulty();
    std::string SetupLayoutFileName();
    std::vector<Layouts::TileLayer*> GenerateTiles();
    bool TriggerAutoHint();

    // The level save.
    void SaveState();
    Engine::Routine LoadState();
    bool HasGameSaved() const;
    void RemoveExistingSavedGame();

    void DebugCurrentAlgoDifficulty() const;

    const std::string& LayoutFileName() const { return _layoutFileName; }
    const Meta::AlgoDifficultyData& CurrentAlgoDifficulty() const { return _algoDifficultyData; }
    int32_t CascadeLevel() const { return _cascadeLevel; }
    NormalGameHud* NormalHud() const { return _normalGameHud.Get(); }
    // The board in play was built and the level's set-up ran to its end (tutorials included).
    bool IsLevelReady() const { return _levelReady; }

private:
    int32_t Level() const { return GameLevel ? GameLevel->GetValue() : 1; }
    int32_t Completed() const { return CompletedCascadeIndex ? CompletedCascadeIndex->GetValue() : 0; }
    const Meta::LevelCascadeData* CascadeRow() const;
    bool IsTestLevel() const { return TestLevel && TestLevel == GameLevel; }
    void GiveBoardItsDeal(TileLevel* level, std::vector<Layouts::TileLayer*> layers);
    // Why a parsed save cannot be applied to the board in play, or empty when it can.
    std::string CheckSave(const NormalStateSave& save) const;
    Engine::Routine RunTutorials();
    Engine::Routine RetapTrayTiles(std::vector<Engine::Handle<Tiles::Tile>> tiles);

    std::string _layoutFileName;
    std::optional<Meta::LevelDifficultyData> _levelDifficultyData;
    Meta::AlgoDifficultyData _algoDifficultyData;
    Engine::Handle<NormalGameHud> _normalGameHud;
    int32_t _cascadeLevel = -1;
    bool _levelReady = false;
};

} // namespace QM::GamePlay
