#pragma once

#include "frontend/GameHost.h"
#include "frontend/LaunchOptions.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Runtime;
class UISystem;
} // namespace Engine

namespace Frontend {

class Graphics;
class Window;

// One run of the game on the desktop: SDL, the window (or an off-screen target, or nothing when headless), the
// renderer, fonts, audio, the player's profile and preference store, the runtime and its UI layer, and the game
// built on them. Each RunFrame() pumps the window's events into the engine and runs one runtime step: with the
// measured frame time (clamped) in a window, a fixed 1/60 s otherwise; frames are paced by vsync, or by waiting
// when the display offers none.
class FrontendApp {
public:
    static constexpr float FixedStep = 1.0f / 60.0f;
    static constexpr float MaxStep = 0.1f;

    FrontendApp();
    ~FrontendApp();
    FrontendApp(const FrontendApp&) = delete;
    FrontendApp& operator=(const FrontendApp&) = delete;

    // False (logged) when the program cannot start: no SDL, no window where one was needed, or the game's host
    // failed. An empty host builds the demo scene.
    bool Start(const LaunchOptions& options, const GameHost& host);
    // False once the run should end (the window was closed, the game asked to quit, or --frames ran out).
    bool RunFrame();
    // Raises the quit notice, flushes the preference store and writes the screenshot. Answers the exit status.
    int Finish();

    Engine::Runtime& Runtime();
    Engine::UISystem& Ui();
    Window* GetWindow();
    // What draws the frames; null for a headless run without a screenshot.
    Graphics* GetGraphics();
    int FramesRun() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The whole program over the command line: parse (usage and status 2 on a bad command line), start, run frames,
// finish. The game plugs in its composition root through `host`.
int RunFrontend(int argc, char** argv, const GameHost& host = {});

} // namespace Frontend
