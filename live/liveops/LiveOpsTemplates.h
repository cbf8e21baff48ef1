/*
 * Gathers the objects that the event's view templates need into one struct and declares the
 * function that registers those templates with a factory. A caller fills LiveOpsViewAssets, then
 * passes it by const reference together with the factory. Forward declarations are enough here
 * because the struct holds pointers and the function takes references.
 */
#pragma once

namespace Engine {
class TemplateFactory;
}
namespace Keel::Events {
class GameEvent;
class GameEventWithInt;
} // namespace Keel::Events
namespace Keel::Variables {
class Bool;
class BoolWithEvent;
class Int;
class String;
} // namespace Keel::Variables
namespace Keel::Ads {
class RewardedAd;
}
namespace QM::UI {
class ViewBuilder;
}
namespace QM::Meta {
class EnergySystem;
}
namespace QM::Monetization {
class IAPRewardType;
class RewardHandler;
} // namespace QM::Monetization
namespace QM::GamePlay {
class GameEventWithTileCollect;
}
// Declared at global scope, outside QM, which is why the struct spells it ::UIViewState.
class UIViewState;

namespace QM::LiveOps {

class LiveOpsCalendar;
class LiveOpsRewardAnimationSO;
class LiveOpsSounds;
class MicroBattlePassConfig;

// Everything the event's view templates are wired to.
struct LiveOpsViewAssets {
    // The pointers start as null and the struct has no destructor, so it frees none of the objects
    // it points to.
    const QM::UI::ViewBuilder* Views = nullptr;
    LiveOpsCalendar* LiveOps = nullptr;
    LiveOpsSounds* Sounds = nullptr;
    LiveOpsRewardAnimationSO* Animation = nullptr;
    QM::Monetization::RewardHandler* RewardHandler = nullptr;
    QM::Monetization::IAPRewardType* CoinsReward = nullptr;
    QM::Monetization::IAPRewardType* MagnetReward = nullptr;
    QM::Monetization::IAPRewardType* ShuffleReward = nullptr;
    QM::Monetization::IAPRewardType* UndoReward = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;
    Keel::Events::GameEvent* GotoGame = nullptr;
    Keel::Events::GameEvent* GoToMainMenu = nullptr;
    Keel::Events::GameEvent* EventIAPShow = nullptr;
    Keel::Events::GameEventWithInt* ShowMoreLives = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    Keel::Variables::Bool* SoundEnabled = nullptr;
    Keel::Variables::String* PlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    GamePlay::GameEventWithTileCollect* OnTileCollect = nullptr;
    // The member has the same name as its type, so the type is written with its namespace to keep
    // the two apart inside the struct.
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    ::UIViewState* InviteState = nullptr;
    ::UIViewState* EndState = nullptr;
    ::UIViewState* RewardState = nullptr;
};

// Registers the invite, thank-you, reward list, events-tab page, home button, level-complete page and in-level
// visual templates. `assets` must outlive the factory's use of them.
void RegisterLiveOpsTemplates(Engine::TemplateFactory& templates, const LiveOpsViewAssets& assets);

} // namespace QM::LiveOps
