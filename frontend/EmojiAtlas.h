#pragma once

#include "frontend/SpriteTexture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Frontend {

// Tile pictures and icons from the colour emoji font, opened at its bitmap size of 109 px. A picture is named by
// its codepoints in hex joined by '-' ("1f34e", "2764-fe0f"); it is drawn on first use and kept as a texture.
class EmojiAtlas {
public:
    static constexpr int FontSize = 109;
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

    EmojiAtlas(SDL_Renderer* renderer, const std::string& fontPath = DefaultFontPath);
    ~EmojiAtlas();
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;

    bool Loaded() const { return font_ != nullptr; }
    // Null (logged once) for a malformed name or a picture the font lacks.
    const SpriteTexture* Get(std::string_view hexSequence);
    bool Provides(std::string_view hexSequence) const;

    // "1f34e-fe0f" -> {0x1f34e, 0xfe0f}; empty for anything malformed.
    static std::vector<char32_t> ParseSequence(std::string_view hexSequence);

private:
    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SpriteTexture>> loaded_;
};

} // namespace Frontend
