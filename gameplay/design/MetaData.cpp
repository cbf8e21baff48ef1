/*
 * Reads the design table, a comma-separated text of named sections, into the game's data assets,
 * and implements the lookups on them. Init must run before each load: it registers one row parser
 * per section and empties the targets, which the parsers only append to. LoadData then picks the
 * text, and LoadDataUsingCSV hands each data row to the parser of its section. Parsers report bad
 * cells by throwing, and the load loop turns that into one skipped row.
 */
#include "gameplay/design/MetaData.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/Resources.h"
#include "gameplay/design/WorldMapData.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace QM::Meta {
namespace {

// Strips spaces and tabs only and returns a view into the same text, so nothing is copied.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Throws on a missing column instead of returning an empty cell, because an empty cell is read as
// zero and a short row would pass unnoticed.
std::string_view Cell(const MetaData::Row& row, size_t index) {
    if (index >= row.size()) {
        throw std::out_of_range("the row has " + std::to_string(row.size()) + " cells, column " +
                                std::to_string(index) + " is missing");
    }
    return row[index];
}

// Splits at every comma; there is no quoting, so a cell cannot contain one. Empty cells are kept,
// so "a,,b" gives three, and an empty line gives one empty cell, which lets the caller read the
// first cell unchecked. The cells are views and live only as long as the text.
void SplitCells(std::string_view line, MetaData::Row& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            out.push_back(line.substr(start));
            return;
        }
        out.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

} // namespace

// Reads a whole number; an empty cell or a lone dash means 0. Everything from the point on is cut
// without being looked at, so "3.9" gives 3 and "-3.9" gives -3. Other text, a cell of blanks and
// values outside 32 bits throw.
int32_t Utilities::ToInt(std::string_view cell) {
    if (cell.empty() || cell == "-") {
        return 0;
    }
    std::string_view s = Trim(cell.substr(0, cell.find('.')));
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    if (s.empty() || s == "-") {
        // "-.5" and ".5" read as zero before the point.
        if (cell.find('.') != std::string_view::npos) {
            return 0;
        }
        throw std::invalid_argument("\"" + std::string(cell) + "\" is not an integer");
    }
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Comparing ptr with the end rejects trailing text, so "12x" is an error and not 12.
    if (ec != std::errc() || ptr != s.data() + s.size()) {
        throw std::invalid_argument("\"" + std::string(cell) + "\" is not an integer");
    }
    return value;
}

// Follows the same rules as ToInt for empty cells, dashes and trailing text. from_chars ignores
// the locale, so the decimal sign is a point on every device.
double Utilities::ToDouble(std::string_view cell) {
    if (cell.empty() || cell == "-") {
        return 0.0;
    }
    std::string_view s = Trim(cell);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) {
        throw std::invalid_argument("\"" + std::string(cell) + "\" is not a number");
    }
    return value;
}

float Utilities::ToFloat(std::string_view cell) {
    return static_cast<float>(ToDouble(cell));
}

// The match is exact, including case and blanks. An unknown word gives Invalid instead of
// throwing, so the row is still loaded.
DailyChallengeGameType Utilities::ParseDailyChallenge(std::string_view cell) {
    if (cell == "Stack")
        return DailyChallengeGameType::Stack;
    if (cell == "FlipTiles")
        return DailyChallengeGameType::FlipTiles;
    if (cell == "AutoShuffle")
        return DailyChallengeGameType::AutoShuffle;
    if (cell == "CollectTiles")
        return DailyChallengeGameType::CollectTiles;
    return DailyChallengeGameType::Invalid;
}

// An unknown word falls back to UsePowerups, and the mission's subtype cell is then read as a
// power-up name.
MissionType Utilities::GetMissionType(std::string_view cell) {
    static const std::pair<const char*, MissionType> names[] = {
        {"CollectStars", MissionType::CollectStars},
        {"CompleteCheckpoints", MissionType::CompleteCheckpoints},
        {"CompleteLevels", MissionType::CompleteLevels},
        {"UseSpinWheel", MissionType::UseSpinWheel},
        {"CollectHiddenTiles", MissionType::CollectHiddenTiles},
        {"CollectJointTiles", MissionType::CollectJointTiles},
        {"CollectAnyTiles", MissionType::CollectAnyTiles},
        {"CollectTiles", MissionType::CollectTiles},
        {"UsePowerups", MissionType::UsePowerups},
    };
    for (const auto& [name, type] : names) {
        if (cell == name) {
            return type;
        }
    }
    return MissionType::UsePowerups;
}

PowerUpType Utilities::GetPowerupType(std::string_view cell) {
    if (cell == "Magnet")
        return PowerUpType::Magnet;
    if (cell == "Shuffle")
        return PowerUpType::Shuffle;
    // Anything other than the two words above counts as Undo, including an empty cell.
    return PowerUpType::Undo;
}

// Turns a reward word into the matching reward asset. As with power-ups, every unknown word ends
// up as the undo reward.
Monetization::IAPRewardType* MetaData::TryParseRewardType(std::string_view cell) const {
    if (cell == "Coin")
        return CoinsReward;
    if (cell == "Magnet")
        return MagnetReward;
    if (cell == "Shuffle")
        return ShuffleReward;
    return UndoReward;
}

// Adds a section without looking for an equal key. The loader stops at the first match, so a
// second parser under the same key would never run.
void MetaData::Register(const char* key, RowParser parser) {
    _metaDataParseActions.emplace_back(key, std::move(parser));
}

void MetaData::LoadRewardStep(TileCollectionRewards* ladder, const Row& row) {
    // The step is built before the ladder is checked, so a malformed row is rejected and counted
    // even when no ladder is set.
    TileCollectionReward step(Utilities::ToInt(Cell(row, 0)), TryParseRewardType(Cell(row, 1)),
                              Utilities::ToInt(Cell(row, 2)), Utilities::ToInt(Cell(row, 3)),
                              Utilities::ToInt(Cell(row, 4)), Utilities::ToInt(Cell(row, 5)) == 1);
    if (ladder) {
        ladder->rewardsList.push_back(step);
    }
}

// Prepares for a load: empties the targets, registers the section parsers and fills in the file
// name. It reads no table text itself. Without it a second load would append to the rows of the
// first.
void MetaData::Init() {
    if (WorldMapData) {
        WorldMapData->Init();
    }
    if (EventBigReward)
        EventBigReward->rewardsList.clear();
    if (EventSmallReward)
        EventSmallReward->rewardsList.clear();

    // A second Init would otherwise register each section twice, and the section count at the end
    // of LoadDataUsingCSV could no longer match.
    _metaDataParseActions.clear();
    auto algoRow = [](const Row& r) {
        AlgoDifficultyData d;
        d.Difficulty = Utilities::ToInt(Cell(r, 0));
        d.SetVarietyMin = Utilities::ToInt(Cell(r, 1));
        d.SetVarietyMax = Utilities::ToInt(Cell(r, 2));
        // The order of this array is the column order: entry i is read from column 3 + i, so a row
        // needs 12 cells. Both algorithm sections share this layout.
        float* floats[] = {&d.SetCountOneProbability,    &d.SetDepthProbability,     &d.SetEasyDepthProbability,
                           &d.SetMediumDepthProbability, &d.SetHardDepthProbability, &d.SetDeepHideProbability,
                           &d.JointTileProbability,      &d.InvertedTileProbability, &d.AlgoDifficulty};
        for (size_t i = 0; i < 9; ++i) {
            *floats[i] = Utilities::ToFloat(Cell(r, 3 + i));
        }
        return d;
    };
    // The columns do not follow the order of the struct's fields: LocalLevel is column 7 and the
    // layout column 8. Rows are looked up by position later, so the table must list the levels in
    // order, starting at 1.
    Register("[LEVEL_DIFFICULTY]", [this](const Row& r) {
        LevelDifficultyData d;
        d.Level = Utilities::ToInt(Cell(r, 0));
        d.CheckPoint = Utilities::ToInt(Cell(r, 1));
        d.AlgoDifficultyMin = Utilities::ToInt(Cell(r, 2));
        d.AlgoDifficultyMax = Utilities::ToInt(Cell(r, 3));
        d.LayoutDifficultyMin = Utilities::ToInt(Cell(r, 4));
        d.LayoutDifficultyMax = Utilities::ToInt(Cell(r, 5));
        d.LevelDifficulty = Utilities::ToFloat(Cell(r, 6));
        d.LocalLevel = Utilities::ToInt(Cell(r, 7));
        d.LayoutId = std::string(Cell(r, 8));
        if (LevelDifficultyDataList)
            LevelDifficultyDataList->list.push_back(d);
    });
    Register("[ALGO_DIFFICULTY]", [this, algoRow](const Row& r) {
        AlgoDifficultyData d = algoRow(r);
        if (AlgoDifficulty)
            AlgoDifficulty->Add(d.Difficulty, d);
    });
    Register("[TILE_UNLOCK]", [this](const Row& r) {
        int key = Utilities::ToInt(Cell(r, 0));
        int value = Utilities::ToInt(Cell(r, 1));
        if (TileUnlockData)
            TileUnlockData->Add(key, value);
    });
    // Reads a level and its odds in the form count:percent, separated by semicolons. The cell
    // "0:70;1:20;2:10" is stored as 0 up to 0.7, 1 up to 0.9 and 2 up to 1.0.
    Register("[COIN_TILES]", [this](const Row& r) {
        int level = Utilities::ToInt(Cell(r, 0));
        std::string_view cell = Cell(r, 1);
        std::vector<SpecialTileProbabilities> odds;
        // A level without odds is still added with an empty list. CountFor then finds this row and
        // returns 0 instead of falling back to the odds of a lower level.
        if (cell.empty() || cell == "-") {
        } else if (cell.size() == 1) {
            odds.push_back({0, 0.0f});
        } else {
            float running = 0.0f;
            size_t start = 0;
            // The comparison includes the end of the cell, so a trailing semicolon yields one
            // more, empty entry, which throws and rejects the row.
            while (start <= cell.size()) {
                size_t semi = cell.find(';', start);
                std::string_view entry =
                    cell.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
                size_t colon = entry.find(':');
                if (colon == std::string_view::npos) {
                    throw std::invalid_argument("odds entry \"" + std::string(entry) + "\" is not count:percent");
                }
                int count = Utilities::ToInt(entry.substr(0, colon));
                int percent = Utilities::ToInt(entry.substr(colon + 1));
                // Percentages are added up because CountFor compares one roll with running totals.
                // They are read as whole numbers, so "12.5" counts as 12.
                running += static_cast<float>(percent) / 100.0f;
                odds.push_back({count, running});
                if (semi == std::string_view::npos)
                    break;
                start = semi + 1;
            }
        }
        if (CollectibleTileProbabilities)
            CollectibleTileProbabilities->Add(level, odds);
    });
    Register("[DAILY_MISSIONS]", [this](const Row& r) {
        DailyMissionDayData day;
        int dayNumber = Utilities::ToInt(Cell(r, 0));
        for (int m = 0; m < 3; ++m) {
            // Each mission takes four columns after the day number, starting at columns 1, 5 and
            // 9, so a row needs 13 cells.
            size_t c = 1 + static_cast<size_t>(m) * 4;
            MissionData mission;
            mission.Day = dayNumber;
            mission.MissionId = m;
            mission.DailyMissionType = Utilities::GetMissionType(Cell(r, c));
            mission.CountRequired = Utilities::ToInt(Cell(r, c + 1));
            std::string_view subtype = Cell(r, c + 2);
            mission.Difficulty = Utilities::ToInt(Cell(r, c + 3));
            if (mission.DailyMissionType == MissionType::UsePowerups) {
                mission.PowerupType = Utilities::GetPowerupType(subtype);
            } else if (mission.DailyMissionType == MissionType::CollectTiles) {
                // The tile is drawn while loading, so the same table can give different tiles on
                // the next load. The subtype cell is not used for this mission type.
                mission.TileType = Engine::Random::Range(0, 8);
                mission._activeTileId = mission.TileType;
            }
            mission.Reward = Utilities::GetRewardValue(mission.Difficulty);
            day.MissionDataList.push_back(mission);
        }
        // Both lists are filled only after all three missions have been parsed, so a bad cell
        // never leaves part of a day behind. The copy into the flat list comes first because the
        // day is moved away afterwards.
        for (const auto& mission : day.MissionDataList) {
            if (AllMissionsList)
                AllMissionsList->list.push_back(mission);
        }
        DailyMissionList.push_back(std::move(day));
    });
    Register("[TILE_UNLOCK_DATA]", [this](const Row& r) {
        // The type needs its full name here, because inside the class the short name means the
        // data member.
        QM::Meta::TileUnlockData d;
        d.UnlockInfo.Level = Utilities::ToInt(Cell(r, 0));
        d.UnlockInfo.Progress = Utilities::ToFloat(Cell(r, 1));
        d.IsRewarded = Utilities::ToInt(Cell(r, 2)) == 1;
        d.CoinValue = Utilities::ToInt(Cell(r, 3));
        if (TileUnlockDataList)
            TileUnlockDataList->list.push_back(d);
    });
    // Column 10 is not read, so the numbering jumps from 9 to 11. A row needs 16 cells.
    Register("[DAILY_CHALLENGE_CALENDAR]", [this](const Row& r) {
        DailyChallengeData d;
        d.Date = Utilities::ToInt(Cell(r, 0));
        d.LayoutID = std::string(Cell(r, 1));
        d.GameMode = Utilities::ParseDailyChallenge(Cell(r, 2));
        d.HasTimer = Utilities::ToBool(Cell(r, 3));
        d.Timer = Utilities::ToFloat(Cell(r, 4));
        d.ReviveTime = Utilities::ToFloat(Cell(r, 5));
        d.InfiniteUndo = Utilities::ToBool(Cell(r, 6));
        d.InfiniteMagnet = Utilities::ToBool(Cell(r, 7));
        d.InfiniteShuffle = Utilities::ToBool(Cell(r, 8));
        d.ReviveCost = Utilities::ToFloat(Cell(r, 9));
        d.AutoShuffleMerges = Utilities::ToInt(Cell(r, 11));
        d.AutoFlipTime = Utilities::ToFloat(Cell(r, 12));
        d.Difficulty = Utilities::ToInt(Cell(r, 13));
        d.OverrideTileVariance = Utilities::ToBool(Cell(r, 14));
        d.TileVarianceOverride = Utilities::ToInt(Cell(r, 15));
        if (DailyChallengeCalendar)
            DailyChallengeCalendar->Add(d);
    });
    Register("[DAILY_CHALLENGE_ALGO_DIFFICULTY]", [this, algoRow](const Row& r) {
        AlgoDifficultyData d = algoRow(r);
        if (DailyChallengeAlgoDifficulty)
            DailyChallengeAlgoDifficulty->Add(d.Difficulty, d);
    });
    // These sections are recognised but their rows are discarded. Registering them keeps them in
    // the count of expected sections that LoadDataUsingCSV checks.
    for (const char* dropped :
         {"[JOINT_TILES]", "[HIDDEN_TILES]", "[DAILY_MISSIONS_TEXT]", "[DAILY_MISSIONS_REWARD]"}) {
        Register(dropped, [](const Row&) {});
    }
    Register("[EVENT_BIG_REWARD]", [this](const Row& r) { LoadRewardStep(EventBigReward, r); });
    Register("[EVENT_SMALL_REWARD]", [this](const Row& r) { LoadRewardStep(EventSmallReward, r); });
    Register("[WORLD_MAP_DATA]", [this](const Row& r) {
        ZoneData zone;
        zone.ZoneTypeWord = std::string(Cell(r, 0));
        zone.ZoneName = std::string(Cell(r, 1));
        zone.StartLevel = Utilities::ToInt(Cell(r, 2));
        zone.EndLevel = Utilities::ToInt(Cell(r, 3));
        if (WorldMapData)
            WorldMapData->AddZone(zone);
    });
    // Column 3 is not read. The record works out the number of cascades from the second layout.
    Register("[LEVEL_CASCADE_DATA]", [this](const Row& r) {
        LevelCascadeData d(Utilities::ToInt(Cell(r, 0)), std::string(Cell(r, 1)), Utilities::ToInt(Cell(r, 2)),
                           std::string(Cell(r, 4)), Utilities::ToInt(Cell(r, 5)));
        if (LevelCascadeDataList)
            LevelCascadeDataList->Add(d.LevelNumber, d);
    });

    // Only an empty name is replaced by the default, so a file chosen beforehand is kept.
    if (MetaFileNameToLoad && DefaultMetaFileName && MetaFileNameToLoad->GetValue().empty()) {
        MetaFileNameToLoad->SetValue(DefaultMetaFileName->GetValue());
    }
    if (TileUnlockData)
        TileUnlockData->Clear();
    if (LevelDifficultyDataList)
        LevelDifficultyDataList->Clear();
    if (AlgoDifficulty)
        AlgoDifficulty->Clear();
    if (DailyChallengeAlgoDifficulty)
        DailyChallengeAlgoDifficulty->Clear();
    if (DailyChallengeCalendar)
        DailyChallengeCalendar->Clear();
    if (TileUnlockDataList)
        TileUnlockDataList->Clear();
    if (AllMissionsList)
        AllMissionsList->Clear();
    if (CollectibleTileProbabilities)
        CollectibleTileProbabilities->Clear();
    if (LevelCascadeDataList)
        LevelCascadeDataList->Clear();
    DailyMissionList = {};
}

// Loads the chosen table, or the default one when the chosen one does not exist or gives no text.
// Returns true once a text has been read; rejected rows and absent sections do not change that
// result.
bool MetaData::LoadData() {
    Engine::Log::Info("[MetaData][INFO] Loading...");
    std::string defaultName = DefaultMetaFileName ? DefaultMetaFileName->GetValue() : std::string();
    std::string chosen = MetaFileNameToLoad ? MetaFileNameToLoad->GetValue() : defaultName;
    std::optional<std::string> text;
    if (Resources && Resources->Exists("design", chosen)) {
        text = Resources->LoadText("design", chosen);
    }
    std::string loaded = chosen;
    if (!text && Resources) {
        loaded = defaultName;
        text = Resources->LoadText("design", defaultName);
    }
    // Set before the success check, so after a failed load it holds the last name tried.
    if (LoadedMetaFileName) {
        LoadedMetaFileName->SetValue(loaded);
    }
    if (!text) {
        Engine::Log::Error("[MetaData][ERR] No design table could be loaded (tried \"" + chosen + "\" and \"" +
                           defaultName + "\")");
        return false;
    }
    LoadDataUsingCSV(*text);
    Engine::Log::Info("[MetaData][INFO] Completed. File Loaded " + loaded);
    return true;
}

// Walks the text line by line through three states: a section key, one header line, then data rows
// until [END]. The line right after [END] is taken as the next key, whatever it holds. Returns
// true only if the number of sections with an accepted row equals the number of registered
// parsers.
bool MetaData::LoadDataUsingCSV(std::string_view text) {
    rejectedRows_ = 0;
    enum class Expect { Key, Header, Data };
    Expect expect = Expect::Key;
    // Points into the list of registered parsers, so that list must not change during a load.
    const RowParser* parser = nullptr;
    std::string key;
    std::string lastCountedKey;
    int sectionsWithRows = 0;
    Row cells;
    int lineNumber = 0;

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (end == std::string_view::npos) {
            pos = text.size();
        } else {
            // A carriage return followed by a line feed counts as one line end; either of them
            // alone ends a line too. Without this step, such files would show an empty line after
            // every row.
            pos = end + 1;
            if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') {
                ++pos;
            }
        }
        ++lineNumber;
        SplitCells(line, cells);
        std::string_view first = cells.front();

        switch (expect) {
        case Expect::Key: {
            key = std::string(first);
            parser = nullptr;
            for (const auto& [k, p] : _metaDataParseActions) {
                if (k == key) {
                    parser = &p;
                    break;
                }
            }
            expect = Expect::Header;
            break;
        }
        case Expect::Header:
            // The header's content is ignored, except that [END] here closes a section without
            // rows.
            expect = first == "[END]" ? Expect::Key : Expect::Data;
            break;
        case Expect::Data:
            if (first == "[END]") {
                expect = Expect::Key;
                break;
            }
            // Rows of an unknown section are passed over silently, but its [END] is still needed
            // to get back to reading keys.
            if (!parser) {
                break;
            }
            // Each row is caught on its own, so one bad row costs only itself. A section is
            // counted after its parser returns, which means a section with nothing but rejected
            // rows is not counted.
            try {
                (*parser)(cells);
                if (key != lastCountedKey) {
                    ++sectionsWithRows;
                    lastCountedKey = key;
                }
            } catch (const std::exception& e) {
                ++rejectedRows_;
                Engine::Log::Error("[MetaData][ERR] " + key + " line " + std::to_string(lineNumber) +
                                   ": row skipped: " + e.what());
            }
            break;
        }
    }
    return sectionsWithRows == static_cast<int>(_metaDataParseActions.size());
}

// ---- lookups ----

DepthDifficulty AlgoDifficultyData::DepthFor(float r, int layersAvailable) const {
    // The hard and medium probabilities are stacked on one roll and Easy takes the rest. With 0.2
    // and 0.3, a roll of 0.4 and three layers give Medium, as 0.4 is within 0.5. A roll of 0.1
    // with two layers skips Hard and becomes Medium; with one layer it is Easy.
    if (layersAvailable >= 3 && r <= SetHardDepthProbability) {
        return DepthDifficulty::Hard;
    }
    if (r <= SetHardDepthProbability + SetMediumDepthProbability && layersAvailable >= 2) {
        return DepthDifficulty::Medium;
    }
    return DepthDifficulty::Easy;
}

DepthDifficulty AlgoDifficultyData::GetNextSetDepthDifficulty(int layersAvailable) const {
    return DepthFor(Engine::Random::Range(0.0f, 1.0f), layersAvailable);
}

// Keeps the order of the missions and any repeated types.
std::vector<MissionType> DailyMissionDayData::GetAllMissionTypes() const {
    std::vector<MissionType> out;
    for (const auto& m : MissionDataList) {
        out.push_back(m.DailyMissionType);
    }
    return out;
}

int RepeatKey(int level, int maxLevelAvailable, int lastLevelsToRepeat) {
    if (level <= maxLevelAvailable || lastLevelsToRepeat <= 0) {
        return level;
    }
    // With 100 levels and 10 repeating, level 101 gives 91, level 109 gives 99 and level 110 wraps
    // to 90.
    return maxLevelAvailable - lastLevelsToRepeat + ((level - maxLevelAvailable) % lastLevelsToRepeat);
}

void LevelDifficultyDataList::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "MaxLevelAvailable", MaxLevelAvailable, name());
    Keel::Variables::ReadField(fields, "LastLevelsToRepeat", LastLevelsToRepeat, name());
}

const LevelDifficultyData* LevelDifficultyDataList::GetLevelDifficultyDataForLevel(int level) const {
    if (list.empty()) {
        return nullptr;
    }
    int key = RepeatKey(level, MaxLevelAvailable, LastLevelsToRepeat);
    // Keys count from 1 and positions from 0. Clamping keeps the index valid when the configured
    // maximum and the table length differ, or when the level is 0 or negative.
    long position = std::clamp<long>(static_cast<long>(key) - 1, 0, static_cast<long>(list.size()) - 1);
    return &list[static_cast<size_t>(position)];
}

void LevelCascadeDataList::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "MaxLevelAvailable", MaxLevelAvailable, name());
    Keel::Variables::ReadField(fields, "LastLevelsToRepeat", LastLevelsToRepeat, name());
}

// Gives -1 while cascades are off, a key that Find is not expected to hold, so callers can pass
// the result straight on.
int LevelCascadeDataList::GetCascadeKeyForLevel(int level) const {
    if (!CanShowCascade()) {
        return -1;
    }
    return RepeatKey(level, MaxLevelAvailable, LastLevelsToRepeat);
}

const LevelCascadeData* LevelCascadeDataList::Find(int key) const {
    auto it = keyValuePairs.find(key);
    return it == keyValuePairs.end() ? nullptr : &it->second;
}

const TileUnlockData* TileUnlockDataList::GetTileUnlockDataForLevel(int index) const {
    if (list.empty()) {
        return nullptr;
    }
    // Wraps past the end: with 20 entries, index 23 reads entry 3. Negative indexes read the first
    // entry.
    long position = index < 0 ? 0 : index % static_cast<long>(list.size());
    position = std::min<long>(position, static_cast<long>(list.size()) - 1);
    return &list[static_cast<size_t>(position)];
}

const AlgoDifficultyData* AlgoDifficultyDataDictionary::Find(int difficulty) const {
    auto it = keyValuePairs.find(difficulty);
    return it == keyValuePairs.end() ? nullptr : &it->second;
}

int SpecialTileProbabilitiesDictionary::CountFor(int level, float r) const {
    const std::vector<SpecialTileProbabilities>* entries = nullptr;
    int bestKey = 0;
    bool found = false;
    for (const auto& [key, value] : keyValuePairs) {
        // Picks the highest key strictly below the level, so with rows 5 and 10, level 10 still
        // uses row 5 and level 11 is the first to use row 10. All entries are visited, so the
        // result does not depend on the dictionary's order.
        if (key < level && (!found || key > bestKey)) {
            bestKey = key;
            entries = &value;
            found = true;
        }
    }
    if (!entries) {
        return 0;
    }
    for (const auto& e : *entries) {
        // The first running total that reaches the roll decides. With totals 0.7, 0.9 and 1.0 for
        // counts 0, 1 and 2, a roll of 0.85 gives 1. A roll above the last total gives 0.
        if (e.Probability >= r) {
            return e.Count;
        }
    }
    return 0;
}

int SpecialTileProbabilitiesDictionary::GetCountForCurrentLevel(int level) const {
    return CountFor(level, Engine::Random::Range(0.0f, 1.0f));
}

} // namespace QM::Meta
