/*
 * Shows the connector piece on the side of a tile's partner and shrinks it away when the pair
 * breaks. SetConnection picks the piece, and KnotBreakAnimation then works on whichever piece is
 * active, so it does nothing unless one is shown.
 */
#include "gameplay/tiles/TileConnectedAnimation.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace QM::Tiles {

void TileConnectionInfo::SetConnectionState(bool on) const {
    if (!Transform) {
        return;
    }
    Transform->SetActive(on);
    // The scale is restored along with the active flag, because KnotBreakAnimation leaves it at 0
    // and a reused piece would otherwise stay invisible.
    float s = on ? 1.0f : 0.0f;
    Transform->SetLocalScale({s, s, s});
}

bool TileConnectionInfo::IsActive() const {
    return Transform && Transform->ActiveSelf();
}

void TileConnectedAnimation::SetConnection(TileConnectedType type) {
    ConnectedType = type;
    // Switching every piece off first keeps a previous side from remaining visible beside the new
    // one.
    DisableAllConnections();
    GetObject()->SetActive(type != TileConnectedType::None);
    if (type == TileConnectedType::None) {
        return;
    }
    for (const auto& piece : ConnectionList) {
        if (piece.ConnectedType == type) {
            piece.SetConnectionState(true);
            break;
        }
    }
}

void TileConnectedAnimation::DisableAllConnections() {
    for (const auto& piece : ConnectionList) {
        piece.SetConnectionState(false);
    }
}

// The result points into ConnectionList, so it must not be kept across changes to that list. Null
// means no piece is set up for the side.
const TileConnectionInfo* TileConnectedAnimation::GetConnectionInfo(TileConnectedType type) const {
    for (const auto& piece : ConnectionList) {
        if (piece.ConnectedType == type) {
            return &piece;
        }
    }
    return nullptr;
}

const TileConnectionInfo* TileConnectedAnimation::GetActiveConnection() const {
    for (const auto& piece : ConnectionList) {
        if (piece.IsActive()) {
            return &piece;
        }
    }
    return nullptr;
}

void TileConnectedAnimation::KnotBreakAnimation(float duration) {
    const TileConnectionInfo* piece = GetActiveConnection();
    Engine::Runtime* runtime = GetRuntime();
    if (!piece || !runtime) {
        return;
    }
    // Only the scale is animated; the piece stays active and ConnectedType keeps its value until
    // SetConnection is called again.
    Engine::Tweens::Scale(Engine::TweenSystem::Of(*runtime), piece->Transform, 0.0f, duration);
}

} // namespace QM::Tiles
