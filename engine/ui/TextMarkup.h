#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TextAtomKind : uint8_t { Glyph, Sprite, Break };

// One piece of parsed text with the style in force where it stands. Glyph atoms cover one code point of the
// visible text; sprite atoms stand for an inline sprite by its index in the text's sprite list.
struct TextAtom {
    TextAtomKind kind = TextAtomKind::Glyph;
    uint32_t offset = 0; // bytes into ParsedText::visible
    uint32_t length = 0;
    char32_t codepoint = 0;
    int spriteIndex = -1;
    float size = 36.0f;
    bool bold = false;
    bool baseColor = true; // no colour tag in force: takes the text's own colour when drawn
    Color color = Color::White();
};

struct ParsedText {
    std::string visible; // the text without its tags, UTF-8
    std::vector<TextAtom> atoms;
    void Clear() {
        visible.clear();
        atoms.clear();
    }
};

// Reads the rich-text markup the game's texts use: <color=#RRGGBB> (also #RGB, #RRGGBBAA and a few colour
// names) and its short form <#RRGGBB>, </color>, <size=N> (N, N%, +N or -N) and </size>, <b> and </b>,
// <sprite index=N> (or <sprite=N>), <br>, a newline and the two characters "\n". Tags nest; a tag left open runs
// to the end of the text; anything that is not a well-formed known tag stays in the text as it stands. Invalid
// UTF-8 becomes U+FFFD.
void ParseMarkup(std::string_view source, float baseSize, bool baseBold, ParsedText& out);

// Decodes one UTF-8 code point at `pos`; returns its length (1 for an invalid byte, with U+FFFD in `cp`).
size_t DecodeUtf8(std::string_view s, size_t pos, char32_t& cp);

} // namespace Engine
