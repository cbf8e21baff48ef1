#pragma once

#include "engine/Math.h"

#include <string>

namespace QM::Application {

// The coin fly-in the view spawner forwards to. Until it is built each request is only logged.
class CoinVisualizationAnimation {
public:
    static void PlayCoinRewardAnimation(const std::string& templateName, Engine::Vec3 spawnPosition);
};

} // namespace QM::Application
