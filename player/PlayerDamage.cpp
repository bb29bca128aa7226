// The player's damage intake, death, rebirth with its protection, healing and the combo meter.
#include <algorithm>

#include "audio/ObjectPool.h"
#include "coop/CoopMessages.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "net/ZNetObject.h"
#include "player/EnemyActor.h"
#include "player/PlayerController.h"
#include "player/ShaderColorFlash.h"
#include "player/ShooterGameCamera.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"

namespace {
// Can be null, so callers test the result before using the scene.
GameSceneController* Scene() { return GameSceneController::Instance(); }

// A name that finds no shader, or a renderer without a material, leaves the renderer as it was.
void SetShader(engine::Renderer* renderer, const std::string& name) {
    const engine::Shader* shader = engine::Shader::Find(name);
    if (!shader) return;
    if (auto material = renderer->GetMaterial()) material->SetShader(shader);
}
} // namespace

// Call this after cur_hp has changed: peers receive the resulting health and the capacity, not the
// difference. Outside a coop game, or with a key that KeyFromName does not know, nothing is sent.
void PlayerController::BroadcastHp(const char* key) {
    if (!CoopSendable() || !avatar_data) return;
    // [FLOAT hp, FLOAT capacity]: an array of two floats, not a float array.
    const std::optional<coop_message::Key> k = coop_message::KeyFromName(key);
    if (!k) return;
    coop_message::Broadcast(znetObj, coop_message::WriteHp(*k, {avatar_data->cur_hp, avatar_data->hp_capacity}));
}

// Takes one hit from the guards through armour, broadcast and death to the screen effects. The
// order matters, because the broadcast and the health bar both read cur_hp after the loss has been
// taken off.
void PlayerController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                             const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    GameSceneController* scene = Scene();
    if (!scene || scene->GamePlayingState != GameSceneController::PlayingState::Gaming) return;
    if (scene->is_logic_paused || !EnableControll() || is_rebirth_buff) return;
    // A player already at zero takes no further hits, so several hits landing together run OnDead
    // and send "playerDead" just once.
    if (!avatar_data || avatar_data->cur_hp <= 0) return;

    // Armour above 100 would heal; such hits cost nothing.
    const float loss = damage * (1.0f - avatar_data->armor_val / 100.0f);
    // With damage 40 and armour 25 the loss is 40 * 0.75 = 30. With armour 120 the product is -8,
    // which the max turns into 0.
    avatar_data->cur_hp -= std::max(loss, 0.0f);
    // The test is on the raw damage, so a hit that armour absorbs completely is still announced.
    if (damage > 0) BroadcastHp("playerInjured");

    if (avatar_data->cur_hp <= 0) {
        avatar_data->cur_hp = 0;
        // OnDead stops the fire and informs the scene while the previous fire state is still set;
        // this method sets DEAD_STATE afterwards.
        OnDead(damage, weapon, controller, hit_point, hit_normal);
        SetFireState(DEAD_STATE);
        if (CoopSendable()) {
            NetDataObject o;
            o.PutUtfString("playerDead", "0");
            BroadcastMessageRequest request(std::move(o));
            znetObj->Send(&request);
            // Copied first: an enemy may leave the registry while it forgets us.
            std::vector<EnemyActor*> enemies;
            for (auto& [id, enemy] : scene->Enemy_Set) enemies.push_back(enemy);
            for (EnemyActor* enemy : enemies)
                if (enemy) enemy->RemoveTargetFromHateSet(this);
        }
    }

    UpdateHpBar();
    scene->ShowScreenBlood(false);

    // Nothing above returns after the loss is taken, so these extra effects also play for a fatal
    // hit and for one that armour absorbed. A controller that is no enemy gives null here and
    // skips them.
    if (const EnemyActor* enemy = EnemyActor::Of(controller);
        enemy && (enemy->IsBoss() || enemy->GetEnemyType() == EnemyType::E_HALLOWEEN_SUB)) {
        scene->ShowBossScreenBlood(true);
        if (scene->main_camera) scene->main_camera->StartCommonShake();
        PlayPlayerAudio("BrokenGlass01");
    }
}

// Handles only the fire and the scene's notice. Zeroing the health, setting the dead state and
// telling the peers are left to OnHit.
void PlayerController::OnDead(float, WeaponController*, ObjectController*, const engine::Vector3&,
                              const engine::Vector3&) {
    StopFire();
    if (GameSceneController* scene = Scene()) scene->OnKeyManDead(this);
}

// Health is filled first, so the bar and the closing broadcast both show the full value. The
// protection started here makes OnHit return early until its timer ends.
void PlayerController::Rebirth() {
    if (!avatar_data) return;
    avatar_data->cur_hp = std::clamp(avatar_data->hp_capacity, 0.0f, avatar_data->hp_capacity);
    UpdateHpBar();
    SetMoveState(IDLE_STATE);
    ResetFireIdle(true);
    UpdateWeaponUIShow();
    OnRebirthBuffStart();
    BroadcastHp("playerRebirth");
}

void PlayerController::OnRebirthBuffStart() {
    GameConfig* config = GameConfig::Instance();
    // Without a config the time is 0; the end is still scheduled, so the flag and the shaders are
    // restored in that case too.
    const float god_time = config ? config->rebirth_god_time : 0.0f;
    is_rebirth_buff = true;
    for (auto& h : avatar_render_set) {
        engine::Renderer* renderer = h.Get();
        if (!renderer) continue;
        SetShader(renderer, alpha_shader);
        auto* flash = renderer->GetComponent<ShaderColorFlash>();
        // The flash component is reused when present, so repeated rebirths do not pile up several
        // on one renderer.
        if (!flash) flash = renderer->game_object->AddComponent<ShaderColorFlash>();
        flash->StartFlash(god_time, nullptr);
    }
    // A timer left from an earlier rebirth must go first. With a protection of 5 seconds restarted
    // after 3, the old timer would end the new protection after only 2.
    CancelInvoke("OnRebirthBuffEnd");
    Invoke("OnRebirthBuffEnd", god_time);
}

// The flash is not stopped here; it was started with the same duration as the delay of this call.
void PlayerController::OnRebirthBuffEnd() {
    is_rebirth_buff = false;
    for (auto& h : avatar_render_set)
        if (engine::Renderer* renderer = h.Get()) SetShader(renderer, diffuse_shader);
}

void PlayerController::Recover(float hp) {
    if (!avatar_data) return;
    // With capacity 100 and health 90, a gain of 20 ends at 100. A negative hp would stop at 0
    // without running OnDead.
    avatar_data->cur_hp = std::clamp(avatar_data->cur_hp + hp, 0.0f, avatar_data->hp_capacity);
    UpdateHpBar();
    ShowAccessoryEffect(5);
    BroadcastHp("playerRecover");
}

// Combo -------------------------------------------------------------------------------------

void PlayerController::AddComboValue(float value) {
    // The cap equals the bar limit of the SuperMan tier, both 40, so the bar's ratio does not pass
    // 1 there.
    cur_combo_val = std::min(cur_combo_val + value, combo_limit_max);
    // The tier only rises here; a jump over several runs only the entry of the tier reached.
    if (cur_combo_val >= combo_limit_super) {
        if (cur_combo_type != ComboBuffType::SuperMan) OnComboBuffSuperman();
    } else if (cur_combo_val >= combo_limit_strong) {
        // Strong is entered only from a lower tier. A SuperMan meter that has decayed to 25 and
        // gains 1 lands in this branch and stays SuperMan.
        if (cur_combo_type == ComboBuffType::None || cur_combo_type == ComboBuffType::Fast) OnComboBuffStrong();
    } else if (cur_combo_val >= combo_limit_fast) {
        if (cur_combo_type == ComboBuffType::None) OnComboBuffFast();
    }
}

void PlayerController::ComboDologic(float deltaTime) {
    int k = static_cast<int>(cur_combo_type);
    // The decay grows with the tier: the factors are 1, 2, 3 and, with this extra step, 5, which
    // gives 0.75, 1.5, 2.25 and 3.75 points per second. A full SuperMan meter of 40 therefore runs
    // empty in about 10.7 seconds.
    if (cur_combo_type == ComboBuffType::SuperMan) ++k;
    cur_combo_val -= 0.75f * deltaTime * static_cast<float>(k);
    // A tier is lost only when the meter is empty, and then it drops straight to None instead of
    // stepping down.
    if (cur_combo_val <= 0) {
        cur_combo_val = 0;
        if (cur_combo_type != ComboBuffType::None) OnComboBuffStop();
    }
    cur_combo_update_time += deltaTime;
    if (cur_combo_update_time >= combo_update_rate) {
        // The bar is redrawn at most once per combo_update_rate, and only after a change.
        // last_combo_val starts at 1 and the meter at 0, so with nothing gained yet the first pass
        // still draws the empty bar.
        if (cur_combo_val != last_combo_val) {
            if (GameSceneController* scene = Scene(); scene && cur_combo_limit > 0)
                scene->SetComboBar(cur_combo_val / cur_combo_limit);
        }
        last_combo_val = cur_combo_val;
        cur_combo_update_time = 0;
    }
}

// The level is the enum value less one: Fast is 2 in the enum but level 1 here. It selects the
// config row, the star count, the bar limit and the effect pool, and it is what the peers receive.
void PlayerController::OnComboBuffFast() { EnterComboTier(ComboBuffType::Fast, 1); }
void PlayerController::OnComboBuffStrong() { EnterComboTier(ComboBuffType::Strong, 2); }
void PlayerController::OnComboBuffSuperman() { EnterComboTier(ComboBuffType::SuperMan, 3); }

const char* PlayerController::ComboTierName(ComboBuffType type) {
    switch (type) {
    case ComboBuffType::Fast: return "Fast";
    case ComboBuffType::Strong: return "Strong";
    case ComboBuffType::SuperMan: return "SuperMan";
    default: return "None";
    }
}

// The level must be 1 to 3, since it indexes kLimits without a check.
void PlayerController::EnterComboTier(ComboBuffType type, int level) {
    // Each limit is where the next tier begins, or the cap for the last one, so entering Fast at
    // 10 shows the bar at 10 / 20, half full. The literals repeat the combo_limit fields and must
    // change along with them.
    static constexpr float kLimits[] = {20, 30, 40};
    cur_combo_type = type;
    GameConfig* config = GameConfig::Instance();
    const auto* row = config ? config->Player_Combo_Buff_Info.Find(level) : nullptr;
    if (row && *row) {
        combo_fire_rate_ratio = (*row)->rate_ratio;
        combo_fire_damage_ratio = (*row)->damage_ratio;
    } else {
        // Without a row the previous ratios stay in force, and the tier, label and bar still
        // change.
        engine::Log::Error("combo: no AvatarCombo row of level ", level);
    }
    // Must follow the ratio assignments, because it copies the rate ratio into the weapons.
    ResetWeaponsComboRate();
    cur_combo_limit = kLimits[level - 1];
    GameSceneController* scene = Scene();
    if (scene) {
        scene->SetComboLabel(ComboTierName(type));
        scene->SetComboBarStar(level);
        engine::GameObject* pool_obj = level == 1   ? scene->combo_get_pool1.Get()
                                       : level == 2 ? scene->combo_get_pool2.Get()
                                                    : scene->combo_get_pool3.Get();
        if (ObjectPool* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr) {
            if (engine::GameObject* eff = pool->CreateObject(transform->Position(), engine::Quaternion(1, 0, 0, 0)))
                eff->transform->SetParent(transform, true);
        }
    }
    if (type == ComboBuffType::SuperMan && combo_buff_obj) combo_buff_obj->SetActive(true);
    if (CoopSendable()) {
        NetDataObject o;
        o.PutShort("playerComboBuff", static_cast<int16_t>(level));
        BroadcastMessageRequest request(std::move(o));
        znetObj->Send(&request);
    }
}

// Returns the meter to its starting values. The ratios go back to 1 before the weapons are
// updated, and the type is reset before the label is read from it.
void PlayerController::OnComboBuffStop() {
    cur_combo_type = ComboBuffType::None;
    combo_fire_damage_ratio = 1;
    combo_fire_rate_ratio = 1;
    ResetWeaponsComboRate();
    cur_combo_limit = 10;
    if (GameSceneController* scene = Scene()) {
        scene->SetComboLabel(ComboTierName(cur_combo_type));
        scene->SetComboBarStar(0);
    }
    if (combo_buff_obj) combo_buff_obj->SetActive(false);
    if (CoopSendable()) {
        NetDataObject o;
        // Level 0 tells the peers that the buff has ended; the tiers send 1 to 3.
        o.PutShort("playerComboBuff", 0);
        BroadcastMessageRequest request(std::move(o));
        znetObj->Send(&request);
    }
}

// Goes through all primary weapons, not just the one in hand, so a weapon switched to during a
// combo already has the current rate.
void PlayerController::ResetWeaponsComboRate() {
    for (WeaponController* weapon : primary_weapon) {
        if (!weapon) continue;
        weapon->SetComboRateRatio(combo_fire_rate_ratio);
        weapon->ResetFireAniSpeed(game_object);
    }
}

// Animation events --------------------------------------------------------------------------

void PlayerController::ReleaseChaisawTarget() {
    // Raised first, so that the finishing move's OnExitState does not release the enemy a second
    // time.
    chaisaw_target_released = true;
    if (EnemyActor* held = chaisaw_target_enemy.Get()) held->OnChaisawInjuredResease(this);
    if (cur_weapon_) cur_weapon_->EnableChaisawBlood(false);
}

// The node is kept once found; a failed search returns null and is repeated on the next call.
engine::Transform* PlayerController::ChaisawView() {
    if (!chaisaw_view) chaisaw_view = transform->FindDeep("chaisaw_view");
    return chaisaw_view.Get();
}

engine::Transform* PlayerController::ChaisawPos() {
    if (!chaisaw_pos) chaisaw_pos = transform->FindDeep("chaisaw_pos");
    return chaisaw_pos.Get();
}
