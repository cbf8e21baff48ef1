// The design-table CSV, read into every table it fills.
#include "FuzzSupport.h"
#include "tests/gameplay/design/DesignTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    DesignTables tables;
    tables.meta.LoadDataUsingCSV(Fuzz::Text(data, size));
    return 0;
}
