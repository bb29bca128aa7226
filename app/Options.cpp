/*
 * Turns the command line into an Options value, or into an error text and no value. ParseOptions
 * walks the arguments once from left to right and stops at the first bad one; options that take a
 * value consume the next argument too. The coop role has a small grammar of its own, which
 * ParseCoopRole reads with WholeNumber doing the range checks. Order matters for coop alone: its
 * two flags are stored in the role's options, so the role must come first.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdlib>

namespace app {

const char* Usage() {
    return "usage: morbrik [--headless] [--frames N] [--scene NAME] [--save-dir DIR] [--content DIR]\n"
           "               [--platform android|editor] [--coop host[:N]|join:ROOM [--coop-idle]\n"
           "               [--coop-quit-mid-wave]]\n"
           "  --headless      run without a window, sound or GPU\n"
           "  --frames N      stop after N frames; 0 starts up, loads the first scene and quits\n"
           "                  (without it the game runs until closed, Ctrl-C or SIGTERM); headless,\n"
           "                  the N frames run as fast as they can, each one frame of game time\n"
           "                  (1/30 s) without waiting for the clock\n"
           "  --scene NAME    the first scene (default GameStart)\n"
           "  --save-dir DIR  where saves, settings and the log live (also $MORBRIK_SAVE_DIR)\n"
           "  --content DIR   the content folder (assets/)\n"
           "  --platform P    android (enciphered saves, the default) or editor (plain files)\n"
           "  --coop host[:N] a scripted coop player: from the coop hall it makes a private room,\n"
           "                  prints its number, and starts the match once N (2 to 4, default 4)\n"
           "                  are in; it fights to the end, presses the result's OK and quits in\n"
           "                  the shop, printing what it saw (see app/CoopScript.h)\n"
           "  --coop join:ROOM   the same, joining room ROOM by its number\n"
           "  --coop-idle     the scripted player never fires and never buys a revival\n"
           "  --coop-quit-mid-wave  as the room's master, it quits the match once the first wave is out\n";
}

namespace {

// A whole number in [lo, hi], all of the text.
std::optional<long> WholeNumber(const std::string& text, long lo, long hi) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would make a good number fail.
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    // `end` must have reached the end of the text: "4x" stops at the x and is refused, although
    // strtol returns 4.
    if (errno || !end || *end || n < lo || n > hi) return std::nullopt;
    return n;
}

bool ParseCoopRole(const std::string& role, CoopOptions& coop, std::string& error) {
    // The number after "host:" or "join:", within its range.
    const auto number = [&](long lo, long hi, const char* refusal) -> std::optional<int> {
        // Both prefixes, "host:" and "join:", are five characters long, so one offset serves both.
        const auto n = WholeNumber(role.substr(5), lo, hi);
        if (!n) error = refusal + role.substr(5);
        return n ? std::optional<int>(int(*n)) : std::nullopt;
    };
    // The player count is left as it is: 4 by default, or 2 when an earlier --coop host:2 set it.
    if (role == "host") {
        coop.host = true;
        return true;
    }
    if (role.starts_with("host:")) {
        const auto n = number(2, 4, "--coop host:N takes 2 to 4 players, not ");
        if (!n) return false;
        coop.host = true;
        coop.players = *n;
        return true;
    }
    if (role.starts_with("join:")) {
        // A room number is what the join request carries: 1 to 65535.
        const auto n = number(1, 0xFFFF, "--coop join:ROOM takes a room number (1 to 65535), not ");
        if (!n) return false;
        coop.host = false;
        coop.room = *n;
        return true;
    }
    error = "--coop is host, host:N or join:ROOM, not " + role;
    return false;
}

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on past the value, so the loop does not read it as an option. The next
        // argument is taken whatever it looks like: "--scene --headless" names a scene
        // "--headless".
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error
            // and not the help.
            o.help = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(v->c_str(), &end, 10);
            // An empty text needs its own check, because strtol gives 0 for it with nothing left
            // over, which would pass as a run of 0 frames.
            if (errno || !end || *end || v->empty()) {
                error = "--frames takes a whole number, not " + *v;
                return std::nullopt;
            }
            if (n < 0) {
                error = "--frames takes 0 or more frames";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--scene") {
            const std::string* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--save-dir") {
            const std::string* v = value("--save-dir");
            if (!v) return std::nullopt;
            o.save_dir = *v;
        } else if (a == "--content") {
            const std::string* v = value("--content");
            if (!v) return std::nullopt;
            o.content_dir = *v;
        } else if (a == "--platform") {
            const std::string* v = value("--platform");
            if (!v) return std::nullopt;
            if (*v != "android" && *v != "editor") {
                error = "--platform is android or editor, not " + *v;
                return std::nullopt;
            }
            o.platform = *v;
        } else if (a == "--coop") {
            const std::string* v = value("--coop");
            if (!v) return std::nullopt;
            // Starts from the role already given, if there is one, so a second --coop keeps the
            // idle and quit flags set between the two.
            CoopOptions coop = o.coop.value_or(CoopOptions{});
            if (!ParseCoopRole(*v, coop, error)) return std::nullopt;
            o.coop = coop;
        } else if (a == "--coop-idle" || a == "--coop-quit-mid-wave") {
            // The flags live inside the optional coop options, which hold nothing to set until a
            // role was read.
            if (!o.coop) {
                error = a + " comes after --coop";
                return std::nullopt;
            }
            (a == "--coop-idle" ? o.coop->idle : o.coop->quit_mid_wave) = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

} // namespace app
