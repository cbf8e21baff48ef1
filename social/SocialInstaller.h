#pragma once

#include "app/root/IInstaller.h"

namespace Brannock::SocialFeature {

// The social kit: its settings are read from the content, and its persistent server object is made before the
// first scene.
class SocialInstaller final : public QM::Application::IInstaller {
public:
    ~SocialInstaller() override;
    std::string_view Name() const override { return "social"; }
    void Create(QM::Application::GameRoot& root) override;
    void Wire(QM::Application::GameRoot& /*root*/) override {}
    void Start(QM::Application::GameRoot& root) override;
};

} // namespace Brannock::SocialFeature
