#pragma once

#include "core/ui/UIViewState.h"

#include <functional>

namespace QM::GamePlay {

// The tile-unlock popup's state. It never closes with a reason: both ways out run the action the view spawner
// set, which opens the level-complete view in its place.
class TileUnlockState : public UIViewState {
public:
    std::function<void()> ActionOnClose;

    void Close() {
        if (ActionOnClose) {
            ActionOnClose();
        }
    }
};

} // namespace QM::GamePlay
