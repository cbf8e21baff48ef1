#include "frontend/Window.h"

#include "engine/Log.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <vector>

namespace Frontend {

std::unique_ptr<SdlSession> SdlSession::Start(bool withDisplay) {
    if (withDisplay) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    } else {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Engine::Log::Error(std::string("[ERR][SDL] cannot start SDL: ") + SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        Engine::Log::Error(std::string("[ERR][SDL] cannot start SDL_ttf: ") + TTF_GetError());
        SDL_Quit();
        return nullptr;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Engine::Log::Error(std::string("[ERR][SDL] cannot start SDL_image: ") + IMG_GetError());
        TTF_Quit();
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlSession>(new SdlSession());
}

SdlSession::~SdlSession() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

Window::~Window() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool vsync) {
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        Engine::Log::Error(std::string("[ERR][WINDOW] cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->renderer_) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->renderer_) {
        Engine::Log::Error(std::string("[ERR][WINDOW] cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Engine::Log::Info(std::string("[INFO][WINDOW] renderer ") + (info.name ? info.name : "?") +
                      (w->vsync_ ? ", vsync" : ", paced by the loop"));
    return w;
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height) {
    std::unique_ptr<Window> w(new Window());
    w->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!w->surface_) {
        Engine::Log::Error(std::string("[ERR][WINDOW] cannot make an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    w->renderer_ = SDL_CreateSoftwareRenderer(w->surface_);
    if (!w->renderer_) {
        Engine::Log::Error(std::string("[ERR][WINDOW] cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    return w;
}

void Window::OutputSize(int& width, int& height) const {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
}

void Window::WindowSize(int& width, int& height) const {
    if (window_) {
        SDL_GetWindowSize(window_, &width, &height);
    } else {
        OutputSize(width, height);
    }
}

void Window::Present() {
    if (window_) {
        SDL_RenderPresent(renderer_);
    }
}

bool Window::SavePng(const std::string& file) const {
    int width = 0;
    int height = 0;
    OutputSize(width, height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The frame is opaque; a renderer that leaves alpha undefined must not make the picture see-through.
        auto* p = static_cast<uint32_t*>(shot->pixels);
        for (int y = 0; y < height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(p) + y * shot->pitch);
            for (int x = 0; x < width; ++x) {
                row[x] |= 0xFF000000u;
            }
        }
        ok = IMG_SavePNG(shot, file.c_str()) == 0;
    }
    if (!ok) {
        Engine::Log::Error("[ERR][WINDOW] cannot write the screenshot " + file + ": " + SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace Frontend
