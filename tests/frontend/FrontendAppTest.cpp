/*
 * Runs the frontend without a display and checks what a run leaves behind: frame counts, the quit
 * notice, saved preferences, a screenshot, file modes and the exit status. A full run calls Start
 * with a callback that builds the game and reports success, then RunFrame until it returns false,
 * then Finish for the status. Results on disk are read back after the app is destroyed, except the
 * file modes, which are checked while it is open. Tests that touch the preference store need
 * QM_HAVE_PLATFORM.
 */
#include "frontend/FrontendApp.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frontend/Letterbox.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#ifdef QM_HAVE_PLATFORM
#include "platform/IPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"
#endif

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const std::filesystem::path OutputDir = QM_TEST_OUTPUT_DIR;

// Builds options for a repeatable run: a fixed seed and an empty profile. The profile folder is
// deleted here, so anything a test wants in it must be created after this call, and tests that may
// run at the same time need different profile names.
Frontend::LaunchOptions Headless(const std::string& profile, int frames) {
    Frontend::LaunchOptions o;
    o.headless = true;
    o.frames = frames;
    o.profileDir = (OutputDir / profile).string();
    o.contentDir = QM_DEFAULT_CONTENT_DIR;
    o.seed = 7u;
    std::filesystem::remove_all(o.profileDir);
    return o;
}

TEST(FrontendApp, HeadlessRunStepsItsFramesThenQuitsOnceAndFlushesThePreferences) {
    Frontend::LaunchOptions options = Headless("app_profile", 5);
    // Declared outside the block because the quit callback holds a reference to it and the count
    // is read after the app is gone.
    int quits = 0;
    {
        Frontend::FrontendApp app;
        ASSERT_TRUE(app.Start(options, [&quits](Frontend::GameContext& context) {
            context.runtime.App().OnQuit([&quits] { ++quits; });
#ifdef QM_HAVE_PLATFORM
            // Returning false makes Start fail, so a run without a store stops at the assertion
            // above.
            if (!context.preferences) {
                return false;
            }
            context.preferences->SetInt("frontend_probe", 7);
#endif
            return true;
        }));
        while (app.RunFrame()) {
        }
        EXPECT_EQ(app.FramesRun(), 5);
        // The clock advances by a fixed 1/60 s per frame, so five frames give about 0.083 s
        // however fast the loop really runs.
        EXPECT_FLOAT_EQ(static_cast<float>(app.Runtime().GetTime().realTime), 5.0f / 60.0f);
        EXPECT_EQ(app.Finish(), 0);
        // Finishing twice must give the same status and, as the count below shows, must not send
        // the quit notice again.
        EXPECT_EQ(app.Finish(), 0);
    }
    EXPECT_EQ(quits, 1);
#ifdef QM_HAVE_PLATFORM
    // A new store on the same file can only see what was written to disk. The fallback of 0 would
    // reveal a lost write.
    Platform::SqlitePreferenceStore reopened(std::filesystem::path(options.profileDir) / "prefs.sqlite");
    EXPECT_EQ(reopened.GetInt("frontend_probe", 0), 7);
#endif
}

TEST(FrontendApp, GameAskingToQuitEndsTheRun) {
    Frontend::FrontendApp app;
    ASSERT_TRUE(app.Start(Headless("quit_profile", 0), [](Frontend::GameContext& context) {
        // The context lives only while the game is built; the deferred call must hold what outlives it.
        Engine::Runtime* runtime = &context.runtime;
        // The quit is requested from inside the first frame, and that frame still counts, hence
        // the expected total of 1.
        context.runtime.Defer([runtime] { runtime->App().Quit(); });
        return true;
    }));
    int frames = 0;
    // This run has no frame count to end it, so the cap of 100 keeps a lost quit request from
    // hanging the test.
    while (app.RunFrame() && frames < 100) {
        ++frames;
    }
    EXPECT_EQ(app.FramesRun(), 1);
}

TEST(FrontendApp, HostThatFailsStopsTheStart) {
    Frontend::FrontendApp app;
    EXPECT_FALSE(app.Start(Headless("failed_profile", 1), [](Frontend::GameContext&) { return false; }));
}

TEST(FrontendApp, HeadlessScreenshotDrawsTheLastFrameWithoutADisplay) {
    Frontend::LaunchOptions options = Headless("shot_profile", 3);
    options.screenshotFile = (OutputDir / "headless_shot.png").string();
    // An image left by an earlier run would hide a failure to write a new one.
    std::filesystem::remove(options.screenshotFile);
    {
        Frontend::FrontendApp app;
        ASSERT_TRUE(app.Start(options, [](Frontend::GameContext& context) {
            Engine::Object* canvas = context.runtime.CreateScene("Shot")->CreateChild("Canvas");
            canvas->SetIsRect(true);
            canvas->AddComponent<Engine::Canvas>();
            Engine::Object* button = canvas->CreateChild("Button");
            button->SetIsRect(true);
            button->Rect().anchoredPosition = {0, -370};
            button->Rect().sizeDelta = {460, 150};
            button->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgb(0x3fae4a));
            return true;
        }));
        while (app.RunFrame()) {
        }
        ASSERT_EQ(app.Finish(), 0);
    }
    SDL_Surface* shot = IMG_Load(options.screenshotFile.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    // A loaded PNG may have one of several pixel layouts. Converting gives 32 bits per pixel with
    // red, green and blue at the shifts used below.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    // The green button sits left of the canvas centre (canvas 540 - 180, 960 + 370).
    const Engine::Vec2 p = Frontend::Letterbox::Fit(540, 960).CanvasToPixel({360.0f, 590.0f});
    // Canvas y runs up and pixel y runs down, so at scale 0.5 the canvas point (360, 590) lands on
    // pixel (180, 665). The pitch is in bytes and may include row padding, so it is divided by 4
    // here instead of using the width.
    const uint32_t px =
        static_cast<uint32_t*>(argb->pixels)[static_cast<int>(p.y) * (argb->pitch / 4) + static_cast<int>(p.x)];
    const int r = (px >> 16) & 0xFF;
    const int g = (px >> 8) & 0xFF;
    const int b = px & 0xFF;
    // The button colour is red 63, green 174, blue 74, so green leads by at least 100. A margin of
    // 40 tolerates small drawing differences but still fails on a grey or empty background.
    EXPECT_GT(g, r + 40) << std::hex << px;
    EXPECT_GT(g, b + 40) << std::hex << px;
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
}

TEST(FrontendApp, ScreenshotThatCannotBeWrittenIsAnErrorAndAFailedRun) {
    Frontend::LaunchOptions options = Headless("full_disk_profile", 1);
    // On Linux this device can be opened but every write to it fails as if the disk were full, so
    // the error appears while writing and not while opening.
    options.screenshotFile = "/dev/full";
    Engine::LogCapture log;
    Frontend::FrontendApp app;
    ASSERT_TRUE(app.Start(options, [](Frontend::GameContext& context) {
        Engine::Object* canvas = context.runtime.CreateScene("Shot")->CreateChild("Canvas");
        canvas->SetIsRect(true);
        canvas->AddComponent<Engine::Canvas>();
        return true;
    }));
    while (app.RunFrame()) {
    }
    // The failure has to reach the exit status as well as the log, and no success line may appear
    // beside it.
    EXPECT_NE(app.Finish(), 0);
    EXPECT_TRUE(log.Contains("[ERR][WINDOW] cannot write the screenshot /dev/full"));
    EXPECT_FALSE(log.Contains("[INFO][SCREENSHOT] wrote"));
}

TEST(FrontendApp, BadCommandLineExitsWithStatusTwo) {
    std::vector<std::string> words = {"quillmere", "--frames", "none"};
    std::vector<char*> argv;
    // The pointers refer to the strings' own buffers, so the word list must not change or go away
    // before the call.
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Frontend::RunFrontend(static_cast<int>(argv.size()), argv.data()), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Usage:"), std::string::npos);
}

} // namespace

#ifdef QM_HAVE_PLATFORM
// Every file the game keeps for the player is the player's only, also in a folder (and beside files) that an
// earlier run or the player left open to others.
TEST(FrontendApp, TheProfileFolderAndEveryFileInItAreOwnerOnly) {
    // The first pass lets the app create everything; the second prepares a folder and files with
    // wider modes first.
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "a wide folder that existed" : "a new folder");
        Frontend::LaunchOptions options = Headless(existed ? "app_modes_old" : "app_modes_new", 3);
        const std::filesystem::path dir = options.profileDir;
        if (existed) {
            std::filesystem::create_directories(dir);
            ::chmod(dir.c_str(), 0755);
            {
                // The inner block closes this store before the app opens the same file. The value
                // saved here later proves that the modes were tightened without losing the old
                // data.
                Platform::SqlitePreferenceStore earlier(dir / "prefs.sqlite");
                earlier.SetInt("kept", 1);
                earlier.Flush();
            }
            for (const char* name : {"prefs.sqlite", "quillmere.log"}) {
                if (!std::filesystem::exists(dir / name)) {
                    // Creates an empty file where there is none yet, such as the log, so that the
                    // app meets an existing file with mode 0644. The mode is set separately
                    // because the umask can narrow it at creation.
                    FILE* f = std::fopen((dir / name).c_str(), "a");
                    std::fclose(f);
                }
                ::chmod((dir / name).c_str(), 0644);
            }
        }
        {
            Frontend::FrontendApp app;
            ASSERT_TRUE(app.Start(options, [](Frontend::GameContext& context) {
                context.preferences->SetString("probe", "value");
                return context.preferences->Flush();
            }));
            while (app.RunFrame()) {
            }
            // Checked while the store is open, so its journal files are there too.
            struct stat info {};
            ASSERT_EQ(::stat(dir.c_str(), &info), 0);
            // The mask drops the file type bits that stat returns along with the permissions.
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            int files = 0;
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                SCOPED_TRACE(entry.path().filename().string());
                ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 0777, 0600u);
                ++files;
            }
            // Without a minimum count, the loop would also pass on a folder with too few files in
            // it.
            EXPECT_GE(files, 3) << "the store, its journal and the log";
            EXPECT_EQ(app.Finish(), 0);
        }
        Platform::SqlitePreferenceStore reopened(dir / "prefs.sqlite");
        // The old folder must still hold 1, while the new one never had the key and gives the
        // fallback.
        EXPECT_EQ(reopened.GetInt("kept", 0), existed ? 1 : 0);
    }
}
#endif
