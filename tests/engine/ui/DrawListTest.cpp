/*
 * Checks the draw list that the UI builds from a scene: its order, what it leaves out, where world
 * sprites and masks land, and that rebuilding it takes no heap memory. The tests build objects,
 * step a frame and then read the commands. Sprite ids serve as labels, so one list of ids shows
 * both order and omissions. Expected positions rest on a canvas 1080 wide and 1920 high with its
 * centre at 540, 960. The allocation test relies on the replaced global operator new, which counts
 * only while a shared flag is set.
 */
#include "tests/engine/ui/UIFixture.h"

#include "engine/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations while a test asks for it. Weak, so that another test file of this binary may bring its
// own replacement; the test below then checks that the count still moves before it trusts it.
namespace {
// Atomic because the replaced operator new can be entered from any thread. Relaxed order is
// enough, since no other data is published through the flag or the count.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

// The standard library's default operator new[] calls this one, so arrays and standard containers
// are counted too.
__attribute__((weak)) void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would look like a failed allocation, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// The delete forms are replaced together with new, because the memory comes from malloc and has to
// go back through free.
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Engine::Object;
using Engine::SpriteId;
using Engine::Vec2;
using EngineTest::UIFixture;
using ::testing::ElementsAre;

class DrawListTest : public UIFixture {
protected:
    // Sprite ids stand for markers here; the registry does not need to know them.
    Engine::Image* MarkedImage(Object* parent, const std::string& name, SpriteId marker) {
        auto* image = MakeBox(parent, name, {0, 0}, {100, 100})->AddComponent<Engine::Image>();
        image->SetSprite(marker);
        return image;
    }
    // The sprite hangs from the scene and not from a canvas, so it is placed in world space and z
    // acts as its depth.
    Engine::SpriteRenderer* MarkedSprite(const std::string& name, SpriteId marker, const char* layer, int order,
                                         float z) {
        Object* o = scene->CreateChild(name);
        o->SetLocalPosition({0, 0, z});
        auto* sr = o->AddComponent<Engine::SpriteRenderer>();
        sr->SetSprite(marker);
        sr->SetSortingLayerName(layer);
        sr->SetSortingOrder(order);
        return sr;
    }
    // Reads the list as it was last built, so each test steps a frame before calling it.
    std::vector<SpriteId> Markers() {
        std::vector<SpriteId> out;
        for (const auto& c : ui.List().commands) {
            out.push_back(c.sprite);
        }
        return out;
    }
};

TEST_F(DrawListTest, DrawsBySortingLayerThenOrderThenFartherFirstThenTreeOrder) {
    ui.Layers().SetOrder({"Default", "Tiles", "TutorialLayer"});
    Object* hud = MakeCanvas("Hud", "TutorialLayer", 0);
    MarkedImage(hud, "Top", 10);
    // Created after Hud, yet its images come first: layer and order are compared before tree
    // order. Second follows First because a child is drawn after its parent.
    Object* back = MakeCanvas("Back", "Default", -1);
    Engine::Image* first = MarkedImage(back, "First", 1);
    MarkedImage(first->GetObject(), "Second", 2);
    // Near is created before Far but drawn after it, since z 5 is farther away than z 1. Raised
    // has the greatest z and still comes last in its layer, because order is compared before
    // depth.
    MarkedSprite("Near", 6, "Tiles", 0, 1.0f);
    MarkedSprite("Far", 5, "Tiles", 0, 5.0f);
    MarkedSprite("Raised", 7, "Tiles", 1, 10.0f);
    Object* front = MakeCanvas("Front", "Default", 3);
    MarkedImage(front, "Front", 3);
    MarkedImage(front, "Front2", 4);
    Step();
    EXPECT_THAT(Markers(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 10));

    // Moving a canvas to another layer moves all of it.
    hud->GetComponent<Engine::Canvas>()->SetSortingLayerName("Default");
    Step();
    // Hud has order 0, so on "Default" its marker 10 lands between Back at -1 and Front at 3.
    EXPECT_THAT(Markers(), ElementsAre(1, 2, 10, 3, 4, 5, 6, 7));

    // A layer nobody registered draws on "Default" and is reported once.
    Engine::LogCapture capture;
    hud->GetComponent<Engine::Canvas>()->SetSortingLayerName("Nowhere");
    // Two frames, so that a report made on each frame would be counted twice.
    Step(2);
    EXPECT_THAT(Markers(), ElementsAre(1, 2, 10, 3, 4, 5, 6, 7));
    EXPECT_EQ(capture.Count("Nowhere"), 1);
}

TEST_F(DrawListTest, LeavesOutInactiveAndTransparentThingsAndMultipliesGroupAlpha) {
    Object* canvas = MakeCanvas("Canvas");
    MarkedImage(canvas, "Shown", 1)->SetColor({1, 0, 0, 0.8f});
    MarkedImage(canvas, "Inactive", 2)->GetObject()->SetActive(false);
    MarkedImage(canvas, "Clear", 3)->SetAlpha(0.0f);
    MarkedImage(canvas, "Disabled", 4)->SetEnabled(false);
    // Faded has an alpha of 1 and is drawn at 0.5. Child multiplies its own 0.5 by the group's 0.5
    // and ends at 0.25.
    Engine::Image* faded = MarkedImage(canvas, "Faded", 5);
    faded->GetObject()->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.5f);
    Engine::Image* child = MarkedImage(faded->GetObject(), "Child", 6);
    child->SetAlpha(0.5f);
    Object* gone = MakeBox(canvas, "Gone", {0, 0}, {10, 10});
    gone->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);
    // The image itself is opaque, so its absence shows that a group alpha of 0 removes the
    // children as well.
    MarkedImage(gone, "InGone", 7);
    MarkedSprite("Ghost", 8, "Default", 0, 0)->SetAlpha(0.0f);
    Step();
    EXPECT_THAT(Markers(), ElementsAre(1, 5, 6));
    const auto& cmds = ui.List().commands;
    EXPECT_FLOAT_EQ(cmds[0].color.a, 0.8f);
    EXPECT_FLOAT_EQ(cmds[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(cmds[2].color.a, 0.25f);
}

TEST_F(DrawListTest, WorldSpritesGoThroughTheMainCameraAndMasksClipTheirChildren) {
    Object* camObject = scene->CreateChild("Camera");
    camObject->SetLocalPosition({1, 0, -10});
    auto* cam = camObject->AddComponent<Engine::Camera>();
    cam->SetMain(true);
    // Half the view is 4.8 world units high, so 1920 canvas units cover 9.6 and one world unit is
    // 200.
    cam->SetOrthographicSize(4.8f);
    auto* sprite = MarkedSprite("Tile", 1, "Default", 0, 0);
    sprite->GetObject()->SetLocalPosition({2, 1, 0});
    // A negative x scale has to come out as a flip with a positive width, not as a half turn.
    sprite->GetObject()->SetLocalScale({-1, 1, 1});
    sprite->SetSize({0.5f, 0.25f});

    Object* canvas = MakeCanvas("Canvas", "Default", 1);
    Object* window = MakeBox(canvas, "Window", {0, 0}, {400, 200});
    window->AddComponent<Engine::Image>();
    // The window's own image is hidden, so only the tile and Clipped give commands, while both
    // masks are still recorded.
    window->AddComponent<Engine::Mask>()->SetShowMaskGraphic(false);
    Object* inner = MakeBox(window, "Inner", {100, 0}, {400, 400});
    inner->AddComponent<Engine::Mask>();
    MarkedImage(inner, "Clipped", 2);
    Step();

    const auto& list = ui.List();
    ASSERT_EQ(list.commands.size(), 2u);
    const auto& tile = list.commands[0];
    // The tile is one world unit right of the camera and one above it, thus 200 canvas units each
    // way from the centre.
    EXPECT_FLOAT_EQ(tile.center.x, 540.0f + 200.0f);
    EXPECT_FLOAT_EQ(tile.center.y, 960.0f + 200.0f);
    EXPECT_FLOAT_EQ(tile.size.x, 100.0f);
    EXPECT_FLOAT_EQ(tile.size.y, 50.0f);
    EXPECT_TRUE(tile.flipX);
    EXPECT_NEAR(tile.rotation, 0.0f, 1e-4f);
    EXPECT_EQ(tile.mask, -1);

    ASSERT_EQ(list.masks.size(), 2u);
    // The mask field is an index into the mask list, with -1 for no clipping.
    EXPECT_EQ(list.commands[1].mask, 1);
    // The inner mask is cut down to the part inside the outer one.
    EXPECT_EQ(list.masks[0].rect, (Engine::Rect{340, 860, 400, 200}));
    // Window spans x 340 to 740 and Inner 440 to 840, which leaves 440 to 740. In y the window
    // lies wholly within Inner.
    EXPECT_EQ(list.masks[1].rect, (Engine::Rect{440, 860, 300, 200}));
}

TEST_F(DrawListTest, SteadyFramesAllocateNothing) {
    g_counting = true;
    // Calls the operator directly: a compiler may drop an unused new expression, but not this
    // call.
    void* probe = ::operator new(16);
    ::operator delete(probe);
    // Reads and clears the count in one step, so the measured loop starts from zero. The setup in
    // between is not counted because the flag is off.
    const bool hooked = g_allocations.exchange(0) > 0;
    g_counting = false;
    if (!hooked) {
        GTEST_SKIP() << "another allocation counter replaced this one";
    }

    Object* canvas = MakeCanvas("Canvas");
    Object* list = MakeRect(canvas, "List", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    list->AddComponent<Engine::Mask>();
    list->AddComponent<Engine::Image>();
    list->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(10);
    for (int i = 0; i < 40; ++i) {
        Object* row = MakeBox(list, "Row" + std::to_string(i), {0, 0}, {800, 80});
        row->AddComponent<Engine::Image>()->SetCornerRadius(12);
        auto* text = MakeBox(row, "Label", {0, 0}, {600, 60})->AddComponent<Engine::Text>();
        text->SetText("Level " + std::to_string(i) + "\n<size=20><#985B00>Hard level</color> <sprite index=0>");
        text->SetSpriteList({3});
    }
    for (int i = 0; i < 100; ++i) {
        Object* tile = scene->CreateChild("Tile" + std::to_string(i));
        tile->SetLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), static_cast<float>(i % 3)});
        tile->AddComponent<Engine::SpriteRenderer>();
    }
    // Lets layouts and reused buffers settle first, so that only allocations repeated on later
    // builds would show.
    Step(3);

    g_counting = true;
    for (int i = 0; i < 10; ++i) {
        ui.Renderer().Build();
    }
    // Switched off before the checks, because gtest may allocate on its own account.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Guards against a zero count from a build that drew next to nothing: the 100 tiles alone, at
    // one command each, would not reach this number.
    EXPECT_GT(ui.List().commands.size(), 140u);
}

} // namespace
