/*
 * Checks how assets get their field values from JSON content, and what remains when the content is
 * unusable. The first test writes real files, creates variables by name through the database,
 * enables them together and reads the values back. The second skips files and the database and
 * hands parsed JSON straight to ReadField. Both capture the log, because a bad member must leave
 * the old value and also say so.
 */
#include "core/AssetDatabase.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path MakeContent() {
    // The process id in the name keeps test processes running at the same time from writing to or
    // removing each other's content.
    auto root = std::filesystem::temp_directory_path() / ("qm_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "assets");
    std::ofstream(root / "assets" / "Lives.json") << R"({"DefaultValue": 5, "ResetToDefaultOnPlay": true})";
    std::ofstream(root / "assets" / "Broken.json") << R"({"DefaultValue": )";
    std::ofstream(root / "assets" / "WrongType.json") << R"({"DefaultValue": "five"})";
    return root;
}

} // namespace

TEST(AssetDatabase, ContentFillsFieldsAndBadFilesKeepBuiltInDefaultsWithALoggedError) {
    auto root = MakeContent();
    Engine::LogCapture log;
    Keel::AssetDatabase db(root);
    auto& lives = db.Create<Keel::Variables::Int>("Lives");
    auto& broken = db.Create<Keel::Variables::Int>("Broken");
    auto& wrong = db.Create<Keel::Variables::Int>("WrongType");
    auto& missing = db.Create<Keel::Variables::Int>("Missing");
    // The built-in 2 differs from both 5 and 0, so a kept default can be told from file content or
    // a zeroed field. It is set before EnableAll because the values read below come from enabling.
    broken.DefaultValue = wrong.DefaultValue = missing.DefaultValue = 2;
    db.EnableAll();

    EXPECT_EQ(lives.GetValue(), 5);
    EXPECT_EQ(broken.GetValue(), 2);
    EXPECT_EQ(wrong.GetValue(), 2);
    EXPECT_EQ(missing.GetValue(), 2);
    EXPECT_TRUE(log.Contains("Broken.json does not parse"));
    EXPECT_TRUE(log.Contains("WrongType: member \"DefaultValue\" is not a 32-bit integer"));
    EXPECT_TRUE(log.Contains("Missing content file"));
    EXPECT_EQ(db.Find<Keel::Variables::Int>("Lives"), &lives);
    std::filesystem::remove_all(root);
}

// Pairs and triples with a missing or mistyped member keep the built-in value with a logged error.
TEST(AssetDatabase, IncompleteVectorsInContentKeepTheBuiltInValue) {
    struct Case {
        const char* json;
        bool read;
    };
    const Case cases[] = {
        {R"({"x": 3, "y": 4})", true}, {R"([3, 4])", true},        {R"({"x": 3})", false},
        {R"({"y": 4})", false},        {R"({"x": 3, "y": "4"})", false}, {R"([3])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Engine::LogCapture log;
        Engine::Vec2 pair{1.0f, 2.0f};
        Engine::Vec3 triple{1.0f, 2.0f, 5.0f};
        const auto fields = nlohmann::json::parse(std::string("{\"P\":") + c.json + "}");
        Keel::Variables::ReadField(fields, "P", pair, "Case");
        Keel::Variables::ReadField(fields, "P", triple, "Case");
        if (c.read) {
            EXPECT_FLOAT_EQ(pair.x, 3.0f);
            EXPECT_FLOAT_EQ(pair.y, 4.0f);
        } else {
            EXPECT_FLOAT_EQ(pair.x, 1.0f);
            EXPECT_FLOAT_EQ(pair.y, 2.0f);
            // In {"x": 3} the x alone is readable, yet x must stay 1: a vector is taken whole or
            // not at all.
            EXPECT_FLOAT_EQ(triple.x, 1.0f);
            EXPECT_TRUE(log.Contains("Case: member \"P\" is not a pair {x, y}"));
        }
    }
}
