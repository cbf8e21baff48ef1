#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/SpriteRegistry.h"
#include "frontend/Letterbox.h"
#include "frontend/PixelCache.h"
#include "frontend/ShapeTextures.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace Frontend {

class ArtLibrary;
class EmojiAtlas;
class SpriteTexture;
class TextRenderer;

// Draws the engine's draw list into the current output of an SDL renderer: the 1080 x 1920 canvas letter-boxed
// into the output, every command in list order. Sprites are tinted, rotated and scaled, nine-sliced by their
// border insets and filled horizontally, vertically or radially; solid quads may have rounded corners, an outline
// and a soft shadow (a radial fill draws the plain quad's sector, and a partly filled quad casts no shadow); text
// is drawn glyph by glyph at the positions the engine's layout gives, in each run's own colour. A mask clips its
// run of commands to a (rotated) rectangle, and to a sprite's alpha when it names one.
class Renderer {
public:
    Renderer(SDL_Renderer* renderer, Engine::SpriteRegistry& sprites, ArtLibrary& art, EmojiAtlas& emoji,
             TextRenderer& text);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Draw(const Engine::DrawList& list);

    // The letter-box of the last frame drawn (or of the current output before the first).
    const Letterbox& Box() const { return box_; }
    Letterbox CurrentBox() const;
    void SetBarColor(Engine::Color color) { barColor_ = color; }
    // Upright panels and pictures composed once at their exact pixel size and then copied texel for texel: on by
    // default for the software renderer, whose scaling and layering cost far more than a plain copy.
    void SetExactPixelCache(bool on) { exactPixels_ = on; }
    bool ExactPixelCache() const { return exactPixels_; }
    size_t CachedPictureCount() const { return cache_.Size(); }
    // The ARGB8888 surface the software renderer draws into, when the caller knows it: cached pictures and
    // translucent fills are then blended into it here, with SDL's own arithmetic (the same pixels) but without its
    // per-pixel tests. Null (the default) leaves every pixel to SDL.
    void SetDirectTarget(SDL_Surface* surface);

    // The pixels of a sprite, loaded on first use; null when it has none. Also fills in the registry's pixel size.
    const SpriteTexture* Resolve(Engine::SpriteId id);

private:
    struct Transform {
        Engine::Vec2 pivot; // canvas point rotated about
        float cosR = 1.0f;
        float sinR = 0.0f;
        Letterbox box;
        SDL_FPoint Apply(Engine::Vec2 canvas) const;
    };
    struct LocalClip {
        float x0, y0, x1, y1;
    };

    void DrawRange(const Engine::DrawList& list, size_t begin, size_t end);
    void DrawCommand(const Engine::DrawList& list, const Engine::DrawCommand& cmd);
    void DrawSolid(const Engine::DrawCommand& cmd);
    void DrawSprite(const Engine::DrawCommand& cmd);
    void DrawText(const Engine::DrawList& list, const Engine::DrawCommand& cmd);
    bool DrawCachedPanel(const Engine::DrawCommand& cmd);
    bool DrawCachedSprite(const Engine::DrawCommand& cmd, const SpriteTexture& texture, const Engine::SpriteInfo* info);
    void DrawMaskedRange(const Engine::DrawList& list, const Engine::DrawMask& mask, size_t begin, size_t end);
    // Whether a picture of this size and key is composed now: small ones always, large ones once they have been
    // asked for at the same size two frames running (a panel that grows every frame is not composed every frame).
    bool WorthComposing(const PixelCache::Key& key, int width, int height);
    void DrawPicture(CachedPicture& picture, const SDL_Rect& source, const SDL_Rect& destination, uint8_t alpha);
    void SetClip(const SDL_Rect* clip);
    bool Direct() const { return direct_ && !compositing_; }

    // How the middle cell of a nine-slice is drawn: from the texture, as a solid colour (the texture is opaque
    // there), or not at all (something opaque will cover it).
    enum class Middle { Texture, Solid, Skip };

    // A grid of cells in the quad's local space (centre origin, y up), each column [xs[i], xs[i+1]] sampling
    // [us[i], us[i+1]] and each row [ys[j], ys[j+1]] sampling [vs[j], vs[j+1]], cut to `clip`.
    void EmitGrid(SDL_Texture* texture, const float* xs, const float* us, int nx, const float* ys, const float* vs,
                  int ny, const LocalClip& clip, Engine::Vec2 center, const Transform& xf, SDL_Color color,
                  Middle middle = Middle::Texture);
    void EmitRounded(Engine::Vec2 center, Engine::Vec2 size, float radius, const LocalClip& clip, const Transform& xf,
                     SDL_Color color, Middle middle = Middle::Solid);
    void EmitRadial(SDL_Texture* texture, Engine::Vec2 center, Engine::Vec2 size, const Engine::FillParams& fill,
                    const Transform& xf, SDL_Color color);
    void EmitQuad(SDL_Texture* texture, const SDL_FPoint* corners, const SDL_FPoint* uvs, SDL_Color color);

    void Use(SDL_Texture* texture);
    void Flush();
    Transform MakeTransform(Engine::Vec2 pivot, float rotationDegrees) const;
    static LocalClip FillClip(const Engine::FillParams& fill, Engine::Vec2 size);
    SDL_Rect PixelRect(const Engine::Rect& canvasRect) const;

    SDL_Renderer* renderer_;
    Engine::SpriteRegistry& sprites_;
    ArtLibrary& art_;
    EmojiAtlas& emoji_;
    TextRenderer& text_;
    ShapeTextures shapes_;
    PixelCache cache_;
    bool exactPixels_ = false;
    SDL_Surface* direct_ = nullptr;
    bool compositing_ = false; // drawing into the mask target, not the output
    SDL_Rect clip_{};
    std::vector<PixelCache::Key> largeSeen_;
    std::vector<PixelCache::Key> largeSeenNext_;
    Letterbox box_;
    Engine::Color barColor_{0.29f, 0.24f, 0.20f, 1.0f};

    std::vector<const SpriteTexture*> resolved_;
    std::vector<uint8_t> resolvedKnown_;

    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;

    // Off-screen compositing of masked runs.
    SDL_Texture* maskTarget_ = nullptr;
    SDL_Texture* maskResult_ = nullptr;
    int maskWidth_ = 0;
    int maskHeight_ = 0;
    std::vector<uint32_t> maskPixels_;
    SDL_Rect canvasClip_{};
};

} // namespace Frontend
