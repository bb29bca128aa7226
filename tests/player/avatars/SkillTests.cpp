// The skill base with its HUD button, and the whirlwind, charm, scarecrow and robot skills with
// their player states.
#include "tests/player/avatars/AvatarTestSupport.h"

#include "engine/render/ParticleSystem.h"
#include "player/SkillUIController.h"
#include "tests/support/TestSupport.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

using namespace avatar_test;

namespace {

// A HUD skill button with its label, two images and ready effect.
SkillUIController* Button(engine::World& world) {
    engine::GameObject* b = world.CreateObject("Skill1");
    auto child = [&](const char* name) {
        engine::GameObject* c = world.CreateObject(name);
        c->transform->SetParent(b->transform, false);
        return c;
    };
    child("Label_CD")->AddComponent<ZUILabel>();
    child("button_n")->AddComponent<ZUIMeshSprite>();
    child("button_p")->AddComponent<ZUIMeshSprite>();
    // Looping keeps the effect playing until something stops it, so IsPlaying reflects the
    // button's decision and not the end of a short effect.
    child("UI_01_pfb")->AddComponent<engine::ParticleSystem>()->loop = true;
    // Added last, so that the children already exist when the controller looks for them.
    return b->AddComponent<SkillUIController>();
}

TEST(SkillBaseTest, TheButtonCountsDownInWholeSecondsAndASecondCastIsRefused) {
    AvatarOptions o;
    // No avatar is needed: the skill is a local object, and the test feeds it time through
    // Dologic.
    o.make_player = false;
    AvatarWorld w(o);
    SkillUIController* button = Button(*w.world);
    w.Tick(); // the button finds its label when it starts
    SkillData record;
    record.skill_name = "Whirlwind";
    record.cd_interval = 10;
    SkillController skill;
    skill.Init(&record, nullptr);
    button->Init(&skill);
    button->ResetSkillFrame(record.skill_name);
    // Links the skill back to its button. Through this link a cast stops the ready effect and the
    // end of the cool-down starts it again.
    skill.SetGameUIObj(button);
    auto* effect = button->ready_eff_obj->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(button->frame_n->texture(), "Whirlwind");
    EXPECT_EQ(button->frame_p->texture(), "Whirlwind");
    EXPECT_TRUE(effect->IsPlaying());

    ASSERT_TRUE(skill.ConjureSkill());
    EXPECT_FALSE(effect->IsPlaying());
    // dt is added to the time already counted, and the label shows the rest of the 10 s rounded to
    // a whole number. After 7.4 s, 2.6 s remain and show "3"; after 9.9 s the remaining 0.1 s
    // shows "0" although the skill still refuses a cast.
    struct Step { float dt; bool cast_again; const char* label; };
    const Step steps[] = {
        {0, true, "10"},   // at once, and casting again is refused
        {7.4f, true, "3"}, // 2.6 s left
        {0.1f, false, "2"}, // exactly 2.5 s left: halves go to the even neighbour
        {2.4f, true, "0"},
        {0.1f, false, ""},  // 10 s counted: ready
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        skill.Dologic(s.dt);
        if (s.cast_again) {
            // The label is read after this refused cast, so a refusal that restarted the countdown
            // would show up as "10".
            EXPECT_FALSE(skill.ConjureSkill());
        }
        button->UpdateCdLabel();
        EXPECT_EQ(button->cd_label->Text(), s.label);
    }
    EXPECT_EQ(skill.skill_use_state, SkillUseState::Ready);
    // The counter goes back to zero with the ready state, so the next cool-down counts its full
    // length.
    EXPECT_FLOAT_EQ(skill.cur_cd_time, 0);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(skill.ConjureSkill());
}

TEST(SkillBaseTest, AnUnknownNameMakesAPlainSkillThatCoolsDownAndNeverSwitchesTheFireState) {
    testing_support::ExpectLogError logged_error("SkillController create error, type:Jump");
    AvatarOptions o;
    o.make_player = false;
    o.skill_list = {"Jump", "null"};
    // The player isn't made yet, so that the log capture below is in place when StartPlayer
    // creates the skills.
    AvatarWorld w(o);
    engine::LogCapture log;
    w.StartPlayer();
    int lines = 0;
    // Each matching line adds one, which proves that the error is logged once and not merely that
    // it occurs.
    for (const auto& l : log.Lines()) lines += l.text.find("SkillController create error, type:Jump") != std::string::npos;
    EXPECT_EQ(lines, 1);
    ASSERT_EQ(w.player->skill_set.count("Jump"), 1u);
    SkillController* jump = w.player->skill_set["Jump"].get();
    const PlayerStateType before = w.player->FireStateType();
    w.player->ConjureSkill(0);
    // The cast is accepted and the cool-down runs as for any skill; only the switch of the fire
    // state is absent.
    EXPECT_EQ(jump->skill_use_state, SkillUseState::Saving);
    w.Tick();
    EXPECT_EQ(w.player->FireStateType(), before);
}

TEST(SkillBaseTest, TheKindsKeepTheirOwnAvatarAndLogAWrongOne) {
    testing_support::ExpectLogError logged_error("SkillWhirlwinController owner error.");
    testing_support::ExpectLogError logged_error_2("SkillEnchantController owner error.");
    testing_support::ExpectLogError logged_error_3("SkillBaseballRobotController owner error.");
    struct Case { const char* name; const char* error; };
    const Case cases[] = {
        {"Whirlwind", "SkillWhirlwinController owner error."},
        {"Enchant", "SkillEnchantController owner error."},
        {"BaseballRobot", "SkillBaseballRobotController owner error."},
    };
    AvatarOptions o;
    // None of the three skills belongs to the Cowboy, so a single avatar serves as the wrong owner
    // for all of them.
    o.type = AvatarType::Cowboy;
    AvatarWorld w(o);
    for (const Case& c : cases) {
        engine::LogCapture log;
        auto skill = SkillController::CreateSkillController(c.name);
        skill->Init(w.skill_records[c.name], w.player);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.name;
        // The cool-down belongs to the base skill and starts without a matching owner, so the cast
        // reports success while the fire state stays as it was.
        EXPECT_TRUE(skill->ConjureSkill()); // cast, nothing to switch
        EXPECT_EQ(w.player->FireStateType(), PlayerStateType::IdleShoot);
    }
}

TEST(WhirlwindTest, DamageIsSpreadOverTheTicksAndATableWithoutLifeTimeDealsNothing) {
    // Init is given no owner below, which logs this error but doesn't stop the damage from being
    // worked out.
    testing_support::ExpectLogError logged_error("SkillWhirlwinController owner error.");
    struct Case { float damage, life, frequency, per_tick; };
    // Damage per tick is damage * frequency / life: 100 * 0.5 / 5 = 10 and 200 * 0.3 / 5 = 12. A
    // life of 0 must give 0 instead of a division by zero.
    const Case cases[] = {{100, 5, 0.5f, 10}, {200, 5, 0.3f, 12}, {100, 0, 0.5f, 0}};
    for (const Case& c : cases) {
        SkillData record;
        record.damage_val = c.damage;
        record.life_time = c.life;
        record.frequency_val = c.frequency;
        SkillWhirlwinController skill;
        skill.Init(&record, nullptr);
        EXPECT_FLOAT_EQ(skill.damage_val, c.per_tick);
    }
}

TEST(WhirlwindTest, EveryTickHitsEnemiesInRangeEvenBehindAWallButBoxesOnlyInTheOpen) {
    AvatarOptions o;
    // The values give a life of 5 s, 100 damage, a tick every 0.5 s and a radius of 4, so each
    // tick deals 10.
    o.skills["Whirlwind"] = {10, 5, 100, 100, 0.5f, 4};
    AvatarWorld w(o);
    const Vector3 at = w.player->transform->Position();
    RecordingEnemy* open = w.Enemy(at + Vector3(2, 0, 0));
    RecordingEnemy* behind_wall = w.Enemy(at + Vector3(-3, 0, 0));
    RecordingEnemy* far = w.Enemy(at + Vector3(0, 0, 4.5f));
    w.Wall(at + Vector3(-1.5f, 1, 0), {0.2f, 3, 3});
    WoodBoxController* box_open = w.Box(at + Vector3(0, 0, -2));
    // About 2.7 units away, well within the radius, so only the wall can spare this box.
    WoodBoxController* box_walled = w.Box(at + Vector3(-2.5f, 0, 1));
    w.Tick();
    const float box_hp = box_open->cur_hp;
    w.player->ConjureSkill(0);
    EXPECT_EQ(w.player->FireStateType(), PlayerStateType::Whirlwind);
    auto* human = dynamic_cast<HumanController*>(w.player);
    EXPECT_TRUE(human->whirlwind_obj->ActiveSelf());
    EXPECT_TRUE(human->chaisaw_obj->ActiveSelf());
    // Ticks fall at 0.5, 1, 1.5 and 2 s, making four hits; the cast itself deals none. The extra
    // 0.05 s keeps the fourth clear of frame rounding.
    w.Run(2.05f);
    EXPECT_EQ(open->hits.size(), 4u);
    for (float h : open->hits) EXPECT_FLOAT_EQ(h, 10);
    EXPECT_EQ(behind_wall->hits.size(), 4u);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_FLOAT_EQ(box_open->cur_hp, box_hp - 40);
    EXPECT_FLOAT_EQ(box_walled->cur_hp, box_hp);
    // The state ends after the life time, back to idle-shoot with the effects hidden.
    w.Run(3.1f);
    EXPECT_EQ(w.player->FireStateType(), PlayerStateType::IdleShoot);
    EXPECT_FALSE(human->whirlwind_obj->ActiveSelf());
    // Ten ticks in 5 s add up to the full 100 damage, and none follows once the state has ended.
    EXPECT_EQ(open->hits.size(), 10u);
}

TEST(EnchantTest, EachLevelCharmsOneMoreTypeOfTheList) {
    testing_support::ExpectLogError logged_error("SkillEnchantController owner error.");
    struct Case { int level; EnemyType type; bool allowed; };
    // The pairs sit on both sides of a level's limit: E_ZOMBIE is refused at level 1 and allowed
    // at 3. Level 40 is far above the others and still refuses E_FATCOOK, so a high level doesn't
    // open up all types.
    const Case cases[] = {
        {1, EnemyType::E_ZOMBIE_COMMIS, true}, {1, EnemyType::E_BOOMER_TIMER, true}, {1, EnemyType::E_ZOMBIE, false},
        {3, EnemyType::E_ZOMBIE, true},        {3, EnemyType::E_NURSE, true},        {3, EnemyType::E_BOOMER, false},
        {10, EnemyType::E_CLOWN_E, true},      {10, EnemyType::E_CROW, false},       {40, EnemyType::E_FATCOOK, false},
    };
    AvatarOptions o;
    o.make_player = false;
    AvatarWorld w(o);
    for (const Case& c : cases) {
        SkillData record;
        record.level = c.level;
        SkillEnchantController skill;
        skill.Init(&record, nullptr);
        EXPECT_EQ(skill.EnableEnchantMonst(c.type), c.allowed) << c.level << " " << static_cast<int>(c.type);
    }
}

// The Doctor at the origin facing +z, the camera behind him looking the same way.
struct DoctorShot {
    // Tests call EnchantFire directly instead of casting, so the constructor sets up what the shot
    // needs: the Doctor's pose, the visible gun, the view and the aim point.
    explicit DoctorShot(int level) : w([level] {
        AvatarOptions o;
        o.type = AvatarType::Doctor;
        o.skills["Enchant"].level = level;
        return o;
    }()) {
        doctor = dynamic_cast<DoctorController*>(w.player);
        w.camera->SetEnabled(false); // the test places the camera itself
        doctor->transform->SetPositionAndRotation(Vector3(0), engine::Quaternion(1, 0, 0, 0));
        doctor->ShowEnchantGun();
        w.view->transform->SetPosition({0, 1.5f, -4});
        w.view->transform->LookAt(Vector3(0, 1.5f, 10));
        // Far beyond the target at z 6 and the wall at z 3, so whatever stands between is what the
        // shot meets.
        w.aim->transform->SetPosition({0, 1.5f, 20});
    }
    int Lines() const {
        int n = 0;
        for (auto& o : w.world->Objects())
            if (o && o->name == "EnchantFireLine(Clone)") ++n;
        return n;
    }
    AvatarWorld w;
    DoctorController* doctor = nullptr;
};

TEST(EnchantTest, TheShotCharmsOnlyAnAllowedEnemyInFrontWithNothingNearerAndAlwaysDrawsItsLine) {
    // wall_z 0 means no wall. fail_line is expected only where the type is refused, as a shot
    // stopped by a wall never gets to judge the target.
    struct Case { const char* what; int level; EnemyType type; float wall_z; bool behind_too; int charms; bool fail_line; };
    const Case cases[] = {
        {"allowed type", 1, EnemyType::E_BOOMER_TIMER, 0, false, 1, false},
        {"type outside the level", 1, EnemyType::E_ZOMBIE, 0, false, 0, true},
        {"level 3 allows it", 3, EnemyType::E_ZOMBIE, 0, false, 1, false},
        {"a nearer wall", 1, EnemyType::E_BOOMER_TIMER, 3, false, 0, false},
        {"an enemy behind the Doctor as well", 1, EnemyType::E_BOOMER_TIMER, 0, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoctorShot s(c.level);
        RecordingEnemy* target = s.w.Enemy({0, 0, 6}, 100, c.type);
        // z -2.5 lies between the camera at -4 and the Doctor at 0. This enemy is in the camera's
        // line of sight but behind the gun, so it must neither be charmed nor shield the target.
        RecordingEnemy* behind = c.behind_too ? s.w.Enemy({0, 0, -2.5f}, 100, EnemyType::E_BOOMER_TIMER) : nullptr;
        if (c.wall_z > 0) s.w.Wall({0, 1, c.wall_z}, {3, 3, 0.2f});
        engine::LogCapture log;
        s.doctor->EnchantFire();
        EXPECT_EQ(target->charms, c.charms);
        if (behind) {
            EXPECT_EQ(behind->charms, 0);
        }
        EXPECT_EQ(log.Contains("Enchant monster:E_ZOMBIE failed."), c.fail_line);
        // The line is drawn whatever the outcome, including the blocked and the refused shot.
        EXPECT_EQ(s.Lines(), 1);
        bool effect = false;
        // The charm effect is attached to the charmed enemy itself, so it is looked for among the
        // target's children.
        for (engine::Transform* child : target->transform->Children()) effect |= child->game_object->name == "EnchantEff(Clone)";
        EXPECT_EQ(effect, c.charms == 1);
    }
}

TEST(EnchantTest, OnlyAnEnemyBehindTheDoctorIsNeverCharmedAndNoLineWhenTheAimIsAtTheMuzzle) {
    DoctorShot s(10);
    RecordingEnemy* behind = s.w.Enemy({0, 0, -2.5f}, 100, EnemyType::E_BOOMER_TIMER);
    // Aim and muzzle coincide, so the line would have no length or direction and none is drawn.
    s.w.aim->transform->SetPosition(s.doctor->enchant_gun_fire_ori->Position());
    engine::LogCapture log;
    s.doctor->EnchantFire();
    EXPECT_EQ(behind->charms, 0);
    // E_BOOMER_TIMER is a type that level 10 allows. The enemy is passed over for its position
    // alone, so no refusal is logged.
    EXPECT_FALSE(log.Contains("failed."));
    EXPECT_EQ(s.Lines(), 0);
}

} // namespace

namespace {

// A skill state left by any other switch (here the avatar's death) still runs its exit.
TEST(SkillStateTest, LeavingASkillStateAnyWayUndoesItsLockAndProps) {
    struct Case { AvatarType type; PlayerStateType state; };
    const Case cases[] = {{AvatarType::Human, PlayerStateType::Whirlwind},
                          {AvatarType::Doctor, PlayerStateType::Enchant},
                          {AvatarType::Mike, PlayerStateType::BaseballRobot},
                          {AvatarType::Cowboy, PlayerStateType::Scarecrow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AvatarName(c.type));
        AvatarOptions o;
        o.type = c.type;
        AvatarWorld w(o);
        w.player->ConjureSkill(0);
        w.Tick(3);
        ASSERT_EQ(w.player->FireStateType(), c.state);
        // Switches the state directly, long before the clip or life time is over, so the clean-up
        // can only come from the state's exit.
        w.player->SetFireState(w.player->DEAD_STATE);
        EXPECT_FALSE(w.player->is_limit_move);
        if (auto* doctor = dynamic_cast<DoctorController*>(w.player)) {
            EXPECT_FALSE(doctor->enchant_gun_obj->ActiveSelf());
        }
        if (auto* human = dynamic_cast<HumanController*>(w.player)) {
            EXPECT_FALSE(human->whirlwind_obj->ActiveSelf());
        }
        if (auto* mike = dynamic_cast<MikeController*>(w.player)) {
            ASSERT_TRUE(mike->cur_guardian_obj);
            // An inactive robot counts no life, so one left unactivated by an interrupted summon
            // would stand there for good.
            EXPECT_TRUE(mike->cur_guardian_obj->GetComponent<BaseballRobotController>()->is_active);
        }
        if (c.type == AvatarType::Cowboy) {
            ASSERT_TRUE(w.player->cur_guardian_obj);
            EXPECT_EQ(w.player->cur_guardian_obj->transform->Parent(), nullptr);
        }
    }
}

// The charm and the summons end at their share of the clip; the whirlwind after its life.
TEST(SkillStateTest, EachSkillStateEndsByItsOwnRule) {
    // still_at and over_at lie on either side of the expected end, both measured from the cast:
    // 0.95 * 1.2 = 1.14 s, 0.85 * 1.5 = 1.275 s, and 5 s for the whirlwind.
    struct Case { AvatarType type; float still_at, over_at; };
    const Case cases[] = {{AvatarType::Doctor, 1.05f, 1.25f},  // 95 % of 1.2 s
                          {AvatarType::Mike, 1.2f, 1.35f},     // 85 % of 1.5 s
                          {AvatarType::Cowboy, 1.2f, 1.35f},
                          {AvatarType::Human, 4.9f, 5.1f}};    // life time 5 s
    for (const Case& c : cases) {
        SCOPED_TRACE(AvatarName(c.type));
        AvatarOptions o;
        o.type = c.type;
        AvatarWorld w(o);
        w.player->ConjureSkill(0);
        const PlayerStateType state = w.player->FireStateType();
        // Makes sure the cast really switched the state; otherwise the checks below would compare
        // idle-shoot with itself.
        ASSERT_NE(state, PlayerStateType::IdleShoot);
        w.Run(c.still_at);
        EXPECT_EQ(w.player->FireStateType(), state);
        // Only the difference is run, because still_at has already passed.
        w.Run(c.over_at - c.still_at);
        EXPECT_NE(w.player->FireStateType(), state);
    }
}

} // namespace
