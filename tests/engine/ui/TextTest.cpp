/*
 * Follows a label from markup to drawing: parsing tags into atoms, laying the atoms out as runs,
 * and putting the runs into the draw list. The parser tests turn the result into a short string so
 * that one table can hold many cases, and random input checks the rules that must hold for any
 * source. The layout tests use approximate metrics with simple widths, so positions can be worked
 * out by hand. The last test goes through the whole runtime and counts glyph measurements to see
 * when a label is laid out again.
 */
#include "tests/engine/ui/UIFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using Engine::ParsedText;
using Engine::TextAtom;
using Engine::TextAtomKind;
using EngineTest::UIFixture;
using ::testing::ElementsAre;

std::string Hex(const Engine::Color& c) {
    // Rounds, because a channel such as 128 / 255 may come back as slightly less than 128 and a
    // plain cast would drop it to 127.
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    char buf[16];
    // Alpha is written only when the colour is not opaque, so #FF000080 keeps its last two digits
    // and #FF0000 has none.
    if (c.a < 1.0f) {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    } else {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    }
    return buf;
}

// Names only what differs from the base style, in the order colour, size, bold, such as "#A56302
// 35". Plain text gives an empty string.
std::string StyleOf(const TextAtom& a, float baseSize) {
    std::string s;
    if (!a.baseColor) {
        s += Hex(a.color);
    }
    if (a.size != baseSize) {
        s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(a.size));
    }
    if (a.bold) {
        s += s.empty() ? "b" : " b";
    }
    return s;
}

// Segments of one style joined by '|': "text(style)", "/" for a line break and "{N}" for sprite N.
std::string Describe(const ParsedText& p, float baseSize) {
    std::string out;
    std::string text;
    std::string style;
    // Writes out the text gathered so far with the style it was gathered under, so it has to run
    // before the style is replaced. It does nothing while no text is waiting.
    auto flush = [&] {
        if (!text.empty()) {
            out += (out.empty() ? "" : "|") + text + (style.empty() ? "" : "(" + style + ")");
            text.clear();
        }
    };
    for (const TextAtom& a : p.atoms) {
        // A break or sprite ends the current segment, even if the text after it has the same
        // style: "Gives +5 |{0}| bonus".
        if (a.kind != TextAtomKind::Glyph) {
            flush();
            out += (out.empty() ? "" : "|") +
                   (a.kind == TextAtomKind::Break ? std::string("/") : "{" + std::to_string(a.spriteIndex) + "}");
            continue;
        }
        std::string s = StyleOf(a, baseSize);
        if (s != style) {
            flush();
            style = s;
        }
        // Offsets and lengths count bytes of the visible UTF-8 text, not characters.
        text += p.visible.substr(a.offset, a.length);
    }
    flush();
    return out;
}

TEST(TextMarkup, ParsesNestedUnclosedAndMalformedTags) {
    struct Case {
        const char* source;
        const char* expected;
    };
    // Sizes are relative to the base of 36: 50% gives 18, and +4 after it gives 40, not 22. A size
    // equal to the base does not show. Stray closing tags vanish, while tags that cannot be read
    // stay as text. Each bad UTF-8 byte becomes one replacement character. Some literals are split
    // because a "b" right after \xFF would be read as part of the hex escape.
    const Case cases[] = {
        {"Continue", "Continue"},
        {"Continue<size=35><color=#A56302>\\nHARD LEVEL</color></size>", "Continue|/|HARD LEVEL(#A56302 35)"},
        {"Level 7\n<size=36><#985B00>Resume", "Level 7|/|Resume(#985B00)"},
        {"Tap three <color=#FFD200>Tiles</color> to merge", "Tap three |Tiles(#FFD200)| to merge"},
        {"<#111111>a<#222222>b</color>c</color>d", "a(#111111)|b(#222222)|c(#111111)|d"},
        {"<b>a<b>b</b>c</b>d", "abc(b)|d"},
        {"<B>x</B><COLOR=#ff0000>y", "x(b)|y(#FF0000)"},
        {"</b></color></size>x", "x"},
        {"50%  <size=14>EXTRA</size>", "50%  |EXTRA(14)"},
        {"<size=50%>half<size=+4>more", "half(18)|more(40)"},
        {"<#FF000080>x<color=red>y<color=\"#00F\">z", "x(#FF000080)|y(#FF0000)|z(#0000FF)"},
        {"Gives +5 <sprite index=0> bonus", "Gives +5 |{0}| bonus"},
        {"<sprite=2><sprite index=x>", "{2}|<sprite index=x>"},
        {"a<br>b\r\nc", "a|/|b|/|c"},
        {"<i>hi</i>", "<i>hi</i>"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},
        {"<size=abc>x<size=-100>y<size=0>z", "<size=abc>x<size=-100>y<size=0>z"},
        {"a<b", "a<b"},
        {"<", "<"},
        {"<>", "<>"},
        {"1 < 2 <b>x</b>", "1 < 2 |x(b)"},
        {"\xC3\xA9<b>\xC3\xBC", "\xC3\xA9|\xC3\xBC(b)"},
        {"a\xFF"
         "b\xE2\x82",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ParsedText parsed;
        Engine::ParseMarkup(c.source, 36.0f, false, parsed);
        EXPECT_EQ(Describe(parsed, 36.0f), c.expected);
    }
}

TEST(TextMarkup, RandomMarkupNeverBreaksTheVisibleText) {
    const char alphabet[] = "<>/=#\"b size color sprite index 0123456789ABCDEFabcdef%+-\n\\\xC3\xA9\xFF";
    // The seed is fixed, so a failure can be repeated with the same standard library.
    std::mt19937 random(1234);
    // Both ends of the range are included and the array ends in a null, so the last usable index
    // is its size minus 2. The bytes of the two-byte character are picked one at a time, which
    // also yields broken UTF-8.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::uniform_int_distribution<int> length(0, 40);
    // Reused across rounds, so the checks also fail if anything from the previous source is left
    // behind.
    ParsedText parsed;
    for (int round = 0; round < 2000; ++round) {
        std::string source;
        // The length is drawn once, when the loop starts, and may be 0, so empty sources are tried
        // too.
        for (int i = length(random); i > 0; --i) {
            source += alphabet[pick(random)];
        }
        Engine::ParseMarkup(source, 36.0f, false, parsed);
        // Glyph atoms have to cover the visible text from start to end without gaps or overlaps:
        // each begins where the last one stopped, and the final sum equals the text's size.
        size_t expectedOffset = 0;
        for (const TextAtom& a : parsed.atoms) {
            ASSERT_LE(a.offset + a.length, parsed.visible.size()) << source;
            ASSERT_GT(a.size, 0.0f);
            if (a.kind == TextAtomKind::Glyph) {
                ASSERT_EQ(a.offset, expectedOffset) << source;
                expectedOffset += a.length;
                char32_t cp = 0;
                // Each glyph holds exactly one code point, so cutting the text at atom borders
                // cannot split a character.
                ASSERT_EQ(Engine::DecodeUtf8(parsed.visible, a.offset, cp), a.length);
            }
        }
        ASSERT_EQ(expectedOffset, parsed.visible.size()) << source;
    }
}

// Layout with the headless metrics: at size 10 a glyph is 5.5 wide, a space 3, a line 12 high.
class TextLayoutTest : public ::testing::Test {
protected:
    // Fills the lines member with the text of each run, so one line in two styles gives two
    // entries. The texts are copied out because the parsed text they refer to ends with this call.
    Engine::TextLayoutResult Layout(const std::string& source, Engine::TextLayoutSettings s,
                                    std::vector<Engine::SpriteId> sprites = {}) {
        ParsedText parsed;
        Engine::ParseMarkup(source, s.fontSize, false, parsed);
        Engine::TextLayoutResult out;
        Engine::TextLayouter().Layout(parsed, s, fonts, sprites, nullptr, out);
        lines.clear();
        for (const auto& r : out.runs) {
            lines.push_back(parsed.visible.substr(r.offset, r.length));
        }
        return out;
    }
    Engine::ApproximateFontMetrics fonts;
    std::vector<std::string> lines;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksWordsLongerThanTheLine) {
    Engine::TextLayoutSettings s;
    s.fontSize = 10;
    // "aaa bbb" needs 16.5 + 3 + 16.5 = 36 and wraps at 30. The space at the break belongs to
    // neither run.
    s.rectSize = {30, 100};
    auto out = Layout("aaa bbb", s);
    EXPECT_EQ(out.lineCount, 2);
    EXPECT_THAT(lines, ElementsAre("aaa", "bbb"));
    ASSERT_EQ(out.runs.size(), 2u);
    EXPECT_FLOAT_EQ(out.runs[0].origin.y - out.runs[1].origin.y, 12.0f);
    // A run's origin is on its baseline: 9.3 below the top of the line at size 10, with y pointing
    // up.
    EXPECT_FLOAT_EQ(out.runs[0].origin.y, 100.0f - 9.3f);

    Layout("abcdefgh", s); // 44 wide in a line of 30: five glyphs fit
    EXPECT_THAT(lines, ElementsAre("abcde", "fgh"));

    // The same 36 units now stay on one line, although they are wider than the rectangle.
    s.wrap = false;
    out = Layout("aaa bbb", s);
    EXPECT_EQ(out.lineCount, 1);
}

TEST_F(TextLayoutTest, AlignsLinesAndKeepsStylesApartInRuns) {
    Engine::TextLayoutSettings s;
    s.fontSize = 10;
    s.rectSize = {100, 60};
    s.horizontal = Engine::TextAlignH::Right;
    s.vertical = Engine::TextAlignV::Bottom;
    auto out = Layout("ab<#FF0000>cd</color>\n<size=20>e", s);
    EXPECT_THAT(lines, ElementsAre("ab", "cd", "e"));
    // "abcd" is 22 wide and ends at 100, so "ab" starts at 78 and "cd" at 89. They share a line
    // but not a colour, hence two runs.
    EXPECT_FLOAT_EQ(out.runs[0].origin.x, 100.0f - 22.0f);
    EXPECT_FLOAT_EQ(out.runs[1].origin.x, 100.0f - 11.0f);
    EXPECT_FALSE(out.runs[1].baseColor);
    EXPECT_FLOAT_EQ(out.runs[2].origin.x, 100.0f - 11.0f);
    // Bottom aligned: the two lines (12 and 24 high) end at the rectangle's bottom.
    EXPECT_FLOAT_EQ(out.contentSize.y, 36.0f);
    // The last line is 24 high and rests on the bottom edge. Its baseline is 18.6 below its top,
    // at 5.4.
    EXPECT_FLOAT_EQ(out.runs[2].origin.y, 24.0f - 18.6f);

    s.horizontal = Engine::TextAlignH::Center;
    s.vertical = Engine::TextAlignV::Middle;
    out = Layout("abcd", s);
    EXPECT_FLOAT_EQ(out.runs[0].origin.x, (100.0f - 22.0f) / 2.0f);
    // One line of 12 in a height of 60 leaves 24 above it, so its top is at 36 and its baseline at
    // 26.7.
    EXPECT_FLOAT_EQ(out.runs[0].origin.y, 60.0f - 24.0f - 9.3f);
}

TEST_F(TextLayoutTest, InlineSpritesTakeRoomAndMissingOnesAreLeftOut) {
    Engine::TextLayoutSettings s;
    s.fontSize = 10;
    s.rectSize = {200, 50};
    // The list holds one sprite, so index 0 finds 42 and index 3 finds nothing.
    auto out = Layout("a<sprite index=0>b<sprite index=3>c", s, {42});
    ASSERT_EQ(out.sprites.size(), 1u);
    EXPECT_EQ(out.sprites[0].sprite, 42);
    EXPECT_FLOAT_EQ(out.sprites[0].rect.x, 5.5f);
    // A sprite is as wide as the font size. It fills 5.5 to 15.5, and "b" starts right after it.
    EXPECT_FLOAT_EQ(out.sprites[0].rect.width, 10.0f);
    ASSERT_EQ(out.runs.size(), 3u);
    EXPECT_FLOAT_EQ(out.runs[1].origin.x, 15.5f);
    // Follows "b" directly, so the missing sprite takes no width, though it still splits the text
    // into separate runs.
    EXPECT_FLOAT_EQ(out.runs[2].origin.x, 21.0f);
}

TEST_F(TextLayoutTest, BestFitShrinksAndTruncateDropsLinesThatDoNotFit) {
    Engine::TextLayoutSettings s;
    s.fontSize = 40;
    s.rectSize = {100, 30};
    s.wrap = false;
    s.bestFit = true;
    s.bestFitMinSize = 8;
    // 100 / 5.5 is about 18.2, and whole sizes give 18. The width decides here: a line of 21.6
    // would still fit the height of 30.
    auto out = Layout("abcdefghij", s); // ten glyphs: 5.5 em fits 100 at size 18
    EXPECT_FLOAT_EQ(out.fontScale, 18.0f / 40.0f);
    // Runs carry the size after shrinking, so the scale must not be applied to them again.
    EXPECT_FLOAT_EQ(out.runs[0].size, 18.0f);
    EXPECT_LE(out.contentSize.x, 100.0f);

    s.bestFit = false;
    s.wrap = true;
    s.fontSize = 10;
    s.overflow = Engine::TextOverflow::Truncate;
    out = Layout("a\nb\nc", s); // lines of 12 in a height of 30: two fit
    EXPECT_EQ(out.lineCount, 2);
    EXPECT_THAT(lines, ElementsAre("a", "b"));
}

// Counts measurements so a test can see when a label is laid out again.
class CountingMetrics final : public Engine::IFontMetrics {
public:
    // The interface makes this method const, so the counter has to be mutable. The widths still
    // come from the real metrics, and counting does not change the layout.
    float Advance(char32_t cp, float size, bool bold) const override {
        ++advances;
        return inner.Advance(cp, size, bold);
    }
    float LineHeight(float size) const override { return inner.LineHeight(size); }
    float Ascent(float size) const override { return inner.Ascent(size); }
    mutable int advances = 0;
    Engine::ApproximateFontMetrics inner;
};

class TextDrawTest : public UIFixture {};

TEST_F(TextDrawTest, LabelIsLaidOutAgainOnlyWhenItChanges) {
    CountingMetrics metrics;
    // The runtime keeps a pointer to this local object, so it is taken out again at the end of the
    // test, before the object goes away.
    rt.SetFontMetrics(&metrics);
    Engine::Object* canvas = MakeCanvas("Canvas");
    Engine::Object* label = MakeBox(canvas, "Label", {0, 0}, {400, 100});
    auto* text = label->AddComponent<Engine::Text>();
    text->SetText("Level <b>5</b>");
    text->SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    Step();
    const int first = metrics.advances;
    EXPECT_GT(first, 0);
    // Three unchanged frames must not measure a single glyph.
    Step(3);
    EXPECT_EQ(metrics.advances, first);

    const Engine::DrawList& list = ui.List();
    ASSERT_EQ(list.commands.size(), 1u);
    const Engine::DrawCommand& cmd = list.commands[0];
    EXPECT_EQ(cmd.kind, Engine::DrawKind::Text);
    ASSERT_EQ(cmd.runCount, 2);
    // The runs of all texts share one array, and a command points to its own by first index and
    // count. The bold 5 starts a second run.
    EXPECT_EQ(list.runs[cmd.firstRun].text, "Level ");
    EXPECT_EQ(list.runs[cmd.firstRun + 1].text, "5");
    EXPECT_TRUE(list.runs[cmd.firstRun + 1].bold);
    EXPECT_FLOAT_EQ(list.runs[cmd.firstRun].color.a, 0.5f);
    // Left and top aligned in the box from x 340, top 1010.
    EXPECT_FLOAT_EQ(list.runs[cmd.firstRun].origin.x, 340.0f);
    // The box of 400 by 100 is centred on 540, 960. The default size is 36, and the baseline lies
    // 0.93 of that below the top.
    EXPECT_FLOAT_EQ(list.runs[cmd.firstRun].origin.y, 1010.0f - 36.0f * 0.93f);

    // A colour change needs no new layout; a size change of the rectangle or a new text does.
    text->SetColor(Engine::Color::White());
    Step();
    EXPECT_EQ(metrics.advances, first);
    // The text would still fit on one line, but the label is measured again because its rectangle
    // changed.
    label->Rect().sizeDelta = {300, 100};
    Step();
    EXPECT_GT(metrics.advances, first);
    const int second = metrics.advances;
    text->SetText("Level 6");
    Step();
    EXPECT_GT(metrics.advances, second);
    rt.SetFontMetrics(nullptr);
}

} // namespace
