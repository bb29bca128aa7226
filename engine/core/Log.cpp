/*
 * Sends each line to standard error, then to the log file, then to the hooks, all held in one
 * process-wide state. The echo switch and minimum level filter standard error only. A hook may
 * log, add or remove hooks while it runs, and the writing flag keeps that from recursing or
 * erasing an entry in use. LogCapture is built on such a hook and stores lines during its
 * lifetime.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace engine {
namespace {

struct LogState {
    struct Entry {
        Log::Hook fn;
        bool removed = false; // removed while hooks ran; erased once they are done
    };
    // Ids only grow, so hooks run in the order they were added, and one added by a running hook is
    // reached in the same pass.
    std::map<int, Entry> hooks;
    int next_hook = 1;
    std::unique_ptr<std::ofstream> file;
    bool echo = true;
    LogLevel min_stderr = LogLevel::Info;
    bool writing = false; // a hook that logs must not recurse forever
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::string line = std::string("[") + LevelName(level) + "] " + std::string(text);
    if (s.echo && level >= s.min_stderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file && s.file->good()) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
        char stamp[32];
        // 12.3456 seconds is written as 12.346, padded on the left to nine characters so that
        // lines align.
        std::snprintf(stamp, sizeof stamp, "%9.3f ", seconds);
        *s.file << stamp << line << '\n';
        s.file->flush();
    }
    // A line logged by a hook has already passed the standard error and file steps above; it is
    // only kept from the hooks.
    if (s.writing) return;
    s.writing = true;
    std::string owned(text);
    // Hooks are not copied per line: one removed while they run is skipped, then erased.
    for (auto& [id, entry] : s.hooks)
        if (!entry.removed) entry.fn(level, owned);
    s.writing = false;
    std::erase_if(s.hooks, [](const auto& e) { return e.second.removed; });
}

int Log::AddHook(Hook hook) {
    LogState& s = State();
    int id = s.next_hook++;
    s.hooks[id] = {std::move(hook)};
    return id;
}

void Log::RemoveHook(int id) {
    LogState& s = State();
    auto it = s.hooks.find(id);
    if (it == s.hooks.end()) return;
    // Erasing now would destroy a function that may be running and break the loop in Write.
    if (s.writing) it->second.removed = true;
    else s.hooks.erase(it);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    s.file.reset();
    if (path.empty()) return;
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    // If the open fails, no file is in use, because the previous one is already closed.
    if (file->good()) s.file = std::move(file);
}

void Log::StartRunFile(const std::string& path, const std::string& marker) {
    LogState& s = State();
    s.file.reset();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!file->good()) return;
    // Restarted only once the new file is open, so its stamps count from this run.
    s.start = std::chrono::steady_clock::now();
    *file << marker << '\n';
    file->flush();
    s.file = std::move(file);
}

void Log::SetEchoToStderr(bool on) { State().echo = on; }
void Log::SetMinimumStderrLevel(LogLevel level) { State().min_stderr = level; }

LogCapture::LogCapture() {
    // The hook holds this object's address, so the destructor must remove it before lines_ goes
    // away.
    hook_id_ = Log::AddHook([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveHook(hook_id_); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

} // namespace engine
