#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::LiveOps {

struct LiveOpsInstallState;

// The live events: the calendar with its events and configs, their popup states, sounds and templates.
class LiveInstaller final : public QM::Application::IInstaller {
public:
    LiveInstaller();
    ~LiveInstaller() override;

    std::string_view Name() const override { return "live"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;
    void Start(QM::Application::InstallContext& root) override;

private:
    void WireZenRush(QM::Application::InstallContext& root);
    void WireDailyLogin(QM::Application::InstallContext& root);
    void WireSpinWheel(QM::Application::InstallContext& root);
    std::unique_ptr<LiveOpsInstallState> state_;
};

} // namespace QM::LiveOps
