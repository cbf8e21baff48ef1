// The preference store's write-ahead journal, read before the store opens.
#include "FuzzSupport.h"
#include "platform/WalJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    (void)Platform::InspectWalJournal(std::string_view(reinterpret_cast<const char*>(data), size)).LosesCommits();
    return 0;
}
