/*
 * Ends the opening cut-scene once the camera show stops. OnRoamStop in both listeners goes through
 * RunAfterRoamFade, which can hold the ending back until the screen has faded out. The plain
 * listener then tells the scene controller that the show is over; the boss listener picks an
 * entrance clip for the quest's boss, plays it and books two delayed calls by name, one to attach
 * the camera and one to finish. The chosen anchor is kept in cur_show_pos between those steps, and
 * the controller is looked up afresh in each, because they run at different times.
 */
#include "scene/roam/RoamEvents.h"

#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/roam/CameraFade.h"

// The names of the two OnCamerShake methods are also the strings given to Invoke below, so
// renaming one means changing both. The cast picks the overload of OnBossSpawn without a
// parameter. cur_show_pos is left out because it is filled while the entrance runs.
ENGINE_DEFINE_COMPONENT(BossRoamEvent) {
    b.Field("fade_time", &BossRoamEvent::fade_time);
    b.Field("boss_view_obj", &BossRoamEvent::boss_view_obj);
    b.Field("haoke_show1_pos", &BossRoamEvent::haoke_show1_pos);
    b.Field("haoke_show2_pos", &BossRoamEvent::haoke_show2_pos);
    b.Field("fat_show1_pos", &BossRoamEvent::fat_show1_pos);
    b.Field("fat_show2_pos", &BossRoamEvent::fat_show2_pos);
    b.Field("wrestler_show1_pos", &BossRoamEvent::wrestler_show1_pos);
    b.Field("wrestler_show2_pos", &BossRoamEvent::wrestler_show2_pos);
    b.Field("halloween_show1_pos", &BossRoamEvent::halloween_show1_pos);
    b.Field("halloween_show2_pos", &BossRoamEvent::halloween_show2_pos);
    b.Field("shark_show1_pos", &BossRoamEvent::shark_show1_pos);
    b.Field("shark_show2_pos", &BossRoamEvent::shark_show2_pos);
    b.Method("OnBossSpawn", static_cast<void (BossRoamEvent::*)()>(&BossRoamEvent::OnBossSpawn));
    b.Method("OnCamerShakeBegin", &BossRoamEvent::OnCamerShakeBegin);
    b.Method("OnCamerShakeOver", &BossRoamEvent::OnCamerShakeOver);
    b.Method("OnGameCgEnd", &BossRoamEvent::OnGameCgEnd);
}

ENGINE_DEFINE_COMPONENT(SceneRoamEvent) { b.Method("OnGameCgEnd", &SceneRoamEvent::OnGameCgEnd); }

ENGINE_DEFINE_COMPONENT(SceneRoamPathEvent) { b.Method("OnRoamEnd", &SceneRoamPathEvent::OnRoamEnd); }

namespace {

bool Skipped() {
    const GameSceneController* scene = GameSceneController::Instance();
    return scene && scene->IsSkipCg();
}

} // namespace

void RunAfterRoamFade(engine::Component& listener, std::function<void()> end) {
    if (Skipped()) return;
    // Asked again when it runs: a skip during the fade-out wait has handed the show to the driver.
    auto guarded = [self = engine::Handle<engine::Component>(&listener), end = std::move(end)] {
        // The handle is tested before end runs: the ends passed in by the listeners capture a raw
        // this, which would dangle if the listener were destroyed during the fade.
        if (!self || Skipped()) return;
        end();
    };
    CameraFadeEvent* fade = listener.GetComponent<CameraFadeEvent>();
    // A fade that never covers the screen has no end to wait for: the show ends now rather than
    // leaving the scene in the cut-scene for good.
    if (!fade || !fade->isFadeOut) {
        guarded();
        return;
    }
    // Assignment replaces an end that was set earlier, so one fade listener carries one pending
    // end.
    fade->on_fadeout_end = std::move(guarded);
}

// Boss ----------------------------------------------------------------------------------------------

bool BossRoamEvent::FindEntrance(EnemyType type, Entrance& out) {
    using B = BossRoamEvent;
    switch (type) {
    case EnemyType::E_FATCOOK:
        out = {"Boss_FatCook_Camera_Show01", "Boss_FatCook_Camera_Show02", &B::fat_show1_pos, &B::fat_show2_pos};
        return true;
    case EnemyType::E_HAOKE_A:
    case EnemyType::E_HAOKE_B:
        out = {"Haoke_Camera_Show01", "Haoke_Camera_Show02", &B::haoke_show1_pos, &B::haoke_show2_pos};
        return true;
    case EnemyType::E_WRESTLER:
        out = {"Wrestler_Camera_Show01", "Wrestler_Camera_Show02", &B::wrestler_show1_pos, &B::wrestler_show2_pos};
        return true;
    case EnemyType::E_HALLOWEEN:
        out = {"Hook_Demon_Camera_Show01", "Hook_Demon_Camera_Show02", &B::halloween_show1_pos,
               &B::halloween_show2_pos};
        return true;
    case EnemyType::E_SHARK:
        out = {"Zombie_Guter_Tennung_Camera_Show01", "Zombie_Guter_Tennung_Camera_Show02", &B::shark_show1_pos,
               &B::shark_show2_pos};
        return true;
    // out is left untouched here, so a caller may read it only after true.
    default: return false;
    }
}

void BossRoamEvent::OnRoamStop() {
    RunAfterRoamFade(*this, [this] { OnBossSpawn(); });
}

void BossRoamEvent::OnBossSpawn() { OnBossSpawn(engine::Random::Range(0, 100)); }

// Checks what the entrance needs before starting any of it, so a failure leaves no clip or camera
// half set up. With r = 37 the remainder is 1 and the second clip and anchor are used; with r =
// 40, the first.
void BossRoamEvent::OnBossSpawn(int r) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) {
        engine::Log::Error("boss entrance: no mission scene");
        return;
    }
    const QuestInfo* quest = scene->CurQuest();
    const EnemyType type = quest ? quest->boss_type : EnemyType::E_NONE;
    // Without its entrance the boss is released and play begins at once: no clip without a
    // name, no camera on no anchor.
    const auto give_up = [&](const std::string& why) {
        engine::Log::Error("boss entrance: ", why, "; the boss comes without it");
        scene->enable_boss_spawn = true;
        scene->OnGameCgEnd();
    };
    Entrance entrance;
    if (!FindEntrance(type, entrance))
        return give_up("no entrance for boss type " + std::to_string(static_cast<int>(type)));
    const bool first = r % 2 == 0;
    const std::string clip = first ? entrance.clip1 : entrance.clip2;
    // The entrance holds pointers to members, not objects; ->* resolves the chosen one against
    // this listener.
    engine::GameObject* anchor = (this->*(first ? entrance.pos1 : entrance.pos2)).Get();
    engine::GameObject* view = boss_view_obj.Get();
    auto* anim = view ? view->GetComponent<engine::Animation>() : nullptr;
    const engine::AnimationState* state = anim ? anim->GetState(clip) : nullptr;
    if (!state) return give_up("no clip " + clip);
    if (!anchor) return give_up("no anchor for " + clip);

    scene->enable_spawn_ani = clip;
    // Set before the calls below are booked, since OnCamerShakeBegin reads the anchor from here.
    cur_show_pos = anchor;
    anim->Play(clip);
    scene->enable_boss_spawn = true;
    Invoke("OnCamerShakeBegin", 0.05f);
    // Timed from now, not from the camera's attachment: a 4 s clip ends the show at 4 s, 3.95 s
    // after the camera joined the anchor.
    Invoke("OnCamerShakeOver", state->Length());
}

// Zeroing the local pose places the camera exactly on the anchor, and as its child it follows the
// clip's movement. A skip or a destroyed anchor in the time since booking leaves the camera where
// it was.
void BossRoamEvent::OnCamerShakeBegin() {
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* anchor = cur_show_pos.Get();
    if (!scene || scene->IsSkipCg() || !scene->main_camera || !anchor) return;
    engine::Transform* cam = scene->main_camera->transform;
    cam->SetParent(anchor->transform, false);
    cam->SetLocalPosition(engine::Vector3(0));
    cam->SetLocalRotation(engine::Quat::Identity());
}

void BossRoamEvent::OnCamerShakeOver() {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && !scene->IsSkipCg()) scene->OnGameCgEnd();
}

engine::Task BossRoamEvent::OnGameCgEnd() {
    co_await engine::WaitSeconds(fade_time);
    // Looked up after the wait, since the controller may have gone during fade_time; the fade is
    // cleared a frame later all the same.
    if (GameSceneController* scene = GameSceneController::Instance()) scene->OnGameCgEnd();
    co_await engine::NextFrame();
    CameraFade::Clear();
}

// Plain show ---------------------------------------------------------------------------------------

void SceneRoamEvent::OnRoamTrigger() { engine::Log::Info("on roam triger!"); }

void SceneRoamEvent::OnRoamStop() {
    engine::Log::Info("on roam stop!");
    RunAfterRoamFade(*this, [this] { OnGameCgEnd(); });
}

void SceneRoamEvent::OnGameCgEnd() {
    if (GameSceneController* scene = GameSceneController::Instance()) scene->OnGameCgEnd();
}

void SceneRoamPathEvent::OnRoamEnd() { engine::Log::Info("on roam node receive!"); }
