/*
 * Checks how a label types out rich text one visible character at a time, and how a tutorial panel
 * makes room for a banner. The Typewriter fixture puts a Text and an AutoTypeText on one label,
 * and Steps drives the typing by hand, one IncrementCharacter call per step, so the shown strings
 * can be compared by index. One test steps the runtime instead, to cover typing driven by the
 * frame clock. The panel test stands apart and uses a runtime of its own.
 */
#include "gameplay/tutorial/AutoTypeText.h"
#include "gameplay/tutorial/TutorialHeightAdjuster.h"

#include "core/variables/Variables.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using QM::Tutorial::AutoTypeText;

class Typewriter : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Object* scene = runtime.CreateScene("Typewriter");
        label = scene->CreateChild("Label");
        label->SetIsRect(true);
        text = label->AddComponent<Engine::Text>();
        typer = label->AddComponent<AutoTypeText>();
        typer->uiText = text;
        // At 0.1 seconds per character, one runtime.Step(0.1f) reveals one character, which the
        // frame-clock test relies on.
        typer->typeRate = 0.1f;
    }
    // What the label shows after each step until the typing ends (the text shown at the end included).
    std::vector<std::string> Steps(const std::string& value, int* callbacks = nullptr) {
        // The callback holds the pointer by value and checks it, since callers that don't count
        // completions leave it null.
        typer->AutoType(value, [callbacks] {
            if (callbacks) {
                ++*callbacks;
            }
        });
        std::vector<std::string> shown;
        // The limit of 200 keeps a typing that never ends from hanging the test.
        for (int i = 0; i < 200 && typer->IsTyping(); ++i) {
            typer->IncrementCharacter();
            shown.push_back(text->GetText());
        }
        return shown;
    }

    Engine::Runtime runtime;
    Engine::Object* label = nullptr;
    Engine::Text* text = nullptr;
    AutoTypeText* typer = nullptr;
};

TEST_F(Typewriter, TheWorkedExampleRevealsTheColouredWordWithItsTagsInOneStep) {
    const std::string message = "Tap three <color=#FFD200>Tiles</color> to merge";
    int callbacks = 0;
    std::vector<std::string> shown = Steps(message, &callbacks);
    ASSERT_GE(shown.size(), 12u);
    EXPECT_EQ(shown[0], "T");
    EXPECT_EQ(shown[8], "Tap three");
    EXPECT_EQ(shown[9], "Tap three <color=#FFD200>Tiles</color>") << "the space and the whole tag at once";
    EXPECT_EQ(shown[10], "Tap three <color=#FFD200>Tiles</color> ");
    // Nine characters follow the tag, so index 9 + 9 = 18 completes the text, 19 and 20 repeat it,
    // and the size is 10 + 9 + 2 = 21.
    const size_t tail = std::string(" to merge").size();
    // One step per remaining character, one with the count past the end, and the step that stops.
    ASSERT_EQ(shown.size(), 10u + tail + 2u);
    EXPECT_EQ(shown[9 + tail], message);
    EXPECT_EQ(shown[10 + tail], message);
    EXPECT_EQ(shown.back(), message);
    EXPECT_FALSE(typer->IsTyping());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(Typewriter, MarkupIsRevealedAsOneUnitWhateverItsShape) {
    struct Case {
        const char* name;
        std::string text;
        std::string before;  // what shows just before the tag
        std::string with;    // what the next step shows
    } cases[] = {
        {"nested bold inside colour", "A <color=#FF0000>big <b>red</b> tile</color>!", "A",
         "A <color=#FF0000>big <b>red</b> tile</color>"},
        {"inline sprite", "Gives +5 <sprite index=0> bonus", "Gives +5", "Gives +5 <sprite index=0>"},
        {"a tag left open runs to the end", "Go <color=#FFD200>now", "Go", "Go <color=#FFD200>now"},
        {"size", "<size=60>BIG</size> deal", "", "<size=60>BIG</size>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown = Steps(c.text);
        // Searching for the expected string avoids counting steps per case; the entry before it
        // then proves that no half-open tag was shown on the way.
        auto it = std::find(shown.begin(), shown.end(), c.with);
        ASSERT_NE(it, shown.end());
        // The size case matches at the first step, so there is no earlier entry to read and
        // `before` must be empty.
        if (it != shown.begin()) {
            EXPECT_EQ(*(it - 1), c.before);
        } else {
            EXPECT_TRUE(c.before.empty());
        }
        EXPECT_EQ(shown.back(), c.text);
    }
}

TEST_F(Typewriter, AnEmptyTextCompletesOnTheFirstStepAndSkippingShowsAllAtOnce) {
    int callbacks = 0;
    std::vector<std::string> shown = Steps("", &callbacks);
    EXPECT_EQ(shown.size(), 2u) << "the count passes the end, then the typing stops";
    EXPECT_EQ(callbacks, 1);

    typer->AutoType("Hello", [&callbacks] { ++callbacks; });
    typer->IncrementCharacter();
    // Skipping after one character shows the rest and runs the callback itself, taking the count
    // shared with the empty run from 1 to 2.
    typer->SkipAutoTyping();
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_EQ(callbacks, 2);
    typer->SkipAutoTyping();
    EXPECT_EQ(callbacks, 2) << "nothing more once typing ended";
}

TEST_F(Typewriter, TypingRunsOnTheFrameClockAndANewTextRestartsIt) {
    typer->AutoType("abcdef");
    for (int i = 0; i < 3; ++i) {
        runtime.Step(0.1f);
    }
    EXPECT_EQ(text->GetText(), "abc");
    typer->AutoType("<b>xy</b>z");
    runtime.Step(0.1f);
    EXPECT_EQ(text->GetText(), "<b>xy</b>") << "the old run is gone, the new one starts from the beginning";
    // Three steps would do: one for z, one past the end and one that stops. Six leave room to
    // spare.
    for (int i = 0; i < 6; ++i) {
        runtime.Step(0.1f);
    }
    EXPECT_EQ(text->GetText(), "<b>xy</b>z");
    EXPECT_FALSE(typer->IsTyping());
    EXPECT_EQ(AutoTypeText::Truncate("abcdef", 3), "abc");
    EXPECT_EQ(AutoTypeText::Truncate("ab", 3), "ab");
}

TEST(TutorialHeightAdjuster, ABannerLiftsThePanelByItsHeightOnce) {
    Engine::Runtime runtime;
    Engine::Object* scene = runtime.CreateScene("Adjuster");
    Keel::Variables::Bool banner;
    banner.SetValue(true);
    Keel::Variables::Float height;
    height.SetValue(150.0f);
    Engine::Object* panel = scene->CreateChild("Panel");
    panel->SetIsRect(true);
    // The panel is off while the component gets its two pointers, so the activation below finds
    // them in place.
    panel->SetActive(false);
    auto* lift = panel->AddComponent<QM::Tutorial::TutorialHeightAdjuster>();
    lift->BannerStatus = &banner;
    lift->BannerHeight = &height;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(panel->Rect().anchoredPosition.y, 150.0f);
    // A second activation with the banner still on must leave 150; adding the height again would
    // give 300.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(panel->Rect().anchoredPosition.y, 150.0f);
}

} // namespace
