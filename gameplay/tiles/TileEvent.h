#pragma once

#include <cstddef>
#include <vector>

namespace QM::Tiles {

class Tile;

// An event raised with one tile (the OverlappingTile handler type: a function taking a Tile). Handlers run in
// subscription order; a handler may subscribe or unsubscribe during a raise: one added then first runs at the next
// raise, one removed no longer runs. Main thread only. A handler is a plain function of an owner, so subscribing
// costs no allocation beyond the list's own growth.
class TileEvent {
public:
    using Function = void (*)(void* owner, Tile* tile);
    struct Handler {
        void* owner = nullptr;
        Function function = nullptr;
        bool operator==(const Handler&) const = default;
    };

    template <typename C, void (C::*Method)(Tile*)> static Handler Make(C* owner) {
        return {owner, [](void* o, Tile* t) { (static_cast<C*>(o)->*Method)(t); }};
    }

    void Subscribe(const Handler& handler) { handlers_.push_back(handler); }
    void Unsubscribe(const Handler& handler);
    void Raise(Tile* tile);
    size_t Count() const;
    void Clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
    int raising_ = 0;
    bool hasHoles_ = false;
};

} // namespace QM::Tiles
