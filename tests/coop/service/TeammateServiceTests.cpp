// Two clients of one match on the loopback room server: each moves its own avatar and shows the
// other's as a teammate, made from the member's AvatarData and driven by its snapshots, state
// variables and messages as the match driver routes them. Both clients live in one world, each
// with its own connection, local avatar and teammate table.
#include "tests/coop/service/CoopServiceSupport.h"

#include "coop/CoopMessageDispatch.h"
#include "player/PlatformInputController.h"
#include "player/WeaponController.h"
#include "tests/coop/TeammateTestSupport.h"
#include "tests/support/VectorExpect.h"

namespace coop_service {
namespace {

using engine::Vector3;
using teammate_test::TeammateHooks;
using teammate_test::TeammateWorld;

// The shortest distance from a point to a path of straight legs.
float DistanceToPath(const Vector3& p, const std::vector<Vector3>& path) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vector3 a = path[i], b = path[i + 1], ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(p, a + ab * t));
    }
    if (path.size() == 1) best = glm::distance(p, path[0]);
    return best;
}

struct Client {
    Peer peer;
    TeammateHooks hooks;
    std::unique_ptr<CoopMessageDispatch> dispatch;
    PlayerController* local = nullptr;
    std::vector<Vector3> path;  // where the local avatar stood when it started, then each snapshot sent
    double last_stamp = 0;
    int sent = 0;               // broadcasts this client made
    int Id() const { return peer.net->Myself().Id(); }
    void Hold() const { ZNetConnection::Connection(peer.net); }
};

class TeammatesOnline : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(StartRoomServer(server, error)) << error;
        w = std::make_unique<TeammateWorld>();
        for (Client* c : {&a, &b}) {
            c->hooks.spawns = w->hooks.spawns;
            c->hooks.bar_root = w->hooks.bar_root;
            c->hooks.make_bar = teammate_test::HandBar;
        }
        ASSERT_TRUE(a.peer.Login(server->Port(), "ann"));
        ASSERT_TRUE(b.peer.Login(server->Port(), "bob"));
        ASSERT_TRUE(a.peer.Create("", 8001, "0"));
        ASSERT_TRUE(b.peer.Join(a.peer.net->CurRoom()->Id(), ""));
        ASSERT_TRUE(a.peer.PumpUntil([&] { return a.peer.net->CurRoom()->GetUserById(b.Id()) != nullptr; }));
        const struct { Client* c; AvatarType type; } avatars[] = {{&a, AvatarType::Human}, {&b, AvatarType::Swat}};
        for (const auto& [c, type] : avatars) {
            c->dispatch = std::make_unique<CoopMessageDispatch>(c->peer.net, c->hooks);
            c->dispatch->Register();
            AvatarData* record = w->profile->AvatarData_Set.Find(type)->get();
            record->primary_equipment = "AK47";
            c->Hold();
            c->local = AvatarFactory::CreateAvatar(type, w->hooks.spawns);
            ASSERT_NE(c->local, nullptr);
            // Moved by the test alone: its motor stays still.
            c->local->SetLimitMove(true);
        }
        ZNetConnection::Disconnect();
        // The members' fire button: one input both local avatars read, held by the test.
        w->scene->StopAllCoroutines();
        engine::GameObject* input = w->world->CreateObject("Input");
        input->SetActive(false);
        fire = input->AddComponent<PlatformInputController>();
        w->scene->input_controller = fire;
        // Each shows the other once the other's AvatarData has come.
        ASSERT_TRUE(Until([&] { return Mate(a, b) && Mate(b, a); }));
        for (Client* c : {&a, &b}) c->path.push_back(c->local->transform->Position());
    }
    void TearDown() override {
        w.reset();
        ZNetConnection::Disconnect();
        if (server) server->Stop();
    }

    // The teammate that `viewer` shows of `member`.
    static PlayerCoopController* Mate(const Client& viewer, const Client& member) {
        return viewer.hooks.Mate(ZNetUser(member.Id(), ""));
    }
    // Each client's connection is pumped with its own held, as its scene would.
    void Pump() {
        for (Client* c : {&a, &b}) {
            c->Hold();
            c->peer.net->Pump(teammate_test::kFrame);
        }
        ZNetConnection::Disconnect();
    }
    // One frame for both, then the real time it takes for what either sent to reach the other.
    void Frame() {
        w->Tick();
        for (Client* c : {&a, &b}) {
            auto* sender = c->local->GetComponent<NetworkTransformSender>();
            if (sender && sender->lastState.timeStamp != c->last_stamp) {
                c->last_stamp = sender->lastState.timeStamp;
                c->path.push_back(sender->lastState.position);
                ++c->sent;
            }
        }
        Delivered();
    }
    // Waits until every broadcast each client made has reached the other.
    void Delivered() {
        ASSERT_TRUE(Eventually([&] {
            Pump();
            return b.peer.Count(ZNetEventRoom::OBJECT_MESSAGE) >= a.sent &&
                   a.peer.Count(ZNetEventRoom::OBJECT_MESSAGE) >= b.sent;
        }, 5)) << "a broadcast never arrived";
    }
    // Frames until `done`, at most `frames`.
    bool Until(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    std::unique_ptr<room_server::RoomServer> server;
    std::unique_ptr<TeammateWorld> w;
    Client a, b;
    PlatformInputController* fire = nullptr;
};

TEST_F(TeammatesOnline, EachShowsTheOtherAlongItsPathShootingHurtDeadAndRevived) {
    ASSERT_NE(Mate(a, b), nullptr);
    EXPECT_EQ(Mate(b, a)->avatar_data->avatar_type, AvatarType::Human);
    EXPECT_EQ(Mate(a, b)->avatar_data->avatar_type, AvatarType::Swat);
    EXPECT_NE(Mate(b, a)->CurWeapon(), nullptr) << "the member's rifle, as a replica";

    // Both walk two legs of a corner at 2 units a second, each its own way.
    const float speed = 2;
    const float leg_travel = speed * NetworkTransformSender::sendingPeriod;
    for (int i = 0; i < 60; ++i) {
        const Vector3 a_step = i < 30 ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
        const Vector3 b_step = i < 30 ? Vector3(0, 0, -1) : Vector3(-1, 0, 0);
        a.local->transform->SetPosition(a.local->transform->Position() + a_step * speed * teammate_test::kFrame);
        b.local->transform->SetPosition(b.local->transform->Position() + b_step * speed * teammate_test::kFrame);
        Frame();
        for (auto [viewer, member] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            const Vector3 shown = Mate(*viewer, *member)->transform->Position();
            EXPECT_LT(DistanceToPath(shown, member->path), 1e-3f) << "on the member's recorded path, frame " << i;
            // Behind by what is still to be sent and the leg being glided, no more.
            EXPECT_LT(glm::distance(shown, member->local->transform->Position()), 2 * leg_travel + 0.15f) << i;
        }
    }
    EXPECT_GT(a.sent, 8);
    // Stopped: within one send and one leg each shows the other where it stands.
    for (int i = 0; i < 15; ++i) Frame();
    for (auto [viewer, member] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        PlayerCoopController* mate = Mate(*viewer, *member);
        testing_support::ExpectNear(mate->transform->Position(), member->local->transform->Position(), 1e-3f);
    }

    for (auto [viewer, member] : {std::pair{&b, &a}, std::pair{&a, &b}}) {
        SCOPED_TRACE(member == &a ? "ann seen by bob" : "bob seen by ann");
        PlayerCoopController* mate = Mate(*viewer, *member);
        PlayerController* own = member->local;
        // Shooting: the member holds fire; the teammate shoots with it.
        fire->is_primary_fire = true;
        ASSERT_TRUE(Until([&] { return own->FireStateType() == PlayerStateType::Shoot; }, 30));
        ASSERT_TRUE(Until([&] { return mate->FireStateType() == PlayerStateType::Shoot; }, 30));
        ASSERT_NE(mate->CurWeapon(), nullptr);
        for (int i = 0; i < 15; ++i) Frame();
        EXPECT_EQ(mate->FireStateType(), PlayerStateType::Shoot) << "for as long as the member fires";
        EXPECT_LT(mate->CurWeapon()->fire_interval, 1.0f) << "the replica fired";
        // Released: the member's own states carry it back to idle shooting.
        fire->is_primary_fire = false;
        ASSERT_TRUE(Until([&] { return mate->FireStateType() == PlayerStateType::IdleShoot; }, 90));

        // Hurt: the member's hp on the teammate's record and bar.
        const float capacity = own->avatar_data->hp_capacity;
        own->OnHit(capacity * 0.25f, nullptr, nullptr, own->centroid(), {0, 1, 0});
        ++member->sent;
        Delivered();
        EXPECT_NEAR(mate->avatar_data->cur_hp, own->avatar_data->cur_hp, 1e-3f);
        EXPECT_LT(mate->ui_teammate_bar->hp_target_width, 85);

        // Dead, and revived with the protection flash.
        own->OnHit(capacity * 10, nullptr, nullptr, own->centroid(), {0, 1, 0});
        member->sent += 2;  // the hurt and the death
        Delivered();
        ASSERT_TRUE(Until([&] { return mate->FireStateType() == PlayerStateType::Dead; }, 30));
        EXPECT_EQ(mate->avatar_data->cur_hp, 0);
        EXPECT_EQ(mate->ui_teammate_bar->hp_target_width, 0);
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(mate->FireStateType(), PlayerStateType::Dead) << "dead until the member is revived";
        own->Rebirth();
        ++member->sent;
        Delivered();
        ASSERT_TRUE(Until([&] { return mate->FireStateType() == PlayerStateType::IdleShoot; }, 30));
        EXPECT_EQ(mate->MoveStateType(), PlayerStateType::Idle);
        EXPECT_TRUE(mate->is_rebirth_buff);
        EXPECT_NEAR(mate->avatar_data->cur_hp, capacity, 1e-3f);
        EXPECT_NEAR(mate->ui_teammate_bar->hp_target_width, 85, 1e-3f);
    }
}

} // namespace
} // namespace coop_service
