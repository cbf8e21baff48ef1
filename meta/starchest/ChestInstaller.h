#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::UI {
class ViewBuilder;
}

namespace QM::Chest {

struct ChestAssets;

// The star-chest track and its steps, the standalone chests, the chest pictures, the timed boosters a chest
// grants, and the chest reveal popup.
class ChestInstaller final : public QM::Application::IInstaller {
public:
    ChestInstaller();
    ~ChestInstaller() override;

    std::string_view Name() const override { return "chest"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;
    void Start(QM::Application::InstallContext& root) override;

private:
    std::unique_ptr<ChestAssets> assets_;
    std::unique_ptr<QM::UI::ViewBuilder> views_;
};

} // namespace QM::Chest
