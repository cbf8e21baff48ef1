/*
 * Reads the two corners of the board's fitting rectangle from the asset's content fields, over the
 * built-in defaults.
 */
#include "gameplay/board/BoardScreenArea.h"

#include "core/variables/Variables.h"

namespace QM::GamePlay {

void BoardScreenArea::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "TopRight", TopRight, name());
    Keel::Variables::ReadField(fields, "BottomLeft", BottomLeft, name());
}

} // namespace QM::GamePlay
