// The game's entry point: options, folders, the first scene and the frame loop.
#include "app/CoopScript.h"
#include "app/Game.h"
#include "app/Options.h"
#include "data/GameConfig.h"
#include "data/GameDefine.h"
#include "audio/EffectScripts.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/model/Model.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

namespace {

volatile std::sig_atomic_t g_quit_signal = 0;

extern "C" void OnQuitSignal(int signal_number) { g_quit_signal = signal_number; }

// Ctrl-C and SIGTERM end the game the way a phone's system quit does: the frame loop stops
// between frames, so a save being written completes first.
void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// The kernel lists its sound cards; a machine without any says so, or has no list at all.
bool HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (!cards || !std::getline(cards, first)) return false;
    return first.find("no soundcards") == std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", app::Usage());
        return 0;
    }

    // Before anything else: a save folder that cannot be written would fail every save.
    const std::string save_dir = options->save_dir.empty() ? engine::Paths::DefaultSaveDir() : options->save_dir;
    std::string why;
    if (!engine::Files::CheckWritableFolder(save_dir, why)) {
        std::fprintf(stderr, "cannot write saves to %s: %s\n", save_dir.c_str(), why.c_str());
        return 1;
    }
    engine::Paths::SetSaveDir(save_dir);
    InstallQuitSignals();

    engine::Paths::SetContentRoot(options->content_dir.empty() ? GAME_ASSETS_DIR : options->content_dir);
    if (!options->platform.empty()) engine::BuildSettings::Override("platform", options->platform);
    engine::Log::StartRunFile(engine::Paths::SaveDir() + "game.log",
                              "=== morbrik " + std::string(GameDefine::GAME_VER) + " started " + UtcNow() + " on " +
                                  engine::BuildSettings::Platform() + "; save folder " + engine::Paths::SaveDir() +
                                  " ===");
    engine::Log::Info("save folder: ", engine::Paths::SaveDir());

    // A window when there is a display to show it on; roots read the screen size when the
    // scene creates them, so it opens first (and closes after the world).
    std::unique_ptr<engine::sdl::SdlWindow> window;
    if (!options->headless && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) {
        std::string open_error;
        window = engine::sdl::SdlWindow::Open({}, &open_error);
        if (!window) engine::Log::Warning("no window, running headless: ", open_error);
    }
    if (!window) engine::headless::Install();

    // Sound plays when a device opens; without one the game runs silent but keeps sound time.
    struct AudioOutput {
        explicit AudioOutput(bool open) {
            if (!open) return;
            // Without a sound card the ALSA library fills stderr with its search for one; the
            // other ways out (a sound server, OSS) are still tried. A driver list set by hand wins.
            if (!HasSoundCard()) {
                engine::Log::Info("audio: no sound card listed; not asking ALSA");
                setenv("ALSOFT_DRIVERS", "-alsa", 0);
            }
            engine::AudioDevice::Open();
        }
        ~AudioOutput() { engine::AudioDevice::Close(); }
    } audio_output(!options->headless);

    // The scripted coop player starts in the coop hall.
    std::unique_ptr<app::CoopScript> script;
    if (options->coop) {
        script = std::make_unique<app::CoopScript>(*options->coop);
        if (options->scene == "GameStart") options->scene = "UICoopHall";
    }

    app::RegisterGameTypes();
    engine::World world;
    if (!world.LoadScene(options->scene)) {
        engine::Log::Error("cannot start: no first scene ", options->scene);
        return 1;
    }
    // Playing on partial tables would lose what the player owns at the next save.
    if (const GameConfig* cfg = GameConfig::Instance(); cfg && !cfg->Load_finished) {
        const std::string line = "cannot start: a table is broken: " + cfg->load_error;
        if (window) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "The game cannot start", line.c_str(), nullptr);
        }
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }

    const bool bounded = options->frames.has_value();
    if (!window && !bounded) std::printf("running headless; press Ctrl-C (or send SIGTERM) to stop\n");
    std::fflush(stdout);

    bool system_quit = false;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !bounded || frame < *options->frames; ++frame) {
        if (g_quit_signal) {
            system_quit = true;
            break;
        }
        if (script && script->Done()) break;
        if (options->headless && bounded) {
            // A bounded headless run steps at the target rate without waiting for it.
            const float dt = 1.0f / static_cast<float>(engine::Time::TargetFrameRate());
            if (script) script->Step(world, dt);
            world.Tick(dt);
            continue;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (script) script->Step(world, dt);
        if (!window) {
            world.Tick(dt);
        } else if (!app::WindowFrame(*window, world, dt)) {
            system_quit = true;
            break;
        }
        auto budget = std::chrono::duration<float>(1.0f / static_cast<float>(engine::Time::TargetFrameRate()));
        auto spent = Clock::now() - now;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    if (system_quit) {
        // As on a phone: the application goes to the background, then ends. Nothing extra is
        // saved; every change was saved by its caller.
        engine::Log::Info(g_quit_signal ? (g_quit_signal == SIGINT ? "quit on SIGINT" : "quit on SIGTERM")
                                        : "quit: the window was closed");
        world.SetApplicationPaused(true);
    }
    engine::Log::Info("exit after ", engine::Time::FrameCount(), " frames");
    if (script && !script->Done() && !system_quit) {
        std::printf("coop script failed: the frames ran out\n");
        return 1;
    }
    return script && script->Done() ? script->Status() : 0;
}
