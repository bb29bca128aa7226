#pragma once
// The mission scene's driver: brings the scene up one step per frame from the chosen quest, adds
// the mission kind, checks the outcome once a second, and is the service point every actor
// reaches through Instance(): registries, id counters, effect pools, line of sight, auto-aim,
// loot and the HUD feeds.
#include <map>
#include <string>
#include <vector>

#include "coop/PlayerID.h"
#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "net/ZNetObject.h"
#include "player/NearestTargetInfo.h"
#include "player/PhysicsLayer.h"
#include "scene/GameReward.h"
#include "scene/roam/CameraRoam.h"

namespace engine {
class GameObject;
class Transform;
}
class PlayerController;
class PlatformInputController;
class ShooterGameCamera;
class SightBeadScript;
class ZUICamera;
class ZUIControlImpl;
class WeaponController;
class SkillController;
class EnemyActor;
class ObjectController;
class NPCController;
class GuardianForceController;
class MineProjectile;
class GameItemController;
class WoodBoxController;
class ScreenBloodController;
class MissionController;
class UIPanelController;
class GameMainPanelController;
class QuestInfo;
class EnemyMap;
class EnemyData;
class SkillUIController;

class GameSceneController : public engine::Component {
    ENGINE_COMPONENT(GameSceneController, engine::Component)
public:
    enum class PlayingState : int { CG = 0, Gaming = 1, Lose = 2, Win = 3 };

    // The running mission's driver; none outside a mission scene.
    static GameSceneController* Instance() { return instance_; }

    // Icon frames of the three currencies.
    static constexpr const char* frame_cash = "jinbi";
    static constexpr const char* frame_voucher = "daibi";
    static constexpr const char* frame_crystal = "shuijing";
    // The profile's cash never leaves 0 .. this.
    static constexpr int kMaxCash = 99999999;

    // False in rooms for trying the player (scenes/PlayerTest.json, tests): the start-up only
    // makes the player, with no camera wait, no pools and no mission kind.
    bool run_mission = true;

    PlayingState GamePlayingState = PlayingState::Gaming;
    MissionController* mission_controller = nullptr;
    ShooterGameCamera* main_camera = nullptr;
    PlatformInputController* input_controller = nullptr;
    PlayerController* player_controller = nullptr;
    // The HUD crosshair and the UI camera; none until the scene wires them.
    SightBeadScript* SightBead = nullptr;
    ZUICamera* zui_camera = nullptr;
    std::map<ZNetUser, PlayerController*> Player_Set;
    PlayerDamageTable Player_damage_Set;
    bool is_logic_paused = false;

    // Where the start-up makes the avatar: the first child of "Scene_Config/PlayerSpawn"; by the
    // avatar factory from the profile's current avatar, or, when set, this bare model template.
    std::string player_template;

    // The living enemies and bosses by id, walked in id order; a dying enemy stays until its
    // own removal.
    std::map<int, EnemyActor*> Enemy_Set;
    // The breakable boxes; entries without a box controller are skipped by every caller.
    std::vector<engine::Handle<engine::GameObject>> wood_box_list;
    // Enemies turned to the player's side; they leave Enemy_Set while charmed.
    std::map<int, EnemyActor*> Enemy_Enchant_Set;
    std::map<int, NPCController*> NPC_Set;
    std::map<int, GuardianForceController*> GuardianForce_Set;
    // Kills per enemy type.
    std::map<EnemyType, int> enemy_death_info_set;
    // Item 0 is the crows' entry point.
    std::vector<engine::Handle<engine::GameObject>> way_points;
    // The placed mines in placement order: the mine weapon appends, the chain rule removes.
    std::vector<MineProjectile*> mine_area;
    // Set while a boss show plays: ordinary enemies skip their logic, boss waves hold.
    bool is_play_cg = false;
    bool is_boss_dead = false;
    bool is_inited = false;

    // Id counters: the getters hand out the current value and then advance.
    int EnemyIndex() { return enenmy_index++; }
    void SetEnemyIndex(int value) { enenmy_index = value; }
    int GetCurEnemyIndex() const { return enenmy_index; }
    int NPCIndex() { return npc_index++; }
    int GuardianIndex() { return guardian_index++; }
    int WoodBoxIndex() { return woodbox_index++; }
    void SetWoodBoxIndex(int value) { woodbox_index = value; }
    int GameItemIndex() { return game_item_index++; }
    void SetGameItemIndex(int value) { game_item_index = value; }
    // Read by the coop messages, which move the counters past an announced id.
    int GetCurWoodBoxIndex() const { return woodbox_index; }
    int GetCurGameItemIndex() const { return game_item_index; }

    // The line-of-sight test of every actor: true when the segment hits level geometry.
    static bool CheckBlockBetween(const engine::Vector3& a, const engine::Vector3& b) {
        constexpr int mask = PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::DYNAMIC_SCENE,
                                                PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL,
                                                PhysicsLayer::WALL_WOOD);
        return engine::Physics::Linecast(a, b, mask);
    }

    // HUD and panels (scene base data); panel_set is filled at start-up in this order.
    GameMainPanelController* game_main_panel = nullptr;
    UIPanelController *game_reward_panel = nullptr, *game_failed_panel = nullptr, *game_pause_panel = nullptr,
                      *cg_panel = nullptr, *unlock_panel = nullptr, *tutorial_panel = nullptr;
    std::vector<UIPanelController*> panel_set;
    UIPanelController* cur_game_info_panel = nullptr;

    bool mission_controller_finished = false;
    bool mission_check_finished = false;
    float last_check_mission_finished = 0;
    float check_mission_rate = 1;

    // Effect pools, made at start-up; none until then.
    engine::Handle<engine::GameObject> boom_l_pool, boom_m_pool, blood_pool, fire_line_pool, level_up_pool,
        pgm_sight_pool, ground_stone_pool, assault_cartridge_pool, shotgun_cartridge_pool, add_item_pool,
        stone_boom_pool, stone_boom_g_pool, hp_add_ring_pool, boom_s_pool, combo_get_pool1, combo_get_pool2,
        combo_get_pool3, boom_blood_pool, blood_ground, boom_ion_pool;

    // The screen rectangles of auto-aim and of the guided-missile lock.
    ZUIControlImpl* Auto_Lock_Rect = nullptr;
    engine::Handle<engine::GameObject> PGM_Lock_Rect;
    // Effect templates by index (23): 5 heal, 11 ammunition pick-up, 12 cash pick-up, 6 unused.
    std::vector<std::string> Eff_Accessory;
    std::string pgm_sight;
    std::string hp_bar_ref;
    NearestTargetInfo auto_lock_target;
    float cur_auto_lock_time = 0;
    float auto_lock_time_interval = 0.5f;

    float enemy_standard_hp = 0, enemy_standard_dps = 0, enemy_standard_reward = 0, enemy_standard_reward_total = 0;
    bool enable_boss_spawn = false;
    std::string enable_spawn_ani;
    bool unlock_new_weapon = false, unlock_new_avatar = false;
    std::string unlock_new_weapon_name, unlock_new_avatar_name;
    bool is_skip_cg = false;
    bool tutorial_ui_over = false;
    int player_death_count = 0;
    int cur_rebirth_cost = 0;
    ObjectController* cur_rebirth_man = nullptr;
    MissionDayType mission_day_type = MissionDayType::None;
    std::string music_name;
    int mission_total_cash = 0;
    // The rows of the reward panel, in the order cash, crystal, voucher, avatar.
    std::vector<GameReward> reward_list;
    // Set by MissionWin: from then on deaths are ignored and no loss can follow.
    bool mission_won = false;
    // MissionFinished has run; it runs once.
    bool mission_finished_done = false;
    // The day level the mission was played on, kept for the statistics after the advance.
    int mission_day_level = 0;
    engine::Handle<engine::GameObject> _root_obj_conf;
    std::vector<engine::Handle<engine::GameObject>> player_spawn_array;
    // The opening show (on the child "CameraRoamOrder" of the roam path).
    engine::Handle<RoamOrder> roam_order;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool Inited() const { return is_inited; }
    bool IsMissionFinished() const { return mission_controller_finished; }
    bool IsSkipCg() const { return is_skip_cg; }
    int DayLevel() const;
    // The running quest: the profile's current one, which the driver makes sure exists.
    QuestInfo* CurQuest() const;

    // Scene set-up and the mission's course.
    virtual void OnSceneColorReset();
    // Tints the material set of a "MORBRIK_" or "Lab_" scene with the configured colour.
    void ApplySceneColor(const std::string& scene_name);
    // Adds the mission kind; none for a quest whose kind no scene has.
    virtual void InitMissionController();
    virtual void CheckMissionFinished();
    virtual void OnGamePause();
    virtual void OnGameResume();
    // Outcome: a win pays at once and ends 4 s later; a loss may be revived for crystals.
    virtual void MissionWin();
    virtual void MissionFailed();
    virtual void SetWinState();
    virtual void SetLoseState();
    virtual void MissionFinished();
    virtual void MissionReward();
    virtual void KeyManRebirth();
    virtual void OnCancelRebirth();
    virtual void OnRewardOkButton();
    virtual void ShowUnlockWeaponPanel();
    virtual void ShowUnlockAvatarPanel();
    void RetryMission();
    virtual void OnGameQuit();
    virtual void OnBossMissionOver();
    virtual void OnBossDeadOver();
    void CleanSceneEnemy();
    void MissionStatistics();
    // Back to the shop through the loading screen.
    virtual void GoShopScene();
    // The kind reports that its spawning is over.
    void MissionControllerFinished();
    void InitTagSceneObjects();
    void CheckMissionDayType();
    void StartCameraRoam();
    void OnGameCgStart();
    void OnGameCgEnd();
    void StopCameraRoam();
    void ShowMissionLabel();
    // The caption of the day: what ShowMissionLabel puts on the HUD.
    std::string MissionLabelText() const;

    // Services for actors.
    virtual void FatCookSummon();
    virtual void HalloweenSummon();
    // In a Boss mission the mission boss's data (the sub-bosses read it); none in any other kind.
    virtual const EnemyData* GetBossData() const;
    virtual void ResetMissionDifficulty();
    // The spawned enemy's reward value (its exp) comes off a Cleaner mission's budget.
    virtual void OnEnemySpawn(float exp);
    void OnStartConvoyed();
    void OnStartTakeRes();
    void LootCash(int cash);
    void UpdateEnemyDeathInfo(EnemyType type, int count);
    void StartCgLimit(float seconds);
    void StopCgLimit() { is_play_cg = false; }
    // A one-shot sound at a point, removed after `life` seconds.
    engine::GameObject* CreateAudioOncePlayer(const std::string& event_name, float life, const engine::Vector3& position);
    void OnAddBulletButton();
    void SetSightBeadMaxStretch(float stretch);

    // False while there is no local player, else the player's own test.
    virtual bool EnableControll() const;

    // HUD feeds; the HUD panel takes them over. The last values stay readable.
    virtual void SetHpBar(float fraction);
    virtual void SetExpBar(float fraction);
    virtual void SetLevelLabel(int /*level*/) {}
    virtual void SetComboBar(float fraction);
    virtual void SetComboLabel(const std::string& tier);
    virtual void SetComboBarStar(int stars);
    // The screen-blood overlays: the common one and the boss one, turned at random on request.
    // Each flashes its overlay when the scene has one; the counts stay readable.
    virtual void ShowScreenBlood(bool random_rot);
    virtual void ShowBossScreenBlood(bool random_rot);
    // The hit overlays: ordinary hits, a boss's hits, and the shield's (which nothing shows).
    ScreenBloodController *screen_blood = nullptr, *boss_screen_blood1 = nullptr, *screen_blood_shield = nullptr;
    // A key actor died: the mission logic counts it, keeps it for revival and fails the mission.
    virtual void OnKeyManDead(ObjectController* actor);
    virtual void UpdateBulletLabel(const std::string& text);
    virtual void UpdateAddBulletButton(bool enabled);
    virtual void UpdateAddBulletLabel(bool shown);
    virtual void UpdateWeaponFrame(const std::string& frame, bool status);
    virtual void UpdateSecondaryWeaponFrame(const std::string& /*frame*/) {}
    virtual void HideGameTipLabel();
    // Hides the HUD's skill button of an empty skill slot.
    virtual void HideSkillButton(int index);
    virtual void InitSkillButton(int /*index*/, SkillController* /*skill*/) {}
    // Auto-aim, every frame the player holds a weapon.
    virtual void DoAutoLock(float deltaTime, WeaponController* weapon);
    virtual void ResetAutoLock();
    // The aiming camera's zoom-out step and pitch in degrees; nothing and 0 without a camera.
    virtual void CameraZoomOut(float deltaTime);
    virtual float CameraPitch() const;
    // Hides every panel of panel_set, in list order.
    virtual void HidePanels();
    virtual void ShowGameMainPanel();

    // The crosshair's screen position in pixels (the screen's centre without a crosshair).
    engine::Vector3 GetSightScreenPos() const;

    struct Hud {
        float hp = -1, exp = -1;
        std::string bullets;
        float combo = -1;
        std::string combo_label;
        int combo_stars = -1;
        int screen_blood = 0, boss_screen_blood = 0, key_man_dead = 0;
        bool add_bullet_button = false, add_bullet_label = false;
        std::string weapon_frame;
        std::string icon;          // the portrait frame
        std::string mission_label; // the last caption shown
    } hud;

    // The scene the driver last asked for on the way out (the loading screen; the profile's
    // loading_to_scene names where it goes on to); empty while the mission runs.
    std::string requested_scene;

    // The start-up, one step per frame from the driver's first frame.
    engine::Task StartUp();
    PlayerController* SpawnPlayer();

    // Launchers and pick-ups: where the lock markers hang (the HUD panel's transform, set with
    // the panel), the coop mission's pick-up items by coop id (the items enter and leave it
    // themselves), the tutorial's hook.
    engine::Handle<engine::Transform> lock_marker_parent;
    std::map<int, GameItemController*> game_item_set;
    // The coop mission's wood boxes by number; a box leaves it when it breaks or goes.
    std::map<int, WoodBoxController*> woodbox_set;
    virtual void TriggerGuide(const std::string& type);

    // Tells the loading screen that the scene is ready; the front end installs it.
    static inline void (*finished_loading_hook)() = nullptr;

    // The enemies' templates by type.
    EnemyMap* enemy_ref_map = nullptr;

    // Avatar skills: the HUD's skill buttons in slot order, none past the end. A list set here
    // wins; otherwise the HUD panel's own list answers.
    std::vector<SkillUIController*> skill_button_list;
    virtual SkillUIController* SkillButton(int index) const;

    // A dead enemy's loot, reached by the enemies through the vtable.
    virtual void LootEnemyCash(int cash) { LootCash(cash); }

protected:
    int enenmy_index = 0, npc_index = 0, guardian_index = 0, woodbox_index = 0, game_item_index = 0;

private:
    engine::Task PlayerRoomStartUp();
    void CreateEffectPools();
    // Projects a world point to UI units; false when it lies behind the main camera.
    bool ProjectToUI(const engine::Vector3& world, engine::Vector2& ui) const;
    // Whether a candidate point is in front, inside the lock rectangle and not blocked.
    bool IsLockable(const engine::Vector3& point, engine::Vector2& ui) const;

    static inline GameSceneController* instance_ = nullptr;
};
