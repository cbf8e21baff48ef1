#include "gameplay/board/BoardAssets.h"

#include "contracts/CoinSpawn.h"
#include "contracts/JigsawTileAnimation.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/PiggyBankData.h"
#include "gameplay/board/BoardScreenArea.h"
#include "gameplay/board/MergeParticleBurst.h"
#include "gameplay/board/TileFallAnimation.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/board/TileLevelMultiResSupport.h"
#include "gameplay/board/TileShuffleAnimation.h"
#include "gameplay/design/WorldMapData.h"
#include "gameplay/hint/AutoHintSystem.h"
#include "gameplay/hud/AffirmationBannerData.h"
#include "gameplay/layouts/LayoutTileGeneration.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileConstants.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/TilePackProgressData.h"
#include "gameplay/tiles/TouchInput2D.h"
#include "gameplay/tray/BasicTileTrayView.h"
#include "gameplay/tray/TileCollectData.h"
#include "gameplay/tray/TileTray.h"
#include "shell/sound/SoundBanks.h"

#include "core/AssetDatabase.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/sound/AudioPlayer.h"

namespace QM::GamePlay {
namespace {

// The asset of that name when the composition root already made one, else a new one made here.
template <typename T> T& Get(Keel::AssetDatabase& database, const std::string& name) {
    if (T* existing = database.Find<T>(name)) {
        return *existing;
    }
    return database.Create<T>(name);
}

} // namespace

BoardAssets::BoardAssets(Keel::AssetDatabase& db, Engine::Runtime& runtime, Engine::TemplateFactory& templates,
                         Engine::InputSystem* input)
    : Runtime(runtime), Templates(templates), TileConstants(Get<Tiles::TileConstants>(db, "TileConstants")),
      BoardTiles(Get<Tiles::TileList>(db, "BoardTiles")), TrayTiles(Get<Tiles::TileList>(db, "TrayTiles")),
      TrayLimit(Get<Keel::Variables::Int>(db, "TrayLimit")),
      LayoutScale(Get<Keel::Variables::Float>(db, "LayoutScale")),
      GameLevel(Get<Keel::Variables::Int>(db, "GameLevel")),
      RewardedTileIndex(Get<Keel::Variables::DBInt>(db, "RewardedTileIndex")),
      LastTileUnlockCoinValue(Get<Keel::Variables::DBInt>(db, "LastTileUnlockCoinValue")),
      VibrationEnabled(Get<Keel::Variables::Bool>(db, "VibrationEnabled")),
      SettingsSoundEnabled(Get<Keel::Variables::Bool>(db, "SettingsSoundEnabled")),
      TileDebugColorEnabled(Get<Keel::Variables::Bool>(db, "TileDebugColorEnabled")),
      TileTapped(Get<Keel::Events::GameEvent>(db, "TileTapped")),
      TileHaveMerged(Get<Keel::Events::GameEvent>(db, "TileHaveMerged")),
      OnTileMerged(Get<GameEventWithTileCollect>(db, "OnTileMerged")),
      JigsawTileTapped(Get<Keel::Events::GameEvent>(db, "JigsawTileTapped")),
      HiddenTileCollected(Get<Keel::Events::GameEvent>(db, "HiddenTileCollected")),
      JointTileCollected(Get<Keel::Events::GameEvent>(db, "JointTileCollected")),
      GenericFloater(Get<UI::GameEventWithGenericFloaterData>(db, "ShowGenericFloater")),
      TileSounds(Get<Sounds::TileSounds>(db, "TileSounds")),
      TileLayerSounds(Get<Sounds::TileLayerSounds>(db, "TileLayerSounds")),
      ShufflePowerUpSound(Get<Sounds::ShufflePowerUpSound>(db, "ShufflePowerUpSound")),
      LiveOpsSystem(Get<LiveOps::LiveOpsSystem>(db, "LiveOpsSystem")),
      PiggyBankData(Get<Monetization::PiggyBankData>(db, "PiggyBankData")),
      CoinSpawn(Get<Monetization::CoinSpawn>(db, "CoinSpawn")),
      AffirmationBannerData(Get<GamePlay::AffirmationBannerData>(db, "AffirmationBannerData")),
      AutoHintSystem(Get<GamePlay::AutoHintSystem>(db, "AutoHintSystem")),
      WorldMapData(Get<Meta::WorldMapData>(db, "WorldMapData")),
      TilePackProgressData(Get<Meta::TilePackProgressData>(db, "TilePackProgressData")),
      TileCollectionHub(Get<Tiles::TileCollectionHub>(db, "TileCollectionHub")), Tray(Get<TileTray>(db, "TileTray")),
      LayoutTileGeneration(Get<Layouts::LayoutTileGeneration>(db, "LayoutTileGeneration")),
      FallAnimation(Get<TileFallAnimation>(db, "TileFallAnimation")),
      ShuffleAnimation(Get<TileShuffleAnimation>(db, "TileShuffleAnimation")),
      ScreenArea(Get<BoardScreenArea>(db, "BoardScreenArea")),
      JigsawSpawnData(std::make_unique<Meta::JigsawSpawnData>()), Input(input) {
    Engine::SpriteRegistry& sprites = runtime.Sprites();

    // The banks play through the shared one-shot player; a run without one gets a player template here.
    Sounds::AudioPlayer* player = TileSounds.audioPlayer;
    if (!player) {
        Engine::Object* holder = runtime.PersistentRoot()->CreateChild("BoardAudioPlayer");
        player = holder->AddComponent<Sounds::AudioPlayer>();
        player->SettingsSoundEnabled = &SettingsSoundEnabled;
        player->TemplateRuntime = &runtime;
    }
    for (Sounds::SoundSystem* bank :
         {static_cast<Sounds::SoundSystem*>(&TileSounds), static_cast<Sounds::SoundSystem*>(&TileLayerSounds),
          static_cast<Sounds::SoundSystem*>(&ShufflePowerUpSound)}) {
        if (!bank->audioPlayer) {
            bank->audioPlayer = player;
        }
    }
    if (!TileSounds.Clock) {
        TileSounds.Clock = &runtime.GetTime();
    }

    Catalogue.LoadFile((db.ContentRoot() / "tiles" / "collections.json").string(), sprites);
    Catalogue.Fill(TileCollectionHub);
    TileCollectionHub.RewardedTileIndex = &RewardedTileIndex;
    TileCollectionHub.GameLevel = &GameLevel;
    TileCollectionHub.ProgressData = &TilePackProgressData;
    TileCollectionHub.WorldMapData = &WorldMapData;

    if (!AffirmationBannerData.Templates) {
        AffirmationBannerData.Templates = &templates;
    }

    Tray.Templates = &templates;
    Tray.Runtime = &runtime;
    Tray.TrayTiles = &TrayTiles;
    Tray.TrayLimit = &TrayLimit;
    Tray.TileHaveMerged = &TileHaveMerged;
    Tray.OnTileMerged = &OnTileMerged;
    Tray.TrayTemplate = TrayViewTemplate;

    LayoutTileGeneration.Templates = &templates;
    LayoutTileGeneration.BoardTiles = &BoardTiles;

    FallAnimation.BoardList = &BoardTiles;
    FallAnimation.TileSounds = &TileSounds;
    ShuffleAnimation.ShufflePowerUpSound = &ShufflePowerUpSound;

    TileTemplate.UseDefaultArt(sprites);
    Tiles::TileSharedAssets& shared = TileTemplate.Shared;
    shared.TileConstants = &TileConstants;
    shared.TileSounds = &TileSounds;
    shared.AffirmationBannerData = &AffirmationBannerData;
    shared.PiggyBankData = &PiggyBankData;
    shared.CoinSpawn = &CoinSpawn;
    shared.Particle = ParticleTemplate;
    shared.Templates = &templates;
    shared.JigsawTileTapped = &JigsawTileTapped;
    shared.HiddenTileCollected = &HiddenTileCollected;
    shared.JointTileCollected = &JointTileCollected;
    shared.GenericFloater = &GenericFloater;
    shared.LayoutScale = &LayoutScale;
    shared.TileCollectionHub = &TileCollectionHub;
    shared.LastTileUnlockCoinValue = &LastTileUnlockCoinValue;
    shared.VibrationEnabled = &VibrationEnabled;
    shared.TileDebugColorEnabled = &TileDebugColorEnabled;
    shared.LiveOpsSystem = &LiveOpsSystem;
    shared.TileTapped = &TileTapped;
    TileTemplate.Tray = &Tray;
    TileTemplate.AutoHintSystem = &AutoHintSystem;
    AutoHintSystem.GameLevel = &GameLevel;
    AutoHintSystem.OnTileMerged = &OnTileMerged;
    AutoHintSystem.TileTapped = &TileTapped;
    AutoHintSystem.TileTray = &Tray;
    AutoHintSystem.RegisterEvents();
    TileTemplate.Register(templates, LayoutTileGeneration.TileTemplate);

    BasicTileTrayView::Look look = BasicTileTrayView::DefaultLook(sprites);
    look.FirstSlotX = Tray.TrayStartPosition.x;
    look.SlotSpacing = TileConstants.TileUnitSize;
    if (!templates.Has(TrayViewTemplate)) {
        BasicTileTrayView::Register(templates, TrayViewTemplate, look);
    }
    if (!templates.Has(ParticleTemplate)) {
        MergeParticleBurst::Register(templates, ParticleTemplate, sprites.Intern("art/particle_sparkle"),
                                     sprites.Intern("art/radial_glow"), 0.6f);
    }
    templates.Register(LevelTemplate, [this] {
        auto root = std::make_unique<Engine::Object>("Level");
        auto* level = root->AddComponent<TileLevel>();
        auto* fit = root->AddComponent<TileLevelMultiResSupport>();
        auto* touch = root->AddComponent<Tiles::TouchInput2D>();
        touch->Input = Input;
        touch->TouchMask = 1u << TileTemplate.ColliderLayer;

        auto topRight = std::make_unique<Engine::Object>("BoardTopRight");
        topRight->SetLocalPosition({ScreenArea.TopRight.x, ScreenArea.TopRight.y, 0.0f});
        auto bottomLeft = std::make_unique<Engine::Object>("BoardBottomLeft");
        bottomLeft->SetLocalPosition({ScreenArea.BottomLeft.x, ScreenArea.BottomLeft.y, 0.0f});
        fit->TopRight = root->AddChild(std::move(topRight));
        fit->BottomLeft = root->AddChild(std::move(bottomLeft));
        fit->LevelObject = root.get();
        fit->BoardTiles = &BoardTiles;
        fit->LayoutScale = &LayoutScale;
        fit->TileConstants = &TileConstants;

        level->TileConstants = &TileConstants;
        level->BoardTiles = &BoardTiles;
        level->GameLevel = &GameLevel;
        level->TileLayerSounds = &TileLayerSounds;
        level->TileLevelMultiResSupport = fit;
        level->TileCollectionsHub = &TileCollectionHub;
        level->LastTileUnlockCoinValue = &LastTileUnlockCoinValue;
        level->PiggyBankData = &PiggyBankData;
        level->JigsawSpawnData = ActiveJigsawSpawnData ? ActiveJigsawSpawnData : JigsawSpawnData.get();
        level->LiveOpsSystem = &LiveOpsSystem;
        return root;
    });
}

BoardAssets::~BoardAssets() = default;

TileLevel* BoardAssets::CreateLevelObject(Engine::Object* parent) {
    Engine::Object* object = Templates.Instantiate(LevelTemplate, parent);
    return object ? object->GetComponent<TileLevel>() : nullptr;
}

} // namespace QM::GamePlay
