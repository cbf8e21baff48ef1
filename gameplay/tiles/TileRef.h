#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/render/DrawList.h"
#include "engine/tween/TweenHandle.h"

#include <string>

namespace Engine {
class SpriteRenderer;
class TemplateFactory;
} // namespace Engine
namespace QM::Sounds {
class TileSounds;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
}
namespace QM::GamePlay {
class AffirmationBannerData;
class ParticlePooler;
} // namespace QM::GamePlay
namespace QM::LiveOps {
class LiveOpsSystem;
}
namespace QM::Meta {
class JigsawTileAnimation;
}
namespace QM::Monetization {
class CoinSpawn;
class PiggyBankData;
} // namespace QM::Monetization

namespace QM::Tiles {

class Tile;
class TileCollectionHub;
class TileConnectedAnimation;
class TileConstants;
class TileHintEffect;
namespace StateMachine {
class TileStateMachine;
}

// The shared assets every tile of a template talks to; one copy per template, copied into each tile's TileRef.
struct TileSharedAssets {
    Tiles::TileConstants* TileConstants = nullptr;
    QM::Sounds::TileSounds* TileSounds = nullptr;
    QM::GamePlay::AffirmationBannerData* AffirmationBannerData = nullptr;
    QM::Monetization::PiggyBankData* PiggyBankData = nullptr;
    QM::Monetization::CoinSpawn* CoinSpawn = nullptr;
    // The merge particle effect: its template name in the factory that builds it (see ParticlePooler).
    std::string Particle;
    const Engine::TemplateFactory* Templates = nullptr;
    Engine::SpriteId NormalGameplaySprite = Engine::NoSprite;
    Engine::SpriteId DailyChallengeHighlightSprite = Engine::NoSprite;
    Engine::SpriteId ConnectedTileSprite = Engine::NoSprite;
    Engine::SpriteId HiddenTileSprite = Engine::NoSprite;
    Keel::Events::GameEvent* JigsawTileTapped = nullptr;
    Keel::Events::GameEvent* HiddenTileCollected = nullptr;
    Keel::Events::GameEvent* JointTileCollected = nullptr;
    UI::GameEventWithGenericFloaterData* GenericFloater = nullptr;
    Keel::Variables::Float* LayoutScale = nullptr;
    Tiles::TileCollectionHub* TileCollectionHub = nullptr;
    Keel::Variables::Int* TileUnlockIndexOfCollection = nullptr;
    Keel::Variables::Int* TileUnlockIndexInCollection = nullptr;
    Keel::Variables::Int* LastTileUnlockCoinValue = nullptr;
    Keel::Variables::Bool* VibrationEnabled = nullptr;
    Keel::Variables::Bool* TileDebugColorEnabled = nullptr;
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    Keel::Events::GameEvent* TileTapped = nullptr;
};

// The parts of one tile object and the shared assets it talks to; a tile owns none of the shared assets.
class TileRef : public Engine::Component, public TileSharedAssets {
public:
    Tiles::Tile* Tile = nullptr;
    Tiles::StateMachine::TileStateMachine* StateMachine = nullptr;
    Engine::Object* Container = nullptr;
    Engine::SpriteRenderer* Image = nullptr;
    Engine::SpriteRenderer* Bg = nullptr;
    Engine::SpriteRenderer* Tint = nullptr;
    Engine::SpriteRenderer* Jigsaw = nullptr;
    Engine::SpriteRenderer* Coin = nullptr;
    QM::Meta::JigsawTileAnimation* JigsawTileAnimation = nullptr;
    Tiles::TileConnectedAnimation* ConnectedTile = nullptr;
    Tiles::TileHintEffect* TileHintEffect = nullptr;

    // The board scale; 1 when no scale variable is set or it holds nonsense.
    float BoardScale() const;
    bool Vibration() const { return VibrationEnabled && VibrationEnabled->GetValue(); }
    bool DebugColours() const { return TileDebugColorEnabled && TileDebugColorEnabled->GetValue(); }

    // The running untint of Bg and Image, killed when the tile is tinted again so a re-covered tile stays dim.
    Engine::TweenHandle UntintBgTween;
    Engine::TweenHandle UntintImageTween;
};

} // namespace QM::Tiles
