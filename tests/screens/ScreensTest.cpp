#include "app/root/GameRoot.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "frontend/FrontendApp.h"
#include "frontend/Graphics.h"
#include "frontend/Window.h"
#include "gameplay/states/NormalGameState.h"
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

const std::filesystem::path OutputDir = QM_TEST_OUTPUT_DIR;

// The whole game on the headless front end, drawn off-screen so that any frame can be written to a file.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        options.headless = true;
        // Each test keeps a profile of its own, so that tests may run side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        options.profileDir = (OutputDir / ("screens_profile_" + test)).string();
        options.contentDir = QM_DEFAULT_CONTENT_DIR;
        options.screenshotFile = (OutputDir / ("screens_last_frame_" + test + ".png")).string();
        options.seed = 11u;
        std::filesystem::remove_all(options.profileDir);
        std::filesystem::create_directories(options.profileDir);
        Seed();
        // What HostGame does, with the composition root kept here so that the test can reach the level state.
        ASSERT_TRUE(app.Start(options, [this](Frontend::GameContext& c) {
            QM::Application::GameRootOptions rootOptions;
            rootOptions.profileDir = c.profileDir;
            root = std::make_unique<QM::Application::GameRoot>(c.runtime, c.resources, c.preferences, rootOptions);
            QM::Application::AddGameInstallers(*root);
            return root->Build();
        }));
        graphics = std::make_unique<Frontend::Graphics>(app.GetWindow()->Renderer(), app.Runtime().Sprites(),
                                                        std::filesystem::path(QM_DEFAULT_CONTENT_DIR) / "art");
        resources = std::make_unique<Engine::Resources>(QM_DEFAULT_CONTENT_DIR);
        Engine::Resources* r = resources.get();
        graphics->Art().SetResolver([r](std::string_view name) { return r->ArtImagePath("art/" + std::string(name)); });
        resources->LoadArtCatalog(app.Runtime().Sprites());
        app.Runtime().Clock().SetSource(&clock);
    }
    // The player's save before the game starts.
    virtual void Seed() {}
    void WriteSave(const std::function<void(Platform::IPreferenceStore&)>& write) {
        Platform::SqlitePreferenceStore store(std::filesystem::path(options.profileDir) / "prefs.sqlite");
        write(store);
        ASSERT_TRUE(store.Flush());
    }
    void TearDown() override {
        graphics.reset();
        app.Finish();
        root.reset();
    }

    Engine::Object* Find(const std::string& path) { return app.Runtime().FindPath(path); }
    bool Shown(const std::string& path) {
        Engine::Object* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Steps frames until the condition holds (false after `seconds` of game time).
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) {
                return true;
            }
            app.RunFrame();
        }
        return done();
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            app.RunFrame();
        }
    }
    bool Tap(const std::string& path) {
        bool ok = app.Ui().Input().TapObject(path);
        app.RunFrame();
        return ok;
    }
    void Shoot(const std::string& name) {
        graphics->Draw().Draw(app.Ui().List());
        const std::filesystem::path file = OutputDir / (name + ".png");
        ASSERT_TRUE(app.GetWindow()->SavePng(file.string()));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    static constexpr int64_t Now = 1767261600; // 2026-01-01 10:00
    Engine::ManualClockSource clock{Now};
    Frontend::LaunchOptions options;
    Frontend::FrontendApp app;
    std::unique_ptr<Frontend::Graphics> graphics;
    std::unique_ptr<Engine::Resources> resources;
    std::unique_ptr<QM::Application::GameRoot> root;
};

// Out of lives with the next one 16 min 40 s away: the start-up routing lands on the main menu.
class ScreensOutOfLives : public Screens {
protected:
    void Seed() override {
        WriteSave([](Platform::IPreferenceStore& store) {
            store.SetInt("EnergyCount", 0);
            store.SetInt("EnergyRefillTime", Now + 1000);
        });
    }
};

TEST_F(ScreensOutOfLives, MainMenuHomePageAndTheGetMoreLivesPopup) {
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/MainMenuView"); }, 30.0f));
    RunFor(2.0f);
    auto* count = Find("Boot/Popups/MainMenuView/Header/Lives/Heart/Count")->GetComponent<Engine::Text>();
    auto* timer = Find("Boot/Popups/MainMenuView/Header/Lives/Timer")->GetComponent<Engine::Text>();
    EXPECT_EQ(count->GetText(), "0");
    EXPECT_EQ(timer->GetText(), "16:38");
    Shoot("main_menu_home");

    // The tab bar pages the menu; the world map lists the zones around the player's.
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Footer/TabWorldMap"));
    RunFor(1.0f);
    EXPECT_TRUE(Shown("Boot/Popups/MainMenuView/Pager/Content/WorldMap/Zone0/Title"));
    Shoot("main_menu_world_map");
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Footer/TabHome"));
    RunFor(1.0f);

    // No life: the play button opens the get-more-lives popup, the first time with its free refill only.
    ASSERT_TRUE(Tap("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/GetMoreLivesView"); }, 5.0f));
    RunFor(1.5f);
    EXPECT_TRUE(Shown("Boot/Popups/GetMoreLivesView/Panel/FreeRefillButton"));
    Shoot("get_more_lives");
    ASSERT_TRUE(Tap("Boot/Popups/GetMoreLivesView/Panel/FreeRefillButton"));
    RunFor(2.0f);
    auto* lives = root->Find<Keel::Variables::DBInt>("EnergyCount");
    ASSERT_NE(lives, nullptr);
    if (root->Find<QM::GamePlay::NormalGameState>("NormalGameState")) {
        // The popup closed towards the level it was opened for, which starts without taking a life.
        EXPECT_FALSE(Shown("Boot/Popups/GetMoreLivesView"));
    }
    EXPECT_EQ(lives->GetValue(), 5);
}

// A fresh player goes straight into level 1, which takes a life; a win shows the level-complete screen and continue
// starts level 2 on that same life; a loss there shows the level-fail screen, and Home leads to the main menu with
// the life spent for good.
TEST_F(Screens, LevelCompleteAndLevelFailThroughTheFlow) {
    auto* level = root->Find<QM::GamePlay::NormalGameState>("NormalGameState");
    if (!level) {
        GTEST_SKIP() << "no main-level state in this build";
    }
    auto* lives = root->Find<Keel::Variables::DBInt>("EnergyCount");
    ASSERT_TRUE(RunUntil([&] { return level->IsLevelReady(); }, 30.0f));
    EXPECT_EQ(lives->GetValue(), 4);
    RunFor(1.0f);
    level->DebugLevelComplete();
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelCompleteView"); }, 10.0f));
    RunFor(4.0f);
    EXPECT_EQ(Find("Boot/Popups/LevelCompleteView/MainPanel/LevelNumber")->GetComponent<Engine::Text>()->GetText(),
              "Level 1");
    Shoot("level_complete");

    ASSERT_TRUE(Tap("Boot/Popups/LevelCompleteView/MainPanel/Footer/ContinueButton"));
    ASSERT_TRUE(RunUntil([&] { return !Shown("Boot/Popups/LevelCompleteView") && level->IsLevelReady(); }, 20.0f));
    EXPECT_EQ(lives->GetValue(), 4);
    RunFor(1.0f);
    level->TileTrayFull();
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelFailView"); }, 20.0f));
    RunFor(2.0f);
    EXPECT_EQ(Find("Boot/Popups/LevelFailView/Panel/Ribbon/Title")->GetComponent<Engine::Text>()->GetText(), "Level 2");
    Shoot("level_fail");

    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"); }, 10.0f));
    RunFor(1.0f);
    ASSERT_TRUE(Tap("Boot/Popups/LevelFailView/Panel/Footer/HomeButton"));
    ASSERT_TRUE(RunUntil([this] { return Shown("Boot/Popups/MainMenuView"); }, 20.0f));
    EXPECT_EQ(lives->GetValue(), 4);
    auto* deducted = root->Find<Keel::Variables::Bool>("IsEnergyDeductedAtStart");
    ASSERT_NE(deducted, nullptr);
    EXPECT_FALSE(deducted->GetValue());
    RunFor(1.5f);
    EXPECT_EQ(Find("Boot/Popups/MainMenuView/Header/Lives/Heart/Count")->GetComponent<Engine::Text>()->GetText(), "4");
    EXPECT_EQ(
        Find("Boot/Popups/MainMenuView/Pager/Content/Home/PlayButton/Caption")->GetComponent<Engine::Text>()->GetText(),
        "Level 2");
}

} // namespace
