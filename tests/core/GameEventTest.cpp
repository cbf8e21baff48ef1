/*
 * Checks the order and failure rules of the events: handlers run in the order they subscribed, and
 * each raise works on the list as it stood at its start. Handlers append letters to a shared
 * string, so one comparison shows who ran and when. The typed variants add a parameter, or a
 * return value for which at least one handler is needed.
 */
#include "core/events/GameEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Keel::Events;

namespace {

struct Listener {
    std::string* log;
    char id;
    void OnEvent() { *log += id; }
    void OnValue(const int& v) { *log += id + std::to_string(v); }
};

} // namespace

TEST(GameEvent, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesTheLastEqualEntry) {
    std::string log;
    Listener a{&log, 'A'};
    Listener b{&log, 'B'};
    GameEvent e;
    e.Invoke();
    e.Subscribe(&a, &Listener::OnEvent);
    e.Subscribe(&b, &Listener::OnEvent);
    e.Subscribe(&a, &Listener::OnEvent);
    e.Invoke();
    EXPECT_EQ(log, "ABA");
    log.clear();
    // From A, B, A the last A goes, leaving "AB"; removing the first A instead would leave "BA".
    e.Unsubscribe(&a, &Listener::OnEvent);
    e.Invoke();
    EXPECT_EQ(log, "AB");
    log.clear();
    e.Unsubscribe(&a, &Listener::OnEvent);
    // The call before has already removed the remaining A, so this one finds no match and must
    // change nothing.
    e.Unsubscribe(&a, &Listener::OnEvent);
    e.Invoke();
    EXPECT_EQ(log, "B");
}

TEST(GameEvent, ChangesDuringARaiseTakeEffectWithTheNextRaise) {
    GameEvent e;
    std::string log;
    int owner = 0;
    auto self = GameEventHandler::From(&owner, 1, nullptr);
    self = GameEventHandler::From(&owner, 1, [&] {
        log += 'S';
        // The handler built here has no callable and still matches the subscribed one, so equality
        // rests on the owner and the number, not on the function.
        e.Unsubscribe(GameEventHandler::From(&owner, 1, nullptr));
        e.Subscribe(GameEventHandler::From(&owner, 2, [&] { log += 'N'; }));
    });
    e.Subscribe(self);
    e.Subscribe(GameEventHandler::From(&owner, 3, [&] { log += 'T'; }));
    e.Invoke();
    EXPECT_EQ(log, "ST");
    log.clear();
    e.Invoke();
    // S removed itself and N joined during the first raise, behind T, which had subscribed
    // earlier.
    EXPECT_EQ(log, "TN");
}

TEST(GameEvent, AThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    GameEventWithInt e;
    std::string log;
    Listener a{&log, 'A'};
    int owner = 0;
    e.Subscribe(GameEventHandlerWithParam<int>::From(&owner, 0, [](const int&) { throw std::runtime_error("boom"); }));
    e.Subscribe(&a, &Listener::OnValue);
    EXPECT_THROW(e.Raise(4), std::runtime_error);
    EXPECT_EQ(log, "");
}

TEST(GameEvent, EventWithReturnGivesTheLastResultAndFailsWithoutHandlers) {
    GameEventWithReturn<int> e;
    EXPECT_THROW(e.Raise(), MissingHandlerError);
    int owner = 0;
    for (int i = 1; i <= 3; ++i) {
        e.Subscribe(GameEventHandlerWithReturn<int>::From(&owner, i, [i] { return i; }));
    }
    EXPECT_EQ(e.Raise(), 3);
}
