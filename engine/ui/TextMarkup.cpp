/*
 * Converts markup text into a flat list of styled atoms plus the visible text without its tags.
 * ParseMarkup walks the source once, turning line breaks into break atoms, offering each "<...>"
 * to ParseState and decoding the rest as UTF-8 glyphs. ParseState holds the open styles and stamps
 * them on each new atom, so later steps need no knowledge of nesting. Anything that is not a valid
 * tag is shown as ordinary text.
 */
#include "engine/ui/TextMarkup.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace Engine {
namespace {

// Longest inner text accepted as a tag, in bytes; a stray "<" with a distant ">" stays visible
// text.
constexpr size_t MaxTagLength = 128;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for negative char values, which bytes
        // above 0x7F can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

std::string_view Unquote(std::string_view v) {
    // Strips one pair of matching quotes. The length test stops a lone quote from counting as both
    // ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view v, Color& out) {
    if (v.empty() || v[0] != '#') {
        return false;
    }
    v.remove_prefix(1);
    if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) {
        return false;
    }
    int digits[8] = {};
    for (size_t i = 0; i < v.size(); ++i) {
        digits[i] = HexDigit(v[i]);
        if (digits[i] < 0) {
            return false;
        }
    }
    // Alpha stays 1 when the value has no alpha digits.
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (v.size() <= 4) {
        for (size_t i = 0; i < v.size(); ++i) {
            // Multiplying by 17 doubles the digit: F gives 255 and 8 gives 136, the same as 88.
            ch[i] = (digits[i] * 17) / 255.0f;
        }
    } else {
        for (size_t i = 0; i < v.size() / 2; ++i) {
            ch[i] = (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        }
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool ParseColorValue(std::string_view v, Color& out) {
    v = Unquote(v);
    if (ParseHexColor(v, out)) {
        return true;
    }
    struct Named {
        std::string_view name;
        uint32_t rgb;
    };
    static constexpr Named names[] = {
        {"black", 0x000000},  {"blue", 0x0000FF}, {"green", 0x00FF00}, {"orange", 0xFF8000},
        {"purple", 0xA020F0}, {"red", 0xFF0000},  {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
    };
    for (const auto& n : names) {
        if (EqualsNoCase(v, n.name)) {
            out = Color::FromRgb(n.rgb);
            return true;
        }
    }
    return false;
}

bool ParseFloat(std::string_view v, float& out) {
    if (v.empty()) {
        return false;
    }
    const char* begin = v.data();
    const char* end = v.data() + v.size();
    // from_chars does not accept a leading plus, so it is skipped here.
    if (*begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // Requiring the whole text to be used rejects values such as "12abc".
    return ec == std::errc() && ptr == end;
}

// Relative forms refer to the label's base size, not to an enclosing size tag. With a base of 36,
// "50%" gives 18, "+4" gives 40, "-6" gives 30 and "20px" gives 20.
bool ParseSizeValue(std::string_view v, float baseSize, float& out) {
    v = Unquote(v);
    if (v.empty()) {
        return false;
    }
    // The length must exceed 2 so that something is left for the back() and front() calls below.
    if (v.size() > 2 && EqualsNoCase(v.substr(v.size() - 2), "px")) {
        v.remove_suffix(2);
    }
    float n = 0.0f;
    // Tested before the sign, so "+50%" means half the base size and not an addition.
    if (v.back() == '%') {
        if (!ParseFloat(v.substr(0, v.size() - 1), n)) {
            return false;
        }
        out = baseSize * n / 100.0f;
    } else if (v.front() == '+' || v.front() == '-') {
        if (!ParseFloat(v, n)) {
            return false;
        }
        out = baseSize + n;
    } else {
        if (!ParseFloat(v, n)) {
            return false;
        }
        out = n;
    }
    // Rejecting sizes outside this range makes the whole tag appear as text.
    return out > 0.0f && out < 10000.0f;
}

bool ParseIndex(std::string_view v, int& out) {
    v = Unquote(v);
    if (v.empty()) {
        return false;
    }
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && ptr == v.data() + v.size() && out >= 0;
}

// Bold is a counter because nested tags carry no value, while colours and sizes are stacks so that
// a closing tag brings back the enclosing value.
struct ParseState {
    float baseSize;
    bool baseBold;
    int boldDepth = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    ParsedText* out;

    TextAtom Styled(TextAtomKind kind) const {
        TextAtom a;
        a.kind = kind;
        // The offset is the current end of the visible text, so a glyph's atom must be made before
        // its bytes are appended.
        a.offset = static_cast<uint32_t>(out->visible.size());
        a.size = sizes.empty() ? baseSize : sizes.back();
        a.bold = baseBold || boldDepth > 0;
        a.baseColor = colors.empty();
        a.color = colors.empty() ? Color::White() : colors.back();
        return a;
    }

    // Applies one tag's inner text; false when it is not a well-formed known tag.
    bool ApplyTag(std::string_view tag) {
        Color c;
        float size = 0.0f;
        int index = 0;
        if (EqualsNoCase(tag, "b")) {
            ++boldDepth;
        } else if (EqualsNoCase(tag, "/b")) {
            // A closing tag with nothing open changes nothing but still counts as a tag, so it is
            // not shown. The colour and size closers behave the same way.
            if (boldDepth > 0) {
                --boldDepth;
            }
        } else if (EqualsNoCase(tag, "br")) {
            out->atoms.push_back(Styled(TextAtomKind::Break));
        } else if (EqualsNoCase(tag, "/color")) {
            if (!colors.empty()) {
                colors.pop_back();
            }
        } else if (StartsWithNoCase(tag, "color=")) {
            if (!ParseColorValue(tag.substr(6), c)) {
                return false;
            }
            colors.push_back(c);
        } else if (!tag.empty() && tag[0] == '#') {
            if (!ParseHexColor(tag, c)) {
                return false;
            }
            colors.push_back(c);
        } else if (EqualsNoCase(tag, "/size")) {
            if (!sizes.empty()) {
                sizes.pop_back();
            }
        } else if (StartsWithNoCase(tag, "size=")) {
            if (!ParseSizeValue(tag.substr(5), baseSize, size)) {
                return false;
            }
            sizes.push_back(size);
        } else if (StartsWithNoCase(tag, "sprite index=") || StartsWithNoCase(tag, "sprite=")) {
            // Both spellings have the index after their first equals sign.
            size_t eq = tag.find('=');
            if (!ParseIndex(tag.substr(eq + 1), index)) {
                return false;
            }
            TextAtom a = Styled(TextAtomKind::Sprite);
            a.spriteIndex = index;
            out->atoms.push_back(a);
        } else {
            return false;
        }
        return true;
    }
};

} // namespace

// Decodes the character at pos, which must be inside s, and returns the bytes it used. Malformed
// input gives U+FFFD and a length of 1, so the caller always advances and tries again at the next
// byte.
size_t DecodeUtf8(std::string_view s, size_t pos, char32_t& cp) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    size_t len = 0;
    char32_t value = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        value = b0 & 0x1F;
        // The smallest value that needs this many bytes; it serves to reject overlong forms below,
        // such as C0 80 for zero.
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        value = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        value = b0 & 0x07;
        min = 0x10000;
    } else {
        cp = 0xFFFD;
        return 1;
    }
    // The text ends in the middle of a sequence; checked before the loop reads the remaining
    // bytes.
    if (pos + len > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    for (size_t i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    // Also refuses surrogates and values past the Unicode range.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        cp = 0xFFFD;
        return 1;
    }
    cp = value;
    return len;
}

void ParseMarkup(std::string_view source, float baseSize, bool baseBold, ParsedText& out) {
    out.Clear();
    ParseState st{baseSize, baseBold, 0, {}, {}, &out};
    size_t i = 0;
    const size_t n = source.size();
    while (i < n) {
        char ch = source[i];
        if (ch == '\n') {
            out.atoms.push_back(st.Styled(TextAtomKind::Break));
            ++i;
            continue;
        }
        // Dropped, so a CR LF pair makes one break.
        if (ch == '\r') {
            ++i;
            continue;
        }
        // A backslash followed by the letter n, as two typed characters, also breaks the line.
        if (ch == '\\' && i + 1 < n && source[i + 1] == 'n') {
            out.atoms.push_back(st.Styled(TextAtomKind::Break));
            i += 2;
            continue;
        }
        if (ch == '<') {
            size_t close = source.find('>', i + 1);
            // When any of these tests fails, control falls through and only the "<" is drawn; the
            // characters after it are then read as usual.
            if (close != std::string_view::npos && close - i - 1 <= MaxTagLength &&
                st.ApplyTag(source.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        char32_t cp = 0;
        size_t len = DecodeUtf8(source, i, cp);
        TextAtom a = st.Styled(TextAtomKind::Glyph);
        a.codepoint = cp;
        // A length of 1 tells a malformed byte from a real U+FFFD in the source, which takes three
        // bytes. The bad byte is replaced by that three-byte form, so the visible text stays valid
        // UTF-8 and the atom's length matches what was appended.
        if (cp == 0xFFFD && len == 1 && static_cast<unsigned char>(ch) >= 0x80) {
            out.visible.append("\xEF\xBF\xBD");
            a.length = 3;
        } else {
            out.visible.append(source.substr(i, len));
            a.length = static_cast<uint32_t>(len);
        }
        out.atoms.push_back(a);
        // Advances by source bytes, which differ from a.length when a bad byte was replaced.
        i += len;
    }
}

} // namespace Engine
