#pragma once

#include "core/install/IInstaller.h"

namespace QM::Application {

// Makes the stand-ins of the objects of later subsystems that the shell calls (lives, the level and menu states,
// the daily login, the ads, the store, the cloud-save adapter and more), each only when no installer has made an
// asset of that name. Runs after every real installer; a subsystem that builds the real object removes its line
// here and its stand-in file.
class StandInsInstaller final : public IInstaller {
public:
    std::string_view Name() const override { return "stand-ins"; }
    void Create(InstallContext& root) override;
    void Wire(InstallContext& root) override;
};

} // namespace QM::Application
