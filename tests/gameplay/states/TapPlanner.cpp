/*
 * Finds a tap order that empties the board without filling the tray. The constructor turns the
 * cover lists into counts and reverse links; Search applies a tap to these shared arrays,
 * recurses, and takes the tap back when it leads nowhere. A successful search leaves the arrays at
 * the solved position, so a planner yields one plan.
 */
#include "states/TapPlanner.h"

#include <algorithm>
#include <random>

TapPlanner::TapPlanner(std::vector<Tile> tiles, std::vector<int> trayCounts, int slots)
    : tiles_(std::move(tiles)), tray_(std::move(trayCounts)), slots_(slots) {
    const size_t n = tiles_.size();
    covers_.assign(n, 0);
    under_.resize(n);
    taken_.resize(n);
    int images = static_cast<int>(tray_.size());
    for (size_t i = 0; i < n; ++i) {
        images = std::max(images, tiles_[i].image + 1);
        taken_[i] = tiles_[i].taken;
        if (!taken_[i]) {
            ++remaining_;
        }
        for (int c : tiles_[i].coveredBy) {
            ++covers_[i];
            // The reverse link: a tile covered by 3 and 5 gets a count of 2 and appears under
            // both.
            under_[static_cast<size_t>(c)].push_back(static_cast<int>(i));
        }
    }
    tray_.resize(static_cast<size_t>(images), 0);
    std::mt19937_64 rng(7);
    zobrist_.resize(n);
    // XOR of the numbers of the taken tiles identifies a position whatever the tap order.
    for (auto& z : zobrist_) {
        z = rng();
    }
}

std::optional<std::vector<int>> TapPlanner::Solve(size_t budget) {
    int inTray = 0;
    for (int c : tray_) {
        inTray += c;
    }
    budget_ = budget;
    nodes_ = 0;
    order_.clear();
    if (Search(inTray, 0)) {
        return order_;
    }
    return std::nullopt;
}

int TapPlanner::Score(int i) const {
    int freed = 0;
    for (int u : under_[static_cast<size_t>(i)]) {
        freed += covers_[static_cast<size_t>(u)] == 1 ? 1 : 0;
    }
    return tray_[static_cast<size_t>(tiles_[static_cast<size_t>(i)].image)] * 100 + freed;
}

bool TapPlanner::Search(int inTray, uint64_t hash) {
    if (static_cast<int>(order_.size()) == remaining_) {
        return true;
    }
    if (++nodes_ > budget_ || lost_.count(hash)) {
        return false;
    }
    std::vector<int> free;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        if (!taken_[i] && covers_[i] == 0) {
            free.push_back(static_cast<int>(i));
        }
    }
    for (int i : free) {
        // Completing a set lowers the tray by two and can only uncover tiles, so no alternative
        // needs trying.
        if (tray_[static_cast<size_t>(tiles_[static_cast<size_t>(i)].image)] == 2) {
            free = {i};
            break;
        }
    }
    std::stable_sort(free.begin(), free.end(), [this](int a, int b) { return Score(a) > Score(b); });
    for (int i : free) {
        const size_t img = static_cast<size_t>(tiles_[static_cast<size_t>(i)].image);
        const int before = tray_[img];
        int after = before + 1;
        int next = inTray + 1;
        if (after == 3) {
            after = 0;
            next -= 3;
        }
        // A full tray is lost. With 7 slots and 6 tiles in it, only a completed set passes: 6 + 1
        // - 3 = 4.
        if (next >= slots_) {
            continue;
        }
        tray_[img] = after;
        taken_[static_cast<size_t>(i)] = true;
        for (int u : under_[static_cast<size_t>(i)]) {
            --covers_[static_cast<size_t>(u)];
        }
        order_.push_back(i);
        if (Search(next, hash ^ zobrist_[static_cast<size_t>(i)])) {
            return true;
        }
        order_.pop_back();
        for (int u : under_[static_cast<size_t>(i)]) {
            ++covers_[static_cast<size_t>(u)];
        }
        taken_[static_cast<size_t>(i)] = false;
        tray_[img] = before;
        // Running out of budget does not prove the position lost, so it must not reach lost_.
        if (nodes_ > budget_) {
            return false;
        }
    }
    lost_.insert(hash);
    return false;
}
