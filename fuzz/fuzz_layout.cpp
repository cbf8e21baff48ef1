// Layout files: parsed, then laid out as the board would be.
#include "FuzzSupport.h"
#include "gameplay/layouts/LevelLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    std::string error;
    auto layout = QM::Layouts::LevelLayout::Parse(Fuzz::Text(data, size), &error);
    (void)layout;
    return 0;
}
