/*
 * Plays levels in the headless front end up to a chosen moment and keeps the last frame as a
 * picture, with checks that the game really reached the situation the picture should show. Each
 * test hands Shoot a name, a level number and a callback. Shoot starts the app, builds a
 * LevelHarness from the app's context, starts the level, runs the callback, draws one more frame
 * and then checks the file. The harness receives a callback that runs one app frame, so it and the
 * app share the same loop.
 */
#include "states/LevelHarness.h"

#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "gameplay/layouts/LayoutText.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/tray/TileTray.h"
#include "platform/MemoryPreferenceStore.h"

#include "frontend/FrontendApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Runs a level in the front end drawing off-screen, lets `play` bring it to the moment wanted and writes the last
// frame as a PNG under the build directory.
void Shoot(const std::string& name, int level, const std::function<void(LevelHarness&)>& play) {
    const std::filesystem::path out = std::filesystem::path(QM_SCREENSHOT_DIR);
    std::filesystem::create_directories(out / ("profile_" + name));
    const std::filesystem::path file = out / (name + ".png");
    // A picture left by an earlier run would satisfy the checks at the end even if this run wrote
    // none.
    std::filesystem::remove(file);

    Frontend::LaunchOptions options;
    options.headless = true;
    options.screenshotFile = file.string();
    options.contentDir = QM_DEFAULT_CONTENT_DIR;
    options.profileDir = (out / ("profile_" + name)).string();
    options.seed = 5;
    Platform::MemoryPreferenceStore store;
    {
        Frontend::FrontendApp app;
        // Declared after app, so a failed ASSERT that returns early destroys the harness first,
        // while the app whose context it was built from still exists.
        std::unique_ptr<LevelHarness> harness;
        ASSERT_TRUE(app.Start(options, [&](Frontend::GameContext& context) {
            harness = std::make_unique<LevelHarness>(store, context.runtime, context.ui, context.resources,
                                                     [&app] { app.RunFrame(); });
            return true;
        }));
        // Fixed before the level starts, because the tray tests depend on it: level 8 offers the
        // button for the extra slot, and level 9 expects a limit of 7.
        harness->level->ExtraTileUnlockLevel.SetValue(8);
        ASSERT_TRUE(harness->StartLevel(level));
        // An ASSERT that fails inside the callback leaves only the callback; the steps below still
        // run.
        play(*harness);
        app.RunFrame();
        harness.reset();
        EXPECT_EQ(app.Finish(), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
}

} // namespace

TEST(LevelScreenshot, ALevelInPlayWithItsHud) {
    Shoot("level_in_play", 12, [](LevelHarness& h) {
        h.PlaySome(10);
        ASSERT_GT(h.level->LevelProgress.GetValue(), 0.0f);
        ASSERT_FALSE(h.TrayIndices().empty());
        h.Step(20);
    });
}

TEST(LevelScreenshot, TheTrayWithItsExtraSlotGivenOnTheUnlockLevel) {
    Shoot("tray_extra_slot", 8, [](LevelHarness& h) {
        ASSERT_TRUE(h.ui.Input().TapObject("Game/TileTrayView/BannerAdjuster/InnerContainer/ExtraSlotButton"));
        h.Step(40);
        ASSERT_EQ(h.board->TrayLimit.GetValue(), 8);
        // Seven tiles in the tray, no three alike (new images first): the eighth slot, open, is the last one free.
        for (int i = 0; i < 60 && h.board->TrayTiles.Count() < 7; ++i) {
            QM::Tiles::Tile* pick = nullptr;
            for (QM::Tiles::Tile* t : h.FreeTiles()) {
                const int n = h.board->Tray.GetCountOfElement(t->GetTileType());
                // An image with two tiles in the tray is passed over, so no set of three can empty
                // it. Among the rest the image the tray holds least wins, the first one on a tie:
                // counts 1, 0, 0 pick the second tile.
                if (n < 2 && (!pick || n < h.board->Tray.GetCountOfElement(pick->GetTileType()))) {
                    pick = t;
                }
            }
            if (pick) {
                h.Tap(pick);
            }
            h.Step(8);
        }
        h.Step(60);
        ASSERT_EQ(h.board->TrayTiles.Count(), 7u);
    });
}

TEST(LevelScreenshot, TheTrayWithItsExtraSlotStillLocked) {
    Shoot("tray_extra_slot_locked", 9, [](LevelHarness& h) {
        h.PlaySome(4);
        ASSERT_EQ(h.board->TrayLimit.GetValue(), 7);
        h.Step(30);
    });
}

// A level of four digits: "LEVEL 1234" stays on one line inside its box, clear of the star bar.
TEST(LevelScreenshot, TheHudOfALevelOfFourDigits) {
    Shoot("hud_level_1234", 1234, [](LevelHarness& h) {
        h.Step(30);
        Engine::Object* label = h.runtime.FindPath("Game/NormalGameHud/Header/LevelLabel");
        ASSERT_NE(label, nullptr);
        auto* text = label->GetComponent<Engine::Text>();
        ASSERT_EQ(text->GetText(), "LEVEL 1234");
        Engine::RectPlacement placement;
        ASSERT_TRUE(Engine::RectLayout::Resolve(label, placement));
        const Engine::Vec2 box{placement.local.width, placement.local.height};
        const Engine::TextLayoutResult& layout = text->Layout(box);
        EXPECT_EQ(layout.lineCount, 1);
        // Half a unit of slack absorbs rounding in the measured size.
        EXPECT_LE(layout.contentSize.x, box.x + 0.5f);
        EXPECT_LE(layout.contentSize.y, box.y + 0.5f);
    });
}
