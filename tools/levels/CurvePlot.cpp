/*
 * Draws the win rate of each level as a line chart and saves it as a PNG, using zlib alone for
 * compression and checksums. WriteCurvePlot maps levels and rates to pixels, paints on an
 * in-memory Canvas and has the canvas write itself out. Later drawing covers earlier drawing, so
 * the order is bands, grid, axes, curve and then markers. The rows must come in ascending level
 * order, because the first and last set the horizontal range.
 */
#include "tools/levels/LevelSimulator.h"

#include "engine/Log.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace QM::Tools {
namespace {

struct Rgb {
    uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w * h), fill) {}
    // Pixels outside the canvas are ignored. The other drawing methods end up here, so they need
    // no bounds checks of their own.
    void Set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) {
            px_[static_cast<size_t>(y * w_ + x)] = c;
        }
    }
    // Takes its corners in any order and includes both, so 0,0 to 2,2 fills 3 x 3 pixels.
    void Rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
                Set(x, y, c);
            }
        }
    }
    void Line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1) {
        // One step per pixel along the longer axis leaves no gaps. From 0,0 to 4,2 there are 4
        // steps and y runs 0, 0, 1, 1, 2. Equal ends give 0 steps, and the checks below then avoid
        // dividing by zero and draw a single dot.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (steps ? (x1 - x0) * i / steps : 0);
            const int y = y0 + (steps ? (y1 - y0) * i / steps : 0);
            // Halving is integer division, so thickness 1 draws single pixels and thickness 2
            // draws 3 x 3 blocks.
            Rect(x - thick / 2, y - thick / 2, x + thick / 2, y + thick / 2, c);
        }
    }
    // Digits, '%' and '-' from a 3 x 5 pixel font, scaled.
    void Text(int x, int y, const std::string& s, Rgb c, int scale = 3) {
        // A glyph is 15 characters read row by row, three to a row, where '1' is a filled cell.
        // Index 7 is column 1, row 2, which at scale 3 starts 3 pixels right and 6 down.
        static const char* glyphs[] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                       "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                       "111101111101111", "111101111001111"};
        for (char ch : s) {
            const char* g = nullptr;
            if (ch >= '0' && ch <= '9') {
                g = glyphs[ch - '0'];
            } else if (ch == '%') {
                g = "101001010100101";
            } else if (ch == '-') {
                g = "000000111000000";
            }
            if (g) {
                for (int i = 0; i < 15; ++i) {
                    if (g[i] == '1') {
                        Rect(x + (i % 3) * scale, y + (i / 3) * scale, x + (i % 3) * scale + scale - 1,
                             y + (i / 3) * scale + scale - 1, c);
                    }
                }
            }
            // Three columns plus one empty one. A character without a glyph still moves on,
            // leaving a blank.
            x += 4 * scale;
        }
    }
    bool WritePng(const std::filesystem::path& file) const {
        std::vector<uint8_t> raw;
        raw.reserve(static_cast<size_t>(h_ * (w_ * 3 + 1)));
        for (int y = 0; y < h_; ++y) {
            // PNG puts a filter byte before each row, and 0 means unfiltered. This is the extra 1
            // in the reserved size.
            raw.push_back(0);
            for (int x = 0; x < w_; ++x) {
                const Rgb& p = px_[static_cast<size_t>(y * w_ + x)];
                raw.insert(raw.end(), {p.r, p.g, p.b});
            }
        }
        // compress2 needs room for the worst case. It then sets size to the length really used,
        // and the buffer is cut to that.
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        std::vector<uint8_t> packed(size);
        if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
            return false;
        }
        packed.resize(size);
        // The explicit length gives exactly the 8 signature bytes.
        std::string png("\x89PNG\r\n\x1a\n", 8);
        // PNG stores its numbers with the highest byte first, whatever the machine's own order.
        auto be32 = [](std::string& out, uint32_t v) {
            for (int s = 24; s >= 0; s -= 8) {
                out.push_back(static_cast<char>((v >> s) & 0xff));
            }
        };
        // Appends one PNG chunk. The length counts the data alone, while the checksum covers the
        // four type letters and the data, so the two can't be taken from the same string.
        auto chunk = [&](const char* type, const std::string& data) {
            be32(png, static_cast<uint32_t>(data.size()));
            std::string body = std::string(type, 4) + data;
            png += body;
            be32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
        };
        std::string header;
        be32(header, static_cast<uint32_t>(w_));
        be32(header, static_cast<uint32_t>(h_));
        // Bit depth 8 and colour type 2 (RGB), then default compression, filtering and no
        // interlacing. The length must be given, because the zero bytes would otherwise end the
        // string early.
        header += std::string("\x08\x02\x00\x00\x00", 5);
        chunk("IHDR", header);
        chunk("IDAT", std::string(packed.begin(), packed.end()));
        chunk("IEND", "");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // A failed open also ends up here, since writing to a stream that did not open leaves it
        // in a failed state.
        return static_cast<bool>(out);
    }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

} // namespace

bool WriteCurvePlot(const std::vector<CurveRow>& rows, const std::filesystem::path& file) {
    if (rows.empty()) {
        Engine::Log::Error("[ERR][CURVE] No levels to plot");
        return false;
    }
    constexpr int W = 1200, H = 560, Left = 90, Right = 20, Top = 20, Bottom = 60;
    const Rgb white{255, 255, 255}, axis{60, 60, 60}, grid{225, 225, 225}, band{214, 236, 214}, curve{40, 90, 170},
        hard{205, 50, 50}, limit{240, 170, 120};
    Canvas c(W, H, white);
    const int32_t first = rows.front().level, last = rows.back().level;
    auto X = [&](double level) {
        // The plot area is 1200 - 90 - 20 = 1090 pixels wide. For levels 1 to 25, level 13 lands
        // at 90 + 12 / 24 * 1090 = 635. The lower bound of 1 keeps a single level from dividing by
        // zero.
        return Left + static_cast<int>(std::lround((level - first) / std::max(1, last - first) * (W - Left - Right)));
    };
    // Pixel rows count downwards, so the rate is turned over: 1.0 is at 20, and 0.3 is at 20 + 0.7
    // * 480 = 356.
    auto Y = [&](double rate) { return Top + static_cast<int>(std::lround((1.0 - rate) * (H - Top - Bottom))); };
    // The bands: 95 % and more for levels 1-10, 55-75 % past level 100, nothing below 30 %.
    c.Rect(X(std::max(first, 1)), Y(1.0), X(std::min(last, 10)), Y(0.95), band);
    if (last > 100) {
        c.Rect(X(std::max(first, 101)), Y(0.75), X(last), Y(0.55), band);
    }
    for (int p = 0; p <= 100; p += 10) {
        c.Line(Left, Y(p / 100.0), W - Right, Y(p / 100.0), grid);
        // Of the grid lines at steps of 10, those at 0, 50 and 100 get a label. Moving it up by 7
        // centres the 15 pixel high digits on the line.
        if (p % 25 == 0 || p % 50 == 0) {
            c.Text(10, Y(p / 100.0) - 7, std::to_string(p) + "%", axis);
        }
    }
    c.Line(Left, Y(0.30), W - Right, Y(0.30), limit, 2);
    for (int32_t l = first; l <= last; ++l) {
        if (l % 25 == 0 || l == first) {
            c.Line(X(l), Top, X(l), H - Bottom, grid);
            c.Text(X(l) - 10, H - Bottom + 14, std::to_string(l), axis);
        }
    }
    c.Line(Left, Top, Left, H - Bottom, axis, 2);
    c.Line(Left, H - Bottom, W - Right, H - Bottom, axis, 2);
    // Starts at the second row because a segment needs two ends. A single row gets just its
    // marker.
    for (size_t i = 1; i < rows.size(); ++i) {
        c.Line(X(rows[i - 1].level), Y(rows[i - 1].winRate), X(rows[i].level), Y(rows[i].winRate), curve, 2);
    }
    // Drawn after the whole curve, so that no segment hides the colour of a hard level.
    for (const CurveRow& r : rows) {
        const int x = X(r.level), y = Y(r.winRate);
        c.Rect(x - 2, y - 2, x + 2, y + 2, r.hard ? hard : curve);
    }
    if (!c.WritePng(file)) {
        Engine::Log::Error("[ERR][CURVE] Could not write " + file.string());
        return false;
    }
    return true;
}

} // namespace QM::Tools
