// Drawing one frame of a full level (a board of 150 tiles, the tray and the HUD) into an off-screen software
// target, at the default window size and at the full canvas size.
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Resources.h"
#include "frontend/Graphics.h"
#include "frontend/Window.h"
#include "FrameYardstick.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::Vec2;

// No sprite is set, so the command stands for a plain shape. Passing 0 for radius, outline or
// shadow leaves that feature without size, though its colour is still filled in. The y axis points
// up in this layout, so the offset of -8 drops the shadow below the panel.
DrawCommand Panel(Vec2 center, Vec2 size, Color color, float radius, float outline, float shadow) {
    DrawCommand c;
    c.center = center;
    c.size = size;
    c.color = color;
    c.cornerRadius = radius;
    c.outlineWidth = outline;
    c.outlineColor = Color::FromRgb(0x8a6a48);
    c.shadowSoftness = shadow;
    c.shadowOffset = {0.0f, -8.0f};
    c.shadowColor = Color(0.2f, 0.12f, 0.05f, 0.3f);
    return c;
}

// The command carries only the id that Intern gives for the name, so the registry used for drawing
// must be the same one.
DrawCommand Picture(Engine::SpriteRegistry& sprites, const std::string& name, Vec2 center, Vec2 size, Color tint) {
    DrawCommand c;
    c.center = center;
    c.size = size;
    c.color = tint;
    c.sprite = sprites.Intern(name);
    return c;
}

// Adds one text run and the command that refers to it. Here the command's center holds the run's
// origin, not its middle, and its width is the sum of the glyph advances.
void AddText(Engine::DrawList& list, Frontend::TextRenderer& fonts, const std::string& text, Vec2 origin, float size,
             bool bold, Color color) {
    DrawCommand c;
    c.kind = Engine::DrawKind::Text;
    c.center = origin;
    // The index is taken before AddRun, so it points at the run about to be added.
    c.firstRun = static_cast<int>(list.runCount);
    c.runCount = 1;
    Engine::TextRun& run = list.AddRun();
    run.text = text;
    run.origin = origin;
    run.fontSize = size;
    run.bold = bold;
    run.color = color;
    float width = 0.0f;
    for (char ch : text) {
        // Each char is taken as a whole character, so the text passed in has to be ASCII, as all
        // the HUD strings are.
        width += fonts.Advance(static_cast<char32_t>(ch), size, bold);
    }
    c.size = {width, size};
    list.commands.push_back(c);
}

// Tile faces and buttons drawn either as solid rounded panels (outline and shadow included) or as the shipped art.
void BuildLevelFrame(Engine::DrawList& list, Engine::SpriteRegistry& sprites, Frontend::TextRenderer& fonts, bool art) {
    static const char* const Pictures[] = {"1f34e", "1f350", "1f34a", "1f34b", "1f34c", "1f349", "1f347",
                                           "1f353", "1f352", "1f966", "1f96d", "1f34d", "1f965", "1f95d",
                                           "1f346", "1fad0", "1f348", "1f951", "1f33d", "1f955"};
    // Commands are appended from back to front: backdrop, board, tiles, tray, then HUD.
    list.Clear();
    const Color face = Color::FromRgb(0xfff8e8);
    const Color covered = Color(0.62f, 0.6f, 0.55f, 1.0f);

    // Backdrop and board frame.
    list.commands.push_back(Panel({540, 960}, {1080, 1920}, Color::FromRgb(0xcfe3c0), 0, 0, 0));
    list.commands.push_back(Panel({540, 1020}, {1020, 1240}, Color::FromRgb(0xe9dcc0), 40, 6, 24));

    // 150 tiles on four layers; the lower layers are shaded as covered.
    int placed = 0;
    // All three loops stop at 150 tiles. The first layer holds 8 x 10 = 80 and the second 7 x 9 =
    // 63, so the third takes the last 7: a row of six and one more.
    for (int layer = 0; layer < 4 && placed < 150; ++layer) {
        const int cols = 8 - layer;
        const int rows = 10 - layer;
        // Each layer moves by about half a tile step, so its tiles straddle those beneath. The
        // first tile sits at (130, 470) on layer 0 and at (186, 526) on layer 1.
        const float offset = layer * 56.0f;
        for (int r = 0; r < rows && placed < 150; ++r) {
            for (int c = 0; c < cols && placed < 150; ++c, ++placed) {
                Vec2 at{130.0f + offset + c * 116.0f, 470.0f + offset + r * 118.0f};
                // Picks which tiles are drawn unshaded by a fixed pattern, not by real overlap: in
                // row 0 these are columns 0, 3 and 6.
                bool top = layer == 3 || (r + c) % 3 == 0;
                if (art) {
                    list.commands.push_back(
                        Picture(sprites, "art/tile_face", at, {108, 116}, top ? Color::White() : covered));
                } else {
                    // A panel has the shade multiplied into its own colour, while a picture
                    // receives it as a tint.
                    list.commands.push_back(Panel(at, {108, 116}, top ? face : face * covered, 16, 4, 10));
                }
                list.commands.push_back(Picture(sprites, std::string("emoji/") + Pictures[placed % 20], at, {84, 80},
                                                top ? Color::White() : covered));
            }
        }
    }

    // The tray: a panel, seven slots and five tiles in it.
    list.commands.push_back(Panel({540, 250}, {1000, 170}, Color::FromRgb(0xb08a5e), 36, 6, 18));
    // Slot centres run from 144 to 936 in steps of 132, which centres the row on 540. Only the
    // first five slots get a tile, and s / 2 picks pictures 0, 0, 1, 1, 2: two pairs and a single.
    for (int s = 0; s < 7; ++s) {
        Vec2 at{144.0f + s * 132.0f, 250.0f};
        list.commands.push_back(Panel(at, {118, 128}, Color::FromRgb(0x8c6a45), 18, 0, 0));
        if (s < 5) {
            list.commands.push_back(Panel(at, {108, 116}, face, 16, 4, 6));
            list.commands.push_back(
                Picture(sprites, std::string("emoji/") + Pictures[s / 2], at, {84, 80}, Color::White()));
        }
    }

    // The HUD: a top bar with level, coins and lives, a progress bar, and three power-up buttons with badges.
    list.commands.push_back(Panel({540, 1830}, {1060, 150}, Color::FromRgb(0x7fa46a), 30, 6, 16));
    AddText(list, fonts, "Level 128", {400, 1810}, 56, true, Color::White());
    list.commands.push_back(Picture(sprites, "emoji/1fa99", {90, 1830}, {80, 80}, Color::White()));
    AddText(list, fonts, "12,450", {140, 1812}, 44, true, Color::White());
    list.commands.push_back(Picture(sprites, "emoji/2764", {900, 1830}, {80, 80}, Color::White()));
    AddText(list, fonts, "5", {950, 1812}, 44, true, Color::White());
    DrawCommand barBack = Panel({540, 1700}, {800, 40}, Color::FromRgb(0x5d4a36), 20, 0, 0);
    list.commands.push_back(barBack);
    DrawCommand barFill = Panel({540, 1700}, {800, 40}, Color::FromRgb(0xf2c14e), 20, 0, 0);
    // The fill has the same box as the bar's back and is cut horizontally to 0.6, so 480 of its
    // 800 units show.
    barFill.fill = Engine::FillParams{Engine::FillMethod::Horizontal, 0.6f, 0, true};
    list.commands.push_back(barFill);
    static const char* const Powers[] = {"1f9f2", "1f500", "21a9"};
    for (int p = 0; p < 3; ++p) {
        // The buttons stand at x = 300, 540 and 780, even about the middle of the canvas.
        Vec2 at{300.0f + p * 240.0f, 90.0f};
        if (art) {
            DrawCommand button = Picture(sprites, "art/button_orange", at, {180, 120}, Color::White());
            // Nine-slice drawing keeps the corners of the button art undistorted when it is
            // stretched to 180 x 120.
            button.nineSlice = true;
            list.commands.push_back(button);
        } else {
            list.commands.push_back(Panel(at, {180, 120}, Color::FromRgb(0xf4a259), 30, 6, 12));
        }
        list.commands.push_back(Picture(sprites, std::string("emoji/") + Powers[p], at, {80, 80}, Color::White()));
        // A radius of 27 on a 54-unit square makes the badge a circle. The digit is placed by its
        // origin, so its offset lies left of and below the badge's centre.
        list.commands.push_back(Panel(at + Vec2(70, 45), {54, 54}, Color::FromRgb(0xd1495b), 27, 3, 0));
        AddText(list, fonts, std::to_string(p + 1), at + Vec2(58, 30), 36, true, Color::White());
    }
}

// Median of `runs` full-frame clears and copies of a translucent picture: the plain cost of touching every pixel.
double ClearAndCopyMs(BenchSupport::FrameYardstick& yard, int width, int height, int runs = 15) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // The cast comes before the product, so the pixel count is worked out as a double. It asks
        // the yardstick for exactly one frame's worth of pixels.
        yard.Draw(static_cast<double>(width) * height);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    // With the default 15 runs this is the eighth smallest time, so a few slow runs do not shift
    // the result.
    return times[times.size() / 2];
}

// The frame at the window's default size and at the full canvas size, each beside its same-run yardstick.
void BM_DrawLevelFrame(benchmark::State& state) {
    const bool art = state.range(0) != 0;
    const int width = static_cast<int>(state.range(1));
    // Keeps the canvas's 9:16 shape: 540 gives 960 and 1080 gives 1920.
    const int height = width * 16 / 9;
    auto session = Frontend::SdlSession::Start(false);
    auto window = Frontend::Window::OpenOffscreen(width, height);
    if (!session || !window) {
        state.SkipWithError("no off-screen target");
        return;
    }
    // Declared outside the block below, so the registry outlives the graphics that refer to it.
    Engine::SpriteRegistry sprites;
    {
        Engine::Resources resources(QM_DEFAULT_CONTENT_DIR);
        resources.LoadArtCatalog(sprites);
        Frontend::Graphics graphics(window->Renderer(), sprites, QM_DEFAULT_CONTENT_DIR "/art");
        // The resolver holds resources by reference, which works because resources is declared
        // before graphics and so is destroyed after it. It puts the "art/" prefix back on the name
        // before the lookup.
        graphics.Art().SetResolver(
            [&resources](std::string_view name) { return resources.ArtImagePath("art/" + std::string(name)); });
        // Frames go to the same surface that the yardstick is given, so both costs are measured on
        // one target.
        graphics.Draw().SetDirectTarget(window->OffscreenSurface());
        Engine::DrawList list;
        BuildLevelFrame(list, sprites, graphics.Text(), art);
        graphics.Draw().Draw(list); // loads the pictures and glyphs once
        BenchSupport::FrameYardstick yard(window->Renderer(), window->OffscreenSurface(), width, height);
        if (!yard.Ready()) {
            state.SkipWithError("no yardstick picture");
            return;
        }
        // Worked out once, since the list does not change between iterations.
        const double covered = BenchSupport::FrameYardstick::CoveredPixels(list, width, height);
        BenchSupport::MeasureAgainst(state, [&] { graphics.Draw().Draw(list); }, yard, covered);
        state.counters["commands"] = static_cast<double>(list.commands.size());
        // Says how many times over the frame is painted: at 1080 x 1920, a covered count of
        // 4,147,200 would read as 2.
        state.counters["covered_frames"] = covered / (static_cast<double>(width) * height);
        state.counters["clear_copy_ms"] = ClearAndCopyMs(yard, width, height);
        // The frame measured, for a person to look at.
        graphics.Draw().Draw(list);
        // The name tells the four variants apart, for example bench_frontend_frame_art_1080.png
        // and bench_frontend_frame_540.png.
        window->SavePng(std::string(QM_BENCH_OUTPUT_DIR) + "/bench_frontend_frame" + (art ? "_art_" : "_") +
                        std::to_string(width) + ".png");
    }
    // The graphics went with the block above, so the window can now be released while the SDL
    // session is still alive.
    window.reset();
}
// Runs four cases, panels and art at both widths, with 40 iterations each. Manual time means the
// reported figure is the one handed to the state during the measurement, not the wall time of the
// whole loop, so the yardstick's draws need not count.
BENCHMARK(BM_DrawLevelFrame)
    ->ArgNames({"art", "width"})
    ->ArgsProduct({{0, 1}, {540, 1080}})
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
