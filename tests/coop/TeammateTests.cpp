// The remote teammate on the shipped content: made from every coop model, its states following
// the member's variables, its replica on the right hand, its running from the network, its
// health, combo tier and pick-ups from the member's messages, and its bar.
#include "tests/coop/TeammateTestSupport.h"
#include "tests/coop/CoopTestSupport.h"

#include <cmath>

#include "audio/AnimationUtil.h"
#include "player/PlayerComboBuff.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "player/PlayerAnimationEvent.h"
#include "player/WeaponController.h"
#include "player/avatars/PlayerCoopStates.h"
#include "player/avatars/SkillCoopControllers.h"
#include "tests/support/VectorExpect.h"
#include "weapons/WeaponFactory.h"

using namespace teammate_test;

namespace {

// Bone paths from the avatar's root, as Transform::Find needs them. The right one must hold the
// weapon; the left one shows that nothing was hung on the wrong hand.
constexpr const char* kRightProp =
    "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 Prop1";
constexpr const char* kLeftProp =
    "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 L Clavicle/Bip01 L UpperArm/Bip01 L Forearm/Bip01 Prop2";

// A fire or move state that counts its frames.
class CountingState : public PlayerState {
public:
    // Takes any type, so a test can pose as a state such as the whirlwind without its skill or
    // clips. It never leaves by itself; the test has to put another state in its place.
    CountingState(PlayerStateType type, PlayerController* p) {
        state_type = type;
        m_player = p;
    }
    int frames = 0;
    void DoStateLogic(float) override { ++frames; }
};

bool Playing(PlayerCoopController* m, const std::string& clip) { return AnimationUtil::IsPlayingAnimation(m->game_object, clip); }

// A weapon of the shipped table of the given kind.
std::string WeaponOfType(WeaponType type) {
    // The first match in the table's own order.
    for (auto& [name, record] : GameData::Instance()->WeaponData_Set)
        if (record && record->weapon_type == type) return name;
    // Empty when the table has no such kind; callers assert on that before using the name.
    return "";
}

TEST(TeammateTest, EveryCoopModelMakesATeammateWithTheElevenCoopStates) {
    TeammateWorld w;
    // Counts up through the 15 teammates, ids 2 to 16, which all live in the one world together.
    int user = 2;
    for (AvatarType type : kAvatars) {
        for (int state = 1; state <= 3; ++state) {
            SCOPED_TRACE(std::string(AvatarName(type)) + "_" + std::to_string(state));
            PlayerCoopController* m = w.Make(TeammateWorld::Var(type, state), user++);
            ASSERT_NE(m, nullptr);
            // Shows which model was loaded, by type and by state, for example "Doctor_2(Clone)".
            EXPECT_EQ(m->game_object->name, std::string(AvatarName(type)) + "_" + std::to_string(state) + "(Clone)");
            // All of them arrive at the first spawn point, however many are there already.
            testing_support::ExpectNear(m->transform->Position(), w.hooks.spawns[0]->Position());
            EXPECT_FALSE(m->IsMyself());
            EXPECT_EQ(m->controller_type, ObjectController::ControllerType::Player);
            EXPECT_EQ(m->avatar_data->avatar_type, type);
            EXPECT_FLOAT_EQ(m->avatar_data->cur_hp, m->avatar_data->hp_capacity) << "full on arrival";
            // Placed by the snapshots, never by a motor; sends nothing.
            EXPECT_EQ(m->GetComponent<NetworkTransformSender>(), nullptr);
            ASSERT_NE(m->net_trans_interpolation.Get(), nullptr);
            EXPECT_TRUE(m->net_trans_interpolation->running) << "receiving from its first run";
            EXPECT_NE(m->GetComponent<NetworkTransformReceiver>(), nullptr);
            // A motor would move the teammate as well and work against the positions from the
            // network.
            EXPECT_EQ(m->character_motor, nullptr);
            EXPECT_EQ(m->znetObj, nullptr);
            ASSERT_NE(m->GetComponent<PlayerAnimationEvent>(), nullptr);
            EXPECT_TRUE(m->spine);
            EXPECT_TRUE(m->head_spine);

            // The casts look at the teammate's state pointers, and the loop below looks at its
            // state table. Both are needed: a right pointer that was never entered in the table
            // could not be reached by a network value.
            const struct { PlayerStateType type; bool coop_class; } table[] = {
                {PlayerStateType::Idle, dynamic_cast<PlayerIdleCoopState*>(m->IDLE_STATE) != nullptr},
                {PlayerStateType::Run, dynamic_cast<PlayerRunCoopState*>(m->RUN_STATE) != nullptr},
                {PlayerStateType::IdleLock, dynamic_cast<PlayerIdleLockCoopState*>(m->IDLE_LOCK_STATE) != nullptr},
                {PlayerStateType::IdleShoot, dynamic_cast<PlayerIdleShootCoopState*>(m->IDLE_SHOOT_STATE) != nullptr},
                {PlayerStateType::Shoot, dynamic_cast<PlayerShootCoopState*>(m->SHOOT_STATE) != nullptr},
                {PlayerStateType::AfterShoot, dynamic_cast<PlayerAfterShootCoopState*>(m->AFTER_SHOOT_STATE) != nullptr},
                {PlayerStateType::Reload, dynamic_cast<PlayerReloadCoopState*>(m->RELOAD_STATE) != nullptr},
                {PlayerStateType::SwitchWeapon, dynamic_cast<PlayerSwitchWeaponCoopState*>(m->SWITCH_WEAPON_STATE) != nullptr},
                {PlayerStateType::GotHit, dynamic_cast<PlayerGotHitCoopState*>(m->GOTHIT_STATE) != nullptr},
                {PlayerStateType::Dead, dynamic_cast<PlayerDeadCoopState*>(m->DEAD_STATE) != nullptr},
                {PlayerStateType::IdleShootLock,
                 dynamic_cast<PlayerIdleShootLockCoopState*>(m->IDLE_SHOOT_LOCK_STATE) != nullptr},
            };
            // Together with the eleven rows this proves that the table holds exactly these states
            // and nothing besides.
            EXPECT_EQ(m->player_state_set.size(), 11u);
            for (const auto& row : table) {
                SCOPED_TRACE(PlayerStateTypeName(row.type));
                // Asserted because at() in the next check throws on a missing key.
                ASSERT_EQ(m->player_state_set.count(row.type), 1u);
                EXPECT_EQ(m->player_state_set.at(row.type)->GetStateType(), row.type);
                EXPECT_TRUE(row.coop_class);
            }
            EXPECT_EQ(m->MoveStateType(), PlayerStateType::Idle);
            EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot);
            ASSERT_NE(m->CurWeapon(), nullptr) << "the member's one weapon";
            EXPECT_EQ(m->primary_weapon.size(), 1u);
            // Compared with the bone itself, so a weapon on the left hand or under the root fails.
            EXPECT_EQ(m->CurWeapon()->transform->Parent(), m->transform->Find(kRightProp));
        }
    }
}

TEST(TeammateTest, TheFireVariableFollowsTheTableAndIgnoresWhatHasNoState) {
    TeammateWorld w;
    PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Swat));
    ASSERT_NE(m, nullptr);
    WeaponController* weapon = m->CurWeapon();
    ASSERT_NE(weapon, nullptr);
    // The rows run one after another on the same teammate, so a value that changes nothing shows
    // the state of the row before. After 4 has set Shoot, the values 11 to 15, 9, 10, 0, 19 and -3
    // must all still read Shoot; sorting the rows would change what they prove.
    const struct { int value; PlayerStateType expected; } table[] = {
        {4, PlayerStateType::Shoot},        {11, PlayerStateType::Shoot},      {12, PlayerStateType::Shoot},
        {13, PlayerStateType::Shoot},       {14, PlayerStateType::Shoot},      {15, PlayerStateType::Shoot},
        {9, PlayerStateType::Shoot},        {10, PlayerStateType::Shoot},      {0, PlayerStateType::Shoot},
        {19, PlayerStateType::Shoot},       {-3, PlayerStateType::Shoot},      {5, PlayerStateType::AfterShoot},
        {6, PlayerStateType::Reload},       {7, PlayerStateType::SwitchWeapon}, {8, PlayerStateType::GotHit},
        {16, PlayerStateType::Dead},        {18, PlayerStateType::IdleShootLock}, {3, PlayerStateType::IdleShoot},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.value);
        m->SetFireStateType(static_cast<PlayerStateType>(row.value));
        EXPECT_EQ(m->FireStateType(), row.expected);
    }
    // IdleShoot comes through the weapon reset: from another state the fire-ready phase starts over ...
    m->SetFireStateType(PlayerStateType::Shoot);
    // Set by hand, so that the return to None can only come from the reset.
    weapon->ready_fire = WeaponController::FireReady::Finished;
    m->SetFireStateType(PlayerStateType::IdleShoot);
    EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot);
    EXPECT_EQ(weapon->ready_fire, WeaponController::FireReady::None);
    // The state just left is remembered as the last one.
    EXPECT_EQ(m->LastFireState()->GetStateType(), PlayerStateType::Shoot);
    // ... and when already there nothing happens.
    weapon->ready_fire = WeaponController::FireReady::Finished;
    m->SetFireStateType(PlayerStateType::IdleShoot);
    // Still Finished, so a repeated IdleShoot from the network does not restart the phase.
    EXPECT_EQ(weapon->ready_fire, WeaponController::FireReady::Finished);

    // The move variable: states of the table only.
    const struct { int value; PlayerStateType expected; } moves[] = {
        {2, PlayerStateType::Run}, {17, PlayerStateType::IdleLock}, {9, PlayerStateType::IdleLock}, {1, PlayerStateType::Idle},
    };
    // Again in sequence: 9 is no move state, so the IdleLock set by 17 stays, and 1 then shows
    // that the variable still works.
    for (const auto& row : moves) {
        m->SetMoveStateType(static_cast<PlayerStateType>(row.value));
        EXPECT_EQ(m->MoveStateType(), row.expected) << row.value;
    }
}

TEST(TeammateTest, TheWhirlwindFreezesTheMoveStateAndTheLegsGoOnAfterIt) {
    TeammateWorld w;
    PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Human));
    ASSERT_NE(m, nullptr);
    // Locals of the test, declared after the world and so destroyed before it; the teammate must
    // have let go of them by the end.
    CountingState legs(PlayerStateType::Run, m), whirlwind(PlayerStateType::Whirlwind, m),
        aiming(PlayerStateType::IdleShoot, m);
    m->SetMoveState(&legs);
    m->SetFireState(&whirlwind);
    w.Tick(10);
    // One call per frame for the fire state and none for the legs, though the legs remain the set
    // move state throughout.
    EXPECT_EQ(whirlwind.frames, 10);
    EXPECT_EQ(legs.frames, 0);
    m->SetFireState(&aiming);
    w.Tick(10);
    // Exactly 10 and not 20: the frames missed during the whirlwind are not made up.
    EXPECT_EQ(legs.frames, 10);
    EXPECT_EQ(aiming.frames, 10);
    // Win or loss: the legs stand idle and both states run.
    m->SetMoveState(m->IDLE_STATE);
    w.scene->GamePlayingState = GameSceneController::PlayingState::Win;
    // Asks for the run once the game is won; three frames later the teammate must stand idle all
    // the same.
    m->SetMoveState(&legs);
    w.Tick(3);
    EXPECT_EQ(m->MoveStateType(), PlayerStateType::Idle);
    // The 10 frames from before and 3 more: the end of the game stops the legs but not the fire
    // state.
    EXPECT_EQ(aiming.frames, 13);
    // Puts a state of the teammate's own back before the counting ones go out of scope; otherwise
    // the world would be taken down with a pointer to a dead object.
    m->SetFireState(m->IDLE_SHOOT_STATE);
}

TEST(TeammateTest, EveryReplicaHangsOnTheRightHandFacingForwardAndShieldAndMedicineHaveNone) {
    TeammateWorld w;
    int user = 2;
    int replicas = 0, muzzles = 0;
    for (auto& [name, record] : w.profile->WeaponData_Set) {
        // Secondary weapons are passed over, because a member's message names the primary one.
        if (!record || record->is_secondary) continue;
        SCOPED_TRACE(name);
        const WeaponType type = record->weapon_type;
        // The plain base name is the factory's answer for a kind that has no replica class of its
        // own.
        const bool has_replica = WeaponFactory::GetCoopWeaponTypeControllerName(type) != "WeaponCoopController";
        // A new capture for each weapon, so the messages counted below belong to this one alone.
        engine::LogCapture log;
        PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Mike, 1, name), user++);
        ASSERT_NE(m, nullptr);
        engine::Transform* right = m->transform->Find(kRightProp);
        engine::Transform* left = m->transform->Find(kLeftProp);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, nullptr);
        if (!has_replica) {
            EXPECT_EQ(m->CurWeapon(), nullptr);
            EXPECT_TRUE(m->primary_weapon.empty());
            EXPECT_EQ(left->ChildCount(), 0);
            // A missing replica is a normal case, told as information and not as an error.
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "has no replica"));
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
            continue;
        }
        ++replicas;
        EXPECT_NE(type, WeaponType::Shield);
        EXPECT_NE(type, WeaponType::Medicine);
        WeaponController* weapon = m->CurWeapon();
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->weapon_data, record.get()) << "this device's own record, read only";
        EXPECT_EQ(weapon->transform->Parent(), right);
        // Guards the path constant itself: the bone found must really be the right-hand one.
        EXPECT_TRUE(right->game_object->name.ends_with("Bip01 Prop1"));
        // Only a replica with a renderer on its render object can be asked whether it shows.
        if (weapon->render_obj && weapon->render_obj->GetComponent<engine::Renderer>()) {
            EXPECT_TRUE(weapon->IsShown()) << "in hand";
        }
        // Held the way the local player holds the same weapon on the same bone.
        if (WeaponController* local = WeaponFactory::CreateWeapon(name)) {
            // Hung on the teammate's own bone, so both local poses are measured from the same
            // parent and can be compared directly.
            local->Reset(right);
            testing_support::ExpectNear(weapon->transform->LocalPosition(), local->transform->LocalPosition(), 1e-3f);
            // The absolute value is needed because a quaternion and its negative are the same
            // rotation. A dot product of 0.9999 allows about 1.6 degrees between the two.
            EXPECT_GT(std::fabs(glm::dot(weapon->transform->LocalRotation(), local->transform->LocalRotation())), 0.9999f);
            // Removed at once, so that the hand holds a single weapon again before the frames
            // below run.
            w.world->DestroyImmediate(local->game_object);
        } else {
            // Notes the failure without ending the test, so the muzzle and the remaining weapons
            // are still checked.
            ADD_FAILURE() << "no local weapon to compare with";
        }
        // Aiming: the muzzle points ahead of the avatar.
        m->SetFireStateType(PlayerStateType::Shoot);
        // Ten frames for the shooting pose to take hold; the muzzle follows the hand bone.
        w.Tick(10);
        if (engine::Transform* muzzle = weapon->transform->FindDeep("fire_ori")) {
            ++muzzles;
            engine::Vector3 f = muzzle->Forward();
            // Height is dropped, so only the heading counts and a muzzle tilted up or down still
            // passes.
            f.y = 0;
            EXPECT_LT(engine::Vec::Angle(f, m->transform->Forward()), 30.0f)
                << f.x << " " << f.y << " " << f.z;
        }
        m->SetFireStateType(PlayerStateType::IdleShoot);
    }
    // Without these two counts an empty table or a renamed muzzle node would let the loop pass
    // with nothing checked.
    EXPECT_GT(replicas, 5);
    // At most one replica may be without a muzzle node.
    EXPECT_GE(muzzles, replicas - 1) << "the muzzles were checked";
    for (WeaponType t : {WeaponType::Shield, WeaponType::Medicine})
        EXPECT_FALSE(WeaponOfType(t).empty()) << "the table ships the kinds without a replica";
}

TEST(TeammateTest, RunClipAndSpineTargetsSplitAtSixtyAndOneHundredForty) {
    TeammateWorld w;
    PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Cowboy));
    ASSERT_NE(m, nullptr);
    m->SetMoveStateType(PlayerStateType::Run);
    // The columns are the run direction, the clip, then the targets for the spine's sideways and
    // upright bend and the head's upright bend. Angles lie half a degree to each side of 60 and
    // 140, so the side taken at exactly those values is left open.
    const struct { float degrees; const char* clip; float h, v, hv; } table[] = {
        {0, "Lower_body_Run01", 0, 15, -10},     {59.5f, "Lower_body_Run01", 0, 15, -10},
        {60.5f, "Lower_body_Run04", 10, 10, -10}, {-60.5f, "Lower_body_Run03", -20, 10, -10},
        {90, "Lower_body_Run04", 10, 10, -10},    {-90, "Lower_body_Run03", -20, 10, -10},
        {139.5f, "Lower_body_Run04", 10, 10, -10}, {140.5f, "Lower_body_Run02", 0, -10, 0},
        {-179, "Lower_body_Run02", 0, -10, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.degrees);
        const float r = glm::radians(row.degrees);
        // To the right of the facing for positive angles.
        m->net_trans_interpolation->move_dir = m->transform->TransformDirection({std::sin(r), 0, std::cos(r)});
        // The widest swing between two rows is 30 degrees, from 10 to -20, and takes half a
        // second, so 2 s leaves ample time.
        w.Run(2); // 60 degrees a second: every target reached
        EXPECT_EQ(m->ANI_MOVE_RUN, row.clip);
        EXPECT_TRUE(Playing(m, row.clip));
        EXPECT_NEAR(m->angle_h_spine, row.h, 1e-3f);
        EXPECT_NEAR(m->angle_v_spine, row.v, 1e-3f);
        EXPECT_NEAR(m->angle_v_head_spine, row.hv, 1e-3f);
        EXPECT_NEAR(m->angle_h_head_spine, 0, 1e-3f);
    }
    // Shooting while running: every frame's step toward the target is followed by one toward 0,
    // so the bend holds one step short of it.
    m->SetFireStateType(PlayerStateType::Shoot);
    w.Run(1);
    // One step is 60 / 30 = 2 degrees, so with a target of -10 the bend rests at -8. The last
    // row's direction, -179 degrees, is still in force.
    EXPECT_NEAR(m->angle_v_spine, -10 + 60 * kFrame, 1e-3f);
    // The sideways target for running backwards is 0, so there is no step to fall short by.
    EXPECT_NEAR(m->angle_h_spine, 0, 1e-3f);
}

TEST(TeammateTest, HealthFollowsTheMemberAndALocalHitOnlyLowersTheBarUntilTheNextMessage) {
    TeammateWorld w;
    PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Doctor));
    ASSERT_NE(m, nullptr);
    UITeammateBar* bar = m->ui_teammate_bar.Get();
    ASSERT_NE(bar, nullptr);
    // Longer than the half second the bar needs to ease, so the rectangle's real width can be
    // read. Right after a message only hp_target_width has changed.
    w.Run(0.6f);
    EXPECT_NEAR(bar->hp_rect->Size().x, 85, 1e-3f) << "full at first";
    const float capacity = m->avatar_data->hp_capacity;
    ASSERT_GT(capacity, 0);

    const float armor = m->avatar_data->armor_val;
    m->OnHit(40, nullptr, nullptr, {}, {});
    // Armor is a percentage taken off the hit: with an armor of 25, a hit of 40 would cost 30.
    const float after_hit = capacity - 40 * (1 - armor / 100);
    EXPECT_NEAR(m->avatar_data->cur_hp, after_hit, 1e-3f);
    // The target moves in the same call, before any frame has passed.
    EXPECT_NEAR(bar->hp_target_width, 85 * after_hit / capacity, 1e-3f);
    EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot) << "no death or hurt state here";

    m->OnRemoteInjured(capacity * 0.75f, capacity);
    EXPECT_NEAR(bar->hp_target_width, 85 * 0.75f, 1e-3f) << "the member's own value wins";
    m->OnRemoteInjured(-30, capacity);
    // Exact equality, since a negative value from the network is clamped to 0 and not merely
    // brought near it.
    EXPECT_EQ(m->avatar_data->cur_hp, 0);
    w.Run(0.6f);
    EXPECT_NEAR(bar->hp_rect->Size().x, 0, 1e-3f) << "empty, never negative";
    m->OnHit(40, nullptr, nullptr, {}, {});
    EXPECT_EQ(m->avatar_data->cur_hp, 0) << "nothing is taken at 0";

    // Dead when the member's fire state says so, and back with the rebirth.
    m->SetFireStateType(PlayerStateType::Dead);
    // Several frames, to show that Dead holds and does not fall back by itself.
    w.Tick(3);
    EXPECT_EQ(m->FireStateType(), PlayerStateType::Dead);
    m->OnRemoteRebirth(capacity, capacity);
    // The rebirth message sets both states itself, without waiting for the member's state
    // variables.
    EXPECT_EQ(m->MoveStateType(), PlayerStateType::Idle);
    EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot);
    EXPECT_TRUE(m->is_rebirth_buff) << "the protection flash";
    EXPECT_NEAR(bar->hp_target_width, 85, 1e-3f);

    // A peer's capacity of 0 or an hp above it draws neither NaN nor an over-wide bar.
    m->OnRemoteInjured(50, 0);
    // A capacity of 0 has to be caught before the division, because 50 / 0 would give infinity.
    EXPECT_EQ(m->HpFraction(), 0);
    EXPECT_EQ(bar->hp_target_width, 0);
    m->OnRemoteInjured(500, 100);
    // 500 of 100 is a fraction of 5, held at 1, so the width stays 85 and not 425.
    EXPECT_NEAR(bar->hp_target_width, 85, 1e-3f);
}

TEST(TeammateTest, HealAndPickUpsShowTheirEffectAndCreditNothing) {
    TeammateWorld w;
    PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Mike));
    ASSERT_NE(m, nullptr);
    // The replica uses this device's own weapon record, so a pick-up wrongly credited to the local
    // player would show in these counts.
    WeaponData* ammo = m->CurWeapon()->weapon_data;
    const int clip = ammo->clip_bullet_count, total = ammo->total_bullet_count;
    const int cash = w.profile->total_cash.GetIntVal();
    // Counts direct children by the last part of the effect's path, as a prefix because an
    // instance's name may carry a suffix. A path without a slash works too: rfind gives npos, and
    // adding 1 wraps to 0.
    auto effect_children = [&](const std::string& path) {
        const std::string name = path.substr(path.rfind('/') + 1);
        int n = 0;
        for (engine::Transform* c : m->transform->Children())
            if (c->game_object->name.starts_with(name)) ++n;
        return n;
    };
    // The first two cases share entry 5, so each effect must be gone before the next case counts
    // its own.
    const struct { const char* what; std::function<void()> act; int entry; } cases[] = {
        {"recover", [&] { m->OnRemoteRecover(90, m->avatar_data->hp_capacity); }, 5},
        {"hp item", [&] { m->OnRemoteGetItem(ItemType::Hp); }, 5},
        {"bullets", [&] { m->OnRemoteGetItem(ItemType::Bullet_PrimaryWeapon); }, 11},
        {"gold", [&] { m->OnRemoteGetItem(ItemType::Gold); }, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& path = w.scene->Eff_Accessory.at(size_t(c.entry));
        const int before = effect_children(path);
        c.act();
        EXPECT_EQ(effect_children(path), before + 1) << "at the teammate, following it";
        // 96 frames, just past the effect's three seconds.
        w.Run(3.2f);
        EXPECT_EQ(effect_children(path), before) << "gone after 3 s";
    }
    // The first case set 90 and the hp item came after it, so still reading 90 shows that the item
    // adds no health here.
    EXPECT_NEAR(m->avatar_data->cur_hp, 90, 1e-3f) << "the member's own value, not a heal";
    EXPECT_EQ(ammo->clip_bullet_count, clip);
    EXPECT_EQ(ammo->total_bullet_count, total);
    EXPECT_EQ(w.profile->total_cash.GetIntVal(), cash);
    const size_t children = m->transform->Children().size();
    m->OnRemoteGetItem(ItemType::None);
    EXPECT_EQ(m->transform->Children().size(), children) << "other kinds show nothing";
}

TEST(TeammateTest, ComboTiersChangeTheLimitAndTheReplicasFireRateAtOnce) {
    TeammateWorld w;
    PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Human));
    ASSERT_NE(m, nullptr);
    WeaponController* weapon = m->CurWeapon();
    ASSERT_NE(weapon, nullptr);
    const float frequency = weapon->weapon_data->frequency_val;
    ASSERT_GT(frequency, 0);
    // Level 0 means no tier and has no row in the table, so its ratio is 1 by definition.
    auto rate_of = [&](int level) {
        if (level == 0) return 1.0f;
        return (*GameConfig::Instance()->Player_Combo_Buff_Info.Find(level))->rate_ratio;
    };
    // Goes up, skips a tier, steps down from 3 to 2 and then ends, so each level must replace the
    // one before instead of adding to it. The limit is 10 plus 10 for each level.
    const struct { int level; float limit; bool aura; } table[] = {{1, 20, false}, {3, 40, true}, {2, 30, true}, {0, 10, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.level);
        // Counted afresh for each row: no frame passes between rows, so effects from earlier tiers
        // may still hang there.
        const size_t children = m->transform->Children().size();
        m->OnRemoteComboBuff(row.level);
        // A tier reached shows its pooled effect on the teammate; the end of the tier shows none.
        EXPECT_EQ(m->transform->Children().size(), children + (row.level > 0 ? 1 : 0));
        EXPECT_EQ(m->cur_combo_limit, row.limit);
        EXPECT_FLOAT_EQ(m->ComboRateRatio(), rate_of(row.level));
        EXPECT_FLOAT_EQ(weapon->ComboRateRatio(), rate_of(row.level));
        // FireRate is the weapon's frequency value divided by the ratio, so a ratio of 2 would
        // halve it. It must follow in the same call, with no frame between.
        EXPECT_FLOAT_EQ(weapon->FireRate(), frequency / rate_of(row.level));
        // Not every model need have the aura object; where there is one, it is lit from tier 2
        // upwards.
        if (m->combo_buff_obj) {
            EXPECT_EQ(m->combo_buff_obj->ActiveSelf(), row.aura);
        }
    }
    // If the table held only ratios of 1, the checks above would pass without proving anything.
    EXPECT_GT(rate_of(3), 1.0f) << "the table speeds the superman up";
    m->OnRemoteComboBuff(2);
    // 900 frames, long enough for a timed decay to show.
    w.Run(30);
    EXPECT_FLOAT_EQ(weapon->ComboRateRatio(), rate_of(2)) << "no decay here: it lasts until the next message";
    for (int bad : {4, -1, 99}) {
        m->OnRemoteComboBuff(bad);
        // Still tier 2's limit: an unknown level is ignored and neither clears the tier nor is
        // pulled into range.
        EXPECT_EQ(m->cur_combo_limit, 30);
    }
}

TEST(TeammateTest, TheBarEasesOverHalfASecondAtEightyFiveWideAndHoldsToItsBounds) {
    TeammateWorld w;
    // Built directly, without a teammate, so only SetHpBar drives it.
    UITeammateBar* bar = HandBar(w.hooks.bar_root);
    // The bar takes its full width from the rectangle when it first runs, so a frame must pass
    // before it is set.
    w.Tick(1);
    EXPECT_EQ(bar->hp_width, 85);
    EXPECT_FLOAT_EQ(bar->hp_target_width, 85) << "full when first shown";
    bar->SetHpBar(0.5f);
    w.Run(0.25f);
    // 0.25 s is seven and a half frames and has to round to a whole one. A frame moves the bar
    // 42.5 / 15 = 2.8, so half a frame is about 1.4, just inside the tolerance of 1.5.
    EXPECT_NEAR(bar->hp_rect->Size().x, (85 + 42.5f) / 2, 1.5f) << "half way at a quarter second";
    EXPECT_TRUE(bar->is_hp_update);
    // Takes the total past half a second, so the easing must have ended and cleared its flag.
    w.Run(0.3f);
    EXPECT_NEAR(bar->hp_rect->Size().x, 42.5f, 1e-3f);
    EXPECT_FALSE(bar->is_hp_update);
    EXPECT_EQ(bar->hp_rect->Size().y, 10) << "the height stays";
    const struct { float fraction, width; } bounds[] = {
        {2, 85}, {-1, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0}, {0.2f, 17},
    };
    // Each case starts where the last one ended. A finite 2 is held at full width, but NaN and
    // infinity both give an empty bar, so a plain clamp would not do. The closing 0.2 leaves the
    // bar at 17 for the check on hiding.
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.fraction);
        bar->SetHpBar(b.fraction);
        w.Run(0.6f);
        EXPECT_NEAR(bar->hp_rect->Size().x, b.width, 1e-3f);
    }
    bar->SetHpbarInfo("Human_01_icon_s", "Bea");
    EXPECT_EQ(bar->hp_bar_icon->texture(), "Human_01_icon_s");
    EXPECT_EQ(bar->label_name->Text(), "Bea");
    // A hidden bar does not ease.
    bar->SetHpBar(1);
    bar->game_object->SetActive(false);
    w.Run(0.6f);
    // The target is full, yet the width is still the 17 from the last bound, because no easing ran
    // while the object was inactive.
    EXPECT_NEAR(bar->hp_rect->Size().x, 17, 1e-3f);
}

TEST(TeammateTest, WithoutAWeaponInHandEveryStatePlaysTheDefaultIdleClip) {
    TeammateWorld w;
    const std::string shield = WeaponOfType(WeaponType::Shield);
    ASSERT_FALSE(shield.empty());
    int user = 2;
    // Two ways to empty hands: a name that gives no weapon, and a real weapon whose kind has no
    // replica.
    for (const std::string& weapon : {std::string("None"), shield}) {
        SCOPED_TRACE(weapon);
        PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Swat, 2, weapon), user++);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->CurWeapon(), nullptr);
        EXPECT_EQ(m->transform->Find(kLeftProp)->ChildCount(), 0);
        EXPECT_EQ(m->transform->Find(kRightProp)->ChildCount(), 0);
        // IdleShootLock follows Dead on purpose: a fire state from the network can bring the
        // teammate out of Dead without a rebirth.
        for (PlayerStateType s : {PlayerStateType::Shoot, PlayerStateType::AfterShoot, PlayerStateType::Reload,
                                  PlayerStateType::SwitchWeapon, PlayerStateType::GotHit, PlayerStateType::IdleShoot,
                                  PlayerStateType::Dead, PlayerStateType::IdleShootLock}) {
            SCOPED_TRACE(PlayerStateTypeName(s));
            m->SetFireStateType(s);
            // Several frames, so that each state's own logic runs, and not just its entry, with no
            // weapon to ask.
            w.Tick(5);
            EXPECT_TRUE(Playing(m, "LowerBody_Idle01"));
            // GotHit returns to IdleShoot by itself once its clip is not playing; every other state holds.
            if (s != PlayerStateType::GotHit) {
                EXPECT_EQ(m->FireStateType(), s);
            }
        }
        // Both messages normally touch the weapon as well; here they must get through without one.
        m->OnRemoteComboBuff(3);
        m->OnRemoteRebirth(100, 100);
        // The rebirth ends the IdleShootLock that the last row left behind.
        EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot);
    }
}

TEST(TeammateTest, SkillsWithoutAReplicaAreLeftOutAndTheMemberLeavingTakesTheBar) {
    TeammateWorld w;
    coop_message::AvatarVar v = TeammateWorld::Var(AvatarType::Human);
    v.skill0 = "Whirlwind";
    v.skill1 = "null";
    PlayerCoopController* m = w.Make(v);
    ASSERT_NE(m, nullptr);
    // The skills made again in a build without the whirlwind's replica.
    engine::LogCapture log;
    // Emptied first, so that whatever is found afterwards can only come from the InitSkill below.
    m->skill_set.clear();
    SkillController::UnregisterCoop("Whirlwind");
    m->InitSkill();
    // The registry is shared by the whole process. The replica is registered again before any
    // check can fail, so the teammate made below and later tests find it.
    RegisterSkillCoopControllers();
    EXPECT_TRUE(m->skill_set.empty()) << "no replica of the skill in this build";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no replica of Whirlwind"));
    m->ConjureSkill(std::string("Whirlwind"));
    EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot) << "a later skill message does nothing";

    // A registered replica is made with this device's record and the teammate as owner.
    PlayerCoopController* other = w.Make(v, 3);
    // Must come before the uses of operator[] below, which would add a null entry for a missing
    // name.
    ASSERT_EQ(other->skill_set.count("Whirlwind"), 1u);
    EXPECT_EQ(other->skill_set["Whirlwind"]->owner_controller, other);
    // The same object as in the profile, compared by address, and not an equal copy.
    EXPECT_EQ(other->skill_set["Whirlwind"]->skill_data, w.profile->Skill_Avatar_Set.Find("Whirlwind")->get());

    engine::GameObject* bar = m->ui_teammate_bar->game_object;
    // A handle turns empty once its object is destroyed, which the raw pointer beside it could not
    // show.
    engine::Handle<engine::GameObject> kept = bar;
    m->OnUserExit();
    // The check waits one frame for the object to go.
    w.Tick();
    EXPECT_FALSE(kept) << "the bar's object is gone";
    EXPECT_FALSE(m->ui_teammate_bar);
}

TEST(TeammateTest, AUnknownSkillNameIsAnErrorAndMakesNothing) {
    // Has to exist before the call, so that the error is expected when it is logged. No world is
    // needed, since the lookup by name fails first.
    testing_support::ExpectLogError logged("SkillCoopController create error, type:Fireball");
    EXPECT_EQ(SkillController::CreateSkillCoopController("Fireball"), nullptr);
}

} // namespace

namespace {

TEST(TeammateTest, TheLocalAvatarSendsItsSnapshotsOnlyInACoopGame) {
    for (GamePlayType type : {GamePlayType::Coop, GamePlayType::Normal}) {
        SCOPED_TRACE(static_cast<int>(type));
        // A new world for each game type, so nothing from the coop round reaches the normal one.
        TeammateWorld w;
        // Replaces the coop type the constructor has set, and must come before the avatar is made.
        w.profile->cur_game_type = type;
        auto net = coop_test::JoinedRecorder();
        // Installed after the world, whose constructor disconnects, and before the avatar. The
        // normal round is connected too, so the missing sender there is due to the game type and
        // not to a missing connection.
        ZNetConnection::Connection(net);
        PlayerController* local = AvatarFactory::CreateAvatar(w.profile->cur_avatar, w.hooks.spawns);
        ASSERT_NE(local, nullptr);
        w.Tick(2);
        auto* sender = local->GetComponent<NetworkTransformSender>();
        if (type == GamePlayType::Normal) {
            // The component is not there at all, rather than present and switched off.
            EXPECT_EQ(sender, nullptr);
            continue;
        }
        ASSERT_NE(sender, nullptr);
        EXPECT_TRUE(sender->send) << "switched on when the avatar first runs";
        // It sends through the connection installed above.
        EXPECT_EQ(sender->znetObj, net);
        EXPECT_TRUE(local->IsMyself());
    }
}

} // namespace
