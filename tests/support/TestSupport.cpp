#include "tests/support/TestSupport.h"

#include "engine/core/Files.h"
#include "engine/core/Settings.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace testing_support {

std::string MakeTempDir(const std::string& name) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("morbrik-test-" + std::to_string(::getpid())) /
               (name + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

std::string FreshSaveDir(const std::string& name) {
    std::string dir = MakeTempDir(name);
    engine::Paths::SetSaveDir(dir);
    engine::Settings::Reload();
    return dir;
}

} // namespace testing_support
