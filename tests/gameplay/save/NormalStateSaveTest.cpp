/*
 * Pins down the saved form of a level in progress: how it is read from JSON, written back and
 * checked against a board. Parsing decides whether a text has the right shape and types, and
 * Validate then decides whether the values can describe a board with the given number of tiles.
 * Validate answers with an empty string for a usable record and with a reason otherwise. Most
 * cases start from one good example and change a single thing in it.
 */
#include "gameplay/save/NormalStateSave.h"

#include <gtest/gtest.h>

using namespace QM::GamePlay;

namespace {

// The example of the stored form: one tile on the board, one in the tray, one set merged before.
constexpr const char* Example =
    R"({"BoardTiles":[{"BoardIndex":0,"IndexInCollection":5,"IndexOfCollection":0,"MacroState":0,"PiggyCoinOnMerge":0,)"
    R"("PiggyCoinOnCollect":0,"ConnectedTileBoardIndex":-1,"ConnectedType":4},{"BoardIndex":4,"IndexInCollection":2,)"
    R"("IndexOfCollection":0,"MacroState":0,"PiggyCoinOnMerge":0,"PiggyCoinOnCollect":0,"ConnectedTileBoardIndex":-1,)"
    R"("ConnectedType":4}],"PowerUpUndoUsed":0,"PowerUpHintUsed":0,"PowerUpShuffleUsed":1,"LevelProgress":0.21,)"
    R"("StarsEarned":0,"HasExtraSlot":false,"CollectedTileIndices":[1,2,3],"TrayTileIndices":[4]})";

} // namespace

TEST(LevelSaveRecord, TheStoredFormReadsAndWritesBackMemberForMember) {
    auto save = NormalStateSave::FromJson(Example);
    ASSERT_TRUE(save.has_value());
    ASSERT_EQ(save->BoardTiles.size(), 2u);
    EXPECT_EQ(save->BoardTiles[0].IndexInCollection, 5);
    EXPECT_EQ(save->PowerUpShuffleUsed, 1);
    EXPECT_FLOAT_EQ(save->LevelProgress, 0.21f);
    EXPECT_EQ(save->TrayTileIndices, std::vector<int32_t>{4});
    // Compares the whole text, so a renamed, added or reordered member fails here, as does a float
    // written with other digits than 0.21.
    EXPECT_EQ(save->ToJson(), Example) << "members in their fixed order, nothing added";
    // Two saved tiles and three collected ones make up the five tiles of the board.
    EXPECT_EQ(save->Validate(5), "");
}

TEST(LevelSaveRecord, MissingMembersKeepTheirDefaults) {
    // The tile has only its index, so the other values come from the record's defaults: -1 for no
    // partner and 4 for the connection type.
    auto save = NormalStateSave::FromJson(R"({"BoardTiles":[{"BoardIndex":2}],"StarsEarned":2})");
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->BoardTiles[0].ConnectedTileBoardIndex, -1);
    EXPECT_EQ(save->BoardTiles[0].ConnectedType, 4);
    EXPECT_FALSE(save->HasExtraSlot);
    EXPECT_EQ(save->StarsEarned, 2);
}

TEST(LevelSaveRecord, TextsThatAreNotTheRecordAreRefused) {
    const char* bad[] = {
        "",
        "{",
        "[1,2]",
        R"({"BoardTiles":{}})",
        R"({"BoardTiles":[{"BoardIndex":"0"}]})",
        R"({"BoardTiles":[{"BoardIndex":1.5}]})",
        R"({"CollectedTileIndices":[1,"2"]})",
        R"({"HasExtraSlot":1})",
        R"({"LevelProgress":"0.5"})",
        R"({"BoardTiles":[{"BoardIndex":99999999999}]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Fresh for each text, so a reason left from the one before can't satisfy the check below.
        std::string why;
        EXPECT_FALSE(NormalStateSave::FromJson(text, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

TEST(LevelSaveRecord, ARecordThatCannotDescribeTheBoardFailsAsAWhole) {
    auto base = *NormalStateSave::FromJson(Example);
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas capture nothing.
        void (*damage)(NormalStateSave&);
    } cases[] = {
        {"counts", [](NormalStateSave& s) { s.CollectedTileIndices.pop_back(); }},
        {"index outside", [](NormalStateSave& s) { s.BoardTiles[0].BoardIndex = 9; }},
        {"negative index", [](NormalStateSave& s) { s.CollectedTileIndices[0] = -1; }},
        {"saved twice", [](NormalStateSave& s) { s.CollectedTileIndices[0] = 0; }},
        {"tile twice",
         [](NormalStateSave& s) {
             // Tile 0 now appears twice, while two saved and three collected still add up to five.
             // The count check can't catch this one.
             s.BoardTiles[1].BoardIndex = 0;
             s.CollectedTileIndices[2] = 4;
         }},
        {"unknown kind", [](NormalStateSave& s) { s.BoardTiles[0].MacroState = 7; }},
        {"unknown side", [](NormalStateSave& s) { s.BoardTiles[0].ConnectedType = 5; }},
        {"partner gone", [](NormalStateSave& s) { s.BoardTiles[0].ConnectedTileBoardIndex = 2; }},
        {"tray not saved", [](NormalStateSave& s) { s.TrayTileIndices = {3}; }},
        {"tray twice",
         [](NormalStateSave& s) {
             // Tile 4 is a saved tile, so only the repetition is wrong.
             s.TrayTileIndices = {4, 4};
         }},
        {"no image", [](NormalStateSave& s) { s.BoardTiles[1].IndexInCollection = -1; }},
        {"meter", [](NormalStateSave& s) { s.LevelProgress = -0.1f; }},
        {"stars", [](NormalStateSave& s) { s.StarsEarned = 4; }},
        {"counter", [](NormalStateSave& s) { s.PowerUpUndoUsed = -1; }},
        {"coins", [](NormalStateSave& s) { s.BoardTiles[0].PiggyCoinOnCollect = -3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy per case keeps the damage from piling up, so each failure comes from its own
        // change.
        NormalStateSave s = base;
        c.damage(s);
        EXPECT_NE(s.Validate(5), "");
    }
    EXPECT_NE(base.Validate(6), "") << "a save of another board size";
}

TEST(LevelSaveRecord, TheTrayHoldsAtMostItsSlots) {
    NormalStateSave s;
    for (int i = 0; i < 8; ++i) {
        // Eight distinct tiles without a partner and with nothing collected, so only the tray size
        // can be at fault.
        s.BoardTiles.push_back(SavedTile{i, 0, 0, 0, 0, 0, -1, 4});
        s.TrayTileIndices.push_back(i);
    }
    EXPECT_NE(s.Validate(8), "");
    // The flag is the only change, so eight tray tiles are too many without the extra slot and fit
    // with it.
    s.HasExtraSlot = true;
    EXPECT_EQ(s.Validate(8), "");
}
