/*
 * Gives each test its own folders and turns unexpected logged errors into test failures. Once
 * started, one shared watcher sees every log line and compares errors with the expectations alive
 * at that moment. An expectation registers itself when built and, when destroyed, fails the test
 * if it was never met. Scene loads are held back by a similar scoped object.
 */
#include "tests/support/TestSupport.h"

#include "engine/core/World.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

std::string MakeTempDir(const std::string& name) {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test binaries apart and the counter separates calls, as in
    // "morbrik-test-4321/main-0/".
    auto dir = std::filesystem::temp_directory_path() /
               ("morbrik-test-" + std::to_string(::getpid())) /
               (name + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left this folder behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

std::string FreshSaveDir(const std::string& name) {
    std::string dir = MakeTempDir(name);
    engine::Paths::SetSaveDir(dir);
    // Must follow SetSaveDir, so that the settings are read from the new folder.
    engine::Settings::Reload();
    return dir;
}

// The log hook that fails a test on an error nobody expected.
class LogWatcher {
public:
    static LogWatcher& Get() {
        static LogWatcher watcher;
        return watcher;
    }

    void Start() {
        if (hook_) return;
        hook_ = engine::Log::AddHook([this](engine::LogLevel level, const std::string& text) { OnLine(level, text); });
    }

    void Stop() {
        if (hook_) engine::Log::RemoveHook(hook_);
        hook_ = 0;
    }

    void Add(ExpectLogError* e) { expected_.push_back(e); }
    void Remove(ExpectLogError* e) { std::erase(expected_, e); }

private:
    void OnLine(engine::LogLevel level, const std::string& text) {
        if (level != engine::LogLevel::Error) return;
        // Newest first: an inner expectation takes the line before an outer one with a matching
        // fragment, and only one is counted.
        for (auto it = expected_.rbegin(); it != expected_.rend(); ++it) {
            if (text.find((*it)->fragment_) != std::string::npos) {
                ++(*it)->count_;
                return;
            }
        }
        ADD_FAILURE() << "an error nobody expected was logged: " << text
                      << "\n(name it with testing_support::ExpectLogError if the test provokes it)";
    }

    // Zero means that no hook is installed, which makes repeated Start and Stop calls harmless.
    int hook_ = 0;
    std::vector<ExpectLogError*> expected_;
};

ExpectLogError::ExpectLogError(std::string fragment, std::source_location where)
    : fragment_(std::move(fragment)), where_(where) {
    // An empty fragment would match every line, so it is never registered.
    if (!fragment_.empty()) LogWatcher::Get().Add(this);
}

ExpectLogError::~ExpectLogError() {
    if (fragment_.empty()) return;
    LogWatcher::Get().Remove(this);
    if (count_ == 0)
        ADD_FAILURE_AT(where_.file_name(), static_cast<int>(where_.line()))
            << "an expected error was never logged: " << fragment_;
}

ExpectSceneLoad::ExpectSceneLoad(std::string name, std::source_location where)
    : name_(std::move(name)), where_(where) {
    engine::World::SetSceneLoadHold([this](const std::string& scene) {
        // Returning false lets other scenes load as usual.
        if (scene != name_) return false;
        ++count_;
        return true;
    });
}

ExpectSceneLoad::~ExpectSceneLoad() {
    engine::World::SetSceneLoadHold({});
    if (count_ == 0)
        ADD_FAILURE_AT(where_.file_name(), static_cast<int>(where_.line())) << "the scene was never asked for: " << name_;
}

void WatchLogErrors() { LogWatcher::Get().Start(); }
void StopWatchingLogErrors() { LogWatcher::Get().Stop(); }

} // namespace testing_support
