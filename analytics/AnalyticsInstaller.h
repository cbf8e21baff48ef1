#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::Analytics {

// The analytics behind the facade: the recording services standing in for the outside ones, the tracker with its
// persisted counters and records, and the loggers; the facade itself is the game's `AnalyticsSystem` service.
class AnalyticsInstaller final : public QM::Application::IInstaller {
public:
    AnalyticsInstaller();
    ~AnalyticsInstaller() override;

    std::string_view Name() const override { return "analytics"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;
};

} // namespace QM::Analytics
