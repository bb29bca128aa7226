#pragma once
// Plain text log lines with a level, to standard error, the log file and any hooks.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Hook = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view text);

    template <class... Args> static void Info(const Args&... args)    { Write(LogLevel::Info, Concat(args...)); }
    template <class... Args> static void Warning(const Args&... args) { Write(LogLevel::Warning, Concat(args...)); }
    template <class... Args> static void Error(const Args&... args)   { Write(LogLevel::Error, Concat(args...)); }

    // Returns an id for RemoveHook.
    static int  AddHook(Hook hook);
    static void RemoveHook(int id);

    // Empty path closes the file. Lines in the file carry the seconds since the run began.
    static void SetFile(const std::string& path);
    // The log of a new run: an earlier file at `path` is kept as `path` + ".1" (replacing the one
    // before it), a fresh file is opened and `marker` is its first line.
    static void StartRunFile(const std::string& path, const std::string& marker);
    static void SetEchoToStderr(bool on);
    static void SetMinimumStderrLevel(LogLevel level);

    static const char* LevelName(LogLevel level);

private:
    template <class... Args> static std::string Concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

// Records every line written while alive; tests use it to assert on warnings.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int  Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int hook_id_ = 0;
};

} // namespace engine
