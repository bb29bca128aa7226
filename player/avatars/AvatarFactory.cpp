/*
 * Builds a player object from an avatar record in two steps: a holder template is instantiated
 * just to read which model it names, then that model is instantiated at the first spawn point and
 * handed the record. CreateAvatar and CreateAvatarCoop register the avatar types first and then
 * share Create, which tries the record's own model state and falls back to state 1.
 * CreateFromModel skips both the holder and the fallback, and adds the components a bare model
 * lacks. Failure comes back as a null pointer, so callers must test the result.
 */
#include "player/avatars/AvatarFactory.h"

#include "audio/EffectScripts.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/avatars/Avatars.h"
#include "player/avatars/AvatarsCoop.h"
#include "player/avatars/GuardianCoopControllers.h"
#include "player/avatars/GuardianForceController.h"
#include "player/avatars/PlayerCoopController.h"
#include "player/avatars/SkillCoopControllers.h"
#include "player/avatars/SkillGrenadeController.h"
#include "player/avatars/Skills.h"
#include "scene/GameSceneController.h"

// The StaticType results are discarded because the calls are made for their effect alone. A new
// avatar class needs its line here, and this must run before a template that uses the class is
// instantiated.
void RegisterAvatarTypes() {
    (void)AvatarController::StaticType();
    (void)HumanController::StaticType();
    (void)DoctorController::StaticType();
    (void)SwatController::StaticType();
    (void)MikeController::StaticType();
    (void)CowboyController::StaticType();
    (void)GuardianForceController::StaticType();
    (void)BaseballRobotController::StaticType();
    (void)ScarecrowController::StaticType();
    (void)PlayerCoopController::StaticType();
    (void)HumanCoopController::StaticType();
    (void)DoctorCoopController::StaticType();
    (void)SwatCoopController::StaticType();
    (void)MikeCoopController::StaticType();
    (void)CowboyCoopController::StaticType();
    InstallPlayerCoopStates();
    RegisterGuardianCoopTypes();
    // Once: the factory runs this on every creation, and a table a test has changed stays so.
    static const bool skill_replicas = (RegisterSkillCoopControllers(), true);
    (void)skill_replicas;
    // These five names are also the keys that the avatar classes pass to Skill(), so a rename has
    // to be made in both places.
    SkillController::Register("Whirlwind", [] { return std::make_unique<SkillWhirlwinController>(); });
    SkillController::Register("Enchant", [] { return std::make_unique<SkillEnchantController>(); });
    SkillController::Register("Scarecrow", [] { return std::make_unique<SkillScarecrowController>(); });
    SkillController::Register("BaseballRobot", [] { return std::make_unique<SkillBaseballRobotController>(); });
    SkillController::Register("Grenade", [] { return std::make_unique<SkillGrenadeController>(); });
    // The avatars request these state types through MakeState in their Awake, so the makers are
    // put in place before a model is instantiated.
    PlayerState::RegisterMaker(PlayerStateType::Whirlwind, [] { return std::make_unique<PlayerWhirlwindState>(); });
    PlayerState::RegisterMaker(PlayerStateType::Scarecrow, [] { return std::make_unique<PlayerScarecrowState>(); });
    PlayerState::RegisterMaker(PlayerStateType::BaseballRobot,
                               [] { return std::make_unique<PlayerBaseballRobotState>(); });
    PlayerState::RegisterMaker(PlayerStateType::Enchant, [] { return std::make_unique<PlayerEnchantState>(); });
}

namespace {
// For a record named "Joe" and state 2 this gives "Prefabs/Avatar/Joe_2", or
// "Prefabs/AvatarCoop/Joe_2" for a replica. The state is passed separately from the record so that
// Create can ask for the fallback path without changing the record.
std::string HolderPath(const AvatarData& record, bool coop, int state) {
    return std::string(coop ? "Prefabs/AvatarCoop/" : "Prefabs/Avatar/") + record.avatar_name + "_" + std::to_string(state);
}

// The model template named by the holder at path, or empty when the holder or its reference is
// missing.
std::string ModelOfHolder(engine::World& world, const std::string& path) {
    // The holder has to be instantiated to read its reference component. It is only a carrier for
    // the model name.
    engine::GameObject* holder = world.Instantiate(path);
    if (!holder) return {};
    std::string model;
    if (auto* ref = holder->GetComponent<SingleTemplateReference>()) model = ref->Instance;
    // The name was copied into a local string above, so it outlives the holder. Removing the
    // holder at once keeps it out of the world before the model itself is created.
    world.DestroyImmediate(holder);
    return model;
}

// Creates the avatar of a record at a spawn point. The path comes from save and table values:
// a missing holder or model falls back to model state 1; none when that is missing too.
PlayerController* Create(AvatarData* record, engine::Transform* spawn, bool coop) {
    // A null world, record or spawn point ends here without a log line; the later failures are
    // logged.
    engine::World* world = engine::World::Current();
    if (!world || !record || !spawn) return nullptr;
    const int state = static_cast<int>(record->avatar_state);
    // State 3 tries "_3" and then "_1". State 1 would come up twice, so each failure branch breaks
    // when try_state is 1, and the same template is not tried and logged a second time.
    for (int try_state : {state, 1}) {
        if (try_state != state) engine::Log::Error("AvatarFactory: falling back to model state 1 for ", record->avatar_name);
        const std::string path = HolderPath(*record, coop, try_state);
        const std::string model = ModelOfHolder(*world, path);
        if (model.empty()) {
            engine::Log::Error("AvatarFactory: no avatar holder or model reference at ", path);
            if (try_state == 1) break;
            continue;
        }
        // The avatar is created directly at the spawn pose, so it is never placed elsewhere and
        // then moved.
        engine::GameObject* avatar = world->Instantiate(model, spawn->Position(), spawn->Rotation());
        if (!avatar) {
            engine::Log::Error("AvatarFactory: cannot create the avatar model ", model);
            if (try_state == 1) break;
            continue;
        }
        auto* player = avatar->GetComponent<PlayerController>();
        // Names the first requirement the model fails, or null when it is usable. The teammate
        // check applies only to coop creation, and CreateAvatarCoop relies on it for its cast.
        const char* missing = !player ? "player controller"
                              : coop && !dynamic_cast<PlayerCoopController*>(player) ? "teammate controller"
                                                                                      : nullptr;
        if (missing) {
            engine::Log::Error("AvatarFactory: the avatar model ", model, " has no ", missing);
            // A rejected model is already in the world, so it must be removed before the next try
            // or the return.
            world->DestroyImmediate(avatar);
            if (try_state == 1) break;
            continue;
        }
        // The record is set only on an accepted controller. After a fallback it still holds its
        // original avatar_state, although the model on screen is that of state 1.
        player->SetAvatarData(record);
        return player;
    }
    return nullptr;
}
} // namespace

// Gives the path for the record's own state and does not check that the template exists, so after
// a fallback it differs from the path that was really used.
std::string AvatarFactory::AvatarPath(const AvatarData& record, bool coop) {
    return HolderPath(record, coop, static_cast<int>(record.avatar_state));
}

PlayerController* AvatarFactory::CreateAvatar(AvatarType type, const std::vector<engine::Transform*>& player_spawn_array) {
    RegisterAvatarTypes();
    GameData* profile = GameData::Instance();
    engine::Log::Info("AvatarFactory::CreateAvatar");
    engine::Log::Info("player_spawn_array size:", player_spawn_array.size());
    engine::Log::Info("AvatarData_Set size:", profile ? profile->AvatarData_Set.size() : 0);
    if (player_spawn_array.empty() || !player_spawn_array.front()) {
        engine::Log::Error("AvatarFactory: no player spawn point");
        return nullptr;
    }
    // A missing profile and a missing entry for the type both leave this null and share the one
    // error below.
    AvatarData* record = nullptr;
    if (profile)
        if (auto* found = profile->AvatarData_Set.Find(type)) record = found->get();
    if (!record) {
        engine::Log::Error("AvatarFactory: no avatar record for type ", static_cast<int>(type));
        return nullptr;
    }
    engine::Transform* spawn = player_spawn_array.front();
    PlayerController* player = Create(record, spawn, false);
    if (!player) return nullptr;
    // Done only after the avatar exists, so a failed creation leaves the camera angle as it was.
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->SetAngleH(spawn->EulerAngles().y);
    return player;
}

PlayerCoopController* AvatarFactory::CreateAvatarCoop(AvatarData* record, const std::vector<engine::Transform*>& player_spawn_array) {
    RegisterAvatarTypes();
    if (player_spawn_array.empty() || !player_spawn_array.front()) {
        engine::Log::Error("AvatarFactory: no player spawn point");
        return nullptr;
    }
    // The static cast holds because Create, called with coop set, returns either null or an object
    // that passed the PlayerCoopController check.
    auto* mate = static_cast<PlayerCoopController*>(Create(record, player_spawn_array.front(), true));
    // A teammate stands where its own device puts it. Everybody starts on the first spawn point,
    // and two capsules there, each pushed out of the other on its own device, would carry both
    // players across the arena; the local player walks through teammates instead.
    if (auto* cc = mate ? mate->GetComponent<engine::CharacterController>() : nullptr) cc->SetDetectCollisions(false);
    return mate;
}

PlayerController* AvatarFactory::CreateFromModel(const std::string& path, const std::vector<engine::Transform*>& spawns) {
    GameData* profile = GameData::Instance();
    // Stays null when there is no profile or no entry for the current avatar; the avatar is still
    // created and SetAvatarData receives the null.
    AvatarData* record = nullptr;
    if (profile) {
        if (auto* found = profile->AvatarData_Set.Find(profile->cur_avatar)) record = found->get();
    }
    engine::Vector3 position(0);
    // The identity rotation, with w first; it is used when there are no spawn points.
    engine::Quaternion rotation(1, 0, 0, 0);
    if (!spawns.empty()) {
        position = spawns.front()->Position();
        rotation = spawns.front()->Rotation();
    }
    engine::GameObject* avatar = engine::World::Current()->Instantiate(path, position, rotation);
    if (!avatar) {
        engine::Log::Error("AvatarFactory: cannot create the avatar ", path);
        return nullptr;
    }
    // The capsule stands on the model's feet.
    auto* cc = avatar->GetComponent<engine::CharacterController>();
    // The sizes apply only to a controller added here; one the model brings keeps its own. The
    // centre at 0.92 less half the height, 0.9, puts the capsule's lower end 0.02 above the
    // model's origin.
    if (!cc) {
        cc = avatar->AddComponent<engine::CharacterController>();
        cc->SetRadius(0.35f);
        cc->SetHeight(1.8f);
        cc->SetCenter(engine::Vector3(0, 0.92f, 0));
    }
    if (!avatar->GetComponent<engine::SimpleCharacterMotor>()) avatar->AddComponent<engine::SimpleCharacterMotor>();
    auto* player = avatar->GetComponent<PlayerController>();
    // A controller already on the model is kept, so a model with an avatar class of its own runs
    // as that class.
    if (!player) player = avatar->AddComponent<PlayerController>();
    player->SetAvatarData(record);
    return player;
}
