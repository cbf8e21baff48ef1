/*
 * Checks small helpers that share no state with each other: dates and time texts, collections,
 * shuffling, the one-second tick, static routines and the gyro reading. Most tests call a function
 * and compare the result. The tick and routine tests need an Engine::Runtime and move its clock by
 * hand with Step, so they depend on simulated time and not on the real clock.
 */
#include "core/collections/Array.h"
#include "core/collections/RuntimeDictionary.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/helpers/ListExtensions.h"
#include "core/time/RoutineHandler.h"
#include "core/time/TimeMachine.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

using ExtensionMethods::DateTime;
using ExtensionMethods::DateTimeExtensions;

TEST(DateHelpers, ComparisonsIncludeEqualityAndEpochRoundTrips) {
    DateTime d = DateTime::FromParts(2026, 12, 26, 9, 30);
    EXPECT_TRUE(DateTimeExtensions::IsInRange(d, d, d));
    EXPECT_TRUE(DateTimeExtensions::IsLessThan(d, d));
    EXPECT_TRUE(DateTimeExtensions::IsGreaterThan(d, d));
    EXPECT_EQ(DateTimeExtensions::ToEpoch(DateTime::FromParts(1970, 1, 1)), 0);
    EXPECT_EQ(DateTimeExtensions::ToEpoch(QM::Utilities::TryParseDateTime(86400)), 86400);
    EXPECT_EQ(DateTimeExtensions::ToEpoch(DateTime::MinValue()), INT32_MIN) << "saturates instead of wrapping";
    // The start of 2100 is 4102444800 seconds after the epoch, beyond the 32-bit maximum of
    // 2147483647, so the result stops at that maximum.
    EXPECT_EQ(DateTimeExtensions::ToEpoch(DateTime::FromParts(2100, 1, 1)), INT32_MAX);
    EXPECT_EQ(d.Year(), 2026);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 26);
    EXPECT_EQ(d.Hour(), 9);
    // 26 December 2026 is a Saturday, so days count from Sunday as 0.
    EXPECT_EQ(d.DayOfWeek(), 6);
}

TEST(DateHelpers, SpanTextsPickTheLargestUnit) {
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {86400 + 5 * 3600 + 59 * 60, "1D 5H"},
        {3 * 3600 + 7 * 60, "3H 7M"},
        {59, "0M 59S"},
        {-90, "-1M -30S"},
        {3600, "1H 0M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DateTimeExtensions::SpanText(c.seconds), c.text);
    }
    EXPECT_EQ(QM::Utilities::TimeFromSeconds(59), "00:59");
    EXPECT_EQ(QM::Utilities::TimeFromSeconds(3600), "00:00");
    // Whole hours are dropped: 3725 s is 1 h 2 min 5 s, of which only 02:05 remains.
    EXPECT_EQ(QM::Utilities::TimeFromSeconds(3725), "02:05");
}

TEST(DateHelpers, ScreenShapeClasses) {
    // The classes follow height divided by width: 2400/1080 is about 2.22 and gives 3, 2340/1080
    // about 2.17 gives 2, 1920/1080 about 1.78 gives 1, and 2048/1536 about 1.33 gives 0.
    EXPECT_EQ(QM::Utilities::GetDeviceIdByAspectRatio(1080, 2400), 3);
    EXPECT_EQ(QM::Utilities::GetDeviceIdByAspectRatio(1080, 1920), 1);
    EXPECT_EQ(QM::Utilities::GetDeviceIdByAspectRatio(1536, 2048), 0);
    EXPECT_EQ(QM::Utilities::GetDeviceIdByAspectRatio(1080, 2340), 2);
}

TEST(Collections, ArrayRefusesDuplicatesOnAddButNotOnInsert) {
    Keel::Variables::ArrayInt a;
    EXPECT_TRUE(a.Add(5));
    EXPECT_FALSE(a.Add(5));
    a.InsertAtIndex(0, 5);
    EXPECT_EQ(a.Count(), 2u);
    // The array now holds 5 twice, and Remove takes out only one of them.
    EXPECT_TRUE(a.Remove(5));
    EXPECT_EQ(a.Count(), 1u);
    // With the reset switched off, enabling must keep the remaining element.
    a.ResetToDefaultOnPlay = false;
    a.OnEnable();
    EXPECT_EQ(a.Count(), 1u);

    Keel::Variables::RuntimeDictionaryIntInt d;
    EXPECT_TRUE(d.Add(1, 10));
    EXPECT_FALSE(d.Add(1, 20));
    EXPECT_EQ(d[1], 10);
    d.AddOrUpdate(1, 20);
    EXPECT_EQ(d[1], 20);

    SerialisableDictionary<std::string, int> s;
    s.keyData = {"a", "b", "c"};
    s.valueData = {1, 2};
    s.OnAfterDeserialize();
    // Three keys meet two values, so the key "c" without a partner is dropped.
    EXPECT_EQ(s.Count(), 2u);
}

TEST(Collections, ShuffleKeepsElementsAndLeavesShortListsAlone) {
    std::vector<int> one{7};
    // This is a copy of the generator's state. Any draw would advance the original and make the
    // comparison below fail.
    auto before = Engine::Random::Generator();
    Keel::LanguageExtensions::ListExtensions::Shuffle(one);
    EXPECT_EQ(before, Engine::Random::Generator()) << "one element draws no random number";
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    Keel::LanguageExtensions::ListExtensions::Shuffle(many);
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(TimeMachine, TicksOncePerSecondOfGameTimeAndNotDuringAPause) {
    Engine::Runtime rt;
    Keel::Events::GameEvent tick;
    int ticks = 0;
    int owner = 0;
    tick.Subscribe(Keel::Events::GameEventHandler::From(&owner, 0, [&] { ++ticks; }));
    QM::TimeMachine::TimeMachine machine;
    machine.TickEvent = &tick;
    rt.Routines().Start(machine.Tick(), rt.PersistentHost());
    // 35 steps of 0.1 s make 3.5 s, halfway between two ticks, so rounding of the step cannot
    // change the count.
    for (int i = 0; i < 35; ++i)
        rt.Step(0.1f);
    EXPECT_EQ(ticks, 3);
    rt.SetPaused(true);
    for (int i = 0; i < 600; ++i)
        rt.Step(0.1f);
    EXPECT_EQ(ticks, 3);
    rt.SetPaused(false);
    // The 60 s of pause do not count. Another 0.6 s brings game time to about 4.1 s, just past the
    // fourth tick.
    for (int i = 0; i < 6; ++i)
        rt.Step(0.1f);
    EXPECT_EQ(ticks, 4) << "no burst after the pause";
}

TEST(RoutineHandler, StaticRoutinesOutliveTheObjectThatAskedForThem) {
    Engine::Runtime rt;
    CustomUtilities::RoutineHandler::SetRuntime(&rt);
    Engine::Object* scene = rt.CreateScene("Game");
    Engine::Object* asker = scene->CreateChild("Asker");
    int steps = 0;
    // The counter is passed as a parameter because a coroutine copies its parameters into its own
    // frame, whereas captures would stay in the lambda object.
    auto body = [](int* counter) -> Engine::Routine {
        for (int i = 0; i < 3; ++i) {
            co_await Engine::NextFrame();
            ++*counter;
        }
    };
    auto handle = CustomUtilities::RoutineHandler::StartStaticRoutine(body(&steps));
    asker->SetActive(false);
    for (int i = 0; i < 5; ++i)
        rt.Step(0.016f);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(handle.IsRunning());
    // The handler keeps the runtime in static state, and rt ends with this test, so the pointer
    // must be cleared.
    CustomUtilities::RoutineHandler::SetRuntime(nullptr);
}

#include "core/helpers/GyroInput.h"

TEST(DateHelpers, GyroStoresAUnitVectorOrZero) {
    Vector3Shared shared;
    CustomUtilities::Gyro::GyroInput gyro;
    gyro.Vector3Shared = &shared;
    gyro.Acceleration = {0.0f, 0.0f, -9.81f};
    gyro.UpdateGyroInput();
    EXPECT_NEAR(shared.Value.Length(), 1.0f, 1e-5f);
    // A zero vector has no direction. Dividing by its length would give NaN, so the result must be
    // plain zero.
    gyro.Acceleration = {};
    gyro.UpdateGyroInput();
    EXPECT_EQ(shared.Value, (Engine::Vec3{0.0f, 0.0f, 0.0f}));
}
