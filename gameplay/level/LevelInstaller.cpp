/*
 * Registers the board's and the level's assets as services of the root, then completes the links
 * that may depend on other installers. Create has to run before Wire, because Wire only looks
 * services up and passes over a missing one.
 */
#include "gameplay/level/LevelInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "core/install/InstallContext.h"
#include "contracts/JigsawTileAnimation.h"
#include "gameplay/board/BoardAssets.h"
#include "gameplay/layouts/LayoutText.h"
#include "gameplay/level/LevelAssets.h"
#include "gameplay/powerups/PowerUpAssets.h"
#include "gameplay/states/NormalGameState.h"

#include "engine/ui/InputSystem.h"

namespace QM::GamePlay {

LevelInstaller::~LevelInstaller() {
    // Takes back the pointer that Create handed out, so LayoutText does not keep it past the
    // installer's life.
    Layouts::LayoutText::SetResources(nullptr);
}

void LevelInstaller::Create(Application::InstallContext& root) {
    // Layouts come from the same content as everything else (--content), not from the build's folder.
    Layouts::LayoutText::SetResources(&root.Resources());
    BoardAssets* board = root.Service<BoardAssets>();
    if (!board) {
        board = &root.AddService(std::make_unique<BoardAssets>(root.Assets(), root.Runtime(), root.Templates(),
                                                               root.Service<Engine::InputSystem>()));
    }
    // LevelAssets keeps a reference to the board, so the board must outlive it. Analytics may
    // still be null here; Wire then supplies it.
    root.AddService(std::make_unique<LevelAssets>(root.Assets(), root.Runtime(), root.Templates(), root.Resources(),
                                                  *board, root.Service<Analytics::AnalyticsSystem>()));
}

void LevelInstaller::Wire(Application::InstallContext& root) {
    // The facade may have been made by an installer that ran after this one's Create.
    if (auto* level = root.Service<LevelAssets>(); level && !level->Analytics) {
        level->Analytics = root.Service<Analytics::AnalyticsSystem>();
        // The game state and the power-ups are each handed the pointer separately, so setting it
        // on LevelAssets alone would not reach them.
        level->NormalGameState.Analytics = level->Analytics;
        if (level->PowerUps) {
            level->PowerUps->SetAnalytics(level->Analytics);
        }
    }
    if (auto* board = root.Service<BoardAssets>()) {
        board->ActiveJigsawSpawnData = root.Find<Meta::JigsawSpawnData>("JigsawSpawnData");
        board->TileTemplate.JigsawLook = root.Find<Meta::JigsawTileLook>("JigsawTileLook");
    }
    if (auto* level = root.Service<LevelAssets>(); level && level->PowerUps) {
        level->PowerUps->Wire(root.Assets());
    }
}

} // namespace QM::GamePlay
