// The game's entry point: options, folders, the first scene and the frame loop.
#include "app/Options.h"
#include "audio/AudioTypes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Graphics.h"
#include "ui/UiTypes.h"
#include "frontend/FrontendTypes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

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

    engine::Paths::SetContentRoot(options->content_dir.empty() ? GAME_ASSETS_DIR : options->content_dir);
    if (!options->save_dir.empty()) engine::Paths::SetSaveDir(options->save_dir);
    engine::Log::SetFile(engine::Paths::SaveDir() + "game.log");
    if (!options->platform.empty()) engine::BuildSettings::Override("platform", options->platform);
    engine::Log::Info("save folder: ", engine::Paths::SaveDir());

    // A window when there is a display to show it on; roots read the screen size when the
    // scene creates them, so it opens first (and closes after the world).
    std::unique_ptr<engine::sdl::SdlWindow> window;
    if (!options->headless && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) {
        std::string why;
        window = engine::sdl::SdlWindow::Open({}, &why);
        if (!window) engine::Log::Warning("no window, running headless: ", why);
    }
    if (!window) engine::headless::Install();

    // Sound plays when a device opens; without one the game runs silent but keeps sound time.
    struct AudioOutput {
        explicit AudioOutput(bool open) { if (open) engine::AudioDevice::Open(); }
        ~AudioOutput() { engine::AudioDevice::Close(); }
    } audio_output(!options->headless);

    RegisterUiTypes();
    RegisterFrontendTypes();
    RegisterAudioTypes();
    engine::World world;
    if (!world.LoadScene(options->scene)) {
        engine::Log::Error("cannot start: no first scene ", options->scene);
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !options->frames || frame < *options->frames; ++frame) {
        if (options->headless && options->frames) {
            // A bounded headless run steps at the target rate without waiting for it.
            world.Tick(1.0f / static_cast<float>(engine::Time::TargetFrameRate()));
            continue;
        }
        if (window && !window->PumpEvents()) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        world.Tick(dt);
        if (window) {
            engine::Graphics::RenderFrame();
            window->Present();
        }
        auto budget = std::chrono::duration<float>(1.0f / static_cast<float>(engine::Time::TargetFrameRate()));
        auto spent = Clock::now() - now;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    engine::Log::Info("exit after ", engine::Time::FrameCount(), " frames");
    return 0;
}
