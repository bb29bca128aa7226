#pragma once
// The application's life on its platform: sent to the background and back (a phone switching
// apps; the desktop window losing focus or being minimised) and asked to quit (the window
// closed). The window back end raises these; the current world passes pause and resume to
// every component as OnApplicationPause.
namespace engine {

class Application {
public:
    // Each is raised once per change: pausing a paused application does nothing.
    static void Pause();
    static void Resume();
    static bool IsPaused();

    static void RequestQuit();
    static bool QuitRequested();

    // Back to running, nothing requested (a new world; tests).
    static void Reset();
};

} // namespace engine
