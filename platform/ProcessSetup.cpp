/*
 * Makes writes past the file-size limit fail with EFBIG.
 */
#include "platform/ProcessSetup.h"

#include <csignal>

namespace Platform {

void PrepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace Platform
