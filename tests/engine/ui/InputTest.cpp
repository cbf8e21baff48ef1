/*
 * Drives the input system with queued taps, presses, moves and back keys, and checks which object
 * hears them. Queued events take effect when a frame is stepped, in the order they were queued, so
 * one step can carry several gestures. UI clicks are read from the fixture's list of button names,
 * while world objects report through a probe component that writes to a log owned by the test.
 * Coordinates are canvas units, with 540, 960 at the middle of the canvas.
 */
#include "tests/engine/ui/UIFixture.h"

#include "engine/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/SpriteRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Engine::Object;
using Engine::Vec2;
using EngineTest::UIFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// With the default camera this is also where the world origin appears, so one point can test both
// buttons and colliders.
constexpr Vec2 Centre{540, 960};

// Writes every pointer event it hears, with its object's name.
class PointerProbe : public Engine::Component, public Engine::IPointerHandler {
public:
    // The log is borrowed, not owned, so it has to outlive the last pointer event that can reach
    // the probe.
    explicit PointerProbe(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const Engine::PointerEvent&) override { Write("down"); }
    void OnPointerUp(const Engine::PointerEvent&) override { Write("up"); }
    void OnPointerClick(const Engine::PointerEvent& e) override {
        Write(std::string("click") + (e.onCollider ? " on collider" : ""));
    }

private:
    void Write(const std::string& what) { log_->push_back(GetObject()->Name() + " " + what); }
    std::vector<std::string>* log_;
};

class InputTest : public UIFixture {
protected:
    // The base class is built before these members, so their initialisers can already use its
    // runtime and helpers.
    Engine::InputSystem& input = ui.Input();
    Object* canvas = MakeCanvas("Canvas");
};

TEST_F(InputTest, TapReachesOnlyTheTopmostButton) {
    Object* back = MakeCanvas("Back", "Default", 0);
    Object* front = MakeCanvas("Front", "Default", 5);
    // Tree order puts "Back" last, but the higher sorting order of "Front" draws it on top.
    back->SetAsLastSibling();
    MakeButton(back, "BackButton", {0, 0}, {300, 300});
    MakeButton(front, "FrontButton", {0, 0}, {100, 100});
    MakeButton(front, "Under", {200, 0}, {100, 100});
    // Over and Under share one rectangle on one canvas, so the later sibling is the one drawn on
    // top and tapped.
    MakeButton(front, "Over", {200, 0}, {100, 100});

    input.TapAt(Centre);
    input.TapAt({740, 960});
    // x 660 is past FrontButton, which ends at 590, and short of Over, which starts at 690, but
    // still inside BackButton, which reaches 690.
    input.TapAt({540 + 120, 960}); // only the back button is there
    Step();
    EXPECT_THAT(clicks, ElementsAre("FrontButton", "Over", "BackButton"));
}

TEST_F(InputTest, CanvasGroupThatDoesNotBlockLetsTapsThroughAndOneThatBlocksStopsThem) {
    MakeButton(canvas, "Play", {0, 0}, {200, 200});
    Object* overlay = MakeRect(canvas, "Overlay", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    overlay->AddComponent<Engine::Image>()->SetAlpha(0.0f); // an invisible image still takes taps
    // A new group blocks by default, so the first tap stops at the overlay and Play hears nothing.
    auto* group = overlay->AddComponent<Engine::CanvasGroup>();

    input.TapAt(Centre);
    Step();
    EXPECT_THAT(clicks, IsEmpty());

    group->SetBlocksRaycasts(false);
    input.TapAt(Centre);
    Step();
    EXPECT_THAT(clicks, ElementsAre("Play"));

    // A child group cannot block again once a parent group let taps through.
    Object* inner = MakeBox(overlay, "Inner", {0, 0}, {50, 50});
    inner->AddComponent<Engine::Image>();
    inner->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(true);
    input.TapAt(Centre);
    Step();
    // The second "Play" comes from this last tap, which passed both Inner and the overlay.
    EXPECT_THAT(clicks, ElementsAre("Play", "Play"));
}

TEST_F(InputTest, TapWithNoUIUnderItReachesTheFrontCollider) {
    std::vector<std::string> log;
    auto makeTile = [&](const std::string& name, Vec2 at, float z, int order) {
        Object* o = scene->CreateChild(name);
        o->SetLocalPosition({at.x, at.y, z});
        // One world unit is 100 canvas units here, so each tile takes taps over a square of 100.
        o->AddComponent<Engine::Collider2D>()->SetSize({1, 1});
        o->AddComponent<Engine::SpriteRenderer>()->SetSortingOrder(order);
        o->AddComponent<PointerProbe>(&log);
        return o;
    };
    // Default camera: world origin at the canvas centre, 100 canvas units a world unit.
    makeTile("Near", {0, 0}, 1, 0);
    // Overlaps Near at the tapped point with the same sorting order, so depth decides and the
    // smaller z wins.
    makeTile("Far", {0.2f, 0}, 5, 0);
    makeTile("Raised", {3, 0}, 9, 2);
    // The tap at 850 is world x 3.1, inside both Raised (2.5 to 3.5) and Low (2.7 to 3.7). Raised
    // wins on sorting order although its z is farther away.
    makeTile("Low", {3.2f, 0}, 0, 1);

    input.TapAt(Centre);
    input.TapAt({540 + 310, 960});
    // World x 6, well past Low's right edge at 3.7.
    input.TapAt({540 + 600, 960}); // nothing there
    Step();
    EXPECT_THAT(log, ElementsAre("Near down", "Near up", "Near click on collider", "Raised down", "Raised up",
                                 "Raised click on collider"));

    // UI over the board takes the tap first.
    MakeButton(canvas, "Hud", {0, 0}, {80, 80});
    log.clear();
    input.TapAt(Centre);
    Step();
    // Not even a press leaks through to the tile when a button covers it.
    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(clicks, ElementsAre("Hud"));
}

TEST_F(InputTest, NonInteractableButtonIgnoresTapsButStillCoversWhatIsBelow) {
    MakeButton(canvas, "Below", {0, 0}, {300, 300});
    Engine::Button* top = MakeButton(canvas, "Top", {0, 0}, {100, 100});
    int presses = 0;
    // Presses are counted apart from clicks, to show that a button that is not interactable
    // ignores the press as well as the click.
    top->AddOnPress([&] { ++presses; });
    top->SetInteractable(false);
    input.TapAt(Centre);
    Step();
    EXPECT_THAT(clicks, IsEmpty());
    EXPECT_EQ(presses, 0);

    top->SetInteractable(true);
    auto* group = canvas->AddComponent<Engine::CanvasGroup>();
    // Top's own flag is on again, so this shows that a group further up can switch off the buttons
    // under it.
    group->SetInteractable(false);
    input.TapAt(Centre);
    Step();
    EXPECT_THAT(clicks, IsEmpty());

    group->SetInteractable(true);
    input.TapAt(Centre);
    Step();
    EXPECT_THAT(clicks, ElementsAre("Top"));
    // One press in total: the two refused taps added none, and Below was not clicked in their
    // place.
    EXPECT_EQ(presses, 1);
}

TEST_F(InputTest, ClickNeedsPressAndReleaseOnTheSameButtonWithoutADrag) {
    MakeButton(canvas, "A", {0, 0}, {100, 100});
    MakeButton(canvas, "B", {300, 0}, {100, 100});
    input.QueuePointerDown(Centre);
    // Released over B, 300 units from A, so neither button gets a click.
    input.QueuePointerUp({840, 960});
    input.QueuePointerDown(Centre);
    // Moving 40 units makes this a drag, and coming back to the start before release does not turn
    // it into a click again.
    input.QueuePointerMove({540, 960 + 40});
    input.QueuePointerUp(Centre);
    Step();
    EXPECT_THAT(clicks, IsEmpty());
    input.QueuePointerDown(Centre);
    // A slip of 5 units is still a tap, so the drag threshold lies between 5 and 40.
    input.QueuePointerMove({545, 960});
    input.QueuePointerUp({545, 960});
    Step();
    EXPECT_THAT(clicks, ElementsAre("A"));
}

TEST_F(InputTest, ObjectRemovingItselfInItsClickHandlerIsSafe) {
    Engine::Button* deferred = MakeButton(canvas, "Deferred", {-300, 0}, {100, 100});
    int after = 0;
    // Destroy takes effect later: the listener added next still runs, and the object is gone from
    // the tree once the step is over.
    deferred->AddOnClick([deferred] { deferred->GetObject()->Destroy(); });
    deferred->AddOnClick([&] { ++after; });

    // Torn out of the tree and freed inside the handler: later listeners must not run on freed memory.
    Engine::Button* freed = MakeButton(canvas, "Freed", {300, 0}, {100, 100});
    int afterFreed = 0;
    freed->AddOnClick([freed] {
        Object* o = freed->GetObject();
        // DetachChild hands over ownership, and reset frees the object at once. The handler must
        // touch nothing of the button after this.
        o->Parent()->DetachChild(o).reset();
    });
    freed->AddOnClick([&] { ++afterFreed; });

    input.TapAt({240, 960});
    input.TapAt({840, 960});
    // Queued in the same step as the tap that frees the button, so the target has to be looked up
    // afresh for each tap.
    input.TapAt({840, 960}); // nothing there any more
    Step();
    EXPECT_THAT(clicks, ElementsAre("Deferred", "Freed"));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(afterFreed, 0);
    EXPECT_EQ(rt.FindPath("Scene/Canvas/Deferred"), nullptr);
    EXPECT_EQ(rt.FindPath("Scene/Canvas/Freed"), nullptr);
}

TEST_F(InputTest, TapObjectTapsTheCentreOfARectOrACollider) {
    // With its pivot and anchors at the bottom left, the panel spans 100 to 500 both ways, so Ok
    // sits at 300, 300 and not at the canvas centre.
    Object* panel = MakeRect(canvas, "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
    MakeButton(panel, "Ok", {0, 0}, {60, 60});
    std::vector<std::string> log;
    Object* tile = scene->CreateChild("Tile");
    // Appears at 340, 660 on the canvas, above the panel, so the two taps cannot hit each other's
    // target.
    tile->SetLocalPosition({-2, -3, 0});
    tile->AddComponent<Engine::Collider2D>();
    tile->AddComponent<PointerProbe>(&log);

    EXPECT_TRUE(input.TapObject("Scene/Canvas/Panel/Ok"));
    EXPECT_TRUE(input.TapObject("Scene/Tile"));
    Engine::LogCapture capture;
    // An unknown path returns false and logs the path, and it queues nothing that the step below
    // would deliver.
    EXPECT_FALSE(input.TapObject("Scene/Canvas/Missing"));
    EXPECT_TRUE(capture.Contains("Scene/Canvas/Missing"));
    Step();
    EXPECT_THAT(clicks, ElementsAre("Ok"));
    EXPECT_THAT(log, ElementsAre("Tile down", "Tile up", "Tile click on collider"));
}

TEST_F(InputTest, BackKeyRunsItsListenersInOrder) {
    std::vector<int> heard;
    int first = input.AddBackKeyListener([&] { heard.push_back(1); });
    input.AddBackKeyListener([&] { heard.push_back(2); });
    input.AddBackKeyListener([&] {
        heard.push_back(3);
        // Removes an earlier listener while the list is being run. The first key press has already
        // reached it; the second reaches only 2 and 3.
        input.RemoveBackKeyListener(first);
    });
    input.QueueBackKey();
    Step();
    input.QueueBackKey();
    Step();
    EXPECT_THAT(heard, ElementsAre(1, 2, 3, 2, 3));
}

} // namespace
