/*
 * Tests where the game keeps its per-user files and how it writes them: choosing the directory,
 * creating it for the owner alone, refusing names that could leave it, and replacing files
 * atomically. ScopedEnv isolates the environment variables involved, and Mode reads back
 * permission bits so that they can be compared with octal values.
 */
#include "platform/Profile.h"

#include "engine/Log.h"
#include "tests/platform/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using Platform::Profile;
using PlatformTests::TempDirectory;

// Sets an environment variable for the scope and restores the earlier value after it.
class ScopedEnv {
public:
    // A null value unsets the variable, which is a different case from setting it to an empty
    // string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because setenv may invalidate the pointer getenv returned.
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Returns the low twelve mode bits, or 0xffff on failure, a value the mask can never yield (its
// largest is 0xfff), so a missing file fails the comparison.
unsigned Mode(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0xffff;
}

// The flag is used as given, while the other two sources get a game directory appended. An empty
// or relative XDG_DATA_HOME counts as unset and falls through to HOME.
TEST(Profile, DirectoryComesFromTheFlagThenXdgDataHomeThenHome) {
    struct Case {
        const char* flag;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/tmp/p", "/data", "/home/u", "/tmp/p"},
        {"", "/data", "/home/u", "/data/quillmere"},
        {"", nullptr, "/home/u", "/home/u/.local/share/quillmere"},
        {"", "", "/home/u", "/home/u/.local/share/quillmere"},
        {"", "relative/data", "/home/u", "/home/u/.local/share/quillmere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " | " + (c.xdg ? c.xdg : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Profile::ResolveDirectory(c.flag), std::filesystem::path(c.expected));
    }
}

TEST(Profile, OpenCreatesAnOwnerOnlyDirectoryAndNamesItsFiles) {
    TempDirectory dir;
    // The temporary path lives only to the end of this line; that suffices because setenv copies
    // the value.
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "share").c_str());
    std::optional<Profile> profile = Profile::Open("");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Directory(), dir / "share" / "quillmere");
    EXPECT_EQ(Mode(profile->Directory()), 0700u);
    EXPECT_EQ(profile->PreferencesPath(), profile->Directory() / "prefs.sqlite");
    EXPECT_EQ(profile->LogPath(), profile->Directory() / "quillmere.log");
    EXPECT_EQ(profile->ChildPath("store.json"), profile->Directory() / "store.json");

    Engine::LogCapture log;
    for (const char* bad : {"", ".", "..", "../escape", "a/b", "/etc/passwd"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(profile->ChildPath(bad).empty());
    }
    EXPECT_EQ(log.Count("[ERR][PROFILE]"), 6);
}

TEST(Profile, OpenFailsCleanlyWhenThePathIsAFile) {
    TempDirectory dir;
    ASSERT_TRUE(Platform::WriteFileAtomically(dir / "taken", "x"));
    Engine::LogCapture log;
    EXPECT_FALSE(Profile::Open((dir / "taken").string()));
    EXPECT_TRUE(log.Contains("[ERR][PROFILE]"));
}

TEST(Profile, SafeNamesAreLettersDigitsUnderscoreAndDash) {
    struct Case {
        // A std::string rather than a const char*, so that "a\0b" arrives with all 3 characters;
        // as a C string it would end at "a" and pass.
        std::string name;
        bool safe;
    } cases[] = {
        {"layout101", true},
        {"Tile_Pack-2", true},
        {"_", true},
        {"", false},
        {"..", false},
        {"a/b", false},
        {"a.json", false},
        {"a b", false},
        {std::string("a\0b", 3), false},
        {"caf\xC3\xA9", false},
        {"a\\b", false},
        {"~", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Profile::IsSafeName(c.name), c.safe);
    }
}

TEST(ProfileFiles, AtomicWritesReplaceTheFileWithTheirModeAndLeaveNoTemporaryFile) {
    TempDirectory dir;
    const auto file = dir / "session";
    ASSERT_TRUE(Platform::WriteFileAtomically(file, "old"));
    EXPECT_EQ(Mode(file), 0644u);

    ASSERT_TRUE(Platform::WriteOwnerOnlyFile(file, std::string("new\0text", 8)));
    // The second write's mode wins over the 0644 of the file it replaces.
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Platform::ReadFile(file), std::string("new\0text", 8));

    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(ProfileFiles, FailedWriteIsReportedAndMissingFileReadsAsNothing) {
    TempDirectory dir;
    Engine::LogCapture log;
    EXPECT_FALSE(Platform::WriteOwnerOnlyFile(dir / "no-such-dir" / "file", "text"));
    EXPECT_TRUE(log.Contains("[ERR][FILE]"));

    // Drops the write error just captured, so the next check sees only what the read logs: an
    // absent file is no error.
    log.Clear();
    EXPECT_EQ(Platform::ReadFile(dir / "absent"), std::nullopt);
    EXPECT_FALSE(log.Contains("[ERR]"));
}

} // namespace
