#pragma once
// The resource mission's worker: walks to the pile, picks a box up, carries it home at half
// speed with the carry clip and puts it down within about 1.41 units of home; each delivery is
// counted by the mission kind, and the target delivery ends its work.
#include <string>

#include "engine/core/GameObject.h"
#include "scene/NPCController.h"

namespace engine {
class Transform;
}
class NPCResourcesMissionController;

class WorkerController : public NPCController {
    ENGINE_COMPONENT(WorkerController, NPCController)
public:
    // The right-hand prop bone the box hangs from.
    static constexpr const char* kPropBone =
        "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/"
        "Bip01 R Forearm/Bip01 Prop1";
    static constexpr const char* kBoxTemplate = "Prefabs/Cube";

    NPCState* TAKEUP_STATE = nullptr;
    NPCState* PUTDOWN_STATE = nullptr;
    engine::Handle<engine::Transform> home_trans;
    engine::Handle<engine::Transform> res_trans;
    std::string ANI_TAKEUP = "TakeUp01";
    std::string ANI_PUTDOWM = "PutDown01";
    std::string ani_run = "Forward01";
    std::string ani_carry = "Carry01";
    engine::Handle<engine::GameObject> res_box;
    NPCResourcesMissionController* mission_controller = nullptr;
    bool is_Res_taked = false;

    // The hit clip follows the box; hits while picking up or putting down cost hp only.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void Init() override;
    void DetermineState() override;
    std::string GetAnimationWithState(NPCState* state) override;

    void InitRescourceTrans(engine::Transform* resource, engine::Transform* home);
    // The box appears in the hand when the pick-up starts.
    void TakeUpRes();
    void FinishTakeUp();
    void FinishPutDown();
    float SqrDistanceToHome() const;
    float SqrDistanceToRes() const;
    bool ArrivedHome() const { return SqrDistanceToHome() < 2; }
    bool ArrivedRes() const { return SqrDistanceToRes() < 2; }
};
