/*
 * Declares the bundle of pointers that the win and loss popups are built from, and the single
 * static call that registers those popups with a template factory. A caller fills a LevelEndAssets
 * and hands it to Register along with the factory. Nearly everything is forward declared, so
 * including this header pulls in none of the ads, analytics or chest headers; code that
 * dereferences one of the pointers has to include that type's own header.
 */
#pragma once

#include <cstdint>

class UIConfig;
namespace Engine {
class TemplateFactory;
}
namespace Keel::Ads {
class RewardedAd;
}
namespace Keel::Events {
class GameEvent;
class GameEventWithInt;
} // namespace Keel::Events
namespace Keel::Variables {
class Bool;
class DBInt;
class Float;
class Int;
class String;
} // namespace Keel::Variables
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::Chest {
class ChestSprites;
class StarChestModuleData;
} // namespace QM::Chest
namespace QM::LiveOps {
class LiveOpsSystem;
class MicroBattlePassConfig;
} // namespace QM::LiveOps
namespace QM::Meta {
class JigsawFTUEData;
}
namespace QM::Sounds {
class LevelCompleteSounds;
class UISounds;
} // namespace QM::Sounds
namespace QM::UI {
class ViewBuilder;
}

namespace QM::GamePlay {

class AffirmationMessagesLists;
class LevelCascadeInfo;
class LevelCompleteState;
class LevelFailState;
class LevelsPlayedData;

// The shared assets the level-complete and level-fail templates are wired to.
struct LevelEndAssets {
    // The struct has no destructor and its pointers are raw, so it owns nothing it points to. A
    // field that is not filled stays null.
    const QM::UI::ViewBuilder* Views = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;
    Keel::Variables::Int* GameLevel = nullptr;
    Keel::Variables::Int* StarsAttained = nullptr;
    Keel::Variables::Bool* VibrationEnabled = nullptr;
    QM::Sounds::LevelCompleteSounds* LevelCompleteSounds = nullptr;
    QM::Sounds::UISounds* UISounds = nullptr;
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    // The type is written with its namespace because the member has the same name; inside the
    // class the bare name would come to mean the member instead of the type.
    QM::GamePlay::LevelCompleteState* LevelCompleteState = nullptr;
    QM::GamePlay::LevelFailState* LevelFailState = nullptr;
    QM::GamePlay::AffirmationMessagesLists* AffirmationMessagesLists = nullptr;
    Keel::Events::GameEvent* MovePlantOnTrigger = nullptr;
    Keel::Events::GameEvent* HideLevelEndGiftBox = nullptr;
    Keel::Events::GameEvent* EnableLevelCompleteEaseIn = nullptr;
    Keel::Events::GameEvent* LevelCompleteStarRaised = nullptr;
    Keel::Events::GameEventWithInt* ShowStarChest = nullptr;
    Keel::Events::GameEventWithInt* ShowJigsawGallery = nullptr;
    Keel::Events::GameEventWithInt* StarsCollected = nullptr;
    QM::Chest::StarChestModuleData* StarChestModuleData = nullptr;
    QM::Chest::ChestSprites* ChestSprites = nullptr;
    QM::GamePlay::LevelsPlayedData* LevelsPlayedData = nullptr;
    Keel::Variables::DBInt* StarChestDataIndex = nullptr;
    Keel::Variables::DBInt* StarChestStarsCount = nullptr;
    Keel::Variables::Int* CreditStarsAmount = nullptr;
    QM::Meta::JigsawFTUEData* JigsawFTUEData = nullptr;

    Keel::Variables::Int* TilesTotal = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;
    QM::GamePlay::LevelCascadeInfo* LevelCascadeInfo = nullptr;
    Keel::Variables::DBInt* CompletedCascadeIndex = nullptr;
    Keel::Variables::Int* CurrentCascadeIndex = nullptr;
    Keel::Variables::Int* ReviveRVUnlockLevel = nullptr;
    Keel::Variables::Float* ShowExtraLifeAtPercentage = nullptr;
    Keel::Variables::String* RevivePlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Keel::Variables::Bool* NoAdsBoosterActive = nullptr;
    Keel::Events::GameEvent* ExtraLifeButtonClosed = nullptr;
    Keel::Events::GameEvent* ExtraLifeOnRV = nullptr;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    // LevelFailMessage has fields with the same names and defaults and multiplies them by the
    // number of three-tile sets, so 1 is reached at a third of the tiles and 2 at two thirds.
    int32_t LittleProgressPercentage = 1;
    int32_t ModerateProgressPercentage = 2;
};

// The level-complete and level-fail popup templates.
class LevelEndTemplates {
public:
    static constexpr const char* LevelCompleteName = "LevelCompleteView";
    static constexpr const char* LevelFailName = "LevelFailView";
    // The const reference keeps Register from changing the bundle itself, but the objects behind
    // its non-const pointers can still be changed through it.
    static void Register(Engine::TemplateFactory& templates, const LevelEndAssets& assets);
};

} // namespace QM::GamePlay
