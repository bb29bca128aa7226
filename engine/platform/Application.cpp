/*
 * Keeps the pause and quit flags of the current world and tells that world when pausing changes.
 * Without a world, requests do nothing and both queries answer false. A quit request is just
 * recorded and logged here, to be polled through QuitRequested.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct AppState {
    bool paused = false;
    bool quit = false;
};

// Kept by the current world; with none there is nothing to tell and nothing to keep.
AppState* State() {
    World* w = World::Current();
    return w ? &w->Context<AppState>() : nullptr;
}

void SetPaused(bool paused) {
    AppState* s = State();
    if (!s || s->paused == paused) return;
    // Stored before the world is told, so code it runs in response already sees the new state.
    s->paused = paused;
    Log::Info(paused ? "application paused" : "application resumed");
    World::Current()->SetApplicationPaused(paused);
}

} // namespace

void Application::Pause() { SetPaused(true); }
void Application::Resume() { SetPaused(false); }
bool Application::IsPaused() { return State() && State()->paused; }

void Application::RequestQuit() {
    if (AppState* s = State(); s && !s->quit) {
        s->quit = true;
        Log::Info("application asked to quit");
    }
}

bool Application::QuitRequested() { return State() && State()->quit; }

void Application::Reset() {
    if (AppState* s = State()) *s = AppState{};
}

} // namespace engine
