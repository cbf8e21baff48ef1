#pragma once

#include "core/install/IInstaller.h"

namespace Brannock::SocialFeature {

// The social kit: its settings are read from the content, and its persistent server object is made before the
// first scene.
class SocialInstaller final : public QM::Application::IInstaller {
public:
    ~SocialInstaller() override;
    std::string_view Name() const override { return "social"; }
    void Create(QM::Application::InstallContext& root) override;
    void Wire(QM::Application::InstallContext& /*root*/) override {}
    void Start(QM::Application::InstallContext& root) override;
};

} // namespace Brannock::SocialFeature
