// Test main: the real content root, a private save folder, quiet logs ($MORBRIK_TEST_LOG shows
// them) and a watch on logged errors (tests/support/TestSupport.h).
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    testing_support::FreshSaveDir("main");
    // Tests provoke errors on purpose; show log lines only when asked.
    engine::Log::SetEchoToStderr(std::getenv("MORBRIK_TEST_LOG") != nullptr);
    // ... but an error a test did not name fails it.
    testing_support::WatchLogErrors();
    int rc = RUN_ALL_TESTS();
    testing_support::StopWatchingLogErrors();
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("morbrik-test-" + std::to_string(::getpid())), ec);
    return rc;
}
