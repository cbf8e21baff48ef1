/*
 * Checks how variables held in memory reach a preference store and come back: which writes flush
 * at once, what a load falls back to, how an update converts between kinds and when listeners hear
 * of a set. A variable is given its key and default first, then OnEnable loads it, and only then
 * are values set. The fixture's store shows flushed data separately through Committed(), and that
 * view and the flush count tell pending writes from durable ones. DBManager is static state shared
 * by the tests, so a simulated restart resets it and hands it the store again before new variables
 * are enabled.
 */
#include "CoreFixture.h"

#include "core/variables/ChangeGroup.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"

using namespace Keel::Variables;

using Variables = CoreFixture;

TEST_F(Variables, PersistedIntUsesDefaultOnlyUntilSomethingIsStored) {
    {
        auto level = Make<DBInt>("GameLevel");
        level->DefaultValue = 5;
        level->OnEnable();
        EXPECT_EQ(level->GetValue(), 5);
        level->SetValue(7);
    }
    // A restart: a new process sees only what was flushed, and the registry starts empty.
    store.DiscardUnflushed();
    // The reset comes first and the store is set again after it, so the new variable loads through
    // a fresh registry. The stored 7 must win over the default 5.
    DBManager::Reset();
    DBManager::SetStore(&store);
    auto again = Make<DBInt>("GameLevel");
    again->DefaultValue = 5;
    again->OnEnable();
    EXPECT_EQ(again->GetValue(), 7);

    // Without the reset flag the default is not applied on enable: nothing is stored under this
    // key, and the value reads 0 rather than 5.
    auto noFlag = Make<DBInt>("Other", /*reset=*/false);
    noFlag->DefaultValue = 5;
    noFlag->OnEnable();
    EXPECT_EQ(noFlag->GetValue(), 0);
}

TEST_F(Variables, IntAndBoolWritesFlushAtOnceFloatAndTextWaitForTheNextFlush) {
    auto f = Make<DBFloat>("Volume");
    auto s = Make<DBString>("Record");
    auto i = Make<DBInt>("Coins");
    f->OnEnable();
    s->OnEnable();
    i->OnEnable();

    f->SetValue(0.25f);
    s->SetValue("{}");
    EXPECT_FALSE(store.Committed().Has("Volume"));
    EXPECT_FALSE(store.Committed().Has("Record"));

    // A flush commits everything pending in the store, not just the key being written, so this one
    // int write also carries the earlier float and text to disk.
    i->SetValue(3);
    EXPECT_TRUE(store.Committed().Has("Coins"));
    EXPECT_TRUE(store.Committed().Has("Volume"));
    EXPECT_TRUE(store.Committed().Has("Record"));
}

TEST_F(Variables, BoolIsStoredAsOneOrZeroAndOnlyOneReadsTrue) {
    auto b = Make<DBBool>("Sound");
    b->OnEnable();
    b->SetValue(true);
    EXPECT_EQ(store.GetInt("Sound", -1), 1);
    b->SetValue(false);
    EXPECT_EQ(store.GetInt("Sound", -1), 0);
    // Writes 2 past the variable, straight into the store, and has Load read it back. The test for
    // true is equality with 1, not non-zero, so 2 gives false.
    store.SetInt("Sound", 2);
    b->Load();
    EXPECT_FALSE(b->GetValue());
}

TEST_F(Variables, EventVariablesRaiseOnEverySetEvenWithoutChange) {
    auto v = Make<DBIntWithEvent>("Magnets");
    v->OnEnable();
    // Set before the listener is added, so the later set of 4 changes nothing and the one raise
    // counted can only come from the repeated set.
    v->SetValue(4);
    int raised = 0;
    int probe = 0;
    v->AddListener(Keel::Events::GameEventHandler::From(&probe, 0, [&] { ++raised; }));
    int flushesBefore = store.FlushCount();
    v->SetValue(4);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(store.FlushCount(), flushesBefore + 1);

    auto b = Make<DBBoolWithEvent>("Flag");
    b->OnEnable();
    int boolRaised = 0;
    b->AddListener(Keel::Events::GameEventHandler::From(&probe, 1, [&] { ++boolRaised; }));
    b->SetValue(false);
    EXPECT_EQ(boolRaised, 1);
}

TEST_F(Variables, EpochDaysApplyOneWriteEachAndIgnoreNonPositiveCounts) {
    auto t = Make<DBEpochTime>("LastLogin");
    t->OnEnable();
    t->SetValue(1000);
    int flushes = store.FlushCount();
    // Each day is its own write of 86400 seconds: three days take 1000 to 260200 and cost three
    // flushes, not one for the sum.
    t->AddDays(3);
    EXPECT_EQ(t->GetValue(), 1000 + 3 * 86400);
    EXPECT_EQ(store.FlushCount(), flushes + 3);
    t->AddDays(0);
    // A negative count does not turn into a subtraction; value and flush count both stay as they
    // were.
    t->AddDays(-1);
    t->SubtractDays(0);
    EXPECT_EQ(t->GetValue(), 1000 + 3 * 86400);
    EXPECT_EQ(store.FlushCount(), flushes + 3);
}

TEST_F(Variables, UpdateFollowsTheKindOfTheIncomingValue) {
    auto f = Make<DBFloat>("F");
    f->OnEnable();
    f->Update(int32_t{3});
    EXPECT_FLOAT_EQ(f->GetValue(), 3.0f);
    // Removes the key the int update just wrote; otherwise HasKey could not show whether the text
    // update wrote anything.
    store.DeleteAll();
    f->Update(std::string("x"));
    EXPECT_FALSE(store.HasKey("F")) << "text onto a float writes nothing";

    auto i = Make<DBIntWithEvent>("I");
    i->OnEnable();
    i->SetValue(9);
    int raised = 0;
    int probe = 0;
    i->AddListener(Keel::Events::GameEventHandler::From(&probe, 0, [&] { ++raised; }));
    // Clears the store but not the variable, which still holds 9. Finding 9 in the store
    // afterwards, instead of the fallback -1, proves the text update saved again.
    store.DeleteAll();
    i->Update(std::string("x"));
    EXPECT_EQ(i->GetValue(), 9);
    EXPECT_EQ(store.GetInt("I", -1), 9) << "an int given text re-saves its value";
    EXPECT_EQ(raised, 1);

    // 2^40 is above the int32 limit of 2147483647. It must throw, because keeping only the low 32
    // bits would silently store 0.
    EXPECT_THROW(i->Update(int64_t{1} << 40), OverflowError);

    auto b = Make<DBBool>("B");
    b->OnEnable();
    b->Update(int32_t{1});
    EXPECT_TRUE(b->GetValue());
    // An incoming int follows the same rule as a stored one: only 1 means true. A real bool is
    // taken as it is.
    b->Update(int32_t{2});
    EXPECT_FALSE(b->GetValue());
    b->Update(true);
    EXPECT_TRUE(b->GetValue());
}

TEST_F(Variables, CustomSaveIntWritesOnlyWhenToldAndStaysOutOfTheImage) {
    CustomSaveInt c;
    c.SetName("EventTiles");
    c.Key = "EVENT_TILES";
    c.OnEnable();
    c.SetValue(12);
    EXPECT_FALSE(store.HasKey("EVENT_TILES"));
    c.SaveValue();
    EXPECT_EQ(store.Committed().Has("EVENT_TILES"), true);
    // Even after an explicit save the value is missing from the JSON, so data kept this way does
    // not travel with that image.
    EXPECT_EQ(DBManager::GetJsonData(), "{}");

    CustomSaveInt noKey;
    noKey.SetName("Unkeyed");
    // Set directly and with no key, so LoadValue has nothing to look up: it keeps the 4 and logs
    // the variable's name. The log capture must exist before that call.
    noKey.Value = 4;
    Engine::LogCapture log;
    noKey.LoadValue();
    EXPECT_EQ(noKey.Value, 4);
    EXPECT_TRUE(log.Contains("[LIVEOPS] Key Not Found Unkeyed"));
}

TEST_F(Variables, RuntimeVariablesResetOnLoadOnlyWithTheFlag) {
    Int a;
    a.DefaultValue = 3;
    a.Value = 8;
    a.OnEnable();
    EXPECT_EQ(a.GetValue(), 3);
    Int b;
    // The flag is on unless cleared, as the first variable shows by going from 8 back to 3. With
    // it off, 8 survives enabling, and ApplyChange then adds the other variable's current value: 8
    // + 3 = 11.
    b.ResetToDefaultOnPlay = false;
    b.DefaultValue = 3;
    b.Value = 8;
    b.OnEnable();
    EXPECT_EQ(b.GetValue(), 8);
    b.ApplyChange(a);
    EXPECT_EQ(b.GetValue(), 11);
}

#include "platform/SqlitePreferenceStore.h"

#include <filesystem>
#include <unistd.h>

TEST(PersistedVariables, ValueSurvivesARestartOnTheSameProfileFile) {
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    auto dir = std::filesystem::temp_directory_path() / ("qm_restart_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "prefs.sqlite";
    {
        // Declared before the variables, so it is destroyed after them at the end of the block,
        // and closing it is what commits the pending text.
        Platform::SqlitePreferenceStore store(file);
        DBManager::Reset();
        DBManager::SetStore(&store);
        DBInt level;
        level.Key = "GameLevel";
        level.DefaultValue = 1;
        level.OnEnable();
        level.SetValue(12);
        DBString record;
        record.Key = "Record";
        record.OnEnable();
        record.SetValue("{\"LevelsList\":[3]}");
        // The text waits for the next flush; the store flushes when it closes, as at quit.
    }
    DBManager::Reset();
    {
        Platform::SqlitePreferenceStore store(file);
        DBManager::SetStore(&store);
        DBInt level;
        level.Key = "GameLevel";
        // Differs from the stored 12, so a lost value would show up as 1.
        level.DefaultValue = 1;
        level.OnEnable();
        DBString record;
        record.Key = "Record";
        record.OnEnable();
        EXPECT_EQ(level.GetValue(), 12);
        EXPECT_EQ(record.GetValue(), "{\"LevelsList\":[3]}");
        // Runs while the store is still alive, since DBManager was given only a pointer to it.
        DBManager::Reset();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Variables, WritesInsideAChangeGroupReachTheDiskTogetherAtTheEndOfTheOutermostGroup) {
    auto wins = Make<DBInt>("GameWins");
    auto level = Make<DBInt>("GameLevel");
    auto won = Make<DBBool>("LevelWon");
    wins->OnEnable();
    level->OnEnable();
    won->OnEnable();
    // Taken after the variables are enabled, so only flushes caused by the writes below are
    // counted.
    const int flushesBefore = store.FlushCount();
    {
        Keel::Variables::ChangeGroup outer;
        wins->SetValue(4);
        {
            Keel::Variables::ChangeGroup inner;
            level->SetValue(5);
        }
        EXPECT_FALSE(store.Committed().Has("GameLevel")) << "an inner group must not commit";
        won->SetValue(true);
        EXPECT_EQ(wins->GetValue(), 4) << "reads inside a group see its writes";
        EXPECT_FALSE(store.Committed().Has("GameWins"));
        // A kill now loses the whole group, never half of it.
        EXPECT_EQ(store.FlushCount(), flushesBefore);
    }
    // Three writes in two nested groups cost one flush, made when the outer group is destroyed.
    EXPECT_EQ(store.FlushCount(), flushesBefore + 1);
    EXPECT_EQ(store.Committed().GetInt("GameWins", 0), 4);
    EXPECT_EQ(store.Committed().GetInt("GameLevel", 0), 5);
    // Outside any group an int write flushes on its own again.
    wins->SetValue(6);
    // One flush for the group plus one for this write.
    EXPECT_EQ(store.FlushCount(), flushesBefore + 2);
}
