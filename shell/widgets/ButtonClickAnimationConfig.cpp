/*
 * Reads the shared press settings from JSON, each under a key spelled like its field.
 */
#include "shell/widgets/ButtonClickAnimationConfig.h"

#include "core/variables/Variables.h"

namespace QM::UI {

// ButtonClick copies its values at Start, so they must be read before then; BindPressAction looks
// them up at each click.
void ButtonClickAnimationConfig::Configure(const nlohmann::json& fields) {
    using Keel::Variables::ReadField;
    ReadField(fields, "Scale", Scale, name());
    ReadField(fields, "ScaleInTime", ScaleInTime, name());
    ReadField(fields, "ScaleOutTime", ScaleOutTime, name());
    ReadField(fields, "ScaleBackTime", ScaleBackTime, name());
    ReadField(fields, "ButtonEnableTime", ButtonEnableTime, name());
}

} // namespace QM::UI
