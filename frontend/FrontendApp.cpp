/*
 * Assembles one run from its parts and drives it. Start creates them in order of dependence, from
 * the profile and the SDL session to the window, runtime, UI and input, and last has the host
 * build the game. RunFrame then pumps events, steps the runtime, presents and paces; Finish raises
 * the quit notice, saves and takes the screenshot. The parts live in Parts, whose destructor takes
 * them down in a set order. Runtime() and Ui() dereference pointers that Start fills, so they may
 * not be called before it.
 */
#include "frontend/FrontendApp.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UISystem.h"
#include "frontend/Graphics.h"
#include "frontend/ArtDecoder.h"
#include "frontend/DeferredAudio.h"
#include "frontend/SdlInput.h"
#include "frontend/TextRenderer.h"
#include "frontend/Window.h"

#ifdef QM_HAVE_PLATFORM
#include "platform/MemoryPreferenceStore.h"
#include "platform/ProcessSetup.h"
#include "platform/Profile.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/SystemClockSource.h"
#endif

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

namespace Frontend {

// Members are destroyed in reverse order: after the destructor's body, graphics goes before the
// window whose renderer it uses, then audio and the decoder, and the SDL session after them. The
// art library keeps a bare pointer to the decoder, so graphics must stay below it here.
struct FrontendApp::Parts {
    LaunchOptions options;
    std::unique_ptr<SdlSession> session;
    std::unique_ptr<ArtDecoder> decoder;
    std::unique_ptr<DeferredAudio> audio;
    std::unique_ptr<Window> window;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<TextRenderer> metricsOnly;
#ifdef QM_HAVE_PLATFORM
    std::unique_ptr<Platform::IPreferenceStore> preferences;
    Platform::SystemClockSource clockSource;
#endif
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::Resources> resources;
    std::unique_ptr<Engine::UISystem> ui;
    std::unique_ptr<SdlInput> input;
    std::filesystem::path profileDir;
    int frames = 0;
    uint64_t lastCounter = 0;
    bool finished = false;
    bool logOpened = false;
    bool started = false;

    ~Parts() {
        // The game's scenes go before the UI layer they talk to, the UI layer before the runtime.
        if (runtime) {
            // Each pass unloads scene 0 until none is left, so the loop counts on UnloadScene
            // taking the scene out at once.
            while (runtime->SceneCount() > 0) {
                runtime->UnloadScene(runtime->SceneAt(0)->Name());
            }
        }
        // Input goes before ui, because its pointer sink holds a reference to the input system
        // inside ui.
        input.reset();
        ui.reset();
        resources.reset();
        if (runtime && audio) {
            runtime->RemoveSystem(audio.get());
        }
        runtime.reset();
        if (logOpened) {
            Engine::Log::OpenFile("");
        }
    }
};

FrontendApp::FrontendApp() : parts_(std::make_unique<Parts>()) {}

// Covers a caller that drops the app without Finish. A failed Start leaves started false, so a
// half-built run is only torn down.
FrontendApp::~FrontendApp() {
    if (parts_ && parts_->started && !parts_->finished) {
        Finish();
    }
}

Engine::Runtime& FrontendApp::Runtime() {
    return *parts_->runtime;
}
Engine::UISystem& FrontendApp::Ui() {
    return *parts_->ui;
}
Window* FrontendApp::GetWindow() {
    return parts_->window.get();
}
Graphics* FrontendApp::GetGraphics() {
    return parts_->graphics.get();
}
int FrontendApp::FramesRun() const {
    return parts_->frames;
}

bool FrontendApp::Start(const LaunchOptions& options, const GameHost& host) {
    Parts& p = *parts_;
    p.options = options;
    // Seeded before the host builds anything, so a given seed also covers random choices made
    // while building.
    Engine::Random::Seed(options.seed ? *options.seed : std::random_device{}());

    p.profileDir = options.profileDir;
#ifdef QM_HAVE_PLATFORM
    if (auto profile = Platform::Profile::Open(options.profileDir)) {
        p.profileDir = profile->Directory();
        Platform::SecureOwnerOnlyFile(profile->LogPath(), true);
        p.logOpened = Engine::Log::OpenFile(profile->LogPath().string());
        p.preferences =
            std::make_unique<Platform::SqlitePreferenceStore>(profile->PreferencesPath(), profile->UsedBefore());
    } else {
        Engine::Log::Error("[ERR][PROFILE] the player's data cannot be kept in " + options.profileDir +
                           "; this run keeps it in memory only");
        p.preferences = std::make_unique<Platform::MemoryPreferenceStore>();
    }
#endif

    p.session = SdlSession::Start(!options.headless);
    // A screenshot needs no display, so a windowed run that asked for one gets a second try
    // without it; otherwise the check below ends the start.
    if (!p.session && !options.headless && !options.screenshotFile.empty()) {
        Engine::Log::Warning("[WARN][WINDOW] no display; the screenshot is drawn off-screen");
        p.session = SdlSession::Start(false);
    }
    if (!p.session) {
        return false;
    }
    const std::filesystem::path content = options.contentDir;
    // The art is decoded and the audio device opened on workers while the window and the game are made.
    if (!options.headless || !options.screenshotFile.empty()) {
        p.decoder = std::make_unique<ArtDecoder>();
        p.decoder->QueueFolder(content / "art");
    }
    if (!options.headless) {
        p.audio = std::make_unique<DeferredAudio>(content / "sounds");
    }
    // Without a screenshot to draw, a missing window ends the start. With one, window stays null
    // and the next block opens an off-screen target, as it does straight away for a headless run.
    if (!options.headless) {
        p.window = Window::Open("Quillmere", options.width, options.height, true);
        if (!p.window) {
            if (options.screenshotFile.empty()) {
                Engine::Log::Error("[ERR][WINDOW] no window can be opened; run with --headless to play without one");
                return false;
            }
            Engine::Log::Warning("[WARN][WINDOW] no window; the screenshot is drawn off-screen");
        }
    }
    if (!p.window && !options.screenshotFile.empty()) {
        p.window = Window::OpenOffscreen(options.width, options.height);
        if (!p.window) {
            return false;
        }
    }

    p.runtime = std::make_unique<Engine::Runtime>();
    Engine::Runtime& rt = *p.runtime;
    if (p.window) {
        p.graphics = std::make_unique<Graphics>(p.window->Renderer(), rt.Sprites(), content / "art");
        // Set before the game can ask for art, since ArtLibrary caches what its first lookup
        // found.
        p.graphics->Art().SetDecoder(p.decoder.get());
        p.graphics->Draw().SetDirectTarget(p.window->OffscreenSurface());
        rt.SetFontMetrics(&p.graphics->Text());
    } else {
        // Text can still be measured in a run that draws nothing, so the runtime gets font metrics
        // from a text renderer with no SDL renderer behind it.
        p.metricsOnly = std::make_unique<TextRenderer>(nullptr);
        rt.SetFontMetrics(p.metricsOnly.get());
    }
    if (p.audio) {
        rt.SetAudio(p.audio.get());
        rt.AddSystem(Engine::FramePhase::Late, p.audio.get());
    }
#ifdef QM_HAVE_PLATFORM
    rt.Clock().SetSource(&p.clockSource);
#endif
    rt.App().SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

    p.resources = std::make_unique<Engine::Resources>(content);
    p.resources->LoadArtCatalog(rt.Sprites());
    if (p.graphics) {
        // The library's names lack the prefix that sprites are interned with, so "panel" is looked
        // up as "art/panel".
        Engine::Resources* resources = p.resources.get();
        p.graphics->Art().SetResolver(
            [resources](std::string_view name) { return resources->ArtImagePath("art/" + std::string(name)); });
    }

    p.ui = std::make_unique<Engine::UISystem>(rt);
    // The game's sorting layers in drawing order: the board's own layer (its tiles' banners) above the default
    // one, the tutorial spotlight above everything.
    p.ui->Layers().SetOrder({"Default", "Tiles", "TutorialLayer"});
    p.ui->Renderer().SetAutoBuild(p.graphics != nullptr);
    Engine::InputSystem& uiInput = p.ui->Input();
    p.input =
        std::make_unique<SdlInput>(rt.App(), PointerSink{[&uiInput](Engine::Vec2 at) { uiInput.QueuePointerDown(at); },
                                                         [&uiInput](Engine::Vec2 at) { uiInput.QueuePointerUp(at); },
                                                         [&uiInput](Engine::Vec2 at) { uiInput.QueuePointerMove(at); },
                                                         [&uiInput] { uiInput.QueueBackKey(); }});
    // An off-screen run gets no hook: Finish draws the one picture that is wanted.
    if (p.graphics && p.window && !p.window->Offscreen()) {
        Graphics* graphics = p.graphics.get();
        Engine::UISystem* ui = p.ui.get();
        rt.SetDrawHook([graphics, ui] { graphics->Draw().Draw(ui->List()); });
    }

    // The context is a local of Start, so the host may not keep a reference to the context itself.
    GameContext context{rt, *p.ui, *p.resources, p.options, p.profileDir, nullptr};
#ifdef QM_HAVE_PLATFORM
    context.preferences = p.preferences.get();
#endif
    const bool built = host && host(context);
    if (!built) {
        Engine::Log::Error("[ERR][BOOT] the game could not be built");
        return false;
    }
    // Taken after the build, so that the time spent building does not count in the first frame.
    p.lastCounter = SDL_GetPerformanceCounter();
    p.started = true;
    return true;
}

bool FrontendApp::RunFrame() {
    Parts& p = *parts_;
    Engine::Runtime& rt = *p.runtime;
    const bool windowed = p.window && !p.window->Offscreen();
    if (windowed) {
        int w = 0;
        int h = 0;
        p.window->WindowSize(w, h);
        p.input->Pump(Letterbox::Fit(w, h));
    }
    // Checked before the step, so that closing the window ends the run without another one, and
    // again at the end for a quit raised during the step.
    if (p.input->QuitRequested() || rt.App().QuitRequested()) {
        return false;
    }

    float dt = FixedStep;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (windowed) {
        // Divided in double, then clamped: a stall of 250 ms advances the game by 0.1 s. An
        // off-screen run keeps FixedStep, so its step length does not depend on the machine's
        // speed.
        dt = static_cast<float>(static_cast<double>(now - p.lastCounter) / SDL_GetPerformanceFrequency());
        dt = std::clamp(dt, 0.0f, MaxStep);
    }
    p.lastCounter = now;

    rt.Step(dt);
    ++p.frames;
    if (windowed) {
        p.window->Present();
        if (p.frames == 1) {
            Engine::Log::Info("[INFO][WINDOW] first frame shown");
        }
        if (!p.window->VsyncOn()) {
            // No vsync: wait out the rest of the frame the game asked for.
            const int fps = rt.App().TargetFrameRate() > 0 ? rt.App().TargetFrameRate() : 60;
            // At 60 a frame is 16.67 ms; if 6 ms are spent, 10.67 ms remain and the cast makes it
            // a wait of 10. The test below keeps a negative remainder away from the unsigned cast.
            const double frameSeconds = 1.0 / fps;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / SDL_GetPerformanceFrequency();
            if (spent < frameSeconds) {
                SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
            }
        }
    }
    // Zero means no limit; with 3, the third call still runs its step and then answers false.
    if (p.options.frames > 0 && p.frames >= p.options.frames) {
        return false;
    }
    return !(p.input->QuitRequested() || rt.App().QuitRequested());
}

int FrontendApp::Finish() {
    Parts& p = *parts_;
    if (p.finished) {
        return 0;
    }
    // Set before the work, so that a second call does nothing and answers 0.
    p.finished = true;
    int status = 0;
    if (p.runtime) {
        // Raised before the checkpoint, so that what the game stores on quitting can still be
        // saved.
        p.runtime->App().RaiseQuit();
    }
#ifdef QM_HAVE_PLATFORM
    if (p.preferences && !p.preferences->Checkpoint()) {
        Engine::Log::Error("[ERR][PROFILE] the player's data could not be saved on quit");
    }
#endif
    if (!p.options.screenshotFile.empty() && p.graphics && p.ui) {
        // The last frame, drawn again so that a window's presented buffer need not be read back.
        if (p.frames == 0) {
            p.ui->Renderer().Build();
        }
        p.graphics->Draw().Draw(p.ui->List());
        // Graphics is made only when there is a window, so p.window needs no test of its own.
        if (!p.window->SavePng(p.options.screenshotFile)) {
            status = 1;
        } else {
            Engine::Log::Info("[INFO][SCREENSHOT] wrote " + p.options.screenshotFile);
        }
    }
    return status;
}

int RunFrontend(int argc, char** argv, const GameHost& host) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "quillmere";
    LaunchParseResult parsed = ParseLaunchOptions(args, ProcessEnvironment(), QM_DEFAULT_CONTENT_DIR);
    if (parsed.outcome == LaunchParseResult::Outcome::Help) {
        std::fputs(LaunchUsage(program).c_str(), stdout);
        return 0;
    }
    if (parsed.outcome == LaunchParseResult::Outcome::Error) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), LaunchUsage(program).c_str());
        return 2;
    }
#ifdef QM_HAVE_PLATFORM
    Platform::PrepareProcess();
#endif
    // Status 1 stands when Start fails. A run that started gets Finish's answer instead: 0, or 1
    // when the screenshot could not be written.
    int status = 1;
    {
        FrontendApp app;
        if (app.Start(parsed.options, host)) {
            while (app.RunFrame()) {
            }
            status = app.Finish();
        }
    }
    return status;
}

} // namespace Frontend
