#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::UI {
class ViewBuilder;
}

namespace QM::GamePlay {

struct LevelEndAssets;

// The level-complete and level-fail screens: their states, records, events and templates.
class LevelEndInstaller final : public QM::Application::IInstaller {
public:
    LevelEndInstaller();
    ~LevelEndInstaller() override;

    std::string_view Name() const override { return "level end"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;

private:
    std::unique_ptr<LevelEndAssets> assets_;
    std::unique_ptr<QM::UI::ViewBuilder> views_;
};

} // namespace QM::GamePlay
