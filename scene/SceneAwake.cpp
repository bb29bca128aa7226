/*
 * Builds one of two scene bases, chosen by the profile's game type, when this object wakes. Awake
 * first makes sure the config and profile singletons have been asked for, then instantiates the
 * base at the origin and detaches its ZUI child. Its own destruction is scheduled whether or not
 * the base could be made.
 */
#include "scene/SceneAwake.h"

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

ENGINE_DEFINE_COMPONENT(SceneAwake) {
    b.Field("scene_base", &SceneAwake::scene_base);
    b.Field("scene_coop_base", &SceneAwake::scene_coop_base);
}

void SceneAwake::Awake() {
    if (!GameConfig::Instance()) GameConfig::CheckGameConfig();
    if (!GameData::Instance()) GameData::CheckGameData();
    const GameData* profile = GameData::Instance();
    // If there is still no profile after the check, the single-player base is taken.
    const bool coop = profile && profile->cur_game_type == GamePlayType::Coop;
    const std::string& path = coop ? scene_coop_base : scene_base;
    engine::World* world = game_object->GetWorld();
    engine::GameObject* base = world->Instantiate(path, engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
    if (!base) {
        engine::Log::Error("mission scene: cannot make the scene base ", path);
    } else if (engine::Transform* ui = base->transform->Find("ZUI")) {
        ui->SetParent(nullptr, true);
    }
    // Timed, so the loader that is waking this object never sees it go.
    world->Destroy(game_object, 0.001f);
}
