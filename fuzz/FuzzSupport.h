#pragma once

#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What every target shares: the game's logging goes quiet (a reader's error lines are the expected outcome of most
// inputs), and the input arrives as text.
namespace Fuzz {

inline void Quiet() {
    static const bool once = [] {
        Engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)once;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace Fuzz
