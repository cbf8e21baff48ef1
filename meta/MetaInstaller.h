#pragma once

#include "app/root/IInstaller.h"

#include <memory>

namespace QM::GamePlay {
struct LevelEndAssets;
}

namespace QM::Meta {

struct MetaAssets;

// The main menu, the lives and the get-more-lives popup, the level-complete and level-fail screens, the text
// floaters, the shared press timings of buttons and the sound output: their assets, states and templates.
class MetaInstaller final : public QM::Application::IInstaller {
public:
    MetaInstaller();
    ~MetaInstaller() override;

    std::string_view Name() const override { return "meta"; }
    void Create(QM::Application::GameRoot& root) override;
    void Wire(QM::Application::GameRoot& root) override;

private:
    void WireLives(QM::Application::GameRoot& root);
    void WireMenu(QM::Application::GameRoot& root);
    void WireLevelEnd(QM::Application::GameRoot& root);
    void WireSound(QM::Application::GameRoot& root);

    std::unique_ptr<MetaAssets> menu_;
    std::unique_ptr<QM::GamePlay::LevelEndAssets> levelEnd_;
};

} // namespace QM::Meta
