#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The player's profile directory, where every file the game keeps for the player lives.
class Profile {
public:
    static constexpr std::string_view kPreferencesFile = "prefs.sqlite";
    static constexpr std::string_view kLogFile = "quillmere.log";

    // The directory: the explicit one (from --profile) when given, else $XDG_DATA_HOME/quillmere (an absolute
    // $XDG_DATA_HOME only), else ~/.local/share/quillmere. Nullopt when no home can be found.
    static std::optional<std::filesystem::path> ResolveDirectory(std::string_view explicitDirectory);
    // Resolves the directory and creates it (mode 0700 when it is made here). Nullopt with a logged error when it
    // cannot be made.
    static std::optional<Profile> Open(std::string_view explicitDirectory);

    // Whether a name from outside (a save, a remote value) may be used as part of a file or asset name:
    // [A-Za-z0-9_-]+.
    static bool IsSafeName(std::string_view name);

    const std::filesystem::path& Directory() const { return directory_; }
    std::filesystem::path PreferencesPath() const { return directory_ / kPreferencesFile; }
    std::filesystem::path LogPath() const { return directory_ / kLogFile; }
    // Whether the game had run in this profile before Open (its log held lines).
    bool UsedBefore() const { return usedBefore_; }
    // A file of the profile under a name fixed in the code. A name that would leave the directory (a separator,
    // "." or "..") gives an empty path and a logged error.
    std::filesystem::path ChildPath(std::string_view fileName) const;

private:
    explicit Profile(std::filesystem::path directory) : directory_(std::move(directory)) {}

    std::filesystem::path directory_;
    bool usedBefore_ = false;
};

// Replace the file at path with text in one step (a temporary file beside it, synced, then renamed over it), so a
// reader or a crash sees either the old or the new content. False with a logged error on failure, leaving no
// temporary file behind.
bool WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text);  // mode 0600
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text); // mode 0644

// Makes the file readable by its owner only: created empty with mode 0600 when missing and `create` is set, or
// tightened to 0600 with a logged warning when an existing file is open to others. False with a logged error when
// the file cannot be made or changed.
bool SecureOwnerOnlyFile(const std::filesystem::path& path, bool create);

// The whole file; nullopt when it is missing or unreadable (only the unreadable case is logged).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

} // namespace Platform
