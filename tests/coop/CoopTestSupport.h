#pragma once
// A world with the shipped configuration and a quiet profile, and the room model a peer sees:
// users with their variables, the room with its master.
#include <gtest/gtest.h>

#include <memory>

#include "coop/ZNetConnection.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/World.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"

class CoopConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshSaveDir("coop");
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        GameConfig::CheckGameConfig();
        testing_support::CheckGameDataQuietly();
        ZNetConnection::IsServer = false;
        ZNetConnection::Disconnect();
    }
    void TearDown() override {
        ZNetConnection::Disconnect();
        ZNetConnection::IsServer = false;
        world.reset();
    }
    std::unique_ptr<engine::World> world;
};

namespace coop_test {

// A member of the room as this peer's model holds it.
inline ZNetUserPtr Member(const ZNetRoomPtr& room, int id, const std::string& name) {
    auto user = std::make_shared<ZNetUser>(id, name);
    room->AddUser(user);
    return user;
}

// A recorder joined to room 1 with itself (id 1) as a member and `master` as master.
inline std::shared_ptr<ZNetRecorder> JoinedRecorder(int master = 2) {
    auto net = std::make_shared<ZNetRecorder>(ZNetUser(1, "me", true));
    auto room = std::make_shared<ZNetRoom>(1, "room");
    room->Joined();
    room->AddUser(std::make_shared<ZNetUser>(1, "me", true));
    room->SetRoomMasterID(master);
    net->SetCurRoom(room);
    return net;
}

} // namespace coop_test
