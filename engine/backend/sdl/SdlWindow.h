#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. While it is open its renderer is
// the one Graphics draws with, the screen has the window's drawable size, and the mouse,
// touches and keys of its events feed Input.
#include <memory>
#include <string>

namespace engine::sdl {

class GlRenderer;

class SdlWindow {
public:
    struct Options {
        std::string title = "morbrik";
        int  width = 960;
        int  height = 640;
        bool hidden = false;   // an off-screen window for tests and captures
        bool vsync = true;
    };

    // None when there is no display or no GL 3.3 core context; `error` says why.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Takes the window's events into the input and the application's life (focus lost or
    // minimised pauses, focus regained or restored resumes, closing asks to quit); false once
    // the window was closed.
    bool PumpEvents();
    // Shows the last rendered frame.
    void Present();
    bool CloseRequested() const { return close_requested_; }

    int DrawableWidth() const;
    int DrawableHeight() const;
    GlRenderer& Renderer() { return *renderer_; }
    // "renderer / version" of the GL context, for the log.
    std::string Description() const;

private:
    SdlWindow() = default;
    void UpdateScreenSize();

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::shared_ptr<GlRenderer> renderer_;
    bool close_requested_ = false;
};

} // namespace engine::sdl
