#pragma once

#include "engine/render/SpriteRegistry.h"
#include "frontend/ArtLibrary.h"
#include "frontend/EmojiAtlas.h"
#include "frontend/Renderer.h"
#include "frontend/TextRenderer.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

namespace Frontend {

// Everything that turns a draw list into pixels on one SDL renderer: the art of the content folder, the emoji
// pictures, the text fonts and the renderer over them.
class Graphics {
public:
    Graphics(SDL_Renderer* renderer, Engine::SpriteRegistry& sprites, const std::filesystem::path& artDir,
             const std::string& emojiFont = EmojiAtlas::DefaultFontPath);

    ArtLibrary& Art() { return art_; }
    EmojiAtlas& Emoji() { return emoji_; }
    TextRenderer& Text() { return text_; }
    Renderer& Draw() { return renderer_; }

private:
    ArtLibrary art_;
    EmojiAtlas emoji_;
    TextRenderer text_;
    Renderer renderer_;
};

} // namespace Frontend
