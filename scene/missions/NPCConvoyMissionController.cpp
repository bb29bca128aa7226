/*
 * Runs the escort mission. The start routine looks up the two scene points and the follower's row,
 * then makes the home marker, the trigger and the follower, and waits for the player, for any
 * cut-scene and for is_spawn_enemy before it enters the shared waves. Update runs alongside it and
 * watches the follower through npc_follower, which stays empty until everything has been made. A
 * missing piece ends the routine through GiveUp.
 */
#include "scene/missions/NPCConvoyMissionController.h"

#include <utility>

#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/npc/FollowerController.h"

ENGINE_DEFINE_COMPONENT(NPCConvoyMissionController) {
    b.Field("check_info_rate", &NPCConvoyMissionController::check_info_rate);
    b.Method("MissionStart", &NPCConvoyMissionController::MissionStart);
}

// Must run before AddKind is asked for this type, since only registered kinds are made.
void NPCConvoyMissionController::Register() {
    RegisterKind(MissionType::Npc_Convoy, [](engine::GameObject* owner) -> MissionController* {
        return owner->AddComponent<NPCConvoyMissionController>();
    });
}

// False as well while there is no follower to ask.
bool NPCConvoyMissionController::ArrivedHome() const {
    FollowerController* follower = npc_follower.Get();
    return follower && follower->arrived_home;
}

// Builds the name from the avatar's data: an avatar_name of "Hero" in state 1 gives
// "Hero_01_icon_s". The 0 is a literal and not padding, so the name has two digits only for states
// 0 to 9. Without a profile or avatar data the default portrait serves.
std::string NPCConvoyMissionController::FollowerIcon(AvatarType avatar, MissionDayType day_type) {
    if (avatar == AvatarType::None || day_type != MissionDayType::Main) return "Npc_icon_s";
    GameData* profile = GameData::Instance();
    AvatarData* data = profile ? profile->GetAvatarData(avatar) : nullptr;
    if (!data) return "Npc_icon_s";
    return data->avatar_name + "_0" + std::to_string(static_cast<int>(data->avatar_state)) + "_icon_s";
}

void NPCConvoyMissionController::Update() {
    MissionController::Update();
    FollowerController* follower = npc_follower.Get();
    // Alive is returned only for a follower that exists, which makes the dereference after it
    // valid. Arrival is seen at the next look, so up to check_info_rate seconds late; a dead
    // follower never counts as arrived.
    if (LookAtKeyMan(follower) == KeyMan::Alive && follower->arrived_home) MissionFinished();
}

engine::Task NPCConvoyMissionController::MissionStart() {
    InitMissionController();
    mission_type = MissionType::Npc_Convoy;
    co_await engine::NextFrame();

    engine::GameObject* spawn_point = engine::GameObject::Find(kSpawnPoint);
    engine::GameObject* home_point = engine::GameObject::Find(kHomePoint);
    // Without its points or its row the follower could never arrive: the mission is given up.
    for (auto [point, name] : {std::pair{spawn_point, kSpawnPoint}, std::pair{home_point, kHomePoint}}) {
        if (!point) {
            GiveUp(std::string("the scene has no ") + name);
            co_return;
        }
    }
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<NpcConfig>* row = cfg ? cfg->NpcConfig_Set.Find(NpcType::N_FOLLOWER) : nullptr;
    if (!row || !*row) {
        GiveUp("the NpcCfg table has no follower row");
        co_return;
    }
    engine::World* world = game_object->GetWorld();
    world->Instantiate("Prefabs/NPC/Res_Home", home_point->transform->Position(), home_point->transform->Rotation());
    engine::GameObject* trigger_obj = world->Instantiate(
        "Prefabs/NPC/NpcConvoyTriger", spawn_point->transform->Position(), spawn_point->transform->Rotation());
    auto* trigger = trigger_obj ? trigger_obj->GetComponent<NpcConvoyTriger>() : nullptr;
    // The trigger is tested here and again below, where a missing one gives the mission up.
    if (trigger) trigger->target_trans = home_point->transform;

    GameSceneController* scene = GameSceneController::Instance();
    const QuestInfo* quest = scene ? scene->CurQuest() : nullptr;
    const AvatarType quest_avatar = quest ? quest->avatar : AvatarType::None;
    const MissionDayType day_type = quest ? quest->mission_day_type : MissionDayType::None;
    // The same condition as in FollowerIcon, so the avatar's portrait is asked for only when the
    // follower is made with that avatar.
    const bool own_look = quest_avatar != AvatarType::None && day_type == MissionDayType::Main;
    auto* follower = dynamic_cast<FollowerController*>(
        NPCFactory::CreateNPC(NpcType::N_FOLLOWER, spawn_point->transform->Position(),
                              spawn_point->transform->Rotation(), own_look ? quest_avatar : AvatarType::None));
    // If both are missing, the log names the follower.
    if (!follower || !trigger) {
        GiveUp(follower ? "the trigger template has no NpcConvoyTriger" : "the follower could not be made");
        co_return;
    }
    // From here on Update has a key man to look at; before this its looks return NotLooked.
    npc_follower = follower;
    const std::string icon = FollowerIcon(quest_avatar, day_type);
    GameMainPanelController* hud = scene ? scene->game_main_panel : nullptr;
    // The panels are optional: without them the mission runs on and only the display is absent.
    if (auto* panel = hud ? dynamic_cast<MissionIconPanelController*>(hud->npc_convoy_panel) : nullptr) {
        panel->SetIcon(icon);
        panel->SetContent("0 / 1");
    }
    if (hud) hud->SetNpcBarIcon(icon);
    trigger->npc_follower = follower;

    const EnemyWaveInfoList* waves = TodaysNpcWaves();

    // The release is a flag and not an event, so a StartSpawnEnemy call that comes during these
    // waits is kept and the loop below ends at once.
    co_await WaitForPlayer();
    co_await WaitOutCutScene();
    while (!is_spawn_enemy) co_await engine::NextFrame();
    co_await engine::WaitSeconds(1);
    co_await RunNpcWaves(waves, cfg);
}
