// The holder of the coop connection: its scene object, what it stores and forgets, and the shares
// that keep a connection alive for whoever still uses it.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/model/Model.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/coop/CoopTestSupport.h"

namespace {

using Holder = CoopConfigTest;

TEST_F(Holder, ReadingFirstMakesTheHolderAndHoldsNothing) {
    EXPECT_EQ(ZNetConnection::HolderInstance(), nullptr);
    EXPECT_EQ(ZNetConnection::Connection(), nullptr);
    ZNetConnection* holder = ZNetConnection::HolderInstance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->game_object->name, "ZNetConnection");
    EXPECT_FALSE(ZNetConnection::IsInitialized());
    ZNetConnection::Connection();
    EXPECT_EQ(ZNetConnection::HolderInstance(), holder) << "one holder";

    ZNetConnection::UnregisterSceneCallbacks();  // nothing held: nothing happens
    ZNetConnection::Disconnect();
    EXPECT_EQ(ZNetConnection::Connection(), nullptr);
}

TEST_F(Holder, IsInitializedNeverMakesTheHolder) {
    EXPECT_FALSE(ZNetConnection::IsInitialized());
    EXPECT_EQ(ZNetConnection::HolderInstance(), nullptr);
}

TEST_F(Holder, StoredConnectionIsSharedAndSurvivesLoads) {
    auto net = std::make_shared<ZNetRecorder>();
    ZNetConnection::Connection(net);
    ZNetConnection::IsServer = true;
    EXPECT_TRUE(ZNetConnection::IsInitialized());
    EXPECT_EQ(ZNetConnection::Connection(), net) << "the same object to every reader";

    engine::RegisterModelTypes();
    engine::RegisterPhysicsTypes();
    ASSERT_TRUE(world->LoadScene("PlayerTest"));
    ASSERT_NE(ZNetConnection::HolderInstance(), nullptr);
    EXPECT_NE(engine::GameObject::Find("ZNetConnection"), nullptr);
    EXPECT_EQ(ZNetConnection::Connection(), net);
    EXPECT_TRUE(ZNetConnection::IsServer);

    // A destroyed holder is made again on the next read.
    world->DestroyImmediate(ZNetConnection::HolderInstance()->game_object);
    EXPECT_EQ(ZNetConnection::HolderInstance(), nullptr);
    EXPECT_EQ(ZNetConnection::Connection(), net);
    EXPECT_NE(ZNetConnection::HolderInstance(), nullptr);
}

TEST_F(Holder, UnregisterEmptiesBothTablesAndDisconnectOnlyForgets) {
    auto net = std::make_shared<ZNetRecorder>();
    ZNetConnection::Connection(net);
    int calls = 0;
    net->AddEventListener(ZNetEventSystem::CONNECTION, [&](const ZNetEventData&) { ++calls; });
    net->AddEventListener(ZNetEventRoom::OBJECT_MESSAGE, [&](const ZNetEventData&) { ++calls; });
    ZNetConnection::UnregisterSceneCallbacks();
    EXPECT_EQ(net->Dispatcher().ListenerCount(), 0u);

    ZNetConnection::IsServer = true;
    ZNetConnection::Disconnect();
    EXPECT_FALSE(ZNetConnection::IsInitialized());
    EXPECT_TRUE(ZNetConnection::IsServer) << "left as it was";
    EXPECT_TRUE(net->sent.empty()) << "nothing sent";
    EXPECT_EQ(calls, 0) << "nothing raised";
}

TEST_F(Holder, AnActorsShareOutlivesDisconnect) {
    ZNetConnection::Connection(std::make_shared<ZNetRecorder>());
    const ZNetObjectPtr actor = ZNetConnection::Connection();  // as an enemy keeps it
    std::weak_ptr<ZNetObject> watch = actor;
    ZNetConnection::Disconnect();
    ASSERT_FALSE(watch.expired());
    actor->Send(LeaveRoomRequest());
    EXPECT_EQ(static_cast<ZNetRecorder&>(*actor).sent.size(), 1u);
}

// A listener that drops the last share while the pump runs: the pump keeps its object to the end.
TEST_F(Holder, DroppingTheLastShareInsideThePumpIsSafe) {
    auto net = std::make_shared<ZNetObject>();
    std::weak_ptr<ZNetObject> watch = net;
    ZNetConnection::Connection(std::move(net));
    int later = 0;
    ZNetConnection::Connection()->AddEventListener(ZNetEventSystem::CONNECTION_TIMEOUT, [](const ZNetEventData&) {
        ZNetConnection::UnregisterSceneCallbacks();
        ZNetConnection::Disconnect();
    });
    ZNetConnection::Connection()->AddEventListener(ZNetEventSystem::DISCONNECT, [&](const ZNetEventData&) { ++later; });
    ZNetConnection::Connection()->AddEventListener(ZNetEventSystem::CONNECTION_KILLED, [&](const ZNetEventData&) { ++later; });
    // Nothing listens on port 1 of loopback: the connect fails at once.
    ZNetConnection::Connection()->Connect("127.0.0.1", 1);
    for (int i = 0; i < 5000 && !watch.expired(); ++i) {
        if (ZNetObjectPtr held = ZNetConnection::Connection()) {
            ZNetObject* raw = held.get();
            held.reset();  // the holder's share is the only one while it pumps
            raw->Pump(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(watch.expired()) << "released once its pump returned";
    EXPECT_FALSE(ZNetConnection::IsInitialized());
}

} // namespace

namespace {

// A listener that throws fails alone: the rest of its chain runs and nothing leaves the pump.
TEST(ListenerFailure, StaysInsideTheDispatch) {
    auto net = std::make_shared<ZNetRecorder>();
    int after = 0;
    net->AddEventListener(ZNetEventSystem::CONNECTION, [](const ZNetEventData&) { throw std::runtime_error("listener broke"); });
    net->AddEventListener(ZNetEventSystem::CONNECTION, [&](const ZNetEventData&) { ++after; });
    testing_support::ExpectLogError logged("listener broke");
    EXPECT_NO_THROW(net->Dispatcher().DispatchEvent(1, uint16_t(ZNetEventSystem::CONNECTION), nullptr));
    EXPECT_EQ(after, 1);
}

} // namespace
