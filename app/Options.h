#pragma once
// Command-line options of the game.
#include <optional>
#include <string>
#include <vector>

namespace app {

// The scripted coop player (--coop).
struct CoopOptions {
    // Host: creates a private room and starts it once `players` are in; else joins room `room`.
    bool host = true;
    int room = 0;
    int players = 4;
    // Never fires and never buys a revival.
    bool idle = false;
    // As the room's master, quits through the pause panel once its first wave is out.
    bool quit_mid_wave = false;
};

struct Options {
    bool headless = false;
    std::optional<long> frames;         // stop after this many frames
    std::string scene = "GameStart";    // the first scene
    std::string save_dir;               // empty: the default save folder
    std::string content_dir;            // empty: the built-in content root
    std::string platform;               // empty: the build setting
    std::optional<CoopOptions> coop;    // a scripted coop player instead of a person
    bool help = false;
};

// Parses argv; on a bad option returns none and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

const char* Usage();

} // namespace app
