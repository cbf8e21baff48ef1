/*
 * Starts and stops the SDL libraries, opens a render target on the screen or in memory, and saves
 * its contents as a PNG. SdlSession has to be started before a window is opened and must outlive
 * it, since its destructor shuts SDL down. Window::Open and Window::OpenOffscreen both yield a
 * Window with a renderer, and the other methods tell the two kinds apart by whether window_ is
 * set. SavePng reads the renderer's pixels back, encodes them through a memory stream and hands
 * the bytes to WriteWholeFile.
 */
#include "frontend/Window.h"

#include "engine/Log.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Frontend {
namespace {

// SDL_image writes through an SDL_RWops whose errors it does not always see (a buffered file that fails on close
// reports success), so the picture is encoded into memory and the file is written here, every call checked.
struct MemoryOutput {
    std::vector<unsigned char> bytes;
    // The write position, which a seek may place before or beyond the end of bytes.
    size_t at = 0;
};

MemoryOutput& OutputOf(SDL_RWops* rw) {
    return *static_cast<MemoryOutput*>(rw->hidden.unknown.data1);
}

// The stream keeps only a pointer to output, which must therefore stay in place until the stream
// is freed. The callbacks are lambdas without captures, as SDL takes plain function pointers, and
// find their buffer through OutputOf.
SDL_RWops* OpenMemoryOutput(MemoryOutput& output) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &output;
    rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(OutputOf(self).bytes.size()); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        MemoryOutput& out = OutputOf(self);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(out.at)
                                              : static_cast<Sint64>(out.bytes.size());
        const Sint64 target = base + offset;
        if (target < 0) {
            // SDL_SetError returns -1, which is also how a seek reports failure; the position is
            // left as it was.
            return SDL_SetError("seek before the start of the picture");
        }
        out.at = static_cast<size_t>(target);
        return target;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        MemoryOutput& out = OutputOf(self);
        const size_t total = size * count;
        // Grows the buffer only when the write passes its end, so going back to patch earlier
        // bytes keeps what follows. With 8 bytes held and the position at 4, writing 2 leaves 8
        // bytes and moves to 6. A gap left by a seek past the end is filled with zeros.
        if (out.bytes.size() < out.at + total) {
            out.bytes.resize(out.at + total);
        }
        std::memcpy(out.bytes.data() + out.at, data, total);
        out.at += total;
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        // Frees the stream alone; the bytes remain with the MemoryOutput.
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes the whole picture; false with the reason on any failed write, sync or close. A regular file that could
// not be written whole is removed rather than left empty or cut short.
bool WriteWholeFile(const std::string& file, const std::vector<unsigned char>& bytes, std::string& reason) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Remembered for later: only a regular file is synced, because pipes and terminals refuse
    // fsync, and only a regular file is removed on failure, so that a device node given as the
    // path is left in place.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // One call may take only part of the data: if 6 of 10 bytes go out, the next call starts
        // at offset 6 with 4 left.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that arrives before anything was written is no failure, so the same range is
        // tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too, or the loop would spin without progress.
        if (written <= 0) {
            reason = written < 0 ? std::strerror(errno) : "nothing was written";
            ok = false;
        } else {
            done += static_cast<size_t>(written);
        }
    }
    if (ok && regular && ::fsync(fd) != 0) {
        reason = std::strerror(errno);
        ok = false;
    }
    // The descriptor is closed on the failure path as well, but an earlier reason is kept over
    // that of the close.
    if (::close(fd) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (!ok && regular) {
        ::unlink(file.c_str());
    }
    return ok;
}

} // namespace

std::unique_ptr<SdlSession> SdlSession::Start(bool withDisplay) {
    // SDL picks its video driver during SDL_Init, so the hint must be settled first. Resetting it
    // drops a "dummy" left by an earlier start and returns the choice to the environment or SDL's
    // default.
    if (withDisplay) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    } else {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    // SDL reads this hint when a texture is created, so it applies to the textures made from here
    // on.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Engine::Log::Error(std::string("[ERR][SDL] cannot start SDL: ") + SDL_GetError());
        // SDL_Init may fail after some subsystems have started; the later failure paths likewise
        // undo what came up before them, newest first.
        SDL_Quit();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        Engine::Log::Error(std::string("[ERR][SDL] cannot start SDL_ttf: ") + TTF_GetError());
        SDL_Quit();
        return nullptr;
    }
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit is tested rather than
    // the whole value.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Engine::Log::Error(std::string("[ERR][SDL] cannot start SDL_image: ") + IMG_GetError());
        TTF_Quit();
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlSession>(new SdlSession());
}

// Shuts down in the reverse order of Start, SDL itself last because the other two libraries build
// on it.
SdlSession::~SdlSession() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

// The renderer goes first because it draws into the surface or the window. The null tests let this
// clean up a half-built Window when opening fails midway.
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
        // The software renderer is asked for without vsync, whatever the caller wanted, so that
        // the fallback depends on as little as possible.
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->renderer_) {
        Engine::Log::Error(std::string("[ERR][WINDOW] cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    // Records what the renderer reports and not what was requested. If the query fails, the zeroed
    // info reads as no vsync and the name is logged as "?".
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
    // The renderer draws straight into surface_, so the surface has to live as long as the
    // renderer does.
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

// Gives the size in window units, which on a high-DPI screen can be smaller than the output: 800 x
// 600 here may be 1600 x 1200 pixels in OutputSize. Off screen the two are the same.
void Window::WindowSize(int& width, int& height) const {
    if (window_) {
        SDL_GetWindowSize(window_, &width, &height);
    } else {
        OutputSize(width, height);
    }
}

void Window::Present() {
    // Off screen there is nothing to show; SDL_RenderReadPixels carries out the pending drawing
    // itself before SavePng gets its pixels.
    if (window_) {
        SDL_RenderPresent(renderer_);
    }
}

// Meant to be called after drawing and before Present, since the contents of a window's back
// buffer are not defined once it has been presented.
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
            // Rows are stepped by pitch in bytes, as a surface may pad its rows beyond width * 4.
            // The OR turns 0x00123456 into 0xFF123456 and leaves the colour alone.
            uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(p) + y * shot->pitch);
            for (int x = 0; x < width; ++x) {
                row[x] |= 0xFF000000u;
            }
        }
    }
    // The SDL error is copied at once, before a later SDL call can replace it.
    std::string reason = ok ? "" : SDL_GetError();
    if (ok) {
        MemoryOutput encoded;
        SDL_RWops* rw = OpenMemoryOutput(encoded);
        // The 0 tells SDL_image not to close the stream, so it is freed once, below, whether or
        // not encoding worked. The file is opened only after this succeeds, so a failed encoding
        // leaves an existing picture untouched.
        ok = rw && IMG_SavePNG_RW(shot, rw, 0) == 0 && !encoded.bytes.empty();
        if (rw) {
            SDL_FreeRW(rw);
        }
        if (!ok) {
            reason = std::string("cannot encode the picture: ") + SDL_GetError();
        } else {
            ok = WriteWholeFile(file, encoded.bytes, reason);
        }
    }
    if (!ok) {
        Engine::Log::Error("[ERR][WINDOW] cannot write the screenshot " + file + ": " + reason);
    }
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace Frontend
