#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// The standard Penner easing set. Every ease maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease of a tween that names none.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; t outside that range is clamped.
float EvaluateEase(Ease ease, float t);

// Accepts the names as written in code and content: "OutQuad", "outQuad", "out-quad", "Out Quad", "out_quad"
// (case and separators are ignored). Unknown names answer nullopt.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

} // namespace Engine
