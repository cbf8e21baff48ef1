/*
 * Turns each message into one escaped line and delivers it to stderr, the log file and the
 * registered sinks. The level helpers all end in Write, which does the stream output under one
 * mutex and then calls a copy of the sink list without it. The stream settings, file and sinks sit
 * in a single shared state that the setup calls change under the same mutex. LogCapture is itself
 * a sink, registered for exactly its own lifetime.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string filePath;
    bool fileFailed = false;
    bool toStderr = true;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// A function-local static is built on first use, so logging already works while other files'
// globals are being constructed.
LogState& State() {
    static LogState state;
    return state;
}

// Takes an unsigned char because a plain char may be signed: a UTF-8 byte such as 0xC3 would then
// be negative and count as below 0x20.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Written straight to stderr: the one place a failing log can still be heard.
void ReportOnStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

std::string Log::Escape(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size() + 8);
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (!IsControl(c)) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            // The high half of the byte comes first, then the low half: 0x1b gives 1 and b, so the
            // text reads \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view rawLine) {
    std::string escaped;
    std::string_view line = rawLine;
    // Only a line that holds a control character pays for a copy. `escaped` is declared outside
    // this block because `line` may point into it until the sinks have run.
    if (std::any_of(rawLine.begin(), rawLine.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); })) {
        escaped = Escape(rawLine);
        line = escaped;
    }
    LogState& s = State();
    std::vector<std::pair<int, Sink>> sinks;
    std::string fileFailure;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            // A string_view need not end in a zero byte, so the length is passed as the precision.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        }
        if (s.file) {
            const bool written = std::fprintf(s.file, "%.*s\n", static_cast<int>(line.size()), line.data()) >= 0;
            // Flushing after each line hands it to the system at once, so a later crash does not
            // lose it. It also brings out write errors that buffering would hide from fprintf.
            if ((std::fflush(s.file) != 0 || !written) && !s.fileFailed) {
                // Reported once: a full disk would otherwise double every line on stderr.
                s.fileFailed = true;
                fileFailure = "[ERR][LOG] The log file " + Escape(s.filePath) + " cannot be written (" +
                              std::strerror(errno) + "); later lines may be missing from it";
            }
        }
        if (!fileFailure.empty()) {
            ReportOnStderr(fileFailure);
        }
        if (s.sinks.empty()) {
            return;
        }
        // A sink added while this line is being delivered is not in the copy and first sees the
        // next line.
        sinks = s.sinks;
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& [id, sink] : sinks) {
        sink(level, line);
        // Handed to the sinks directly, after the line that failed; going through Write again
        // would try the broken file once more.
        if (!fileFailure.empty()) {
            sink(LogLevel::Error, fileFailure);
        }
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::string failure;
    {
        std::lock_guard lock(s.mutex);
        if (s.file) {
            std::fclose(s.file);
            s.file = nullptr;
        }
        s.filePath = path;
        // A newly opened file gets its own single failure report, even if the previous one had
        // already used its report.
        s.fileFailed = false;
        if (path.empty()) {
            return true;
        }
        // Append mode keeps what earlier runs wrote.
        s.file = std::fopen(path.c_str(), "a");
        if (s.file) {
            return true;
        }
        failure = "[ERR][LOG] The log file " + Escape(path) + " cannot be opened (" + std::strerror(errno) +
                  "); this run logs to stderr only";
        ReportOnStderr(failure);
    }
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
    }
    // The sinks are called directly because Log::Error would print the failure on stderr a second
    // time.
    for (auto& [id, sink] : sinks) {
        sink(LogLevel::Error, failure);
    }
    return false;
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids start at 1 and rise, so removing one sink never changes the id of another.
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this capture, which is why the class cannot be copied. Lines are
    // stored already escaped and without their level.
    sinkId_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one. An empty fragment
// matches every line.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

} // namespace Engine
