#pragma once

#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Text;
}

namespace QM::Tutorial {

// A typewriter on a label: one more character per step, every markup tag (colour, bold, italic, size, inline
// sprite) revealed as one unit with what it encloses, so no half-written tag ever shows.
class AutoTypeText : public Engine::Component {
public:
    struct Range {
        int32_t start = 0;
        int32_t end = 0;
        int32_t range() const { return end - start; }
    };

    Engine::Text* uiText = nullptr;
    // Seconds per step, scaled game time.
    float typeRate = 0.5f;

    void AutoType(const std::string& text);
    void AutoType(const std::string& text, std::function<void()> callback);
    void IncrementCharacter();
    void SkipAutoTyping();
    bool IsTyping() const { return typing; }
    void ResetText();

    bool CharacterInRichTextRange(int32_t index) const;
    int32_t RichTextRangeEnd(int32_t index) const;
    static std::string Truncate(const std::string& value, size_t maxLength);

    int32_t CharacterIndex() const { return characterIndex; }
    const std::vector<Range>& RichTextRanges() const { return _RichTextRanges; }

protected:
    void Update(float deltaTime) override;

private:
    void BuildRanges();
    void OnTypingCompleted();
    void Show(size_t count);

    bool typing = false;
    int32_t characterIndex = 0;
    std::string text;
    std::function<void()> completionCallback;
    std::vector<Range> _RichTextRanges;
    float elapsed_ = 0.0f;
};

} // namespace QM::Tutorial
