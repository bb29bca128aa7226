#include "scene/GameSceneController.h"

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "player/SightBeadScript.h"
#include "player/avatars/AvatarFactory.h"
#include "ui/ZUICamera.h"

ENGINE_DEFINE_COMPONENT(GameSceneController) {
    b.Field("GamePlayingState", &GameSceneController::GamePlayingState);
    b.Field("player_template", &GameSceneController::player_template);
    b.Field("Eff_Accessory", &GameSceneController::Eff_Accessory);
    b.Method("StartUp", &GameSceneController::StartUp);
}

void GameSceneController::Awake() {
    instance_ = this;
    // A mission started on its own (tests, --scene) builds the tables and the profile itself.
    if (!GameConfig::Instance()) GameConfig::CheckGameConfig();
    if (!GameData::Instance()) GameData::CheckGameData();
}

void GameSceneController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GameSceneController::Start() { StartCoroutine(StartUp()); }

bool GameSceneController::EnableControll() const { return player_controller && player_controller->EnableControll(); }

PlayerController* GameSceneController::SpawnPlayer() {
    GameData* profile = GameData::Instance();
    std::vector<engine::Transform*> spawns;
    if (engine::GameObject* spawn = engine::GameObject::Find("Scene_Config/PlayerSpawn"))
        for (int i = 0; i < spawn->transform->ChildCount(); ++i) spawns.push_back(spawn->transform->GetChild(i));
    if (!player_template.empty()) return AvatarFactory::CreateFromModel(player_template, spawns);
    PlayerController* player = AvatarFactory::CreateAvatar(profile ? profile->cur_avatar : AvatarType::None, spawns);
    // The mission cannot start without its player; the scene stays up and says why.
    if (!player) engine::Log::Error("GameSceneController: the mission cannot start: no avatar was created");
    return player;
}

engine::Task GameSceneController::StartUp() {
    while (!input_controller) co_await engine::NextFrame();
    PlayerController* player = SpawnPlayer();
    if (!player) co_return;
    while (!player_controller) co_await engine::NextFrame();
    input_controller->SetMotor(player->character_motor);
    if (main_camera) main_camera->player = player->game_object;
    co_await engine::WaitFrames(3);
    player->InitSkill();
}

void GameSceneController::CameraZoomOut(float deltaTime) {
    if (main_camera) main_camera->ZoomOut(deltaTime);
}

float GameSceneController::CameraPitch() const { return main_camera ? main_camera->AngleV() : 0; }

engine::Vector3 GameSceneController::GetSightScreenPos() const {
    const engine::Camera* cam = zui_camera ? zui_camera->GetComponent<engine::Camera>() : nullptr;
    if (!SightBead || !cam)
        return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f, 0};
    return cam->WorldToScreenPoint(SightBead->transform->Position());
}
