/*
 * Decodes image files on one background thread so that they are ready when a caller wants them.
 * Queue records an entry and wakes the worker, Work decodes entries in queue order, and Take hands
 * over the result or decodes on the calling thread when there is none. One mutex guards the queue
 * and the entries, and is released while the worker decodes.
 */
#include "frontend/ArtDecoder.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace Frontend {

ArtDecoder::ArtDecoder() = default;

// Stops the worker before freeing what nobody took. A decode in progress is finished first, while
// files still queued are dropped.
ArtDecoder::~ArtDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    for (auto& [file, entry] : entries_) {
        if (entry.surface) {
            SDL_FreeSurface(entry.surface);
        }
    }
}

// Touches no members, so it can run without the lock. The caller owns the returned surface; on
// null, `error` holds the reason.
SDL_Surface* ArtDecoder::Decode(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* argb = loaded->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != loaded) {
        SDL_FreeSurface(loaded);
    }
    if (!argb) {
        error = SDL_GetError();
    }
    return argb;
}

void ArtDecoder::QueueFolder(const std::filesystem::path& folder) {
    std::vector<std::pair<uintmax_t, std::filesystem::path>> files;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        if (item.path().extension() == ".png") {
            files.emplace_back(item.file_size(ec), item.path());
        }
    }
    // Largest files go first, as they are likely to take longest. A size that cannot be read comes
    // back as the maximum value and so sorts to the front.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [size, file] : files) {
        Queue(file);
    }
}

void ArtDecoder::Queue(const std::filesystem::path& file) {
    {
        std::lock_guard lock(mutex_);
        const std::string key = file.lexically_normal().string();
        // A file is queued at most once, even after it was taken, because its entry remains.
        if (stopping_ || entries_.count(key)) {
            return;
        }
        entries_.emplace(key, Entry{});
        queue_.push_back(key);
        // The thread starts with the first queued file, so an unused decoder has none.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { Work(); });
        }
    }
    changed_.notify_all();
}

void ArtDecoder::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || next_ < queue_.size(); });
        if (stopping_) {
            return;
        }
        const std::string key = queue_[next_++];
        auto it = entries_.find(key);
        if (it == entries_.end() || it->second.state != State::Queued) {
            continue; // taken by a caller first
        }
        it->second.state = State::Decoding;
        lock.unlock();
        std::string error;
        SDL_Surface* surface = Decode(key, error);
        lock.lock();
        // Entries are never erased while the worker runs, so the iterator still holds.
        it->second.surface = surface;
        it->second.error = std::move(error);
        it->second.state = State::Done;
        changed_.notify_all();
    }
}

SDL_Surface* ArtDecoder::Take(const std::filesystem::path& file, std::string& error) {
    const std::string key = file.lexically_normal().string();
    {
        std::unique_lock lock(mutex_);
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            if (it->second.state == State::Decoding) {
                changed_.wait(lock, [&] { return it->second.state == State::Done; });
            }
            const State was = it->second.state;
            // A file still waiting in the queue is claimed here and decoded below, sooner than
            // waiting its turn. A finished one passes its surface to the caller, and the null left
            // behind keeps the destructor from freeing it.
            it->second.state = State::Taken; // the worker skips it; a second Take decodes the file again
            if (was == State::Done) {
                error = it->second.error;
                return std::exchange(it->second.surface, nullptr);
            }
        }
    }
    return Decode(file, error);
}

} // namespace Frontend
