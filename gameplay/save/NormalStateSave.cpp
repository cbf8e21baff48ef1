/*
 * Writes a level in progress as JSON text, reads it back and checks it against a board. FromJson
 * judges only the form, that is types and whole-number ranges, and leaves absent fields at their
 * defaults. Validate judges the meaning: indices, duplicates, partners and limits. A save that was
 * read still has to pass Validate before its indices are used on a board.
 */
#include "gameplay/save/NormalStateSave.h"

#include "core/variables/DBManager.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace QM::GamePlay {

namespace {

using Json = nlohmann::ordered_json;

// An absent field counts as success and leaves `out` alone, so the default stands; only a present
// value of the wrong type or size fails.
bool ReadInt(const Json& object, const char* name, int32_t& out) {
    auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_number_integer()) {
        return false;
    }
    // The value is compared in 64 bits before it is narrowed: 2147483648 is refused instead of
    // turning into a negative number.
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadIntList(const Json& object, const char* name, std::vector<int32_t>& out) {
    auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_array()) {
        return false;
    }
    // A present list replaces what was there. On a bad element `out` keeps the ones read so far,
    // which does no harm because FromJson then drops the whole save.
    out.clear();
    for (const auto& e : *it) {
        if (!e.is_number_integer()) {
            return false;
        }
        const int64_t v = e.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out.push_back(static_cast<int32_t>(v));
    }
    return true;
}

bool ReadTile(const Json& e, SavedTile& t) {
    return e.is_object() && ReadInt(e, "BoardIndex", t.BoardIndex) &&
           ReadInt(e, "IndexInCollection", t.IndexInCollection) &&
           ReadInt(e, "IndexOfCollection", t.IndexOfCollection) && ReadInt(e, "MacroState", t.MacroState) &&
           ReadInt(e, "PiggyCoinOnMerge", t.PiggyCoinOnMerge) &&
           ReadInt(e, "PiggyCoinOnCollect", t.PiggyCoinOnCollect) &&
           ReadInt(e, "ConnectedTileBoardIndex", t.ConnectedTileBoardIndex) &&
           ReadInt(e, "ConnectedType", t.ConnectedType);
}

} // namespace

std::string NormalStateSave::ToJson() const {
    // Made an array explicitly: a default Json is null, and an empty board would then be written
    // as null, which FromJson refuses as not a list.
    Json tiles = Json::array();
    for (const SavedTile& t : BoardTiles) {
        Json e;
        e["BoardIndex"] = t.BoardIndex;
        e["IndexInCollection"] = t.IndexInCollection;
        e["IndexOfCollection"] = t.IndexOfCollection;
        e["MacroState"] = t.MacroState;
        e["PiggyCoinOnMerge"] = t.PiggyCoinOnMerge;
        e["PiggyCoinOnCollect"] = t.PiggyCoinOnCollect;
        e["ConnectedTileBoardIndex"] = t.ConnectedTileBoardIndex;
        e["ConnectedType"] = t.ConnectedType;
        tiles.push_back(std::move(e));
    }
    Json j;
    j["BoardTiles"] = std::move(tiles);
    j["PowerUpUndoUsed"] = PowerUpUndoUsed;
    j["PowerUpHintUsed"] = PowerUpHintUsed;
    j["PowerUpShuffleUsed"] = PowerUpShuffleUsed;
    // The shortest text that reads back as the same float; a value with no JSON form is stored as an empty meter
    // rather than as null.
    double progress = 0.0;
    if (std::isfinite(LevelProgress)) {
        // Widening the float directly would write 0.1f as 0.10000000149011612. Going through its
        // short text "0.1" gives the double that prints as 0.1.
        const std::string shortest = Keel::Variables::FormatImageFloat(LevelProgress);
        std::from_chars(shortest.data(), shortest.data() + shortest.size(), progress);
    }
    j["LevelProgress"] = progress;
    j["StarsEarned"] = StarsEarned;
    j["HasExtraSlot"] = HasExtraSlot;
    j["CollectedTileIndices"] = CollectedTileIndices;
    j["TrayTileIndices"] = TrayTileIndices;
    return j.dump();
}

std::optional<NormalStateSave> NormalStateSave::FromJson(const std::string& text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<NormalStateSave> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    // The false switches exceptions off, so broken text comes back as a discarded value and is
    // reported through `error`.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        return fail("the text is not JSON");
    }
    if (!parsed.is_object()) {
        return fail("the text is not a JSON object");
    }
    NormalStateSave s;
    if (auto it = parsed.find("BoardTiles"); it != parsed.end()) {
        if (!it->is_array()) {
            return fail("BoardTiles is not a list");
        }
        for (const auto& e : *it) {
            SavedTile t;
            if (!ReadTile(e, t)) {
                return fail("a saved tile is not a record of whole numbers");
            }
            s.BoardTiles.push_back(t);
        }
    }
    if (!ReadInt(parsed, "PowerUpUndoUsed", s.PowerUpUndoUsed) ||
        !ReadInt(parsed, "PowerUpHintUsed", s.PowerUpHintUsed) ||
        !ReadInt(parsed, "PowerUpShuffleUsed", s.PowerUpShuffleUsed) ||
        !ReadInt(parsed, "StarsEarned", s.StarsEarned)) {
        return fail("a counter is not a whole number");
    }
    if (auto it = parsed.find("LevelProgress"); it != parsed.end()) {
        // Whole numbers pass as well, so a meter written as 1 is read as 1.0. The range is left to
        // Validate.
        if (!it->is_number()) {
            return fail("LevelProgress is not a number");
        }
        s.LevelProgress = it->get<float>();
    }
    if (auto it = parsed.find("HasExtraSlot"); it != parsed.end()) {
        if (!it->is_boolean()) {
            return fail("HasExtraSlot is not true or false");
        }
        s.HasExtraSlot = it->get<bool>();
    }
    if (!ReadIntList(parsed, "CollectedTileIndices", s.CollectedTileIndices) ||
        !ReadIntList(parsed, "TrayTileIndices", s.TrayTileIndices)) {
        return fail("an index list is not a list of whole numbers");
    }
    return s;
}

// Stops at the first problem and returns its description; no text means the save fits.
std::string NormalStateSave::Validate(int32_t boardTileCount) const {
    // A negative count is taken as zero, since the cast would otherwise turn it into a huge size.
    const size_t n = static_cast<size_t>(boardTileCount < 0 ? 0 : boardTileCount);
    // Tray tiles stay among BoardTiles and are not added again: a board of 60 with 6 collected
    // needs 54 saved tiles. Together with the range and duplicate checks below, matching totals
    // prove that each board index occurs exactly once.
    if (BoardTiles.size() + CollectedTileIndices.size() != n) {
        return "its tile counts do not match the board";
    }
    // `seen` covers saved and collected tiles alike to find duplicates; `onBoard` marks saved ones
    // only, because partners and tray tiles must not be collected.
    std::vector<char> seen(n, 0);
    std::vector<char> onBoard(n, 0);
    for (const SavedTile& t : BoardTiles) {
        if (t.BoardIndex < 0 || static_cast<size_t>(t.BoardIndex) >= n) {
            return "a saved tile lies outside the board";
        }
        if (seen[static_cast<size_t>(t.BoardIndex)]) {
            return "a board index is saved twice";
        }
        seen[static_cast<size_t>(t.BoardIndex)] = 1;
        onBoard[static_cast<size_t>(t.BoardIndex)] = 1;
        if (t.MacroState < 0 || t.MacroState >= MacroStateCount) {
            return "a saved tile has an unknown kind";
        }
        if (t.ConnectedType < 0 || t.ConnectedType > ConnectedTypeNone) {
            return "a saved tile has an unknown join side";
        }
        if (t.PiggyCoinOnMerge < 0 || t.PiggyCoinOnCollect < 0) {
            return "a saved tile carries a negative coin value";
        }
        if (t.IndexInCollection < 0 || t.IndexOfCollection < 0) {
            return "a saved tile names no image";
        }
    }
    for (int32_t index : CollectedTileIndices) {
        if (index < 0 || static_cast<size_t>(index) >= n) {
            return "a collected index lies outside the board";
        }
        if (seen[static_cast<size_t>(index)]) {
            return "a board index is saved twice";
        }
        seen[static_cast<size_t>(index)] = 1;
    }
    // Needs its own pass: a partner may come later in the list, so `onBoard` is complete only
    // after the first loop. -1 means the tile has no partner.
    for (const SavedTile& t : BoardTiles) {
        if (t.ConnectedTileBoardIndex == -1) {
            continue;
        }
        if (t.ConnectedTileBoardIndex < 0 || static_cast<size_t>(t.ConnectedTileBoardIndex) >= n ||
            !onBoard[static_cast<size_t>(t.ConnectedTileBoardIndex)] || t.ConnectedTileBoardIndex == t.BoardIndex) {
            return "a joined tile's partner is not on the board";
        }
    }
    // The last slot counts only when the extra slot was gained; without it the limit is one lower.
    if (TrayTileIndices.size() > static_cast<size_t>(HasExtraSlot ? MaxTraySlots : MaxTraySlots - 1)) {
        return "the tray holds more tiles than it has slots";
    }
    // `seen` cannot serve here, as each tray tile is already marked there as a saved tile.
    std::unordered_set<int32_t> tray;
    for (int32_t index : TrayTileIndices) {
        if (index < 0 || static_cast<size_t>(index) >= n || !onBoard[static_cast<size_t>(index)]) {
            return "a tray tile is not among the saved tiles";
        }
        if (!tray.insert(index).second) {
            return "a tray tile is saved twice";
        }
    }
    if (PowerUpUndoUsed < 0 || PowerUpHintUsed < 0 || PowerUpShuffleUsed < 0) {
        return "a power-up counter is negative";
    }
    // isfinite is needed because NaN makes both comparisons false and would slip through as in
    // range.
    if (!std::isfinite(LevelProgress) || LevelProgress < 0.0f || LevelProgress > 2.0f) {
        return "the star meter's fill is out of range";
    }
    if (StarsEarned < 0 || StarsEarned > 3) {
        return "the star count is out of range";
    }
    return {};
}

} // namespace QM::GamePlay
