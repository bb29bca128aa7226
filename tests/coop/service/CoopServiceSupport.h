/*
 * Gives coop tests a polling wait, a scripted room client and a gtest fixture that runs the
 * screens in a game world. Everything runs on the test's thread: network events and frames advance
 * only while a wait's condition pumps a connection or ticks the world. The fixture starts the
 * servers first, points the game at them, then publishes a version file carrying the room server's
 * port, so all this must precede opening the hall. Peers log in to that same port and must be
 * pumped by their own calls or passed to TickUntil.
 */
#pragma once
// The coop screens against the loopback room server and the test game service, both started per
// test on 127.0.0.1: this process is one player going through "UICoopHall" and "UICoopRoom";
// the others are scripted peers, bare room clients that do what a test tells them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "coop/CoopMessages.h"
#include "coop/CoopTypes.h"
#include "coop/UICoopHallController.h"
#include "coop/UICoopRoomController.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "net/ZNetObject.h"
#include "scene/SceneTypes.h"
#include "scene/hud/GameMsgBoxController.h"
#include "tests/support/QuietProfile.h"
#include "tests/coop/service/LoopbackServers.h"
#include "tests/support/TestSupport.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UiTypes.h"

namespace coop_service {

// Waits on the real clock.
inline bool Eventually(const std::function<bool()>& done, double seconds = 10) {
    // The steady clock keeps the deadline unaffected by system time changes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition runs before the deadline check, so it is tried at least once even with zero
    // seconds, and it must do any pumping itself.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A bare room client on a script.
struct Peer {
    std::shared_ptr<ZNetObject> net = std::make_shared<ZNetObject>();
    std::map<int, int> room_events;  // count by id
    std::vector<ZNetEventData> messages;
    Peer() {
        // Only these ids are tallied; Count gives 0 for any other, however often it fires.
        for (int id : {2, 4, 9, 10, 12, 14, 18, 20, 25, 31, 32})
            net->AddEventListener(ZNetEventRoom(id), [this, id](const ZNetEventData& d) {
                // The listener writes through the captured this, which is why Peer can't be
                // copied.
                ++room_events[id];
                if (id == 25) messages.push_back(d);
            });
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        return Eventually([&] {
            net->Pump(0);
            return done();
        }, seconds);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    bool connected = false;
    // Call once per Peer: connected is never cleared, so a second call would not wait for a new
    // connection. The login request goes out only after the connection event.
    bool Login(int port, const std::string& name) {
        net->AddEventListener(ZNetEventSystem::CONNECTION, [this](const ZNetEventData&) { connected = true; });
        net->Connect("127.0.0.1", port);
        if (!PumpUntil([&] { return connected; })) return false;
        net->Send(LoginRequest(name));
        return PumpUntil([&] { return net->MyselfUser() != nullptr; });
    }
    int Count(ZNetEventRoom id) const {
        auto it = room_events.find(int(id));
        return it == room_events.end() ? 0 : it->second;
    }
    bool Create(const std::string& password, int group, const std::string& comment) {
        // Comparing with the earlier count stops an old join from passing for the new one: a peer
        // with one join behind it waits for the count to reach 2.
        const int before = Count(ZNetEventRoom::ROOM_JOIN);
        net->Send(CreateRoomRequest(name_or("peer") + "'s Room", password, group, 4, CreateRoomRequest::RoomType::limit,
                                    CreateRoomRequest::RoomSwitchMasterType::Auto, comment));
        // The event alone is not enough; the client must also have a current room.
        return PumpUntil([&] { return Count(ZNetEventRoom::ROOM_JOIN) > before; }) && net->CurRoom();
    }
    bool Join(int room, const std::string& password) {
        const int before = Count(ZNetEventRoom::ROOM_JOIN);
        net->Send(JoinRoomRequest(room, password));
        return PumpUntil([&] { return Count(ZNetEventRoom::ROOM_JOIN) > before; }) && net->CurRoom();
    }
    // The room card and the ready mark a real client publishes.
    void Publish(const std::string& nickname, bool ready = true) {
        // The card goes before the ready mark. With ready false only the card is sent, and a mark
        // published earlier stays.
        net->Send(SetUserVariableRequest(ZNetUserVarType::RoomState,
                                         coop_message::WriteRoomState({AvatarType::Human, nickname, 3, 1, true})));
        if (ready) net->Send(SetUserVariableRequest(ZNetUserVarType::RoomReady, coop_message::WriteRoomReady()));
    }

private:
    std::string name_or(const std::string& fallback) const {
        return net->MyselfUser() ? net->MyselfUser()->Name() : fallback;
    }
};

class CoopScreens : public ::testing::Test {
public:
    void SetUp() override {
        testing_support::FreshSaveDir("coop-screens");
        std::string error;
        ASSERT_TRUE(StartLoopbackServers(service, server, error)) << error;
        // Set after the start, since the service's address is known only then.
        engine::BuildSettings::Override("account_url", AccountUrl(*service));
        RegisterUiTypes();
        RegisterSceneTypes();
        RegisterCoopTypes();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        GameConfig::CheckGameConfig();
        profile = testing_support::CheckGameDataQuietly();
        profile->NickName = "Ann";
        // The connection state is static and outlives a test, so it is reset here and again in
        // TearDown.
        ZNetConnection::Disconnect();
        ZNetConnection::IsServer = false;
        Serve(VersionText(server->Port()));
    }
    void TearDown() override {
        // The world goes first, while the servers still run and the static state its objects may
        // use is intact.
        world.reset();
        ZNetConnection::Disconnect();
        ZNetConnection::IsServer = false;
        GameMsgBoxController::Instance(nullptr);
        server->Stop();
        service->Stop();
        engine::BuildSettings::ClearOverrides();
    }

    void Serve(const std::string& plain) { ServeVersionFile(*service, plain); }

    void Tick(int frames = 1) {
        // Fixed steps of game time, whatever the real clock says: 30 frames make about one second.
        for (int i = 0; i < frames; ++i) world->Tick(1.0f / 30.0f);
    }
    // Ticks (pumping the peers too) until `done` or 10 s of real time.
    bool TickUntil(const std::function<bool()>& done, std::vector<Peer*> peers = {}, double seconds = 10) {
        // At least one frame runs even if the condition already holds. With a 1 ms sleep per try,
        // 10 real seconds allow up to about 10000 frames, or some 333 seconds of game time.
        return Eventually([&] {
            Tick();
            for (Peer* p : peers) p->net->Pump(0);
            return done();
        }, seconds);
    }

    UICoopHallController* Hall() { return UICoopHallController::Instance(); }
    UICoopRoomController* Room() { return UICoopRoomController::Instance(); }
    std::string Scene() const { return world->ActiveSceneName(); }
    // The text of the shown message box, empty when none shows.
    std::string BoxText() const {
        GameMsgBoxController* box = GameMsgBoxController::Instance();
        if (!box || !box->game_object->ActiveInHierarchy() || !box->msg_content) return "";
        return box->msg_content->Text();
    }
    void PressBoxOk() {
        GameMsgBoxController* box = GameMsgBoxController::Instance();
        // A failed assert leaves only this helper; the calling test goes on unless it checks for
        // the failure.
        ASSERT_NE(box, nullptr);
        ZUIEvent e;
        e.eventType = ZUIButtonClick::CommandClick;
        box->OnOKButton(e);
    }
    static ZUIEvent Click(engine::Component* control = nullptr) {
        ZUIEvent e;
        e.eventType = ZUIButtonClick::CommandClick;
        // The event carries the ZUIControl found on the same game object as the given component,
        // or null when none is given.
        e.control = control ? control->game_object->GetComponent<ZUIControl>() : nullptr;
        return e;
    }

    // Opens the hall and waits for its login.
    bool OpenHall() {
        if (!world->LoadScene("UICoopHall")) return false;
        // The controller may not exist in the first frames, so it is tested before its login flag.
        return TickUntil([&] { return Hall() && Hall()->logged_in; });
    }
    void ChooseBoss(int boss) {
        // Needs an open hall. An index outside the list, negative ones included, throws from at().
        auto* button = Hall()->coop_boss_item_list.at(size_t(boss))->boss_info.Get();
        Hall()->OnBossButton(Click(button));
    }

    std::unique_ptr<game_service::GameService> service;
    std::unique_ptr<room_server::RoomServer> server;
    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
};

} // namespace coop_service
