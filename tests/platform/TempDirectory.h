/*
 * Gives a test its own scratch directory on disk and ties the directory's life to one object.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace PlatformTests {

// A fresh directory for one test, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory() {
        // mkdtemp writes the unique name over the X characters in place, hence the mutable string;
        // on failure path_ stays empty.
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "qm-platform-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) {
            path_ = made;
        }
    }
    ~TempDirectory() {
        // The error_code overload reports filesystem errors through its argument instead of
        // throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace PlatformTests
