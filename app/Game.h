#pragma once
// The game's start and frame as main runs them, shared with the tests that play it in a window.
namespace engine {
class World;
namespace sdl {
class SdlWindow;
}
} // namespace engine

namespace app {

// Every component type a scene may name (safe to call again).
void RegisterGameTypes();

// One windowed frame: the window's events reach the world's input, the world ticks `dt`
// seconds, the frame is drawn and shown. False once the window was closed (nothing ticks then).
bool WindowFrame(engine::sdl::SdlWindow& window, engine::World& world, float dt);

} // namespace app
