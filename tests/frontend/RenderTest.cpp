/*
 * Draws hand-built and UI-made draw lists into an off-screen 540 x 960 window and checks the
 * pixels that come out. A fixture opens the SDL session, the window and the graphics stack in that
 * order, and its helpers turn canvas points into pixels and compare colours with a tolerance. The
 * first two tests save a PNG before probing, so a picture remains to look at when a probe fails.
 * The last one draws the same list by two routes and compares the frames pixel for pixel.
 */
#include "engine/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "frontend/Graphics.h"
#include "frontend/Letterbox.h"
#include "frontend/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::DrawList;
using Engine::Vec2;

const std::filesystem::path OutputDir = QM_TEST_OUTPUT_DIR;

// An off-screen frame of 540 x 960 with the render stack over it and a tiny art folder of its own.
class OffscreenFrame : public ::testing::Test {
protected:
    // A fatal assertion here makes googletest skip the test body but still run TearDown, so the
    // steps need no clean-up of their own. Each step needs the one before: the window needs the
    // session, and the graphics need the window's renderer.
    void SetUp() override {
        session_ = Frontend::SdlSession::Start(false);
        ASSERT_TRUE(session_);
        window_ = Frontend::Window::OpenOffscreen(540, 960);
        ASSERT_TRUE(window_);
        // Cases run side by side under ctest, so each writes its art into a folder of its own.
        artDir_ = OutputDir / ("render_fixture_art_" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(artDir_);
        // The art is plain white so that a tint shows up unchanged as the colour of the drawn
        // square. All bits set is opaque white in ARGB8888, so the fill value needs no mapping to
        // the format. Tests reach the file by the sprite name art/probe_square.
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(white, nullptr, 0xFFFFFFFF);
        IMG_SavePNG(white, (artDir_ / "probe_square.png").string().c_str());
        SDL_FreeSurface(white);
        graphics_ = std::make_unique<Frontend::Graphics>(window_->Renderer(), sprites_, artDir_);
    }
    // Goes backwards through SetUp: the graphics draw through the window's renderer and the window
    // lives on the SDL session, so each must go before what it stands on. Resetting a null pointer
    // does nothing, which covers a SetUp that stopped halfway.
    void TearDown() override {
        graphics_.reset();
        window_.reset();
        session_.reset();
    }

    // Takes a point in canvas units, where y grows upwards, and reads back the one pixel it falls
    // in. The canvas is 1080 x 1920, so a pixel covers two units: (540, 1800) is pixel (270, 60)
    // counted from the top left. Fractions are cut off by the casts. Alpha is reported as 1
    // whatever the target holds.
    Color At(Vec2 canvas) const {
        Vec2 p = Frontend::Letterbox::Fit(540, 960).CanvasToPixel(canvas);
        SDL_Rect r{static_cast<int>(p.x), static_cast<int>(p.y), 1, 1};
        uint32_t px = 0;
        SDL_RenderReadPixels(window_->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        // ARGB8888 keeps red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        return Color(((px >> 16) & 0xFF) / 255.0f, ((px >> 8) & 0xFF) / 255.0f, (px & 0xFF) / 255.0f, 1.0f);
    }
    // Each channel must be within the tolerance by itself, and alpha is left out. The default of
    // 0.12 allows about 30 of 255 levels, enough for rounding and soft edges.
    static bool Near(Color a, Color b, float tolerance = 0.12f) {
        return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
    }
    // Whether some pixel of the canvas rectangle is near the colour.
    bool AnyNear(Engine::Rect area, Color c, float tolerance = 0.15f) const {
        // A step of 2 canvas units is one pixel at this window size, so the scan visits
        // neighbouring pixels without reading the same one twice. Both edges of the rectangle are
        // included. Each step is a separate read-back, so areas are best kept small.
        for (float y = area.y; y <= area.y + area.height; y += 2.0f) {
            for (float x = area.x; x <= area.x + area.width; x += 2.0f) {
                if (Near(At({x, y}), c, tolerance)) {
                    return true;
                }
            }
        }
        return false;
    }
    static std::string Describe(Color c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }

    // Declared in the order of creation, so that even without TearDown the members would be
    // destroyed graphics first, then window, then session.
    std::unique_ptr<Frontend::SdlSession> session_;
    std::unique_ptr<Frontend::Window> window_;
    Engine::SpriteRegistry sprites_;
    std::unique_ptr<Frontend::Graphics> graphics_;
    std::filesystem::path artDir_;
};

// Sets position, size and colour and leaves the rest at the DrawCommand defaults. Without a sprite
// the quad shows its plain colour; with one, the colour tints the sprite.
DrawCommand Quad(Vec2 center, Vec2 size, Color color) {
    DrawCommand c;
    c.center = center;
    c.size = size;
    c.color = color;
    return c;
}

const Color Background{0.96f, 0.93f, 0.85f, 1.0f};
const Color TileFace{1.0f, 0.98f, 0.92f, 1.0f};
const Color Outline{0.55f, 0.40f, 0.25f, 1.0f};
const Color Blue{0.2f, 0.3f, 0.9f, 1.0f};
const Color Green{0.2f, 0.7f, 0.3f, 1.0f};
const Color Orange{1.0f, 0.55f, 0.1f, 1.0f};
const Color Purple{0.5f, 0.2f, 0.6f, 1.0f};
const Color Red{0.85f, 0.1f, 0.1f, 1.0f};

TEST_F(OffscreenFrame, FixtureSceneDrawsEveryKindOfCommandWhereTheListPutsIt) {
    DrawList list;
    list.clearColor = Background;

    // An emoji tile: a rounded face with an outline and a soft shadow, the picture on top.
    DrawCommand face = Quad({270, 1500}, {200, 220}, TileFace);
    face.cornerRadius = 30.0f;
    face.outlineWidth = 8.0f;
    face.outlineColor = Outline;
    face.shadowSoftness = 20.0f;
    face.shadowOffset = {0.0f, -16.0f};
    face.shadowColor = Color(0, 0, 0, 0.35f);
    list.commands.push_back(face);
    DrawCommand apple = Quad({270, 1500}, {160, 150}, Color::White());
    apple.sprite = sprites_.Intern("emoji/1f34e");
    list.commands.push_back(apple);

    // A white square tinted blue and turned by 45 degrees.
    DrawCommand square = Quad({810, 1500}, {200, 200}, Blue);
    square.sprite = sprites_.Intern("art/probe_square");
    square.rotation = 45.0f;
    list.commands.push_back(square);

    // A green quad seen through a diamond, an orange one through the shape of a star.
    list.masks.push_back(Engine::DrawMask{Engine::Rect{170, 900, 200, 200}, 45.0f, Engine::NoSprite});
    // The quad reaches 150 from its centre and is larger than the diamond, so the probe at (120,
    // 120) lies within the quad and can show background only because the mask cuts there.
    DrawCommand masked = Quad({270, 1000}, {300, 300}, Green);
    masked.mask = 0;
    list.commands.push_back(masked);
    list.masks.push_back(Engine::DrawMask{Engine::Rect{690, 880, 240, 240}, 0.0f, sprites_.Intern("emoji/2b50")});
    DrawCommand starred = Quad({810, 1000}, {240, 240}, Orange);
    starred.mask = 1;
    list.commands.push_back(starred);

    // A quarter of a radial fill from the top, clockwise; half of a horizontal fill from the left.
    DrawCommand radial = Quad({270, 500}, {300, 300}, Purple);
    // The fields are method, filled share, origin and clockwise. Origin 2 is the top for this
    // method, so a quarter turn clockwise covers the upper right, where the probe at (+75, +75)
    // looks. The two neighbouring quarters are probed as empty.
    radial.fill = Engine::FillParams{Engine::FillMethod::Radial360, 0.25f, 2, true};
    list.commands.push_back(radial);
    DrawCommand bar = Quad({810, 500}, {300, 100}, Blue);
    bar.sprite = sprites_.Intern("art/probe_square");
    // The bar spans x 660 to 960, so half of it from the left ends at 810. The probes sit 75 to
    // each side of that edge.
    bar.fill = Engine::FillParams{Engine::FillMethod::Horizontal, 0.5f, 0, true};
    list.commands.push_back(bar);

    // Two runs of text (bold red, then regular blue) and an inline heart after them.
    Frontend::TextRenderer& fonts = graphics_->Text();
    DrawCommand text;
    text.kind = Engine::DrawKind::Text;
    text.center = {540, 260};
    text.size = {1000, 120};
    // The command holds no text itself: it points at runs 0 and 1 of the list and at entry 0 of
    // textSprites, so those must be added in this order.
    text.firstRun = 0;
    text.runCount = 2;
    text.firstSprite = 0;
    text.spriteCount = 1;
    Engine::TextRun& first = list.AddRun();
    first.text = "Quill";
    first.origin = {100, 250};
    first.fontSize = 72;
    first.bold = true;
    first.color = Red;
    // The run's width is the sum of its glyph advances at the same size and weight. It places the
    // next run and bounds the area searched for the run's colour. Taking one char as one code
    // point works because the text is ASCII. The first run is not touched again after the next
    // AddRun, so nothing depends on the reference outliving that call.
    float firstWidth = 0.0f;
    for (char ch : first.text) {
        firstWidth += fonts.Advance(static_cast<char32_t>(ch), 72, true);
    }
    Engine::TextRun& second = list.AddRun();
    second.text = "mere";
    second.origin = {100 + firstWidth, 250};
    second.fontSize = 72;
    second.bold = false;
    second.color = Blue;
    float secondWidth = 0.0f;
    for (char ch : second.text) {
        secondWidth += fonts.Advance(static_cast<char32_t>(ch), 72, false);
    }
    // The heart starts 10 units past the end of the second run, clear of its last glyph.
    const float heartX = 100 + firstWidth + secondWidth + 10;
    list.textSprites.push_back(
        Engine::TextSprite{Engine::Rect{heartX, 240, 70, 70}, sprites_.Intern("emoji/2764"), Color::White()});
    list.commands.push_back(text);

    graphics_->Draw().Draw(list);
    const std::filesystem::path png = OutputDir / "render_fixture.png";
    ASSERT_TRUE(window_->SavePng(png.string()));

    struct Probe {
        const char* what;
        Vec2 at;
        Color expected;
    };
    const Probe probes[] = {
        {"background", {540, 1800}, Background},
        {"tile face below the picture", {270, 1410}, TileFace},
        {"tile outline", {270, 1394}, Outline},
        {"turned square's centre", {810, 1500}, Blue},
        {"turned square's tip on the x axis", {810 + 125, 1500}, Blue},
        {"turned square's tip on the y axis", {810, 1500 + 125}, Blue},
        {"where the unturned square's corner was", {810 + 92, 1500 + 92}, Background},
        {"diamond mask's centre", {270, 1000}, Green},
        {"diamond mask's tip", {270 + 125, 1000}, Green},
        {"masked quad outside the diamond", {270 + 120, 1000 + 120}, Background},
        {"star mask's centre", {810, 1000}, Orange},
        {"star mask's corner", {810 + 112, 1000 + 112}, Background},
        {"radial fill's first quarter", {270 + 75, 500 + 75}, Purple},
        {"radial fill's unfilled top left", {270 - 75, 500 + 75}, Background},
        {"radial fill's unfilled bottom right", {270 + 75, 500 - 75}, Background},
        {"horizontal fill's filled half", {810 - 75, 500}, Blue},
        {"horizontal fill's empty half", {810 + 75, 500}, Background},
    };
    // The trace names the probe in a failure, and the loop goes on after one, so a single run
    // reports all wrong spots.
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        Color got = At(p.at);
        EXPECT_TRUE(Near(got, p.expected)) << "got " << Describe(got) << ", expected " << Describe(p.expected);
    }

    // The shadow darkens the background below the tile.
    Color shadow = At({270, 1380});
    EXPECT_LT(shadow.r, Background.r - 0.08f) << Describe(shadow);
    // The apple is red somewhere in its middle.
    EXPECT_TRUE(AnyNear({240, 1450, 60, 60}, Color(0.9f, 0.2f, 0.1f), 0.25f));
    // Each run is drawn in its colour within its own extent, and the inline heart after them.
    EXPECT_TRUE(AnyNear({100, 250, firstWidth, 50}, Red));
    // The negative checks show that a run keeps to its own colour and extent. The last one, on the
    // strip from y 330, shows that the red text does not reach far above its line.
    EXPECT_FALSE(AnyNear({100, 250, firstWidth, 50}, Blue));
    EXPECT_TRUE(AnyNear({100 + firstWidth, 250, secondWidth, 50}, Blue));
    EXPECT_FALSE(AnyNear({100 + firstWidth, 250, secondWidth, 50}, Red));
    EXPECT_TRUE(AnyNear({heartX, 240, 70, 70}, Color(0.9f, 0.15f, 0.2f), 0.25f));
    EXPECT_FALSE(AnyNear({100, 330, firstWidth + secondWidth, 60}, Red));
}

TEST_F(OffscreenFrame, MarkupTextFromTheUiLayerDrawsItsColoursSizesAndInlineSprites) {
    Engine::Runtime rt;
    // Layout measures with the same text renderer that later draws, so the widths the UI works out
    // match the glyphs on screen. The runtime is local to the test and is gone before TearDown
    // destroys that renderer.
    rt.SetFontMetrics(&graphics_->Text());
    Engine::UISystem ui(rt);
    Engine::Object* canvas = rt.CreateScene("Markup")->CreateChild("Canvas");
    canvas->SetIsRect(true);
    canvas->AddComponent<Engine::Canvas>();
    Engine::Object* label = canvas->CreateChild("Label");
    label->SetIsRect(true);
    label->Rect().sizeDelta = {1000.0f, 300.0f};
    auto* text = label->AddComponent<Engine::Text>();
    text->SetFontSize(60.0f);
    text->SetColor(Color(0.1f, 0.1f, 0.1f, 1.0f));
    text->SetSpriteList({sprites_.Intern("emoji/2764")});
    // Covers a nested bold tag, a size that overrides the label's 60, the short colour form closed
    // by the ordinary colour tag, and an inline sprite chosen by its index in the sprite list set
    // above.
    text->SetText("<color=#d02020><b>Red</b></color> <size=100><#2040d0>Blue</color></size> <sprite index=0>");
    // The list is read after this step, which gives the UI a frame to lay out the label and fill
    // it.
    rt.Step(1.0f / 60.0f);

    const DrawList& list = ui.List();
    graphics_->Draw().Draw(list);
    ASSERT_TRUE(window_->SavePng((OutputDir / "render_markup.png").string()));

    ASSERT_GE(list.runCount, 2u);
    const Color red = Color::FromRgb(0xd02020);
    const Color blue = Color::FromRgb(0x2040d0);
    bool sawRed = false;
    bool sawBlue = false;
    // Goes by runCount rather than by the size of runs, as the count says how many entries belong
    // to this frame.
    for (size_t i = 0; i < list.runCount; ++i) {
        const Engine::TextRun& run = list.runs[i];
        float width = 0.0f;
        for (char ch : run.text) {
            width += graphics_->Text().Advance(static_cast<char32_t>(ch), run.fontSize, run.bold);
        }
        // Rebuilds the area a run covers from its origin and advances. Seven tenths of the font
        // size stands in for the height of the letters: 70 units for the run of size 100.
        const Engine::Rect extent{run.origin.x, run.origin.y, width, run.fontSize * 0.7f};
        if (run.text.find("Red") != std::string::npos) {
            SCOPED_TRACE("the red bold run");
            sawRed = true;
            EXPECT_TRUE(run.bold);
            EXPECT_TRUE(AnyNear(extent, red));
            EXPECT_FALSE(AnyNear(extent, blue));
        }
        if (run.text.find("Blue") != std::string::npos) {
            SCOPED_TRACE("the large blue run");
            sawBlue = true;
            EXPECT_FLOAT_EQ(run.fontSize, 100.0f);
            EXPECT_TRUE(AnyNear(extent, blue));
            EXPECT_FALSE(AnyNear(extent, red));
        }
    }
    // The checks above sit behind text searches, so these flags keep the test from passing when a
    // run is absent.
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawBlue);
    ASSERT_EQ(list.textSprites.size(), 1u);
    EXPECT_TRUE(AnyNear(list.textSprites[0].rect, Color(0.9f, 0.15f, 0.2f), 0.25f));
}

} // namespace

namespace {

// A null rectangle reads the whole target. The buffer size and the pitch of 540 x 4 bytes are
// fixed to the fixture's window, so they must change together with it.
std::vector<uint32_t> ReadFrame(Frontend::Window& window) {
    std::vector<uint32_t> pixels(540 * 960);
    SDL_RenderReadPixels(window.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 540 * 4);
    return pixels;
}

} // namespace

TEST_F(OffscreenFrame, BlendingStraightIntoTheSurfaceGivesSdlsPixels) {
    DrawList list;
    list.clearColor = Background;
    DrawCommand face = Quad({270, 1500}, {200, 220}, TileFace);
    face.cornerRadius = 30.0f;
    face.outlineWidth = 8.0f;
    face.outlineColor = Outline;
    face.shadowSoftness = 20.0f;
    face.shadowOffset = {0.0f, -16.0f};
    face.shadowColor = Color(0, 0, 0, 0.35f);
    list.commands.push_back(face);
    DrawCommand faded = face;
    faded.center = {700, 1500};
    faded.color = TileFace.WithAlpha(0.6f);
    list.commands.push_back(faded);
    // Larger than a picture composed at first sight: composed on the second frame.
    DrawCommand board = Quad({540, 900}, {1000, 800}, Green.WithAlpha(0.9f));
    board.cornerRadius = 40.0f;
    board.shadowSoftness = 24.0f;
    board.shadowColor = Color(0, 0, 0, 0.3f);
    list.commands.push_back(board);
    // Spans the full canvas width from y 1680 to 1920, so blending is also compared along the
    // edges of the target.
    list.commands.push_back(Quad({540, 1800}, {1080, 240}, Purple.WithAlpha(0.45f))); // a translucent band
    DrawCommand apple = Quad({270, 1500}, {160, 150}, Color::White());
    apple.sprite = sprites_.Intern("emoji/1f34e");
    list.commands.push_back(apple);
    DrawCommand fadedApple = apple;
    fadedApple.center = {700, 1500};
    fadedApple.color = Color(1.0f, 0.8f, 0.8f, 0.5f);
    list.commands.push_back(fadedApple);
    DrawCommand bar = Quad({540, 400}, {700, 60}, Blue);
    bar.sprite = sprites_.Intern("art/probe_square");
    bar.fill = Engine::FillParams{Engine::FillMethod::Horizontal, 0.4f, 1, true};
    list.commands.push_back(bar);
    // Cut by a plain rectangle mask, half off the canvas.
    list.masks.push_back(Engine::DrawMask{Engine::Rect{0, 100, 300, 300}, 0.0f, Engine::NoSprite});
    // The copy spans x -40 to 160, so its left part lies outside both the mask and the canvas.
    // That exercises the clipping at a negative coordinate.
    DrawCommand clipped = face;
    clipped.center = {60, 250};
    clipped.mask = 0;
    list.commands.push_back(clipped);

    std::vector<uint32_t> frames[2];
    // The first pass has no direct target and goes through SDL's renderer; the second hands over
    // the window's own surface. Each pass draws twice because the board is composed on its second
    // frame, and reading after the first would miss that path.
    for (int direct = 0; direct < 2; ++direct) {
        graphics_->Draw().SetDirectTarget(direct ? window_->OffscreenSurface() : nullptr);
        graphics_->Draw().Draw(list);
        graphics_->Draw().Draw(list);
        frames[direct] = ReadFrame(*window_);
    }
    size_t differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
        // Adds 1 for each unequal pixel, so a failure shows how widespread the difference is.
        differing += frames[0][i] != frames[1][i];
    }
    EXPECT_EQ(differing, 0u);
    // Two blank frames would also be equal. Pixel (270, 480) lies on the green board and (5, 5) on
    // the purple band, so they must differ once the list has been drawn.
    EXPECT_NE(frames[1][540 * 480 + 270], frames[1][540 * 5 + 5]) << "the frame drew nothing";
}
