/*
 * Reads the slide duration and both off-screen heights from content fields; AnimateY treats a
 * duration of 0 or less as an immediate jump.
 */
#include "gameplay/hud/GameHudConfig.h"

#include "core/variables/Variables.h"

namespace QM::GamePlay {

void GameHudConfig::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "AnimationDuration", AnimationDuration, name());
    Keel::Variables::ReadField(fields, "HeaderOffScreenPosition", HeaderOffScreenPosition, name());
    Keel::Variables::ReadField(fields, "FooterOffScreenPosition", FooterOffScreenPosition, name());
}

} // namespace QM::GamePlay
