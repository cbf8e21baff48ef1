#pragma once

#include "frontend/GameHost.h"

namespace Frontend {

// A small scene shown until the game plugs in its composition root: a panel, a text with markup, a row of emoji
// tiles and a "Play" button ("Demo/Canvas/Panel/PlayButton") that counts its presses.
bool BuildDemoScene(GameContext& context);

} // namespace Frontend
