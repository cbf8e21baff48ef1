/*
 * Bundles the objects the daily-login popup works with and declares the call that takes this
 * bundle together with a template factory.
 */
#pragma once

namespace Engine {
class TemplateFactory;
}
namespace Keel::Ads {
class RewardedAd;
}
namespace QM::UI {
class ViewBuilder;
}
namespace QM::Chest {
class GameEventWithStarChestSpawnData;
}
namespace QM::Monetization {
class RewardHandler;
}
namespace QM::LiveOps {
class LiveOpsSounds;
}

namespace QM::Meta {

class DailyLoginState;
class DailyLoginSystem;

// Apart from Views, DailyLoginView has members of the same names and tests each for null before
// use, so a service left out drops its own effect: without RewardHandler a claim adds no coins.
struct DailyLoginViewAssets {
    const QM::UI::ViewBuilder* Views = nullptr;
    DailyLoginSystem* LoginSystem = nullptr;
    DailyLoginState* State = nullptr;
    QM::Monetization::RewardHandler* RewardHandler = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    QM::Chest::GameEventWithStarChestSpawnData* ShowStarChestEvent = nullptr;
    QM::LiveOps::LiveOpsSounds* Sounds = nullptr;
};

// Registers "DailyLoginView".
void RegisterDailyLoginTemplate(Engine::TemplateFactory& templates, const DailyLoginViewAssets& assets);

} // namespace QM::Meta
