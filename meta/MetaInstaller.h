#pragma once

#include "core/install/IInstaller.h"

#include <memory>

namespace QM::Meta {

struct MetaAssets;

// The main menu, the lives and the get-more-lives popup: their assets, states and templates.
class MetaInstaller final : public QM::Application::IInstaller {
public:
    MetaInstaller();
    ~MetaInstaller() override;

    std::string_view Name() const override { return "meta"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& root) override;

private:
    void WireLives(QM::Application::InstallContext& root);
    void WireMenu(QM::Application::InstallContext& root);

    std::unique_ptr<MetaAssets> menu_;
};

} // namespace QM::Meta
