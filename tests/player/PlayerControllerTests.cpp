// The player actor: creation, registration, the frame under won and lost missions, the
// movement lock, pick-ups, skills and what it publishes in a coop game.
#include "tests/player/PlayerTestSupport.h"

#include "engine/core/Log.h"
#include "player/GameItemController.h"
#include "player/SkillController.h"
#include "tests/support/TestSupport.h"

using namespace player_test;

namespace {

TEST(PlayerCreationTest, MakesThirteenStatesStartsIdleAndRegistersWithAPlaceholderUser) {
    PlayerWorld w;
    PlayerController* p = w.StartPlayer();
    ASSERT_NE(p, nullptr);
    struct Slot { PlayerState* state; PlayerStateType type; bool interrupt; };
    // Each row ties a named pointer to its type and to whether it may be interrupted. Only the
    // idle, run, idle-shoot and after-shoot states may be.
    const Slot slots[] = {
        {p->IDLE_STATE, PlayerStateType::Idle, true},
        {p->RUN_STATE, PlayerStateType::Run, true},
        {p->IDLE_LOCK_STATE, PlayerStateType::IdleLock, false},
        {p->IDLE_SHOOT_STATE, PlayerStateType::IdleShoot, true},
        {p->SHOOT_STATE, PlayerStateType::Shoot, false},
        {p->AFTER_SHOOT_STATE, PlayerStateType::AfterShoot, true},
        {p->RELOAD_STATE, PlayerStateType::Reload, false},
        {p->SWITCH_WEAPON_STATE, PlayerStateType::SwitchWeapon, false},
        {p->GOTHIT_STATE, PlayerStateType::GotHit, false},
        {p->DEAD_STATE, PlayerStateType::Dead, false},
        {p->IDLE_SHOOT_LOCK_STATE, PlayerStateType::IdleShootLock, false},
        {p->SHIELD_BREAK_STATE, PlayerStateType::ShieldBreak, false},
        {p->CHAISAW_SKILL_STATE, PlayerStateType::ChaisawSkill, false},
    };
    // The rows alone would miss a state added without a row; the size check catches it.
    EXPECT_EQ(p->player_state_set.size(), 13u);
    for (const Slot& s : slots) {
        SCOPED_TRACE(PlayerStateTypeName(s.type));
        ASSERT_NE(s.state, nullptr);
        EXPECT_EQ(s.state->GetStateType(), s.type);
        EXPECT_EQ(s.state->EnableInterrupt(), s.interrupt);
        EXPECT_EQ(s.state->m_player, p);
        EXPECT_EQ(p->player_state_set.at(s.type), s.state);
    }
    EXPECT_EQ(w.Move(), PlayerStateType::Idle);
    EXPECT_EQ(w.Fire(), PlayerStateType::IdleShoot);
    EXPECT_TRUE(p->IsMyself());
    EXPECT_TRUE(p->spine) << "the spine bone is found under Bip01";

    // Registration.
    EXPECT_EQ(p->controller_type, ObjectController::ControllerType::Player);
    // Without a connected coop game the player goes by user 0 with an empty name, and that value
    // is also its key in Player_Set. With a connection the coop test below expects the network's
    // own user instead.
    EXPECT_EQ(p->znet_user, ZNetUser(0, ""));
    ASSERT_EQ(w.scene->Player_Set.count(ZNetUser(0, "")), 1u);
    EXPECT_EQ(w.scene->Player_Set.at(ZNetUser(0, "")), p);
    // A separately built id has to find the entry, so PlayerID works as a key by value. Avatar
    // type, avatar state, name and number must all match what the player registered; its damage
    // starts at 0.
    const PlayerID id(AvatarType::Human, w.avatar->avatar_state, "Tester", 0);
    EXPECT_EQ(p->player_id, id);
    ASSERT_EQ(w.scene->Player_damage_Set.count(id), 1u);
    EXPECT_EQ(w.scene->Player_damage_Set.at(id), 0.0f);

    // The avatar record set the HUD and, a frame later, the motor's speeds.
    EXPECT_FLOAT_EQ(w.scene->hud.exp, 0.25f);
    EXPECT_FLOAT_EQ(w.scene->hud.hp, 1.0f);
    EXPECT_EQ(w.input->Motor(), p->character_motor);
    EXPECT_FLOAT_EQ(p->character_motor->maxForwardSpeed, 1.5f);
    EXPECT_FLOAT_EQ(p->character_motor->maxSidewaysSpeed, 1.2f);
    EXPECT_FLOAT_EQ(p->character_motor->maxBackwardsSpeed, 0.75f);
    EXPECT_FLOAT_EQ(p->character_motor->maxVelocityChange, 3.0f);
    EXPECT_TRUE(w.scene->EnableControll());
}

TEST(PlayerCreationTest, StateSwitchesByTypeIgnoreTypesWithoutAnObject) {
    PlayerWorld w;
    PlayerController* p = w.StartPlayer();
    p->SetFireStateType(PlayerStateType::Whirlwind); // no object for it on this avatar
    EXPECT_EQ(w.Fire(), PlayerStateType::IdleShoot);
    p->SetFireStateType(PlayerStateType::GotHit);
    EXPECT_EQ(w.Fire(), PlayerStateType::GotHit);
    // The ignored Whirlwind request left no mark: the last state is the one held just before
    // GotHit.
    EXPECT_EQ(p->LastFireState(), p->IDLE_SHOOT_STATE);
    p->SetMoveStateType(PlayerStateType::IdleLock);
    EXPECT_EQ(w.Move(), PlayerStateType::IdleLock);
}

TEST(PlayerFrameTest, WonOrLostForcesIdleStopsTheMotorAndLetsAReloadFinish) {
    for (auto end : {GameSceneController::PlayingState::Win, GameSceneController::PlayingState::Lose}) {
        SCOPED_TRACE(static_cast<int>(end));
        PlayerWorld w;
        PlayerController* p = w.StartPlayer();
        w.GiveWeapon(0, 30, 10);
        w.input->moveY = 40; // stick pushed up
        w.Tick(10);
        ASSERT_EQ(w.Move(), PlayerStateType::Run);
        // The reload has to be under way before the mission ends, since the test is about
        // finishing one already begun and not about starting one afterwards.
        p->WeaponReload();
        ASSERT_EQ(w.Fire(), PlayerStateType::Reload);
        w.scene->GamePlayingState = end;
        w.Tick();
        EXPECT_EQ(w.Move(), PlayerStateType::Idle);
        // Taken after the first frame of the ended mission. The stick is still pushed up, so
        // standing still from here on comes from the ending and not from a lack of input.
        const Vector3 at = p->transform->Position();
        // 45 frames make 1.5 s, so a frame is 1/30 s. 85 % of 1.2 s is 1.02 s, about 31 frames,
        // which leaves some margin.
        w.Tick(45); // 1.5 s: the 1.2 s reload clip passes 85 %
        EXPECT_EQ(w.Move(), PlayerStateType::Idle);
        EXPECT_EQ(w.Fire(), PlayerStateType::IdleShoot);
        EXPECT_NEAR(glm::length(p->transform->Position() - at), 0, 1e-4f);
    }
}

TEST(PlayerFrameTest, WhirlwindFreezesTheMoveState) {
    PlayerWorld w;
    PlayerController* p = w.StartPlayer();
    // This avatar has no Whirlwind object of its own, so the test makes one and owns it. The
    // player is handed a raw pointer, so the object must live for as long as it is the fire state.
    auto whirl = PlayerState::Create(PlayerStateType::Whirlwind, p, false);
    p->SetFireState(whirl.get());
    w.input->moveY = 40;
    w.Tick(5);
    EXPECT_EQ(w.Move(), PlayerStateType::Idle);
    p->SetFireState(p->IDLE_SHOOT_STATE);
    // The stick has been up all along, so a single frame after the whirlwind ends is enough to
    // reach Run.
    w.Tick(1);
    EXPECT_EQ(w.Move(), PlayerStateType::Run);
}

TEST(PlayerFrameTest, ASecondLimitMoveReplacesTheFirstsRelease) {
    PlayerWorld w;
    PlayerController* p = w.StartPlayer();
    w.input->moveY = 40;
    p->StartLimitMove(1.0f);
    w.Tick(15); // 0.5 s
    // The first call would release at 1.0 s, this one at 1.5 s. The checks fall on either side of
    // the new time: 15 + 21 frames are 1.2 s, still locked, and 12 more are 1.6 s, free again.
    p->StartLimitMove(1.0f);
    const Vector3 at = p->transform->Position();
    w.Tick(21); // 1.2 s after the first call: the first release would have run
    EXPECT_TRUE(p->is_limit_move);
    EXPECT_NEAR(glm::length(p->transform->Position() - at), 0, 1e-4f) << "a locked avatar does not move";
    w.Tick(12); // 1.6 s: past the second call's second
    EXPECT_FALSE(p->is_limit_move);
    // The stick was held throughout, so the avatar moves off without new input once the lock is
    // gone.
    w.Tick(10);
    EXPECT_GT(glm::length(p->transform->Position() - at), 0.1f);
}

TEST(PlayerItemTest, PickUpsAddCashBulletsAndHealth) {
    struct Case {
        const char* what;
        ItemType type;
        float bullet_ratio;
        int cash_before;
        int cash_after;
        int bullets_added;
        float hp_after;
    };
    // Gold adds 500 and stops at 99999999, so 99999800 gains only 199. Bullets drop the fraction:
    // 30 x 0.55 is 16.5 and adds 16. Health adds 0.3 x 200 = 60 to the 50 set below. Every row
    // checks cash, bullets and health, so a pick-up that touched the wrong one would fail too.
    const Case cases[] = {
        {"gold", ItemType::Gold, 0.5f, 1000, 1500, 0, 50},
        {"gold at the cap", ItemType::Gold, 0.5f, 99999999, 99999999, 0, 50},
        {"gold near the cap", ItemType::Gold, 0.5f, 99999800, 99999999, 0, 50},
        {"bullets 30 x 0.5", ItemType::Bullet_PrimaryWeapon, 0.5f, 0, 0, 15, 50},
        {"bullets 30 x 0.55", ItemType::Bullet_PrimaryWeapon, 0.55f, 0, 0, 16, 50},
        {"health 0.3 of 200", ItemType::Hp, 0.5f, 0, 0, 0, 110},
        {"nothing", ItemType::None, 0.5f, 0, 0, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerWorld w;
        PlayerController* p = w.StartPlayer();
        ScriptedWeapon* gun = w.GiveWeapon(10, 100, 10);
        w.config->bullet_package_ratio = c.bullet_ratio;
        w.profile->total_cash = GameDataInt(c.cash_before);
        w.avatar->cur_hp = 50;
        auto* item = w.world->CreateObject("Item")->AddComponent<GameItemController>();
        item->item_type = c.type;
        p->OnGetItem(item);
        EXPECT_EQ(w.profile->total_cash.GetIntVal(), c.cash_after);
        EXPECT_EQ(gun->record.total_bullet_count, 100 + c.bullets_added);
        EXPECT_FLOAT_EQ(w.avatar->cur_hp, c.hp_after);
    }
}

TEST(PlayerItemTest, HealthNeverPassesTheCapacity) {
    PlayerWorld w;
    PlayerController* p = w.StartPlayer();
    w.avatar->cur_hp = 190;
    // 190 + 60 would be 250; it stops at the capacity of 200. The HUD takes a fraction, so full
    // health shows as 1.
    p->Recover(60);
    EXPECT_FLOAT_EQ(w.avatar->cur_hp, 200);
    EXPECT_FLOAT_EQ(w.scene->hud.hp, 1.0f);
}

// A skill that reports what it was asked.
class CountingSkill : public SkillController {
public:
    // Static because the skill objects come out of the registered factory and the tests hold no
    // pointer to them. The count therefore spans all instances and worlds and has to be reset
    // between uses.
    static inline int casts = 0;
    static inline bool succeed = true;
    bool ConjureSkill() override {
        ++casts;
        return succeed;
    }
};

class SkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        CountingSkill::casts = 0;
        CountingSkill::succeed = true;
        // Skills are made from their names some frames after the player starts, so the kind must
        // be registered before a test builds its world. TearDown removes it again, as the
        // registration is not tied to the fixture object.
        SkillController::Register("Scripted", [] { return std::make_unique<CountingSkill>(); });
    }
    void TearDown() override { SkillController::Unregister("Scripted"); }
};

TEST_F(SkillTest, TheSecondSlotCastsWhenTheFirstIsEmpty) {
    testing_support::ExpectLogError logged_error("SkillController create error, type:Missing");
    struct Case {
        std::vector<std::string> list;
        int index;
        int casts;
    };
    // The index counts places in the configured list, not skills made: "null" makes no skill but
    // keeps its place. An index outside the list, on either side, casts nothing.
    const Case cases[] = {
        {{"null", "Scripted"}, 1, 1}, // only one skill made, yet slot 1 is cast
        {{"null", "Scripted"}, 0, 0}, // the empty slot
        {{"Scripted", "null"}, 0, 1},
        {{"Scripted", "null"}, 2, 0}, // past the list
        {{"Scripted", "null"}, -1, 0},
        {{"Missing", "Scripted"}, 0, 0}, // a name no kind answers to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list[0] << "," << c.list[1] << " #" << c.index);
        WorldOptions o;
        o.skills = c.list;
        PlayerWorld w(o);
        PlayerController* p = w.StartPlayer();
        w.Tick(5); // the driver sets up the skills a few frames after the player exists
        // Checked in every row, so a count of 0 means that the slot was refused and not that the
        // skill was still missing.
        ASSERT_EQ(p->skill_set.count("Scripted"), 1u);
        CountingSkill::casts = 0;
        p->ConjureSkill(c.index);
        EXPECT_EQ(CountingSkill::casts, c.casts);
    }
}

TEST_F(SkillTest, RefusedWhileDeadOrLocked) {
    WorldOptions o;
    o.skills = {"null", "Scripted"};
    PlayerWorld w(o);
    PlayerController* p = w.StartPlayer();
    w.Tick(5);
    p->SetIdleLockState(true);
    EXPECT_FALSE(p->EnableControll());
    p->ConjureSkill(1);
    // The lock is lifted before the avatar dies, so the second refusal rests on the dead state
    // alone. Slot 1 with this list does cast in the test above, which gives the zero count its
    // meaning.
    p->SetIdleLockState(false);
    p->SetFireState(p->DEAD_STATE);
    p->ConjureSkill(1);
    EXPECT_EQ(CountingSkill::casts, 0);
    // Locking would otherwise replace both the move and the fire state; here Dead and Idle both
    // have to stay.
    p->SetIdleLockState(true); // changes nothing while dead
    EXPECT_EQ(w.Fire(), PlayerStateType::Dead);
    EXPECT_EQ(w.Move(), PlayerStateType::Idle);
}

// Every coop sender, in each of the three situations: only a coop game with a connection sends.
TEST_F(SkillTest, CoopSendsOnlyInACoopGameWithAConnection) {
    testing_support::ExpectLogError logged_error("Send Error, STATUS.kConnected:kReady");
    struct Mode { const char* what; bool coop, connection; bool sends; };
    const Mode modes[] = {
        {"single-player with a connection", false, true, false},
        {"coop without a connection", true, false, false},
        {"coop with a connection", true, true, true},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.what);
        WorldOptions o;
        o.coop = m.coop;
        o.connection = m.connection;
        o.skills = {"null", "Scripted"};
        o.weapon = "AK47";
        PlayerWorld w(o);
        PlayerController* p = w.StartPlayer();
        w.Tick(5);
        const auto vars = w.net.Sent<SetUserVariableRequest>();
        if (!m.sends) {
            // The same kinds of action as in the sending mode below, so the empty list shows that
            // the mode holds them back, not that there was nothing to publish.
            p->SetMoveState(p->RUN_STATE);
            p->SetFireState(p->GOTHIT_STATE);
            p->ConjureSkill(1);
            EXPECT_TRUE(w.net.sent.empty());
            EXPECT_EQ(p->znet_user, ZNetUser(0, ""));
            continue;
        }
        // Creation published nothing; the avatar record was the first thing sent.
        ASSERT_GE(vars.size(), 1u);
        EXPECT_EQ(vars[0]->type, ZNetUserVarType::AvatarData);
        const NetDataObject& a = vars[0]->data;
        // Compares the whole list, so the order of the keys counts as well as their names, and an
        // additional key fails.
        EXPECT_EQ(a.GetKeys(), (std::vector<std::string>{"nickName", "avatarType", "hpLv", "armorLv", "dmgLv",
                                                         "avatarLv", "weapon", "skill0", "skill1"}));
        EXPECT_EQ(a.GetUtfString("nickName"), "Tester");
        EXPECT_EQ(a.GetShort("avatarType"), 0);
        EXPECT_EQ(a.GetShort("avatarLv"), 1);
        EXPECT_EQ(a.GetUtfString("weapon"), "AK47");
        EXPECT_EQ(a.GetUtfString("skill0"), "null");
        EXPECT_EQ(a.GetUtfString("skill1"), "Scripted");
        EXPECT_EQ(p->znet_user, w.net.Myself());
        EXPECT_EQ(p->player_id.id, w.net.Myself().Id());

        // Drops what was sent during start-up, so the counts below cover only the four calls that
        // follow.
        w.net.sent.clear();
        p->SetMoveState(p->RUN_STATE);
        p->SetMoveState(p->RUN_STATE); // same type: no switch, no send
        p->SetFireState(p->GOTHIT_STATE);
        p->ConjureSkill(1);
        // Four calls give three requests: one for the move state, one for the fire state and one
        // for the skill. The repeated Run adds none.
        ASSERT_EQ(w.net.sent.size(), 3u);
        const auto sets = w.net.Sent<SetUserVariableRequest>();
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[0]->type, ZNetUserVarType::PlayerMoveState);
        // A state travels as its number: 2 for Run here and 8 for GotHit below.
        EXPECT_EQ(sets[0]->data.GetShort("data"), 2);
        EXPECT_EQ(sets[1]->type, ZNetUserVarType::PlayerFireState);
        EXPECT_EQ(sets[1]->data.GetShort("data"), 8);
        // A cast goes out as a broadcast message that carries the skill's name, while the states
        // are set as user variables.
        const auto casts = w.net.Sent<BroadcastMessageRequest>();
        ASSERT_EQ(casts.size(), 1u);
        EXPECT_EQ(casts[0]->data.GetUtfString("skill"), "Scripted");

        // A dropped connection sends nothing.
        w.net.sent.clear();
        // The move state does change here, from Run to Idle, so a request would be due if the
        // connection were up.
        w.net.connected = false;
        p->SetMoveState(p->IDLE_STATE);
        EXPECT_TRUE(w.net.sent.empty());
    }
}

TEST(NetSeamTest, SendIgnoresAMissingRequestAndRefusesWhenNotConnected) {
    testing_support::ExpectLogError logged_error("Send Error, STATUS.kConnected:kReady");
    ZNetRecorder net;
    net.Send(nullptr);
    EXPECT_TRUE(net.sent.empty());
    NetDataObject o;
    o.PutShort("data", 1);
    SetUserVariableRequest r(ZNetUserVarType::PlayerMoveState, o);
    net.connected = false;
    // The same request is sent twice, so the connection flag is the only difference. A final count
    // of 1 also shows that the refused one was not kept and delivered later.
    net.Send(&r);
    EXPECT_TRUE(net.sent.empty());
    net.connected = true;
    net.Send(&r);
    ASSERT_EQ(net.sent.size(), 1u);
}

} // namespace
