#pragma once
// Small pieces every game benchmark needs: a throwaway save folder and the process's CPU clock.
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Files.h"

namespace bench {

// A save folder of its own under the temp directory, made the game's save folder while alive and
// removed afterwards, so a benchmark never touches a player's saves.
struct ScopedSaveDir {
    explicit ScopedSaveDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("morbrik-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
        Use();
    }
    ~ScopedSaveDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScopedSaveDir(const ScopedSaveDir&) = delete;
    ScopedSaveDir& operator=(const ScopedSaveDir&) = delete;
    void Use() const { engine::Paths::SetSaveDir(path.string() + "/"); }
    std::filesystem::path path;
};

// CPU seconds the whole process has used: frame costs without time lost to other processes.
inline double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace bench
