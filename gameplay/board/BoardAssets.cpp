/*
 * Builds the board's shared assets in one constructor and wires them to each other with plain
 * pointers. References from the asset database go into the tray, hint system, generation,
 * animations and tile template, and last into a template that makes a level object on demand.
 * CreateLevelObject instantiates that template, so it depends on the constructor having registered
 * it. The template's lambda reads members of this object when a board is made, so this object has
 * to outlive the template's use.
 */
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
#include "gameplay/tutorial/IntroTutorial.h"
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

// What the first level's guide on every board object is wired to. The tutorial text is the level's, found when a
// board is made.
struct IntroTutorialAssets {
    // Kept so that TutorialText can be looked up at each instantiation; the other pointers are
    // resolved once, while the constructor runs, and go into the lambda by value.
    const Keel::AssetDatabase* Database;
    Keel::Events::GameEvent* TextChanged;
    Keel::Variables::Int* Level;
    ::Vector3Shared* Hand;
    Keel::Events::GameEvent* EnableOverlay;
    Keel::Events::GameEvent* DisableOverlay;
};

} // namespace

// Create serves the board's own assets and Use those of other subsystems, with the asker's name
// and the standalone flag. The results bind to references, so an asset cannot be swapped later,
// only changed in place. Initialisers run in the header's declaration order, and the body can
// count on each reference being bound.
BoardAssets::BoardAssets(Keel::AssetDatabase& db, Engine::Runtime& runtime, Engine::TemplateFactory& templates,
                         Engine::InputSystem* input, bool standalone)
    : Runtime(runtime), Templates(templates), TileConstants(db.Create<Tiles::TileConstants>("TileConstants")),
      BoardTiles(db.Create<Tiles::TileList>("BoardTiles")), TrayTiles(db.Create<Tiles::TileList>("TrayTiles")),
      TrayLimit(db.Create<Keel::Variables::Int>("TrayLimit")),
      LayoutScale(db.Create<Keel::Variables::Float>("LayoutScale")),
      GameLevel(db.Use<Keel::Variables::Int>("GameLevel", "The board", standalone)),
      RewardedTileIndex(db.Create<Keel::Variables::DBInt>("RewardedTileIndex")),
      LastTileUnlockCoinValue(db.Create<Keel::Variables::DBInt>("LastTileUnlockCoinValue")),
      VibrationEnabled(db.Use<Keel::Variables::Bool>("VibrationEnabled", "The board", standalone)),
      SettingsSoundEnabled(db.Use<Keel::Variables::Bool>("SettingsSoundEnabled", "The board", standalone)),
      TileDebugColorEnabled(db.Create<Keel::Variables::Bool>("TileDebugColorEnabled")),
      TileTapped(db.Create<Keel::Events::GameEvent>("TileTapped")),
      TileHaveMerged(db.Create<Keel::Events::GameEvent>("TileHaveMerged")),
      OnTileMerged(db.Create<GameEventWithTileCollect>("OnTileMerged")),
      JigsawTileTapped(db.Use<Keel::Events::GameEvent>("JigsawTileTapped", "The board", standalone)),
      HiddenTileCollected(db.Create<Keel::Events::GameEvent>("HiddenTileCollected")),
      JointTileCollected(db.Create<Keel::Events::GameEvent>("JointTileCollected")),
      GenericFloater(db.Use<UI::GameEventWithGenericFloaterData>("ShowGenericFloater", "The board", standalone)),
      TileSounds(db.Create<Sounds::TileSounds>("TileSounds")),
      TileLayerSounds(db.Create<Sounds::TileLayerSounds>("TileLayerSounds")),
      ShufflePowerUpSound(db.Create<Sounds::ShufflePowerUpSound>("ShufflePowerUpSound")),
      LiveOpsSystem(db.Use<LiveOps::LiveOpsSystem>("LiveOpsSystem", "The board", standalone)),
      PiggyBankData(db.Use<Monetization::PiggyBankData>("PiggyBankData", "The board", standalone)),
      CoinSpawn(db.Use<Monetization::CoinSpawn>("CoinSpawn", "The board", standalone)),
      AffirmationBannerData(db.Create<GamePlay::AffirmationBannerData>("AffirmationBannerData")),
      AutoHintSystem(db.Create<GamePlay::AutoHintSystem>("AutoHintSystem")),
      WorldMapData(db.Use<Meta::WorldMapData>("WorldMapData", "The board", standalone)),
      TilePackProgressData(db.Use<Meta::TilePackProgressData>("TilePackProgressData", "The board", standalone)),
      TileCollectionHub(db.Create<Tiles::TileCollectionHub>("TileCollectionHub")),
      Tray(db.Create<TileTray>("TileTray")),
      LayoutTileGeneration(db.Create<Layouts::LayoutTileGeneration>("LayoutTileGeneration")),
      FallAnimation(db.Create<TileFallAnimation>("TileFallAnimation")),
      ShuffleAnimation(db.Create<TileShuffleAnimation>("TileShuffleAnimation")),
      ScreenArea(db.Create<BoardScreenArea>("BoardScreenArea")),
      JigsawSpawnData(std::make_unique<Meta::JigsawSpawnData>()), Input(input) {
    Engine::SpriteRegistry& sprites = runtime.Sprites();

    // The banks play through the shared one-shot player; a run without one gets a player template here.
    Sounds::AudioPlayer* player = TileSounds.audioPlayer;
    // The test looks at TileSounds alone: if it has a player, that one also serves the other banks
    // that lack one. The new holder hangs from the persistent root, not from a board object, so it
    // does not go away with a board.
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

    // LoadFile has to come before Fill, which passes what was loaded on to the hub.
    Catalogue.LoadFile((db.ContentRoot() / "tiles" / "collections.json").string(), sprites);
    Catalogue.Fill(TileCollectionHub);
    TileCollectionHub.RewardedTileIndex = &RewardedTileIndex;
    TileCollectionHub.GameLevel = &GameLevel;
    TileCollectionHub.ProgressData = &TilePackProgressData;
    TileCollectionHub.WorldMapData = &WorldMapData;

    // Set only when empty, so a factory wired into this asset earlier stays.
    if (!AffirmationBannerData.Templates) {
        AffirmationBannerData.Templates = &templates;
    }

    Tray.Templates = &templates;
    Tray.Runtime = &runtime;
    Tray.TrayTiles = &TrayTiles;
    Tray.TrayLimit = &TrayLimit;
    Tray.TileHaveMerged = &TileHaveMerged;
    Tray.OnTileMerged = &OnTileMerged;
    // Just the name goes in here; the template is registered further down, so unless one already
    // exists under that name, the tray cannot make its view before then.
    Tray.TrayTemplate = TrayViewTemplate;

    LayoutTileGeneration.Templates = &templates;
    LayoutTileGeneration.BoardTiles = &BoardTiles;

    FallAnimation.BoardList = &BoardTiles;
    FallAnimation.TileSounds = &TileSounds;
    ShuffleAnimation.ShufflePowerUpSound = &ShufflePowerUpSound;

    TileTemplate.UseDefaultArt(sprites);
    // A reference, not a copy: the assignments land in TileTemplate itself and are in place before
    // Register is called on it below.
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
    // Comes after the event pointers above, since it takes no arguments and has just the object's
    // fields to find the events in.
    AutoHintSystem.RegisterEvents();
    TileTemplate.Register(templates, LayoutTileGeneration.TileTemplate);

    BasicTileTrayView::Look look = BasicTileTrayView::DefaultLook(sprites);
    // The first slot and the spacing come from the tray's start and the tile unit size, replacing
    // the default look's values, so the view follows those assets.
    look.FirstSlotX = Tray.TrayStartPosition.x;
    look.SlotSpacing = TileConstants.TileUnitSize;
    if (!templates.Has(TrayViewTemplate)) {
        BasicTileTrayView::Register(templates, TrayViewTemplate, look);
    }
    if (!templates.Has(ParticleTemplate)) {
        MergeParticleBurst::Register(templates, ParticleTemplate, sprites.Intern("art/particle_sparkle"),
                                     sprites.Intern("art/radial_glow"), 0.6f);
    }
    IntroTutorialAssets intro{&db,
                              &db.Create<Keel::Events::GameEvent>("UpdateTutorialText"),
                              &db.Create<Keel::Variables::Int>("IntroTutorialLevel"),
                              &db.Create<::Vector3Shared>("IntroHandPosition"),
                              &db.Create<Keel::Events::GameEvent>("EnableOverlay"),
                              &db.Create<Keel::Events::GameEvent>("DisableOverlay")};
    // The lambda holds a raw this and runs at each instantiation, after the constructor has
    // returned. Corner positions, the collider layer and the jigsaw rule are therefore read afresh
    // for each board, while the pointers in intro were fixed above.
    templates.Register(LevelTemplate, [this, intro] {
        auto root = std::make_unique<Engine::Object>("Level");
        auto* level = root->AddComponent<TileLevel>();
        auto* fit = root->AddComponent<TileLevelMultiResSupport>();
        auto* touch = root->AddComponent<Tiles::TouchInput2D>();
        touch->Input = Input;
        // One bit for the tile's layer: layer 3 would give a mask of 8. The shift needs a layer
        // from 0 to 31.
        touch->TouchMask = 1u << TileTemplate.ColliderLayer;

        auto topRight = std::make_unique<Engine::Object>("BoardTopRight");
        // With the default area the anchors sit at (4.3, 5.4) and (-4.3, -4.5), a rectangle of 8.6
        // by 9.9 units, placed relative to the level object.
        topRight->SetLocalPosition({ScreenArea.TopRight.x, ScreenArea.TopRight.y, 0.0f});
        auto bottomLeft = std::make_unique<Engine::Object>("BoardBottomLeft");
        bottomLeft->SetLocalPosition({ScreenArea.BottomLeft.x, ScreenArea.BottomLeft.y, 0.0f});
        // AddChild takes ownership and hands back the raw pointer the fitter keeps; the moved-from
        // unique_ptr is null afterwards and could not supply it.
        fit->TopRight = root->AddChild(std::move(topRight));
        fit->BottomLeft = root->AddChild(std::move(bottomLeft));
        // Stays valid after the return, since moving the unique_ptr out does not move the object.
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
        // Chosen when the board is made, so installing the jigsaw later changes the rule for later
        // boards and not for this one.
        level->JigsawSpawnData = ActiveJigsawSpawnData ? ActiveJigsawSpawnData : JigsawSpawnData.get();
        level->LiveOpsSystem = &LiveOpsSystem;

        auto* guide = root->AddComponent<Tutorial::IntroTutorial>();
        guide->BoardTiles = &BoardTiles;
        guide->GameLevel = &GameLevel;
        guide->TutorialText = intro.Database->Find<Keel::Variables::String>("TutorialText");
        guide->TutorialTextChanged = intro.TextChanged;
        guide->LevelToShow = intro.Level->GetValue();
        guide->HandPosition = intro.Hand;
        guide->EnableOverlay = intro.EnableOverlay;
        guide->DisableOverlay = intro.DisableOverlay;
        return root;
    });
}

// Defined here because the header only forward-declares JigsawSpawnData, and the unique_ptr member
// needs the complete type to delete it.
BoardAssets::~BoardAssets() = default;

// Null when the factory gives no object, so callers have to check before they generate the board.
TileLevel* BoardAssets::CreateLevelObject(Engine::Object* parent) {
    Engine::Object* object = Templates.Instantiate(LevelTemplate, parent);
    return object ? object->GetComponent<TileLevel>() : nullptr;
}

} // namespace QM::GamePlay
