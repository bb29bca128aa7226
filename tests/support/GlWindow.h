#pragma once
// A hidden desktop window with an OpenGL context, for tests that draw or read window events.
// Needs a display (./test starts Xvfb); tests skip when Open fails.
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

class GlWindow {
public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow() { Close(); }

    // Opens o as a hidden window; false, with the reason in error(), when there is none.
    bool Open(engine::sdl::SdlWindow::Options o) {
        // The GL driver keeps allocations for the life of the process and is unloaded before the
        // leak check can name it; what is allocated while a window is open is not counted.
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        leaks_ignored_ = true;
        o.hidden = true;
        error_.clear();
        window_ = engine::sdl::SdlWindow::Open(o, &error_);
        return window_ != nullptr;
    }
    void Close() {
        window_.reset();
        if (!leaks_ignored_) return;
        leaks_ignored_ = false;
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    explicit operator bool() const { return window_ != nullptr; }
    engine::sdl::SdlWindow* operator->() const { return window_.get(); }
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<engine::sdl::SdlWindow> window_;
    bool leaks_ignored_ = false;
    std::string error_;
};

} // namespace testing_support
