#pragma once

namespace Platform {

// Process-wide settings the game needs before it touches a file. A file-size limit (ulimit -f) must not kill the
// game mid-save: SIGXFSZ is ignored, so a write past the limit fails and is reported like a full disk.
void PrepareProcess();

} // namespace Platform
