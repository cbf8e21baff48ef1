/*
 * Checks the easing functions and the curves that turn a time into a progress value. One list of
 * eases feeds the tests that must hold whatever the shape, the end values and the names, while a
 * table of worked points pins down the shapes themselves. The curve test covers keyed curves, a
 * plain function wrapped as a curve and the default curve.
 */
#include "engine/tween/Ease.h"
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

// An ease missing from this list goes unchecked for its end values and its name, so a new one has
// to be added by hand.
constexpr Ease AllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsOutside) {
    for (Ease e : AllEases) {
        SCOPED_TRACE(std::string(EaseName(e)));
        // Back and elastic eases leave the 0 to 1 range on the way, yet the ends must be exact. A
        // bare 2^(10t - 10) for InExpo would give about 0.001 at 0 and fail here.
        EXPECT_FLOAT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 1.5f), 1.0f);
    }
}

TEST(Ease, KnownPointsOfThePennerSet) {
    struct Point {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is half of InQuad at 0.5, 0.25 / 2 = 0.125, and OutQuad at 0.5 is one
    // minus InQuad there, 0.75. InOutBack and InOutElastic are listed only at their midpoint.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},  {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},     {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(std::string(EaseName(p.ease)) + " at " + std::to_string(p.t));
        EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 1e-5f);
    }
}

TEST(Ease, NamesReadAsWrittenInCodeAndContent) {
    for (Ease e : AllEases) {
        EXPECT_EQ(EaseFromName(EaseName(e)), e) << EaseName(e);
    }
    // Lookup accepts a small first letter, hyphens and spaces, but the rest has to match in full:
    // OutBounceX is not cut down to OutBounce.
    EXPECT_EQ(EaseFromName("outQuad"), Ease::OutQuad);
    EXPECT_EQ(EaseFromName("out-back"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("In Out Sine"), Ease::InOutSine);
    EXPECT_EQ(EaseFromName("OutBounceX"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

TEST(AnimationCurve, HermiteKeysHoldTheirEndsAndFollowTheirTangents) {
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
    // Normalized time covers the span of the keys: 0.25 of a span of 2 is time 0.5, hence the same
    // value as before.
    EXPECT_FLOAT_EQ(line.EvaluateNormalized(0.25f), 1.0f);

    AnimationCurve s = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The S shape is 3t^2 - 2t^3, here 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(s.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(s.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(s.Evaluate(3.0f), 1.0f);

    // Keys given out of order are sorted; a middle key is passed through exactly.
    AnimationCurve bump({{1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 2.0f}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 2.0f);
    EXPECT_GT(bump.Evaluate(0.25f), 0.0f);

    AnimationCurve fn([](float t) { return t * t; });
    EXPECT_FLOAT_EQ(fn.EvaluateNormalized(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.7f), 0.7f);
}

} // namespace
} // namespace Engine
