/*
 * Types a string onto a label as a growing prefix, jumping over marked-up stretches in one step.
 * AutoType stores the text, finds its tag ranges and restarts the count; Update turns elapsed time
 * into calls of IncrementCharacter, which moves the index and shows the prefix. Typing ends when
 * the index has run past the text or when SkipAutoTyping is called, and both ways clear the typing
 * flag before the completion callback runs.
 */
#include "gameplay/tutorial/AutoTypeText.h"

#include "engine/ui/Text.h"

#include <string_view>

namespace QM::Tutorial {

namespace {

// The tags searched, in this order. The inline sprite tag has no closing tag: it ends at its own '>'.
constexpr std::string_view Keywords[] = {"color", "b", "i", "size", "sprite"};

} // namespace

void AutoTypeText::AutoType(const std::string& value) {
    text = value;
    BuildRanges();
    characterIndex = 0;
    elapsed_ = 0.0f;
    typing = true;
}

void AutoTypeText::AutoType(const std::string& value, std::function<void()> callback) {
    completionCallback = std::move(callback);
    AutoType(value);
}

// A range's end is the index just past the closing tag: "<b>Hi</b>" has its closing tag at 5, four
// characters long, and gives {0, 9}.
void AutoTypeText::BuildRanges() {
    _RichTextRanges.clear();
    const auto length = static_cast<int32_t>(text.size());
    for (std::string_view k : Keywords) {
        const std::string open = "<" + std::string(k);
        const std::string close = k == "sprite" ? std::string(">") : "</" + std::string(k) + ">";
        size_t p = 0;
        while (p < text.size()) {
            const size_t at = text.find(open, p);
            if (at == std::string::npos) {
                break;
            }
            const auto start = static_cast<int32_t>(at);
            // A tag inside a range found earlier adds no range of its own, since the outer one
            // already reveals it whole.
            if (CharacterInRichTextRange(start)) {
                p = at + 1;
                continue;
            }
            const size_t closing = text.find(close, at + open.size());
            // An unclosed tag runs to the end of the text.
            const int32_t end =
                closing == std::string::npos ? length : static_cast<int32_t>(closing + close.size());
            _RichTextRanges.push_back({start, end});
            p = static_cast<size_t>(end);
        }
    }
}

bool AutoTypeText::CharacterInRichTextRange(int32_t index) const {
    for (const Range& r : _RichTextRanges) {
        if (r.start <= index && index <= r.end) {
            return true;
        }
    }
    return false;
}

int32_t AutoTypeText::RichTextRangeEnd(int32_t index) const {
    for (const Range& r : _RichTextRanges) {
        if (r.start <= index && index <= r.end) {
            return r.end;
        }
    }
    return index;
}

void AutoTypeText::Show(size_t count) {
    if (uiText) {
        // Clamped because the index can end one past the text's size.
        uiText->SetText(std::string_view(text).substr(0, std::min(count, text.size())));
    }
}

void AutoTypeText::IncrementCharacter() {
    // The end is noticed on a later step than the last character. "Hi" shows "H", "Hi" and "Hi"
    // again at index 3, and the fourth step, finding 3 > 2, completes.
    if (characterIndex > static_cast<int32_t>(text.size())) {
        typing = false;
        OnTypingCompleted();
        return;
    }
    characterIndex = RichTextRangeEnd(characterIndex + 1);
    Show(static_cast<size_t>(characterIndex));
}

void AutoTypeText::Update(float deltaTime) {
    // A rate of zero must stop here, or the loop below would never use up the elapsed time.
    if (!typing || typeRate <= 0.0f) {
        return;
    }
    elapsed_ += deltaTime;
    // A long frame takes several steps and keeps the rest: at a rate of 0.5, a frame of 1.2 takes
    // two steps and leaves 0.2. Typing is tested again because a step can finish the text.
    while (typing && elapsed_ >= typeRate) {
        elapsed_ -= typeRate;
        IncrementCharacter();
    }
}

void AutoTypeText::SkipAutoTyping() {
    // Once typing has ended, a skip does nothing, so it can't complete the same text twice.
    if (!typing) {
        return;
    }
    typing = false;
    Show(text.size());
    OnTypingCompleted();
}

void AutoTypeText::OnTypingCompleted() {
    // The callback is taken out before it is called, so it may start a new text with a callback of
    // its own without that one being cleared afterwards.
    std::function<void()> callback = std::move(completionCallback);
    completionCallback = nullptr;
    if (callback) {
        callback();
    }
}

void AutoTypeText::ResetText() {
    if (uiText) {
        uiText->SetText("");
    }
}

std::string AutoTypeText::Truncate(const std::string& value, size_t maxLength) {
    if (value.empty() || value.size() <= maxLength) {
        return value;
    }
    return value.substr(0, maxLength);
}

} // namespace QM::Tutorial
