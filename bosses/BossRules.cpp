/*
 * Runs the rage of a boss and gives bosses common helpers for skill clocks, the camera show and
 * entrance rocks. The rage state starts its clip on entry, waits for the clip's end and marks
 * itself played on exit; RageOf finds that state in the boss's half-health slot, and RagePlayed
 * and RageDue read its flag. The show and the rocks take their durations from ClipLength, which
 * answers 0 for a missing object, animation or clip.
 */
#include "bosses/BossRules.h"

#include <vector>

#include "audio/AnimationUtil.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"

void BossRageState::OnEnterState() {
    m_enemy->SetPathCatchState(false);
    AnimationUtil::CrossAnimate(m_enemy->game_object, m_enemy->ANI_HALF_HP, engine::WrapMode::ClampForever);
    m_enemy->PlayHalfHpEffect();
}

void BossRageState::DoStateLogic(float) {
    // The boss's own clip ends the rage; the camera clip's length only sets how long the others
    // are held.
    if (AnimationUtil::IsAnimationPlayedPercentage(m_enemy->game_object, m_enemy->ANI_HALF_HP, 1.0f))
        m_enemy->SetState(m_enemy->IDLE_STATE);
}

// Also when the boss dies in its rage: the player is let go at once.
void BossRageState::OnExitState() {
    // Set on the way out, so RageDue still answers true while the rage is playing.
    IsPlayed = true;
    m_enemy->OnHalfHpEffOver();
}

namespace boss_rules {

// The cast gives null when the slot is empty or holds another kind of state; RagePlayed and
// RageDue then both answer false.
BossRageState* RageOf(const EnemyController& boss) { return dynamic_cast<BossRageState*>(boss.HALF_HP_STATE); }

bool RagePlayed(const EnemyController& boss) {
    const BossRageState* rage = RageOf(boss);
    return rage && rage->IsPlayed;
}

bool RageDue(const EnemyController& boss) {
    const BossRageState* rage = RageOf(boss);
    // Capacity is tested before the division. With a capacity of 1000, health 500 gives 0.5 and is
    // due, while 501 is not.
    return rage && !rage->IsPlayed && boss.enemy_data.hp_capacity > 0 &&
           boss.enemy_data.cur_hp / boss.enemy_data.hp_capacity <= 0.5f;
}

void TickSkill(bool& enabled, float& clock, float cool_down, float deltaTime) {
    if (enabled) return;
    clock += deltaTime;
    if (clock >= cool_down) {
        // The overshoot is dropped: with a cool-down of 1 s and steps of 0.3 s, the skill is
        // enabled on the fourth step at 1.2 and the next wait starts from 0.
        clock = 0;
        enabled = true;
    }
}

float ClipLength(engine::GameObject* obj, const std::string& clip) {
    engine::Animation* anim = obj ? obj->GetComponent<engine::Animation>() : nullptr;
    engine::AnimationState* state = anim ? anim->GetState(clip) : nullptr;
    return state ? state->Length() : 0.0f;
}

float PlayRageShow(EnemyController& boss, const std::string& camera_clip) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return 0;
    float limit = 0;
    if (ShooterGameCamera* camera = scene->main_camera) {
        if (engine::Transform* view = boss.transform->FindDeep("cg_view")) {
            camera->transform->SetParent(view, false);
            camera->transform->SetLocalPosition(engine::Vector3(0));
            camera->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        } else {
            engine::Log::Error("boss ", boss.game_object->name, " has no cg_view for its rage");
        }
        // Also done without a cg_view: the camera then stays where it is but is still paused and
        // plays the clip.
        camera->camera_pause = true;
        camera->StartShake(camera_clip);
        // Without a camera or the clip the limit is 0, and the calls below still run with it.
        limit = ClipLength(camera->shake_obj.Get(), camera_clip);
    }
    if (scene->player_controller) scene->player_controller->StartLimitMove(limit);
    scene->StartCgLimit(limit);
    // Gathered first: stopping an enemy changes no table, but a handle keeps it honest.
    std::vector<engine::Handle<EnemyController>> others;
    // Bosses are left out, so the raging boss does not stop itself.
    for (auto& [id, enemy] : scene->Enemy_Set)
        if (enemy && !enemy->IsBoss()) others.emplace_back(dynamic_cast<EnemyController*>(enemy));
    for (auto& other : others)
        if (EnemyController* e = other.Get()) e->StartLimitMove(limit);
    return limit;
}

void PlayGroundStone(EnemyController& boss, const std::string& stone1, const std::string& stone2,
                     const std::string& ani1, const std::string& ani2, engine::Handle<engine::GameObject>& out1,
                     engine::Handle<engine::GameObject>& out2) {
    engine::World* world = boss.game_object->GetWorld();
    if (!world) return;
    auto make = [&](const std::string& path, const std::string& clip) -> engine::GameObject* {
        // An empty path means no rock is wanted and is not logged, unlike a template that fails to
        // load.
        if (path.empty()) return nullptr;
        engine::GameObject* g = world->Instantiate(path, boss.transform->Position(), boss.transform->Rotation());
        if (!g) {
            engine::Log::Error("boss ", boss.game_object->name, ": no entrance rock ", path);
            return nullptr;
        }
        // A clip the rock does not have plays nothing.
        if (!clip.empty() && ClipLength(g, clip) > 0) AnimationUtil::PlayAnimate(g, clip, engine::WrapMode::Once);
        return g;
    };
    // A rock that was not made leaves its handle empty, and HideGroundStone skips it.
    out1 = make(stone1, ani1);
    out2 = make(stone2, ani2);
}

void PlayAccessoryStones(EnemyController& boss, std::size_t first, const std::string& ani1, const std::string& ani2,
                         engine::Handle<engine::GameObject>& out1, engine::Handle<engine::GameObject>& out2) {
    const std::vector<std::string>& accessory = boss.Accessory();
    // With first = 2 and three names, the first rock uses entry 2 and the second gets an empty
    // path.
    PlayGroundStone(boss, accessory.size() > first ? accessory[first] : "",
                    accessory.size() > first + 1 ? accessory[first + 1] : "", ani1, ani2, out1, out2);
    // Called by name, so the boss class must offer a HideGroundStone of its own. A 3 s show clip
    // gives 5 s; a missing clip gives 2 s.
    boss.Invoke("HideGroundStone", ClipLength(boss.game_object, boss.ANI_SHOW) + 2);
}

void HideGroundStone(EnemyController& boss, engine::Handle<engine::GameObject>& stone1,
                     engine::Handle<engine::GameObject>& stone2) {
    engine::World* world = boss.game_object->GetWorld();
    if (!world) return;
    if (engine::GameObject* g = stone1.Get()) world->Destroy(g);
    if (engine::GameObject* g = stone2.Get()) world->Destroy(g);
}

void ReadExtra(const EnemyController& boss, const char* who,
               std::initializer_list<std::pair<const char*, float*>> keys) {
    for (const auto& [key, field] : keys) boss.ReadExValue(who, key, *field);
}

} // namespace boss_rules
