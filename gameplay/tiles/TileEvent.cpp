/*
 * Keeps the handler list consistent while handlers change it in the middle of a raise. Removal
 * during a raise leaves an empty entry, and the outermost raise compacts the list when it ends.
 */
#include "gameplay/tiles/TileEvent.h"

#include <algorithm>

namespace QM::Tiles {

void TileEvent::Unsubscribe(const Handler& handler) {
    // Searching from the back removes the latest of several equal subscriptions, one per call.
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (*it == handler) {
            if (raising_ > 0) {
                // The raise in progress walks the list by index: leave a hole and close it afterwards.
                it->function = nullptr;
                hasHoles_ = true;
            } else {
                handlers_.erase(std::next(it).base());
            }
            return;
        }
    }
}

void TileEvent::Raise(Tile* tile) {
    ++raising_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
        // Copied because a handler that subscribes may reallocate the vector during the call.
        Handler h = handlers_[i];
        if (h.function) {
            h.function(h.owner, tile);
        }
    }
    --raising_;
    // A nested raise must not compact, since the outer one still holds an index.
    if (raising_ == 0 && hasHoles_) {
        handlers_.erase(
            std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.function == nullptr; }),
            handlers_.end());
        hasHoles_ = false;
    }
}

size_t TileEvent::Count() const {
    return static_cast<size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.function != nullptr; }));
}

} // namespace QM::Tiles
