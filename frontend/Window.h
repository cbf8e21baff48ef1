#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace Frontend {

// SDL, SDL_ttf and SDL_image for the life of the program. Without a display the video subsystem runs on SDL's
// dummy driver, which needs none.
class SdlSession {
public:
    // Null (logged) when SDL cannot start.
    static std::unique_ptr<SdlSession> Start(bool withDisplay);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    SdlSession() = default;
};

// Where frames go: a resizable window with an SDL renderer (vsync when the display offers it), or an off-screen
// surface drawn by the software renderer, which needs no display.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null (logged) when no window can be opened.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, bool vsync);
    static std::unique_ptr<Window> OpenOffscreen(int width, int height);

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Window* Handle() const { return window_; }
    bool Offscreen() const { return window_ == nullptr; }
    // The surface an off-screen window draws into (null for a real window).
    SDL_Surface* OffscreenSurface() const { return surface_; }
    bool VsyncOn() const { return vsync_; }
    void OutputSize(int& width, int& height) const;
    // Window size in the units mouse events carry (the output size off-screen).
    void WindowSize(int& width, int& height) const;

    void Present();
    // Writes what has been drawn since the last Present as a PNG file.
    bool SavePng(const std::string& file) const;

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // off-screen target
    bool vsync_ = false;
};

} // namespace Frontend
