// The five teammate kinds on the shipped coop models: their skill states, the props each skill
// shows, the grenade throw and the summons, the states that leave the camera and the crosshair
// alone, and the revival flash; the skills are the teammate's replicas.
#include "tests/coop/TeammateKindSupport.h"
#include "tests/coop/TeammateTestSupport.h"

#include <cmath>

#include "audio/AnimationUtil.h"
#include "data/SkillData.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "player/ShaderColorFlash.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "player/WeaponController.h"
#include "player/avatars/Avatars.h"
#include "player/avatars/AvatarsCoop.h"
#include "player/avatars/GuardianCoopControllers.h"
#include "player/avatars/GuardianForceController.h"
#include "player/avatars/PlayerCoopStates.h"
#include "player/avatars/SkillCoopControllers.h"
#include "tests/support/VectorExpect.h"
#include "weapons/ProjectileController.h"

using namespace teammate_test;
using teammate_kind_test::SkillOf;

namespace {

// Both paths are given to Find on the avatar's transform, so they start below the model's root and
// must match the skeleton name by name. The prop node and the hand are siblings under the forearm:
// the saw and the enchant gun hang on the first, the grenade leaves from the second.
constexpr const char* kRightProp =
    "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 Prop1";
constexpr const char* kRightHand =
    "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 R Hand";

// What one kind should show: the fire state its skill enters, the clip of that state with its
// length in seconds, and the paths of the parts that flash on revival. The order of flash_parts
// matters, since it is compared index by index with the controller's avatar_render_set.
struct KindRow {
    AvatarType type;
    PlayerStateType state;
    const char* clip;
    float clip_length;
    std::vector<std::string> flash_parts;
};
// Several tests walk this table, and clip_length also sets how long they let a clip run, so a
// wrong length shifts their sampling points as well as failing the length check.
const KindRow kKinds[] = {
    {AvatarType::Human, PlayerStateType::Whirlwind, "Electric_saw_Skill01", 1.0f,
     {"Avatar_Joe_H_Body", "Avatar_Joe_H_Head", "Avatar_Joe_H_Neck"}},
    {AvatarType::Doctor, PlayerStateType::Enchant, "UpperBody_Avatar_Doctor_Skill01", 1.2f,
     {"Avatar_Doctor_H_Body", "Avatar_Doctor_H_Head", "Avatar_Doctor_H_Neck", "Avatar_Doctor_H_01"}},
    {AvatarType::Swat, PlayerStateType::Grenade, "Avatar_Swat_Skill01", 1.2f,
     {"Avatar_Swat_H_01_Body", "Avatar_Swat_H_01_Head", "Avatar_Swat_H_01_Neck", "Avatar_Swat_H_01"}},
    {AvatarType::Mike, PlayerStateType::BaseballRobot, "Avatar_Mike_Skill01", 1.5f,
     {"Avatar_Mike_H_Body", "Avatar_Mike_H_Head", "Avatar_Mike_H_Neck", "Avatar_Mike_H_01"}},
    {AvatarType::Cowboy, PlayerStateType::Scarecrow, "Avatar_Cowboy_Skill01", 1.5f,
     {"Avatar_Cowboy_H_Body", "Avatar_Cowboy_H_Head", "Avatar_Cowboy_H_Neck", "Avatar_Cowboy_H_02",
      "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Head_0/Bip01 Head/Cowboy01_Low/Cowboy_01_High"}},
};

// Finds the kind by the controller's class, so a model that carries the wrong controller gives
// another kind's state and a controller of no known kind gives null. A null argument also ends in
// null, because every cast of it fails.
PlayerState* SkillStateOf(PlayerCoopController* m) {
    if (auto* k = dynamic_cast<HumanCoopController*>(m)) return k->WHIRLWIND_SKILL_STATE;
    if (auto* k = dynamic_cast<DoctorCoopController*>(m)) return k->ENCHANT_SKILL_STATE;
    if (auto* k = dynamic_cast<SwatCoopController*>(m)) return k->GRENADE_SKILL_STATE;
    if (auto* k = dynamic_cast<MikeCoopController*>(m)) return k->BASEBALL_ROBOT_SKILL_STATE;
    if (auto* k = dynamic_cast<CowboyCoopController*>(m)) return k->SCARECROW_SKILL_STATE;
    return nullptr;
}

// Tells the teammate's state classes from other player states that may report the same state type;
// GetStateType alone could not show which class was made.
bool IsCoopSkillClass(PlayerState* s) {
    return dynamic_cast<PlayerWhirlwindCoopState*>(s) || dynamic_cast<PlayerEnchantCoopState*>(s) ||
           dynamic_cast<PlayerGrenadeCoopState*>(s) || dynamic_cast<PlayerBaseballRobotCoopState*>(s) ||
           dynamic_cast<PlayerScarecrowCoopState*>(s);
}

// Null when the model has no Animation component, so callers check the result before reading the
// clip's time or length.
engine::AnimationState* ClipState(PlayerCoopController* m, const std::string& clip) {
    auto* anim = m->GetComponent<engine::Animation>();
    return anim ? anim->GetState(clip) : nullptr;
}

// Reads the renderer, not the object's active flag. A missing weapon, render object or renderer
// also counts as not shown, so a false result means "hidden" only beside a true one for the same
// teammate before or after it.
bool WeaponShown(PlayerCoopController* m) {
    WeaponController* w = m->CurWeapon();
    auto* r = w && w->render_obj ? w->render_obj->GetComponent<engine::Renderer>() : nullptr;
    return r && r->IsEnabled();
}

// The skill has to be in the variable before the teammate is made from it, since the tests then
// look it up in skill_set. The state picks the model of the kind, as 3 gives Mike_3 for Mike.
coop_message::AvatarVar WithSkill(AvatarType type, const std::string& skill, int state = 1) {
    coop_message::AvatarVar v = TeammateWorld::Var(type, state);
    v.skill0 = skill;
    return v;
}

// Five kinds with three models each make fifteen teammates in one world, under user ids 2 to 16,
// so that none of them replaces another.
TEST(TeammateKindTest, EveryCoopModelCarriesItsKindWithItsSkillStateOutsideTheTableAndItsFlashingParts) {
    TeammateWorld w;
    int user = 2;
    for (const KindRow& row : kKinds) {
        for (int state = 1; state <= 3; ++state) {
            SCOPED_TRACE(std::string(AvatarName(row.type)) + "_" + std::to_string(state));
            PlayerCoopController* m = w.Make(WithSkill(row.type, SkillOf(row.type), state), user++);
            ASSERT_NE(m, nullptr);
            PlayerState* skill_state = SkillStateOf(m);
            ASSERT_NE(skill_state, nullptr) << "the model carries its kind's controller";
            EXPECT_TRUE(IsCoopSkillClass(skill_state));
            EXPECT_EQ(skill_state->GetStateType(), row.state);
            EXPECT_EQ(skill_state->m_player, m);
            // The table is what SetFireStateType can reach. Keeping the skill state out of it
            // means that a fire variable naming the skill cannot start it without the replica,
            // which ConjureSkill goes through.
            EXPECT_EQ(m->player_state_set.count(row.state), 0u) << "only the replica enters it";
            // The member's fire value of the skill type is ignored.
            m->SetFireStateType(row.state);
            EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot);
            ASSERT_NE(ClipState(m, row.clip), nullptr);
            EXPECT_NEAR(ClipState(m, row.clip)->Length(), row.clip_length, 1e-3f);

            // The flashing parts, in the table's order, each with its white 255 to 100 flash.
            ASSERT_EQ(m->avatar_render_set.size(), row.flash_parts.size());
            for (size_t i = 0; i < row.flash_parts.size(); ++i) {
                SCOPED_TRACE(row.flash_parts[i]);
                engine::Transform* part = m->transform->Find(row.flash_parts[i]);
                ASSERT_NE(part, nullptr);
                // Compares the very renderer, so a part of the right name in the wrong place of
                // the list fails too.
                EXPECT_EQ(m->avatar_render_set[i].Get(), part->GetComponent<engine::Renderer>());
                auto* flash = part->GetComponent<ShaderColorFlash>();
                ASSERT_NE(flash, nullptr);
                EXPECT_FLOAT_EQ(flash->start_color.a, 1.0f);
                // 100 / 255 is about 0.392, the lower end of the swing; red stays at 1, so the
                // flash is carried by alpha.
                EXPECT_FLOAT_EQ(flash->end_color.a, 100.0f / 255.0f);
                EXPECT_FLOAT_EQ(flash->end_color.r, 1.0f);
                EXPECT_FLOAT_EQ(flash->flash_interval, 0.3f);
            }
        }
    }
}

TEST(TeammateKindTest, TheKindsPropsHangInTheRightHandHiddenUntilTheirSkill) {
    TeammateWorld w;
    auto* human = dynamic_cast<HumanCoopController*>(w.Make(WithSkill(AvatarType::Human, "Whirlwind"), 2));
    auto* doctor = dynamic_cast<DoctorCoopController*>(w.Make(WithSkill(AvatarType::Doctor, "Enchant"), 3));
    auto* swat = dynamic_cast<SwatCoopController*>(w.Make(WithSkill(AvatarType::Swat, "Grenade"), 4));
    auto* cowboy = dynamic_cast<CowboyCoopController*>(w.Make(WithSkill(AvatarType::Cowboy, "Scarecrow"), 5));
    // A failed cast leaves null, and everything below reads through these four pointers, so the
    // test stops here if one kind is wrong.
    ASSERT_TRUE(human && doctor && swat && cowboy);

    ASSERT_TRUE(human->whirlwind_obj);
    EXPECT_EQ(human->whirlwind_obj->transform->Parent(), human->transform) << "the child xuanfengzhan";
    EXPECT_FALSE(human->whirlwind_obj->ActiveSelf());
    ASSERT_TRUE(human->chaisaw_obj);
    EXPECT_EQ(human->chaisaw_obj->transform->Parent(), human->transform->Find(kRightProp));
    testing_support::ExpectNear(human->chaisaw_obj->transform->LocalEulerAngles(), Vector3(90, 0, 0), 1e-2f);
    EXPECT_FALSE(human->chaisaw_obj->ActiveSelf());

    ASSERT_TRUE(doctor->enchant_gun_obj);
    EXPECT_EQ(doctor->enchant_gun_obj->transform->Parent(), doctor->transform->Find(kRightProp));
    testing_support::ExpectNear(doctor->enchant_gun_obj->transform->LocalPosition(), Vector3(0));
    ASSERT_TRUE(doctor->enchant_gun_fire_ori);
    EXPECT_EQ(doctor->enchant_gun_fire_ori->game_object->name, "fire_ori");
    EXPECT_FALSE(doctor->enchant_gun_obj->ActiveSelf());
    // The muzzle points ahead of the Doctor when the gun is out.
    doctor->ConjureSkill(std::string("Enchant"));
    w.Tick(6);
    EXPECT_TRUE(doctor->enchant_gun_obj->ActiveSelf());
    // Measured in the Doctor's own space, where +z is ahead, so the check holds whichever way he
    // faces in the world. The ticks before it give the clip time to pose the arm that carries the
    // gun.
    EXPECT_GT(doctor->transform->InverseTransformPoint(doctor->enchant_gun_fire_ori->Position()).z, 0.2f);
    // Leaving the skill state is what puts the gun away; no timer is waited for.
    doctor->SetFireStateType(PlayerStateType::IdleShoot);
    EXPECT_FALSE(doctor->enchant_gun_obj->ActiveSelf());

    EXPECT_EQ(swat->right_hand.Get(), swat->transform->Find(kRightHand));
    EXPECT_EQ(cowboy->CowboyCap(), cowboy->transform->Find(avatar_paths::kCowboyCap)->game_object);

    // The whirlwind shows the effect and the saw and drives the replica every frame, past the
    // record's life time, until the member's next fire state.
    auto* whirl = dynamic_cast<SkillWhirlwinCoopController*>(human->skill_set.at("Whirlwind").get());
    ASSERT_NE(whirl, nullptr);
    // Far from a hit tick, so the replica's clock shows every frame it is driven.
    whirl->cur_whirlwind_time = -1000;
    human->ConjureSkill(std::string("Whirlwind"));
    EXPECT_EQ(human->FireStateType(), PlayerStateType::Whirlwind);
    EXPECT_TRUE(human->whirlwind_obj->ActiveSelf());
    EXPECT_TRUE(human->chaisaw_obj->ActiveSelf());
    EXPECT_FALSE(WeaponShown(human));
    const float life = w.profile->Skill_Avatar_Set.Find("Whirlwind")->get()->life_time;
    // One second more than the record's life time, turned into whole ticks. A state that timed out
    // by its record would have ended well before the check below.
    const int frames = static_cast<int>((life + 1) / kFrame);
    w.Tick(frames);
    EXPECT_EQ(human->FireStateType(), PlayerStateType::Whirlwind) << "no time-out on a teammate";
    // The clock gains one frame's time per tick. Near 1000 neighbouring floats lie about 0.00006
    // apart, so rounding adds up over the run and the tolerance is wider than elsewhere.
    EXPECT_NEAR(whirl->cur_whirlwind_time, -1000 + frames * kFrame, 1e-2f);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(human->game_object, HumanCoopController::ANI_WHIRLWIND)) << "looping";
    human->SetFireStateType(PlayerStateType::IdleShoot);
    EXPECT_FALSE(human->whirlwind_obj->ActiveSelf());
    EXPECT_FALSE(human->chaisaw_obj->ActiveSelf());
    EXPECT_TRUE(WeaponShown(human));
    // Taken after the state has ended, so a replica that were still driven would move away from
    // this value within the next three ticks.
    const float ended_at = whirl->cur_whirlwind_time;
    w.Tick(3);
    EXPECT_FLOAT_EQ(whirl->cur_whirlwind_time, ended_at) << "no hits once it ended";
}

// Follows each kind through one skill: start, repeat at half the clip, run far past the end, then
// the next fire state. The order matters, because the later checks compare with the clip time and
// the guardian taken at the halfway point.
TEST(TeammateKindTest, ASkillStateHoldsItsLastFrameWithTheWeaponHiddenAndARepeatChangesNothing) {
    TeammateWorld w;
    int user = 2;
    for (const KindRow& row : kKinds) {
        if (row.type == AvatarType::Human) continue; // looping: shown above
        SCOPED_TRACE(AvatarName(row.type));
        PlayerCoopController* m = w.Make(WithSkill(row.type, SkillOf(row.type)), user++);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(WeaponShown(m));
        m->ConjureSkill(std::string(SkillOf(row.type)));
        EXPECT_EQ(m->FireStateType(), row.state);
        EXPECT_FALSE(WeaponShown(m));
        engine::AnimationState* clip = ClipState(m, row.clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->enabled);
        // Half of a 1.2 s clip is 0.6 s: late enough that a restart would show as a time back near
        // zero, and before the point where the clip is nearly done.
        w.Run(row.clip_length * 0.5f);
        const float half = clip->time;
        // May be empty for a kind that summons nothing; the comparisons below then ask that it
        // stays empty.
        engine::GameObject* guardian = m->cur_guardian_obj.Get();
        // The same skill again: no restart, no second guardian.
        m->ConjureSkill(std::string(SkillOf(row.type)));
        EXPECT_FLOAT_EQ(clip->time, half);
        EXPECT_EQ(m->cur_guardian_obj.Get(), guardian);
        // Past the 85 % (95 % for the Doctor) point and the clip's end nothing changes.
        w.Run(row.clip_length * 2);
        // The two runs add up to 2.5 clip lengths, 3 s for a 1.2 s clip, with no fire state from
        // the member in between.
        EXPECT_EQ(m->FireStateType(), row.state);
        EXPECT_TRUE(clip->enabled);
        // The clip's clock is past its end while the clip stays enabled at full weight, so the
        // pose is held rather than faded out or handed to another clip.
        EXPECT_GE(clip->NormalizedTime(), 1.0f);
        EXPECT_FLOAT_EQ(clip->weight, 1.0f) << "the last frame shows";
        EXPECT_FALSE(WeaponShown(m));
        EXPECT_EQ(m->cur_guardian_obj.Get(), guardian);
        // The member's next fire state ends it and brings the weapon back.
        m->SetFireStateType(PlayerStateType::IdleShoot);
        EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot);
        EXPECT_TRUE(WeaponShown(m));
    }
}

TEST(TeammateKindTest, AnotherKindsSkillDoesNothing) {
    TeammateWorld w;
    const struct {
        AvatarType type;
        const char* skill;
    } table[] = {{AvatarType::Swat, "BaseballRobot"}, {AvatarType::Mike, "Scarecrow"}, {AvatarType::Human, "Enchant"},
                 {AvatarType::Cowboy, "Grenade"}, {AvatarType::Doctor, "Whirlwind"}};
    int user = 2;
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(AvatarName(row.type)) + " " + row.skill);
        PlayerCoopController* m = w.Make(WithSkill(row.type, row.skill), user++);
        ASSERT_NE(m, nullptr);
        // The skill is present in the set, so what is tested is the controller turning down a
        // skill of another kind, not a failed lookup.
        ASSERT_EQ(m->skill_set.count(row.skill), 1u);
        m->ConjureSkill(std::string(row.skill));
        w.Tick(3);
        EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot);
        EXPECT_TRUE(WeaponShown(m));
        EXPECT_FALSE(m->cur_guardian_obj);
    }
}

// Checks where the throw starts, which way it goes and what the projectile carries, for a throw
// made by the clip's event and not by ConjureSkill itself.
TEST(TeammateKindTest, TheGrenadeLeavesTheHandAlongTheAvatarsForwardAndHurtsNobody) {
    TeammateWorld w;
    auto* swat = dynamic_cast<SwatCoopController*>(w.Make(WithSkill(AvatarType::Swat, "Grenade")));
    ASSERT_NE(swat, nullptr);
    // The Swat faces +x while this device's camera (and the member's aim) look elsewhere.
    swat->transform->SetEulerAngles({0, 90, 0});
    // The camera looks along -x, exactly against the avatar. A throw aimed by the camera would
    // have x near -12 instead of 12.
    if (engine::Camera* cam = engine::Camera::Main()) cam->transform->SetEulerAngles({0, -90, 0});
    const SkillData* record = w.profile->Skill_Avatar_Set.Find("Grenade")->get();
    ASSERT_GT(record->range_val, 0);
    swat->ConjureSkill(std::string("Grenade"));
    std::vector<ProjectileController*> thrown;
    Vector3 hand_at_throw(0);
    for (int i = 0; i < 60 && thrown.empty(); ++i) {
        // Sampled before the tick because the throw happens inside it and the hand is animated on.
        // When the loop ends, this holds the hand's place just before the grenade appeared.
        hand_at_throw = swat->right_hand->Position();
        w.Tick();
        thrown = engine::GameObject::FindObjectsOfType<ProjectileController>();
    }
    ASSERT_EQ(thrown.size(), 1u) << "the whole-body clip's throw event";
    ProjectileController* g = thrown.front();
    const float t = 0.8333333f;
    // The upward speed that brings the grenade back to its launch height after t seconds: up * t +
    // g * t * t / 2 is then zero. With g = -9.8 it is about 4.08, and at 12 units a second forward
    // the grenade is 10 units away by then.
    const float up = (engine::Physics::Gravity().y * -0.5f * t * t) / t;
    const Vector3 expected = Vector3(0, up, 0) + swat->transform->Forward() * 12.0f;
    EXPECT_GT(expected.x, 11.9f) << "along the avatar, not the camera";
    testing_support::ExpectNear(g->launch_speed, expected, 1e-3f);
    // Both fields hold the same full velocity; launch_dir is not a unit vector here.
    testing_support::ExpectNear(g->launch_dir, expected, 1e-3f);
    // The blast keeps the record's radius but carries no damage, so a replica's grenade shows the
    // explosion without changing anyone's health.
    EXPECT_FLOAT_EQ(g->damage, 0);
    EXPECT_FLOAT_EQ(g->explode_radius, record->range_val);
    EXPECT_EQ(g->object_controller.Get(), swat);
    EXPECT_LT(glm::length(g->transform->Position() - hand_at_throw), 0.3f) << "from the right hand";
    EXPECT_EQ(swat->FireStateType(), PlayerStateType::Grenade);
}

TEST(TeammateKindTest, SummonsPlaceTheRobotInTheWorldAndCarryTheScarecrowAndASecondRemovesTheFirst) {
    TeammateWorld w;
    auto* mike = dynamic_cast<MikeCoopController*>(w.Make(WithSkill(AvatarType::Mike, "BaseballRobot"), 2));
    auto* cowboy = dynamic_cast<CowboyCoopController*>(w.Make(WithSkill(AvatarType::Cowboy, "Scarecrow"), 3));
    ASSERT_TRUE(mike && cowboy);
    mike->transform->SetPosition({2, 0, 1});
    mike->transform->SetEulerAngles({0, 90, 0});

    mike->ConjureSkill(std::string("BaseballRobot"));
    // A handle, not a raw pointer: it turns false once the object is destroyed, and the checks on
    // the second summon rely on that.
    engine::Handle<engine::GameObject> robot = mike->cur_guardian_obj;
    ASSERT_TRUE(robot);
    EXPECT_EQ(robot->transform->Parent(), nullptr) << "left standing in the world";
    // Mike stands at (2, 0, 1) and faces +x, so 0.5 ahead adds to x and 0.2 to his right takes
    // from z: at unit scale the robot stands at (2.5, 0, 0.8).
    testing_support::ExpectNear(robot->transform->Position(), mike->transform->TransformPoint({0.2f, 0, 0.5f}), 1e-3f);
    // Mike's own 90 degrees plus a turn of 30.
    EXPECT_NEAR(robot->transform->EulerAngles().y, 120.0f, 0.05f);
    auto* g = robot->GetComponent<GuardianForceController>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_skill, mike->skill_set.at("BaseballRobot").get());
    EXPECT_EQ(g->owner_controller, mike);
    EXPECT_TRUE(mike->is_limit_move);
    auto* replica = robot->GetComponent<BaseballRobotCoopController>();
    ASSERT_NE(replica, nullptr) << "the robot's replica, not the local robot";
    w.Run(0.5f);
    EXPECT_FALSE(replica->is_active) << "idle while Mike's clip lasts";
    // One call ends the skill state, which frees Mike's movement and wakes the robot. The robot
    // outlives the state that summoned it.
    mike->SetFireStateType(PlayerStateType::IdleShoot);
    EXPECT_FALSE(mike->is_limit_move);
    EXPECT_TRUE(replica->is_active);
    EXPECT_TRUE(robot);

    // The next summon: the first robot goes 0.1 s later, the new one stands.
    mike->ConjureSkill(std::string("BaseballRobot"));
    engine::Handle<engine::GameObject> second = mike->cur_guardian_obj;
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), robot.Get());
    w.Tick();
    EXPECT_TRUE(robot) << "not at once";
    w.Run(0.2f);
    // The single tick above is shorter than the 0.1 s delay, and these 0.2 s are longer, so the
    // removal is caught on both sides.
    EXPECT_FALSE(robot);
    EXPECT_TRUE(second);

    cowboy->transform->SetEulerAngles({0, -90, 0});
    cowboy->ConjureSkill(std::string("Scarecrow"));
    engine::Handle<engine::GameObject> crow = cowboy->cur_guardian_obj;
    ASSERT_TRUE(crow);
    EXPECT_EQ(crow->transform->Parent(), cowboy->transform) << "carried while the clip plays";
    testing_support::ExpectNear(crow->transform->LocalPosition(), Vector3(0));
    // The scarecrow faces backwards relative to its carrier.
    testing_support::ExpectNear(crow->transform->Forward(), -cowboy->transform->Forward(), 1e-3f);
    cowboy->transform->SetPosition({-3, 0, 5});
    w.Tick();
    testing_support::ExpectNear(crow->transform->Position(), Vector3(-3, 0, 5), 1e-3f);
    cowboy->SetFireStateType(PlayerStateType::IdleShoot);
    // Leaving the state detaches the scarecrow, and its world position has to survive the change
    // of parent. Moving the cowboy to the origin next would drag it along if it were still a
    // child.
    EXPECT_EQ(crow->transform->Parent(), nullptr);
    cowboy->transform->SetPosition({0, 0, 0});
    w.Tick();
    // It stays where it was put.
    testing_support::ExpectNear(crow->transform->Position(), Vector3(-3, 0, 5), 1e-3f);
    EXPECT_FALSE(cowboy->is_limit_move);

    // The member's trigger breaks the standing scarecrow; once it is gone a trigger does nothing.
    auto* scarecrow = crow->GetComponent<ScarecrowCoopController>();
    ASSERT_NE(scarecrow, nullptr) << "the scarecrow's replica, not the local one";
    w.Run(2.0f);
    cowboy->OnRemoteScarecrowTriger();
    // The trigger changes the state at once, while the object stays for a while and is gone after
    // the 3.3 s below.
    EXPECT_EQ(scarecrow->StateType(), GuardianStateType::Dead);
    w.Run(3.3f);
    EXPECT_FALSE(crow);
    // cur_guardian_obj now refers to a destroyed object, so the call has to cope with an empty
    // handle.
    cowboy->OnRemoteScarecrowTriger();
    w.Tick();
}

// Watches the calls the local states make: the camera's zoom-out.
class WatchedCamera : public ShooterGameCamera {
public:
    int zoom_outs = 0;
    // Counts without calling the base class, so the rig needs no working camera.
    void ZoomOut(float) override { ++zoom_outs; }
};

// Each check comes in a pair: the teammate's state must leave the recorder untouched, then the
// local state of the same type, built by hand, must touch it. The second half proves that the
// recorder would have noticed.
TEST(TeammateKindTest, MoveStatesLeaveTheCrosshairAndFireStatesTheCameraAlone) {
    TeammateWorld w;
    PlayerCoopController* m = w.Make(TeammateWorld::Var(AvatarType::Cowboy));
    ASSERT_NE(m, nullptr);
    // Never enabled: the two only record what the states ask of them.
    engine::GameObject* rig = w.world->CreateObject("Rig");
    rig->SetActive(false);
    auto* cam = rig->AddComponent<WatchedCamera>();
    auto* bead = rig->AddComponent<SightBeadScript>();
    w.scene->main_camera = cam;
    w.scene->SightBead = bead;

    for (PlayerStateType type : {PlayerStateType::Run, PlayerStateType::IdleLock, PlayerStateType::Idle}) {
        SCOPED_TRACE(PlayerStateTypeName(type));
        // The local state at the end of the previous round left Recover behind, so it is cleared
        // before the teammate's state is tried.
        bead->sight_bead_state = SightBeadState::None;
        m->SetMoveStateType(type);
        w.Tick(5);
        EXPECT_EQ(m->MoveStateType(), type);
        EXPECT_EQ(bead->sight_bead_state, SightBeadState::None);
        // The local state of the type would have reset it.
        std::unique_ptr<PlayerState> local = PlayerState::Create(type, m, false);
        local->OnEnterState();
        EXPECT_EQ(bead->sight_bead_state, SightBeadState::Recover);
    }
    bead->sight_bead_state = SightBeadState::None;
    for (PlayerStateType type : {PlayerStateType::IdleShootLock, PlayerStateType::Dead, PlayerStateType::IdleShoot}) {
        SCOPED_TRACE(PlayerStateTypeName(type));
        // Back to zero for the same reason: the local state below counts one call in each round.
        cam->zoom_outs = 0;
        m->SetFireStateType(type);
        w.Tick(5);
        EXPECT_EQ(m->FireStateType(), type);
        EXPECT_EQ(cam->zoom_outs, 0);
        std::unique_ptr<PlayerState> local = PlayerState::Create(type, m, false);
        local->DoStateLogic(kFrame);
        EXPECT_EQ(cam->zoom_outs, 1) << "the local state zooms out";
    }
    EXPECT_EQ(bead->sight_bead_state, SightBeadState::None);
    // Both point into the rig made by this test, so the scene lets go of them before the world is
    // destroyed.
    w.scene->main_camera = nullptr;
    w.scene->SightBead = nullptr;
}

TEST(TeammateKindTest, TheRevivalFlashRunsFromFullToOneHundredEveryPointThreeSecondsOnTheListedParts) {
    TeammateWorld w;
    int user = 2;
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(AvatarName(row.type));
        PlayerCoopController* m = w.Make(TeammateWorld::Var(row.type), user++);
        ASSERT_NE(m, nullptr);
        // Revived at full health. The call alone starts the flash, without a fire state from the
        // member.
        m->OnRemoteRebirth(m->avatar_data->hp_capacity, m->avatar_data->hp_capacity);
        std::vector<ShaderColorFlash*> flashes;
        for (const std::string& part : row.flash_parts) flashes.push_back(m->transform->Find(part)->GetComponent<ShaderColorFlash>());
        for (ShaderColorFlash* f : flashes) {
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->enable_flash);
            EXPECT_NEAR(f->cur_color.a, 1.0f, 0.02f);
        }
        // One end of the swing after each 0.3 s, the other after the next; nothing outside them.
        float low = 1, high = 0;
        // Alpha at ticks 9 and 18, the ends of two swings of 0.3 s. Which end comes first is left
        // open, hence the absolute difference: 1 - 100 / 255 = 155 / 255, about 0.608.
        std::vector<float> at_ends;
        for (int frame = 1; frame <= 18; ++frame) {
            w.Tick();
            low = std::min(low, flashes.front()->cur_color.a);
            high = std::max(high, flashes.front()->cur_color.a);
            if (frame % 9 == 0) at_ends.push_back(flashes.front()->cur_color.a);
            // The parts must swing in step, and this is also what lets the limits be taken from
            // the first part alone.
            for (ShaderColorFlash* f : flashes) EXPECT_FLOAT_EQ(f->cur_color.a, flashes.front()->cur_color.a);
        }
        EXPECT_NEAR(low, 100.0f / 255.0f, 0.01f);
        EXPECT_NEAR(high, 1.0f, 0.01f);
        ASSERT_EQ(at_ends.size(), 2u);
        EXPECT_NEAR(std::fabs(at_ends[0] - at_ends[1]), 155.0f / 255.0f, 0.01f);
        // Parts not on the list keep still.
        if (row.type == AvatarType::Human) {
            engine::Transform* other = m->transform->Find("Avatar_Joe_H_C_01");
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->GetComponent<ShaderColorFlash>(), nullptr);
        }
    }
}

} // namespace
