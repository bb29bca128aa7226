#pragma once
// Command-line options of the game.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;         // stop after this many frames
    std::string scene = "GameStart";    // the first scene
    std::string save_dir;               // empty: the default save folder
    std::string content_dir;            // empty: the built-in content root
    std::string platform;               // empty: the build setting
    bool help = false;
};

// Parses argv; on a bad option returns none and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

const char* Usage();

} // namespace app
