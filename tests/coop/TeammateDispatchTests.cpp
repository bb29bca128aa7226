// A scripted member's traffic through the receiver's checks to its teammate: nothing before its
// AvatarData, then its snapshots, state variables, health, combo and revival, in arrival order;
// our own echo never reaches a teammate.
#include "tests/coop/CoopTestSupport.h"
#include "tests/coop/TeammateTestSupport.h"
#include "tests/support/VectorExpect.h"

namespace {

using coop_message::Key;
using engine::Vector3;
using teammate_test::TeammateWorld;

// Plays the peer with id 1 in a room whose master is 2, while the member with id 3 is scripted by
// hand. The tests feed the dispatch directly through Message and Variable, so an event is handled
// inside the call that sends it and arrival order is simply call order.
class TeammateDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TeammateWorld>();
        net = coop_test::JoinedRecorder(2);
        ZNetConnection::Connection(net);
        member = coop_test::Member(net->CurRoom(), 3, "bea");
        dispatch = std::make_unique<CoopMessageDispatch>(net, w->hooks);
    }
    // The dispatch was built on the hooks that live inside the world, so it goes first and the
    // world after it.
    void TearDown() override {
        dispatch.reset();
        w.reset();
    }
    void Message(const NetDataObject& m, const ZNetUserPtr& from) {
        ZNetEventData d;
        d.Put("message", m);
        d.Put("user", from);
        dispatch->OnObjectMessage(d);
    }
    // The event names only the type and the user, not the value, so the value has to be stored on
    // the member before the dispatch is told to look at it.
    void Variable(ZNetUserVarType type, const NetDataObject& value) {
        member->SetVariable(type, value);
        ZNetEventData d;
        d.Put("key", int64_t(type));
        d.Put("user", member);
        dispatch->OnUserVarsUpdate(d);
    }
    PlayerCoopController* Mate() { return w->hooks.Mate(*member); }
    static NetDataObject Trans(const Vector3& p, float heading) { return coop_message::WriteTrans({p, {0, heading, 0}, 1}); }

    std::unique_ptr<TeammateWorld> w;
    std::shared_ptr<ZNetRecorder> net;
    ZNetUserPtr member;
    std::unique_ptr<CoopMessageDispatch> dispatch;
};

TEST_F(TeammateDispatch, AScriptedMembersTrafficDrivesItsTeammate) {
    Message(Trans({5, 0, 0}, 0), member);
    EXPECT_EQ(Mate(), nullptr) << "no AvatarData yet: the message is lost";

    coop_message::AvatarVar avatar = TeammateWorld::Var(AvatarType::Mike, 3, "AK47", "bea");
    // Stored without an update event, unlike Variable, so the teammate can only come from the
    // message that follows.
    member->SetVariable(ZNetUserVarType::AvatarData, coop_message::WriteAvatarData(avatar));
    // The first message after the variable makes the teammate and is handled.
    Message(Trans({0, 0, 0}, 0), member);
    ASSERT_NE(Mate(), nullptr);
    PlayerCoopController* m = Mate();
    EXPECT_EQ(m->game_object->name, "Mike_3(Clone)");
    EXPECT_EQ(m->player_id.id, 3);
    EXPECT_EQ(m->ui_teammate_bar->hp_bar_icon->texture(), "Mike_03_icon_s");
    EXPECT_EQ(m->ui_teammate_bar->label_name->Text(), "bea");
    w->Tick(3);
    // A count of one also shows that the early snapshot at x = 5 was dropped, not kept back until
    // the teammate existed.
    EXPECT_EQ(m->net_trans_interpolation->statesCount, 1);

    for (int i = 1; i <= 3; ++i) Message(Trans({float(i), 0, 0}, 0), member);
    Variable(ZNetUserVarType::PlayerMoveState, coop_message::WriteStateVar(int(PlayerStateType::Run)));
    Variable(ZNetUserVarType::PlayerFireState, coop_message::WriteStateVar(int(PlayerStateType::Shoot)));
    Variable(ZNetUserVarType::PlayerFireState, coop_message::WriteStateVar(int(PlayerStateType::Scarecrow)));
    EXPECT_EQ(m->MoveStateType(), PlayerStateType::Run);
    EXPECT_EQ(m->FireStateType(), PlayerStateType::Shoot) << "a skill type is not entered from the variable";
    w->Run(0.3f);
    EXPECT_EQ(m->ANI_MOVE_RUN, "Lower_body_Run04") << "facing north while gliding east: the run to the right";
    w->Run(0.4f);
    // The snapshots ran to x = 1, 2 and 3. After 0.3 s the teammate is still gliding, which the
    // run clip above needs, and by 0.7 s in total it has come to rest on the last one.
    testing_support::ExpectNear(m->transform->Position(), Vector3(3, 0, 0), 1e-3f);

    const float capacity = m->avatar_data->hp_capacity;
    Message(coop_message::WriteHp(Key::playerInjured, {capacity / 4, capacity}), member);
    EXPECT_NEAR(m->avatar_data->cur_hp, capacity / 4, 1e-3f);
    Message(coop_message::WriteComboBuff(3), member);
    EXPECT_EQ(m->cur_combo_limit, 40);
    Message(coop_message::WriteHp(Key::playerRecover, {capacity / 2, capacity}), member);
    // Half the capacity gives half of the bar's 85 units, 42.5.
    EXPECT_NEAR(m->ui_teammate_bar->hp_target_width, 85 / 2.0f, 1e-3f);
    Variable(ZNetUserVarType::PlayerFireState, coop_message::WriteStateVar(int(PlayerStateType::Dead)));
    EXPECT_EQ(m->FireStateType(), PlayerStateType::Dead);
    Message(coop_message::WriteHp(Key::playerRebirth, {capacity, capacity}), member);
    // Both halves of the body are reset: the fire state was Dead and the move state was still Run
    // from the variable sent earlier.
    EXPECT_EQ(m->FireStateType(), PlayerStateType::IdleShoot);
    EXPECT_EQ(m->MoveStateType(), PlayerStateType::Idle);

    // Our own broadcast coming back changes nothing.
    Message(coop_message::WriteHp(Key::playerInjured, {1, capacity}), net->CurRoom()->GetUserById(1));
    // The echo carried 1 point of health, so handling it would have shown here as a drop from full
    // capacity. The single entry below shows that no teammate was made for our own id either.
    EXPECT_NEAR(m->avatar_data->cur_hp, capacity, 1e-3f);
    EXPECT_EQ(w->hooks.mates.size(), 1u);
}

} // namespace
