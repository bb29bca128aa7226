/*
 * Lists the component types a mission scene needs, in two layers. RegisterMissionSceneTypes is the
 * full entry: it runs the UI, model, audio, effect, weapon, physics, navigation and player groups
 * and calls RegisterSceneTypes last. RegisterSceneTypes goes through the scene's own types one by
 * one with StaticType() and pulls in the boss and roam groups on its way. Nothing is returned or
 * kept here, so the calls matter only for what they do inside.
 */
#include "scene/SceneTypes.h"

#include "audio/AudioTypes.h"
#include "audio/EffectScripts.h"
#include "engine/model/Model.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsTypes.h"
#include "enemies/WoodBoxController.h"
#include "player/PlayerTypes.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"
#include "scene/SceneAwake.h"
#include "bosses/BossTypes.h"
#include "scene/hud/GameCgPanelController.h"
#include "scene/hud/GameFailedPanelController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "scene/hud/GameRewardPanelController.h"
#include "scene/hud/GameUnlockPanelController.h"
#include "scene/hud/GameZUIEvent.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/missions/BossMissionController.h"
#include "scene/missions/CleanerMissionController.h"
#include "scene/missions/MissionController.h"
#include "scene/missions/NPCConvoyMissionController.h"
#include "scene/missions/NPCResourcesMissionController.h"
#include "scene/missions/TimeAliveMissionController.h"
#include "scene/npc/FollowerController.h"
#include "scene/npc/WorkerController.h"
#include "scene/hud/GamePausePanelController.h"
#include "scene/hud/ScreenBloodController.h"
#include "scene/hud/GuideController.h"
#include "scene/missions/TutorialMissionController.h"
#include "scene/objects/SceneTrapController.h"
#include "scene/roam/RoamTypes.h"
#include "ui/UiTypes.h"
#include "weapons/WeaponTypes.h"

// Covers the scene layer alone. The UI, weapon and player groups are not called here, so a whole
// mission scene goes through RegisterMissionSceneTypes instead. A new component that scene files
// name needs its own StaticType() line in one of these lists.
void RegisterSceneTypes() {
    GameSceneController::StaticType();
    NPCController::StaticType();
    SceneAwake::StaticType();
    // This type gets StaticType() alone, while the six mission types further down pair it with
    // Register().
    MissionController::StaticType();
    GameMainPanelController::StaticType();
    GameZUIEvent::StaticType();
    GameMsgBoxController::StaticType();
    GameRewardPanelController::StaticType();
    GameRewardItem::StaticType();
    GameRebirthPanelController::StaticType();
    GameFailedPanelController::StaticType();
    GameUnlockPanelController::StaticType();
    MissionInfoPanelController::StaticType();
    MissionCleanPanelController::StaticType();
    MissionIconPanelController::StaticType();
    MissionBossPanelController::StaticType();
    MissionNpcConvoyPanelController::StaticType();
    MissionNpcResPanelController::StaticType();
    MissionTimeAlivePanelController::StaticType();
    MissionTimeKillPanelController::StaticType();
    CleanerMissionController::StaticType();
    // Register() is a second step beside StaticType(): a new mission type of this sort needs both
    // lines, as the six pairs in this function show.
    CleanerMissionController::Register();
    BossMissionController::StaticType();
    BossMissionController::Register();
    // The friendly characters and the kinds that own them.
    NPCEditor::StaticType();
    FollowerController::StaticType();
    WorkerController::StaticType();
    NpcConvoyTriger::StaticType();
    TimeAliveMissionController::StaticType();
    TimeAliveMissionController::Register();
    NPCResourcesMissionController::StaticType();
    NPCResourcesMissionController::Register();
    NPCConvoyMissionController::StaticType();
    NPCConvoyMissionController::Register();
    GameCgPanelController::StaticType();
    GamePausePanelController::StaticType();
    GameTutotialPanelController::StaticType();
    ScreenBloodController::StaticType();
    TutorialMissionController::StaticType();
    TutorialMissionController::Register();
    GuideController::StaticType();
    // The bosses come with the boss kind.
    RegisterBossTypes();
    // The opening shows are scene data.
    RegisterRoamTypes();
    // The arena's boxes are scene data.
    WoodBoxController::StaticType();
    // So are its traps and their doors.
    SceneTrapController::StaticType();
    SceneDoorController::StaticType();
}

// Keeps the shared groups ahead of the scene's own types, whose members point to UI types such as
// ZUIButtonClick and ZUILabel. A new group that scene components build on belongs above the last
// call.
void RegisterMissionSceneTypes() {
    RegisterUiTypes();
    engine::RegisterModelTypes();
    RegisterAudioTypes();
    RegisterEffectScriptTypes();
    RegisterWeaponTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    RegisterPlayerTypes();
    RegisterSceneTypes();
}
