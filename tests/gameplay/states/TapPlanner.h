#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

// Plans the taps that clear a board from where it stands: a depth-first search over the free tiles that takes a
// set-completing tile at once, tries the others by what they pair and free, and remembers positions found lost.
// Three tiles of one image leave the tray as soon as they are in it, so the tray follows from the tiles taken.
class TapPlanner {
public:
    struct Tile {
        int image = 0;
        std::vector<int> coveredBy; // indices of the tiles over it, still on the board
        bool taken = false;         // already in the tray or gone
    };

    TapPlanner(std::vector<Tile> tiles, std::vector<int> trayCounts, int slots);
    // Indices in tap order, or none within the budget.
    std::optional<std::vector<int>> Solve(size_t budget = 300000);

private:
    bool Search(int inTray, uint64_t hash);
    int Score(int i) const;

    std::vector<Tile> tiles_;
    std::vector<int> covers_;
    std::vector<std::vector<int>> under_;
    std::vector<int> tray_;
    std::vector<bool> taken_;
    std::vector<int> order_;
    std::vector<uint64_t> zobrist_;
    std::unordered_set<uint64_t> lost_;
    int slots_;
    int remaining_ = 0;
    size_t nodes_ = 0;
    size_t budget_ = 0;
};
