// Avatar positions between peers: the local avatar's sender publishes only what moved or turned,
// at most every 0.2 s; a teammate's interpolator glides through what it receives at one snapshot
// per 0.2 s whatever their spacing, and always ends on the newest.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "coop/CoopMessages.h"
#include "coop/NetworkTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/coop/CoopTestSupport.h"
#include "tests/support/VectorExpect.h"

using engine::Vector3;

namespace {

// Fixture for the tests below: coop game type, a joined recording connection, and a world stepped
// by hand. Senders are judged by what the recorder holds, replicas by where their object stands
// after a number of frames.
class TransformSyncTest : public CoopConfigTest {
protected:
    void SetUp() override {
        CoopConfigTest::SetUp();
        // The sender stays silent unless the game type is Coop, and GameData is a singleton, so
        // TearDown puts Normal back before the base class tears down.
        GameData::Instance()->cur_game_type = GamePlayType::Coop;
        net = coop_test::JoinedRecorder();
        ZNetConnection::Connection(net);
    }
    void TearDown() override {
        GameData::Instance()->cur_game_type = GamePlayType::Normal;
        CoopConfigTest::TearDown();
    }
    // Frames of 1/30 s; 0.02 s physics steps run inside them.
    void Frames(int n, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < n; ++i) world->Tick(dt);
    }
    // Rebuilds the list from the recorder on each call, so counts run from the start of the test
    // and a later check compares with an earlier count. Broadcasts that do not read as a trans
    // message are skipped.
    std::vector<NetworkTransform> Sent() const {
        std::vector<NetworkTransform> out;
        for (const BroadcastMessageRequest* r : net->Sent<BroadcastMessageRequest>())
            if (auto t = coop_message::ReadTrans(r->data)) out.push_back(NetworkTransform::FromTrans(*t));
        return out;
    }
    // The avatar starts at (1, 0, 2) with sending switched on. One frame has already run on
    // return, so a move made by the test counts as a change.
    NetworkTransformSender* Sender() {
        engine::GameObject* avatar = world->CreateObject("Avatar");
        avatar->transform->SetPosition({1, 0, 2});
        auto* sender = avatar->AddComponent<NetworkTransformSender>();
        sender->send = true;
        Frames(1); // first run: the snapshot to compare with
        return sender;
    }
    // A replica whose receiver has switched its interpolator on.
    NetworkTransformInterpolation* Replica(const Vector3& at = {0, 0, 0}) {
        // Run one frame before feeding this replica: an interpolator that is not running ignores
        // what it receives.
        engine::GameObject* mate = world->CreateObject("Mate");
        mate->transform->SetPosition(at);
        auto* interpolation = mate->AddComponent<NetworkTransformInterpolation>();
        mate->AddComponent<NetworkTransformReceiver>();
        return interpolation;
    }
    // The heading is in degrees about the vertical axis; pitch and roll stay zero and the time
    // stamp is left at its default.
    static NetworkTransform At(const Vector3& p, float heading = 0) { return NetworkTransform(p, {0, heading, 0}); }

    std::shared_ptr<ZNetRecorder> net;
};

TEST_F(TransformSyncTest, AStillAvatarSendsNothingNorDoesLookingUpOrDown) {
    NetworkTransformSender* sender = Sender();
    Frames(60);
    EXPECT_TRUE(Sent().empty()) << "two seconds standing still";
    // Pitch and roll are not the heading: the replicas would not show them.
    sender->transform->SetLocalEulerAngles({25, 0, 0});
    Frames(15);
    sender->transform->SetLocalEulerAngles({-40, 0, 12});
    Frames(15);
    EXPECT_TRUE(Sent().empty());
    // Only y changes here, from 0 to 30, while x and z keep their last values, so the message that
    // follows can come only from the heading.
    sender->transform->SetLocalEulerAngles({-40, 30, 12});
    // One frame is enough: the 0.2 s period ran out long ago while nothing was being sent.
    Frames(1);
    ASSERT_EQ(Sent().size(), 1u) << "a turn of the heading is sent";
    EXPECT_NEAR(Sent()[0].angleRotation.y, 30, 1e-3);
}

TEST_F(TransformSyncTest, AMovingAvatarSendsEveryPeriodAndAfterAStopResumesAtTheVeryNextStep) {
    NetworkTransformSender* sender = Sender();
    net->TimeManager().Synchronize(5000);
    // Walking for one second: a snapshot every 0.2 s, never more often.
    for (int i = 0; i < 30; ++i) {
        sender->transform->SetPosition(sender->transform->Position() + Vector3(0.05f, 0, 0));
        Frames(1);
    }
    const std::vector<NetworkTransform> walking = Sent();
    // One second holds five periods of 0.2 s; depending on where the first send falls, the fifth
    // may land just after the walk, hence four or five.
    EXPECT_GE(walking.size(), 4u);
    EXPECT_LE(walking.size(), 5u);
    ASSERT_FALSE(walking.empty());
    EXPECT_NEAR(walking.back().position.z, 2, 1e-4);
    EXPECT_GT(walking.back().position.x, walking.front().position.x);
    EXPECT_GT(walking.back().timeStamp, 0) << "stamped with the network time";
    EXPECT_EQ(walking.back().timeStamp, std::floor(walking.back().timeStamp)) << "whole ms";

    // Standing: the last position goes out when due, then the first unchanged test stops it.
    Frames(8);
    // Counted after 8 frames, about 0.27 s. That is longer than one period, so the final position
    // of the walk is already included and any later increase would be a needless send.
    const size_t stopped = Sent().size();
    Frames(30);
    EXPECT_EQ(Sent().size(), stopped);
    // The clock kept running: the next physics step after a move sends.
    sender->transform->SetPosition(sender->transform->Position() + Vector3(0, 0, 1));
    // Exactly one physics step. A sender that began a new 0.2 s wait at the moment of the move
    // would still be silent here.
    world->Tick(engine::Time::FixedDeltaTime());
    ASSERT_EQ(Sent().size(), stopped + 1);
    EXPECT_NEAR(Sent().back().position.z, 3, 1e-4);

    // Switched off, or in a game that is not coop, nothing goes out.
    sender->StopSendTransform();
    // A real move, so the silence over the next half second comes from the switch and not from
    // standing still.
    sender->transform->SetPosition({9, 0, 9});
    Frames(15);
    EXPECT_EQ(Sent().size(), stopped + 1);
    sender->StartSendTransform();
    // Set before another frame runs. The avatar still stands at (9, 0, 9), away from the last
    // position sent, so only the game type holds the message back.
    GameData::Instance()->cur_game_type = GamePlayType::Normal;
    Frames(15);
    EXPECT_EQ(Sent().size(), stopped + 1);
}

TEST_F(TransformSyncTest, TheForcedSnapshotGoesOutWhenDueEvenStandingStill) {
    NetworkTransformSender* sender = Sender();
    sender->SetPlayerDataChanged();
    // With the frame run in Sender() this makes 4/30 s, about 0.13 s, still inside the period; the
    // six frames after it bring the total to 0.33 s.
    Frames(3);
    EXPECT_TRUE(Sent().empty()) << "not before the period";
    Frames(6);
    EXPECT_EQ(Sent().size(), 1u);
    // Five more periods: the request is used up by the send it caused.
    Frames(30);
    EXPECT_EQ(Sent().size(), 1u) << "once";
}

TEST_F(TransformSyncTest, TheArrayFormRoundsTheTimeToTheNearestMsHalvesToEven) {
    // Ties tell the rounding modes apart: half away from zero would turn 1234.5 into 1235 and 0.5
    // into 1. The last case needs more than 32 bits and is still exact in a double.
    const struct { double t; int64_t wire; } cases[] = {
        {1234.5, 1234}, {1235.5, 1236}, {1234.49, 1234}, {1234.51, 1235}, {0.5, 0}, {0, 0}, {1.7e12 + 0.5, 1700000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        NetworkTransform t({1.5f, -2, 3}, {10, 20, 30}, c.t);
        const NetDataArray a = t.ToNetDataArray();
        // Layout: position in 0 to 2, angles in 3 to 5, time in 6 as a long.
        ASSERT_EQ(a.Size(), 7);
        EXPECT_EQ(a.GetLong(6), c.wire);
        const std::optional<NetworkTransform> back = NetworkTransform::FromNetDataArray(a);
        ASSERT_TRUE(back);
        testing_support::ExpectNear(back->position, Vector3(1.5f, -2, 3), 0);
        testing_support::ExpectNear(back->angleRotation, Vector3(10, 20, 30), 0);
        // Compared with the rounded value, not c.t: the fraction of a millisecond does not survive
        // the trip.
        EXPECT_EQ(back->timeStamp, static_cast<double>(c.wire));
    }
    // What the message writer sends reads back the same way.
    const NetDataObject m = coop_message::WriteTrans({{1, 2, 3}, {4, 5, 6}, 77});
    const auto t = NetworkTransform::FromNetDataArray(*m.GetDataArray("trans"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->timeStamp, 77);
    // Only the heading is kept: (4, 5, 6) becomes (0, 5, 0).
    testing_support::ExpectNear(t->AngleRotationFPS(), Vector3(0, 5, 0), 0);
}

TEST_F(TransformSyncTest, AMalformedSnapshotIsRefused) {
    // Declared first so that it is in place when the refusals below write their log lines.
    testing_support::ExpectLogError refused("coop message trans dropped");
    NetDataArray short_one;
    // Six numbers, one short of the seven needed: the time is absent.
    for (int i = 0; i < 6; ++i) short_one.AddFloat(1);
    EXPECT_FALSE(NetworkTransform::FromNetDataArray(short_one));
    // A well-formed array of finite zeros. It is accepted at the end, which shows that the reader
    // does not simply refuse everything.
    NetDataArray not_finite = NetworkTransform({0, 0, 0}, {0, 0, 0}).ToNetDataArray();
    NetDataArray bad;
    // The length and the other six elements are in order, so the NaN in x alone must cause the
    // refusal.
    bad.AddFloat(std::numeric_limits<float>::quiet_NaN());
    for (int i = 1; i < 6; ++i) bad.AddFloat(0);
    bad.AddLong(1);
    EXPECT_FALSE(NetworkTransform::FromNetDataArray(bad));
    EXPECT_TRUE(NetworkTransform::FromNetDataArray(not_finite));
}

TEST_F(TransformSyncTest, TheKeyedFormCarriesTheSameSnapshot) {
    NetDataObject o;
    NetworkTransform({1, 2, 3}, {4, 5, 6}, 1234.5).ToNetDataObject(o);
    auto back = NetworkTransform::FromNetDataObject(o);
    ASSERT_TRUE(back);
    testing_support::ExpectNear(back->position, Vector3(1, 2, 3), 1e-6f);
    // The keyed form rounds like the array form: the tie 1234.5 goes to the even 1234.
    EXPECT_EQ(back->timeStamp, 1234);
    NetDataObject inner, no_time;
    for (const char* k : {"x", "y", "z", "rx", "ry", "rz"}) inner.PutDouble(k, 1);
    no_time.PutDataObject("transform", inner);
    back = NetworkTransform::FromNetDataObject(no_time);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->timeStamp, 0) << "no \"t\": time 0";
    EXPECT_EQ(NetworkTransformInterpolation::BackTimeForPing(30), 350);
    EXPECT_EQ(NetworkTransformInterpolation::BackTimeForPing(150), 500);
    // In the first three cases the result exceeds the ping by 320, 350 and 301; at 5000 it falls
    // below the ping, so the back time does not follow a very long ping.
    EXPECT_EQ(NetworkTransformInterpolation::BackTimeForPing(1799), 2100);
    EXPECT_EQ(NetworkTransformInterpolation::BackTimeForPing(5000), 2300);
}

TEST_F(TransformSyncTest, OneSnapshotDoesNotMoveTheReplica) {
    // Placed away from the snapshot's position, so that a jump to it or a glide towards it would
    // show.
    NetworkTransformInterpolation* replica = Replica({5, 0, 5});
    Frames(1);
    replica->ReceivedTransform(At({10, 0, 0}, 90));
    Frames(30);
    testing_support::ExpectNear(replica->transform->Position(), Vector3(5, 0, 5), 1e-5f);
    testing_support::ExpectNear(replica->MoveDir(), Vector3(0), 0);
    EXPECT_EQ(replica->statesCount, 1);
}

TEST_F(TransformSyncTest, AfterAFirstSnapshotABurstOfFiveTakesOneSecondInLegsOfOneFifth) {
    NetworkTransformInterpolation* replica = Replica();
    Frames(1);
    replica->ReceivedTransform(At({0, 0, 0}, 0));
    // Six waypoints with the first one make five legs, 5 x 0.2 s = 1 s. The headings differ only
    // between the first two.
    for (int i = 1; i <= 5; ++i) replica->ReceivedTransform(At({float(i), 0, 0}, 90));
    const float dt = 0.05f;
    // Each 0.2 s leg takes the replica one unit along x.
    for (int step = 1; step <= 20; ++step) {
        world->Tick(dt);
        SCOPED_TRACE(step);
        // Four frames per leg. At step 7, for example, 0.35 / 0.2 = 1.75: three quarters of the
        // way through the second leg.
        EXPECT_NEAR(replica->transform->Position().x, step * dt / 0.2f, 1e-3f);
        // Step 20 is left out because the newest waypoint is reached there and no direction
        // remains.
        if (step < 20) testing_support::ExpectNear(replica->MoveDir(), Vector3(1, 0, 0), 1e-5f);
    }
    Frames(30);
    {
        SCOPED_TRACE("ends on the newest");
        testing_support::ExpectNear(replica->transform->Position(), Vector3(5, 0, 0), 1e-4f);
    }
    {
        SCOPED_TRACE("nothing left to travel");
        testing_support::ExpectNear(replica->MoveDir(), Vector3(0), 0);
    }
    // The waypoint it stands on stays in the list, as the start of the next leg.
    EXPECT_EQ(replica->m_stateList.size(), 1u);
    // Turning about the vertical axis only, to the newest heading.
    EXPECT_NEAR(replica->transform->EulerAngles().y, 90, 1e-2f);
    EXPECT_NEAR(replica->transform->EulerAngles().x, 0, 1e-3f);
}

TEST_F(TransformSyncTest, AFrameOverOneFifthEndsTheLegAndDropsTheExcess) {
    NetworkTransformInterpolation* replica = Replica();
    Frames(1);
    for (float x : {0.0f, 1.0f, 2.0f}) replica->ReceivedTransform(At({x, 0, 0}));
    // Carrying the extra 0.1 s over would put the replica at 1.5 instead of 1.
    world->Tick(0.3f);
    EXPECT_NEAR(replica->transform->Position().x, 1, 1e-4f) << "the leg ends at its waypoint";
    EXPECT_EQ(replica->m_fMoveCounter, 0);
    world->Tick(0.1f);
    // 0.1 s is half a leg, so 1.5; with the excess kept it would already be at 2.
    EXPECT_NEAR(replica->transform->Position().x, 1.5f, 1e-3f) << "the next leg starts from nothing";
}

TEST_F(TransformSyncTest, TheWaypointListHoldsFiftyAndTheReplicaStillEndsOnTheNewest) {
    NetworkTransformInterpolation* replica = Replica();
    Frames(1);
    engine::LogCapture log;
    for (int i = 0; i < 60; ++i) replica->ReceivedTransform(At({float(i), 0, 0}));
    EXPECT_EQ(replica->m_stateList.size(), NetworkTransformInterpolation::kMaxWaypoints);
    // 60 received less 50 held leaves 10 dropped, x = 0 to 9, with one warning for each.
    EXPECT_EQ(replica->m_stateList.front().position.x, 10) << "the oldest went";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 10);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the oldest dropped"));
    EXPECT_EQ(replica->statesCount, NetworkTransformInterpolation::kBuffered);
    EXPECT_EQ(replica->bufferedStates[0].position.x, 59) << "newest first";
    // The snapshot buffer is separate from the waypoint list and runs the other way: index 19 is
    // 59 - 19 = 40.
    EXPECT_EQ(replica->bufferedStates[19].position.x, 40);
    // The 50 waypoints make 49 legs, 9.8 s in all. The 12 s leave room for legs that take a
    // seventh frame because their excess is dropped.
    for (int i = 0; i < 12 * 30; ++i) world->Tick(1.0f / 30.0f);
    testing_support::ExpectNear(replica->transform->Position(), Vector3(59, 0, 0), 1e-4f);
}

TEST_F(TransformSyncTest, NothingMovesWhileStoppedOrWithoutAConnection) {
    NetworkTransformInterpolation* replica = Replica();
    Frames(1);
    replica->StopReceiving();
    for (float x : {0.0f, 4.0f}) replica->ReceivedTransform(At({x, 0, 0}));
    EXPECT_TRUE(replica->m_stateList.empty()) << "ignored while not running";
    replica->StartReceiving();
    // From here to the end of the test there is no current connection.
    ZNetConnection::Disconnect();
    engine::GameObject* lone = world->CreateObject("Lone");
    auto* offline = lone->AddComponent<NetworkTransformInterpolation>();
    // Started by hand, as this object has no receiver to do it; with two differing snapshots given
    // next, only the absent connection can keep it still.
    offline->StartReceiving();
    for (float x : {0.0f, 4.0f}) offline->ReceivedTransform(At({x, 0, 0}));
    Frames(30);
    {
        SCOPED_TRACE("without a connection nothing moves");
        testing_support::ExpectNear(lone->transform->Position(), Vector3(0), 0);
    }

    // A receiver without an interpolator places its object at once, heading only.
    engine::GameObject* bare = world->CreateObject("Bare");
    auto* receiver = bare->AddComponent<NetworkTransformReceiver>();
    // No frame runs between this call and the checks, so the placing happens inside the call.
    // Pitch 30 and roll 10 are discarded.
    receiver->ReceiveTransform(NetworkTransform({3, 1, 2}, {30, 45, 10}));
    testing_support::ExpectNear(bare->transform->Position(), Vector3(3, 1, 2), 1e-5f);
    testing_support::ExpectNear(bare->transform->LocalEulerAngles(), Vector3(0, 45, 0), 1e-3f);
}

} // namespace
