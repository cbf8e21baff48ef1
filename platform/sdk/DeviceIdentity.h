#pragma once

#include <filesystem>
#include <string>

namespace Platform::Sdk {

// The device's unique identifier as the outside SDKs would read it. It identifies the player: never log it.
class IDeviceIdentity {
public:
    virtual ~IDeviceIdentity() = default;
    virtual std::string UniqueIdentifier() = 0;
};

// A random version-4 UUID made on first use and kept in an owner-only file of the profile; a file that is missing
// or does not hold a UUID is replaced by a fresh one.
class ProfileDeviceIdentity final : public IDeviceIdentity {
public:
    explicit ProfileDeviceIdentity(std::filesystem::path file) : file_(std::move(file)) {}
    std::string UniqueIdentifier() override;

    static bool IsUuid(const std::string& text);

private:
    std::filesystem::path file_;
    std::string cached_;
};

class FixedDeviceIdentity final : public IDeviceIdentity {
public:
    explicit FixedDeviceIdentity(std::string id) : id_(std::move(id)) {}
    std::string UniqueIdentifier() override { return id_; }

private:
    std::string id_;
};

} // namespace Platform::Sdk
