/*
 * Draws emoji named by hex codepoints with SDL_ttf and keeps the results as textures. Get parses
 * the name, drops the presentation selector, asks Provides whether the font has the rest, renders
 * and caches; a failure is cached as null, so it is not tried again. The cache key is the name as
 * given, so "2764" and "2764-fe0f" are two entries.
 */
#include "frontend/EmojiAtlas.h"

#include "engine/Log.h"

#include <charconv>

namespace Frontend {

namespace {

constexpr char32_t VariationSelector16 = 0xFE0F;

std::string ToUtf8(const std::vector<char32_t>& codepoints) {
    std::string out;
    for (char32_t c : codepoints) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Four bytes, for example: 0x1f34e becomes F0 9F 8D 8E, the lead byte taking the top
            // three bits and each further byte six.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The codepoints that carry a picture: a lone emoji with its presentation selector is that one glyph.
std::vector<char32_t> Significant(const std::vector<char32_t>& codepoints) {
    std::vector<char32_t> out;
    for (char32_t c : codepoints) {
        if (c != VariationSelector16) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

EmojiAtlas::EmojiAtlas(SDL_Renderer* renderer, const std::string& fontPath) : renderer_(renderer) {
    font_ = TTF_OpenFont(fontPath.c_str(), FontSize);
    if (!font_) {
        Engine::Log::Error("[ERR][EMOJI] cannot open " + fontPath + ": " + TTF_GetError());
    }
}

EmojiAtlas::~EmojiAtlas() {
    loaded_.clear();
    if (font_) {
        TTF_CloseFont(font_);
    }
}

std::vector<char32_t> EmojiAtlas::ParseSequence(std::string_view hexSequence) {
    std::vector<char32_t> out;
    size_t start = 0;
    // The bound includes size() so that a trailing dash is caught: in "1f34e-" start becomes 6,
    // the part is empty and the name is refused. An empty name fails the same way on the first
    // pass.
    while (start <= hexSequence.size()) {
        size_t dash = hexSequence.find('-', start);
        std::string_view part =
            hexSequence.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        // Six hex digits are enough for 0x10FFFF, the highest codepoint.
        if (part.empty() || part.size() > 6) {
            return {};
        }
        uint32_t value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value, 16);
        // from_chars stops at the first character that is no hex digit, so "1fg" converts without
        // an error and is caught by ptr falling short of the end.
        if (ec != std::errc() || ptr != part.data() + part.size() || value == 0 || value > 0x10FFFF) {
            return {};
        }
        out.push_back(static_cast<char32_t>(value));
        if (dash == std::string_view::npos) {
            break;
        }
        start = dash + 1;
    }
    return out;
}

bool EmojiAtlas::Provides(std::string_view hexSequence) const {
    if (!font_) {
        return false;
    }
    auto codepoints = Significant(ParseSequence(hexSequence));
    if (codepoints.empty()) {
        return false;
    }
    for (char32_t c : codepoints) {
        // The zero width joiner only binds its neighbours into one picture, so the font need not
        // have a glyph for it.
        if (c != 0x200D && !TTF_GlyphIsProvided32(font_, c)) {
            return false;
        }
    }
    return true;
}

const SpriteTexture* EmojiAtlas::Get(std::string_view hexSequence) {
    std::string key(hexSequence);
    auto it = loaded_.find(key);
    if (it != loaded_.end()) {
        return it->second.get();
    }
    std::unique_ptr<SpriteTexture> texture;
    auto codepoints = Significant(ParseSequence(hexSequence));
    if (!font_) {
        // The font's absence was logged when it was opened.
    } else if (codepoints.empty()) {
        Engine::Log::Error("[ERR][EMOJI] malformed picture name '" + key + "'");
    } else if (!Provides(hexSequence)) {
        Engine::Log::Error("[ERR][EMOJI] the emoji font has no picture " + key);
    } else {
        const SDL_Color white{255, 255, 255, 255};
        // The glyph call takes one codepoint; a longer sequence goes as one UTF-8 string.
        // "2764-fe0f" takes the first way, its selector being gone by now.
        SDL_Surface* surface = codepoints.size() == 1
                                   ? TTF_RenderGlyph32_Blended(font_, codepoints[0], white)
                                   : TTF_RenderUTF8_Blended(font_, ToUtf8(codepoints).c_str(), white);
        if (!surface) {
            Engine::Log::Error("[ERR][EMOJI] cannot draw " + key + ": " + TTF_GetError());
        } else {
            texture = std::make_unique<SpriteTexture>(SpriteTexture::FromSurface(renderer_, surface));
            // The surface still belongs to this method after FromSurface, so it is freed whether
            // or not the texture is valid.
            SDL_FreeSurface(surface);
            if (!texture->Valid()) {
                texture.reset();
            }
        }
    }
    const SpriteTexture* result = texture.get();
    loaded_.emplace(std::move(key), std::move(texture));
    return result;
}

} // namespace Frontend
