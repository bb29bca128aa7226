// A coop match as the receiving client sees its teammates' weapons, until the match driver
// exists: the Depot arena, nine stand-in teammates each holding one replica kind made from the
// shipped templates, and a recording of what their members sent (fire states as user variables,
// the launchers' aim points as messages) delivered through the landed coop dispatch. Nobody's
// health changes on this client, while the shots, effects and projectiles show.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "coop/CoopMessageDispatch.h"
#include "coop/CoopMessages.h"
#include "coop/SceneCoopHooks.h"
#include "coop/ZNetConnection.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/core/Transform.h"
#include "net/ZNetObject.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/weapons/ReplicaTestSupport.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/M32Controller.h"
#include "weapons/PGMCoopProjectile.h"
#include "weapons/RPGController.h"
#include "weapons/IonCannonController.h"
#include "audio/ObjectPool.h"
#include "weapons/WeaponFactory.h"
#include "weapons/WeaponReplicas.h"

namespace {

using engine::Vector3;
using replica_test::StandInTeammate;

constexpr float kFrame = 1.0f / 30.0f;

// What the driver will do with the teammates' messages: the fire state drives the teammate's
// Shoot state, the aim points go to the launcher in the sender's hand (none for another kind).
class HarnessHooks : public SceneCoopHooks {
public:
    std::map<int, StandInTeammate*> mates;
    int dropped = 0;

    StandInTeammate* Mate(const ZNetUser& u) {
        auto it = mates.find(u.Id());
        return it == mates.end() ? nullptr : it->second;
    }
    bool HasTeammate(const ZNetUser& u) override { return Mate(u) != nullptr; }
    void OnFireState(const ZNetUser& u, int state) override {
        StandInTeammate* m = Mate(u);
        if (!m) return;
        if (state == int(PlayerStateType::Shoot)) m->BeginShoot();
        else m->EndShoot();
    }
    template <class Kind, class Arg>
    void Launch(const ZNetUser& u, const Arg& arg) {
        StandInTeammate* m = Mate(u);
        auto* kind = m ? dynamic_cast<Kind*>(m->CurWeapon()) : nullptr;
        if (!kind) {
            ++dropped;
            return;
        }
        kind->OnRemoteFire(m, arg);
    }
    void OnRpgFire(const ZNetUser& u, const Vector3& p) override { Launch<RPGCoopController>(u, p); }
    void OnIonFire(const ZNetUser& u, const Vector3& p) override { Launch<IonCannonCoopController>(u, p); }
    void OnPgmFire(const ZNetUser& u, const std::vector<Vector3>& p) override { Launch<PGMCoopController>(u, p); }
};

struct Member {
    int id;
    const char* weapon;
};
const Member kMembers[] = {{11, "AK47"},      {12, "Gatling"}, {13, "Winchester1200"},
                           {14, "Laser"},     {15, "IceGun"},  {16, "M32"},
                           {17, "RPG"},       {18, "IonCannon"}, {19, "PGM"}};

class ReplicaMatch : public ::testing::Test {
public:
    void SetUp() override {
        world = mission_test::OpenMissionWorld("replica-match");
        replica_test::RegisterTypes();
        enemy_target::RegisterTypes();
        ASSERT_TRUE(mission_test::QuestDepotSide(7));
        ASSERT_TRUE(world->LoadScene("Depot"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 60 && !scene->Inited(); ++i) world->Tick(kFrame);
        ASSERT_TRUE(scene->Inited());
        player = scene->player_controller;
        ASSERT_NE(player, nullptr);

        // The room: this client and the nine members, each with its AvatarData.
        GameData* profile = GameData::Instance();
        for (const auto& [name, row] : GameConfig::Instance()->WeaponConfig_Set)
            if (!profile->WeaponData_Set.Find(name)) profile->WeaponData_Set.Set(name, WeaponData::CreateDefault(row));
        net = std::make_shared<ZNetRecorder>(ZNetUser(1, "me", true));
        auto room = std::make_shared<ZNetRoom>(1, "room");
        room->Joined();
        room->AddUser(std::make_shared<ZNetUser>(1, "me", true));
        room->SetRoomMasterID(11);
        net->SetCurRoom(room);

        // The teammates stand in a row beside the player, facing its way, an enemy ahead of each.
        const engine::Transform* at = player->transform;
        for (size_t i = 0; i < std::size(kMembers); ++i) {
            const Member& m = kMembers[i];
            auto user = std::make_shared<ZNetUser>(m.id, std::string("member") + std::to_string(m.id));
            user->SetVariable(ZNetUserVarType::AvatarData,
                              coop_message::WriteAvatarData({user->Name(), AvatarType::Human, 1, 1, 1, 1, m.weapon, "null", "null"}));
            room->AddUser(user);
            users[m.id] = user;
            const float side = (static_cast<float>(i) - 4.0f) * 1.2f;
            const Vector3 spot = at->TransformPoint({side, 0, -1});
            StandInTeammate* mate = replica_test::MakeTeammate(*world, "Prefabs/AvatarModel/Human", spot, m.id);
            ASSERT_NE(mate, nullptr);
            mate->transform->SetRotation(at->Rotation());
            mate->znet_user = *user;
            WeaponController* replica = WeaponFactory::CreateWeaponCoop(m.weapon);
            ASSERT_NE(replica, nullptr) << m.weapon;
            mate->Hold(replica);
            hooks.mates[m.id] = mate;
        }
        // The shooting pose points a gun's muzzle a few degrees off the teammate's facing (the
        // member's aim turns the upper body): the enemy of a gun stands where its muzzle points,
        // 7 ahead; a launcher's 7 ahead of its teammate, where its member aims.
        for (auto& [id, mate] : hooks.mates) mate->BeginShoot();
        for (int i = 0; i < 30; ++i) world->Tick(kFrame);
        for (const Member& m : kMembers) {
            StandInTeammate* mate = hooks.mates[m.id];
            engine::Transform* muzzle = mate->CurWeapon()->transform->Find("fire_ori");
            if (!muzzle) muzzle = mate->CurWeapon()->transform->Find("Root/Rotate/fire_ori");
            ASSERT_NE(muzzle, nullptr) << m.weapon;
            const bool launcher = m.id >= 17;
            Vector3 spot = launcher ? mate->transform->TransformPoint({0, 0, 7}) : muzzle->Position() + muzzle->Forward() * 7.0f;
            spot.y = mate->transform->Position().y;
            targets[m.id] = enemy_target::Spawn(*world, spot, 500, std::string("E_") + m.weapon);
            // A broad one: the clips sway the muzzle by a few degrees from shot to shot.
            targets[m.id]->GetComponent<engine::BoxCollider>()->SetSize({2.4f, 2.4f, 0.8f});
            mate->EndShoot();
        }
        world->Tick(kFrame);
        world->Tick(kFrame);
        profile->cur_game_type = GamePlayType::Coop;
        ZNetConnection::SetConnection(net);
        dispatch = std::make_unique<CoopMessageDispatch>(net, hooks);
    }
    void TearDown() override {
        dispatch.reset();
        ZNetConnection::SetConnection(nullptr);
        mission_test::CloseMissionWorld(world);
    }

    void Send(int from, const NetDataObject& message) {
        ZNetEventData data;
        data.Put("message", message);
        data.Put("user", users[from]);
        dispatch->OnObjectMessage(data);
    }
    void FireState(int from, PlayerStateType state) {
        users[from]->SetVariable(ZNetUserVarType::PlayerFireState, coop_message::WriteStateVar(int(state)));
        ZNetEventData data;
        data.Put("user", users[from]);
        data.Put("key", static_cast<int64_t>(ZNetUserVarType::PlayerFireState));
        dispatch->OnUserVarsUpdate(data);
    }
    // A point on the enemy ahead of the member's teammate, `up` above its feet.
    Vector3 AimOf(int id, float up = 1.2f) const { return targets.at(id)->transform->Position() + Vector3(0, up, 0); }

    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    PlayerController* player = nullptr;
    std::shared_ptr<ZNetRecorder> net;
    std::map<int, ZNetUserPtr> users;
    std::map<int, EnemyController*> targets;
    HarnessHooks hooks;
    std::unique_ptr<CoopMessageDispatch> dispatch;
};

template <class T>
int Live(engine::World& world) {
    int n = 0;
    for (const auto& g : world.Objects())
        if (g && !g->IsDestroyPending() && g->GetComponent<T>() && g->ActiveInHierarchy()) ++n;
    return n;
}

int InUse(const engine::Handle<engine::GameObject>& pool) {
    auto* p = pool ? pool->GetComponent<ObjectPool>() : nullptr;
    return p ? p->CountInUse() : 0;
}

TEST_F(ReplicaMatch, RecordedMembersFireEveryKindAndNoHealthChangesHere) {
    // Health of everyone on this client before the recording plays.
    std::map<ObjectController*, float> hp;
    for (const auto& [id, e] : scene->Enemy_Set)
        if (auto* enemy = dynamic_cast<EnemyController*>(e)) hp[enemy] = enemy->enemy_data.cur_hp;
    const float player_hp = player->avatar_data->cur_hp;
    ASSERT_GE(hp.size(), std::size(kMembers));

    // The recording: every member goes into Shoot; the launchers' members send their points.
    struct Step {
        int frame;
        int from;
        std::function<void(ReplicaMatch&)> what;
    };
    std::vector<Step> steps;
    for (const Member& m : kMembers) {
        const int id = m.id;
        steps.push_back({1, id, [id](ReplicaMatch& t) { t.FireState(id, PlayerStateType::Shoot); }});
    }
    steps.push_back({5, 17, [](ReplicaMatch& t) { t.Send(17, coop_message::WritePoint(coop_message::Key::rpgFire, t.AimOf(17))); }});
    steps.push_back({5, 18, [](ReplicaMatch& t) { t.Send(18, coop_message::WritePoint(coop_message::Key::ionFire, t.AimOf(18))); }});
    steps.push_back({6, 19, [](ReplicaMatch& t) {
                         t.Send(19, *coop_message::WritePgmFire({t.AimOf(19, 1), t.AimOf(19, 0.5f), t.AimOf(19, 1.5f)}));
                     }});
    // A launcher message from a member whose hand holds a rifle: dropped.
    steps.push_back({7, 11, [](ReplicaMatch& t) { t.Send(11, coop_message::WritePoint(coop_message::Key::rpgFire, t.AimOf(11))); }});

    std::map<std::string, int> seen; // the most of each shown at once
    auto note = [&](const std::string& what, int n) { seen[what] = std::max(seen[what], n); };
    const int frames = 75;
    size_t next = 0;
    for (int f = 0; f <= frames; ++f) {
        while (next < steps.size() && steps[next].frame == f) steps[next++].what(*this);
        world->Tick(kFrame);
        note("tracer", InUse(scene->fire_line_pool));
        note("rifle case", InUse(scene->assault_cartridge_pool));
        note("shotgun case", InUse(scene->shotgun_cartridge_pool));
        note("grenade", Live<M32Projectile>(*world));
        note("rocket", Live<RPGProjectile>(*world) - Live<M32Projectile>(*world) - Live<IonProjectile>(*world));
        note("ion shell", Live<IonProjectile>(*world));
        note("missile", Live<PGMCoopProjectile>(*world));
        note("large blast", InUse(scene->boom_l_pool));
        note("medium blast", InUse(scene->boom_m_pool));
        note("ion blast", InUse(scene->boom_ion_pool));
        auto* laser = dynamic_cast<LasergunCoopController*>(hooks.mates[14]->CurWeapon());
        note("beam", laser && laser->laser_eff_root && laser->laser_eff_root->ActiveSelf());
        auto* rifle = dynamic_cast<AssaultRifleCoopController*>(hooks.mates[11]->CurWeapon());
        note("rifle flash", rifle ? InUse(rifle->fire_spark) : 0);
        auto* gatling = dynamic_cast<GatlingCoopController*>(hooks.mates[12]->CurWeapon());
        note("gatling flash", gatling ? InUse(gatling->fire_spark) : 0);
    }
    for (const Member& m : kMembers) FireState(m.id, PlayerStateType::IdleShoot);
    for (int f = 0; f < 60; ++f) world->Tick(kFrame);

    EXPECT_EQ(dispatch->handled, 4);
    EXPECT_EQ(hooks.dropped, 1) << "the rifle's member's rocket message";
    for (const char* what : {"tracer", "rifle case", "shotgun case", "grenade", "rocket", "ion shell", "large blast",
                             "medium blast", "ion blast", "beam", "rifle flash", "gatling flash"})
        EXPECT_GT(seen[what], 0) << what;
    EXPECT_EQ(seen["missile"], 3);
    // The gatling's member spun up and fired with sound; the laser's beam went with the stop.
    EXPECT_FALSE(hooks.mates[12]->sounds.empty());
    auto* laser = dynamic_cast<LasergunCoopController*>(hooks.mates[14]->CurWeapon());
    EXPECT_FALSE(laser->laser_eff_root->ActiveSelf());

    // Nobody's health moved, and the hits only entered the teammates in the enemies' hatred.
    for (const auto& [enemy, before] : hp) {
        auto* e = dynamic_cast<EnemyController*>(enemy);
        EXPECT_EQ(e->enemy_data.cur_hp, before) << e->game_object->name;
    }
    EXPECT_EQ(player->avatar_data->cur_hp, player_hp);
    for (int id : {11, 12, 13, 14, 17, 18, 19})
        EXPECT_TRUE(targets[id]->hate_set.count(hooks.mates[id])) << "the enemy ahead of " << id << " reacted";
    EXPECT_FALSE(targets[15]->hate_set.count(hooks.mates[15])) << "the ice gun hits nothing";
    // This client announced no damage: only hits above 0 are sent.
    for (const auto* r : net->Sent<BroadcastMessageRequest>())
        EXPECT_EQ(r->data.Get("enemyInjured"), nullptr);
}

} // namespace
