/*
 * Ties the social kit to the application's life: Create gives the settings store its content
 * source, Start makes the server controller, and the destructor detaches the store again.
 */
#include "social/SocialInstaller.h"

#include "core/install/InstallContext.h"
#include "social/kit/ServerController.h"
#include "social/kit/SocialFeaturesConfigs.h"

namespace Brannock::SocialFeature {

SocialInstaller::~SocialInstaller() {
    // The store holds a plain pointer to Resources, so it is cleared here together with the cached
    // settings.
    SocialFeaturesConfigs::SetResources(nullptr);
}

void SocialInstaller::Create(QM::Application::InstallContext& root) {
    SocialFeaturesConfigs::SetResources(&root.Resources());
}

void SocialInstaller::Start(QM::Application::InstallContext& root) {
    Internal::ServerController* controller = Internal::ServerController::OnAppPreInitialize(root.Runtime());
    root.OwnPersistentObject(controller->GetObject());
}

} // namespace Brannock::SocialFeature
