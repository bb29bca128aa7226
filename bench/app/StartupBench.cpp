// Whole-process start-up of the game, headless: a first start from an empty save folder (it
// writes the local table copies and the main save), a second start from them, and `--help`,
// which loads the same libraries and does nothing else. Each pair runs alternately in one run;
// the medians of many runs are compared, as one slow disk flush would skew a mean.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs the game with the arguments, output discarded; the exit status, or -1 when it did not run.
int RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = MORBRIK_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Commits whatever the file system still holds for the save folder's disk, so a timed start
// pays for its own writes only, not for the files the run before it wrote or removed.
void SettleDisk(const std::filesystem::path& folder) {
    const int fd = ::open(folder.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

struct SaveFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("morbrik-startbench-" + std::to_string(::getpid()));
    void Clear() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ~SaveFolder() { Clear(); }
    size_t DataFiles() const {
        size_t n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path, ec))
            if (e.path().extension() == ".bytes") ++n;
        return n;
    }
};

void Report(benchmark::State& state, const char* what, double ours, double reference, double target) {
    const double ratio = reference > 0 ? ours / reference : 0;
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["reference_ms"] = reference * 1e3;
    state.counters["ratio"] = ratio;
    char label[96];
    std::snprintf(label, sizeof label, "%s: ratio %.2fx, target %.2fx: %s", what, ratio, target,
                  ratio <= target ? "met" : "MISSED");
    state.SetLabel(label);
}

const std::vector<std::string> kHeadless = {"--headless", "--frames", "1", "--platform", "android"};

std::vector<std::string> StartIn(const SaveFolder& folder) {
    std::vector<std::string> args = kHeadless;
    args.push_back("--save-dir");
    args.push_back(folder.path.string());
    return args;
}

void BM_FirstStartVsSecondStart(benchmark::State& state) {
    SaveFolder folder;
    std::vector<double> first, second;
    for (auto _ : state) {
        state.PauseTiming();
        folder.Clear();
        SettleDisk(folder.path);
        state.ResumeTiming();
        auto t0 = Clock::now();
        const int a = RunGame(StartIn(folder));
        auto t1 = Clock::now();
        state.PauseTiming();
        const size_t written = folder.DataFiles();
        SettleDisk(folder.path);
        state.ResumeTiming();
        auto t2 = Clock::now();
        const int b = RunGame(StartIn(folder));
        auto t3 = Clock::now();
        // Both starts succeed, and the first leaves the 21 table copies and the main save.
        if (a != 0 || b != 0 || written != 22) {
            state.SkipWithError("a start failed or did not write its data files");
            return;
        }
        first.push_back(Seconds(t1 - t0));
        second.push_back(Seconds(t3 - t2));
    }
    Report(state, "first / second start", Median(first), Median(second), 1.2);
}
BENCHMARK(BM_FirstStartVsSecondStart)->Unit(benchmark::kMillisecond)->Iterations(41);

void BM_SecondStartVsHelp(benchmark::State& state) {
    SaveFolder folder;
    if (RunGame(StartIn(folder)) != 0) {
        state.SkipWithError("the first start failed");
        return;
    }
    std::vector<double> start, help;
    bool start_first = true;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const int a = start_first ? RunGame(StartIn(folder)) : RunGame({"--help"});
        auto t1 = Clock::now();
        const int b = start_first ? RunGame({"--help"}) : RunGame(StartIn(folder));
        auto t2 = Clock::now();
        if (a != 0 || b != 0) {
            state.SkipWithError("a run failed");
            return;
        }
        start.push_back(Seconds(start_first ? t1 - t0 : t2 - t1));
        help.push_back(Seconds(start_first ? t2 - t1 : t1 - t0));
        start_first = !start_first;
    }
    Report(state, "second start / --help", Median(start), Median(help), 1.5);
}
BENCHMARK(BM_SecondStartVsHelp)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
