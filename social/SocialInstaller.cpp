#include "social/SocialInstaller.h"

#include "app/root/GameRoot.h"
#include "social/kit/ServerController.h"
#include "social/kit/SocialFeaturesConfigs.h"

namespace Brannock::SocialFeature {

SocialInstaller::~SocialInstaller() {
    SocialFeaturesConfigs::SetResources(nullptr);
}

void SocialInstaller::Create(QM::Application::GameRoot& root) {
    SocialFeaturesConfigs::SetResources(&root.Resources());
}

void SocialInstaller::Start(QM::Application::GameRoot& root) {
    Internal::ServerController* controller = Internal::ServerController::OnAppPreInitialize(root.Runtime());
    root.OwnPersistentObject(controller->GetObject());
}

} // namespace Brannock::SocialFeature
