/*
 * Opens the real application window and checks that mouse clicks reach the button drawn at that
 * position, before and after the window is widened. Without a display the test starts its own
 * binary again under Xvfb and takes over the result. An environment variable marks that child, so
 * it cannot start another one. Clicks enter through SDL's event queue and come back through the
 * buttons' callbacks.
 */
#include "frontend/Window.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "frontend/FrontendApp.h"
#include "frontend/Letterbox.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Engine::Vec2;

const std::filesystem::path OutputDir = QM_TEST_OUTPUT_DIR;
constexpr const char* ChildMarker = "QM_WINDOW_TEST_CHILD";

// An empty DISPLAY counts as none.
bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Runs this one test again under a private Xvfb server; answers its exit status and output. The display's X, D-Bus
// and GL libraries keep allocations past exit, so a sanitizer build does not count them as the child's leaks.
int RunUnderXvfb(const std::string& filter, std::string& output) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already in the environment are kept, and the leak setting comes after them so that
    // it has the last word.
    const std::string sanitizer = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
    // The marker goes in as an environment variable of the child. Error output is merged into the
    // pipe, so the caller gets one text with everything in it.
    const std::string command =
        sanitizer + ChildMarker + "=1 xvfb-run -a '" + QM_TEST_BINARY + "' --gtest_filter='" + filter + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    std::array<char, 512> buffer{};
    // Reads until the child closes its end, which keeps it from blocking on a full pipe. Longer
    // lines arrive in pieces of up to 511 characters and are joined again by appending.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        output += buffer.data();
    }
    int status = pclose(pipe);
    // A child ended by a signal has no exit status and gives -1, the same answer as a pipe that
    // could not be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The position is an offset from the parent's centre with the default anchors. On the 1080 x 1920
// canvas, (270, -400) puts the box's centre at (810, 560).
Engine::Object* Box(Engine::Object* parent, const std::string& name, Vec2 position, Vec2 size) {
    Engine::Object* o = parent->CreateChild(name);
    o->SetIsRect(true);
    o->Rect().anchoredPosition = position;
    o->Rect().sizeDelta = size;
    return o;
}

TEST(FrontendWindow, ClickAtAButtonsPositionReachesThatButton) {
    const std::string self = std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                             "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (!HaveDisplay()) {
        // This is the child already, so starting another would go on without end.
        if (std::getenv(ChildMarker)) {
            GTEST_SKIP() << "xvfb-run gave no display";
        }
        if (access("/usr/bin/xvfb-run", X_OK) != 0) {
            GTEST_SKIP() << "no display and no xvfb-run";
        }
        std::string output;
        const int status = RunUnderXvfb(self, output);
        // A skipped test still exits with 0, so the status alone would turn a skip in the child
        // into a pass here.
        if (output.find("[  SKIPPED ]") != std::string::npos) {
            GTEST_SKIP() << output;
        }
        EXPECT_EQ(status, 0) << output;
        return;
    }

    // Declared before the app so that it outlives the button callbacks, which hold a reference to
    // it.
    std::vector<std::string> clicks;
    Frontend::LaunchOptions options;
    options.profileDir = (OutputDir / "window_profile").string();
    options.contentDir = QM_DEFAULT_CONTENT_DIR;
    options.width = 540;
    options.height = 960;
    Frontend::FrontendApp app;
    const bool started = app.Start(options, [&clicks](Frontend::GameContext& context) {
        Engine::Object* canvas = context.runtime.CreateScene("WindowTest")->CreateChild("Canvas");
        canvas->SetIsRect(true);
        canvas->AddComponent<Engine::Canvas>();
        for (const char* name : {"Left", "Right"}) {
            const float x = std::string(name) == "Left" ? -270.0f : 270.0f;
            Engine::Object* o = Box(canvas, name, {x, -400.0f}, {300.0f, 200.0f});
            o->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgb(0x7fa46a));
            // The name is captured by value because the loop variable is gone when the click
            // comes; the literal it points to lives for the whole program.
            o->AddComponent<Engine::Button>()->AddOnClick([&clicks, name] { clicks.push_back(name); });
        }
        return true;
    });
    // The app can start with an off-screen window instead of a real one, and such a window has no
    // place on the display to click.
    if (!started || !app.GetWindow() || app.GetWindow()->Offscreen()) {
        GTEST_SKIP() << "no window could be opened on this display";
    }
    SDL_Window* window = app.GetWindow()->Handle();
    for (int i = 0; i < 3; ++i) {
        app.RunFrame();
    }

    // A click as the window system delivers it: a press and a release at a window position.
    auto clickCanvas = [&](Vec2 canvasPoint) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // The size is read again for each click, so the same canvas point gives the right pixel
        // after a resize. At 540 x 960 the point (810, 560) becomes pixel (405, 680), as window
        // rows count downwards.
        const Vec2 px = Frontend::Letterbox::Fit(w, h).CanvasToPixel(canvasPoint);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(window);
            // The event starts out zeroed, and the window id ties it to this window. SDL copies it
            // into the queue, so the local may go out of scope before a frame handles it.
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(px.x);
            e.button.y = static_cast<int>(px.y);
            SDL_PushEvent(&e);
        }
        app.RunFrame();
        app.RunFrame();
    };

    clickCanvas({540.0f + 270.0f, 960.0f - 400.0f});
    EXPECT_EQ(clicks, std::vector<std::string>{"Right"});

    // Widened, the canvas is letter-boxed between bars; clicks still land on the canvas point they aim at.
    SDL_SetWindowSize(window, 900, 960);
    // The display server may apply the new size later, so the loop runs frames until it shows, for
    // at most 120. The assertion after it catches a size that never came.
    for (int i = 0; i < 120; ++i) {
        app.RunFrame();
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == 900) {
            break;
        }
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    ASSERT_EQ(w, 900) << "the window was not resized";
    // The height is unchanged, so the scale stays at one half and the canvas takes 540 of the 900
    // pixels. The other 360 go to the bars, and a mapping that ignored them would miss the button.
    clickCanvas({540.0f - 270.0f, 960.0f - 400.0f});
    clickCanvas({540.0f, 1500.0f}); // on neither button
    // The list holds the clicks of the whole test, so it also shows that the last click added
    // nothing.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));
    EXPECT_EQ(app.Finish(), 0);
}

} // namespace
