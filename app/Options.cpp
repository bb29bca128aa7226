#include "app/Options.h"

#include <cerrno>
#include <cstdlib>

namespace app {

const char* Usage() {
    return "usage: morbrik [--headless] [--frames N] [--scene NAME] [--save-dir DIR] [--content DIR]\n"
           "               [--platform android|editor]\n"
           "  --headless      run without a window, sound or GPU\n"
           "  --frames N      stop after N frames; 0 starts up, loads the first scene and quits\n"
           "                  (without it the game runs until closed, Ctrl-C or SIGTERM); headless,\n"
           "                  the N frames run as fast as they can, each one frame of game time\n"
           "                  (1/30 s) without waiting for the clock\n"
           "  --scene NAME    the first scene (default GameStart)\n"
           "  --save-dir DIR  where saves, settings and the log live (also $MORBRIK_SAVE_DIR)\n"
           "  --content DIR   the content folder (assets/)\n"
           "  --platform P    android (enciphered saves, the default) or editor (plain files)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            o.help = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(v->c_str(), &end, 10);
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
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

} // namespace app
