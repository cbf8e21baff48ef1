/*
 * Loads the board-wide tile settings from a JSON object into the public fields, then repairs
 * values that would break movement or scaling. The repair comes after the reads because it judges
 * the final values, whether they came from the JSON or were there before.
 */
#include "gameplay/tiles/TileConstants.h"

#include "gameplay/tiles/ContentFields.h"

namespace QM::Tiles {

void TileConstants::Configure(const nlohmann::json& fields) {
    // The fallback label stands in for an asset with no name. Binding the conditional's temporary
    // string to a const reference keeps it alive until the method returns.
    const std::string& asset = name().empty() ? std::string("TileConstants") : name();
    using Keel::Variables::ReadField;
    ReadField(fields, "EnchantedGarden", EnchantedGarden, asset);
    ReadField(fields, "JapaneseGarden", JapaneseGarden, asset);
    ReadField(fields, "TileUnitSize", TileUnitSize, asset);
    ReadField(fields, "TileBoundingSize", TileBoundingSize, asset);
    ReadField(fields, "TintAlpha", TintAlpha, asset);
    ReadField(fields, "TintAlphaDuration", TintAlphaDuration, asset);
    ReadField(fields, "MoveSpeed", MoveSpeed, asset);
    ReadField(fields, "MoveInTraySpeed", MoveInTraySpeed, asset);
    ReadField(fields, "MergeMoveDuration", MergeMoveDuration, asset);
    ReadField(fields, "MergeFadeDelayDuration", MergeFadeDelayDuration, asset);
    ReadField(fields, "LayerInDuration", LayerInDuration, asset);
    ReadField(fields, "CascadeLayerInDuration", CascadeLayerInDuration, asset);
    ReadField(fields, "OffScreenOffsetX", OffScreenOffsetX, asset);
    ReadField(fields, "MaxScaleFactor", MaxScaleFactor, asset);
    ReadField(fields, "MinScaleFactor", MinScaleFactor, asset);
    ReadColorField(fields, "TintColor", TintColor, asset);
    // Speeds and the scale range must stay usable: a zero speed would make every flight endless.
    if (!(MoveSpeed > 0.0f)) {
        // A default-constructed instance supplies the header's initial value, 24, so the default
        // is written in one place. The negated test above also catches NaN.
        MoveSpeed = TileConstants().MoveSpeed;
    }
    if (!(MoveInTraySpeed > 0.0f)) {
        MoveInTraySpeed = TileConstants().MoveInTraySpeed;
    }
    // The two limits are replaced as a pair: a minimum of 0.8 with a maximum of 0.5 gives 0.6 and
    // 1.3.
    if (!(MinScaleFactor > 0.0f) || MaxScaleFactor < MinScaleFactor) {
        MinScaleFactor = TileConstants().MinScaleFactor;
        MaxScaleFactor = TileConstants().MaxScaleFactor;
    }
}

} // namespace QM::Tiles
