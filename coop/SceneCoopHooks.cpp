/*
 * Looks up the current scene afresh on each call and keeps no state of its own, so with no scene
 * every question is answered false.
 */
#include "coop/SceneCoopHooks.h"

#include "player/EnemyActor.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"

// A key whose entry is null, or is the scene's own player_controller, does not count as a
// teammate.
bool SceneCoopHooks::HasTeammate(const ZNetUser& user) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return false;
    auto it = scene->Player_Set.find(user);
    return it != scene->Player_Set.end() && it->second && it->second != scene->player_controller;
}

bool SceneCoopHooks::EnemyRegistered(int id) {
    GameSceneController* scene = GameSceneController::Instance();
    return scene && (scene->Enemy_Set.count(id) != 0 || scene->Enemy_Enchant_Set.count(id) != 0);
}

bool SceneCoopHooks::BossExists() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return false;
    // A boss held only in Enemy_Enchant_Set is not found here.
    for (auto& [id, enemy] : scene->Enemy_Set)
        if (enemy && enemy->IsBoss() && !enemy->IsDead()) return true;
    return false;
}

bool SceneCoopHooks::ItemRegistered(int id) {
    GameSceneController* scene = GameSceneController::Instance();
    return scene && scene->game_item_set.count(id) != 0;
}
