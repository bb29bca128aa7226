#pragma once
// The mission scene's driver, as far as the player needs it today: the instance, the player
// registries, the playing state, the input and camera slots, the effect pools and the HUD
// feeds. The mission's own logic grows on this class.
#include <map>
#include <string>
#include <vector>

#include "coop/PlayerID.h"
#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "net/ZNetObject.h"
#include "player/PhysicsLayer.h"

namespace engine {
class GameObject;
}
class PlayerController;
class PlatformInputController;
class ShooterGameCamera;
class SightBeadScript;
class ZUICamera;
class WeaponController;
class SkillController;
class EnemyActor;
class ObjectController;
class NPCController;
class GuardianForceController;
class MineProjectile;
class SkillUIController;

class GameSceneController : public engine::Component {
    ENGINE_COMPONENT(GameSceneController, engine::Component)
public:
    enum class PlayingState : int { CG = 0, Gaming = 1, Lose = 2, Win = 3 };

    // The running mission's driver; none outside a mission scene.
    static GameSceneController* Instance() { return instance_; }

    PlayerController* player_controller = nullptr;
    std::map<ZNetUser, PlayerController*> Player_Set;
    std::map<PlayerID, float> Player_damage_Set;
    PlatformInputController* input_controller = nullptr;
    ShooterGameCamera* main_camera = nullptr;
    PlayingState GamePlayingState = PlayingState::Gaming;
    bool is_logic_paused = false;

    // Where the start-up makes the avatar: the first child of "Scene_Config/PlayerSpawn"; by the
    // avatar factory from the profile's current avatar, or, when set, this bare model template.
    std::string player_template;

    // Effect pools, by their objects' names; none until the pools exist.
    engine::Handle<engine::GameObject> fire_line_pool, assault_cartridge_pool, shotgun_cartridge_pool, boom_s_pool,
        boom_m_pool, boom_l_pool, boom_ion_pool, hp_add_ring_pool, add_item_pool, combo_get_pool1, combo_get_pool2,
        combo_get_pool3, pgm_sight_pool;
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

    // The line-of-sight test of every actor: true when the segment hits level geometry.
    static bool CheckBlockBetween(const engine::Vector3& a, const engine::Vector3& b) {
        constexpr int mask = PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::DYNAMIC_SCENE,
                                                PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL,
                                                PhysicsLayer::WALL_WOOD);
        return engine::Physics::Linecast(a, b, mask);
    }

    // Shown on the HUD while the guided launcher is in hand.
    engine::Handle<engine::GameObject> PGM_Lock_Rect;
    // Effect templates by index: 5 heal, 11 ammunition pick-up, 12 cash pick-up.
    std::vector<std::string> Eff_Accessory;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // False while there is no local player, else the player's own test.
    virtual bool EnableControll() const;

    // HUD feeds; the HUD panel takes them over. The last values stay readable.
    virtual void SetHpBar(float fraction) { hud.hp = fraction; }
    virtual void SetExpBar(float fraction) { hud.exp = fraction; }
    virtual void SetLevelLabel(int level) {}
    virtual void SetComboBar(float fraction) { hud.combo = fraction; }
    virtual void SetComboLabel(const std::string& tier) { hud.combo_label = tier; }
    virtual void SetComboBarStar(int stars) { hud.combo_stars = stars; }
    // The screen-blood overlays: the common one and the boss one, turned at random on request.
    virtual void ShowScreenBlood(bool /*random_rot*/) { ++hud.screen_blood; }
    virtual void ShowBossScreenBlood(bool /*random_rot*/) { ++hud.boss_screen_blood; }
    // A key actor died: the mission logic counts it, keeps it for revival and fails the mission.
    virtual void OnKeyManDead(ObjectController* /*actor*/) { ++hud.key_man_dead; }
    virtual void UpdateBulletLabel(const std::string& text) { hud.bullets = text; }
    virtual void UpdateAddBulletButton(bool enabled) { hud.add_bullet_button = enabled; }
    virtual void UpdateAddBulletLabel(bool shown) { hud.add_bullet_label = shown; }
    virtual void UpdateWeaponFrame(const std::string& frame, bool status) { hud.weapon_frame = frame; }
    virtual void HideGameTipLabel() {}
    virtual void HideSkillButton(int index) {}
    virtual void InitSkillButton(int index, SkillController* skill) {}
    // Auto-aim, every frame the player holds a weapon.
    virtual void DoAutoLock(float deltaTime, WeaponController* weapon) {}
    virtual void ResetAutoLock() {}
    // The aiming camera's zoom-out step and pitch in degrees; nothing and 0 without a camera.
    virtual void CameraZoomOut(float deltaTime);
    virtual float CameraPitch() const;
    // The panels' show and hide, for the end of a boss show; the panel code takes them over.
    virtual void HidePanels() {}
    virtual void ShowGameMainPanel() {}

    // The HUD crosshair and the UI camera; none until the scene wires them.
    SightBeadScript* SightBead = nullptr;
    ZUICamera* zui_camera = nullptr;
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
    } hud;

    // The start-up: once the input has registered, makes the player, hands the input its
    // motor and, a few frames later, sets up the skills.
    engine::Task StartUp();
    PlayerController* SpawnPlayer();

    // Avatar skills: the HUD's skill buttons in order (filled by the main panel), none past the end.
    std::vector<SkillUIController*> skill_button_list;
    virtual SkillUIController* SkillButton(int index) const {
        return index >= 0 && static_cast<size_t>(index) < skill_button_list.size() ? skill_button_list[index] : nullptr;
    }

protected:
    int enenmy_index = 0, npc_index = 0, guardian_index = 0, woodbox_index = 0, game_item_index = 0;

private:
    static inline GameSceneController* instance_ = nullptr;
};
