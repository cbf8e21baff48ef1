#pragma once

#include <SDL2/SDL.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Frontend {

// Decodes art files into ARGB8888 surfaces on a worker thread, so that the first frames find their pictures ready
// instead of waiting for the PNG decoder; only surfaces are made there, never textures. Files are decoded in the
// order queued; a file asked for before the worker reached it is decoded by the caller, one it is decoding is
// waited for.
class ArtDecoder {
public:
    ArtDecoder();
    ~ArtDecoder();
    ArtDecoder(const ArtDecoder&) = delete;
    ArtDecoder& operator=(const ArtDecoder&) = delete;

    // Queues every PNG file of the folder, the largest first (the big backdrops are what a first frame waits for).
    void QueueFolder(const std::filesystem::path& folder);
    void Queue(const std::filesystem::path& file);

    // The decoded picture of the file (ARGB8888, owned by the caller), or null with the reason in `error`.
    SDL_Surface* Take(const std::filesystem::path& file, std::string& error);

    // Decodes one file on the calling thread.
    static SDL_Surface* Decode(const std::filesystem::path& file, std::string& error);

private:
    enum class State { Queued, Decoding, Done, Taken };
    struct Entry {
        State state = State::Queued;
        SDL_Surface* surface = nullptr;
        std::string error;
    };

    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> queue_;
    size_t next_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace Frontend
