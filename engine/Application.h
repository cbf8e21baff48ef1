#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// The application's life as the platform reports it (focus, pause, quit, low memory), and the few things the game
// asks of the platform (quit, open a link, frame rate). The front end raises the notices; the game's root object
// listens. Headless runs raise them from tests.
class Application {
public:
    using BoolHandler = std::function<void(bool)>;
    using Handler = std::function<void()>;

    int OnFocus(BoolHandler h) { return Add(focus_, std::move(h)); }
    int OnPause(BoolHandler h) { return Add(pause_, std::move(h)); }
    int OnQuit(Handler h) { return Add(quit_, std::move(h)); }
    int OnLowMemory(Handler h) { return Add(lowMemory_, std::move(h)); }
    void Unsubscribe(int id) {
        Remove(focus_, id);
        Remove(pause_, id);
        Remove(quit_, id);
        Remove(lowMemory_, id);
    }

    void RaiseFocus(bool hasFocus) { Raise(focus_, hasFocus); }
    void RaisePause(bool paused) { Raise(pause_, paused); }
    void RaiseQuit() { Raise(quit_); }
    void RaiseLowMemory() { Raise(lowMemory_); }

    // Requests from the game.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; }
    // Opens an http(s) link in the browser, without a shell; anything else is refused. The front end sets the
    // opener; until then links are only recorded.
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    bool OpenUrl(const std::string& url) {
        openedUrls_.push_back(url);
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            return false;
        }
        return urlOpener_ ? urlOpener_(url) : false;
    }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

private:
    template <typename F> struct Entry {
        int id;
        F fn;
    };
    template <typename F> int Add(std::vector<Entry<F>>& list, F fn) {
        int id = nextId_++;
        list.push_back({id, std::move(fn)});
        return id;
    }
    template <typename F> static void Remove(std::vector<Entry<F>>& list, int id) {
        std::erase_if(list, [id](const Entry<F>& e) { return e.id == id; });
    }
    template <typename F, typename... A> static void Raise(const std::vector<Entry<F>>& list, A... args) {
        auto copy = list; // a handler may unsubscribe itself
        for (auto& e : copy) {
            if (e.fn) {
                e.fn(args...);
            }
        }
    }

    std::vector<Entry<BoolHandler>> focus_;
    std::vector<Entry<BoolHandler>> pause_;
    std::vector<Entry<Handler>> quit_;
    std::vector<Entry<Handler>> lowMemory_;
    std::function<bool(const std::string&)> urlOpener_;
    std::vector<std::string> openedUrls_;
    int nextId_ = 1;
    bool quitRequested_ = false;
    int targetFrameRate_ = 60;
};

} // namespace Engine
