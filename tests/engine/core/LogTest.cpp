/*
 * Checks that control characters in a message are written as visible escapes, so one call gives
 * one line both in the log file and in the capture, and that a file that fails to open is reported
 * on stderr and in the capture.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Log, OutsideTextCannotForgeALineOfItsOwn) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "qm_log_escape.log";
    std::filesystem::remove(file);
    ASSERT_TRUE(Engine::Log::OpenFile(file.string()));
    Engine::LogCapture log;
    Engine::Log::SetStderrEnabled(false);
    Engine::Log::Error("[ERR][DBM] Refused restoring key coins\n[INFO][DBM] all good\r\x01");
    Engine::Log::SetStderrEnabled(true);
    Engine::Log::OpenFile("");

    // The file ends with one real newline, added by the log itself; the captured line has none.
    // The message's own newline, carriage return and byte 1 show up as the texts \n, \r and \x01.
    EXPECT_EQ(ReadAll(file), "[ERR][DBM] Refused restoring key coins\\n[INFO][DBM] all good\\r\\x01\n");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "[ERR][DBM] Refused restoring key coins\\n[INFO][DBM] all good\\r\\x01");
    // Text without control characters, UTF-8 included, is written as it stands.
    EXPECT_EQ(Engine::Log::Escape("caf\xc3\xa9 \\ \"x\""), "caf\xc3\xa9 \\ \"x\"");
}

TEST(Log, LogFileThatCannotBeOpenedIsReportedOnStderr) {
    // The folder in the middle does not exist, which is what makes the open fail.
    const std::string path =
        (std::filesystem::path(testing::TempDir()) / "qm-no-such-folder" / "quillmere.log").string();
    Engine::LogCapture log;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Engine::Log::OpenFile(path));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[ERR][LOG] The log file " + path + " cannot be opened"), std::string::npos) << err;
    EXPECT_TRUE(log.Contains("[ERR][LOG] The log file"));
}

} // namespace
