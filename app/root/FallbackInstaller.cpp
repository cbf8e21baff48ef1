/*
 * Makes sure a fixed set of named assets exists, creating a default object for a name that is not
 * registered yet. An object already present is kept, so Create has to run after the steps that
 * supply their own versions; run earlier, it would find the names free and create the defaults
 * first. All the work is in Create, and Wire adds nothing to it.
 */
#include "app/root/FallbackInstaller.h"

#include "app/debug/SROptionsProxy.h"
#include "contracts/AnalyticsTracker.h"
#include "contracts/ChestSprites.h"
#include "contracts/CoinSpawn.h"
#include "contracts/FullScreenAds.h"
#include "contracts/InGameInterstitial.h"
#include "contracts/JigsawFTUEData.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/PiggyBankData.h"
#include "contracts/RewardHandler.h"
#include "contracts/SocialRemoteReader.h"
#include "contracts/SpinWheelTimer.h"
#include "contracts/StarChestModuleData.h"
#include "contracts/ZenRushConfig.h"
#include "core/install/InstallContext.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/states/NormalGameState.h"
#include "live/dailylogin/DailyLogin.h"
#include "live/missions/MissionProgressData.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "monetization/offers/OfferData.h"
#include "monetization/store/IAPStore.h"
#include "shell/config/AppVersion.h"
#include "shell/config/RemoteConfig.h"
#include "shell/helpdesk/ZenDeskModule.h"
#include "shell/notifications/NotificationCenter.h"
#include "social/SocialKitWrapper.h"

namespace QM::Application {
namespace {

// Only the name is checked, not the type: an object already registered as "IAPStore" is kept
// whatever its class, and T is created only when the name is free. The name must match the string
// used for lookups exactly, since a misspelt one would add an extra object and leave the wanted
// name empty.
template <typename T> void Fill(InstallContext& root, const char* name) {
    if (!root.Has(name)) {
        root.Assets().Create<T>(name);
    }
}

} // namespace

// The calls do not depend on one another, as each tests only its own name, so their order carries
// no meaning. A new entry needs the type to create and the name it is looked up by.
void StandInsInstaller::Create(InstallContext& root) {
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
    Fill<QM::LiveOps::LiveOpsSystem>(root, "LiveOpsSystem");
    Fill<QM::Monetization::RewardHandler>(root, "RewardHandler");
    Fill<QM::LiveOps::MicroBattlePassConfig>(root, "MicroBattlePassConfig");
    Fill<QM::Monetization::SocialRemoteReader>(root, "SocialRemoteReader");
    Fill<QM::Social::SocialKitWrapper>(root, "SocialKitWrapper");
    Fill<Keel::Ads::InterstitialAd>(root, "InterstitialAd");
    Fill<Keel::Ads::AppOpenAd>(root, "AppOpenAd");
    Fill<Keel::Ads::RewardedAd>(root, "RewardedAd");
    // The leading colons pick the type at global scope; without them the search would start in the
    // enclosing namespaces.
    Fill<::PowerUpRewardedAd>(root, "PowerUpRewardedAd");
    Fill<Keel::Store::IAPStore>(root, "IAPStore");
    // The asset name differs from the type name here, and it is the asset name that Has checks.
    Fill<QM::UI::LimitedOfferTimeInt>(root, "LimitedOfferTime");
    Fill<QM::UI::StackIAPData>(root, "StackIAPData");
    Fill<QM::Chest::ChestSprites>(root, "ChestSprites");
    Fill<QM::Meta::JigsawFTUEData>(root, "JigsawFTUEData");
    Fill<QM::Monetization::PiggyBankData>(root, "PiggyBankData");
    Fill<QM::Monetization::CoinSpawn>(root, "CoinSpawn");
    Fill<QM::UI::InGameInterstitial>(root, "InGameInterstitial");
    Fill<QM::Analytics::IAnalyticsTracker>(root, "AnalyticsTracker");
    Fill<::SpinWheelTimer>(root, "SpinWheelTimer");
}

// Makes no connections, so the objects created above keep the state they were created with as far
// as this installer is concerned.
void StandInsInstaller::Wire(InstallContext& /*root*/) {}

} // namespace QM::Application
