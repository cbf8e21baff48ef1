/*
 * Checks the JSON image that DBManager builds from the registered variables and the way such an
 * image is applied again. Variables register through OnEnable, GetJsonData writes them out in that
 * order, and LoadJsonData sends each member back to the variable that owns its key. A failing or
 * refused member is logged and does not stop the others. Keys without a variable can still be
 * written straight to the store by the kind of their value.
 */
#include "CoreFixture.h"

#include "core/variables/DBVariables.h"
#include "engine/Log.h"

using namespace Keel::Variables;

using CloudImage = CoreFixture;

TEST_F(CloudImage, ImageListsVariablesInRegistryOrderWithTheirStoredForms) {
    auto a = Make<DBInt>("A");
    auto b = Make<DBBool>("B");
    auto c = Make<DBFloat>("C");
    auto d = Make<DBString>("D");
    a->OnEnable();
    b->OnEnable();
    c->OnEnable();
    d->OnEnable();
    a->SetValue(5);
    b->SetValue(true);
    c->SetValue(0.5f);
    d->SetValue("{\"List\":[1]}");
    // The bool appears as its stored int 1, and the string that holds JSON stays an escaped string
    // instead of becoming a nested object.
    EXPECT_EQ(DBManager::GetJsonData(), R"({"A":5,"B":1,"C":0.5,"D":"{\"List\":[1]}"})");
}

TEST_F(CloudImage, FloatsUseTheShortestFormAndWholeValuesComeBackAsFloats) {
    EXPECT_EQ(FormatImageFloat(2.0f), "2");
    EXPECT_EQ(FormatImageFloat(0.1f), "0.1");
    EXPECT_EQ(FormatImageFloat(-1.25f), "-1.25");

    auto c = Make<DBFloat>("C");
    c->OnEnable();
    c->SetValue(2.0f);
    std::string image = DBManager::GetJsonData();
    EXPECT_EQ(image, R"({"C":2})");
    // The 7 replaces the live value so that the restore is visible. The image holds 2 without a
    // decimal point, which parses as a JSON integer, so loading must accept integers for a float
    // variable.
    c->SetValue(7.0f);
    DBManager::LoadJsonData(nlohmann::ordered_json::parse(image));
    EXPECT_FLOAT_EQ(c->GetValue(), 2.0f);
}

TEST_F(CloudImage, RestoreAppliesMembersByKindSkipsFailuresAndRefusesForeignKeys) {
    auto a = Make<DBIntWithEvent>("A");
    auto t = Make<DBString>("T");
    auto z = Make<DBInt>("Z");
    a->OnEnable();
    t->OnEnable();
    z->OnEnable();
    a->SetValue(3);
    int raised = 0;
    int probe = 0;
    a->AddListener(Keel::Events::GameEventHandler::From(&probe, 0, [&] { ++raised; }));

    Engine::LogCapture log;
    // Z's overflow comes before a good member to show that the rest still applies.
    auto copy =
        nlohmann::ordered_json::parse(R"({"A":"x","Z":99999999999,"T":"hello","GameSaveState":"{}","Nested":{"k":1}})");
    int applied = DBManager::LoadJsonData(copy);

    EXPECT_EQ(a->GetValue(), 3);
    EXPECT_EQ(raised, 1) << "text onto an event int re-saves it and raises";
    EXPECT_EQ(t->GetValue(), "hello") << "members after a failing one still apply";
    EXPECT_EQ(z->GetValue(), 0);
    EXPECT_TRUE(log.Contains("Error saving data : "));
    EXPECT_FALSE(store.HasKey("GameSaveState"));
    EXPECT_FALSE(store.HasKey("Nested"));
    // The two refusals are GameSaveState and Nested, which have no registered variable. Neither
    // may leave a key in the store.
    EXPECT_EQ(log.Count("Refused restoring key"), 2);
    // Of the five members two are refused and Z fails, since 99999999999 exceeds 2147483647. That
    // leaves A and T, so the text given to A counts as applied although its value stays 3.
    EXPECT_EQ(applied, 2);
}

TEST_F(CloudImage, FirstVariableToUseAKeyOwnsItInTheImage) {
    auto first = Make<DBInt>("K");
    auto second = Make<DBInt>("K");
    first->OnEnable();
    second->OnEnable();
    first->SetValue(1);
    second->SetValue(2);
    // The second variable works as a value holder but does not enter the registry. The image
    // therefore shows 1 and not the later 2, and a restore changes only the first.
    EXPECT_EQ(DBManager::RegistryCount(), 1u);
    EXPECT_EQ(DBManager::GetJsonData(), R"({"K":1})");
    DBManager::LoadJsonData(nlohmann::ordered_json::parse(R"({"K":5})"));
    EXPECT_EQ(first->GetValue(), 5);
    EXPECT_EQ(second->GetValue(), 2);
}

TEST_F(CloudImage, UnknownVariablesAreWrittenByKind) {
    Engine::LogCapture log;
    DBManager::SaveUnknownVariable("i", int32_t{7});
    DBManager::SaveUnknownVariable("b", true);
    DBManager::SaveUnknownVariable("d", 1.5);
    DBManager::SaveUnknownVariable("s", std::string("t"));
    DBManager::SaveUnknownVariable("o", DBOther{});
    EXPECT_EQ(store.GetInt("i", 0), 7);
    EXPECT_EQ(store.GetInt("b", 0), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("d", 0), 1.5f);
    EXPECT_EQ(store.GetString("s", ""), "t");
    EXPECT_FALSE(store.HasKey("o"));
    EXPECT_TRUE(log.Contains("[ERR][DBM] Error saving data o"));
    // 2 to the power of 40 does not fit in 32 bits. This call throws to its caller, while the
    // unsupported kind above is only logged.
    EXPECT_THROW(DBManager::SaveUnknownVariable("big", int64_t{1} << 40), OverflowError);
}
