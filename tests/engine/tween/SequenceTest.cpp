/*
 * Tests sequences, which lay child tweens, gaps and callbacks on one timeline and run them as a
 * single tween. The tests build a sequence on the fixture's shared tween system, advance the
 * runtime by known amounts and compare object values with times worked out by hand. Callbacks
 * write to the fixture's log, so the order of completions and kills can be checked as a list. Once
 * added, a child belongs to the sequence: its own handle can no longer stop it, and its kill
 * callback waits for the sequence to end.
 */
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::FakeFade;
using Testing::TweenFixture;

class Sequence : public TweenFixture {
protected:
    // Linear moves keep the expected values plain: after half the time the object is half way.
    TweenHandle MoveX(Object* o, float x, float d) { return Tweens::LocalMoveX(tweens, o, x, d).SetEase(Ease::Linear); }
    TweenHandle MoveY(Object* o, float y, float d) { return Tweens::LocalMoveY(tweens, o, y, d).SetEase(Ease::Linear); }
    std::function<void()> Note(std::string text) {
        // The text is copied into the callback, but the log is reached through the fixture, so the
        // callback may run only while the fixture lives.
        return [this, text] { log.push_back(text); };
    }
};

TEST_F(Sequence, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
    Object* a = Make("A");
    Object* b = Make("B");
    Object* c = Make("C");
    TweenHandle seq = Tweens::Sequence(tweens)
                          .Append(MoveX(a, 10.0f, 1.0f))
                          .Join(Tweens::Scale(tweens, a, 2.0f, 0.5f).SetEase(Ease::Linear))
                          .Append(MoveX(b, 10.0f, 1.0f))
                          .Insert(0.25f, Tweens::Rotate(tweens, c, 90.0f, 0.5f).SetEase(Ease::Linear))
                          .AppendInterval(0.5f)
                          .AppendCallback(Note("callback"))
                          .OnComplete(Note("complete"))
                          .OnKill(Note("kill"));
    // The moves fill 0 to 1 s and 1 to 2 s, and the interval ends at 2.5 s. The joined scale
    // starts with the first move and the inserted rotation runs from 0.25 to 0.75 s, so neither
    // adds length.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Steps(5); // 0.5 s
    EXPECT_NEAR(a->LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(a->LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(c->LocalRotation(), 45.0f, 1e-3f);
    EXPECT_EQ(b->LocalPosition().x, 0.0f);
    Steps(10); // 1.5 s
    EXPECT_EQ(a->LocalPosition().x, 10.0f);
    EXPECT_NEAR(b->LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_TRUE(log.empty());
    Steps(9); // 2.4 s
    EXPECT_EQ(b->LocalPosition().x, 10.0f);
    EXPECT_TRUE(log.empty());
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete", "kill"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequence, AFrameThatSkipsPastChildrenRunsThemAllInOrderOfTheirStart) {
    Object* o = Make("O");
    Tweens::Sequence(tweens)
        .InsertCallback(0.3f, Note("at 0.3"))
        .Insert(0.0f, MoveX(o, 1.0f, 0.2f).OnComplete(Note("move done")))
        .InsertCallback(0.1f, Note("at 0.1"))
        .InsertCallback(0.0f, Note("at 0"))
        .OnComplete(Note("complete"));
    // One frame covers the whole timeline. A child runs to its end before the next one starts, so
    // the move logs its end at 0.2 s ahead of the callback at 0.1 s.
    runtime.Step(1.0f);
    // Children starting together keep the order they were added in.
    EXPECT_EQ(log, (std::vector<std::string>{"move done", "at 0", "at 0.1", "at 0.3", "complete"}));
}

TEST_F(Sequence, AChildsCompletionMayKillTheWholeSequence) {
    // Grow, then jump to the button while shrinking; the shrink's end ends everything before the jump lands.
    Object* sprite = Make("Sprite");
    sprite->SetLocalScale({0.3f, 0.3f, 0.3f});
    // The handle is stored before any child is added, because the shrink's callback captures it by
    // reference and kills through it.
    TweenHandle seq = Tweens::Sequence(tweens);
    seq.Append(Tweens::Scale(tweens, sprite, 1.0f, 0.8f).SetEase(Ease::OutElastic))
        .Append(Tweens::AnchorJump(tweens, sprite, {300, 600}, 500.0f, 1, 0.8f).OnKill(Note("jump killed")))
        .Join(Tweens::Scale(tweens, sprite, 0.3f, 0.5f).OnComplete([&] {
            log.push_back("shrunk");
            seq.Kill();
        }))
        .OnComplete(Note("sequence complete"))
        .OnKill(Note("sequence killed"));
    // The shrink starts with the jump at 0.8 s and lasts 0.5 s, so it ends on frame 13 while the
    // jump still has 0.3 s to go.
    Steps(13);
    EXPECT_EQ(log, (std::vector<std::string>{"shrunk", "jump killed", "sequence killed"}));
    EXPECT_FALSE(seq.IsActive());
    Vec2 stopped = sprite->Rect().anchoredPosition;
    EXPECT_LT(stopped.x, 300.0f);
    Steps(10);
    EXPECT_EQ(sprite->Rect().anchoredPosition, stopped);
    EXPECT_FLOAT_EQ(sprite->LocalScale().x, 0.3f);
}

TEST_F(Sequence, RestartLoopsReplayFromTheStartWithoutDrift) {
    // A pulse: up by 10 then back down, relative, looping; every pass starts where the first did.
    Object* icon = Make("Icon");
    icon->SetLocalPosition({0, 100, 0});
    int passes = 0;
    TweenHandle seq = Tweens::Sequence(tweens)
                          .Append(MoveY(icon, 10.0f, 1.0f).SetRelative())
                          .Append(MoveY(icon, 100.0f, 1.0f))
                          .SetLoops(-1)
                          .OnStepComplete([&] { ++passes; });
    // A pass lasts 2 s, so 2.5 s is half way up in the second pass: 100 + 5. The next 20 s add ten
    // whole passes and must end at the same height; a start that crept would show here.
    Steps(25);
    EXPECT_NEAR(icon->LocalPosition().y, 105.0f, 1e-3f);
    EXPECT_EQ(passes, 1);
    Steps(200);
    EXPECT_NEAR(icon->LocalPosition().y, 105.0f, 1e-3f);
    EXPECT_EQ(passes, 11);
    // Killing leaves the object where it is; nothing is rewound.
    seq.Kill();
    EXPECT_NEAR(icon->LocalPosition().y, 105.0f, 1e-3f);
}

TEST_F(Sequence, YoyoLoopsRunTheTimelineBackwards) {
    Object* o = Make("O");
    TweenHandle seq = Tweens::Sequence(tweens)
                          .Append(MoveX(o, 10.0f, 1.0f))
                          .Append(MoveY(o, 10.0f, 1.0f))
                          .SetLoops(2, LoopType::Yoyo)
                          .OnComplete(Note("complete"));
    // At 2.5 s the timeline has turned and stands at 1.5 s again: the x move is still complete and
    // the y move is half undone.
    Steps(25);
    EXPECT_NEAR(o->LocalPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(o->LocalPosition().y, 5.0f, 1e-3f);
    Steps(10); // 3.5 s: the second pass has undone y and half of x
    EXPECT_NEAR(o->LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(o->LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_TRUE(log.empty());
    Steps(5);
    EXPECT_EQ(o->LocalPosition().x, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequence, ZeroLengthJoinsApplyOnTheFirstFrameAndDelaysShiftChildren) {
    // A floater: rise over 1 s with both fades snapped to opaque at its start.
    Object* panel = Make("Panel");
    auto* bg = Make("Bg", panel)->AddComponent<FakeFade>();
    auto* text = Make("Text", panel)->AddComponent<FakeFade>();
    bg->alpha = text->alpha = 0.0f;
    Tweens::Sequence(tweens)
        .Append(Tweens::AnchorPosY(tweens, panel, 120.0f, 1.0f).SetEase(Ease::OutSine).OnKill(Note("hide")))
        .Join(Tweens::Fade(tweens, bg, 1.0f, 0.0f))
        .Join(Tweens::Fade(tweens, text, 1.0f, 0.0f))
        .Append(Tweens::Scale(tweens, panel, 2.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear));
    Steps(1);
    EXPECT_EQ(bg->alpha, 1.0f);
    EXPECT_EQ(text->alpha, 1.0f);
    Steps(14); // 1.5 s: the scale's delay just ended
    // The rise ended at 1 s, yet its kill callback has not fired: a child is killed with its
    // sequence, not when its own time is up.
    EXPECT_EQ(log, (std::vector<std::string>{}));
    EXPECT_NEAR(panel->LocalScale().x, 1.0f, 1e-3f);
    // The delay belongs to the child's span, which runs from 1 s to 2 s with the scaling in its
    // second half.
    Steps(5);
    EXPECT_EQ(panel->LocalScale().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"hide"}));
}

TEST_F(Sequence, ASequenceNestsInASequence) {
    Object* o = Make("O");
    TweenHandle inner =
        Tweens::Sequence(tweens).Append(MoveX(o, 4.0f, 0.4f)).Append(MoveY(o, 4.0f, 0.4f)).OnComplete(Note("inner"));
    TweenHandle outer = Tweens::Sequence(tweens)
                            .AppendInterval(0.2f)
                            .Append(inner)
                            .Append(Tweens::Scale(tweens, o, 3.0f, 0.2f).SetEase(Ease::Linear))
                            .SetLoops(2)
                            .OnComplete(Note("outer"));
    // 0.2 + 0.8 + 0.2: without an argument the duration is that of one pass, not of both loops.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.2f);
    Steps(8); // 0.8 s: the inner sequence is half through its second move
    EXPECT_EQ(o->LocalPosition().x, 4.0f);
    EXPECT_NEAR(o->LocalPosition().y, 2.0f, 1e-3f);
    Steps(7); // 1.5 s: the second pass rewound everything and is 0.3 s in
    EXPECT_NEAR(o->LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(o->LocalPosition().y, 0.0f);
    EXPECT_EQ(o->LocalScale().x, 1.0f);
    Steps(9);
    EXPECT_EQ(o->LocalScale().x, 3.0f);
    // The inner sequence completes once in each outer pass.
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner", "outer"}));
}

TEST_F(Sequence, NestedTweensAreRunBySequenceOnly) {
    LogCapture capture;
    Object* o = Make("O");
    TweenHandle move = MoveX(o, 10.0f, 1.0f);
    TweenHandle seq = Tweens::Sequence(tweens).Append(move);
    EXPECT_TRUE(move.IsNested());
    // Kill and Pause on a nested tween's handle each log a warning and change nothing.
    move.Kill();
    move.Pause();
    EXPECT_TRUE(move.IsActive());
    EXPECT_EQ(capture.Count("[WARN][TWEEN]"), 2);

    // A tween that has already run cannot join a sequence: it keeps running on its own.
    TweenHandle running = MoveY(o, 10.0f, 1.0f);
    Steps(1);
    // The refused tween leaves this sequence empty, hence its duration of zero, and finishes its
    // own move on time.
    TweenHandle late = Tweens::Sequence(tweens).Append(running);
    EXPECT_TRUE(capture.Contains("[ERR][TWEEN] sequence"));
    EXPECT_FALSE(running.IsNested());
    EXPECT_FLOAT_EQ(late.Duration(), 0.0f);
    Steps(9);
    EXPECT_EQ(o->LocalPosition().y, 10.0f);
    EXPECT_EQ(o->LocalPosition().x, 10.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequence, ANestedTweenOfADestroyedObjectSitsOutWhileTheRestPlays) {
    Object* gone = Make("Gone");
    Object* kept = Make("Kept");
    Tweens::Sequence(tweens)
        .Append(MoveX(gone, 10.0f, 1.0f).OnComplete(Note("gone done")))
        .Join(MoveX(kept, 10.0f, 1.0f))
        .OnComplete(Note("complete"));
    Steps(3);
    gone->Destroy();
    Steps(10);
    EXPECT_EQ(kept->LocalPosition().x, 10.0f);
    // The destroyed object's child neither reports completion nor holds the sequence up.
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequence, CompletingJumpsToTheEndThroughEveryCallback) {
    Object* o = Make("O");
    TweenHandle seq = Tweens::Sequence(tweens)
                          .Append(MoveX(o, 5.0f, 1.0f).OnComplete(Note("first")))
                          .AppendCallback(Note("middle"))
                          .Append(MoveX(o, 7.0f, 1.0f))
                          .SetDelay(2.0f)
                          .SetRealTime()
                          .OnComplete(Note("complete"));
    // The pause stops scaled time, so the progress below shows that both the delay and the
    // children follow real time.
    runtime.SetPaused(true);
    Steps(25); // real time: 2 s of delay and 0.5 s of the first move
    EXPECT_NEAR(o->LocalPosition().x, 2.5f, 1e-3f);
    // The jump passes through the remaining children in timeline order, so their callbacks fire
    // before the sequence's own.
    seq.Complete();
    EXPECT_EQ(o->LocalPosition().x, 7.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "middle", "complete"}));
}

} // namespace
} // namespace Engine
