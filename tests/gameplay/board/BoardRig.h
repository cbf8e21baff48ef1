/*
 * BoardRig puts a board on a headless runtime so that tests can drive it frame by frame. Generate
 * makes the level and its layers from a layout text, Build deals the tiles by the game's own
 * set-up, and Prepare paints chosen images instead and plays the entry through. Taps go through
 * the real input system and are followed by one frame. Sounds, haptics and tray events end in
 * small recorders that tests read afterwards. Layout source and haptics output are static
 * settings, so the destructor resets them.
 */
#pragma once

#include "gameplay/board/BoardAssets.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/layouts/LayoutText.h"
#include "gameplay/layouts/LayoutTileGeneration.h"
#include "gameplay/layouts/TileLayer.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileConstants.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/ITrayGameState.h"
#include "gameplay/tray/TileTray.h"

#include "core/AssetDatabase.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "shell/sound/HapticsSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QM::Testing {

// Every clip asked for, with the game time of the request.
class RecordingAudio final : public Engine::IAudio {
public:
    // The time is the runtime clock at the request, in seconds, so a test can subtract a start
    // time from it.
    struct Shot {
        std::string clip;
        double time;
    };
    explicit RecordingAudio(const Engine::Runtime& runtime) : runtime_(runtime) {}
    void PlayOneShot(const std::string& clip, float, float, float, float) override {
        shots.push_back({clip, runtime_.GetTime().time});
    }
    // Each clip reports the same half second, so timing that depends on clip length does not vary
    // with the sound files.
    float ClipLength(const std::string&) const override { return 0.5f; }
    void PlayMusic(const std::string&, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
    bool MusicPlaying() const override { return false; }

    int Count(const std::string& clip) const {
        int n = 0;
        for (const auto& s : shots) {
            n += s.clip == clip ? 1 : 0;
        }
        return n;
    }
    std::vector<Shot> shots;

private:
    const Engine::Runtime& runtime_;
};

class RecordingHaptics final : public Engine::IHaptics {
public:
    void Play(Engine::HapticPreset) override { ++count; }
    int count = 0;
};

// The level state as the tray sees it: merged tiles leave the board list, a full tray is counted.
class FakeGameState final : public GamePlay::ITrayGameState {
public:
    explicit FakeGameState(Tiles::TileList& board) : board_(board) {}
    void TileTrayFull() override { ++trayFull; }
    void TileCollected(Tiles::Tile* tile) override {
        // The index is noted before the tile leaves the list, so collected keeps the order in
        // which tiles were merged away.
        collected.push_back(tile->BoardIndex());
        board_.Remove(tile);
    }
    int trayFull = 0;
    std::vector<int> collected;

private:
    Tiles::TileList& board_;
};

// One board on a headless runtime with the game's content: camera, UI and input, the board's assets and templates.
class BoardRig {
public:
    // Each step advances the clock by this fixed amount, which makes frame counts and times
    // convertible: 30 steps are half a second.
    static constexpr float Dt = 1.0f / 60.0f;

    explicit BoardRig(uint32_t seed = 1234)
        : audio(runtime), ui(runtime), templates(&runtime), database(Layouts::LayoutText::ContentRoot()) {
        // Seeding comes before the assets and the board are made, so a rig with the same seed
        // starts from the same random sequence.
        Engine::Random::Seed(seed);
        runtime.SetAudio(&audio);
        runtime.SetHaptics(&haptics);
        Sounds::HapticsSystem::SetOutput(&haptics);
        scene = runtime.CreateScene("Game");
        Engine::Object* cameraObject = scene->CreateChild("Camera");
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(8.0f);
        // TapPoint converts world positions through the main camera, so one has to be marked as
        // such.
        camera->SetMain(true);
        assets = std::make_unique<GamePlay::BoardAssets>(database, runtime, templates, &ui.Input(), true);
        database.EnableAll();
        assets->VibrationEnabled.SetValue(true);
        assets->SettingsSoundEnabled.SetValue(true);
        assets->Tray.ViewParent = scene;
        assets->TileCollectionHub.Initialize();
        // The state keeps a reference to the board list inside assets, so assets must exist first.
        state = std::make_unique<FakeGameState>(assets->BoardTiles);
    }
    ~BoardRig() {
        // The static settings must not keep pointing at this rig's haptics or layout texts once it
        // is gone.
        Sounds::HapticsSystem::SetOutput(nullptr);
        Layouts::LayoutText::SetSource({});
        assets->Tray.Reset();
        assets->BoardTiles.Clear();
        // The scene is unloaded and one last frame run while assets, UI and audio still exist, as
        // members are destroyed only after this body.
        runtime.UnloadScene("Game");
        runtime.Step(Dt);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime.Step(Dt);
        }
    }
    // Rounds to the nearest whole frame: 0.45 s gives 27 steps. Truncating alone could lose a
    // frame to float error.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Dt + 0.5f)); }
    // Steps until the predicate holds; false when it did not within the time.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds = 20.0f) {
        // The predicate is asked before each step, so a condition that already holds costs no
        // frame. The default 20 s allows about 1200 steps, and the last one is still checked after
        // the loop.
        for (int i = 0; i < static_cast<int>(maxSeconds / Dt); ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }

    // Layout texts by name, instead of the content folder.
    void UseLayouts(std::map<std::string, std::string> texts) {
        // The map is captured by copy, so the source stays valid after this call returns. A later
        // call replaces the whole set, and names outside it yield no layout.
        Layouts::LayoutText::SetSource([texts](const std::string& name) -> std::optional<std::string> {
            auto it = texts.find(name);
            if (it == texts.end()) {
                return std::nullopt;
            }
            return it->second;
        });
    }

    // Generates a board without dealing it; the level object is not started yet.
    GamePlay::TileLevel* Generate(const std::string& layout) {
        // Overwrites level and layers without destroying an earlier board, so a test that
        // generates twice has to remove the first itself.
        level = assets->CreateLevelObject(scene);
        layers = assets->LayoutTileGeneration.Generate(level->GetObject(), layout);
        return level;
    }
    // Generates, deals (main-level set-up), makes the tray and lets the board start and enter.
    GamePlay::TileLevel* Build(const std::string& layout, int gameLevel = 2, int variance = 10,
                               Meta::AlgoDifficultyData algo = DefaultAlgo()) {
        // No frame runs in Build and the tray is not shown. Flags such as IsCascadeLevel can
        // therefore still be set on the returned level before the first Step, and Enter can
        // follow.
        assets->GameLevel.SetValue(gameLevel);
        Generate(layout);
        level->Init(layers, algo, variance);
        level->SetUpTiles();
        assets->Tray.CreateTray(state.get());
        return level;
    }
    // Generates the layout, paints the tiles with these images in board order, makes the tray and enters.
    bool Prepare(const std::string& layout, const std::vector<Tiles::TileType*>& images, int gameLevel = 2,
                 const std::function<void()>& beforeStart = {}) {
        assets->GameLevel.SetValue(gameLevel);
        Generate(layout);
        level->Init(layers, DefaultAlgo(), 10);
        // Painting takes the place of SetUpTiles, so the images are the caller's and not dealt.
        // The beforeStart hook sees the painted board before the tray exists and before any frame
        // has run.
        Paint(images);
        if (beforeStart) {
            beforeStart();
        }
        assets->Tray.CreateTray(state.get());
        return Enter();
    }
    bool Enter() {
        assets->Tray.Show();
        // Returns false if the entry is not done within 5 s, about 300 frames.
        return StepUntil([this] { return level->IsAnimationDone; }, 5.0f);
    }

    // A layout text: cells (column, row) per layer, each layer on a w x h grid.
    struct Cell {
        // Coordinates are floats so that a tile can sit between cells, such as 1.5 to lie half
        // over two tiles of the layer below.
        float x;
        float y;
        int stack = 0;
        int direction = 0;
    };
    static std::string LayoutJson(const std::vector<std::vector<Cell>>& layers, float w = 5, float h = 5) {
        std::string out = "{\"layers\":[";
        for (size_t l = 0; l < layers.size(); ++l) {
            out += l ? ",{\"tiles\":[" : "{\"tiles\":[";
            for (size_t i = 0; i < layers[l].size(); ++i) {
                const Cell& c = layers[l][i];
                // The comma goes before each entry except the first, which keeps the JSON valid
                // for one tile or none. std::to_string writes six decimals, so 1.5 becomes
                // 1.500000.
                out += (i ? "," : "") + std::string("{\"index\":{\"x\":") + std::to_string(c.x) +
                       ",\"y\":" + std::to_string(c.y) + "},\"stack\":" + std::to_string(c.stack) +
                       ",\"stackDirection\":" + std::to_string(c.direction) + "}";
            }
            out += "],\"gridSize\":{\"x\":" + std::to_string(w) + ",\"y\":" + std::to_string(h) + "}}";
        }
        return out + "]}";
    }
    // A flat row of n tiles in one layer.
    static std::string Row(int n) {
        std::vector<Cell> cells;
        for (int i = 0; i < n; ++i) {
            // The grid is always 9 wide and wraps: tile 9 lands at (0, 1), and 12 tiles need (12 +
            // 8) / 9 = 2 rows. Fewer than 9 tiles fill the left cells, so Row(3) is not centred.
            cells.push_back({static_cast<float>(i % 9), static_cast<float>(i / 9)});
        }
        return LayoutJson({cells}, 9, static_cast<float>((n + 8) / 9));
    }
    // Gives the tiles these images, in board order (the rest keep theirs).
    void Paint(const std::vector<Tiles::TileType*>& images) {
        // Stops at the shorter of the two lists, so surplus images are ignored.
        for (size_t i = 0; i < images.size() && i < assets->BoardTiles.Count(); ++i) {
            assets->BoardTiles[i]->SetTileImage(images[i]);
        }
    }

    static Meta::AlgoDifficultyData DefaultAlgo() {
        Meta::AlgoDifficultyData algo;
        algo.Difficulty = 3;
        algo.SetVarietyMin = 8;
        algo.SetVarietyMax = 10;
        algo.SetCountOneProbability = 0.2f;
        // The three depth probabilities add up to 1.
        algo.SetEasyDepthProbability = 0.5f;
        algo.SetMediumDepthProbability = 0.3f;
        algo.SetHardDepthProbability = 0.2f;
        return algo;
    }

    Tiles::Tile* TileAt(size_t boardIndex) const {
        // Searches by BoardIndex, not by list position, because collected tiles leave the list and
        // shift the rest. A tile that is gone gives nullptr.
        for (Tiles::Tile* t : assets->BoardTiles.list) {
            if (t->BoardIndex() == static_cast<int>(boardIndex)) {
                return t;
            }
        }
        return nullptr;
    }
    std::string StateOf(const Tiles::Tile* tile) const { return tile->State() ? tile->State()->Name() : "none"; }
    std::vector<Tiles::TileType*> Images(int count) { return assets->TileCollectionHub.GetTilesForVariance(count); }

    // A screen point where this tile is the one a tap reaches (some higher tile that does not cover it may still
    // lie over its centre).
    std::optional<Engine::Vec2> TapPoint(const Tiles::Tile* tile) {
        const Engine::Object* o = tile->GetObject();
        const Engine::CameraView view = Engine::MainCameraView(runtime);
        // The centre is tried first, then points further out, up to 25 in all. They are in the
        // tile's local space, so its scale and the board's are included.
        static const float offsets[] = {0.0f, -0.3f, 0.3f, -0.45f, 0.45f};
        for (float dy : offsets) {
            for (float dx : offsets) {
                Engine::Vec3 world = o->TransformPoint({dx, dy, 0.0f});
                Engine::Vec2 canvas = view.WorldToCanvas({world.x, world.y});
                Engine::Collider2D* hit = ui.Input().PickCollider(canvas);
                if (hit && hit->GetObject() == o) {
                    return canvas;
                }
            }
        }
        return std::nullopt;
    }
    bool Tap(const Tiles::Tile* tile) {
        auto p = TapPoint(tile);
        // A tile that cannot be reached gives false and no frame is run; otherwise one frame
        // passes after the tap.
        if (!p) {
            return false;
        }
        ui.Input().TapAt(*p);
        Step();
        return true;
    }
    // No tile flying, merging or breaking a knot.
    bool TraySettled() const {
        // A tile without a state counts as unsettled. An empty tray is settled once no slot is
        // reserved.
        for (Tiles::Tile* t : assets->TrayTiles.list) {
            if (!t->State() || !t->State()->CanMerge()) {
                return false;
            }
        }
        return assets->Tray.ReservedSlots() == 0;
    }

    // The order of these members matters. The runtime comes first because audio, ui and templates
    // are built on it, and assets follows what it refers to. Destruction runs backwards, so state
    // goes before the board list it references.
    Engine::Runtime runtime;
    RecordingAudio audio;
    RecordingHaptics haptics;
    Engine::UISystem ui;
    Engine::TemplateFactory templates;
    Keel::AssetDatabase database;
    std::unique_ptr<GamePlay::BoardAssets> assets;
    std::unique_ptr<FakeGameState> state;
    // Plain pointers to scene objects, which the rig never deletes; they are not usable after the
    // scene is unloaded.
    Engine::Object* scene = nullptr;
    GamePlay::TileLevel* level = nullptr;
    std::vector<Layouts::TileLayer*> layers;
};

} // namespace QM::Testing
