/*
 * Two tests run the front end headless with a board built in its start callback, and check both
 * the tile states and that a screenshot file appears. BoardScene.Build sets up camera, assets,
 * dealt level and tray inside the app's own runtime, then the test advances frames through
 * RunFrame until the entry is done. The first test taps five different images and stops with the
 * last tile in flight; the second looks at a small layout with overlapping tiles. Finish comes
 * before the file check, and the static layout settings are cleared at the end.
 */
#include "gameplay/board/BoardAssets.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/layouts/LayoutText.h"
#include "gameplay/layouts/LayoutTileGeneration.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tiles/statemachine/TileState.h"
#include "gameplay/tray/ITrayGameState.h"
#include "gameplay/tray/TileTray.h"

#include "core/AssetDatabase.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "frontend/FrontendApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace {

using QM::Tiles::Tile;

// Keeps the board list correct when tiles are collected but ignores a full tray, so no win or loss
// follows.
class NoVerdict final : public QM::GamePlay::ITrayGameState {
public:
    explicit NoVerdict(QM::Tiles::TileList& board) : board_(board) {}
    void TileTrayFull() override {}
    void TileCollected(Tile* tile) override { board_.Remove(tile); }

private:
    QM::Tiles::TileList& board_;
};

// What the game would have built for a level: the board's assets and templates, a camera, a dealt board and a tray.
struct BoardScene {
    std::unique_ptr<Engine::TemplateFactory> templates;
    std::unique_ptr<Keel::AssetDatabase> database;
    std::unique_ptr<QM::GamePlay::BoardAssets> assets;
    std::unique_ptr<NoVerdict> state;
    // These two point into the context handed to Build and are null until then.
    Engine::UISystem* ui = nullptr;
    Engine::Runtime* runtime = nullptr;
    QM::GamePlay::TileLevel* level = nullptr;
    // Read by Build, so a test that wants another layout has to set it before starting the app.
    std::string layout = "layout040";

    bool Build(Frontend::GameContext& context) {
        runtime = &context.runtime;
        ui = &context.ui;
        // Set before Generate, which needs the layout text. The pointer is static state, so the
        // tests set it back to null.
        QM::Layouts::LayoutText::SetResources(&context.resources);
        Engine::Object* scene = context.runtime.CreateScene("Game");
        auto* camera = scene->CreateChild("Camera")->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(8.0f);
        // TapPoint relies on this camera being the main one.
        camera->SetMain(true);
        camera->SetBackgroundColor(Engine::Color::FromRgb(0xdfeccf));
        templates = std::make_unique<Engine::TemplateFactory>(&context.runtime);
        database = std::make_unique<Keel::AssetDatabase>(context.resources.ContentRoot());
        assets = std::make_unique<QM::GamePlay::BoardAssets>(*database, context.runtime, *templates,
                                                             &context.ui.Input(), true);
        database->EnableAll();
        assets->Tray.ViewParent = scene;
        assets->TileCollectionHub.Initialize();
        assets->GameLevel.SetValue(8);
        // NoVerdict refers to the list inside assets, so it is made after assets and declared
        // below it, which also destroys it first.
        state = std::make_unique<NoVerdict>(assets->BoardTiles);
        level = assets->CreateLevelObject(scene);
        auto layers = assets->LayoutTileGeneration.Generate(level->GetObject(), layout);
        QM::Meta::AlgoDifficultyData algo;
        algo.SetVarietyMax = 10;
        algo.SetCountOneProbability = 0.2f;
        algo.SetEasyDepthProbability = 0.5f;
        algo.SetMediumDepthProbability = 0.3f;
        algo.SetHardDepthProbability = 0.2f;
        // The variety maximum of 10 is passed as the variance too. The layers are moved because
        // nothing here uses them again.
        level->Init(std::move(layers), algo, algo.SetVarietyMax);
        // Has to be set before the first frame, when the entry starts.
        level->AnimateAllLayersSeparately = true;
        level->SetUpTiles();
        assets->Tray.CreateTray(state.get());
        assets->Tray.Show();
        // A layout that produced no tiles makes Build return false to the start callback.
        return !assets->BoardTiles.list.empty();
    }

    std::optional<Engine::Vec2> TapPoint(const Tile* tile) const {
        const Engine::CameraView view = Engine::MainCameraView(*runtime);
        // Tries the centre and then offsets of 0.3, nine points in all, and takes the first where
        // the input system picks this very tile.
        for (float dy : {0.0f, -0.3f, 0.3f}) {
            for (float dx : {0.0f, -0.3f, 0.3f}) {
                Engine::Vec3 world = tile->GetObject()->TransformPoint({dx, dy, 0.0f});
                Engine::Vec2 canvas = view.WorldToCanvas({world.x, world.y});
                Engine::Collider2D* hit = ui->Input().PickCollider(canvas);
                if (hit && hit->GetObject() == tile->GetObject()) {
                    return canvas;
                }
            }
        }
        return std::nullopt;
    }
    // A free tile whose image is not in the tray yet, so nothing merges; the highest one on screen when asked.
    Tile* NextTile(bool highest) const {
        Tile* pick = nullptr;
        for (Tile* t : assets->BoardTiles.list) {
            // Three conditions must hold: the tile is in its free state, the tray has none of its
            // image, and some point of it can be tapped. Without highest the first match in board
            // order wins; with it, the greatest world y. Null means no tile qualifies.
            if (t->State() && std::string(t->State()->Name()) == "TileNormal" &&
                assets->Tray.GetCountOfElement(t->GetTileType()) == 0 && TapPoint(t)) {
                if (!highest) {
                    return t;
                }
                if (!pick || t->GetObject()->Position().y > pick->GetObject()->Position().y) {
                    pick = t;
                }
            }
        }
        return pick;
    }
};

TEST(BoardScreenshot, ABoardInPlayWithTilesInTheTrayAndOneInFlight) {
    const std::filesystem::path out = std::filesystem::path(QM_SCREENSHOT_DIR);
    std::filesystem::create_directories(out / "profile");
    const std::filesystem::path file = out / "board_in_play.png";
    // An old picture is deleted first, so finding the file at the end proves that this run wrote
    // it.
    std::filesystem::remove(file);

    Frontend::LaunchOptions options;
    options.headless = true;
    options.screenshotFile = file.string();
    options.contentDir = QM::Layouts::LayoutText::ContentRoot();
    options.profileDir = (out / "profile").string();
    // A fixed seed, so that random choices drawn from it repeat between runs.
    options.seed = 11;
    BoardScene board;
    Frontend::FrontendApp app;
    ASSERT_TRUE(app.Start(options, [&board](Frontend::GameContext& context) { return board.Build(context); }));
    // At most 120 frames are allowed for the entry; the assertion after the loop tells a finished
    // entry from a timeout.
    for (int i = 0; i < 120 && !board.level->IsAnimationDone; ++i) {
        ASSERT_TRUE(app.RunFrame());
    }
    ASSERT_TRUE(board.level->IsAnimationDone);
    for (int taps = 0; taps < 5; ++taps) {
        // Only the fifth tap asks for the highest tile.
        Tile* tile = board.NextTile(taps == 4);
        ASSERT_NE(tile, nullptr);
        // NextTile returns only tiles that have a tap point and no frame has run since, so the
        // optional holds a value.
        board.ui->Input().TapAt(*board.TapPoint(tile));
        ASSERT_TRUE(app.RunFrame());
        if (taps == 4) {
            // Stop with the last tile on its way to the tray.
            for (int f = 0; f < 5; ++f) {
                ASSERT_TRUE(app.RunFrame());
            }
            // Six frames have run since the tap, one after it and five in the loop, and the tile
            // must still be moving.
            EXPECT_STREQ(tile->State()->Name(), "TileMovingToTray");
            break;
        }
        // The first four tiles get 60 more frames each before the next tap.
        for (int f = 0; f < 60; ++f) {
            ASSERT_TRUE(app.RunFrame());
        }
    }
    // The tile in flight already counts, so five taps give five entries. All images differ, so no
    // set of three has been removed.
    EXPECT_EQ(board.assets->TrayTiles.Count(), 5u);
    EXPECT_EQ(app.Finish(), 0);
    // Clears the static pointer to resources that belong to the app's context.
    QM::Layouts::LayoutText::SetResources(nullptr);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Only existence and a minimum size are checked; the pixels are not compared.
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
}

// Two tiles of one layer, each half under one tile of the layer above (its upper right and its upper left):
// both are covered and drawn dimmed, only the upper tile is free.
TEST(BoardScreenshot, ATilePairHalfUnderOneUpperTileIsDimmedOnBothSides) {
    const std::filesystem::path out = std::filesystem::path(QM_SCREENSHOT_DIR);
    std::filesystem::create_directories(out / "profile");
    const std::filesystem::path file = out / "half_overlap_pair.png";
    std::filesystem::remove(file);
    QM::Layouts::LayoutText::SetSource([](const std::string& name) -> std::optional<std::string> {
        if (name != "halfpair") {
            return std::nullopt;
        }
        // The upper tile at (1.5, 0.5) is half a cell away from (1, 1) and from (2, 1) on both
        // axes, so it overlaps a corner of each.
        return std::string(R"({"layers":[{"tiles":[{"index":{"x":1,"y":1},"stack":0,"stackDirection":0},)"
                           R"({"index":{"x":2,"y":1},"stack":0,"stackDirection":0}],"gridSize":{"x":4,"y":3}},)"
                           R"({"tiles":[{"index":{"x":1.5,"y":0.5},"stack":0,"stackDirection":0}],)"
                           R"("gridSize":{"x":4,"y":3}}]})");
    });

    Frontend::LaunchOptions options;
    options.headless = true;
    options.screenshotFile = file.string();
    options.contentDir = QM::Layouts::LayoutText::ContentRoot();
    options.profileDir = (out / "profile").string();
    options.seed = 11;
    BoardScene board;
    // Must match the name the source above answers to, as other names return no layout.
    board.layout = "halfpair";
    Frontend::FrontendApp app;
    ASSERT_TRUE(app.Start(options, [&board](Frontend::GameContext& context) { return board.Build(context); }));
    for (int i = 0; i < 240 && !board.level->IsAnimationDone; ++i) {
        ASSERT_TRUE(app.RunFrame());
    }
    ASSERT_TRUE(board.level->IsAnimationDone);
    // The states are read 60 frames after the entry ended, not in the frame that ends it.
    for (int f = 0; f < 60; ++f) {
        ASSERT_TRUE(app.RunFrame());
    }
    const auto& tiles = board.assets->BoardTiles.list;
    ASSERT_EQ(tiles.size(), 3u);
    // The list runs layer by layer from the bottom: entries 0 and 1 are the covered pair and entry
    // 2 is the tile above.
    EXPECT_STREQ(tiles[0]->State()->Name(), "TileBlocked");
    EXPECT_STREQ(tiles[1]->State()->Name(), "TileBlocked");
    EXPECT_STREQ(tiles[2]->State()->Name(), "TileNormal");
    EXPECT_TRUE(tiles[0]->IsContainerShown());
    EXPECT_TRUE(tiles[1]->IsContainerShown());
    EXPECT_EQ(app.Finish(), 0);
    // Both the text source and the resources pointer were set here, the latter by Build, so both
    // are cleared for later tests.
    QM::Layouts::LayoutText::SetSource({});
    QM::Layouts::LayoutText::SetResources(nullptr);
    ASSERT_TRUE(std::filesystem::exists(file));
}

} // namespace
