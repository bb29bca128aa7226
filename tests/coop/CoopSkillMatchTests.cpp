// Recorded members cast each of the five skills in a coop match: their messages pass the
// receiver's checks to the teammates, whose skill replicas (driven here as the skill states drive
// them) make this device's enemies react and move their hatred, while the enemies' health moves
// only by the owners' own "enemyInjured" messages.
#include "tests/coop/CoopTestSupport.h"
#include "tests/coop/TeammateTestSupport.h"

#include "data/SkillData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "player/avatars/GuardianCoopControllers.h"
#include "player/avatars/SkillCoopControllers.h"

namespace {

using coop_message::Key;
using engine::Vector3;
using teammate_test::TeammateWorld;

// The match driver's routing as the stand-in gives it, plus what the teammates' skill states do
// with the replicas on a cast and on the scarecrow's trigger.
class SkillMatchHooks : public CoopMessageHooks {
public:
    explicit SkillMatchHooks(TeammateWorld& w) : w_(w) {}
    bool HasTeammate(const ZNetUser& u) override { return w_.hooks.HasTeammate(u); }
    bool CreateTeammate(const ZNetUser& u, const coop_message::AvatarVar& v) override {
        return w_.hooks.CreateTeammate(u, v);
    }
    bool EnemyRegistered(int id) override { return w_.scene->Enemy_Set.count(id) > 0; }
    void OnSkill(const ZNetUser& s, const std::string& skill) override {
        PlayerCoopController* mate = w_.hooks.Mate(s);
        if (!mate) return;
        w_.hooks.OnSkill(s, skill);
        SkillController* replica = mate->skill_set.count(skill) ? mate->skill_set[skill].get() : nullptr;
        if (!replica) return;
        if (skill == "Whirlwind") whirling.push_back(static_cast<SkillWhirlwinCoopController*>(replica));
        if (skill == "BaseballRobot") {
            coop_skill::SummonRobot(*mate, "Prefabs/Guardian/BaseballRobotCoop", replica);
            coop_skill::ActivateRobot(*mate);
        }
        if (skill == "Scarecrow") {
            coop_skill::SummonScarecrow(*mate, "Prefabs/Guardian/ScarecrowCoop", replica);
            coop_skill::ReleaseGuardian(*mate);
        }
        if (skill == "Grenade")
            coop_skill::ThrowGrenade(*mate, mate->transform, "Prefabs/Weapon/Projectile/HandGrenade", replica);
    }
    void OnSkillEvent(const ZNetUser& s, const std::string& event) override {
        PlayerCoopController* mate = w_.hooks.Mate(s);
        if (event != "ScarecrowTriger" || !mate || !mate->cur_guardian_obj) return;
        if (auto* crow = mate->cur_guardian_obj->GetComponent<ScarecrowCoopController>())
            crow->OnRemoteScarecrowTriger();
    }
    void OnEnemyInjured(const ZNetUser& s, const coop_message::EnemyHit& hit) override {
        auto it = w_.scene->Enemy_Set.find(hit.enemy_id);
        if (it != w_.scene->Enemy_Set.end())
            if (auto* e = dynamic_cast<EnemyController*>(it->second))
                e->OnHitRemote(hit.damage, w_.hooks.Mate(s), hit.frozen, hit.freeze_seconds);
    }
    // The whirlwind state's frame.
    void Frame(float dt) {
        for (auto* s : whirling) s->OnSkilllogic(dt);
    }
    std::vector<SkillWhirlwinCoopController*> whirling;

private:
    TeammateWorld& w_;
};

TEST(CoopSkillMatch, RecordedMembersCastTheFiveSkillsAndOnlyTheirMessagesMoveHealth) {
    TeammateWorld w;
    enemy_target::RegisterTypes();
    for (const char* s : {"Whirlwind", "Scarecrow", "Grenade", "BaseballRobot", "Enchant"}) {
        SkillData* r = w.profile->Skill_Avatar_Set.Find(s)->get();
        r->range_val = 6;
        r->frequency_val = 0.5f;
        r->life_time = 6;
        r->hp_capcity = 100;
    }
    auto net = coop_test::JoinedRecorder(2);
    ZNetConnection::Connection(net);
    SkillMatchHooks hooks(w);
    CoopMessageDispatch dispatch(net, hooks);
    auto message = [&](const NetDataObject& m, const ZNetUserPtr& from) {
        ZNetEventData d;
        d.Put("message", m);
        d.Put("user", from);
        dispatch.OnObjectMessage(d);
    };
    struct Member {
        AvatarType type;
        const char* skill;
        ZNetUserPtr user;
    };
    std::vector<Member> members = {{AvatarType::Human, "Whirlwind", nullptr},
                                   {AvatarType::Cowboy, "Scarecrow", nullptr},
                                   {AvatarType::Swat, "Grenade", nullptr},
                                   {AvatarType::Mike, "BaseballRobot", nullptr},
                                   {AvatarType::Doctor, "Enchant", nullptr}};
    // The members stand in a row; an enemy stands three ahead of each.
    std::vector<EnemyController*> enemies;
    for (size_t i = 0; i < members.size(); ++i) {
        Member& m = members[i];
        m.user = coop_test::Member(net->CurRoom(), static_cast<int>(3 + i), m.skill);
        coop_message::AvatarVar v = TeammateWorld::Var(m.type, 1, "AK47", m.skill);
        v.skill0 = m.skill;
        m.user->SetVariable(ZNetUserVarType::AvatarData, coop_message::WriteAvatarData(v));
        const Vector3 at(40.0f * static_cast<float>(i), 0, 0);
        message(coop_message::WriteTrans({at, {0, 0, 0}, 1}), m.user);
        PlayerCoopController* mate = w.hooks.Mate(*m.user);
        ASSERT_NE(mate, nullptr) << m.skill;
        mate->transform->SetPosition(at);
        mate->transform->SetEulerAngles({0, 0, 0});
        enemies.push_back(enemy_target::Spawn(*w.world, at + Vector3(0, 0, 3), 1000));
    }
    w.Tick(2);
    for (const Member& m : members) message(coop_message::WriteText(Key::skill, m.skill), m.user);
    for (int i = 0; i < 60; ++i) {
        hooks.Frame(teammate_test::kFrame);
        w.Tick();
    }
    message(coop_message::WriteText(Key::skillEvent, "ScarecrowTriger"), members[1].user);
    w.Run(0.5f);

    for (size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(members[i].skill);
        EXPECT_FLOAT_EQ(enemies[i]->enemy_data.cur_hp, 1000) << "no replica hurts";
    }
    // The whirlwind, the grenade's burst and the robot's balls entered their casters or guardians
    // in the hatred of the enemy before them; the scarecrow's taunt drew its enemy before it broke.
    PlayerCoopController* human = w.hooks.Mate(*members[0].user);
    PlayerCoopController* swat = w.hooks.Mate(*members[2].user);
    PlayerCoopController* mike = w.hooks.Mate(*members[3].user);
    EXPECT_TRUE(enemies[0]->hate_set.count(human));
    EXPECT_TRUE(enemies[2]->hate_set.count(swat));
    ASSERT_TRUE(mike->cur_guardian_obj);
    EXPECT_TRUE(enemies[3]->hate_set.count(mike->cur_guardian_obj->GetComponent<GuardianForceController>()));
    EXPECT_EQ(enemies[3]->target_player.Get(), nullptr) << "this client is not the master: targets come by message";
    EXPECT_EQ(enemies[4]->hate_set.size(), 0u) << "the Doctor's charm comes by its own messages";
    EXPECT_TRUE(enemies[1]->hate_set.empty()) << "the broken scarecrow left its enemy's hatred";
    EXPECT_EQ(w.scene->GuardianForce_Set.size(), 1u) << "only the robot still stands";
    // Nothing was announced from here: only damage above 0 is.
    auto damage_announced = [](const NetDataObject& o) {
        const auto key = coop_message::FirstKey(o);
        return key && (*key == Key::enemyInjured || *key == Key::enemyDead);
    };
    for (const auto* r : net->Sent<BroadcastMessageRequest>()) EXPECT_FALSE(damage_announced(r->data));
    for (const auto* r : net->Sent<ObjectMessageRequest>()) EXPECT_FALSE(damage_announced(r->data));
    // The owners' own messages carry the damage.
    coop_message::EnemyHit hit;
    hit.enemy_id = enemies[3]->enemy_id;
    hit.damage = 120;
    message(coop_message::WriteEnemyInjured(hit), members[3].user);
    EXPECT_FLOAT_EQ(enemies[3]->enemy_data.cur_hp, 880);
    ZNetConnection::Disconnect();
}

} // namespace
