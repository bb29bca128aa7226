// The room server as a program: it serves the game's own cipher key from the build settings,
// commits a fault knob named on its command line and stops cleanly on SIGTERM.
#include "tests/net/service/ServiceSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace net_service;

namespace {

struct Program {
    pid_t pid = -1;
    FILE* output = nullptr;

    // Everything the child needs is built before the fork: it only execs.
    explicit Program(std::vector<std::string> args) {
        args.insert(args.begin(), ROOM_SERVER_EXE);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            execv(ROOM_SERVER_EXE, argv.data());
            _exit(127);
        }
        close(out[1]);
        output = fdopen(out[0], "r");
    }
    ~Program() {
        if (pid > 0 && Wait(0) < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output) fclose(output);
    }
    std::string Line() {
        char line[256] = {};
        if (!output || !fgets(line, sizeof line, output)) return {};
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
    // The exit code, or -1 when it has not ended within `seconds`.
    int Wait(double seconds) {
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            if (std::chrono::steady_clock::now() >= end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

TEST(RoomServerProgram, ServesWithTheGamesKeyAndStopsOnSigterm) {
    Program program({"--port", "0", "--settings", GAME_ASSETS_DIR "/build_settings.json", "--fault", "split-frame"});
    ASSERT_GT(program.pid, 0);
    const std::string first = program.Line();
    const std::string prefix = "listening on 127.0.0.1:";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    const int port = std::stoi(first.substr(prefix.size()));

    Client c;
    ASSERT_TRUE(c.Connect(port));
    ASSERT_TRUE(c.Login("Visitor"));
    // The knob follows the login; its frames only read right under the same cipher key.
    ASSERT_TRUE(c.WaitForSentinel("split-frame"));
    EXPECT_EQ(c.Messages("split"), (std::vector<std::string>{"after 12 bytes", "after 4 bytes"}));

    kill(program.pid, SIGTERM);
    EXPECT_EQ(program.Wait(10), 0);
    EXPECT_EQ(program.Line(), "stopped");
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(997) == 1; }));  // the program's end closed the socket
}

TEST(RoomServerProgram, RefusesBadOptions) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit_code;
    };
    const Case cases[] = {
        {"an unknown fault", {"--port", "0", "--fault", "meteor"}, 2},
        {"a port past 65535", {"--port", "70000"}, 2},
        {"an unknown option", {"--colour", "red"}, 2},
        {"an address that is none", {"--port", "0", "--bind", "not an address"}, 1},
        {"a missing settings file", {"--port", "0", "--settings", "/nonexistent/settings.json"}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Program program(k.args);
        ASSERT_GT(program.pid, 0);
        EXPECT_EQ(program.Wait(10), k.exit_code);
    }
}

} // namespace
