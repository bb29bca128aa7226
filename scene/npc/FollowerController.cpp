/*
 * Drives the escorted character from rescue to arrival. Init puts it in RESCUE_STATE, where
 * DetermineState returns early; StartConvoyed moves it to idle and hands it a target, after which
 * DetermineState runs it there and finishes. NpcConvoyTriger makes that call when the player
 * enters its collider, then destroys its own object.
 */
#include "scene/npc/FollowerController.h"

#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"
#include "scene/GameSceneController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"

ENGINE_DEFINE_COMPONENT(FollowerController) { b.Field("arrived_home", &FollowerController::arrived_home); }
// Both links are set by the escort kind when it places the trigger.
ENGINE_DEFINE_COMPONENT(NpcConvoyTriger) {}

int FollowerController::ReactionDraw() const { return engine::Random::Range(0, 100); }

void FollowerController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                               const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // The reaction is passed to TakeHit as a callback, so the early return inside it skips only
    // the change of state, not the call that takes the damage.
    TakeHit(damage, weapon, controller, hit_point, hit_normal, [this] {
        if (npcState == INJURED_STATE || npcState == FEAR_STATE) return;
        if (ReactionDraw() % 2 == 1) {
            SetState(FEAR_STATE);
        } else {
            HoldClip(ANI_INJURED);
            SetState(INJURED_STATE);
        }
    });
}

void FollowerController::Init() {
    // The base class is set up first; the added state then replaces whichever one the base left as
    // current.
    NPCController::Init();
    RESCUE_STATE = AddState(NPCStateType::Rescue);
    npcState = RESCUE_STATE;
}

void FollowerController::DetermineState() {
    // None of these states is interrupted from here. FINISH_STATE is among them, so the arrival
    // steps below are not repeated on later calls.
    if (npcState == DEAD_STATE || npcState == INJURED_STATE || npcState == FEAR_STATE || npcState == FINISH_STATE ||
        npcState == RESCUE_STATE)
        return;
    if (!target_trans.Get()) {
        SetState(IDLE_STATE);
        return;
    }
    if (!ArrivedTarget()) {
        SetState(RUN_STATE);
        return;
    }
    SetState(FINISH_STATE);
    if (arrived_home) return;
    arrived_home = true;
    GameSceneController* scene = GameSceneController::Instance();
    GameMainPanelController* hud = scene ? scene->game_main_panel : nullptr;
    // The scene, the HUD or a panel of the expected type may be missing; the arrival still counts
    // and only the text is skipped.
    if (auto* panel = hud ? dynamic_cast<MissionInfoPanelController*>(hud->npc_convoy_panel) : nullptr)
        panel->SetContent("1 / 1");
}

// The limit is a squared distance: 1.4 units gives 1.96 and has arrived, 1.5 gives 2.25 and has
// not. The 9999 returned without a target can therefore never pass as an arrival.
bool FollowerController::ArrivedTarget() { return SqrDistanceFromPlayer() < 2; }

float FollowerController::SqrDistanceFromPlayer() const {
    engine::Transform* target = target_trans.Get();
    if (!target) return 9999;
    return engine::Vec::SqrMagnitude(transform->Position() - target->Position());
}

void FollowerController::StartConvoyed(engine::Transform* target) {
    // Leaving RESCUE_STATE is what lets DetermineState act on the target set next.
    SetState(IDLE_STATE);
    target_trans = target;
    if (nav_pather) nav_pather->SetTarget(target);
    if (GameSceneController* scene = GameSceneController::Instance()) scene->OnStartConvoyed();
}

void NpcConvoyTriger::OnTriggerEnter(engine::Collider& other) {
    // Destruction is only pending after the call at the end, so another collider could still
    // enter; this check keeps the follower from being started twice.
    if (game_object->IsDestroyPending()) return;
    engine::GameObject* obj = other.game_object;
    if (!obj || obj->Layer() != PhysicsLayer::PLAYER) return;
    if (FollowerController* follower = npc_follower.Get()) follower->StartConvoyed(target_trans.Get());
    game_object->GetWorld()->Destroy(game_object);
}
