#include "tools/levels/LevelSimulator.h"

#include <gtest/gtest.h>

namespace {

// The greedy player over a hand-made board: a free set is taken at once, a tray of seven fills with singles.
TEST(LevelCurve, TheGreedyPlayerCompletesTheLargestSetFirstAndLosesOnAFullTray) {
    QM::Tools::DealtBoard easy;
    // Tiles 0-2 (image 0) lie under tiles 3-5 (image 1): three free tiles of one image, then the three below.
    easy.image = {0, 0, 0, 1, 1, 1};
    easy.covers = {{3}, {4}, {5}, {}, {}, {}};
    easy.partner.assign(6, -1);
    EXPECT_TRUE(QM::Tools::LevelSimulator::PlayGreedy(easy));

    // Seven free tiles of seven images over all their twins: a tray of seven fills before any set, one of nine
    // has room for the first twin and its set.
    QM::Tools::DealtBoard full;
    for (int i = 0; i < 21; ++i) {
        full.image.push_back(i % 7);
        full.covers.push_back(i < 7 ? std::vector<int>{} : std::vector<int>{0, 1, 2, 3, 4, 5, 6});
    }
    full.partner.assign(21, -1);
    EXPECT_FALSE(QM::Tools::LevelSimulator::PlayGreedy(full));
    EXPECT_FALSE(QM::Tools::LevelSimulator::PlayGreedy(full, 8));
    EXPECT_TRUE(QM::Tools::LevelSimulator::PlayGreedy(full, 9));
}

// The bands on a small curve: the first ten levels are spared the hard-level rule, a hard level must sit 10 points
// under its neighbours, and a jump of more than 25 points is named.
TEST(LevelCurve, BandsNameTheLevelsThatLeaveThem) {
    std::vector<QM::Tools::CurveRow> rows;
    for (int32_t level = 1; level <= 25; ++level) {
        rows.push_back({level, level % 5 == 0, level <= 10 ? 1.0 : 0.8, ""});
    }
    rows[14].winRate = 0.65; // level 15: 15 points under its neighbours
    rows[19].winRate = 0.75; // level 20: only 5 under
    rows[11].winRate = 0.5;  // level 12, then level 13 30 points easier
    const auto problems = QM::Tools::CheckBands(rows);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("level 13 (80.0 %): more than 25 points easier"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("level 20 (75.0 %): a hard level"), std::string::npos) << problems[1];
    EXPECT_TRUE(QM::Tools::CheckBands(rows, 30.0).empty()) << "every rule widens by the slack";
}

} // namespace
