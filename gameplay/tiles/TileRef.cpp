/*
 * Reads the board scale, replacing NaN, infinity, zero and negatives with 1.
 */
#include "gameplay/tiles/TileRef.h"

#include <cmath>

namespace QM::Tiles {

float TileRef::BoardScale() const {
    float s = LayoutScale ? LayoutScale->GetValue() : 1.0f;
    return (std::isfinite(s) && s > 0.0f) ? s : 1.0f;
}

} // namespace QM::Tiles
