#pragma once

#include "gameplay/tiles/TileCatalogue.h"
#include "gameplay/tiles/TileTemplate.h"

#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class InputSystem;
class Object;
class Runtime;
class TemplateFactory;
} // namespace Engine
namespace Keel {
class AssetDatabase;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
}
namespace QM::Sounds {
class ShufflePowerUpSound;
class TileLayerSounds;
class TileSounds;
} // namespace QM::Sounds
namespace QM::Layouts {
class LayoutTileGeneration;
}
namespace QM::LiveOps {
class LiveOpsSystem;
}
namespace QM::Meta {
class JigsawSpawnData;
class TilePackProgressData;
class WorldMapData;
} // namespace QM::Meta
namespace QM::Monetization {
class CoinSpawn;
class PiggyBankData;
} // namespace QM::Monetization
namespace QM::Tiles {
class TileCollectionHub;
class TileConstants;
class TileList;
} // namespace QM::Tiles

namespace QM::GamePlay {

class AffirmationBannerData;
class AutoHintSystem;
class BoardScreenArea;
class GameEventWithTileCollect;
class TileFallAnimation;
class TileLevel;
class TileShuffleAnimation;
class TileTray;

// The wiring of everything a board needs, made once by the composition root: the board's assets (each created in
// the asset database under its name, so content/assets/<name>.json gives its values; assets that already exist there
// are used as they are), the tile catalogue of content/tiles/collections.json, and the templates of the tile, the
// level object, the tray view and the merge effect.
class BoardAssets {
public:
    static constexpr const char* LevelTemplate = "TileLevel";
    static constexpr const char* TrayViewTemplate = "TileTrayView";
    static constexpr const char* ParticleTemplate = "MergeParticles";

    // Makes the board's own assets and finds those of other subsystems; `standalone` (tools, tests) makes the
    // missing ones quietly instead of reporting them.
    BoardAssets(Keel::AssetDatabase& database, Engine::Runtime& runtime, Engine::TemplateFactory& templates,
                Engine::InputSystem* input, bool standalone = false);
    ~BoardAssets();
    BoardAssets(const BoardAssets&) = delete;
    BoardAssets& operator=(const BoardAssets&) = delete;

    // Makes a board object (TileLevel with its fitting and tap entry) under the parent, not yet generated.
    TileLevel* CreateLevelObject(Engine::Object* parent);

    Engine::Runtime& Runtime;
    Engine::TemplateFactory& Templates;
    Tiles::TileConstants& TileConstants;
    Tiles::TileList& BoardTiles;
    Tiles::TileList& TrayTiles;
    Keel::Variables::Int& TrayLimit;
    Keel::Variables::Float& LayoutScale;
    Keel::Variables::Int& GameLevel;
    Keel::Variables::DBInt& RewardedTileIndex;
    Keel::Variables::DBInt& LastTileUnlockCoinValue;
    Keel::Variables::Bool& VibrationEnabled;
    Keel::Variables::Bool& SettingsSoundEnabled;
    Keel::Variables::Bool& TileDebugColorEnabled;
    Keel::Events::GameEvent& TileTapped;
    Keel::Events::GameEvent& TileHaveMerged;
    GameEventWithTileCollect& OnTileMerged;
    Keel::Events::GameEvent& JigsawTileTapped;
    Keel::Events::GameEvent& HiddenTileCollected;
    Keel::Events::GameEvent& JointTileCollected;
    UI::GameEventWithGenericFloaterData& GenericFloater;
    Sounds::TileSounds& TileSounds;
    Sounds::TileLayerSounds& TileLayerSounds;
    Sounds::ShufflePowerUpSound& ShufflePowerUpSound;
    LiveOps::LiveOpsSystem& LiveOpsSystem;
    Monetization::PiggyBankData& PiggyBankData;
    Monetization::CoinSpawn& CoinSpawn;
    GamePlay::AffirmationBannerData& AffirmationBannerData;
    GamePlay::AutoHintSystem& AutoHintSystem;
    Meta::WorldMapData& WorldMapData;
    Meta::TilePackProgressData& TilePackProgressData;
    Tiles::TileCollectionHub& TileCollectionHub;
    TileTray& Tray;
    Layouts::LayoutTileGeneration& LayoutTileGeneration;
    TileFallAnimation& FallAnimation;
    TileShuffleAnimation& ShuffleAnimation;
    BoardScreenArea& ScreenArea;
    std::unique_ptr<Meta::JigsawSpawnData> JigsawSpawnData;
    // The collection's spawn rule once the jigsaw is installed; the never-spawning default until then.
    Meta::JigsawSpawnData* ActiveJigsawSpawnData = nullptr;
    Tiles::TileCatalogue Catalogue;
    Tiles::TileTemplate TileTemplate;
    Engine::InputSystem* Input;
};

} // namespace QM::GamePlay
