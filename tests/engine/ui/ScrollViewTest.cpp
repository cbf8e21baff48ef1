/*
 * Exercises the paged and the free scroll view with pointer input spread over frames, the way a
 * finger would move. The fixtures build the content once in their constructors, and the tests then
 * read its anchored position, the notices received or the buttons clicked. Each test steps a frame
 * before its first drag. Snapping, coasting and springing back happen over later frames, so the
 * tests step further before they check where the content comes to rest.
 */
#include "tests/engine/ui/UIFixture.h"

#include "engine/ui/PagedScrollView.h"
#include "engine/ui/ScrollView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Engine::Object;
using Engine::Vec2;
using EngineTest::UIFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PagedScrollViewTest : public UIFixture {
protected:
    // Three pages of 1080 lie side by side, so page i is in view when the content's x is -1080 *
    // i. The members below have their initial values before this body runs.
    PagedScrollViewTest() {
        Object* canvas = MakeCanvas("Canvas");
        Object* viewport = MakeRect(canvas, "Pager", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        viewport->AddComponent<Engine::Image>()->SetAlpha(0.0f); // takes the drags
        content = MakeRect(viewport, "Content", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {3240, 1920});
        for (int i = 0; i < 3; ++i) {
            MakeRect(content, "Page" + std::to_string(i), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {1080.0f * i, 0},
                     {1080, 1920});
        }
        pager = viewport->AddComponent<Engine::PagedScrollView>();
        pager->SetContent(content);
        // The listeners capture the fixture and run as long as the pager lives, so they may write
        // only to its members.
        pager->AddPageChangedListener([this](int page) { changed.push_back(page); });
        pager->AddSelectionEndedListener([this](int page) { ended.push_back(page); });
    }

    float X() const { return content->Rect().anchoredPosition.x; }

    // Presses, drags sideways by dx over a few frames, and releases.
    void Swipe(float dx, float fromX = 540) {
        Engine::InputSystem& input = ui.Input();
        input.QueuePointerDown({fromX, 960});
        Step();
        for (int i = 1; i <= 4; ++i) {
            input.QueuePointerMove({fromX + dx * i / 4.0f, 960});
            Step();
        }
        input.QueuePointerUp({fromX + dx, 960});
        Step();
    }

    Object* content = nullptr;
    Engine::PagedScrollView* pager = nullptr;
    std::vector<int> changed;
    std::vector<int> ended;
};

TEST_F(PagedScrollViewTest, StartsOnItsStartPageWithoutNotices) {
    // Set before the first step, so the pager opens at -1080 without scrolling there and without
    // telling its listeners.
    pager->SetStartPage(1);
    Step();
    EXPECT_EQ(pager->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(X(), -1080.0f);
    EXPECT_THAT(changed, IsEmpty());
    EXPECT_THAT(ended, IsEmpty());
}

TEST_F(PagedScrollViewTest, SwipePastTheThresholdSnapsToTheNextPageAndAShortOneSnapsBack) {
    Step();
    Swipe(-300);
    EXPECT_THAT(changed, ElementsAre(1));
    EXPECT_EQ(pager->CurrentPage(), 1);
    // The page changes at the release, while the end of the selection is reported only when the
    // snap has come to rest.
    EXPECT_THAT(ended, IsEmpty());
    Step(20);
    EXPECT_FLOAT_EQ(X(), -1080.0f);
    EXPECT_THAT(ended, ElementsAre(1));

    Swipe(60);
    Step(20);
    EXPECT_THAT(changed, ElementsAre(1));
    EXPECT_FLOAT_EQ(X(), -1080.0f);
    // A drag that falls back to the same page still ends a selection, but is not a page change.
    EXPECT_THAT(ended, ElementsAre(1, 1));

    // A long drag lands on the nearest page even past the next one.
    Swipe(900, 100);
    Step(20);
    EXPECT_THAT(changed, ElementsAre(1, 0));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(PagedScrollViewTest, ClampsAtTheFirstAndLastPage) {
    Step();
    Swipe(400);
    // Checked right after the release, before any snap could hide it: the content does not move
    // past the first page at all.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Step(20);
    EXPECT_EQ(pager->CurrentPage(), 0);
    EXPECT_THAT(changed, IsEmpty());

    // Page 7 is clamped to the last page, 2. The change is reported inside the call, before any
    // frame is stepped.
    pager->GoToPage(7);
    EXPECT_THAT(changed, ElementsAre(2));
    Step(20);
    EXPECT_FLOAT_EQ(X(), -2160.0f);
    Swipe(-500);
    EXPECT_FLOAT_EQ(X(), -2160.0f);
    Step(20);
    EXPECT_EQ(pager->CurrentPage(), 2);
    EXPECT_THAT(changed, ElementsAre(2));

    pager->GoToPage(-3);
    EXPECT_THAT(changed, ElementsAre(2, 0));
    pager->GoToPage(0); // already going there: no second notice
    EXPECT_THAT(changed, ElementsAre(2, 0));
    Step(20);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // One entry for each time the content settled: the refused swipe on page 0, the jump to page
    // 2, the refused swipe there and the jump back. The repeated call for page 0 added none.
    EXPECT_THAT(ended, ElementsAre(0, 2, 2, 0));
}

TEST_F(PagedScrollViewTest, DraggingOffStillAllowsPagingByCall) {
    Step();
    pager->SetDragEnabled(false);
    Swipe(-400);
    Step(20);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_THAT(changed, IsEmpty());
    // The switch stops only the pointer, so the same pager still scrolls and reports when told to
    // from code.
    pager->GoToPage(1);
    Step(20);
    EXPECT_FLOAT_EQ(X(), -1080.0f);
    EXPECT_THAT(changed, ElementsAre(1));
}

class ScrollViewTest : public UIFixture {
protected:
    ScrollViewTest() {
        Object* canvas = MakeCanvas("Canvas");
        Object* viewport = MakeBox(canvas, "List", {0, 0}, {600, 1000});
        viewport->AddComponent<Engine::Image>();
        // 3000 of content in a window of 1000 leaves 2000 to scroll: y 0 shows the top and y 2000
        // the bottom.
        content = MakeRect(viewport, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3000});
        // Lies 1000 above the content's middle, thus 500 below its top. That is the centre of the
        // window at 540, 960, where the drags begin.
        MakeButton(content, "Item", {0, 1000}, {400, 200});
        scroll = viewport->AddComponent<Engine::ScrollView>();
        scroll->SetContent(content);
    }

    float Y() const { return content->Rect().anchoredPosition.y; }

    // Moves by dy / frames each frame, so fewer frames make a faster drag. A positive dy pushes
    // the content up and scrolls towards its end.
    void Drag(float dy, int frames) {
        Engine::InputSystem& input = ui.Input();
        input.QueuePointerDown({540, 960});
        Step();
        for (int i = 1; i <= frames; ++i) {
            input.QueuePointerMove({540, 960 + dy * i / frames});
            Step();
        }
        input.QueuePointerUp({540, 960 + dy});
        Step();
    }

    Object* content = nullptr;
    Engine::ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, DragScrollsWithInertiaAndTheEndsPullBack) {
    Step();
    // The normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    Drag(300, 5);
    // The content follows the finger from where the drag began (past the threshold).
    const float released = Y();
    // Loose bounds around the drag of 300, since the exact distance depends on the drag threshold.
    EXPECT_GT(released, 240.0f);
    EXPECT_LT(released, 320.0f);
    EXPECT_GT(scroll->Velocity().y, 0.0f);
    Step(10);
    EXPECT_GT(Y(), released); // coasting
    Step(300);
    // Compared exactly: coasting must come to a full stop and not fade for ever.
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    const float rest = Y();
    EXPECT_LT(rest, 2000.0f);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.0f);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);

    // Pulled past the top end, the content gives less than the drag and springs back on release.
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(Y(), 0.0f, 0.01f);
    Drag(-400, 4);
    EXPECT_LT(Y(), 0.0f);
    EXPECT_GT(Y(), -400.0f);
    Step(120);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    // Both drags began on Item, so this shows that scrolling cancels the click.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollViewTest, TapOnAnItemClicksItAndADragFromItScrollsInstead) {
    Step();
    ui.Input().TapAt({540, 960});
    Step();
    EXPECT_THAT(clicks, ElementsAre("Item"));
    Drag(200, 4);
    EXPECT_THAT(clicks, ElementsAre("Item"));
    EXPECT_GT(Y(), 150.0f);
    // A sideways drag is not the list's: it stays put.
    const float y = Y();
    // Without this, the speed left from the last drag would carry the content on during the step
    // and the comparison with y would fail.
    scroll->StopMovement();
    ui.Input().QueuePointerDown({540, 960});
    // 260 sideways against 10 up: the drag is mostly across the list, so even the small upward
    // part must not scroll it.
    ui.Input().QueuePointerMove({800, 970});
    ui.Input().QueuePointerUp({800, 970});
    Step();
    EXPECT_FLOAT_EQ(Y(), y);
}

} // namespace
