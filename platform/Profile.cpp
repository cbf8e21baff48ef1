/*
 * Finds and prepares the profile directory, and supplies the file primitives for reading,
 * replacing and restricting files. Opening a profile resolves a path, creates the directory,
 * narrows its mode and then looks at the log's size, so it has to happen before this run's own
 * lines reach that log. Both public write functions share one routine and differ only in the file
 * mode. Failed system calls are reported through errno, which is read or saved before another call
 * can change it.
 */
#include "platform/Profile.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

constexpr std::string_view kDirectoryName = "quillmere";

std::string ErrnoText(int error) {
    return std::strerror(error);
}

std::optional<std::filesystem::path> HomeDirectory() {
    // An empty HOME counts as unset and falls through to the user database.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home);
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // A zero return with a null result means the user has no entry. The directory text lives in
    // the buffer, so it is copied into a path before the buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        *result->pw_dir) {
        return std::filesystem::path(result->pw_dir);
    }
    return std::nullopt;
}

// One write may take only part of the text: if 4096 of 10000 bytes go out, the loop carries on
// with the remaining 5904. On failure errno is left for the caller.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool WriteReplacing(const std::filesystem::path& path, std::string_view text, mode_t mode) {
    // The temporary file sits in the target's own directory because rename cannot cross file
    // systems. mkostemp overwrites the six X's in place, so temp then holds the real name.
    std::string temp = path.string() + ".tmp-XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Engine::Log::Error("[ERR][FILE] Could not write " + path.string() + ": " + ErrnoText(errno));
        return false;
    }
    // mkostemp creates the file with mode 0600, and fchmod sets the wanted mode without the umask
    // narrowing it. The sync comes before the rename, so the new name never points at content
    // still unwritten. The chain stops at the first failure, leaving its errno.
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    int error = errno;
    // A close error counts only when everything before it worked; otherwise the first error is the
    // one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Engine::Log::Error("[ERR][FILE] Could not write " + path.string() + ": " + ErrnoText(error));
        return false;
    }
    // The rename itself must reach the disk too, or a power loss could bring back the old file.
    std::filesystem::path directory = path.parent_path().empty() ? "." : path.parent_path();
    // The directory sync is a best effort: the new content is already in place, so a failure here
    // does not change the result.
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> Profile::ResolveDirectory(std::string_view explicitDirectory) {
    // An explicit directory is taken as given, even a relative one.
    if (!explicitDirectory.empty()) {
        return std::filesystem::path(explicitDirectory);
    }
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        std::filesystem::path base(dataHome);
        // Relative values are to be ignored: they would put the profile wherever the game happens to start.
        if (base.is_absolute()) {
            return base / kDirectoryName;
        }
    }
    if (auto home = HomeDirectory()) {
        return *home / ".local" / "share" / kDirectoryName;
    }
    return std::nullopt;
}

std::optional<Profile> Profile::Open(std::string_view explicitDirectory) {
    std::optional<std::filesystem::path> directory = ResolveDirectory(explicitDirectory);
    if (!directory) {
        Engine::Log::Error("[ERR][PROFILE] No profile directory: neither XDG_DATA_HOME nor a home directory is known");
        return std::nullopt;
    }
    std::error_code error;
    if (directory->has_parent_path()) {
        std::filesystem::create_directories(directory->parent_path(), error);
    }
    // Only this last directory is made with mode 0700; its parents get the default mode. EEXIST is
    // accepted here even if the path is a file, which the next check catches.
    if (::mkdir(directory->c_str(), 0700) != 0 && errno != EEXIST) {
        Engine::Log::Error("[ERR][PROFILE] Could not create the profile directory " + directory->string() + ": " +
                           ErrnoText(errno));
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(*directory, error)) {
        Engine::Log::Error("[ERR][PROFILE] The profile path " + directory->string() + " is not a directory");
        return std::nullopt;
    }
    // A folder that already existed (an old install, a --profile given by hand) may be open to others.
    struct stat info {};
    // The mask picks the group and other bits: 0755 gives 055 and is tightened, 0700 gives 0 and
    // is left alone. If the chmod fails, the error is logged and the profile still opens.
    if (::stat(directory->c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        if (::chmod(directory->c_str(), 0700) == 0) {
            Engine::Log::Warning("[WARN][PROFILE] The profile directory " + directory->string() +
                                 " was open to others; it is now readable by its owner only");
        } else {
            Engine::Log::Error("[ERR][PROFILE] Could not restrict the profile directory " + directory->string() +
                               ": " + ErrnoText(errno));
        }
    }
    // The path is moved out here, so later steps must go through profile. For a missing log
    // file_size answers the largest possible number, which is why its result counts only together
    // with the error check.
    Profile profile(std::move(*directory));
    // Every run of the game logs; a log with lines in it means the game ran here before.
    profile.usedBefore_ = std::filesystem::file_size(profile.LogPath(), error) > 0 && !error;
    return profile;
}

bool Profile::IsSafeName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        // Plain ranges keep the answer independent of the locale. Dots and slashes are not in
        // them, so "../x" fails at its first character.
        bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!safe) {
            return false;
        }
    }
    return true;
}

std::filesystem::path Profile::ChildPath(std::string_view fileName) const {
    // Appending a name that starts with a slash would replace the directory altogether, and a C
    // call would stop reading at a NUL. Inner dots are fine: "prefs.sqlite" passes.
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string_view::npos ||
        fileName.find('\0') != std::string_view::npos) {
        Engine::Log::Error("[ERR][PROFILE] Refused the profile file name " + std::string(fileName));
        return {};
    }
    return directory_ / fileName;
}

bool SecureOwnerOnlyFile(const std::filesystem::path& path, bool create) {
    struct stat info {};
    // lstat looks at the link itself, so a symbolic link is seen as not regular and is left
    // untouched further down.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || !create) {
            // With create unset, a missing file is a success, since there is nothing to tighten.
            return errno == ENOENT;
        }
        // O_EXCL creates the file only if it is still absent. If another process made it since the
        // lstat, EEXIST leads to a second look, and that file is then checked like one that was
        // there from the start.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) {
            Engine::Log::Error("[ERR][FILE] Could not create " + path.string() + ": " + ErrnoText(errno));
            return false;
        }
        if (fd >= 0) {
            // The mode given to open is still narrowed by the umask, never widened; set it exactly.
            const bool ok = ::fchmod(fd, 0600) == 0;
            ::close(fd);
            return ok;
        }
        if (::lstat(path.c_str(), &info) != 0) {
            return false;
        }
    }
    // For a regular file, 0644 leaves 044 under the mask and goes on to the chmod, while 0600
    // leaves 0 and returns.
    if (!S_ISREG(info.st_mode) || (info.st_mode & 077) == 0) {
        return true;
    }
    if (::chmod(path.c_str(), 0600) != 0) {
        Engine::Log::Error("[ERR][FILE] Could not restrict " + path.string() + ": " + ErrnoText(errno));
        return false;
    }
    Engine::Log::Warning("[WARN][FILE] " + path.string() + " was open to others; it is now readable by its owner only");
    return true;
}

bool WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text) {
    return WriteReplacing(path, text, 0600);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    return WriteReplacing(path, text, 0644);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            Engine::Log::Error("[ERR][FILE] Could not read " + path.string() + ": " + ErrnoText(errno));
        }
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Zero marks the end of the file, so an empty file gives an empty string, not nullopt.
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Engine::Log::Error("[ERR][FILE] Could not read " + path.string() + ": " + ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        // Appending by count keeps NUL bytes, so binary files come through whole.
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

} // namespace Platform
