/*
 * Polls SDL events and passes them on as canvas-space pointer calls, back presses, application
 * notices and a quit flag. Pump feeds Handle until the queue is empty, using one letter-box for
 * the whole batch. Sink callbacks may be left unset and are tested before each call.
 */
#include "frontend/SdlInput.h"

namespace Frontend {

void SdlInput::Handle(const SDL_Event& event, const Letterbox& box) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            pressed_ = true;
            if (sink_.down) {
                sink_.down(box.PixelToCanvas({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
            }
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts only after a press seen here, so one whose press went elsewhere never
        // reaches the sink.
        if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
            pressed_ = false;
            if (sink_.up) {
                sink_.up(box.PixelToCanvas({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (sink_.move) {
            sink_.move(box.PixelToCanvas({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
        }
        break;
    case SDL_KEYDOWN:
        // Repeats from a held key are ignored, so one press goes back one step.
        if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && !event.key.repeat &&
            sink_.back) {
            sink_.back();
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app_.RaiseFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            app_.RaiseFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // minimised_ pairs the notices: one pause per minimise, and one resume from whichever
            // of the events below comes first. A window merely shown or maximised raises nothing.
            if (!minimised_) {
                minimised_ = true;
                app_.RaisePause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimised_) {
                minimised_ = false;
                app_.RaisePause(false);
            }
            break;
        default:
            break;
        }
        break;
    case SDL_APP_LOWMEMORY:
        app_.RaiseLowMemory();
        break;
    case SDL_QUIT:
        quit_ = true;
        break;
    default:
        break;
    }
}

void SdlInput::Pump(const Letterbox& box) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event, box);
    }
}

} // namespace Frontend
