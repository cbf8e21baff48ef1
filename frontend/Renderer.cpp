/*
 * Turns one frame's draw list into SDL drawing, from canvas units to pixels through the letterbox.
 * Draw clears, groups neighbouring commands by mask and passes them on to DrawSolid, DrawSprite or
 * DrawText. On the software renderer the first two try a picture composed at the exact pixel size;
 * otherwise shapes become grids or fans that end in EmitQuad or in the triangle batch. The batch
 * holds back triangles for one texture, so whatever draws, changes the clip or changes the render
 * target outside it must call Flush first to keep the painting order.
 */
#include "frontend/Renderer.h"

#include "engine/Log.h"
#include "frontend/ArtLibrary.h"
#include "frontend/EmojiAtlas.h"
#include "frontend/SoftwareBlend.h"
#include "frontend/SpriteTexture.h"
#include "frontend/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Frontend {

namespace {

using Engine::Color;
using Engine::Vec2;

SDL_Color ToSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(Engine::Clamp01(v) * 255.0f)); };
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Pictures up to this many pixels are composed the first time they are drawn; larger ones only once their size
// has held for a frame, since composing them every frame of an animation would cost more than it saves.
constexpr int MaxCachedArea = 300 * 300;
// Nothing larger than this is composed (a full canvas at 1080 x 1920 is about 2.1 million pixels).
constexpr int MaxLargeArea = 2400 * 1400;

// Whole turns count as upright: remainder gives the distance to the nearest multiple of 360, so
// 359.9999 comes out as about -0.0001 and passes, while 180 does not.
bool Upright(float degrees) {
    return std::fabs(std::remainder(degrees, 360.0f)) < 1e-3f;
}

uint32_t Pack(SDL_Color c) {
    return (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) |
           c.b;
}

// Key fields step in quarter pixels, so lengths that differ by less may share one composed
// picture: 7.3 pixels becomes 29. The clamp to 65535 keeps the value in 16 bits, because callers
// pack two into one word.
uint32_t Quarter(float pixels) {
    return static_cast<uint32_t>(std::clamp(std::lround(pixels * 4.0f), 0l, 65535l));
}

// Adds 32768 so that negative offsets fit the same 16 bits: -2.5 pixels becomes 32758.
uint32_t SignedQuarter(float pixels) {
    return static_cast<uint32_t>(std::clamp(std::lround(pixels * 4.0f) + 32768l, 0l, 65535l));
}

float Interpolate(float x, float x0, float x1, float u0, float u1) {
    float span = x1 - x0;
    if (std::fabs(span) < 1e-6f) {
        return u0;
    }
    return u0 + (x - x0) / span * (u1 - u0);
}

constexpr std::string_view ArtPrefix = "art/";
constexpr std::string_view EmojiPrefix = "emoji/";

} // namespace

// Rotates about the pivot while y still points up, so positive angles turn counterclockwise on
// screen, and only then maps to pixels, where y points down.
SDL_FPoint Renderer::Transform::Apply(Vec2 canvas) const {
    Vec2 d = canvas - pivot;
    Vec2 r{pivot.x + d.x * cosR - d.y * sinR, pivot.y + d.x * sinR + d.y * cosR};
    Vec2 p = box.CanvasToPixel(r);
    return SDL_FPoint{p.x, p.y};
}

Renderer::Renderer(SDL_Renderer* renderer, Engine::SpriteRegistry& sprites, ArtLibrary& art, EmojiAtlas& emoji,
                   TextRenderer& text)
    : renderer_(renderer), sprites_(sprites), art_(art), emoji_(emoji), text_(text), shapes_(renderer),
      cache_(renderer) {
    box_ = CurrentBox();
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // On SDL's software renderer a one-to-one copy is far cheaper than scaling or triangles,
        // so this flag turns on the composed pictures in DrawSolid and DrawSprite.
        exactPixels_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    vertices_.reserve(4096);
    indices_.reserve(6144);
    // The capacity reserved here is also the limit WorthComposing checks, so both lists need it:
    // Draw swaps them every frame.
    largeSeen_.reserve(64);
    largeSeenNext_.reserve(64);
}

// Only an ARGB8888 surface is kept; null or any other format leaves direct_ null. The surface is
// not owned, so it has to outlive its use as the target or be replaced by another call.
void Renderer::SetDirectTarget(SDL_Surface* surface) {
    direct_ = surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
}

// Keeps a copy of the clip in clip_, because SoftwareBlend writes pixels itself and must be given
// the same limits SDL applies. Batched triangles take the clip in force when they are flushed, so
// flush before calling this.
void Renderer::SetClip(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    if (clip) {
        clip_ = *clip;
    } else {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        clip_ = SDL_Rect{0, 0, w, h};
    }
}

// Decides whether a picture is composed now or drawn from geometry this time. A 500 by 400
// picture, 200,000 pixels, is over MaxCachedArea: its key is noted in largeSeenNext_ and refused,
// and in the next frame it is found in largeSeen_ and composed. A size that changes every frame
// has a new key each time and never gets that far.
bool Renderer::WorthComposing(const PixelCache::Key& key, int width, int height) {
    const int64_t area = static_cast<int64_t>(width) * height;
    if (area <= MaxCachedArea || cache_.Contains(key)) {
        return true;
    }
    if (area > MaxLargeArea) {
        return false;
    }
    if (std::find(largeSeen_.begin(), largeSeen_.end(), key) != largeSeen_.end()) {
        return true;
    }
    if (largeSeenNext_.size() < largeSeenNext_.capacity()) {
        largeSeenNext_.push_back(key);
    }
    return false;
}

// Flushes first so that triangles batched earlier stay underneath. The direct path takes its size
// from source alone, so source and destination must be equally large, as both callers make them.
void Renderer::DrawPicture(CachedPicture& picture, const SDL_Rect& source, const SDL_Rect& destination,
                           uint8_t alpha) {
    Flush();
    if (Direct()) {
        SDL_RenderFlush(renderer_); // what SDL still holds goes first
        SoftwareBlend::Picture(picture, source, direct_, destination.x, destination.y, clip_, alpha);
        return;
    }
    SDL_Texture* texture = picture.Texture(renderer_);
    if (!texture) {
        return;
    }
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_RenderCopy(renderer_, texture, &source, &destination);
}

Renderer::~Renderer() {
    if (maskTarget_) {
        SDL_DestroyTexture(maskTarget_);
    }
    if (maskResult_) {
        SDL_DestroyTexture(maskResult_);
    }
}

Letterbox Renderer::CurrentBox() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::Fit(w, h);
}

// Finds the texture for a sprite id by the prefix of its name and remembers the answer, null
// included, so a failed lookup is not repeated every frame. As a result, art that turns up later
// is not noticed for an id already asked for. Ids registered later simply grow the tables.
const SpriteTexture* Renderer::Resolve(Engine::SpriteId id) {
    if (id < 0) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(id);
    if (index >= resolved_.size()) {
        size_t size = std::max(index + 1, sprites_.Count());
        resolved_.resize(size, nullptr);
        resolvedKnown_.resize(size, 0);
    }
    if (resolvedKnown_[index]) {
        return resolved_[index];
    }
    resolvedKnown_[index] = 1;
    Engine::SpriteInfo* info = sprites_.MutableInfo(id);
    if (!info) {
        return nullptr;
    }
    std::string_view name = info->name;
    const SpriteTexture* texture = nullptr;
    if (name.starts_with(ArtPrefix)) {
        texture = art_.Get(name.substr(ArtPrefix.size()));
    } else if (name.starts_with(EmojiPrefix)) {
        texture = emoji_.Get(name.substr(EmojiPrefix.size()));
    } else {
        Engine::Log::Error("[ERR][RENDER] sprite '" + info->name + "' is neither art/ nor emoji/");
    }
    // A sprite registered without a size takes the picture's, which the nine-slice code then uses
    // to turn borders into texture coordinates.
    if (texture && (info->pixelSize.x <= 0.0f || info->pixelSize.y <= 0.0f)) {
        info->pixelSize = Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    }
    resolved_[index] = texture;
    return texture;
}

Renderer::Transform Renderer::MakeTransform(Vec2 pivot, float rotationDegrees) const {
    Transform xf;
    xf.pivot = pivot;
    xf.box = box_;
    if (rotationDegrees != 0.0f) {
        float r = rotationDegrees * Engine::Deg2Rad;
        xf.cosR = std::cos(r);
        xf.sinR = std::sin(r);
    }
    return xf;
}

SDL_Rect Renderer::PixelRect(const Engine::Rect& r) const {
    Vec2 topLeft = box_.CanvasToPixel({r.x, r.y + r.height});
    Vec2 bottomRight = box_.CanvasToPixel({r.x + r.width, r.y});
    int x0 = static_cast<int>(std::floor(topLeft.x));
    int y0 = static_cast<int>(std::floor(topLeft.y));
    int x1 = static_cast<int>(std::ceil(bottomRight.x));
    int y1 = static_cast<int>(std::ceil(bottomRight.y));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Starts a new batch when the texture changes; null stands for plain colour. Call it before taking
// vertices_.size() as an index base, since the flush empties the vertices.
void Renderer::Use(SDL_Texture* texture) {
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
}

// Submits the waiting triangles. EmitQuad leaves its tint on textures it copies, so colour and
// alpha are put back to full here and the vertex colours alone decide.
void Renderer::Flush() {
    if (!indices_.empty()) {
        if (batchTexture_) {
            SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture_, 255);
        }
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

// Corners and uvs run bottom-left, bottom-right, top-right, top-left as seen on the canvas, so in
// an upright quad corner 0 has a larger pixel y than corner 3.
void Renderer::EmitQuad(SDL_Texture* texture, const SDL_FPoint* corners, const SDL_FPoint* uvs, SDL_Color color) {
    // An upright quad goes through the renderer's rectangle copy, which the software renderer blits far faster
    // than it fills triangles.
    constexpr float Eps = 1e-3f;
    // Sides must be level and the quad neither mirrored nor turned by half, since a rectangle copy
    // would lose that; such quads go to the triangles.
    const bool upright = std::fabs(corners[0].y - corners[1].y) < Eps && std::fabs(corners[2].y - corners[3].y) < Eps &&
                         std::fabs(corners[1].x - corners[2].x) < Eps && std::fabs(corners[0].x - corners[3].x) < Eps &&
                         corners[1].x > corners[0].x && corners[0].y > corners[3].y;
    if (upright) {
        Flush();
        const SDL_FRect dst{corners[0].x, corners[3].y, corners[1].x - corners[0].x, corners[0].y - corners[3].y};
        if (!texture) {
            if (color.a < 255 && Direct()) {
                // SDL's software renderer takes a float rectangle's whole pixels by truncation.
                SDL_RenderFlush(renderer_);
                // Truncates in the same way so that the direct fill covers the same pixels: x =
                // 10.7 and width 0.4 become pixel 10 and width 1.
                const SDL_Rect rect{static_cast<int>(dst.x), static_cast<int>(dst.y),
                                    std::max(1, static_cast<int>(dst.w)), std::max(1, static_cast<int>(dst.h))};
                SoftwareBlend::Fill(direct_, rect, clip_, color);
                return;
            }
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            if (color.a == 255) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRectF(renderer_, &dst);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            } else {
                SDL_RenderFillRectF(renderer_, &dst);
            }
            return;
        }
        int tw = 0;
        int th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // Turns texture coordinates into a whole-texel source rectangle of at least one texel. The
        // centre column of a 17-texel disc, 8/17 to 9/17, becomes x = 8, width 1.
        const float u0 = std::min(uvs[0].x, uvs[1].x) * tw;
        const float u1 = std::max(uvs[0].x, uvs[1].x) * tw;
        const float v0 = std::min(uvs[0].y, uvs[3].y) * th;
        const float v1 = std::max(uvs[0].y, uvs[3].y) * th;
        SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)), 0, 0};
        src.w = std::max(1, static_cast<int>(std::lround(u1)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(v1)) - src.y);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    Use(texture);
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(SDL_Vertex{corners[i], color, uvs[i]});
    }
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : quad) {
        indices_.push_back(base + i);
    }
}

// Draws the cells between nx by ny grid lines, given relative to center with y up, and cuts them
// to clip. Four lines each way make a nine-slice, and only then does middle apply; two lines each
// way make one plain quad.
void Renderer::EmitGrid(SDL_Texture* texture, const float* xs, const float* us, int nx, const float* ys,
                        const float* vs, int ny, const LocalClip& clip, Vec2 center, const Transform& xf,
                        SDL_Color color, Middle middle) {
    const bool sliced = nx == 4 && ny == 4;
    for (int j = 0; j + 1 < ny; ++j) {
        float y0 = std::max(ys[j], clip.y0);
        float y1 = std::min(ys[j + 1], clip.y1);
        if (y1 <= y0) {
            continue;
        }
        // Cutting a cell also cuts its texture span, so a partial fill reveals the picture rather
        // than squeezing it: a cell from 0 to 10 with u from 0 to 1, clipped at 4, ends at u =
        // 0.4.
        float v0 = Interpolate(y0, ys[j], ys[j + 1], vs[j], vs[j + 1]);
        float v1 = Interpolate(y1, ys[j], ys[j + 1], vs[j], vs[j + 1]);
        for (int i = 0; i + 1 < nx; ++i) {
            const bool isMiddle = sliced && i == 1 && j == 1;
            if (isMiddle && middle == Middle::Skip) {
                continue;
            }
            float x0 = std::max(xs[i], clip.x0);
            float x1 = std::min(xs[i + 1], clip.x1);
            if (x1 <= x0) {
                continue;
            }
            float u0 = Interpolate(x0, xs[i], xs[i + 1], us[i], us[i + 1]);
            float u1 = Interpolate(x1, xs[i], xs[i + 1], us[i], us[i + 1]);
            SDL_FPoint corners[4] = {xf.Apply(center + Vec2(x0, y0)), xf.Apply(center + Vec2(x1, y0)),
                                     xf.Apply(center + Vec2(x1, y1)), xf.Apply(center + Vec2(x0, y1))};
            SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            EmitQuad(isMiddle && middle == Middle::Solid ? nullptr : texture, corners, uvs, color);
        }
    }
}

// Builds a rounded rectangle from a disc texture cut into nine: the four quarters are the corners,
// and the single centre row and column stretch between them.
void Renderer::EmitRounded(Vec2 center, Vec2 size, float radius, const LocalClip& clip, const Transform& xf,
                           SDL_Color color, Middle middle) {
    const float hw = size.x * 0.5f;
    const float hh = size.y * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) {
        return;
    }
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    // Disc textures are asked for in whole pixel radii, so the radius is rounded and capped at
    // MaxRadius; below half a pixel the corners are square and a plain quad is enough.
    int radiusPx = static_cast<int>(std::lround(radius * box_.scale));
    radiusPx = std::min(radiusPx, ShapeTextures::MaxRadius);
    if (radiusPx < 1) {
        const float xs[2] = {-hw, hw};
        const float ys[2] = {-hh, hh};
        const float uv[2] = {0.0f, 1.0f};
        EmitGrid(nullptr, xs, uv, 2, ys, uv, 2, clip, center, xf, color);
        return;
    }
    // Converted back to canvas units so that one texel of a corner falls on about one pixel. For
    // radiusPx 8 the texture is 17 wide, and lo = 8/17 and hi = 9/17 enclose its centre texel.
    const float r = std::min(radiusPx / box_.scale, std::min(hw, hh));
    const float texSize = 2.0f * radiusPx + 1.0f;
    const float lo = radiusPx / texSize;
    const float hi = (radiusPx + 1.0f) / texSize;
    const float xs[4] = {-hw, -hw + r, hw - r, hw};
    const float us[4] = {0.0f, lo, hi, 1.0f};
    const float ys[4] = {-hh, -hh + r, hh - r, hh};
    const float vs[4] = {1.0f, hi, lo, 0.0f};
    EmitGrid(shapes_.Disc(radiusPx), xs, us, 4, ys, vs, 4, clip, center, xf, color, middle);
}

// Draws a pie-shaped part of the rectangle as a triangle fan about its centre; a null texture
// gives plain colour.
void Renderer::EmitRadial(SDL_Texture* texture, Vec2 center, Vec2 size, const Engine::FillParams& fill,
                          const Transform& xf, SDL_Color color) {
    const float amount = Engine::Clamp01(fill.amount);
    if (amount <= 0.0f) {
        return;
    }
    const float hw = size.x * 0.5f;
    const float hh = size.y * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) {
        return;
    }
    // Angles grow counterclockwise from the right, so origins 0 to 3 start at the bottom, right,
    // top and left.
    static constexpr float StartAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = StartAngles[std::clamp(fill.origin, 0, 3)];
    const float direction = fill.clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;

    // Between two corners the rim is one straight edge, so the fan needs only the ends and the corners crossed.
    float offsets[6];
    int count = 0;
    offsets[count++] = 0.0f;
    // For a square c is 45, so the corners lie at 45, 135, 225 and 315 degrees. A clockwise
    // quarter from the top has start 90 and sweep 90; just the corner at 45 lies inside it, so the
    // offsets become 0, 45, 90.
    const float c = std::atan2(hh, hw) * Engine::Rad2Deg;
    const float corners[4] = {c, 180.0f - c, 180.0f + c, 360.0f - c};
    float crossed[4];
    int crossedCount = 0;
    for (float corner : corners) {
        float o = std::fmod((corner - start) * direction, 360.0f);
        if (o < 0.0f) {
            o += 360.0f;
        }
        // Corners that fall on either end are left out, as they would add a triangle without area;
        // the rest are inserted in rising order, which the fan needs.
        if (o > 1e-4f && o < sweep - 1e-4f) {
            int k = crossedCount++;
            while (k > 0 && crossed[k - 1] > o) {
                crossed[k] = crossed[k - 1];
                --k;
            }
            crossed[k] = o;
        }
    }
    for (int i = 0; i < crossedCount; ++i) {
        offsets[count++] = crossed[i];
    }
    offsets[count++] = sweep;

    // Follows the ray at this angle to the nearer of the vertical and horizontal sides; a ray
    // parallel to a side never meets it and gets the largest float.
    auto rim = [&](float offset) {
        float a = (start + direction * offset) * Engine::Deg2Rad;
        float cx = std::cos(a);
        float sy = std::sin(a);
        float tx = std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : std::numeric_limits<float>::max();
        float ty = std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : std::numeric_limits<float>::max();
        float t = std::min(tx, ty);
        return Vec2(cx * t, sy * t);
    };
    auto vertex = [&](Vec2 local) {
        SDL_FPoint uv{(local.x + hw) / size.x, (hh - local.y) / size.y};
        return SDL_Vertex{xf.Apply(center + local), color, uv};
    };

    Use(texture);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(vertex(Vec2(0.0f, 0.0f)));
    for (int i = 0; i < count; ++i) {
        vertices_.push_back(vertex(rim(offsets[i])));
    }
    for (int i = 0; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + i);
        indices_.push_back(base + 2 + i);
    }
}

// The part of the quad a straight fill leaves visible, relative to its centre; origin 1 starts
// from the right or top, any other from the left or bottom. For width 200 and amount 0.25, origin
// 0 gives x from -100 to -50 and origin 1 from 50 to 100. Other fill methods get the full quad.
Renderer::LocalClip Renderer::FillClip(const Engine::FillParams& fill, Vec2 size) {
    const float hw = size.x * 0.5f;
    const float hh = size.y * 0.5f;
    LocalClip clip{-hw, -hh, hw, hh};
    const float a = Engine::Clamp01(fill.amount);
    if (fill.method == Engine::FillMethod::Horizontal) {
        if (fill.origin == 1) {
            clip.x0 = hw - a * size.x;
        } else {
            clip.x1 = -hw + a * size.x;
        }
    } else if (fill.method == Engine::FillMethod::Vertical) {
        if (fill.origin == 1) {
            clip.y0 = hh - a * size.y;
        } else {
            clip.y1 = -hh + a * size.y;
        }
    }
    return clip;
}

// Draws one frame. The box is read again each time, so a resized window needs no other notice, and
// the state is set up in order: cache frame, clip, bars, background, then the blending and the
// canvas clip that drawing commands rely on.
void Renderer::Draw(const Engine::DrawList& list) {
    box_ = CurrentBox();
    cache_.NextFrame();
    largeSeen_.swap(largeSeenNext_);
    largeSeenNext_.clear();
    compositing_ = false;
    canvasClip_ =
        SDL_Rect{static_cast<int>(std::lround(box_.PixelLeft())), static_cast<int>(std::lround(box_.PixelTop())),
                 static_cast<int>(std::lround(box_.PixelWidth())), static_cast<int>(std::lround(box_.PixelHeight()))};
    SetClip(nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Each pixel is filled once: the bars beside the canvas, then the canvas unless the first command covers it
    // with an opaque backdrop.
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Color bar = ToSdl(barColor_);
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
    const SDL_Rect& c = canvasClip_;
    // An output of 1000 by 960 has scale 0.5 and offset 230, so the left and right bars are 230
    // wide and the top and bottom ones have no height and are skipped.
    const SDL_Rect bars[4] = {{0, 0, outW, c.y},
                              {0, c.y + c.h, outW, outH - (c.y + c.h)},
                              {0, c.y, c.x, c.h},
                              {c.x + c.w, c.y, outW - (c.x + c.w), c.h}};
    for (const SDL_Rect& b : bars) {
        if (b.w > 0 && b.h > 0) {
            SDL_RenderFillRect(renderer_, &b);
        }
    }
    bool backdrop = false;
    if (!list.commands.empty()) {
        const Engine::DrawCommand& first = list.commands.front();
        // The clear may be skipped only if the first command paints the whole canvas with full
        // alpha, so whatever could leave a gap rules it out: a mask, a sprite, rounding, rotation,
        // a partial fill or a visible outline.
        backdrop = first.kind != Engine::DrawKind::Text && first.sprite == Engine::NoSprite && first.mask < 0 &&
                   first.color.a >= 1.0f && first.cornerRadius <= 0.0f && Upright(first.rotation) &&
                   (first.fill.method == Engine::FillMethod::None || first.fill.amount >= 1.0f) &&
                   (first.outlineWidth <= 0.0f || first.outlineColor.a <= 0.0f) &&
                   first.center.x - first.size.x * 0.5f <= 0.0f && first.center.x + first.size.x * 0.5f >= CanvasWidth &&
                   first.center.y - first.size.y * 0.5f <= 0.0f && first.center.y + first.size.y * 0.5f >= CanvasHeight;
    }
    if (!backdrop) {
        const SDL_Color clear = ToSdl(list.clearColor);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(renderer_, &canvasClip_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SetClip(&canvasClip_);

    size_t i = 0;
    const size_t n = list.commands.size();
    while (i < n) {
        const int mask = list.commands[i].mask;
        // Neighbours with the same mask are drawn together, without changing the order: masks -1,
        // -1, 0, 0, -1 give three ranges. An index outside list.masks draws its range unmasked.
        size_t end = i + 1;
        while (end < n && list.commands[end].mask == mask) {
            ++end;
        }
        if (mask >= 0 && static_cast<size_t>(mask) < list.masks.size()) {
            DrawMaskedRange(list, list.masks[mask], i, end);
        } else {
            DrawRange(list, i, end);
        }
        i = end;
    }
    Flush();
    SetClip(nullptr);
}

void Renderer::DrawRange(const Engine::DrawList& list, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        DrawCommand(list, list.commands[i]);
    }
}

void Renderer::DrawCommand(const Engine::DrawList& list, const Engine::DrawCommand& cmd) {
    if (cmd.kind == Engine::DrawKind::Text) {
        DrawText(list, cmd);
    } else if (cmd.sprite == Engine::NoSprite) {
        DrawSolid(cmd);
    } else {
        DrawSprite(cmd);
    }
}

// Draws a plain panel back to front: shadow, outline, face. The cached picture holds all three, so
// when DrawCachedPanel answers true nothing is left to do.
void Renderer::DrawSolid(const Engine::DrawCommand& cmd) {
    const Vec2 size = cmd.size;
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    if (exactPixels_ && Upright(cmd.rotation) &&
        (cmd.fill.method == Engine::FillMethod::None || cmd.fill.amount >= 1.0f) && DrawCachedPanel(cmd)) {
        return;
    }
    const float radius = std::clamp(cmd.cornerRadius, 0.0f, std::min(size.x, size.y) * 0.5f);
    const bool unfilled = cmd.fill.method == Engine::FillMethod::None || cmd.fill.amount >= 1.0f;
    const bool opaqueFace = cmd.color.a >= 1.0f && unfilled;
    // A partly filled quad casts no shadow: the shadow of the whole quad would show where nothing is drawn.
    if (unfilled && cmd.shadowSoftness > 0.0f && cmd.shadowColor.a > 0.0f && cmd.color.a > 0.0f) {
        const float blur = cmd.shadowSoftness;
        // The shadow reaches one blur beyond the quad on each side, so its corner cells are radius
        // plus blur wide: radius 12 and blur 20 give 32.
        const float corner = radius + blur;
        const Vec2 center = cmd.center + cmd.shadowOffset;
        // The shadow turns about its own moved centre, so its offset keeps its direction on screen
        // when the quad rotates.
        const Transform xf = MakeTransform(center, cmd.rotation);
        const float hw = size.x * 0.5f + blur;
        const float hh = size.y * 0.5f + blur;
        const float texSize = 2.0f * ShapeTextures::ShadowRadius + 1.0f;
        const float lo = ShapeTextures::ShadowRadius / texSize;
        const float hi = (ShapeTextures::ShadowRadius + 1.0f) / texSize;
        const float xs[4] = {-hw, -hw + corner, hw - corner, hw};
        const float us[4] = {0.0f, lo, hi, 1.0f};
        const float ys[4] = {-hh, -hh + corner, hh - corner, hh};
        const float vs[4] = {1.0f, hi, lo, 0.0f};
        const LocalClip all{-hw, -hh, hw, hh};
        Color shadow = cmd.shadowColor;
        shadow.a *= cmd.color.a;
        // The shadow's middle lies under an opaque face unless the offset moves it past the rounded corners.
        const bool hidden = opaqueFace && cmd.shadowOffset.Length() <= radius;
        EmitGrid(shapes_.SoftDisc(radius / corner), xs, us, 4, ys, vs, 4, all, center, xf, ToSdl(shadow),
                 hidden ? Middle::Skip : Middle::Texture);
    }
    const Transform xf = MakeTransform(cmd.center, cmd.rotation);
    if (cmd.fill.method == Engine::FillMethod::Radial360 && cmd.fill.amount < 1.0f) {
        EmitRadial(nullptr, cmd.center, size, cmd.fill, xf, ToSdl(cmd.color));
        return;
    }
    // One clip, measured on the full size, cuts both outline and face, so a partial fill ends on
    // the same line in both.
    const LocalClip clip = FillClip(cmd.fill, size);
    Vec2 inner = size;
    float innerRadius = radius;
    // The outline is a full shape with the smaller face drawn over it: 200 by 100 with radius 12
    // and width 4 leaves a face of 192 by 92 with radius 8. Its middle can be skipped when an
    // opaque face covers it, which holds if the middle begins at least w in from the edge.
    if (cmd.outlineWidth > 0.0f && cmd.outlineColor.a > 0.0f) {
        Color outline = cmd.outlineColor;
        outline.a *= cmd.color.a;
        const float w = std::min(cmd.outlineWidth, std::min(size.x, size.y) * 0.5f);
        EmitRounded(cmd.center, size, radius, clip, xf, ToSdl(outline),
                    opaqueFace && radius >= w ? Middle::Skip : Middle::Solid);
        inner = Vec2(size.x - 2.0f * w, size.y - 2.0f * w);
        innerRadius = std::max(0.0f, radius - w);
    }
    if (cmd.color.a > 0.0f) {
        EmitRounded(cmd.center, inner, innerRadius, clip, xf, ToSdl(cmd.color));
    }
}

void Renderer::DrawSprite(const Engine::DrawCommand& cmd) {
    const SpriteTexture* st = Resolve(cmd.sprite);
    if (!st || cmd.color.a <= 0.0f || cmd.size.x <= 0.0f || cmd.size.y <= 0.0f) {
        return;
    }
    const Engine::SpriteInfo* info = sprites_.Info(cmd.sprite);
    // A partial radial fill cannot be cut from a composed picture by a rectangle, so it goes
    // straight to the fan.
    if (exactPixels_ && Upright(cmd.rotation) &&
        !(cmd.fill.method == Engine::FillMethod::Radial360 && cmd.fill.amount < 1.0f) &&
        DrawCachedSprite(cmd, *st, info)) {
        return;
    }
    const Vec2 size = cmd.size;
    SDL_Texture* texture = st->Pick(size.x * box_.scale, size.y * box_.scale);
    const Transform xf = MakeTransform(cmd.center, cmd.rotation);
    const SDL_Color color = ToSdl(cmd.color);
    if (cmd.fill.method == Engine::FillMethod::Radial360 && cmd.fill.amount < 1.0f) {
        EmitRadial(texture, cmd.center, size, cmd.fill, xf, color);
        return;
    }
    const LocalClip clip = FillClip(cmd.fill, size);
    const float hw = size.x * 0.5f;
    const float hh = size.y * 0.5f;
    if (cmd.nineSlice && info && info->HasBorder()) {
        const float tw = info->pixelSize.x > 0.0f ? info->pixelSize.x : static_cast<float>(st->Width());
        const float th = info->pixelSize.y > 0.0f ? info->pixelSize.y : static_cast<float>(st->Height());
        // Borders keep their size in canvas units unless the quad is too small to hold both.
        float kx =
            info->borderLeft + info->borderRight > size.x ? size.x / (info->borderLeft + info->borderRight) : 1.0f;
        float ky =
            info->borderBottom + info->borderTop > size.y ? size.y / (info->borderBottom + info->borderTop) : 1.0f;
        // With borders of 30 and 30 on a quad 40 wide, kx is 40/60 and each border shrinks to 20,
        // so the inner lines meet and the middle has no width. The texture coordinates keep the
        // full borders, so the corners are squeezed, not cropped.
        const float xs[4] = {-hw, -hw + info->borderLeft * kx, hw - info->borderRight * kx, hw};
        const float us[4] = {0.0f, info->borderLeft / tw, 1.0f - info->borderRight / tw, 1.0f};
        const float ys[4] = {-hh, -hh + info->borderBottom * ky, hh - info->borderTop * ky, hh};
        const float vs[4] = {1.0f, 1.0f - info->borderBottom / th, info->borderTop / th, 0.0f};
        EmitGrid(texture, xs, us, 4, ys, vs, 4, clip, cmd.center, xf, color);
        return;
    }
    const float xs[2] = {-hw, hw};
    const float us[2] = {0.0f, 1.0f};
    const float ys[2] = {-hh, hh};
    const float vs[2] = {1.0f, 0.0f};
    EmitGrid(texture, xs, us, 2, ys, vs, 2, clip, cmd.center, xf, color);
}

// Draws the panel from a picture composed with shadow, outline and face. True means the command is
// finished, even if it rounds to no pixels; false sends DrawSolid on to geometry.
bool Renderer::DrawCachedPanel(const Engine::DrawCommand& cmd) {
    if (cmd.color.a <= 0.0f) {
        return false;
    }
    // Composed opaque and faded as a whole by the command's alpha, so a fade does not compose it again.
    const SDL_Color face = ToSdl(cmd.color.WithAlpha(1.0f));
    const bool shadow = cmd.shadowSoftness > 0.0f && cmd.shadowColor.a > 0.0f;
    const bool outline = cmd.outlineWidth > 0.0f && cmd.outlineColor.a > 0.0f;
    const int w = static_cast<int>(std::lround(cmd.size.x * box_.scale));
    const int h = static_cast<int>(std::lround(cmd.size.y * box_.scale));
    if (w < 1 || h < 1) {
        return true;
    }
    const float blur = shadow ? cmd.shadowSoftness * box_.scale : 0.0f;
    const float offX = shadow ? cmd.shadowOffset.x * box_.scale : 0.0f;
    const float offY = shadow ? -cmd.shadowOffset.y * box_.scale : 0.0f;
    // The texture spans the quad and its shadow: the blur around the shadow's rectangle, moved by its offset.
    auto side = [&](float grow) { return shadow ? std::max(0, static_cast<int>(std::ceil(blur + grow))) + 1 : 0; };
    // Margins grow on the side the shadow moves to: blur 6 with offX 2 gives ceil(4) + 1 = 5 on
    // the left and ceil(8) + 1 = 9 on the right.
    const int left = side(-offX);
    const int right = side(offX);
    const int top = side(-offY);
    const int bottom = side(offY);
    const int tw = w + left + right;
    const int th = h + top + bottom;
    const float radius = std::clamp(cmd.cornerRadius, 0.0f, std::min(cmd.size.x, cmd.size.y) * 0.5f) * box_.scale;
    const float outlinePx = outline ? cmd.outlineWidth * box_.scale : 0.0f;
    const SDL_Color outlineColor = outline ? ToSdl(cmd.outlineColor) : SDL_Color{0, 0, 0, 0};
    const SDL_Color shadowColor = shadow ? ToSdl(cmd.shadowColor) : SDL_Color{0, 0, 0, 0};
    // The key must cover whatever the painting below depends on, or two different panels would
    // share a picture. Its first word, 1, keeps panels apart from sprites, which use 2; the
    // command's alpha is left out because it is applied when drawing.
    const PixelCache::Key key{1u,
                              static_cast<uint32_t>(tw) | (static_cast<uint32_t>(th) << 16),
                              Quarter(radius) | (Quarter(outlinePx) << 16),
                              Quarter(blur),
                              SignedQuarter(offX) | (SignedQuarter(offY) << 16),
                              Pack(face),
                              Pack(outlineColor),
                              Pack(shadowColor)};
    if (!WorthComposing(key, tw, th)) {
        return false;
    }
    CachedPicture* picture = cache_.Get(key, tw, th, [&](SDL_Surface* surface) {
        PanelShape shape;
        shape.centerX = left + w * 0.5f;
        shape.centerY = top + h * 0.5f;
        shape.halfWidth = w * 0.5f;
        shape.halfHeight = h * 0.5f;
        shape.radius = radius;
        shape.outline = outlinePx;
        shape.shadowBlur = blur;
        shape.shadowOffsetX = offX;
        shape.shadowOffsetY = offY;
        shape.fill = face;
        shape.outlineColor = outlineColor;
        shape.shadowColor = shadowColor;
        PaintPanel(surface, shape);
    });
    if (!picture) {
        return false;
    }
    const Vec2 c = box_.CanvasToPixel(cmd.center);
    const SDL_Rect dst{static_cast<int>(std::lround(c.x - w * 0.5f)) - left,
                       static_cast<int>(std::lround(c.y - h * 0.5f)) - top, tw, th};
    DrawPicture(*picture, SDL_Rect{0, 0, tw, th}, dst, ToSdl(cmd.color).a);
    return true;
}

// Works like DrawCachedPanel for sprites: false when there are no pixels to resample or the size
// is not worth composing yet. The fill is not part of the key, because a partial fill is cut out
// of the finished picture below.
bool Renderer::DrawCachedSprite(const Engine::DrawCommand& cmd, const SpriteTexture& st,
                                const Engine::SpriteInfo* info) {
    SDL_Surface* pixels = st.Pixels();
    if (!pixels) {
        return false;
    }
    const int w = static_cast<int>(std::lround(cmd.size.x * box_.scale));
    const int h = static_cast<int>(std::lround(cmd.size.y * box_.scale));
    if (w < 1 || h < 1) {
        return true;
    }
    const bool sliced = cmd.nineSlice && info && info->HasBorder();
    const SDL_Color tint = ToSdl(cmd.color);
    const PixelCache::Key key{2u,
                              static_cast<uint32_t>(cmd.sprite),
                              static_cast<uint32_t>(w) | (static_cast<uint32_t>(h) << 16),
                              Pack(SDL_Color{tint.r, tint.g, tint.b, 255}),
                              sliced ? 1u : 0u,
                              0u,
                              0u,
                              0u};
    if (!WorthComposing(key, w, h)) {
        return false;
    }
    CachedPicture* picture = cache_.Get(key, w, h, [&](SDL_Surface* surface) {
        const SDL_Color rgb{tint.r, tint.g, tint.b, 255};
        if (!sliced) {
            ResampleInto(pixels, 0.0f, 0.0f, static_cast<float>(pixels->w), static_cast<float>(pixels->h), surface, 0,
                         0, w, h, rgb);
            return;
        }
        // Borders are canvas units on screen and sprite pixels in the picture.
        const float pw = info->pixelSize.x > 0.0f ? info->pixelSize.x : static_cast<float>(pixels->w);
        const float ph = info->pixelSize.y > 0.0f ? info->pixelSize.y : static_cast<float>(pixels->h);
        // The loaded picture may differ in size from the sprite: 100 pixels for a sprite 200 wide
        // gives 0.5, so a border of 30 takes 15 pixels of it.
        const float texelsX = pixels->w / pw;
        const float texelsY = pixels->h / ph;
        const float kx = info->borderLeft + info->borderRight > cmd.size.x
                             ? cmd.size.x / (info->borderLeft + info->borderRight)
                             : 1.0f;
        const float ky = info->borderBottom + info->borderTop > cmd.size.y
                             ? cmd.size.y / (info->borderBottom + info->borderTop)
                             : 1.0f;
        const int dl = static_cast<int>(std::lround(info->borderLeft * kx * box_.scale));
        const int dr = static_cast<int>(std::lround(info->borderRight * kx * box_.scale));
        const int dt = static_cast<int>(std::lround(info->borderTop * ky * box_.scale));
        const int db = static_cast<int>(std::lround(info->borderBottom * ky * box_.scale));
        // Rounding can make the borders overlap: with w = 5 and both at 3, the second line would
        // fall at 2, so it is held at 3. The middle is then empty and ResampleInto skips it.
        const int dxs[4] = {0, dl, std::max(dl, w - dr), w};
        const int dys[4] = {0, dt, std::max(dt, h - db), h};
        const float sxs[4] = {0.0f, info->borderLeft * texelsX, pixels->w - info->borderRight * texelsX,
                              static_cast<float>(pixels->w)};
        const float sys[4] = {0.0f, info->borderTop * texelsY, pixels->h - info->borderBottom * texelsY,
                              static_cast<float>(pixels->h)};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                ResampleInto(pixels, sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j], surface, dxs[i], dys[j],
                             dxs[i + 1] - dxs[i], dys[j + 1] - dys[j], rgb);
            }
        }
    });
    if (!picture) {
        return false;
    }
    const Vec2 c = box_.CanvasToPixel(cmd.center);
    SDL_Rect dst{static_cast<int>(std::lround(c.x - w * 0.5f)), static_cast<int>(std::lround(c.y - h * 0.5f)), w, h};
    SDL_Rect src{0, 0, w, h};
    const float amount = Engine::Clamp01(cmd.fill.amount);
    if (cmd.fill.method == Engine::FillMethod::Horizontal) {
        const int visible = static_cast<int>(std::lround(amount * w));
        if (cmd.fill.origin == 1) {
            src.x = w - visible;
            dst.x += w - visible;
        }
        src.w = dst.w = visible;
    } else if (cmd.fill.method == Engine::FillMethod::Vertical) {
        const int visible = static_cast<int>(std::lround(amount * h));
        // Rows count down from the top, so a fill from the bottom starts lower: h = 100 and amount
        // 0.3 show 30 rows, from src.y = 70. Source and destination shift together, so the picture
        // stays in place.
        if (cmd.fill.origin != 1) {
            src.y = h - visible;
            dst.y += h - visible;
        }
        src.h = dst.h = visible;
    }
    if (src.w <= 0 || src.h <= 0) {
        return true;
    }
    DrawPicture(*picture, src, dst, tint.a);
    return true;
}

// Draws the command's glyph runs, then its inline sprites on top, all turned about one pivot so
// that the text rotates as a block.
void Renderer::DrawText(const Engine::DrawList& list, const Engine::DrawCommand& cmd) {
    const Vec2 pivot = cmd.center + Vec2(cmd.rotationPivotX, cmd.rotationPivotY);
    const Transform xf = MakeTransform(pivot, cmd.rotation);
    const SDL_FPoint fullUv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    const size_t runEnd = std::min(list.runCount, static_cast<size_t>(cmd.firstRun + std::max(0, cmd.runCount)));
    for (size_t r = static_cast<size_t>(std::max(0, cmd.firstRun)); r < runEnd; ++r) {
        const Engine::TextRun& run = list.runs[r];
        const Color runColor = run.color; // runs carry their final colour, alpha included
        if (runColor.a <= 0.0f || run.fontSize <= 0.0f) {
            continue;
        }
        const SDL_Color color = ToSdl(runColor);
        // Glyphs are fetched at whole pixel sizes and scaled to fit: size 25 at scale 0.5 is 12.5,
        // rounds to 13, and perPixel is 25/13.
        const int pixelSize = std::max(1, static_cast<int>(std::lround(run.fontSize * box_.scale)));
        const float perPixel = run.fontSize / pixelSize; // canvas units per glyph pixel
        float pen = run.origin.x;
        size_t pos = 0;
        while (pos < run.text.size()) {
            const char32_t cp = TextRenderer::NextCodepoint(run.text, pos);
            const TextRenderer::Glyph* glyph = text_.GetGlyph(cp, pixelSize, run.bold);
            if (glyph && glyph->texture) {
                const float x0 = pen + glyph->left * perPixel;
                const float x1 = x0 + glyph->width * perPixel;
                const float y1 = run.origin.y + glyph->top * perPixel;
                const float y0 = y1 - glyph->height * perPixel;
                SDL_FPoint corners[4] = {xf.Apply({x0, y0}), xf.Apply({x1, y0}), xf.Apply({x1, y1}),
                                         xf.Apply({x0, y1})};
                EmitQuad(glyph->texture, corners, fullUv, color);
            }
            // Advance is asked for the canvas font size, not the rounded pixel size, and glyphs
            // without a texture still move the pen.
            pen += text_.Advance(cp, run.fontSize, run.bold);
        }
    }
    const size_t spriteEnd =
        std::min(list.textSprites.size(), static_cast<size_t>(cmd.firstSprite + std::max(0, cmd.spriteCount)));
    for (size_t s = static_cast<size_t>(std::max(0, cmd.firstSprite)); s < spriteEnd; ++s) {
        const Engine::TextSprite& ts = list.textSprites[s];
        const SpriteTexture* st = Resolve(ts.sprite);
        const Color c = ts.color;
        if (!st || c.a <= 0.0f) {
            continue;
        }
        const Engine::Rect& rc = ts.rect;
        SDL_FPoint corners[4] = {xf.Apply({rc.x, rc.y}), xf.Apply({rc.x + rc.width, rc.y}),
                                 xf.Apply({rc.x + rc.width, rc.y + rc.height}), xf.Apply({rc.x, rc.y + rc.height})};
        EmitQuad(st->Pick(rc.width * box_.scale, rc.height * box_.scale), corners, fullUv, ToSdl(c));
    }
}

// Draws commands cut by one mask. An upright rectangle needs just a clip; a rotated or
// sprite-shaped mask has its commands drawn into a cleared texture, read back, multiplied by the
// mask's coverage pixel by pixel and copied to the output.
void Renderer::DrawMaskedRange(const Engine::DrawList& list, const Engine::DrawMask& mask, size_t begin, size_t end) {
    const bool plainRect = mask.sprite == Engine::NoSprite && std::fabs(std::fmod(mask.rotation, 360.0f)) < 1e-3f;
    const SpriteTexture* maskSprite = mask.sprite == Engine::NoSprite ? nullptr : Resolve(mask.sprite);
    if (mask.sprite != Engine::NoSprite && !maskSprite) {
        return; // a mask whose shape cannot be had shows nothing, as an empty mask would
    }

    // The pixel box of the (rotated) mask rectangle, inside the canvas.
    const Vec2 c = mask.rect.Center();
    const float hw = mask.rect.width * 0.5f;
    const float hh = mask.rect.height * 0.5f;
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (Vec2 l : local) {
        Vec2 p = box_.CanvasToPixel(c + Engine::Rotate(l, mask.rotation));
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    SDL_Rect bounds{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
    bounds.w = static_cast<int>(std::ceil(maxX)) - bounds.x;
    bounds.h = static_cast<int>(std::ceil(maxY)) - bounds.y;
    SDL_Rect clip{};
    if (!SDL_IntersectRect(&bounds, &canvasClip_, &clip)) {
        return;
    }

    const bool canComposite = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    // Without render targets any mask falls back to clipping to its bounding box. The flushes on
    // both sides keep batched triangles within the clip they were meant for.
    if (plainRect || !canComposite) {
        Flush();
        SetClip(&clip);
        DrawRange(list, begin, end);
        Flush();
        SetClip(&canvasClip_);
        return;
    }

    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Both textures are as large as the output, so clip means the same place in each of them, and
    // they are kept until the output changes size.
    if (!maskTarget_ || maskWidth_ != outW || maskHeight_ != outH) {
        if (maskTarget_) {
            SDL_DestroyTexture(maskTarget_);
        }
        if (maskResult_) {
            SDL_DestroyTexture(maskResult_);
        }
        maskTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW, outH);
        maskResult_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, outW, outH);
        maskWidth_ = outW;
        maskHeight_ = outH;
        if (!maskTarget_ || !maskResult_) {
            Engine::Log::Error(std::string("[ERR][RENDER] cannot make the mask targets: ") + SDL_GetError());
        }
        if (maskResult_) {
            SDL_SetTextureBlendMode(maskResult_, SDL_BLENDMODE_BLEND);
        }
    }
    if (!maskTarget_ || !maskResult_) {
        return;
    }

    Flush();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, maskTarget_);
    compositing_ = true;
    SetClip(&clip);
    // Transparent black must replace the pixels; blended, it would change nothing and the last
    // mask's content would remain.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawRange(list, begin, end);
    Flush();
    maskPixels_.resize(static_cast<size_t>(clip.w) * clip.h);
    const bool read =
        SDL_RenderReadPixels(renderer_, &clip, SDL_PIXELFORMAT_ARGB8888, maskPixels_.data(), clip.w * 4) == 0;
    // Target, blend mode and clip are restored before read is checked, so a failed read leaves the
    // renderer ready for the next range.
    SDL_SetRenderTarget(renderer_, previous);
    compositing_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SetClip(&canvasClip_);
    if (!read) {
        return;
    }

    // What was drawn into the cleared target is premultiplied; the result is straight alpha, cut by the mask.
    const float cosR = std::cos(-mask.rotation * Engine::Deg2Rad);
    // Turning by the negative angle brings a pixel into the mask's own upright frame, where the
    // test is two comparisons against hw and hh.
    const float sinR = std::sin(-mask.rotation * Engine::Deg2Rad);
    for (int y = 0; y < clip.h; ++y) {
        for (int x = 0; x < clip.w; ++x) {
            uint32_t& p = maskPixels_[static_cast<size_t>(y) * clip.w + x];
            uint32_t a = p >> 24;
            if (a == 0) {
                p = 0;
                continue;
            }
            Vec2 canvas = box_.PixelToCanvas({clip.x + x + 0.5f, clip.y + y + 0.5f});
            Vec2 d = canvas - c;
            float lx = d.x * cosR - d.y * sinR;
            float ly = d.x * sinR + d.y * cosR;
            float coverage = 0.0f;
            if (std::fabs(lx) <= hw && std::fabs(ly) <= hh) {
                coverage = maskSprite ? maskSprite->AlphaAt((lx + hw) / (2.0f * hw), (hh - ly) / (2.0f * hh)) : 1.0f;
            }
            if (coverage <= 0.0f) {
                p = 0;
                continue;
            }
            // Divides the alpha out again: half-covered red is stored as a = 128, r = 128, and r
            // becomes 128 * 255 / 128 = 255. With coverage 0.5 the alpha falls to 64. The min
            // catches rounding that would carry past 255.
            uint32_t r = std::min<uint32_t>(255, ((p >> 16) & 0xFF) * 255 / a);
            uint32_t g = std::min<uint32_t>(255, ((p >> 8) & 0xFF) * 255 / a);
            uint32_t b = std::min<uint32_t>(255, (p & 0xFF) * 255 / a);
            uint32_t na = static_cast<uint32_t>(std::lround(a * coverage));
            p = (na << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UpdateTexture(maskResult_, &clip, maskPixels_.data(), clip.w * 4);
    SDL_RenderCopy(renderer_, maskResult_, &clip, &clip);
}

} // namespace Frontend
