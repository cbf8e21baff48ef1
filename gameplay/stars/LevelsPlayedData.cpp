/*
 * Keeps the best star count for each level as a JSON text in a linked variable, with a parsed copy
 * in memory. Access goes through List, which first reloads the copy if the variable's text differs
 * from the one last loaded or saved. AddLevel changes the copy and writes it back through Save.
 * With no variable linked, the list lives in memory only.
 */
#include "gameplay/stars/LevelsPlayedData.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

namespace QM::GamePlay {

// All or nothing: one entry of the wrong kind rejects the whole text. A missing "List" gives an
// empty list, and a missing member keeps its default.
std::optional<LevelPlayedDataList> LevelPlayedDataList::FromJson(const std::string& text) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    LevelPlayedDataList result;
    auto list = parsed.find("List");
    if (list == parsed.end()) {
        return result;
    }
    if (!list->is_array()) {
        return std::nullopt;
    }
    for (const auto& e : *list) {
        if (!e.is_object()) {
            return std::nullopt;
        }
        LevelStarsInfo info;
        auto level = e.find("LevelNumber");
        auto stars = e.find("StarsAttainedCount");
        if ((level != e.end() && !level->is_number_integer()) || (stars != e.end() && !stars->is_number_integer())) {
            return std::nullopt;
        }
        if (level != e.end()) {
            info.LevelNumber = level->get<int32_t>();
        }
        if (stars != e.end()) {
            info.StarsAttainedCount = stars->get<int32_t>();
        }
        result.List.push_back(info);
    }
    return result;
}

std::string LevelPlayedDataList::ToJson() const {
    // The ordered type writes members in insertion order, so equal lists give equal texts.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelStarsInfo& info : List) {
        list.push_back({{"LevelNumber", info.LevelNumber}, {"StarsAttainedCount", info.StarsAttainedCount}});
    }
    nlohmann::ordered_json j;
    j["List"] = std::move(list);
    return j.dump();
}

void LevelsPlayedData::Load() {
    if (!LevelStarData) {
        return;
    }
    // Remembered before parsing, so that a text that fails is parsed and logged once and not on
    // each access.
    _knownText = LevelStarData->GetValue();
    if (_knownText->empty()) {
        return;
    }
    LevelsList = LevelPlayedDataList::FromJson(LevelStarData->GetValue());
    if (!LevelsList) {
        Engine::Log::Error("[ERR][STARS] The best-stars record does not parse; it starts empty");
        LevelsList.emplace();
    }
}

void LevelsPlayedData::Save() {
    if (LevelStarData) {
        std::string text = List().ToJson();
        LevelStarData->SetValue(text);
        // Marks the text as known; without this the next access would take our own write for an
        // outside change and parse it again.
        _knownText = std::move(text);
    }
}

void LevelsPlayedData::Refresh() {
    if (LevelStarData && (!_knownText || LevelStarData->GetValue() != *_knownText)) {
        LevelsList.reset();
        Load();
    }
}

// The reference lasts only until a later call finds a changed text and rebuilds the list.
LevelPlayedDataList& LevelsPlayedData::List() {
    Refresh();
    if (!LevelsList) {
        LevelsList.emplace();
    }
    return *LevelsList;
}

// The pointer leads into the vector, so adding an entry or reloading the list invalidates it.
LevelStarsInfo* LevelsPlayedData::Entry(int32_t levelNumber) {
    for (LevelStarsInfo& info : List().List) {
        if (info.LevelNumber == levelNumber) {
            return &info;
        }
    }
    return nullptr;
}

void LevelsPlayedData::AddLevel(const LevelStarsInfo& levelStarsInfo) {
    if (LevelStarsInfo* entry = Entry(levelStarsInfo.LevelNumber)) {
        // Only a better result replaces the stored one: 2 stars stay 2 after a replay with 1.
        if (levelStarsInfo.StarsAttainedCount > entry->StarsAttainedCount) {
            entry->StarsAttainedCount = levelStarsInfo.StarsAttainedCount;
        }
    } else {
        List().List.push_back(levelStarsInfo);
    }
    Save();
}

bool LevelsPlayedData::CanGiveStars(int32_t levelNumber, int32_t starsAttained) {
    const LevelStarsInfo* entry = Entry(levelNumber);
    return !entry || entry->StarsAttainedCount < starsAttained;
}

// The difference can be negative: a best of 3 and a new result of 1 give -2. CanGiveStars is false
// in that case, and also when the two are equal.
int32_t LevelsPlayedData::GetDeltaStarsCount(int32_t levelNumber, int32_t starsAttained) {
    const LevelStarsInfo* entry = Entry(levelNumber);
    return entry ? starsAttained - entry->StarsAttainedCount : starsAttained;
}

} // namespace QM::GamePlay
