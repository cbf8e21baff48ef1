#pragma once

#include "gameplay/tiles/Tile.h"
#include "gameplay/tiles/TileList.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

namespace QM::Testing {

// Finds an order of taps that clears a dealt board with a tray of `slots`: a depth-first search over the free tiles,
// a set-completing tile taken at once, the others tried pairs first, with a table of boards already found lost.
// Three tiles of one image leave the tray as soon as they are in it, so the tray is fixed by the tiles taken.
class BoardSolver {
public:
    explicit BoardSolver(const Tiles::TileList& board, int slots = 7) : slots_(slots) {
        const auto& tiles = board.list;
        const size_t n = tiles.size();
        std::map<const Tiles::TileType*, int> ids;
        image_.resize(n);
        covers_.resize(n);
        under_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Tiles::TileType* t = tiles[i]->GetTileType();
            auto it = ids.emplace(t, static_cast<int>(ids.size())).first;
            image_[i] = it->second;
        }
        for (size_t i = 0; i < n; ++i) {
            for (const Tiles::Tile* c : tiles[i]->OverLappingTiles()) {
                size_t ci = IndexOf(tiles, c);
                covers_[i] += 1;
                under_[ci].push_back(static_cast<int>(i));
            }
        }
        images_ = static_cast<int>(ids.size());
        std::mt19937_64 rng(99);
        zobrist_.resize(n);
        for (auto& z : zobrist_) {
            z = rng();
        }
    }

    // Board indices in tap order, or none within the node budget.
    std::optional<std::vector<int>> Solve(size_t budget = 400000) {
        const size_t n = image_.size();
        std::vector<int> covers = covers_;
        std::vector<int> tray(static_cast<size_t>(images_), 0);
        std::vector<bool> taken(n, false);
        std::vector<int> order;
        lost_.clear();
        nodes_ = 0;
        budget_ = budget;
        if (Search(covers, tray, 0, taken, order, 0)) {
            return order;
        }
        return std::nullopt;
    }
    size_t Nodes() const { return nodes_; }

private:
    static size_t IndexOf(const std::vector<Tiles::Tile*>& tiles, const Tiles::Tile* t) {
        return static_cast<size_t>(std::find(tiles.begin(), tiles.end(), t) - tiles.begin());
    }

    bool Search(std::vector<int>& covers, std::vector<int>& tray, int inTray, std::vector<bool>& taken,
                std::vector<int>& order, uint64_t hash) {
        if (order.size() == image_.size()) {
            return true;
        }
        if (++nodes_ > budget_ || lost_.count(hash)) {
            return false;
        }
        std::vector<int> free;
        for (size_t i = 0; i < image_.size(); ++i) {
            if (!taken[i] && covers[i] == 0) {
                free.push_back(static_cast<int>(i));
            }
        }
        // A tile that completes a set is taken at once.
        for (int i : free) {
            if (tray[static_cast<size_t>(image_[i])] == 2) {
                free = {i};
                break;
            }
        }
        if (free.size() > 1) {
            std::stable_sort(free.begin(), free.end(),
                             [&](int a, int b) { return Score(a, tray, covers) > Score(b, tray, covers); });
        }
        for (int i : free) {
            const size_t img = static_cast<size_t>(image_[i]);
            const int before = tray[img];
            int after = before + 1;
            int nextInTray = inTray + 1;
            if (after == 3) {
                after = 0;
                nextInTray -= 3;
            }
            if (nextInTray >= slots_) {
                continue;
            }
            tray[img] = after;
            taken[i] = true;
            for (int u : under_[static_cast<size_t>(i)]) {
                --covers[static_cast<size_t>(u)];
            }
            order.push_back(i);
            if (Search(covers, tray, nextInTray, taken, order, hash ^ zobrist_[static_cast<size_t>(i)])) {
                return true;
            }
            order.pop_back();
            for (int u : under_[static_cast<size_t>(i)]) {
                ++covers[static_cast<size_t>(u)];
            }
            taken[i] = false;
            tray[img] = before;
            if (nodes_ > budget_) {
                return false;
            }
        }
        lost_.insert(hash);
        return false;
    }

    // Pairs up what is in the tray first, then what frees the most tiles beneath.
    int Score(int i, const std::vector<int>& tray, const std::vector<int>& covers) const {
        int freed = 0;
        for (int u : under_[static_cast<size_t>(i)]) {
            freed += covers[static_cast<size_t>(u)] == 1 ? 1 : 0;
        }
        return tray[static_cast<size_t>(image_[i])] * 100 + freed;
    }

    int slots_;
    int images_ = 0;
    std::vector<int> image_;
    std::vector<int> covers_;
    std::vector<std::vector<int>> under_;
    std::vector<uint64_t> zobrist_;
    std::unordered_set<uint64_t> lost_;
    size_t nodes_ = 0;
    size_t budget_ = 0;
};

} // namespace QM::Testing
