/*
 * Fills the gaps that the earlier installers leave in the asset database. Create goes through a
 * fixed list of names and makes a default object for each one that is still absent; Wire has
 * nothing to connect. The result depends on the installer order, because a name counts as missing
 * only if nobody has made it by the time Create runs. LevelInstaller is added after this one, so
 * it finds these objects in place.
 */
#include "app/standins/StandInsInstaller.h"

#include "app/root/GameRoot.h"
#include "app/standins/AppVersion.h"
#include "app/standins/DailyLogin.h"
#include "app/standins/FullScreenAds.h"
#include "app/standins/IAPStore.h"
#include "app/standins/JigsawProgressData.h"
#include "app/standins/MicroBattlePassConfig.h"
#include "app/standins/MissionProgressData.h"
#include "app/standins/NotificationCenter.h"
#include "app/standins/OfferData.h"
#include "app/standins/RemoteConfig.h"
#include "app/standins/SROptionsProxy.h"
#include "app/standins/SocialKitWrapper.h"
#include "app/standins/SocialRemoteReader.h"
#include "app/standins/StarChestModuleData.h"
#include "app/standins/StarChestSpawnData.h"
#include "app/standins/ZenDeskModule.h"
#include "app/standins/ZenRushConfig.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/states/NormalGameState.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"

namespace QM::Application {
namespace {

template <typename T> void Fill(GameRoot& root, const char* name) {
    if (!root.Has(name)) {
        root.Assets().Create<T>(name);
    }
}

} // namespace

void StandInsInstaller::Create(GameRoot& root) {
    Fill<QM::Meta::DailyLoginSystem>(root, "DailyLoginSystem");
    Fill<TOSUpdateConfig>(root, "TOSUpdateConfig");
    Fill<AppVersionInfo>(root, "AppVersionInfo");
    Fill<FirebaseRemoteData>(root, "FirebaseRemoteData");
    Fill<FirebaseInit>(root, "FirebaseInit");
    Fill<MaxABData>(root, "MaxABData");
    Fill<NotificationCenter>(root, "NotificationCenter");
    Fill<SROptionsProxy>(root, "SROptionsProxy");
    Fill<QM::Support::ZenDeskModule>(root, "ZenDeskModule");
    Fill<QM::Chest::StarChestModuleData>(root, "StarChestModuleData");
    Fill<QM::Chest::StarChestSpawnData>(root, "StarChestSpawnData");
    Fill<QM::Meta::JigsawProgressData>(root, "JigsawProgressData");
    Fill<QM::DailyGoals::MissionProgressData>(root, "MissionProgressData");
    Fill<QM::ZenRush::ZenRushConfig>(root, "ZenRushConfig");
    Fill<QM::LiveOps::MicroBattlePassConfig>(root, "MicroBattlePassConfig");
    Fill<QM::Monetization::SocialRemoteReader>(root, "SocialRemoteReader");
    Fill<QM::Social::SocialKitWrapper>(root, "SocialKitWrapper");
    // With these four, each full-screen ad has an object under its name even when no earlier
    // installer supplies one.
    Fill<Keel::Ads::InterstitialAd>(root, "InterstitialAd");
    Fill<Keel::Ads::AppOpenAd>(root, "AppOpenAd");
    Fill<Keel::Ads::RewardedAd>(root, "RewardedAd");
    Fill<::PowerUpRewardedAd>(root, "PowerUpRewardedAd");
    Fill<Keel::Store::IAPStore>(root, "IAPStore");
    // The asset name is not always the class name: this one is looked up without the "Int" ending.
    Fill<QM::UI::LimitedOfferTimeInt>(root, "LimitedOfferTime");
    Fill<QM::UI::StackIAPData>(root, "StackIAPData");
}

void StandInsInstaller::Wire(GameRoot& /*root*/) {}

} // namespace QM::Application
