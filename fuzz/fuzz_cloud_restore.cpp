// A server copy of the save applied onto the persisted variables, one of every kind (two sharing a key), then
// the next backup image taken from what it left.
#include "FuzzSupport.h"
#include "core/variables/DBManager.h"
#include "core/variables/DBVariables.h"
#include "platform/MemoryPreferenceStore.h"

#include <memory>

namespace {

template <typename T> std::unique_ptr<T> Make(const char* key) {
    auto v = std::make_unique<T>();
    v->SetName(key);
    v->Key = key;
    v->OnEnable();
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Keel::Variables;
    Fuzz::Quiet();
    Platform::MemoryPreferenceStore store;
    DBManager::Reset();
    DBManager::SetStore(&store);
    auto level = Make<DBInt>("GameLevel");
    auto lives = Make<DBIntWithEvent>("EnergyCount");
    auto epoch = Make<DBEpochTime>("EnergyRefillTime");
    auto sound = Make<DBBool>("Sound");
    auto music = Make<DBBoolWithEvent>("Music");
    auto volume = Make<DBFloat>("Volume");
    auto record = Make<DBString>("LevelStarDataCloudSync");
    auto shared = Make<DBInt>("GameLevel");
    auto device = Make<DBString>("DDNAUserId");
    DBManager::KeepOnDevice("DDNAUserId");
    auto copy = nlohmann::ordered_json::parse(Fuzz::Text(data, size), nullptr, false);
    if (!copy.is_discarded()) {
        DBManager::LoadJsonData(copy);
    }
    (void)DBManager::GetJsonData();
    DBManager::Reset();
    return 0;
}
