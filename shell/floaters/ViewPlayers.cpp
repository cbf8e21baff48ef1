/*
 * Writes one log line per coin fly-in request; the template name and spawn position have no
 * effect.
 */
#include "shell/floaters/ViewPlayers.h"

#include "engine/Log.h"

namespace QM::Application {

void CoinVisualizationAnimation::PlayCoinRewardAnimation(const std::string& /*templateName*/,
                                                         Engine::Vec3 /*spawnPosition*/) {
    Engine::Log::Info("[INFO][UI] Coin fly-in");
}

} // namespace QM::Application
