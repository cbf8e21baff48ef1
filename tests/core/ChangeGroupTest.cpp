/*
 * Checks that writes to stored variables inside a change group reach the committed state in one
 * flush, and that restoring a server copy behaves as such a group. The in-memory store keeps
 * pending and committed values apart and counts flushes, so the tests can see what a killed
 * process would have left behind. The last test covers keys that a server copy may not overwrite.
 */
#include "CoreFixture.h"

#include "core/variables/ChangeGroup.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Database.h"
#include "engine/Log.h"

using namespace Keel::Variables;

using ChangeGroups = CoreFixture;

TEST_F(ChangeGroups, WritesOfAGroupCommitTogetherAtTheEndOfTheOutermostGroup) {
    auto wins = Make<DBInt>("Wins");
    auto level = Make<DBInt>("Level");
    auto save = Make<DBString>("Save");
    auto seen = Make<DBBool>("Seen");
    for (Keel::Asset* v : std::initializer_list<Keel::Asset*>{wins.get(), level.get(), save.get(), seen.get()}) {
        v->OnEnable();
    }
    // The board text is flushed before the group opens, so it is the old committed value that must
    // survive until the outer group ends. The flush count is taken afterwards to leave this flush
    // out of the comparisons.
    save->SetValue("{\"board\":1}");
    ASSERT_TRUE(store.Flush());
    const int flushesBefore = store.FlushCount();
    {
        ChangeGroup outer;
        wins->ApplyChange(1);
        {
            ChangeGroup inner;
            level->ApplyChange(1);
            seen->SetValue(true);
        }
        // The inner group has closed here, but the outer one still counts as open, so the writes
        // to Level and Seen stay pending.
        EXPECT_TRUE(ChangeGroup::Open());
        EXPECT_EQ(store.FlushCount(), flushesBefore) << "an inner group's end commits nothing";
        save->SetValue("");
        // Reads inside the group see its writes, from the variables and from the store.
        wins->Refresh();
        EXPECT_EQ(wins->GetValue(), 1);
        EXPECT_EQ(DBManager::GetDatabase().GetInt("Level"), 1);
        EXPECT_EQ(DBManager::GetDatabase().GetString("Save"), "");

        // A kill now loses the whole change and nothing but it.
        Platform::PreferenceValues committed = store.Committed();
        EXPECT_EQ(committed.GetInt("Wins", 0), 0);
        EXPECT_EQ(committed.GetInt("Level", 0), 0);
        EXPECT_EQ(committed.GetString("Save", ""), "{\"board\":1}");
    }
    EXPECT_FALSE(ChangeGroup::Open());
    EXPECT_EQ(store.FlushCount(), flushesBefore + 1);
    EXPECT_EQ(store.Committed().GetInt("Wins", 0), 1);
    EXPECT_EQ(store.Committed().GetInt("Level", 0), 1);
    EXPECT_EQ(store.Committed().GetInt("Seen", 0), 1);
    // The fallback "x" tells a committed empty string from a missing key, which would give back
    // "x".
    EXPECT_EQ(store.Committed().GetString("Save", "x"), "");

    // Outside a group an int write flushes at once again.
    wins->ApplyChange(1);
    EXPECT_EQ(store.FlushCount(), flushesBefore + 2);
}

TEST_F(ChangeGroups, ARestoredServerCopyIsOneChange) {
    auto coins = Make<DBInt>("Coins");
    auto level = Make<DBInt>("Level");
    coins->OnEnable();
    level->OnEnable();
    const int flushesBefore = store.FlushCount();
    DBManager::LoadJsonData(nlohmann::ordered_json::parse(R"({"Coins":500,"Level":12})"));
    // Two int members are restored. An int write outside a group flushes at once, so without
    // grouping the count would rise by two.
    EXPECT_EQ(store.FlushCount(), flushesBefore + 1);
    EXPECT_EQ(store.Committed().GetInt("Level", 0), 12);
}

TEST_F(ChangeGroups, DeviceIdentityIsNeverTakenFromAServerCopy) {
    auto id = Make<DBString>("DDNAUserId");
    auto level = Make<DBInt>("Level");
    id->OnEnable();
    level->OnEnable();
    id->SetValue("this-device");
    // Registering the key blocks only the restore direction: the value set just before stays, and
    // GetJsonData below still includes it.
    DBManager::KeepOnDevice("DDNAUserId");

    Engine::LogCapture log;
    DBManager::LoadJsonData(
        nlohmann::ordered_json::parse(R"({"DDNAUserId":"someone-else","force_sync":true,"Level":4})"));
    EXPECT_EQ(id->GetValue(), "this-device");
    EXPECT_EQ(store.GetString("DDNAUserId", ""), "this-device");
    EXPECT_EQ(level->GetValue(), 4);
    EXPECT_TRUE(log.Contains("Refused restoring key DDNAUserId"));
    // The server still hears which device the save came from.
    EXPECT_NE(DBManager::GetJsonData().find("\"DDNAUserId\":\"this-device\""), std::string::npos);
}
