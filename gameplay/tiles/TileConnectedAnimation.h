#pragma once

#include "engine/Object.h"

#include <vector>

namespace QM::Tiles {

// The side on which a tile's partner lies, as seen on screen.
enum class TileConnectedType : int32_t { Left = 0, Right = 1, Up = 2, Down = 3, None = 4 };

// One piece of the knot drawn between a joined pair, on one side of the tile.
struct TileConnectionInfo {
    TileConnectedType ConnectedType = TileConnectedType::None;
    Engine::Object* Transform = nullptr;

    void SetConnectionState(bool on) const;
    bool IsActive() const;
};

// The joined-pair connector of a tile: one piece per side, at most one shown.
class TileConnectedAnimation : public Engine::Component {
public:
    std::vector<TileConnectionInfo> ConnectionList;
    TileConnectedType ConnectedType = TileConnectedType::None;

    void SetConnection(TileConnectedType type);
    void DisableAllConnections();
    const TileConnectionInfo* GetConnectionInfo(TileConnectedType type) const;
    const TileConnectionInfo* GetActiveConnection() const;
    void KnotBreakAnimation(float duration);
};

} // namespace QM::Tiles
