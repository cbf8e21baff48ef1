#include "core/AssetDatabase.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path MakeContent() {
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
