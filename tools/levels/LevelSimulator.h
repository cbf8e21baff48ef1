#pragma once

#include "gameplay/design/DesignRecords.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace QM::Tools {

// One dealt board as the player sees it: each tile's image (an index), the tiles over it and its joined partner.
struct DealtBoard {
    std::vector<int> image;
    std::vector<std::vector<int>> covers;
    std::vector<int> partner; // -1 for a tile that is not joined
};

struct BoardPlan {
    std::string layout;
    Meta::AlgoDifficultyData algo;
};

// The boards of one level in the order they are played (cascade boards first, the main board last), chosen from the
// design tables as the level state chooses them with no dynamic offset and no remote override.
struct LevelPlan {
    int32_t level = 0;
    bool hard = false;
    std::vector<BoardPlan> boards;
};

// Plays levels on the game's own board code: the layout reader and generator, the cover graph and the main-level
// deal, on a headless runtime with the shipped content. One simulator deals many boards one after another.
class LevelSimulator {
public:
    explicit LevelSimulator(const std::filesystem::path& contentRoot);
    ~LevelSimulator();
    LevelSimulator(const LevelSimulator&) = delete;
    LevelSimulator& operator=(const LevelSimulator&) = delete;

    // False when the design table could not be read (logged).
    bool Loaded() const;
    int32_t LevelCount() const;
    LevelPlan Plan(int32_t level) const;
    // Generates and deals one board of the level with the game's random source seeded by `seed`.
    DealtBoard Deal(int32_t level, const BoardPlan& board, uint32_t seed);
    // The cover lists of a layout as the game links them (board-index order, covers sorted); empty when the layout
    // does not load.
    std::vector<std::vector<int>> Covers(const std::string& layout);

    // The greedy player: always the free tile (or free joined pair) whose image completes or extends the largest
    // set in the tray, ties by board order. True when the board is cleared with a tray of `slots`.
    static bool PlayGreedy(const DealtBoard& board, int slots = 7);
    // Share of `deals` deals of the level (every board of it cleared) that the greedy player wins.
    double WinRate(int32_t level, int deals);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

struct CurveRow {
    int32_t level = 0;
    bool hard = false;
    double winRate = 0.0; // 0..1
    std::string boards;   // layout names joined by '+'
};

std::vector<CurveRow> ComputeCurve(LevelSimulator& simulator, int32_t first, int32_t last, int deals);
// Comma-separated: level,hard,win_rate,boards; win rates in percent with one decimal.
std::string CurveTable(const std::vector<CurveRow>& rows);
std::vector<CurveRow> ParseCurveTable(const std::string& text);
// The bands a designed curve keeps, widened by `slack` points; one line per broken rule. Levels 1-10 are won 95 % of
// the time or more; from level 11 each fifth level lies at least 10 points below the mean of its four neighbours; no
// level below 30 %, none more than 25 points easier than the one before; blocks of 25 levels do not get easier; the
// levels past 100 average 55-75 %.
std::vector<std::string> CheckBands(const std::vector<CurveRow>& rows, double slack = 0.0);
// A line plot of the win rate by level with the hard levels marked; false with a logged error on failure.
bool WriteCurvePlot(const std::vector<CurveRow>& rows, const std::filesystem::path& file);

} // namespace QM::Tools
