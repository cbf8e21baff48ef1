/*
 * Deals the boards of a level from a fixed seed, plays them with a greedy player and turns the
 * outcomes into a win-rate curve that can be written, read back and checked. Plan picks the
 * layouts and difficulty rows, Deal builds one board and reduces it to plain indices, and
 * PlayGreedy works on those indices alone. Boards share one runtime, one tile list and the global
 * random source, so each build must be followed by Discard before the next. WinRate repeats this
 * loop per level, ComputeCurve per range of levels, and the remaining functions need only the
 * resulting rows.
 */
#include "tools/levels/LevelSimulator.h"

#include "core/AssetDatabase.h"
#include "core/variables/DBManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateFactory.h"
#include "gameplay/board/BoardAssets.h"
#include "gameplay/board/TileLevel.h"
#include "gameplay/design/MetaData.h"
#include "gameplay/layouts/LayoutText.h"
#include "gameplay/layouts/LayoutTileGeneration.h"
#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tiles/TileList.h"
#include "gameplay/design/WorldMapData.h"
#include "platform/MemoryPreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace QM::Tools {

struct LevelSimulator::Parts {
    // Builds things in the order they are needed: the scene and the three design lists exist
    // before the board is made, and the lists are enabled before the tile hub is initialized. The
    // outcome of the final load is kept in `loaded` and does not stop construction.
    explicit Parts(const std::filesystem::path& root)
        : resources(root), templates(&runtime), database(root) {
        // These hooks are static, so they are shared by the whole process while pointing at
        // members of this object. Two simulators alive at once would replace each other's store
        // and resources.
        Keel::Variables::DBManager::Reset();
        Keel::Variables::DBManager::SetStore(&store);
        Layouts::LayoutText::SetResources(&resources);
        scene = runtime.CreateScene("Game");
        levels = &database.Create<Meta::LevelDifficultyDataList>("LevelDifficultyDataList");
        cascades = &database.Create<Meta::LevelCascadeDataList>("LevelCascadeDataList");
        algo = &database.Create<Meta::AlgoDifficultyDataDictionary>("AlgoDifficultyDataDictionary");
        board = std::make_unique<GamePlay::BoardAssets>(database, runtime, templates, nullptr);
        database.EnableAll();
        board->TileCollectionHub.Initialize();

        // MetaData receives addresses of sibling members, so it has to be wired completely before
        // Init and LoadData run. The addresses stay valid because Parts sits behind a unique_ptr
        // and is not relocated when the pointer moves.
        meta.LevelDifficultyDataList = levels;
        meta.DailyChallengeCalendar = &calendar;
        meta.TileUnlockDataList = &unlocks;
        meta.AllMissionsList = &missions;
        meta.AlgoDifficulty = algo;
        meta.DailyChallengeAlgoDifficulty = &dcAlgo;
        meta.CollectibleTileProbabilities = &coins;
        meta.EventBigReward = &big;
        meta.EventSmallReward = &small;
        meta.UndoReward = &undo;
        meta.CoinsReward = &coin;
        meta.ShuffleReward = &shuffle;
        meta.MagnetReward = &magnet;
        meta.WorldMapData = &map;
        meta.LevelCascadeDataList = cascades;
        meta.TileUnlockData = &unlockKeys;
        meta.Resources = &resources;
        meta.DefaultMetaFileName = &defaultName;
        meta.LoadedMetaFileName = &loadedName;
        meta.MetaFileNameToLoad = &nameToLoad;
        defaultName.Value = "MetaData";
        cascades->EnableLevelCascade = &enableCascade;
        enableCascade.Value = 1;
        meta.Init();
        loaded = meta.LoadData();
    }
    // The body runs while every member still exists. Tiles and scene go first, with one frame step
    // after the unload, and the static hooks are released last, so teardown code that consults
    // them still finds them.
    ~Parts() {
        board->BoardTiles.Clear();
        runtime.UnloadScene("Game");
        runtime.Step(1.0f / 60.0f);
        Layouts::LayoutText::SetResources(nullptr);
        Keel::Variables::DBManager::Reset();
    }

    // Generates the layout on a fresh board object; the caller reads the tiles, then calls Discard.
    GamePlay::TileLevel* Generate(const std::string& layout, std::vector<Layouts::TileLayer*>& layers) {
        GamePlay::TileLevel* level = board->CreateLevelObject(scene);
        if (!level) {
            return nullptr;
        }
        // Both callers treat an empty `layers` as failure, the same way as a null level, and read
        // no tiles in that case.
        layers = board->LayoutTileGeneration.Generate(level->GetObject(), layout);
        return level;
    }
    // Has to follow each Generate, also a failed one, since the tile list is shared between boards
    // and leftovers would show up in the next one. A null level is accepted. The list is cleared
    // before the level object is destroyed, and the runtime then advances one frame before another
    // board is made.
    void Discard(GamePlay::TileLevel* level) {
        board->BoardTiles.Clear();
        if (level) {
            level->GetObject()->Destroy();
        }
        runtime.Step(1.0f / 60.0f);
    }

    // Declaration order is also construction order, and destruction runs in reverse. The store and
    // runtime come first so that they outlive whatever points at them; `meta` stands after the
    // records it refers to, so it is destroyed before them.
    Platform::MemoryPreferenceStore store;
    Engine::Runtime runtime;
    Engine::Resources resources;
    Engine::TemplateFactory templates;
    Keel::AssetDatabase database;
    // Plain pointers that Parts does not delete; they are assigned in the constructor body.
    Engine::Object* scene = nullptr;
    std::unique_ptr<GamePlay::BoardAssets> board;
    Meta::LevelDifficultyDataList* levels = nullptr;
    Meta::LevelCascadeDataList* cascades = nullptr;
    Meta::AlgoDifficultyDataDictionary* algo = nullptr;
    Meta::DailyChallengeDataList calendar;
    Meta::TileUnlockDataList unlocks;
    Meta::MissionDataList missions;
    Meta::AlgoDifficultyDataDictionary dcAlgo;
    Meta::SpecialTileProbabilitiesDictionary coins;
    Meta::TileCollectionRewards big, small;
    Monetization::IAPRewardType undo, coin, shuffle, magnet;
    Meta::WorldMapData map;
    Keel::Variables::Int enableCascade;
    Keel::Variables::RuntimeDictionaryIntInt unlockKeys;
    Keel::Variables::String defaultName, loadedName;
    Keel::Variables::DBString nameToLoad;
    Meta::MetaData meta;
    bool loaded = false;
};

LevelSimulator::LevelSimulator(const std::filesystem::path& contentRoot)
    : parts_(std::make_unique<Parts>(contentRoot)) {}

// Defined here because Parts is complete only in this source file, and unique_ptr needs the
// complete type to delete it.
LevelSimulator::~LevelSimulator() = default;

bool LevelSimulator::Loaded() const { return parts_->loaded; }

int32_t LevelSimulator::LevelCount() const { return static_cast<int32_t>(parts_->levels->Count()); }

// Draws no random numbers, so a level gives the same plan each time. The main board is pushed
// unconditionally, which means a plan is never empty and WinRate cannot count a level as won
// without playing a board.
LevelPlan LevelSimulator::Plan(int32_t level) const {
    LevelPlan plan;
    plan.level = level;
    plan.hard = level % 5 == 0;
    const Meta::LevelDifficultyData* row = parts_->levels->GetLevelDifficultyDataForLevel(level);
    auto algoRow = [this](int32_t index) {
        // Indices outside the table are pulled to its ends: 0 reads row 1 and 14 reads row 10. A
        // row that is absent yields default values in place of a null pointer.
        const Meta::AlgoDifficultyData* a = parts_->algo->Find(std::clamp(index, 1, 10));
        return a ? *a : Meta::AlgoDifficultyData{};
    };
    // A level without a cascade record simply skips this block. With TotalCascades of 2 the plan
    // holds three boards: both cascades and then the main one.
    if (const Meta::LevelCascadeData* c = parts_->cascades->Find(parts_->cascades->GetCascadeKeyForLevel(level))) {
        plan.boards.push_back({c->Cascade1Layout, algoRow(c->Cascade1AlgoDifficulty)});
        if (c->TotalCascades > 1) {
            plan.boards.push_back({c->Cascade2Layout, algoRow(c->Cascade2AlgoDifficulty)});
        }
    }
    std::string layout = row ? row->LayoutId : std::string("layout101");
    // A level without a design row and a row whose layout is "-1" both end up on the same fallback
    // layout. Only the missing row also falls back to difficulty index 1.
    if (layout == "-1") {
        layout = "layout101";
    }
    plan.boards.push_back({layout, algoRow(row ? row->AlgoDifficultyMax : 1)});
    return plan;
}

DealtBoard LevelSimulator::Deal(int32_t level, const BoardPlan& plan, uint32_t seed) {
    // Seeding comes before generation as well as dealing, so random draws in either step repeat
    // for the same seed.
    Engine::Random::Seed(seed);
    parts_->board->GameLevel.SetValue(level);
    std::vector<Layouts::TileLayer*> layers;
    GamePlay::TileLevel* board = parts_->Generate(plan.layout, layers);
    DealtBoard dealt;
    // When the level object or its layers are missing, the result stays empty, and PlayGreedy
    // counts an empty board as lost.
    if (board && !layers.empty()) {
        Meta::AlgoDifficultyData algo = plan.algo;
        board->Init(std::move(layers), algo, algo.SetVarietyMax);
        board->SetUpTiles();
        const auto& tiles = parts_->board->BoardTiles.list;
        std::map<const Tiles::Tile*, int> index;
        std::map<const Tiles::TileType*, int> images;
        // The pointer-to-position map must be complete before the next loop, because a tile can be
        // covered by or joined to one that comes later in the list.
        for (size_t i = 0; i < tiles.size(); ++i) {
            index[tiles[i]] = static_cast<int>(i);
        }
        dealt.image.resize(tiles.size());
        dealt.covers.resize(tiles.size());
        dealt.partner.assign(tiles.size(), -1);
        for (size_t i = 0; i < tiles.size(); ++i) {
            // Image numbers are handed out in order of first appearance. emplace keeps an existing
            // entry, and the size is read before insertion, so types A, B, A become 0, 1, 0. The
            // numbers are dense and mean nothing across boards.
            dealt.image[i] = images.emplace(tiles[i]->GetTileType(), static_cast<int>(images.size())).first->second;
            for (const Tiles::Tile* c : tiles[i]->OverLappingTiles()) {
                dealt.covers[i].push_back(index[c]);
            }
            // The lookup is guarded so that a partner outside the tile list leaves the entry at -1
            // and the tile plays as a single.
            if (const Tiles::Tile* p = tiles[i]->ConnectedTile(); p && index.count(p)) {
                dealt.partner[i] = index[p];
            }
        }
    }
    // The tiles are gone after this call; the result survives because it holds only integers.
    parts_->Discard(board);
    return dealt;
}

// Links a layout without dealing it, so neither Init nor SetUpTiles runs and no seed is needed.
// Unlike Deal, it reports each cover by the tile's own BoardIndex, and sorting makes the output
// independent of the order in which covers were linked.
std::vector<std::vector<int>> LevelSimulator::Covers(const std::string& layout) {
    std::vector<Layouts::TileLayer*> layers;
    GamePlay::TileLevel* board = parts_->Generate(layout, layers);
    std::vector<std::vector<int>> covers;
    if (board && !layers.empty()) {
        const auto& tiles = parts_->board->BoardTiles.list;
        for (const Tiles::Tile* t : tiles) {
            std::vector<int> list;
            for (const Tiles::Tile* c : t->OverLappingTiles()) {
                list.push_back(c->BoardIndex());
            }
            std::sort(list.begin(), list.end());
            covers.push_back(std::move(list));
        }
    }
    parts_->Discard(board);
    return covers;
}

// Simulates one game on indices alone, with no engine objects or random numbers. A win means that
// every tile has left the board; images still lying in the tray do not matter as long as it is not
// full.
bool LevelSimulator::PlayGreedy(const DealtBoard& board, int slots) {
    const size_t n = board.image.size();
    if (n == 0) {
        return false;
    }
    std::vector<int> coversLeft(n);
    // The cover lists turned around. If tile 0 is covered by tile 2, coversLeft[0] is 1 and
    // under[2] holds 0, so taking tile 2 lowers the count to 0 and frees tile 0 without a search.
    std::vector<std::vector<int>> under(n);
    for (size_t i = 0; i < n; ++i) {
        coversLeft[i] = static_cast<int>(board.covers[i].size());
        for (int c : board.covers[i]) {
            under[static_cast<size_t>(c)].push_back(static_cast<int>(i));
        }
    }
    int images = 0;
    for (int img : board.image) {
        images = std::max(images, img + 1);
    }
    std::vector<int> tray(static_cast<size_t>(images), 0);
    std::vector<bool> taken(n, false);
    int inTray = 0;
    size_t left = n;
    auto take = [&](int i) {
        taken[static_cast<size_t>(i)] = true;
        --left;
        for (int u : under[static_cast<size_t>(i)]) {
            --coversLeft[static_cast<size_t>(u)];
        }
        int& count = tray[static_cast<size_t>(board.image[static_cast<size_t>(i)])];
        ++count;
        ++inTray;
        // A third equal image removes the whole set at once. With six images in the tray, two of
        // them matching, the new tile makes seven and the set leaves four.
        if (count == 3) {
            count = 0;
            inTray -= 3;
        }
    };
    while (left > 0) {
        int best = -1;
        // Starting below zero lets a tile with no match in the tray, score 0, still be chosen. The
        // strict comparison further down keeps the earlier tile on a tie.
        int bestScore = -1;
        for (size_t i = 0; i < n; ++i) {
            if (taken[i] || coversLeft[i] != 0) {
                continue;
            }
            const int p = board.partner[i];
            int score = tray[static_cast<size_t>(board.image[i])];
            if (p >= 0) {
                // A joined pair goes to the tray together: both must be free and two slots must be open.
                if (taken[static_cast<size_t>(p)] || coversLeft[static_cast<size_t>(p)] != 0 || inTray + 2 > slots) {
                    continue;
                }
                // The better half speaks for the pair: with one match in the tray for one tile and
                // two for the other, the pair scores 2.
                score = std::max(score, tray[static_cast<size_t>(board.image[static_cast<size_t>(p)])]);
            }
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        // Tiles remain, but none is free, or the only free ones are joined pairs without room in
        // the tray.
        if (best < 0) {
            return false;
        }
        take(best);
        if (const int p = board.partner[static_cast<size_t>(best)]; p >= 0) {
            take(p);
        }
        // Checked after the whole move, so a set completed by it, or by the second tile of a pair,
        // has already made room. With 7 slots a pair may enter at 5, but the game is lost if no
        // set is completed.
        if (inTray >= slots) {
            return false;
        }
    }
    return true;
}

double LevelSimulator::WinRate(int32_t level, int deals) {
    const LevelPlan plan = Plan(level);
    int won = 0;
    for (int d = 0; d < deals; ++d) {
        bool all = true;
        for (size_t b = 0; b < plan.boards.size() && all; ++b) {
            // Each level, deal and board number feeds the seed, so a rerun repeats the same games.
            // Level 1, deal 0, board 0 gives 7920. The casts keep the arithmetic unsigned, where
            // overflow wraps in a defined way.
            const uint32_t seed = static_cast<uint32_t>(level) * 7919u + static_cast<uint32_t>(d) * 104729u +
                                  static_cast<uint32_t>(b) * 15485863u + 1u;
            // The first lost board ends the deal; later boards of that deal are not generated.
            all = PlayGreedy(Deal(level, plan.boards[b], seed));
        }
        won += all ? 1 : 0;
    }
    return deals > 0 ? static_cast<double>(won) / deals : 0.0;
}

std::vector<CurveRow> ComputeCurve(LevelSimulator& simulator, int32_t first, int32_t last, int deals) {
    std::vector<CurveRow> rows;
    for (int32_t level = first; level <= last; ++level) {
        CurveRow row;
        row.level = level;
        const LevelPlan plan = simulator.Plan(level);
        row.hard = plan.hard;
        for (const BoardPlan& b : plan.boards) {
            row.boards += (row.boards.empty() ? "" : "+") + b.layout;
        }
        row.winRate = simulator.WinRate(level, deals);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Layout names go last because the parser takes the remainder of the line for them. One decimal
// limits what survives a round trip: 1/3 is written as 33.3 and read back as 0.333.
std::string CurveTable(const std::vector<CurveRow>& rows) {
    std::string out = "level,hard,win_rate,boards\n";
    char rate[32];
    for (const CurveRow& r : rows) {
        std::snprintf(rate, sizeof rate, "%.1f", r.winRate * 100.0);
        out += std::to_string(r.level) + "," + (r.hard ? "1" : "0") + "," + rate + "," + r.boards + "\n";
    }
    return out;
}

std::vector<CurveRow> ParseCurveTable(const std::string& text) {
    std::vector<CurveRow> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string level, hard, rate, boards;
        // Blank and short lines are dropped silently. A row may end after the rate, in which case
        // its boards text stays empty.
        if (!std::getline(cells, level, ',') || !std::getline(cells, hard, ',') || !std::getline(cells, rate, ',')) {
            continue;
        }
        std::getline(cells, boards);
        CurveRow r;
        try {
            r.level = std::stoi(level);
            r.hard = hard == "1";
            r.winRate = std::stod(rate) / 100.0;
        } catch (const std::exception&) {
            Engine::Log::Error("[ERR][CURVE] Unreadable curve row: " + line);
            continue;
        }
        r.boards = boards;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<std::string> CheckBands(const std::vector<CurveRow>& rows, double slack) {
    std::vector<std::string> problems;
    // Slack is given in percentage points while rates are fractions, so 2 becomes 0.02.
    const double s = slack / 100.0;
    auto pct = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f %%", v * 100.0);
        return std::string(b);
    };
    // Lookup by level lets the neighbour rules work whatever the order of the rows. If a level
    // occurs twice, the later row supplies the rate.
    std::map<int32_t, double> rate;
    for (const CurveRow& r : rows) {
        rate[r.level] = r.winRate;
    }
    for (const CurveRow& r : rows) {
        const std::string at = "level " + std::to_string(r.level) + " (" + pct(r.winRate) + ")";
        if (r.level <= 10 && r.winRate < 0.95 - s) {
            problems.push_back(at + ": the first ten levels are won 95 % of the time or more");
        }
        if (r.winRate < 0.30 - s) {
            problems.push_back(at + ": no level is won less than 30 % of the time");
        }
        // Applies only if the previous level is among the rows. From 55 % the next level may rise
        // to 80 %, so 81 % is reported.
        if (auto prev = rate.find(r.level - 1); prev != rate.end() && r.winRate > prev->second + 0.25 + s) {
            problems.push_back(at + ": more than 25 points easier than the level before it");
        }
        // The first ten levels teach the game: their fifth levels are not made harder yet.
        if (r.hard && r.level > 10) {
            double sum = 0.0;
            int n = 0;
            for (int32_t d : {-2, -1, 1, 2}) {
                if (auto it = rate.find(r.level + d); it != rate.end()) {
                    sum += it->second;
                    ++n;
                }
            }
            // All four neighbours must be present, so hard levels at the edge of a range are not
            // judged: in 1-200, level 200 has only 198 and 199. With a neighbour mean of 69 %,
            // anything above 59 % is reported.
            if (n == 4 && r.winRate > sum / n - 0.10 + s) {
                problems.push_back(at + ": a hard level is at least 10 points below the mean of its four neighbours (" +
                                   pct(sum / n) + ")");
            }
        }
    }
    // Past level 100 the trend (the mean of the plain levels) lies between 55 % and 75 %.
    double sum = 0.0;
    int n = 0;
    for (const CurveRow& r : rows) {
        if (r.level > 100 && !r.hard) {
            sum += r.winRate;
            ++n;
        }
    }
    // Without plain levels past 100 there is no mean, and the count test also prevents a division
    // by zero.
    if (n > 0 && (sum / n < 0.55 - s || sum / n > 0.75 + s)) {
        problems.push_back("levels past 100 average " + pct(sum / n) + ": the trend ends between 55 % and 75 %");
    }
    // Falling: each block of 25 levels is no easier than the block before it (by the block means, with 3 points
    // for the noise of 50 deals).
    double previous = 2.0;
    for (int32_t start = 1; start <= 200; start += 25) {
        double bs = 0.0;
        int bn = 0;
        for (const CurveRow& r : rows) {
            if (r.level >= start && r.level < start + 25) {
                bs += r.winRate;
                ++bn;
            }
        }
        // An empty block leaves `previous` alone, and the next filled block is compared with the
        // last one that had rows.
        if (bn == 0) {
            continue;
        }
        const double mean = bs / bn;
        // Hard levels count in these means, unlike in the trend above. After a block at 70 %, one
        // at 74 % is reported with no slack, while 72 % passes.
        if (mean > previous + 0.03 + s) {
            problems.push_back("levels " + std::to_string(start) + "-" + std::to_string(start + 24) + " average " +
                               pct(mean) + ", more than the block before (" + pct(previous) + ")");
        }
        previous = mean;
    }
    return problems;
}

} // namespace QM::Tools
