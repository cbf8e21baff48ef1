#pragma once

#include "engine/Application.h"
#include "engine/Math.h"
#include "frontend/Letterbox.h"

#include <SDL2/SDL.h>

#include <functional>

namespace Frontend {

// Where the front end's input goes: pointer events in canvas units and the back key.
struct PointerSink {
    std::function<void(Engine::Vec2)> down;
    std::function<void(Engine::Vec2)> up;
    std::function<void(Engine::Vec2)> move;
    std::function<void()> back;
};

// Turns SDL events into the engine's input and application notices: the left mouse button and motion become
// pointer events through the letter-box, Escape is the back key; focus gained and lost become focus notices,
// minimising and restoring become pause notices, and closing the window asks the loop to quit.
class SdlInput {
public:
    SdlInput(Engine::Application& app, PointerSink sink) : app_(app), sink_(std::move(sink)) {}

    // `box` maps window coordinates (the ones mouse events carry) to the canvas.
    void Handle(const SDL_Event& event, const Letterbox& box);
    // Drains SDL's queue through Handle.
    void Pump(const Letterbox& box);

    bool QuitRequested() const { return quit_; }
    bool Minimised() const { return minimised_; }

private:
    Engine::Application& app_;
    PointerSink sink_;
    bool quit_ = false;
    bool minimised_ = false;
    bool pressed_ = false;
};

} // namespace Frontend
