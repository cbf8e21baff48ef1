/*
 * Tests how the JSON helpers parse, dump and read files, with emphasis on failure: bad text or an
 * absent file gives an empty result plus a log entry carrying the caller's label.
 */
#include "platform/Json.h"

#include "engine/Log.h"
#include "platform/Profile.h"
#include "tests/platform/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Json, ParseKeepsMemberOrder) {
    auto value = Platform::Json::Parse(R"({"zeta":1,"alpha":{"b":2,"a":3}})", "test table");
    ASSERT_TRUE(value);
    EXPECT_EQ(Platform::Json::Dump(*value), R"({"zeta":1,"alpha":{"b":2,"a":3}})");
}

TEST(Json, BadTextIsLoggedByNameWithoutItsContent) {
    // Two of the samples hold the word SECRET, so a parser message that quoted the offending text
    // would be caught.
    for (const char* text : {"", "{", R"({"receipt":"SECRET-1)", R"({"a":SECRET})", "[1,2,]"}) {
        SCOPED_TRACE(text);
        Engine::LogCapture log;
        EXPECT_FALSE(Platform::Json::Parse(text, "the purchase record"));
        ASSERT_EQ(log.Count("[ERR][JSON]"), 1);
        EXPECT_TRUE(log.Contains("the purchase record"));
        EXPECT_FALSE(log.Contains("SECRET"));
    }
}

TEST(Json, ReadFileParsesAFileAndReportsAMissingOne) {
    PlatformTests::TempDirectory dir;
    ASSERT_TRUE(Platform::WriteFileAtomically(dir / "config.json", R"({"lives":5})"));
    auto value = Platform::Json::ReadFile(dir / "config.json", "config");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["lives"], 5);

    Engine::LogCapture log;
    EXPECT_FALSE(Platform::Json::ReadFile(dir / "absent.json", "remote values"));
    EXPECT_TRUE(log.Contains("remote values"));
}

TEST(Json, DumpOfInvalidUtf8ReplacesInsteadOfThrowing) {
    // 0xFF can never occur in UTF-8; the expected EF BF BD is U+FFFD, the replacement character.
    // By default nlohmann's dump throws here.
    nlohmann::ordered_json value = {{"name", std::string("bad\xFF")}};
    EXPECT_EQ(Platform::Json::Dump(value), "{\"name\":\"bad\xEF\xBF\xBD\"}");
}

} // namespace
