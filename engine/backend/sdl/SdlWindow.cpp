/*
 * Ties one SDL window and its OpenGL context to the engine's global Graphics, Screen, Input and
 * Application. Open builds in dependency order (video subsystem, window, context, renderer) and
 * undoes the finished steps when one fails; the destructor takes the same things down in reverse.
 * PumpEvents drains SDL's queue and converts positions from window points or touch fractions to
 * bottom-left pixels. Present comes after rendering, as it copies the renderer's last frame to the
 * window and swaps.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine::sdl {
namespace {

// The three ranges rely on consecutive codes both in SDL and in KeyCode: SDLK_c is SDLK_a + 2, so
// it gives KeyCode::A + 2. A key without an entry becomes None, and PumpEvents still passes that
// on to Input::SetKey.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while Input gets right as 1 and middle as
// 2, so subtracting one would swap them. Other buttons give -1, which PumpEvents drops.
int MapButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& o, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has points, hence
    // the separate drawable size below.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                       o.height, flags);
    if (!win) {
        // The message is taken before the clean-up, since later SDL calls may replace the text of
        // SDL_GetError.
        std::string why = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GL_MakeCurrent(win, ctx);
    // epoxy needs a current context to answer, and gives ten times the major version plus the
    // minor: 3.3 is 33, 4.6 is 46.
    if (epoxy_gl_version() < 33) {
        std::string why = "OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3";
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);

    // The constructor is private, which rules out make_unique. Once window_ and context_ are set,
    // the destructor owns the clean-up.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = win;
    w->context_ = ctx;
    // Built only now because the renderer needs the context to be current.
    w->renderer_ = std::make_shared<GlRenderer>();
    Graphics::SetBackend(w->renderer_);
    w->UpdateScreenSize();
    Input::SetMousePresent(true);
    Log::Info("window ", w->DrawableWidth(), " x ", w->DrawableHeight(), ", ", w->Description());
    return w;
}

SdlWindow::~SdlWindow() {
    // Another backend may have been set since Open; that one stays in place.
    if (Graphics::Backend() == renderer_.get()) Graphics::SetBackend(nullptr);
    // The renderer's reference is dropped while the context still exists, and the context goes
    // before its window.
    renderer_.reset();
    Input::SetMousePresent(false);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // SDL counts subsystem starts, so this balances the one SDL_InitSubSystem in Open and leaves
    // video running for other users.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, not window points: a 960-point wide window on a display scaled by 2 gives 1920.
int SdlWindow::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int SdlWindow::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

std::string SdlWindow::Description() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

void SdlWindow::UpdateScreenSize() { Screen::SetSize(DrawableWidth(), DrawableHeight()); }

bool SdlWindow::PumpEvents() {
    // The first event starts the input frame; a frame without events starts it as the world ticks.
    auto* win = static_cast<SDL_Window*>(window_);
    // A size of zero is replaced by 1 below, so the scale never divides by zero.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win, &ww, &wh);
    const float sx = static_cast<float>(DrawableWidth()) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(DrawableHeight()) / static_cast<float>(wh > 0 ? wh : 1);
    // Window points (top-left origin) to screen pixels (bottom-left origin).
    auto to_pixels = [&](int x, int y) {
        // With a 960 x 640 window and a 1920 x 1280 drawable both scales are 2, so the point (100,
        // 40) becomes (200, 1280 - 80) = (200, 1200).
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // Closing the last window normally brings this event as well as SDL_WINDOWEVENT_CLOSE, so
        // RequestQuit can run twice for one close.
        case SDL_QUIT:
            close_requested_ = true;
            Application::RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                close_requested_ = true;
                Application::RequestQuit();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
            // The desktop's "sent to the background": focus lost or minimised, and back.
            case SDL_WINDOWEVENT_FOCUS_LOST:
            // Minimising can bring both events, so Pause may be called twice without a Resume
            // between.
            case SDL_WINDOWEVENT_MINIMIZED: Application::Pause(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: Application::Resume(); break;
            default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break; // already seen as a finger
            Input::SetMousePosition(to_pixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports the opposite sign; negating it gives the same direction for
            // both settings, so a flipped -1 counts as 1.
            Input::AddMouseWheel(
                static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position goes first, so that the button change is recorded at the place of the
            // click even if no motion event came before.
            Input::SetMousePosition(to_pixels(e.button.x, e.button.y));
            int b = MapButton(e.button.button);
            if (b >= 0) Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids above the mouse's own.
            int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff) + Input::kMouseFingerId + 1;
            // SDL gives touches as fractions of the window from its top left. On a 1920 x 1280
            // screen (0.5, 0.25) becomes (960, 960).
            Vector2 p(e.tfinger.x * static_cast<float>(Screen::Width()),
                      (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height()));
            if (e.type == SDL_FINGERDOWN) Input::TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) Input::TouchMove(id, p);
            else Input::TouchUp(id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats of a held key are skipped, so holding it counts as one press. The key code
            // follows the keyboard layout, not the key's position.
            if (!e.key.repeat) Input::SetKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: Input::AddInputText(e.text.text); break;
        default: break;
        }
    }
    // The flag is never reset, so every call after a close returns false.
    return !close_requested_;
}

void SdlWindow::Present() {
    // PresentTo fills the back buffer, which the swap then shows; with vsync on, the swap may wait
    // for the display.
    renderer_->PresentTo(DrawableWidth(), DrawableHeight());
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

} // namespace engine::sdl
