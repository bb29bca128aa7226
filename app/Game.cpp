/*
 * Bundles the type registrations of four modules into one call, and runs a windowed frame in the
 * order input, tick, draw, present.
 */
#include "app/Game.h"

#include "coop/CoopTypes.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "frontend/FrontendTypes.h"
#include "player/avatars/AvatarFactory.h"
#include "scene/SceneTypes.h"

namespace app {

void RegisterGameTypes() {
    RegisterMissionSceneTypes();
    RegisterFrontendTypes();
    RegisterAvatarTypes();
    RegisterCoopTypes();
}

bool WindowFrame(engine::sdl::SdlWindow& window, engine::World& world, float dt) {
    // Returning before the tick leaves the world as the last frame left it.
    if (!window.PumpEvents()) return false;
    world.Tick(dt);
    engine::Graphics::RenderFrame();
    window.Present();
    return true;
}

} // namespace app
