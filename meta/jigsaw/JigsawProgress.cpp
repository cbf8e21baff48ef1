/*
 * Keeps a list of distinct piece ids in memory and mirrors it in the saved text of the base class.
 * Load and Update go from text to list; the methods that change the list write the text
 * afterwards. Code that edits Pieces directly has to call SaveList itself.
 */
#include "meta/jigsaw/JigsawProgress.h"

#include <algorithm>
#include <charconv>

namespace QM::Meta {

void JigsawProgress::Load() {
    DBString::Load();
    LoadJigsawProgress();
}

void JigsawProgress::Update(const Keel::Variables::DBValue& value) {
    DBString::Update(value);
    LoadJigsawProgress();
}

void JigsawProgress::LoadJigsawProgress() {
    Pieces.clear();
    const std::string& text = Value;
    size_t start = 0;
    // The comparison includes the end, so an empty text still runs once, with an empty part that
    // is dropped; the last step then sets start past the size and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(DELIMITER, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        int32_t id = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, id);
        // Requiring ptr == last rejects parts with trailing characters: "3_7a_3_5" gives 3 and 5.
        if (first != last && ec == std::errc() && ptr == last && !Contains(id)) {
            Pieces.push_back(id);
        }
        start = end + 1;
    }
}

bool JigsawProgress::Contains(int32_t id) const {
    return std::find(Pieces.begin(), Pieces.end(), id) != Pieces.end();
}

bool JigsawProgress::Add(int32_t id) {
    const bool added = !Contains(id);
    if (added) {
        Pieces.push_back(id);
    }
    SaveList();
    return added;
}

void JigsawProgress::Remove(int32_t id) {
    if (auto it = std::find(Pieces.begin(), Pieces.end(), id); it != Pieces.end()) {
        Pieces.erase(it);
    }
    SaveList();
}

void JigsawProgress::ResetProgress() {
    Pieces.clear();
    SaveList();
}

void JigsawProgress::SpawnPiecesFromList(const std::vector<int32_t>& list) {
    Pieces.clear();
    for (int32_t id : list) {
        if (!Contains(id)) {
            Pieces.push_back(id);
        }
    }
    SaveList();
}

std::string JigsawProgress::Join(const std::vector<int32_t>& ids) {
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            text += DELIMITER;
        }
        text += std::to_string(ids[i]);
    }
    return text;
}

void JigsawProgress::SaveList() {
    SetValue(Join(Pieces));
}

} // namespace QM::Meta
