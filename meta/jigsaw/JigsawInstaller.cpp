#include "meta/jigsaw/JigsawInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "core/events/GameEvent.h"
#include "core/install/InstallContext.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "meta/jigsaw/JigsawPuzzleData.h"
#include "meta/jigsaw/JigsawRules.h"

namespace QM::Meta {
namespace {

namespace V = Keel::Variables;

template <typename T> T* Must(QM::Application::InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][BOOT] The jigsaw finds no asset \"" + name + "\"");
    }
    return found;
}

} // namespace

void JigsawInstaller::Create(QM::Application::InstallContext& root) {
    root.Assets().Create<JigsawPuzzleData>("JigsawPuzzleData");
    root.Assets().Create<JigsawProgress>("JigsawProgress");
    root.Assets().Create<JigsawProgress>("JigsawRevealed");
    root.Assets().Create<V::DBInt>("CurrentJigsaw");
    root.Assets().Create<V::DBBool>("PieceCollectFTUE");
    root.Assets().Create<V::DBBool>("LevelCompleteFTUE");
    root.Assets().Create<V::DBBool>("GalleryFTUE");
    root.Assets().Create<JigsawTutorialFlags>("JigsawFTUEData");
    root.Assets().Create<Keel::Events::GameEvent>("JigsawProgressUpdated");
    root.Assets().Create<Keel::Events::GameEventWithInt>("JigsawRevealedEvent");
    root.Assets().Create<JigsawProgressData>("JigsawProgressData");
    root.Assets().Create<V::Int>("StartingJigsawSpawnLevel");
    root.Assets().Create<V::DBInt>("JigsawSpawnedLevel");
    root.Assets().Create<JigsawSpawnRule>("JigsawSpawnData");
    root.Assets().Create<V::DBInt>("JigsawCollectionCount");
    root.Assets().Create<V::Bool>("JigsawDiscountActive");
    root.Assets().Create<V::Int>("JigsawDiscountValue");
    root.Assets().Create<JigsawCostData>("JigsawCostData");
}

void JigsawInstaller::Wire(QM::Application::InstallContext& root) {
    auto& flags = *root.Find<JigsawTutorialFlags>("JigsawFTUEData");
    flags.PieceCollectFTUE = root.Find<V::DBBool>("PieceCollectFTUE");
    flags.LevelCompleteFTUE = root.Find<V::DBBool>("LevelCompleteFTUE");
    flags.GalleryFTUE = root.Find<V::DBBool>("GalleryFTUE");

    auto& progress = *root.Find<JigsawProgressData>("JigsawProgressData");
    progress.JigsawProgressList = root.Find<JigsawProgress>("JigsawProgress");
    progress.JigsawRevealed = root.Find<JigsawProgress>("JigsawRevealed");
    progress.PuzzleData = root.Find<JigsawPuzzleData>("JigsawPuzzleData");
    progress.CurrentJigsaw = root.Find<V::DBInt>("CurrentJigsaw");
    progress.FtueData = &flags;
    progress.ProgressUpdatedEvent = root.Find<Keel::Events::GameEvent>("JigsawProgressUpdated");
    progress.JigsawRevealedEvent = root.Find<Keel::Events::GameEventWithInt>("JigsawRevealedEvent");
    progress.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();

    auto& spawn = *root.Find<JigsawSpawnRule>("JigsawSpawnData");
    spawn.StartingJigsawSpawnLevel = root.Find<V::Int>("StartingJigsawSpawnLevel");
    spawn.RecentJigsawSpawnLevel = root.Find<V::DBInt>("JigsawSpawnedLevel");
    spawn.CurrentLevel = Must<V::Int>(root, "GameLevel");
    spawn.PiecelCollectFTUE = flags.PieceCollectFTUE;
    spawn.Progress = &progress;

    auto& cost = *root.Find<JigsawCostData>("JigsawCostData");
    cost.JigsawCollectionCount = root.Find<V::DBInt>("JigsawCollectionCount");
    cost.JigsawDiscountActive = root.Find<V::Bool>("JigsawDiscountActive");
    cost.JigsawDiscountValue = root.Find<V::Int>("JigsawDiscountValue");
}

void JigsawInstaller::Start(QM::Application::InstallContext& root) {
    if (auto* progress = root.Find<JigsawProgressData>("JigsawProgressData")) {
        progress->Load();
    }
}

} // namespace QM::Meta
