/*
 * Sends a worker back and forth between the resource pile and home. DetermineState picks the leg
 * from is_Res_taked and enters the pick-up or put-down state on arrival; FinishTakeUp and
 * FinishPutDown flip that flag, change speed and run clip, and start the next leg.
 * InitRescourceTrans has to supply both ends first, since DetermineState does nothing while either
 * is missing. The round ends once mission_controller answers a delivery with true.
 */
#include "scene/npc/WorkerController.h"

#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/GameSceneController.h"
#include "scene/missions/NPCResourcesMissionController.h"

ENGINE_DEFINE_COMPONENT(WorkerController) { b.Field("is_Res_taked", &WorkerController::is_Res_taked); }

namespace {

// A missing end counts as 9999, far above the arrival limit of 2, so it is never taken as reached.
float SqrDistanceTo(const engine::Transform& from, const engine::Handle<engine::Transform>& to) {
    engine::Transform* t = to.Get();
    return t ? engine::Vec::SqrMagnitude(from.Position() - t->Position()) : 9999.0f;
}

} // namespace

void WorkerController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                             const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    TakeHit(damage, weapon, controller, hit_point, hit_normal, [this] {
        if (npcState == INJURED_STATE || npcState == TAKEUP_STATE || npcState == PUTDOWN_STATE) return;
        // Chosen again on each hit, because is_Res_taked may have flipped since the last one.
        ANI_INJURED = is_Res_taked ? ani_injured_res : ani_injured;
        HoldClip(ANI_INJURED);
        SetState(INJURED_STATE);
    });
}

void WorkerController::Init() {
    NPCController::Init();
    TAKEUP_STATE = AddState(NPCStateType::TakeUp);
    PUTDOWN_STATE = AddState(NPCStateType::PutDown);
}

void WorkerController::DetermineState() {
    GameSceneController* scene = GameSceneController::Instance();
    // While the scene is in its CG state no decision is made and the worker keeps the state it
    // has.
    if (scene && scene->GamePlayingState == GameSceneController::PlayingState::CG) return;
    if (npcState == DEAD_STATE || npcState == INJURED_STATE || npcState == TAKEUP_STATE || npcState == PUTDOWN_STATE ||
        npcState == FEAR_STATE || npcState == FINISH_STATE)
        return;
    if (!home_trans.Get() || !res_trans.Get()) return;
    engine::Transform* destination = nullptr;
    if (is_Res_taked) {
        if (SqrDistanceToHome() < 2) {
            SetState(PUTDOWN_STATE);
            return;
        }
        destination = home_trans.Get();
    } else {
        if (SqrDistanceToRes() < 2) {
            SetState(TAKEUP_STATE);
            return;
        }
        destination = res_trans.Get();
    }
    // The path is given a target only when the destination differs, so repeated calls on the same
    // leg do not set it again.
    if (nav_pather && nav_pather->target.Get() != destination) nav_pather->SetTarget(destination);
    SetState(RUN_STATE);
}

std::string WorkerController::GetAnimationWithState(NPCState* state) {
    // The null test matters before Init, while TAKEUP_STATE and PUTDOWN_STATE are still null: a
    // null state would otherwise match and return the pick-up clip.
    if (state && state == TAKEUP_STATE) return ANI_TAKEUP;
    if (state && state == PUTDOWN_STATE) return ANI_PUTDOWM;
    return ANI_IDLE;
}

void WorkerController::InitRescourceTrans(engine::Transform* resource, engine::Transform* home) {
    res_trans = resource;
    home_trans = home;
}

void WorkerController::TakeUpRes() {
    // A box already in the hand is kept, so a repeated call does not create a second one.
    if (res_box.Get()) return;
    engine::World* world = game_object->GetWorld();
    engine::GameObject* box = world->Instantiate(kBoxTemplate, transform->Position(), engine::Quaternion(1, 0, 0, 0));
    if (!box) {
        engine::Log::Error("WorkerController: no box template ", kBoxTemplate);
        return;
    }
    engine::Transform* hand = transform->Find(kPropBone);
    if (!hand) {
        engine::Log::Warning("WorkerController: the model has no prop bone; the box hangs from the root");
        hand = transform;
    }
    // The box does not keep its world pose when attached; with the local position and rotation
    // then reset, it sits exactly on the bone wherever it was created.
    box->transform->SetParent(hand, false);
    box->transform->SetLocalPosition(engine::Vector3(0));
    box->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    res_box = box;
}

void WorkerController::FinishTakeUp() {
    is_Res_taked = true;
    if (nav_pather) {
        nav_pather->SetTarget(home_trans.Get());
        // A move_speed of 3 becomes 1.5 while the box is carried; FinishPutDown restores the full
        // value.
        nav_pather->SetSpeed(npc_data.move_speed * 0.5f);
    }
    // The clip name is swapped before SetState, so the carry clip is already in place when
    // RUN_STATE is entered.
    ANI_RUN = ani_carry;
    SetState(RUN_STATE);
    if (GameSceneController* scene = GameSceneController::Instance()) scene->OnStartTakeRes();
}

void WorkerController::FinishPutDown() {
    is_Res_taked = false;
    if (nav_pather) {
        nav_pather->SetTarget(res_trans.Get());
        nav_pather->SetSpeed(npc_data.move_speed);
    }
    ANI_RUN = ani_run;
    // The handle is cleared along with the box, because TakeUpRes returns early while it still
    // finds one and the next trip needs a new box.
    if (engine::GameObject* box = res_box.Get()) game_object->GetWorld()->Destroy(box);
    res_box = nullptr;
    // Without a mission controller the result is false, and the worker goes on hauling.
    const bool done = mission_controller && mission_controller->AddResources(1);
    SetState(done ? FINISH_STATE : RUN_STATE);
}

float WorkerController::SqrDistanceToHome() const { return SqrDistanceTo(*transform, home_trans); }
float WorkerController::SqrDistanceToRes() const { return SqrDistanceTo(*transform, res_trans); }
