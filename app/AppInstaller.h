#pragma once

#include "core/install/IInstaller.h"

namespace QM::Application {

// The application: the boot scene with the root object, the SDK start-up and the loading view; the
// application state machine with the boot state; the templates of the flow controller and the view spawner; the
// shared variables and events of the flow; and the stand-ins of the outside services the start-up talks to.
class AppInstaller final : public IInstaller {
public:
    std::string_view Name() const override { return "app"; }
    void Create(InstallContext& root) override;
    void Wire(InstallContext& root) override;
};

} // namespace QM::Application
