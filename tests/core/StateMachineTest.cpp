/*
 * Checks the order in which the state machine runs the steps of its states for transitions,
 * pauses, resumes and cleanups. RecordingState overrides each step to append its name to a shared
 * log and can run a callback there, which lets a test make requests from inside a step. The tests
 * start the machine's Tick as a routine, make requests, step frames and compare the log. The log,
 * the machine and the transitions belong to the fixture; the states are locals of each test.
 */
#include "core/statemachine/FiniteStateMachine.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Keel::StateMachine;

namespace {

// Records every step as "<name>.<step>" so a test can read the machine's order.
class RecordingState : public State {
public:
    RecordingState(std::string n, std::string* log, bool pauses = false) : log_(log) {
        SetName(std::move(n));
        PausesPreviousState = pauses;
    }
    std::function<void()> onInit, onExit, onTick, onResume;
    int tickFrames = 0; // a Tick that holds the machine for this many frames

    Engine::Routine Init(IState* l) override {
        // The base step is awaited first, here as in Pause, Resume and Cleanup, so its bookkeeping
        // is finished before the step is logged and a callback runs.
        co_await State::Init(l);
        Note("Init");
        if (onInit)
            onInit();
    }
    Engine::Routine Execute() override {
        Note("Execute");
        co_return;
    }
    Engine::Routine Tick() override {
        Note("Tick");
        if (onTick)
            onTick();
        // Each pass of the loop suspends for one frame. With tickFrames at 0 the routine ends
        // without suspending.
        for (int i = 0; i < tickFrames; ++i) {
            co_await Engine::NextFrame();
        }
    }
    Engine::Routine Exit() override {
        Note("Exit");
        if (onExit)
            onExit();
        co_return;
    }
    Engine::Routine Pause() override {
        co_await State::Pause();
        Note("Pause");
    }
    Engine::Routine Resume() override {
        co_await State::Resume();
        Note("Resume");
        if (onResume)
            onResume();
    }
    Engine::Routine Cleanup() override {
        co_await State::Cleanup();
        Note("Cleanup");
    }

private:
    void Note(const char* step) {
        if (!log_->empty())
            *log_ += ' ';
        *log_ += name() + "." + step;
    }
    std::string* log_;
};

// The vector owns the transition and the machine receives a raw pointer. Growing the vector moves
// only the unique_ptrs, so pointers handed out earlier stay valid.
Transition* To(std::vector<std::unique_ptr<Transition>>& keep, State* s) {
    keep.push_back(std::make_unique<Transition>());
    keep.back()->ToState = s;
    return keep.back().get();
}

class StateMachineTest : public ::testing::Test {
protected:
    void Boot(State* boot) {
        fsm.BootState = boot;
        rt.Routines().Start(fsm.Tick(), nullptr);
    }
    // Steps frames and drops the per-pass ticks from the log, so tests read the moves only.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Step(1.0f / 60.0f);
    }
    // Splits the log at spaces and drops words containing ".Tick": "Menu.Execute Menu.Tick
    // Menu.Exit" becomes "Menu.Execute Menu.Exit". The last word has no space after it, so the
    // search returns npos and the loop ends there.
    std::string Moves() const {
        std::string out;
        size_t pos = 0;
        while (pos < log.size()) {
            size_t end = log.find(' ', pos);
            std::string word = log.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            if (word.find(".Tick") == std::string::npos) {
                if (!out.empty())
                    out += ' ';
                out += word;
            }
            if (end == std::string::npos)
                break;
            pos = end + 1;
        }
        return out;
    }

    Engine::Runtime rt;
    FiniteStateMachine fsm;
    std::string log;
    std::vector<std::unique_ptr<Transition>> transitions;
};

} // namespace

TEST_F(StateMachineTest, FirstTransitionRequestOfAFrameWins) {
    RecordingState menu("Menu", &log), a("A", &log), b("B", &log);
    Boot(&menu);
    fsm.Transition(To(transitions, &a));
    fsm.Transition(To(transitions, &b));
    Frames(3);
    // B is absent from the log: its request came while the one for A was waiting, and it was
    // dropped, not queued.
    EXPECT_EQ(Moves(), "Menu.Init Menu.Execute Menu.Exit A.Init A.Execute");
    EXPECT_EQ(fsm.RunningState(), &a);
}

TEST_F(StateMachineTest, RequestsDuringExitAreDroppedButRequestsFromInitRunNextPass) {
    RecordingState menu("Menu", &log), a("A", &log), b("B", &log), c("C", &log);
    Boot(&menu);
    // This request is made while the move to A is already under way, so it is lost and C never
    // shows up in the log.
    menu.onExit = [&] { fsm.Transition(To(transitions, &c)); };
    // By the time A's Init runs the machine accepts requests again. B therefore follows one frame
    // after A.
    a.onInit = [&] { fsm.Transition(To(transitions, &b)); };
    fsm.Transition(To(transitions, &a));
    Frames(1);
    EXPECT_EQ(fsm.RunningState(), &a);
    Frames(1);
    EXPECT_EQ(fsm.RunningState(), &b);
    Frames(3);
    EXPECT_EQ(Moves(), "Menu.Init Menu.Execute Menu.Exit A.Init A.Execute A.Exit B.Init B.Execute");
}

TEST_F(StateMachineTest, PopupsPauseAndResumeInStackOrderWithoutReentering) {
    RecordingState menu("Menu", &log), a("A", &log, true), b("B", &log, true);
    Boot(&menu);
    fsm.ShouldResumePreviousState(); // nothing paused: no effect
    EXPECT_FALSE(fsm.ResumePreviousState);
    fsm.Transition(To(transitions, &a));
    Frames(2);
    fsm.Transition(To(transitions, &b));
    Frames(2);
    // Menu and A are paused at this point, with A on top. The first resume returns to A and the
    // second to Menu.
    ASSERT_EQ(fsm.PausedStates.size(), 2u);
    EXPECT_TRUE(menu.Paused);
    fsm.ShouldResumePreviousState();
    Frames(2);
    EXPECT_EQ(fsm.RunningState(), &a);
    fsm.ShouldResumePreviousState();
    Frames(2);
    EXPECT_EQ(fsm.RunningState(), &menu);
    EXPECT_FALSE(menu.Paused);
    // A resumed state gets Resume only, without a second Init or Execute, while the popup being
    // left gets Exit.
    EXPECT_EQ(Moves(), "Menu.Init Menu.Execute Menu.Pause A.Init A.Execute A.Pause B.Init B.Execute "
                       "B.Exit A.Resume A.Exit Menu.Resume");
}

TEST_F(StateMachineTest, ANonPausingPopupEndsThePopupBelowAndResumeReachesTheStateUnderIt) {
    // B does not pause what is below it, so the move from A to B ends A with Exit and never puts
    // it among the paused states. Menu, paused earlier by A, is still there, and the resume from B
    // goes straight to it.
    RecordingState menu("Menu", &log), a("A", &log, true), b("B", &log, false);
    Boot(&menu);
    fsm.Transition(To(transitions, &a));
    Frames(2);
    fsm.Transition(To(transitions, &b));
    Frames(2);
    fsm.ShouldResumePreviousState();
    Frames(2);
    EXPECT_EQ(fsm.RunningState(), &menu);
    EXPECT_EQ(Moves(), "Menu.Init Menu.Execute Menu.Pause A.Init A.Execute A.Exit B.Init B.Execute B.Exit Menu.Resume");
}

TEST_F(StateMachineTest, CleanupAllPausedStatesRunsNewestFirstOnlyForTheCurrentState) {
    RecordingState menu("Menu", &log), a("A", &log, true), level("Level", &log);
    Boot(&menu);
    fsm.Transition(To(transitions, &a));
    Frames(2);
    // The running state is A, so a cleanup asked for in Menu's name is ignored and the paused
    // entry stays.
    rt.Routines().Start(fsm.CleanupAllPausedStates(&menu), nullptr); // menu is not current
    EXPECT_EQ(fsm.PausedStates.size(), 1u);
    // Level already counts as current during its own Init, so its request is accepted. The cleanup
    // runs at once, which puts Menu.Cleanup between Level.Init and Level.Execute in the log.
    level.onInit = [&] { rt.Routines().Start(fsm.CleanupAllPausedStates(&level), nullptr); };
    fsm.Transition(To(transitions, &level));
    Frames(2);
    EXPECT_TRUE(fsm.PausedStates.empty());
    EXPECT_EQ(Moves(),
              "Menu.Init Menu.Execute Menu.Pause A.Init A.Execute A.Exit Level.Init Menu.Cleanup Level.Execute");
}

TEST_F(StateMachineTest, TransitionGoesBeforeAResumeWhichRunsInALaterPass) {
    RecordingState menu("Menu", &log), a("A", &log, true), b("B", &log, true);
    Boot(&menu);
    fsm.Transition(To(transitions, &a));
    Frames(2);
    // The resume is asked for while A is running over Menu, but it waits behind the transition.
    // The first pass pauses A and enters B; the next one carries out the resume, which then leaves
    // B and returns to A, not to Menu.
    fsm.ShouldResumePreviousState();
    fsm.Transition(To(transitions, &b));
    Frames(1);
    EXPECT_EQ(fsm.RunningState(), &b);
    Frames(1);
    EXPECT_EQ(fsm.RunningState(), &a);
}

TEST_F(StateMachineTest, ALongTickHoldsTheMachine) {
    RecordingState boot("Boot", &log), menu("Menu", &log);
    boot.tickFrames = 5;
    Boot(&boot);
    fsm.Transition(To(transitions, &menu));
    // Boot's Tick lasts five frames, so after three the waiting transition has not been taken.
    // Five more frames are enough for the Tick to end and the move to run.
    Frames(3);
    EXPECT_EQ(fsm.RunningState(), &boot);
    Frames(5);
    EXPECT_EQ(fsm.RunningState(), &menu);
}
