#include "app/root/GameRoot.h"

#include "analytics/AnalyticsInstaller.h"
#include "app/AppInstaller.h"
#include "app/root/FallbackInstaller.h"
#include "gameplay/level/LevelInstaller.h"
#include "gameplay/levelend/LevelEndInstaller.h"
#include "gameplay/levelend/LevelPopupsInstaller.h"
#include "live/LiveInstaller.h"
#include "meta/MetaInstaller.h"
#include "meta/giftbox/GiftBoxInstaller.h"
#include "meta/jigsaw/JigsawInstaller.h"
#include "meta/starchest/ChestInstaller.h"
#include "monetization/MonetizationInstaller.h"
#include "shell/ShellInstaller.h"
#include "social/SocialInstaller.h"

namespace QM::Application {

void AddGameInstallers(GameRoot& root) {
    // The analytics facade comes first, so the app finds it instead of making the recording one.
    root.AddInstaller(std::make_unique<QM::Analytics::AnalyticsInstaller>());
    root.AddInstaller(std::make_unique<AppInstaller>());
    root.AddInstaller(std::make_unique<Brannock::SocialFeature::SocialInstaller>());
    root.AddInstaller(std::make_unique<MonetizationInstaller>());
    root.AddInstaller(std::make_unique<ShellInstaller>());
    root.AddInstaller(std::make_unique<QM::Meta::MetaInstaller>());
    root.AddInstaller(std::make_unique<QM::LiveOps::LiveInstaller>());
    root.AddInstaller(std::make_unique<QM::Chest::ChestInstaller>());
    root.AddInstaller(std::make_unique<QM::Meta::JigsawInstaller>());
    root.AddInstaller(std::make_unique<QM::Meta::GiftBoxInstaller>());
    root.AddInstaller(std::make_unique<QM::GamePlay::LevelEndInstaller>());
    root.AddInstaller(std::make_unique<QM::GamePlay::LevelPopupsInstaller>());
    // Each later subsystem adds its installer here, before the fallback, which only fills what is still missing.
    root.AddInstaller(std::make_unique<StandInsInstaller>());
    // The level binds the services of every other subsystem as it is made, so it comes once they all exist.
    root.AddInstaller(std::make_unique<QM::GamePlay::LevelInstaller>());
}

} // namespace QM::Application
