// The medicine launcher: a throw per Fire, the canister's heal 0.55 s later for the thrower at any
// distance and for friendly characters strictly inside its reach and in the open, its ring and
// its removal, and no heal for a dead player.
#include "tests/weapons/LauncherTestSupport.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "player/PlayerState.h"
#include "scene/NPCController.h"
#include "tests/support/TestSupport.h"
#include "weapons/MedicineController.h"

using namespace launcher_test;

namespace {

// Used as the record's damage value, which the canister hands out as healing. The player starts at
// 50 of 200, so even two heals end at 130 and the capacity can't hide a wrong sum.
constexpr float kHeal = 40;
constexpr float kRange = 5;

// Start builds a world with one player, one ring pool and a medicine weapon, Throw makes a
// canister and puts it at a known place, and Wait lets its delay run. Health, ring count and
// canister count are then read back from the world.
class MedicineTest : public ::testing::Test {
protected:
    // It may be called again within a test, as the loops over cases do, and sets health and clip
    // back each time. Without with_range the row's Ex_conf stays empty, so there is no healRange
    // to read.
    void Start(const player_test::WorldOptions& o = {}, bool with_range = true) {
        // The old world has to go before the new one is made. Its content root puts the previous
        // path back when destroyed, so if both existed at once the new world would save the old
        // overlay's path and then lose its own root.
        w.reset();
        w = std::make_unique<LauncherWorld>(o);
        // A canister that stays where it is made, so distances are exact.
        canister_path = w->content.Write("Canister", R"({"root": {"name": "Canister", "layer": 16,
            "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}}, {"type": "MedicineProjectile"}]}})");
        player = w->world.StartPlayer();
        ASSERT_NE(player, nullptr);
        w->MakePool(&GameSceneController::hp_add_ring_pool, "HpAddRingPool", "Prefabs/Effect/HpAddRing", 1, 3);
        player->avatar_data->hp_capacity = 200;
        player->avatar_data->cur_hp = 50;

        row = std::make_shared<WeaponConfig>();
        row->weapon_name = "Medicine";
        row->wType = WeaponType::Medicine;
        if (with_range) {
            row->Ex_conf.emplace();
            row->Ex_conf->Set("healRange", kRange);
        }
        record.config = row;
        record.weapon_name = "Medicine";
        record.weapon_type = WeaponType::Medicine;
        record.damage_val = kHeal;
        record.frequency_val = 0.5f;
        record.clip_capacity = 3;
        record.clip_bullet_count = 3;
        record.total_bullet_count = 10;
        engine::GameObject* g = w->world.world->CreateObject("MedicineModel");
        g->AddComponent<engine::Renderer>();
        weapon = g->AddComponent<MedicineController>();
        weapon->weapon_data = &record;
        weapon->Accessory = std::make_shared<std::vector<std::string>>(std::vector<std::string>{canister_path});
        weapon->render_obj = g;
    }

    // Fire and release at once; the canister moved to `at` (its centre then 0.5 higher).
    MedicineProjectile* Throw(const Vector3& at = {10, 0.5f, 10}) {
        // Far above the record's frequency value of 0.5, so a second throw only a few frames after
        // the first is not held back by the rate of fire.
        weapon->fire_interval = 9999;
        weapon->Fire(player, kFrame);
        // Fire only starts the throw and CheckHit releases the canister, so both are needed, in
        // this order.
        weapon->CheckHit(player);
        const auto all = engine::GameObject::FindObjectsOfType<MedicineProjectile>();
        // With several canisters in the world the last one found is taken as the one just thrown.
        // The result is null if nothing was thrown.
        MedicineProjectile* c = all.empty() ? nullptr : all.back();
        if (c) c->transform->SetPosition(at);
        return c;
    }
    NPCController* Npc(const Vector3& feet, float hp = 10) {
        engine::GameObject* g = w->world.world->CreateObject("Npc");
        g->transform->SetPosition(feet);
        auto* npc = g->AddComponent<NPCController>();
        npc->npc_data.hp_capacity = 100;
        npc->npc_data.cur_hp = hp;
        // NPC_Set is keyed by number, and the counter gives each character its own key so that a
        // second one doesn't replace the first.
        w->world.scene->NPC_Set[next_npc_++] = npc;
        return npc;
    }
    void Wall(const Vector3& at, const Vector3& size) {
        engine::GameObject* g = w->world.world->CreateObject("Wall");
        g->SetLayer(PhysicsLayer::WALL);
        g->transform->SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
    float Hp() const { return player->avatar_data->cur_hp; }
    // InUse gives -1 when there is no pool, so a pool that failed to load can't pass for one with
    // no ring showing.
    int Rings() const { return LauncherWorld::InUse(w->world.scene->hp_add_ring_pool); }
    static int Canisters() { return static_cast<int>(engine::GameObject::FindObjectsOfType<MedicineProjectile>().size()); }
    // The time is rounded to the nearest whole frame, because a float quotient just under a whole
    // number would lose a frame if it were cut off.
    void Wait(float seconds) { w->world.Tick(static_cast<int>(std::lround(seconds / kFrame))); }

    std::unique_ptr<LauncherWorld> w;
    std::string canister_path;
    PlayerController* player = nullptr;
    std::shared_ptr<WeaponConfig> row;
    WeaponData record;
    MedicineController* weapon = nullptr;
    int next_npc_ = 1;
};

// The second place is about 430 units from the player, far beyond the reach of 5, yet the result
// has to be the same: the thrower's heal doesn't depend on distance.
TEST_F(MedicineTest, TheThrowerIsHealedAfterTheDelayWhereverTheyStand) {
    struct Case { const char* name; Vector3 canister; };
    const Case cases[] = {
        {"beside the thrower", {1, 0.5f, 0}},
        {"off a ledge, far below", {300, -80, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // A handle can still be asked whether the canister is alive after it has been destroyed,
        // where the bare pointer would dangle.
        engine::Handle<MedicineProjectile> canister(Throw(c.canister));
        ASSERT_TRUE(canister.IsAlive());
        EXPECT_EQ(record.clip_bullet_count, 2);
        EXPECT_FALSE(weapon->fireable);
        EXPECT_EQ(canister->damage, kHeal);
        EXPECT_EQ(canister->explode_radius, kRange);
        // The checks bracket the delay of 0.55 s: nothing at 0.5 s, healed with a ring at 0.6 s,
        // and the canister gone by 0.8 s without a second heal.
        Wait(0.5f);
        EXPECT_EQ(Hp(), 50);
        EXPECT_EQ(Rings(), 0);
        Wait(0.1f);
        EXPECT_EQ(Hp(), 50 + kHeal);
        EXPECT_EQ(Rings(), 1);
        EXPECT_TRUE(canister.IsAlive());
        Wait(0.2f);
        EXPECT_FALSE(canister.IsAlive());
        EXPECT_EQ(Hp(), 50 + kHeal) << "it heals once";
    }
}

TEST_F(MedicineTest, FriendlyCharactersStrictlyInsideTheReachAndInTheOpen) {
    Start();
    // The canister's centre is (10, 1, 10); a character's centroid is its feet plus one up.
    NPCController* inside = Npc({14.9f, 0, 10});
    // The centroid lies exactly 5 units from the canister's centre, and the reach is strict, so
    // this character gets nothing, while the one at 4.9 is healed.
    NPCController* at_edge = Npc({10, 0, 10 + kRange});
    NPCController* behind_wall = Npc({7, 0, 10});
    NPCController* far_away = Npc({30, 0, 10});
    // 90 + 40 would be 130, so the heal has to stop at the capacity of 100.
    NPCController* nearly_full = Npc({10, 0, 8}, 90);
    // The wall fills x from 8.4 to 8.6, between the canister at 10 and the character at 7. That
    // one is only 3 units away, so only the wall can keep the heal from it.
    Wall({8.5f, 1, 10}, {0.2f, 4, 4});
    // Guards the test itself: if rounding moved the character off the exact edge, the strict
    // comparison would no longer be tested.
    ASSERT_EQ(engine::Vec::SqrMagnitude(at_edge->centroid() - Vector3(10, 1, 10)), kRange * kRange);
    w->world.Tick();
    Throw();
    Wait(0.6f);
    EXPECT_EQ(inside->npc_data.cur_hp, 10 + kHeal);
    EXPECT_EQ(at_edge->npc_data.cur_hp, 10);
    EXPECT_EQ(behind_wall->npc_data.cur_hp, 10);
    EXPECT_EQ(far_away->npc_data.cur_hp, 10);
    EXPECT_EQ(nearly_full->npc_data.cur_hp, 100) << "up to the capacity";
    EXPECT_EQ(Hp(), 50 + kHeal);
}

TEST_F(MedicineTest, TwoCanistersHealTwiceAndShowTwoRings) {
    Start();
    NPCController* npc = Npc({10, 0, 12});
    Throw();
    w->world.Tick(3);
    Throw();
    EXPECT_EQ(Canisters(), 2);
    // Counted from the second throw, so both delays have run out. The character ends at 10 + 80 =
    // 90, still under its capacity of 100, so both heals show in full.
    Wait(0.6f);
    EXPECT_EQ(Hp(), 50 + 2 * kHeal);
    EXPECT_EQ(npc->npc_data.cur_hp, 10 + 2 * kHeal);
    EXPECT_EQ(Rings(), 2);
    Wait(0.3f);
    EXPECT_EQ(Canisters(), 0);
}

TEST_F(MedicineTest, ADeadPlayerIsNotHealedNorAnnounced) {
    struct Case { bool dead; float hp_after; size_t recover_messages; };
    // The living player comes first to show that a heal does send a playerRecover message, which
    // gives the count of zero for the dead one its meaning.
    for (const Case& c : {Case{false, 50 + kHeal, 1}, Case{true, 0, 0}}) {
        SCOPED_TRACE(c.dead);
        Start({.coop = true, .connection = true});
        if (c.dead) {
            player->avatar_data->cur_hp = 0;
            player->SetFireState(player->DEAD_STATE);
            ASSERT_EQ(player->FireStateType(), PlayerStateType::Dead);
        }
        Throw();
        // Cleared after the throw, so what is counted below was sent while the canister waited and
        // healed.
        w->world.net.sent.clear();
        Wait(0.6f);
        EXPECT_EQ(Hp(), c.hp_after);
        size_t recovers = 0;
        for (const BroadcastMessageRequest* r : w->world.net.Sent<BroadcastMessageRequest>())
            recovers += r->data.ContainsKey("playerRecover");
        EXPECT_EQ(recovers, c.recover_messages);
        EXPECT_EQ(Rings(), 1) << "the ring shows either way";
    }
}

TEST_F(MedicineTest, NothingIsThrownWithoutACanisterInTheClipOrWithoutAFire) {
    Start();
    record.clip_bullet_count = 0;
    weapon->fire_interval = 9999;
    weapon->Fire(player, kFrame);
    EXPECT_FALSE(weapon->fireable);
    // A Fire refused for an empty clip leaves the interval as it was, so the refused attempt
    // doesn't start a new wait.
    EXPECT_EQ(weapon->fire_interval, 9999);
    weapon->CheckHit(player);
    EXPECT_EQ(Canisters(), 0);
    // A release without a Fire before it.
    record.clip_bullet_count = 3;
    weapon->CheckHit(player);
    EXPECT_EQ(Canisters(), 0);
    EXPECT_EQ(record.clip_bullet_count, 3);
}

TEST_F(MedicineTest, ARowWithoutAReachIsLoggedAndHealsOnlyTheThrower) {
    testing_support::ExpectLogError logged_error("weapon:Medicine has no healRange; its canister heals only th");
    // Opened before Start, so the error is caught whether it is logged while the weapon is set up
    // or at the throw.
    engine::LogCapture log;
    Start({}, false);
    // This character's centroid is exactly at the canister's centre, so being left out can't be a
    // matter of distance.
    NPCController* npc = Npc({10, 0, 10});
    Throw();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "healRange"));
    Wait(0.6f);
    EXPECT_EQ(Hp(), 50 + kHeal);
    EXPECT_EQ(npc->npc_data.cur_hp, 10);
}

TEST_F(MedicineTest, TheThrowLobsTheCanisterForwardsUpwardsAndSlightlyRight) {
    Start();
    const std::string lobbed = w->content.Write("Lobbed", R"({"root": {"name": "Lobbed", "layer": 16,
        "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}},
                       {"type": "Rigidbody", "fields": {"mass": 1, "use_gravity": false}}, {"type": "MedicineProjectile"}]}})");
    (*weapon->Accessory)[0] = lobbed;
    player->transform->SetRotation(engine::Quaternion{1, 0, 0, 0});
    weapon->Fire(player, kFrame);
    weapon->CheckHit(player);
    auto* body = engine::GameObject::FindObjectOfType<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // With no rotation the player faces along z, so the direction is 0.3 to the right for 1 up and
    // 1 forwards. The body has mass 1 and no gravity, so its velocity equals the impulse: about
    // 0.21, 0.69 and 0.69 of kThrowImpulse.
    const Vector3 expected = engine::Vec::Normalized(Vector3(0.3f, 1, 1)) * MedicineController::kThrowImpulse;
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-4);
    EXPECT_NEAR(body->Velocity().y, expected.y, 1e-4);
    EXPECT_NEAR(body->Velocity().z, expected.z, 1e-4);
}

} // namespace
