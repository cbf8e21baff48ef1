// The best-stars records: the list of completed levels and the per-level star table, as stored texts.
#include "FuzzSupport.h"
#include "core/variables/DBManager.h"
#include "gameplay/difficulty/PerLevelStarData.h"
#include "gameplay/stars/LevelsPlayedData.h"
#include "platform/MemoryPreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string text = Fuzz::Text(data, size);
    if (auto list = QM::GamePlay::LevelPlayedDataList::FromJson(text)) {
        (void)list->ToJson();
    }
    // DBManager's state is static and outlives one input, while this store does not, so Reset runs
    // both before the store is set and after the last use.
    Platform::MemoryPreferenceStore store;
    Keel::Variables::DBManager::Reset();
    Keel::Variables::DBManager::SetStore(&store);
    Keel::Variables::DBString record;
    record.Key = "LevelStarDataCloudSync";
    record.Value = text;
    Keel::Variables::DBInt level;
    level.Value = 12;
    Keel::Variables::Int stars;
    stars.Value = 3;
    QM::GamePlay::PerLevelStarData table;
    table.LevelStarDataCloudSync = &record;
    table.GameLevel = &level;
    table.CurrentLevelStars = &stars;
    // The text already read as the completed list is now read as the star table, and 3 stars for
    // level 12 are added to whatever Load left.
    table.Load();
    table.AddLevelStarData();
    Keel::Variables::DBManager::Reset();
    return 0;
}
