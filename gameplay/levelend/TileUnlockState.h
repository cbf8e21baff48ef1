#pragma once

#include "core/ui/UIViewState.h"

#include <functional>

namespace QM::GamePlay {

class TileUnlockState : public UIViewState {
public:
    // Runs when the tile-unlock view closes.
    std::function<void()> ActionOnClose;
};

} // namespace QM::GamePlay
