#pragma once

#include <string_view>

namespace QM::Application {

class InstallContext;

// One subsystem's part of building the game. The root runs every installer's Create, then every installer's
// Wire, then loads every asset, then every installer's Start, and then builds the boot scene.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual std::string_view Name() const = 0;
    // Makes the subsystem's assets and services and registers its templates and scene steps.
    virtual void Create(InstallContext& context) = 0;
    // Links the subsystem's references to the assets of every subsystem, by name.
    virtual void Wire(InstallContext& context) = 0;
    // Runs once every asset is loaded, before the first scene.
    virtual void Start(InstallContext& /*context*/) {}
};

} // namespace QM::Application
