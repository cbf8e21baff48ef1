// The saved level in progress: parsed and checked against boards of a few sizes.
#include "FuzzSupport.h"
#include "gameplay/save/NormalStateSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    std::string error;
    if (auto save = QM::GamePlay::NormalStateSave::FromJson(Fuzz::Text(data, size), &error)) {
        for (int32_t tiles : {0, 3, 27, 90, 300}) {
            (void)save->Validate(tiles);
        }
    }
    return 0;
}
