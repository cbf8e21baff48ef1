/*
 * Checks the rectangles that the layout code works out, in canvas units with y pointing up from
 * the bottom left of a 1080 by 1920 canvas. Each test builds a small tree and compares the bounds
 * of its objects with numbers worked out by hand. No frame is stepped here, so the bounds have to
 * be current as soon as they are asked for, even after children or layout components have been
 * added.
 */
#include "tests/engine/ui/UIFixture.h"

#include "engine/ui/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectLayout.h"

#include <gtest/gtest.h>

namespace {

using Engine::Rect;
using Engine::RectLayout;
using Engine::Vec2;
using EngineTest::UIFixture;

// The tolerance takes up float rounding from scaling, rotation and camera placement, which would
// break an exact comparison.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// Returns the upright box around the object, even if it is turned. A failed lookup is reported
// with the object's name; EXPECT is used because gtest's ASSERT macros only work in functions that
// return void.
Rect BoundsOf(const Engine::Object* o) {
    Rect r;
    EXPECT_TRUE(RectLayout::CanvasBounds(o, r)) << o->Name();
    return r;
}

class RectLayoutTest : public UIFixture {
protected:
    Engine::Object* canvas = MakeCanvas("Canvas");
};

TEST_F(RectLayoutTest, AnchorsPivotAndSizePlaceAChildInTheCanvas) {
    struct Case {
        const char* name;
        // The size is added to the span between the anchors. With margins of -40 and -100 on a
        // full stretch, 1080 by 1920 becomes 1040 by 1820, starting at 20, 50.
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910, 100, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20, 50, 60}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {870, 1810, 200, 100}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
        {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},
        {"top-left pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}, {200, 100}, {640, 910, 200, 100}},
        {"stretch offset by position", {0, 0}, {1, 0}, {0.5f, 0}, {30, 40}, {-100, 80}, {80, 40, 980, 80}},
    };
    // In the last row the width is 1080 - 100 = 980. The pivot sits at 540 + 30 = 570, and half
    // the width to its left gives x 80.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Object* o = MakeRect(canvas, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(BoundsOf(o), c.expected);
    }
}

TEST_F(RectLayoutTest, ChildrenFollowTheirParentsScaleRotationAndStretch) {
    Engine::Object* panel = MakeRect(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -320});
    // Hangs from the panel's bottom right corner at 1040, 160. Its pivot is that same corner, so
    // it reaches 100 to the left.
    Engine::Object* corner = MakeRect(panel, "Corner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50});
    ExpectRect(BoundsOf(panel), {40, 160, 1000, 1600});
    ExpectRect(BoundsOf(corner), {940, 160, 100, 50});

    // Scale and rotation act about the pivot and carry down to the children.
    Engine::Object* scaled = MakeBox(canvas, "Scaled", {0, 0}, {100, 100});
    scaled->SetLocalScale({2, 2, 1});
    // The offset of 10 is doubled along with the size, so the centre moves to 560 and the box runs
    // from 540 to 580.
    Engine::Object* inner = MakeBox(scaled, "Inner", {10, 0}, {20, 20});
    ExpectRect(BoundsOf(scaled), {440, 860, 200, 200});
    ExpectRect(BoundsOf(inner), {540, 940, 40, 40});

    Engine::Object* turned = MakeRect(canvas, "Turned", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 50});
    // Positive angles turn counterclockwise. About its bottom left corner at 540, 960 the 200 by
    // 50 bar ends up standing, to the left of the pivot.
    turned->SetLocalRotation(90.0f);
    ExpectRect(BoundsOf(turned), {490, 960, 50, 200});

    // A plain object in the tree passes its parent's rectangle on, moved by its local position.
    Engine::Object* group = panel->CreateChild("Group");
    group->SetLocalPosition({5, 5, 0});
    // Fills the panel's 1000 by 1600 even though its direct parent has no size of its own, and is
    // shifted by 5 each way.
    Engine::Object* filler = MakeRect(group, "Filler", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(BoundsOf(filler), {45, 165, 1000, 1600});
}

TEST_F(RectLayoutTest, MovingThePivotToACanvasPointSetsTheAnchoredPosition) {
    Engine::Object* panel = MakeBox(canvas, "Panel", {100, 0}, {400, 400});
    panel->SetLocalScale({2, 2, 1});
    Engine::Object* dot = MakeBox(panel, "Dot", {0, 0}, {10, 10});
    // The target is 100 canvas units from the panel's centre each way. The panel is scaled by 2,
    // so the anchored position becomes 50, 50.
    ASSERT_TRUE(RectLayout::MovePivotTo(dot, {740, 1060}));
    EXPECT_NEAR(dot->Rect().anchoredPosition.x, 50.0f, 0.01f);
    EXPECT_NEAR(dot->Rect().anchoredPosition.y, 50.0f, 0.01f);
    Vec2 pivot;
    ASSERT_TRUE(RectLayout::CanvasPivot(dot, pivot));
    EXPECT_NEAR(pivot.x, 740.0f, 0.01f);
    EXPECT_NEAR(pivot.y, 1060.0f, 0.01f);
    Rect unused;
    // An object outside a canvas has no canvas bounds, and the call says so by returning false.
    EXPECT_FALSE(RectLayout::CanvasBounds(scene->CreateChild("Loose"), unused));
}

TEST_F(RectLayoutTest, WorldSpaceCanvasIsPlacedThroughItsCamera) {
    Engine::Object* camObject = scene->CreateChild("Camera");
    camObject->SetLocalPosition({2, 0, -10});
    auto* cam = camObject->AddComponent<Engine::Camera>();
    // The canvas is not given a camera, so it is seen through the one marked as main.
    cam->SetMain(true);
    cam->SetOrthographicSize(4.8f); // 200 canvas units per world unit

    Engine::Object* board = scene->CreateChild("BoardCanvas");
    auto* c = board->AddComponent<Engine::Canvas>();
    c->SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
    board->SetLocalPosition({3, 1, 0});
    // On a world space canvas the size is in world units: 2 by 1 becomes 400 by 200 on screen.
    board->Rect().sizeDelta = {2, 1};
    Engine::Object* cell = MakeRect(board, "Cell", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The canvas spans world x 2..4, y 0.5..1.5; seen from x = 2 at 200 units a world unit.
    ExpectRect(BoundsOf(board), {540, 1060, 400, 200});
    ExpectRect(BoundsOf(cell), {540, 1060, 200, 200});
}

TEST_F(RectLayoutTest, LayoutGroupsPlaceTheirChildren) {
    Engine::Object* column = MakeRect(canvas, "Column", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 1000});
    auto* vertical = column->AddComponent<Engine::VerticalLayoutGroup>();
    // The order is left, right, top, bottom: A starts at x 10, loses 20 on the right, and sits 30
    // below the top.
    vertical->SetPadding({10, 20, 30, 0});
    vertical->SetSpacing(5);
    vertical->SetChildControlSize(true, false);
    vertical->SetChildForceExpand(true, false);
    Engine::Object* a = MakeBox(column, "A", {0, 0}, {50, 100});
    Engine::Object* hidden = MakeBox(column, "Hidden", {0, 0}, {50, 100});
    // An inactive child takes neither height nor spacing, so B follows A with a single gap of 5.
    hidden->SetActive(false);
    Engine::Object* b = MakeBox(column, "B", {0, 0}, {50, 40});
    // Top of the column is y 1920; widths are controlled (300 - 10 - 20), heights kept.
    ExpectRect(BoundsOf(a), {10, 1920 - 30 - 100, 270, 100});
    ExpectRect(BoundsOf(b), {10, 1920 - 30 - 100 - 5 - 40, 270, 40});

    Engine::Object* row = MakeRect(canvas, "Row", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100});
    auto* horizontal = row->AddComponent<Engine::HorizontalLayoutGroup>();
    horizontal->SetChildForceExpand(false, false);
    horizontal->SetSpacing(10);
    // The children need 100 + 10 + 50 = 160 of the 400, so aligned right they start at 240. Each
    // is centred in the height of 100, at y 30 and y 20.
    horizontal->SetChildAlignment(Engine::TextAnchor::MiddleRight);
    Engine::Object* r1 = MakeBox(row, "R1", {0, 0}, {100, 40});
    Engine::Object* r2 = MakeBox(row, "R2", {0, 0}, {50, 60});
    ExpectRect(BoundsOf(r1), {240, 30, 100, 40});
    ExpectRect(BoundsOf(r2), {350, 20, 50, 60});

    Engine::Object* grid = MakeRect(canvas, "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 0});
    auto* g = grid->AddComponent<Engine::GridLayoutGroup>();
    g->SetCellSize({220, 240});
    g->SetSpacing({0, -20});
    // With four columns, Cell5 falls in the second column of the second row, which starts 240 - 20
    // = 220 below the top.
    g->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount, 4);
    // Replaces the height of 0 given above and leaves the width at 1000. It is added before the
    // cells, so it has to follow children that arrive later.
    grid->AddComponent<Engine::ContentSizeFitter>();
    std::vector<Engine::Object*> cells;
    for (int i = 0; i < 6; ++i) {
        // The box size of 10 does not matter, because the grid gives each child the cell size.
        cells.push_back(MakeBox(grid, "Cell" + std::to_string(i), {0, 0}, {10, 10}));
    }
    // Two rows of 240 that overlap by 20: the fitter makes the grid 460 high.
    ExpectRect(BoundsOf(cells[5]), {220, 1920 - 220 - 240, 220, 240});
    ExpectRect(BoundsOf(grid), {0, 1920 - 460, 1000, 460});
}

} // namespace
