/*
 * Runs the full game without a visible window and lets a test steer it by object path, frame by
 * frame. SetUp prepares an empty profile, calls Seed, starts the app and only then builds the
 * drawing side and attaches the manual clock. From there a test alternates between RunUntil or
 * RunFor, which step frames, and Tap, Shown and Shoot, which act on or look at the current state.
 * The game root is kept by the fixture, so tests can also reach variables, events and level state
 * by name.
 */
#pragma once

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

inline const std::filesystem::path OutputDir = QM_TEST_OUTPUT_DIR;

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
        // A fixed seed keeps the random choices the same from run to run.
        options.seed = 11u;
        // Clears what an earlier run of the same test left behind; the directory must exist again
        // before Seed, since WriteSave opens its database there.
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
        // Needs the window's renderer and the runtime's sprites, so it can be built only after a
        // successful start.
        graphics = std::make_unique<Frontend::Graphics>(app.GetWindow()->Renderer(), app.Runtime().Sprites(),
                                                        std::filesystem::path(QM_DEFAULT_CONTENT_DIR) / "art");
        resources = std::make_unique<Engine::Resources>(QM_DEFAULT_CONTENT_DIR);
        // The resolver keeps this bare pointer, so resources must outlive graphics; TearDown drops
        // graphics first.
        Engine::Resources* r = resources.get();
        graphics->Art().SetResolver([r](std::string_view name) { return r->ArtImagePath("art/" + std::string(name)); });
        resources->LoadArtCatalog(app.Runtime().Sprites());
        app.Runtime().Clock().SetSource(&clock);
    }
    // The player's save before the game starts.
    virtual void Seed() {}
    // For use from Seed, when the profile directory exists but the game has not yet read it. The
    // store is closed again on return, before the app starts.
    void WriteSave(const std::function<void(Platform::IPreferenceStore&)>& write) {
        Platform::SqlitePreferenceStore store(std::filesystem::path(options.profileDir) / "prefs.sqlite");
        write(store);
        ASSERT_TRUE(store.Flush());
    }
    void TearDown() override {
        // Graphics goes first because it draws through the window's renderer, which belongs to the
        // app. The root goes last, while the app object it was built on still exists.
        graphics.reset();
        app.Finish();
        root.reset();
    }

    Engine::Object* Find(const std::string& path) { return app.Runtime().FindPath(path); }
    bool Shown(const std::string& path) {
        Engine::Object* o = Find(path);
        // A path that leads to no object counts as not shown, so callers may ask about views that
        // do not exist yet.
        return o && o->ActiveInHierarchy();
    }
    // Steps frames until the condition holds (false after `seconds` of game time).
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // Game time is counted at 60 frames a second: 10 seconds allow 600 frames. The condition
        // is checked before each frame and once more after the last, so a change made by that
        // frame still counts.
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
        // One frame runs even if the tap found no target, so the interface can react before the
        // caller looks at it.
        app.RunFrame();
        return ok;
    }
    void Shoot(const std::string& name) {
        graphics->Draw().Draw(app.Ui().List());
        const std::filesystem::path file = OutputDir / (name + ".png");
        ASSERT_TRUE(app.GetWindow()->SavePng(file.string()));
        // An image of 10000 bytes or less counts as a failure, which catches an empty or nearly
        // blank frame.
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    static constexpr int64_t Now = 1767261600; // 2026-01-01 10:00
    // Declared before app and so destroyed after it, as the app's runtime holds a pointer to this
    // clock.
    Engine::ManualClockSource clock{Now};
    Frontend::LaunchOptions options;
    Frontend::FrontendApp app;
    std::unique_ptr<Frontend::Graphics> graphics;
    std::unique_ptr<Engine::Resources> resources;
    std::unique_ptr<QM::Application::GameRoot> root;
};
