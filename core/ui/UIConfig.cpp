/*
 * Reads the panel timings and eases from content and works out how far a panel slides to leave the
 * screen.
 */
#include "core/ui/UIConfig.h"

#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

void UIConfig::Configure(const nlohmann::json& fields) {
    using Keel::Variables::ReadField;
    ReadField(fields, "EaseInTime", EaseInTime, name());
    ReadField(fields, "EaseOutTime", EaseOutTime, name());
    ReadField(fields, "DefaultScreenHeight", DefaultScreenHeight, name());
    for (auto [member, target] : {std::pair{"EasingIn", &EasingIn}, std::pair{"EasingOut", &EasingOut}}) {
        std::string easeName;
        ReadField(fields, member, easeName, name());
        // An empty name keeps the current ease silently; an unknown one keeps it with a logged
        // error.
        if (easeName.empty()) {
            continue;
        }
        if (auto ease = Engine::EaseFromName(easeName)) {
            *target = *ease;
        } else {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": unknown ease \"" + easeName + "\"");
        }
    }
}

float UIConfig::GetOffScreenOffset() const {
    Engine::Vec2 screen = Screen ? Screen->ScreenSize() : Engine::Vec2{1080.0f, 1920.0f};
    // Guards the division below and assumes a 9:16 screen, which gives 1080 at height 1920. A real
    // 1080 by 2400 screen gives 1920 / 2400 * 1080 = 864.
    if (screen.y <= 0.0f) {
        return DefaultScreenHeight * 9.0f / 16.0f;
    }
    return DefaultScreenHeight / screen.y * screen.x;
}
