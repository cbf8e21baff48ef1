/*
 * Keeps one device id per profile: the first request takes it from the file if that holds a
 * well-formed UUID, otherwise makes one and tries to write it back, and later requests are
 * answered from memory.
 */
#include "platform/sdk/DeviceIdentity.h"

#include "engine/Log.h"
#include "platform/Profile.h"

#include <cctype>
#include <random>

namespace Platform::Sdk {
namespace {

std::string MakeUuid() {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    static const char* const Hex = "0123456789abcdef";
    std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : id) {
        if (c == 'x') {
            c = Hex[nibble(device)];
        } else if (c == 'y') {
            // The variant digit must be 8 to b: a draw of 13 gives 8 + 13 % 4 = 9.
            c = Hex[8 + nibble(device) % 4];
        }
    }
    return id;
}

} // namespace

// Checks the shape only, so any version digit and upper-case hex pass.
bool ProfileDeviceIdentity::IsUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

std::string ProfileDeviceIdentity::UniqueIdentifier() {
    if (!cached_.empty()) {
        return cached_;
    }
    if (auto text = ReadFile(file_)) {
        std::string id = *text;
        // A trailing newline would make 37 characters and fail the length check, losing a good id.
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) {
            id.pop_back();
        }
        if (IsUuid(id)) {
            cached_ = id;
            return cached_;
        }
        Engine::Log::Error("[ERR][DEVICE] The device id file does not hold an id; a new one is made");
    }
    cached_ = MakeUuid();
    // With an empty path nothing is written and the id lives only as long as this object.
    if (!file_.empty() && !WriteOwnerOnlyFile(file_, cached_)) {
        Engine::Log::Error("[ERR][DEVICE] The device id could not be kept; this run uses a fresh one");
    }
    return cached_;
}

} // namespace Platform::Sdk
