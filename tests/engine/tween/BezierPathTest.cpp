/*
 * Tests a path of cubic Bezier segments on its own, then through the tween that carries an object
 * along it. The direct tests build a path and ask it for points by fraction and by distance. The
 * tween tests step the runtime and watch where the object goes, because even speed and the choice
 * of world or local space show only in motion.
 */
#include "engine/tween/BezierPath.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

using Testing::TweenFixture;

// The tile's flight to its tray slot: across to the slot's column, then down into it.
BezierSegment TrayFlight(Vec3 from, Vec3 slot) {
    // With from at (0, 0, 0) and the slot at (3, -5, 0) the control points are (3, -2.5, 0) and
    // (3, -4.75, 0). Both share the slot's x, so the curve arrives from straight above.
    return {{slot.x, from.y + (slot.y - from.y) / 2.0f, slot.z}, {slot.x, slot.y + 0.25f, slot.z}, slot};
}

TEST(BezierPath, EndsOnItsPointsAndMeasuresAStraightPathExactly) {
    BezierPath line;
    line.Build({0, 0, 0}, {{{1, 0, 0}, {2, 0, 0}, {3, 4, 0}}}, 10);
    EXPECT_EQ(line.PointAtFraction(0.0f), (Vec3{0, 0, 0}));
    EXPECT_EQ(line.PointAtFraction(1.0f), (Vec3{3, 4, 0}));

    BezierPath straight;
    straight.Build({0, 0, 0}, {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{4, 0, 0}, {5, 0, 0}, {6, 0, 0}}}, 10);
    EXPECT_NEAR(straight.Length(), 6.0f, 1e-4f);
    // Each segment is 3 long, so 4.5 falls 1.5 into the second one and the lookup has to cross the
    // join.
    EXPECT_NEAR(straight.PointAtDistance(4.5f).x, 4.5f, 1e-4f);
}

TEST_F(TweenFixture, PathTweenMovesAtConstantSpeedAlongTheCurve) {
    const Vec3 start{0, 0, 0};
    const Vec3 slot{3, -5, 0};
    Object* tile = Make("Tile");
    Tweens::CubicBezier(tweens, tile, TrayFlight(start, slot).control1, TrayFlight(start, slot).control2, slot, 1.0f,
                        PathSpace::Local)
        .SetEase(Ease::Linear);
    std::vector<float> steps;
    Vec3 previous = tile->LocalPosition();
    for (int i = 0; i < 20; ++i) {
        runtime.Step(0.05f);
        steps.push_back(Vec3::Distance(previous, tile->LocalPosition()));
        previous = tile->LocalPosition();
    }
    EXPECT_EQ(tile->LocalPosition(), slot);
    auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_LT(*longest / *shortest, 1.02f);

    // The raw curve parameter would not do: its steps differ by far more.
    BezierPath raw;
    raw.Build(start, {TrayFlight(start, slot)}, 10);
    std::vector<float> rawSteps;
    for (int i = 1; i <= 20; ++i) {
        // The first of these steps is about 0.57 long and the last about 0.05, since the curve
        // leaves towards a distant control point and arrives from one only 0.25 away.
        rawSteps.push_back(Vec3::Distance(raw.Evaluate(0, (i - 1) / 20.0f), raw.Evaluate(0, i / 20.0f)));
    }
    auto [rawShortest, rawLongest] = std::minmax_element(rawSteps.begin(), rawSteps.end());
    EXPECT_GT(*rawLongest / *rawShortest, 2.0f);
}

TEST_F(TweenFixture, PathTweenStartsWhereTheObjectIsInWorldOrLocalSpace) {
    Object* parent = Make("Layer");
    parent->SetLocalPosition({100, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    Object* heart = Make("Heart", parent);
    heart->SetLocalPosition({1, 1, 0});
    // World: from (102, 2) to (110, 2), control points in world units.
    Tweens::CubicBezier(tweens, heart, {102, 10, 0}, {110, 10, 0}, {110, 2, 0}, 0.5f).SetEase(Ease::InSine);
    Object* coin = Make("Coin", parent);
    coin->SetLocalPosition({5, 5, 0});
    // Relative local: offsets from the coin's own start.
    Tweens::CubicBezier(tweens, coin, {0, 2, 0}, {-2, 2, 0}, {-2, 0, 0}, 0.5f, PathSpace::Local).SetRelative();
    runtime.Step(0.1f);
    EXPECT_GT(heart->Position().y, 2.0f); // bows up towards the control points
    Steps(4);
    // (110, 2) in the world is (5, 1) under the layer, which doubles and then shifts x by 100.
    EXPECT_NEAR(heart->Position().x, 110.0f, 1e-3f);
    EXPECT_NEAR(heart->Position().y, 2.0f, 1e-3f);
    EXPECT_EQ(coin->LocalPosition(), (Vec3{3, 5, 0}));
}

} // namespace
} // namespace Engine
