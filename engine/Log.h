#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. Lines carry the bracket tags the game uses ("[INFO][ADS]", "[ERR][DBM]") as part of their text;
// every line goes to stderr (unless muted), to the profile's log file once one is opened, and to every sink.
// A line is always one line: control characters in it (a newline inside a name from a server copy) are written
// escaped, so outside text can never forge a line of its own.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Opens (appends to) the log file; an empty path closes it. A file that cannot be opened, or later cannot be
    // written, is reported on stderr (and to the sinks) even while stderr is muted: losing the log is never silent.
    static bool OpenFile(const std::string& path);
    // `line` with every control character written as an escape (\n, \r, \t, \xNN); other bytes unchanged.
    static std::string Escape(std::string_view line);
    static void SetStderrEnabled(bool enabled);

    // Sinks let tests read what was logged. The id returned removes the sink again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Captures every log line while it lives; tests use it to check that an error was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int sinkId_ = 0;
};

} // namespace Engine
