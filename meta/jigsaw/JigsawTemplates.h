/*
 * Declares what the piece-found popup needs to be registered: one bundle of pointers to views,
 * sounds, progress, price, events and variables, and the template class that receives it. Forward
 * declarations stand in for the headers, so code that follows one of these pointers must include
 * the type's own header.
 */
#pragma once

#include <memory>

class UIConfig;
namespace Engine {
class TemplateFactory;
}
namespace Keel::Ads {
class RewardedAd;
}
namespace Keel::Events {
class GameEvent;
}
namespace Keel::Variables {
class Bool;
class DBBool;
class DBInt;
class Int;
class String;
} // namespace Keel::Variables
namespace QM::Analytics {
class AnalyticsSystem;
class DDNACoinBreakDownData;
} // namespace QM::Analytics
namespace QM::Inventory {
class Coin;
}
namespace QM::Sounds {
class UISounds;
}
namespace QM::UI {
class ViewBuilder;
}

namespace QM::Meta {

class JigsawCollectionViewState;
class JigsawCostData;
class JigsawProgressData;
class JigsawSounds;

// Plain borrowed pointers: the bundle frees nothing, so the objects must outlive whatever keeps
// using them. A pointer that is not filled in stays null.
struct JigsawAssets {
    const QM::UI::ViewBuilder* Views = nullptr;
    ::UIConfig* UIPanelConfig = nullptr;
    // The member has the same name as its type, which is why the type is written with its
    // namespace.
    QM::Sounds::UISounds* UISounds = nullptr;
    JigsawSounds* Sounds = nullptr;
    JigsawProgressData* Progress = nullptr;
    JigsawCostData* Cost = nullptr;
    JigsawCollectionViewState* CollectionState = nullptr;
    Keel::Events::GameEvent* PlayJigsawCollectAnimation = nullptr;
    Keel::Variables::String* PiecePlacementKey = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    Keel::Variables::Int* JigsawCount = nullptr;
    QM::Inventory::Coin* Coins = nullptr;
    Keel::Variables::Bool* IsJigsawLocked = nullptr;
    Keel::Variables::DBInt* JigsawSpawnedLevel = nullptr;
    Keel::Variables::Int* CurrentLevel = nullptr;
    Keel::Variables::DBBool* PieceCollectFTUE = nullptr;
    Keel::Variables::Bool* IsJigsawButtonLocked = nullptr;
    QM::Analytics::DDNACoinBreakDownData* CoinSink = nullptr;
    Keel::Variables::Bool* DiscountActive = nullptr;
    Keel::Variables::Int* DiscountValue = nullptr;
};

// The piece-found popup over the paused level.
class JigsawCollectionTemplate {
public:
    static constexpr const char* Name = "JigsawCollectionView";
    // Takes the bundle by const reference: the pointers cannot be changed through it, but the
    // objects behind them can.
    static void Register(Engine::TemplateFactory& templates, const JigsawAssets& assets);
};

} // namespace QM::Meta
