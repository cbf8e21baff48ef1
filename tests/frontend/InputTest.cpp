/*
 * Checks the path from an SDL event to the game. A mouse position in window pixels goes through
 * the letterbox into canvas units and out through a PointerSink, while window events become
 * application notices and a quit event sets a flag. The events are built by hand and given
 * straight to Handle, so no window or event queue is needed. Recorder turns each sink call into a
 * line of text, which lets one comparison check both content and order.
 */
#include "engine/Application.h"
#include "frontend/Letterbox.h"
#include "frontend/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Vec2;

struct Recorder {
    std::vector<std::string> events;
    // The callbacks keep a pointer to this recorder, so it must stay in place and outlive the
    // input that uses them; the tests declare it first. The formatting lambda is copied into them
    // because it is local to this call.
    Frontend::PointerSink Sink() {
        auto text = [](const char* what, Vec2 p) {
            // Rounding to whole units keeps small float errors out of the compared text.
            return std::string(what) + " " + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                   std::to_string(static_cast<int>(std::lround(p.y)));
        };
        return Frontend::PointerSink{[this, text](Vec2 p) { events.push_back(text("down", p)); },
                                     [this, text](Vec2 p) { events.push_back(text("up", p)); },
                                     [this, text](Vec2 p) { events.push_back(text("move", p)); },
                                     [this] { events.push_back("back"); }};
    }
};

// SDL_Event is a union, so only the member that belongs to the type is filled. The button argument
// has no effect on motion events.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(Letterbox, KeepsNineToSixteenCentredWithBars) {
    // Width is the limit here: 540 / 1080 gives 0.5, the canvas becomes 960 pixels high, and the
    // 240 left over are split into bars of 120.
    auto tall = Frontend::Letterbox::Fit(540, 1200);
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(tall.offsetY, 120.0f);
    // Now height is the limit: 960 / 1920 gives 0.5, the canvas is 540 wide, and each side bar is
    // 270.
    auto wide = Frontend::Letterbox::Fit(1080, 960);
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_FLOAT_EQ(wide.offsetX, 270.0f);
    // The bottom right canvas corner: x is 270 + 1080 * 0.5 = 810, and canvas y 0 is the lowest
    // pixel edge, 960.
    Vec2 p = wide.CanvasToPixel({1080, 0});
    EXPECT_FLOAT_EQ(p.x, 810.0f);
    EXPECT_FLOAT_EQ(p.y, 960.0f);
    Vec2 back = wide.PixelToCanvas(p);
    EXPECT_FLOAT_EQ(back.x, 1080.0f);
    EXPECT_FLOAT_EQ(back.y, 0.0f);
}

TEST(SdlInput, MouseBecomesPointerEventsInCanvasUnitsThroughTheLetterbox) {
    Engine::Application app;
    Recorder rec;
    Frontend::SdlInput input(app, rec.Sink());
    const auto box = Frontend::Letterbox::Fit(1080, 960); // bars left and right
    input.Handle(Mouse(SDL_MOUSEMOTION, 270, 960), box);
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 540, 480), box);
    // A right press during a left press adds no event and does not disturb the release that
    // follows.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 540, 480, SDL_BUTTON_RIGHT), box);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 810, 0), box);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 810, 0), box); // no press left to release
    EXPECT_EQ(rec.events, (std::vector<std::string>{"move 0,0", "down 540,960", "up 1080,1920"}));
}

TEST(SdlInput, EscapeIsTheBackKeyOncePerPress) {
    Engine::Application app;
    Recorder rec;
    Frontend::SdlInput input(app, rec.Sink());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    input.Handle(key, Frontend::Letterbox::Fit(540, 960));
    // SDL marks the key events of a held key as repeats, and these must not go back a second time.
    key.key.repeat = 1;
    input.Handle(key, Frontend::Letterbox::Fit(540, 960));
    // The repeat mark is cleared so that this event can only be ignored because of its key.
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_a;
    input.Handle(key, Frontend::Letterbox::Fit(540, 960));
    EXPECT_EQ(rec.events, std::vector<std::string>{"back"});
}

TEST(SdlInput, WindowEventsBecomeApplicationNotices) {
    Engine::Application app;
    std::vector<std::string> notices;
    app.OnFocus([&](bool f) { notices.push_back(f ? "focus" : "blur"); });
    app.OnPause([&](bool p) { notices.push_back(p ? "pause" : "resume"); });
    Recorder rec;
    Frontend::SdlInput input(app, rec.Sink());
    const auto box = Frontend::Letterbox::Fit(540, 960);
    // Minimized and restored each arrive twice but give one notice each, so only a change of state
    // is reported.
    for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                    SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        input.Handle(WindowEvent(e), box);
    }
    EXPECT_EQ(notices, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_FALSE(input.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit event is only remembered; the caller has to ask for it through QuitRequested.
    input.Handle(quit, box);
    EXPECT_TRUE(input.QuitRequested());
}

} // namespace
