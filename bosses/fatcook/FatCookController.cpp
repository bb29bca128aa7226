/*
 * Drives the cook boss: his choice of attack, his blows and throws, and how he is hurt, enraged
 * and killed. Init finds the bones and effects, adds four skill states to those of the base
 * controller and enters the show. After that Dologic ticks three separate cooldowns,
 * DetermineNormalState spends their flags according to the distance to the target, and SetState
 * passes control to state objects that call back into the effects and movement here. Bones and
 * effects are kept as handles that may be empty, so their users test them first. The cleaver blow
 * and the dough throw share AFTER_ATTACK_STATE, whose IsAfterMiantuan must be set before it is
 * entered.
 */
#include "bosses/fatcook/FatCookController.h"

#include <cmath>
#include <vector>

#include "audio/AnimationUtil.h"
#include "audio/ZAudioController.h"
#include "bosses/BossRules.h"
#include "bosses/fatcook/FatCookStates.h"
#include "bosses/fatcook/MiantuanProjectile.h"
#include "coop/ZNetConnection.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerController.h"
#include "player/avatars/GuardianForceController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"

// Binds members to strings. PlayEffCombo1 and PlayEffCombo2 depend on this: they hand
// "StopEffCombo1" and "StopEffCombo2" to Invoke, so renaming either method means changing its
// string in both places.
ENGINE_DEFINE_COMPONENT(FatCookController) {
    b.Field("combo_viewRange", &FatCookController::combo_viewRange);
    b.Field("miantuan_viewRange", &FatCookController::miantuan_viewRange);
    b.Method("HideGroundStone", &FatCookController::HideGroundStone);
    b.Method("PlayEffRing", &FatCookController::PlayEffRing);
    b.Method("PlayEffCombo1", &FatCookController::PlayEffCombo1);
    b.Method("PlayEffCombo2", &FatCookController::PlayEffCombo2);
    b.Method("StopEffCombo1", &FatCookController::StopEffCombo1);
    b.Method("StopEffCombo2", &FatCookController::StopEffCombo2);
    b.Method("ThrowMiantuan", &FatCookController::ThrowMiantuan);
    b.Method("SummonTimerBoomer", &FatCookController::SummonTimerBoomer);
}

namespace {

// Ends in a slash, so the rest of a bone path is appended directly.
constexpr const char* kNeck = "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/";
const engine::Quaternion kNoRotation(1, 0, 0, 0);

// Null is accepted, because an effect the model lacks is left as an empty handle. The object
// itself stays active; StopAura hides it as well.
void StopParticles(engine::GameObject* g) {
    if (!g) return;
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Stop();
}

// The aura is seen only while it plays.
void StopAura(engine::GameObject* g) {
    StopParticles(g);
    if (g) g->SetActive(false);
}

// Activates before playing, since Init leaves the aura, summon and dough effects inactive.
void PlayParticles(engine::GameObject* g) {
    if (!g) return;
    g->SetActive(true);
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
}

// Compares bounding boxes rather than exact shapes, so a blade passing close to a body can count
// as a touch. A null entry, one whose handle tests false, or one without an active and enabled
// collider does not count.
bool Touches(const engine::Bounds& blade, ObjectController* candidate) {
    if (!candidate || !engine::Handle<ObjectController>(candidate)) return false;
    auto* collider = candidate->GetComponent<engine::Collider>();
    return collider && collider->IsActiveAndEnabled() && blade.Intersects(collider->GetBounds());
}

} // namespace

engine::Vector3 FatCookController::centroid() const { return transform->Position() + engine::Vector3(0, 1.6f, 0); }

// A missing bone or effect is logged and setup carries on; whatever needs it then does nothing.
void FatCookController::Init() {
    ANI_IDLE = "Idle01";
    ANI_ATTACK = "Attack01";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Death01";
    ANI_RUN = "Run01";
    ANI_HALF_HP = "Bellow01";

    GameSceneController* scene = GameSceneController::Instance();
    // The name of the scene's camera animation picks the matching entrance clip:
    // "Boss_FatCook_Camera_Show02" gives "Show02". With another name, or no scene, ANI_SHOW keeps
    // the value it had. A cook who is not a boss gets neither this choice nor the health bar.
    if (IsBoss()) {
        const std::string show = scene ? scene->enable_spawn_ani : "";
        if (show == "Boss_FatCook_Camera_Show01") ANI_SHOW = "Show01";
        else if (show == "Boss_FatCook_Camera_Show02") ANI_SHOW = "Show02";
        CreateHpBar(engine::Vector3(0, kHpBarHeight, 0));
    }
    // Must come before PlayGroundStone, which passes both names on. For other entrances they stay
    // as they were, empty by default.
    if (ANI_SHOW == "Show01") stone_ani1 = stone_ani2 = "Zombie_FatCook01";
    PlayGroundStone();

    EnemyController::Init();
    // The pointers are kept because SetState takes a state object, and CheckHit compares
    // enemyState with the combo's to choose its damage.
    SKILL_ATTACK_COMBO_STATE = AddState(EnemyStateType::FatCook_Combo);
    SKILL_MIANTUAN_STATE = AddState(EnemyStateType::FatCook_Miantuan);
    SKILL_SUMMON_STATE = AddState(EnemyStateType::FatCook_Summon);
    AFTER_ATTACK_STATE = AddState(EnemyStateType::FatCook_AfterAttack);

    auto part = [this](const std::string& path, const char* missing) {
        engine::GameObject* g = Find(path);
        if (!g) engine::Log::Error(missing);
        return g;
    };
    // Without this collider CheckHit returns early and his blows hurt nobody. The second test
    // reports a prop that exists but carries no collider, which the lookup cannot notice.
    engine::GameObject* prop =
        part(std::string(kNeck) + "Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 R Hand/Bip01 Prop1",
             "attack collider not founded!");
    attackCollider = prop ? prop->GetComponent<engine::Collider>() : nullptr;
    if (prop && !attackCollider) engine::Log::Error("attack collider not founded!");
    engine::GameObject* neck = part(std::string(kNeck) + "Dummy Head00", "fatcook spine not founded!");
    spine = neck ? neck->transform : nullptr;
    engine::GameObject* hand = part(std::string(kNeck) + "Bip01 L Clavicle/Bip01 L UpperArm/Bip01 L Forearm/Bip01 L Hand",
                                    "fatcook left hand for miantuan not found");
    miantuanHand = hand ? hand->transform : nullptr;
    // Searched under the head node, so a missing head node also means no skirt, and SetState then
    // skips the skirt's animation.
    engine::Transform* skirt = neck ? neck->transform->Find("Zombie_FatCook_H_Scart_Skin") : nullptr;
    if (!skirt) engine::Log::Error("scart not found");
    scart = skirt ? skirt->game_object : nullptr;

    // The combo times live in the state object, so they pass through locals that start from the
    // state's own values; a key that ReadExtra leaves alone therefore changes nothing. The 5 and 3
    // merely fill the locals when there is no combo state, and are then dropped.
    auto* combo = dynamic_cast<FatCookComboState*>(SKILL_ATTACK_COMBO_STATE);
    float combo_time = combo ? combo->combo_time : 5, combo_rest_time = combo ? combo->combo_rest_time : 3;
    boss_rules::ReadExtra(*this, "FatCookController",
                          {{"comboAttackTime", &combo_time},
                           {"comboRestTime", &combo_rest_time},
                           {"damageRatioCombo", &damage_ratio_combo},
                           {"comboViewRange", &combo_viewRange},
                           {"miantuanViewRange", &miantuan_viewRange},
                           {"miantuanSpeed", &miantuan_flySpeed},
                           {"CDAvatarFreeze", &avatarFreezeDuration},
                           {"CDNormalAttack", &CD_normalAttack},
                           {"CDComboAttack", &CD_comboAttack},
                           {"CDMiantuan", &CD_miantuanAttack}});
    if (combo) {
        combo->combo_time = combo_time;
        combo->combo_rest_time = combo_rest_time;
    }

    // Searches by bare name, unlike the full bone paths above.
    auto effect = [this](const char* name) {
        engine::Transform* t = transform->FindDeep(name);
        if (!t) engine::Log::Error("fatcook effect ", name, " not found");
        return t ? t->game_object : nullptr;
    };
    eff_ring = effect("fatcook_skill01_ring_01");
    eff_combo1 = effect("light_01");
    eff_combo2 = effect("light_04");
    eff_summon = effect("fatcook_skill02_04");
    eff_miantuan = effect("miantuan_intro_01");
    eff_angry_obj = effect("crazy_boss");
    // The ring is stopped but stays active; the other effects are also deactivated until their
    // Play method shows them.
    StopParticles(eff_ring.Get());
    StopAura(eff_angry_obj.Get());
    for (auto* g : {eff_combo1.Get(), eff_combo2.Get(), eff_summon.Get(), eff_miantuan.Get()})
        if (g) g->SetActive(false);

    // Comes last because SetState runs OnEnterState at once and then animates the skirt found
    // above. It does nothing without a current enemyState, so one must exist by now.
    SetState(SHOW_STATE);
}

void FatCookController::PlayGroundStone() {
    boss_rules::PlayAccessoryStones(*this, 0, stone_ani1, stone_ani2, ground_stone1, ground_stone2);
}

void FatCookController::HideGroundStone() { boss_rules::HideGroundStone(*this, ground_stone1, ground_stone2); }

// The cooldowns are ticked without asking which state he is in, so an attack under way does not
// hold them up.
void FatCookController::Dologic(float deltaTime) {
    EnemyController::Dologic(deltaTime);
    boss_rules::TickSkill(enable_normalAttack, curTime_normalAttack, CD_normalAttack, deltaTime);
    boss_rules::TickSkill(enable_comboAttack, curTime_comboAttack, CD_comboAttack, deltaTime);
    boss_rules::TickSkill(enable_miantuanAttack, curTime_miantuanAttack, CD_miantuanAttack, deltaTime);
}

bool FatCookController::CouldEnterAttackState() {
    const float range = enemy_data.attack_range;
    return enable_normalAttack && SqrDistanceFromPlayer() <= range * range;
}

// Distances are compared squared, which avoids a square root. The lower bound is strict and the
// upper one inclusive, so the bands meet without overlapping: with an attack_range of 2 and the
// default ranges 5 and 7, distance 2 (4) belongs to the cleaver, 5 (25) to the combo and 6 (36) to
// the dough.
bool FatCookController::CouldEnterComboAttackState() const {
    const float d = SqrDistanceFromPlayer(), near = enemy_data.attack_range;
    return enable_comboAttack && d > near * near && d <= combo_viewRange * combo_viewRange;
}

// The band depends on distance alone, not on whether the combo is ready: a target inside
// combo_viewRange is never thrown at while the combo cools down, and he chases it instead.
bool FatCookController::CouldEnterMiantuanState() const {
    const float d = SqrDistanceFromPlayer();
    return enable_miantuanAttack && d > combo_viewRange * combo_viewRange && d <= miantuan_viewRange * miantuan_viewRange;
}

// The order of the tests is the priority: no target, then rage, then the attacks from nearest to
// farthest, and the chase when none is ready or in range.
void FatCookController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) {
        SetState(IDLE_STATE);
    } else if (boss_rules::RageDue(*this)) {
        // Charge gathered before the rage is thrown away, so no attack is still ready from before
        // the roar.
        curTime_normalAttack = curTime_comboAttack = curTime_miantuanAttack = 0;
        enable_normalAttack = enable_comboAttack = enable_miantuanAttack = false;
        SetState(HALF_HP_STATE);
    } else if (CouldEnterAttackState()) {
        SetState(SHOOT_STATE);
        enable_normalAttack = false;
    } else if (CouldEnterComboAttackState()) {
        SetState(SKILL_ATTACK_COMBO_STATE);
        enable_comboAttack = false;
    } else if (CouldEnterMiantuanState()) {
        // Under half health the summon comes first and leads into the throw by itself, so both
        // routes spend the same flag. 40 of 100 gives 0.4 and summons; exactly 50 gives 0.5 and
        // throws at once. The capacity test guards the division.
        const bool below_half = enemy_data.hp_capacity > 0 && enemy_data.cur_hp / enemy_data.hp_capacity < 0.5f;
        SetState(below_half ? SKILL_SUMMON_STATE : SKILL_MIANTUAN_STATE);
        enable_miantuanAttack = false;
    } else {
        SetState(CATCHING_STATE);
    }
}

// Asking for a state of the type he is already in is ignored, so it neither restarts the clip nor
// resets the state's counters. The old state's exit runs before the switch and the new state's
// entry after it, so OnEnterState already sees itself as enemyState.
void FatCookController::SetState(EnemyState* state) {
    if (!enemyState || !state || enemyState->GetStateType() == state->GetStateType()) return;
    enemyState->OnExitState();
    enemyState = state;
    enemyState->OnEnterState();
    const EnemyStateType type = state->GetStateType();
    // The skirt swings slowly just in these two states. The rest at the end of a combo still
    // counts as combo, so it stays fast there.
    const bool slow = type == EnemyStateType::Idle || type == EnemyStateType::FatCook_AfterAttack;
    if (engine::GameObject* skirt = scart.Get())
        AnimationUtil::CrossAnimate(skirt, slow ? "Slow" : "Fast", engine::WrapMode::Loop);
}

void FatCookController::Fire() {
    ANI_CUR_ATTACK = ANI_ATTACK;
    AnimationUtil::CrossAnimate(game_object, ANI_CUR_ATTACK, engine::WrapMode::ClampForever);
}

void FatCookController::FireUpdate(float) {
    AlwaysLookAtTarget();
    if (!AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_ATTACK, 0.9f)) return;
    // Written before SetState because OnEnterState reads it, and written on both routes because
    // the one state object remembers the value from last time.
    if (auto* after = dynamic_cast<FatCookAfterAttack*>(AFTER_ATTACK_STATE)) after->IsAfterMiantuan = false;
    SetState(AFTER_ATTACK_STATE);
}

// Strikes whatever the cleaver overlaps at the moment of the call. It keeps no record of earlier
// victims, so calling it again during the same swing hurts them again.
void FatCookController::CheckHit() {
    GameSceneController* scene = GameSceneController::Instance();
    engine::Collider* blade = attackCollider.Get();
    if (!scene || !blade) return;
    const engine::Bounds bounds = blade->GetBounds();
    // The combo ratio applies to players, NPCs and guardians, but not to charmed enemies: with
    // damage_val 20 and a ratio of 1.5 the former take 30 and the latter 20.
    const float damage =
        enemyState == SKILL_ATTACK_COMBO_STATE ? enemy_data.damage_val * damage_ratio_combo : enemy_data.damage_val;
    // Gathered first: a victim's death may change the tables.
    std::vector<engine::Handle<ObjectController>> friends, charmed;
    for (auto& [user, player] : scene->Player_Set)
        if (Touches(bounds, player)) friends.emplace_back(player);
    for (auto& [id, npc] : scene->NPC_Set)
        if (Touches(bounds, npc)) friends.emplace_back(npc);
    for (auto& [id, guardian] : scene->GuardianForce_Set)
        if (Touches(bounds, guardian)) friends.emplace_back(guardian);
    for (auto& [id, enemy] : scene->Enemy_Enchant_Set)
        if (Touches(bounds, enemy)) charmed.emplace_back(enemy);
    // The handle is resolved again just before the blow, so a victim removed by an earlier one in
    // this loop is skipped.
    for (auto& v : friends)
        if (ObjectController* o = v.Get()) o->OnHit(damage, nullptr, this, o->centroid(), engine::Vector3(0, 1, 0));
    for (auto& v : charmed)
        if (ObjectController* o = v.Get()) o->OnHit(enemy_data.damage_val, nullptr, this, o->centroid(), engine::Vector3(0));
}

// A hit of 0 still draws hatred and blood, but sends nothing to the room and takes no health.
// There is no hurt state to enter, so a hit he survives leaves his current action running.
void FatCookController::OnHit(float damage, WeaponController*, ObjectController* controller,
                              const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    const EnemyStateType state = CurrentStateType();
    GameSceneController* scene = GameSceneController::Instance();
    if (dead_ || state == EnemyStateType::Show || state == EnemyStateType::Dead) return;
    if (scene && scene->is_play_cg) return;
    injured_time = static_cast<float>(engine::Time::ScaledTime());
    HitHatred(controller, damage);
    if (damage > 0 && InRoom()) {
        NetDataArray data;
        data.AddShort(static_cast<int16_t>(enemy_id));
        data.AddFloat(damage);
        data.AddBool(false);
        data.AddFloat(0.0f);
        NetDataObject message;
        message.PutDataArray("enemyInjured", std::move(data));
        // The player's damage tally grows only if the message was sent, so it stays untouched
        // outside a room. It adds the full damage, even beyond the health that was left.
        if (SendToRoom(std::move(message)) && scene && scene->player_controller)
            scene->Player_damage_Set[scene->player_controller->player_id] += damage;
    }
    if (damage > 0) {
        enemy_data.cur_hp -= damage;
        if (enemy_data.cur_hp <= 0) {
            if (scene) scene->UpdateEnemyDeathInfo(enemy_data.enemy_type, 1);
            // OnDead comes before DEAD_STATE is entered, and the room hears of the kill last.
            OnDead(damage, nullptr, controller, hit_point, hit_normal);
            SetState(DEAD_STATE);
            SendEnemyDead(damage);
        }
    }
    CreateInjuredBloodEff(hit_point, hit_normal);
    UpdateCurHpBar();
}

void FatCookController::OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                               const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // Keeps a second call from starting another removal coroutine.
    if (dead_) return;
    EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);
    DropColliders();
    StartCoroutine(RemoveOnTime(kRemoveDelay));
    StopAura(eff_angry_obj.Get());
}

void FatCookController::PlayHalfHpEffect() {
    EnemyController::PlayHalfHpEffect();
    PlayParticles(eff_angry_obj.Get());
    const std::vector<std::string>& accessory = Accessory();
    engine::World* world = game_object->GetWorld();
    // Index 3 needs at least four accessories. The rage_prop test keeps a repeated call from
    // hanging a second prop on him.
    if (accessory.size() > 3 && world && !rage_prop.Get()) {
        if (engine::GameObject* prop = world->Instantiate(accessory[3], transform)) {
            prop->transform->SetLocalPosition(engine::Vector3(0));
            prop->transform->SetLocalRotation(kNoRotation);
            rage_prop = prop;
        }
    }
    boss_rules::PlayRageShow(*this, "Boss_FatCook_Camera_Bellow01");
}

// deltaTime serves directly as the distance, so a step of 0.02 s moves him 0.02 units.
void FatCookController::MoveBack(float deltaTime) {
    transform->SetPosition(transform->Position() - transform->Forward() * deltaTime);
}

void FatCookController::PlayEffRing() { PlayParticles(eff_ring.Get()); }

void FatCookController::PlayEffCombo1() {
    engine::GameObject* g = eff_combo1.Get();
    if (!g) return;
    g->SetActive(true);
    AnimationUtil::PlayAnimate(g, "light_01", engine::WrapMode::Once);
    // Hides the light again once its clip has run, through the bound method name.
    Invoke("StopEffCombo1", boss_rules::ClipLength(g, "light_01"));
}

void FatCookController::PlayEffCombo2() {
    engine::GameObject* g = eff_combo2.Get();
    if (!g) return;
    g->SetActive(true);
    AnimationUtil::PlayAnimate(g, "light_04", engine::WrapMode::Once);
    Invoke("StopEffCombo2", boss_rules::ClipLength(g, "light_04"));
}

void FatCookController::StopEffCombo1() {
    if (engine::GameObject* g = eff_combo1.Get()) g->SetActive(false);
}

void FatCookController::StopEffCombo2() {
    if (engine::GameObject* g = eff_combo2.Get()) g->SetActive(false);
}

void FatCookController::PlayEffSummon() {
    PlayParticles(eff_summon.Get());
    if (auto* audio = eff_summon.Get() ? eff_summon.Get()->GetComponent<ZAudioController>() : nullptr)
        audio->PlayAudio("FatCookSummon");
}

void FatCookController::PlayEffMiantuan() { PlayParticles(eff_miantuan.Get()); }

void FatCookController::SummonTimerBoomer() {
    if (!boss_rules::RagePlayed(*this)) return;
    // In coop only the room master brings them.
    const GameData* profile = GameData::Instance();
    // Without a profile the game is treated as not coop, and the summon goes ahead.
    if (profile && profile->cur_game_type == GamePlayType::Coop && !ZNetConnection::IsServer) return;
    if (GameSceneController* scene = GameSceneController::Instance()) scene->FatCookSummon();
}

// A coroutine that launches one ball per frame. Start point and directions are fixed before the
// first launch, so balls of one volley share an origin even if the hand or the target moves
// meanwhile.
engine::Task FatCookController::ThrowMiantuan() {
    ObjectController* target = target_player.Get();
    engine::Transform* hand = miantuanHand.Get();
    if (!target || !hand) co_return;
    const engine::Vector3 from = hand->Position();
    const engine::Vector3 centre = glm::normalize(target->centroid() - from);
    std::vector<engine::Vector3> directions;
    if (boss_rules::RagePlayed(*this)) {
        const engine::Vector3 d = target->transform->Position() - transform->Position();
        // The angle at which a side ball passes about 1.5 units beside the target, in degrees. At
        // 6 units it is atan(1.5 / 6), about 14 degrees; at 1.5 units it is 45, so the spread
        // widens as the target comes closer.
        const float angle = std::atan2(1.5f, glm::length(d)) * 57.29578f;
        const engine::Vector3 up(0, 1, 0);
        directions = {engine::Quat::AngleAxis(angle, up) * centre, centre, engine::Quat::AngleAxis(-angle, up) * centre};
    } else {
        // Not `= {centre}`: in a coroutine frame GCC's optimiser takes the list for uninitialised.
        directions.push_back(centre);
    }
    // Copied into the coroutine frame, so the list does not hang on a reference across the waits.
    const std::vector<std::string> accessory = Accessory();
    const std::string ball = accessory.size() > 2 ? accessory[2] : "";
    engine::Handle<FatCookController> self(this);
    for (const engine::Vector3& dir : directions) {
        engine::World* world = engine::World::Current();
        // Checked again for each ball, because he may have been removed during the wait for the
        // next frame; members must not be touched before this test.
        if (!self || !world) co_return;
        engine::GameObject* g = ball.empty() ? nullptr : world->Instantiate(ball, from, engine::Quat::LookRotation(dir));
        auto* projectile = g ? g->GetComponent<MiantuanProjectile>() : nullptr;
        if (!projectile) {
            // A missing template, or one without the projectile component, ends the whole volley,
            // since the other balls would use the same one.
            engine::Log::Error("fatcook: no dough ball template ", ball);
            co_return;
        }
        projectile->launch_dir = dir;
        projectile->fly_speed = miantuan_flySpeed;
        projectile->life = 4;
        projectile->freezeCD = avatarFreezeDuration;
        projectile->object_controller = this;
        co_await engine::NextFrame();
    }
}
