// Whole coop matches over the loopback room server: this process is one game client going from
// the hall through the room and the loading screen into the coop arena, through the match and
// its result, back to the shop; the three other members are scripted room clients that publish
// their avatars, report their hits and kills on what the master announces, and leave or drop out
// when the case says so.
#include "tests/coop/service/CoopServiceSupport.h"

#include <algorithm>

#include "coop/BossCoopMissionController.h"
#include "coop/CoopBossCfg.h"
#include "coop/GameSceneCoopController.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "frontend/AwardPanels.h"
#include "frontend/FrontendTypes.h"
#include "player/PlayerController.h"
#include "scene/SceneTypes.h"

namespace coop_service {
namespace {

using coop_message::Key;

// A member that kills what it is told of, as a teammate shooting would.
struct Shooter {
    Peer peer;
    size_t read = 0;
    float damage_each = 0;  // 0: only watches
    std::vector<Key> heard;
    std::vector<int> announced;  // the ids of the enemies and the boss announced, in order

    // Reads what came in; every announced enemy gets this member's hit and its kill.
    void Act() {
        peer.net->Pump(0);
        for (; read < peer.messages.size(); ++read) {
            const NetDataObject message = peer.messages[read].GetObject("message");
            const std::optional<Key> key = coop_message::FirstKey(message);
            if (!key) continue;
            heard.push_back(*key);
            if (*key != Key::spawnEnemy && *key != Key::spawnBoss) continue;
            const auto spawn = *key == Key::spawnEnemy ? coop_message::ReadSpawnEnemy(message) : coop_message::ReadSpawnBoss(message);
            if (!spawn) continue;
            announced.push_back(spawn->id);
            if (damage_each <= 0) continue;
            peer.net->Send(BroadcastMessageRequest(coop_message::WriteEnemyInjured({spawn->id, damage_each, false, 0})));
            peer.net->Send(BroadcastMessageRequest(coop_message::WriteEnemyDead({spawn->id, damage_each})));
        }
    }
    bool Heard(Key key) const { return std::find(heard.begin(), heard.end(), key) != heard.end(); }
};

class CoopMatch : public CoopScreens {
public:
    void SetUp() override {
        CoopScreens::SetUp();
        engine::BuildSettings::Override("platform", "android");
        engine::Random::InitState(0x5eed1234u);
        RegisterMissionSceneTypes();
        RegisterFrontendTypes();
        engine::Physics::ReloadLayerMatrix();
        profile->cur_quest_info.reset();
    }

    // Every member's avatar, so each peer can make the others' teammates.
    void PublishAvatar(Shooter& s, const std::string& name, AvatarType type) {
        s.peer.net->Send(SetUserVariableRequest(ZNetUserVarType::AvatarData,
                                                coop_message::WriteAvatarData({name, type, 1, 1, 1, 1, "AK47", "null", "null"})));
    }
    bool JoinAll(std::vector<Shooter*> members, int room_id) {
        const char* names[] = {"Bea", "Cid", "Dee"};
        const AvatarType types[] = {AvatarType::Swat, AvatarType::Doctor, AvatarType::Mike};
        for (size_t i = 0; i < members.size(); ++i) {
            Shooter& s = *members[i];
            if (!s.peer.Login(server->Port(), names[i])) return false;
            if (!s.peer.Join(room_id, engine::BuildSettings::Get("room_password"))) return false;
            s.peer.Publish(names[i]);
            avatars.push_back({&s, names[i], types[i]});
        }
        return true;
    }
    // Each member's own mission scene starting: its avatar published, which makes its teammate
    // here; true once this peer holds every one of them.
    bool MembersArrive(std::vector<Shooter*> members) {
        for (auto& [s, name, type] : avatars) PublishAvatar(*s, name, type);
        const size_t players = 1 + avatars.size();
        return Play([&] { return Driver()->Player_Set.size() == players; }, members, 10);
    }
    struct Avatar {
        Shooter* shooter;
        std::string name;
        AvatarType type;
    };
    std::vector<Avatar> avatars;
    // Ticks the game and lets the members act until `done`, within `seconds` of real time.
    bool Play(const std::function<bool()>& done, std::vector<Shooter*> members, double seconds = 60) {
        return Eventually([&] {
            Tick();
            for (Shooter* s : members) s->Act();
            return done();
        }, seconds);
    }
    GameSceneCoopController* Driver() const { return GameSceneCoopController::Instance(); }
    bool InMatch() const {
        GameSceneCoopController* d = Driver();
        return d && d->Inited();
    }
    // The result's OK, then the unlock panel or the conversion dialog if the match left one.
    bool BackToShop(std::vector<Shooter*> members) {
        GameSceneCoopController* d = Driver();
        if (!d) return false;
        d->OnRewardOkButton();
        if (AwardChangePanel* popup = AwardChangePanel::Instance()) {
            ZUIEvent ok;
            ok.eventType = ZUIButtonClick::CommandClick;
            popup->OnOKButton(ok);
        }
        return Play([&] { return profile->loading_to_scene == "UIShop"; }, members, 20);
    }
};

TEST_F(CoopMatch, FourPlayersFromTheHallToTheBossKillTheWinTheRewardsAndTheShop) {
    Shooter b, c, d;
    b.damage_each = 3000;  // the top: the boss's crystals are Bea's on this device
    c.damage_each = 0;
    d.damage_each = 0;
    ASSERT_TRUE(OpenHall());
    ChooseBoss(0);
    Hall()->OnCreateButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Room() != nullptr; }));
    ASSERT_TRUE(ZNetConnection::IsServer);
    ASSERT_TRUE(JoinAll({&b, &c, &d}, ZNetConnection::Connection()->CurRoom()->Id()));
    ASSERT_TRUE(TickUntil([&] { return Room()->start_button->game_object->ActiveSelf(); }, {&b.peer, &c.peer, &d.peer}));
    Room()->OnStartButton(Click());
    ASSERT_TRUE(Play([&] { return InMatch(); }, {&b, &c, &d})) << "the coop arena comes up: " << Scene();
    EXPECT_TRUE(Scene().ends_with("_Coop")) << Scene();
    ASSERT_TRUE(MembersArrive({&b, &c, &d})) << "three teammates";
    const int cash = profile->total_cash.GetIntVal();

    ASSERT_TRUE(Play([&] { return Driver() && Driver()->outcome != GameSceneCoopController::Outcome::Open; }, {&b, &c, &d}, 120));
    GameSceneCoopController* driver = Driver();
    ASSERT_EQ(driver->outcome, GameSceneCoopController::Outcome::Won);
    EXPECT_TRUE(driver->is_boss_dead) << "won by the boss's kill";
    EXPECT_EQ(driver->Player_Set.size(), 4u) << "three teammates";
    ASSERT_TRUE(Play([&] { return driver->reward_coop_panel->game_object->ActiveSelf(); }, {&b, &c, &d}));
    for (Shooter* s : {&b, &c, &d}) EXPECT_TRUE(s->Heard(Key::MissionWin)) << "every member hears the win";
    ASSERT_EQ(driver->reward_rows.size(), 4u);
    EXPECT_EQ(driver->reward_rows[0].nick_name, profile->NickName);
    EXPECT_EQ(driver->reward_rows[1].money_type, GameRewardCoop::RewardMoneyType::CRYSTAL) << "Bea dealt the most";
    EXPECT_GT(driver->reward_rows[1].damage, 0);
    EXPECT_EQ(driver->reward_coop_panel->rows.size(), 4u);
    EXPECT_GE(profile->total_cash.GetIntVal(), cash) << "the local share is paid";
    // The room is left and the connection dropped while the result stays up.
    ASSERT_TRUE(Play([&] { return !ZNetConnection::IsInitialized(); }, {&b, &c, &d}, 10));
    EXPECT_TRUE(b.peer.PumpUntil([&] { return b.peer.Count(ZNetEventRoom::USER_EXIT_ROOM) > 0; }));
    ASSERT_TRUE(BackToShop({&b, &c, &d}));
}

TEST_F(CoopMatch, TheMasterQuitsMidWaveAndThisPeerCarriesOnToTheWin) {
    Shooter a, c, d;
    ASSERT_TRUE(a.peer.Login(server->Port(), "Ada"));
    ASSERT_TRUE(a.peer.Create(engine::BuildSettings::Get("room_password"), 8001, "0"));
    a.peer.Publish("Ada");
    avatars.push_back({&a, "Ada", AvatarType::Human});
    const int room_id = a.peer.net->CurRoom()->Id();
    ASSERT_TRUE(OpenHall());
    ChooseBoss(0);
    Hall()->JoinRoomPrivate(room_id);
    // In the room once its screen has published the ready mark.
    ASSERT_TRUE(TickUntil([&] {
        const ZNetUserPtr mine = ZNetConnection::Connection()->MyselfUser();
        const ZNetUserPtr seen = mine && a.peer.net->CurRoom() ? a.peer.net->CurRoom()->GetUserById(mine->Id()) : nullptr;
        return Room() && seen && seen->ContainsVariable(ZNetUserVarType::RoomReady);
    }, {&a.peer}));
    EXPECT_FALSE(ZNetConnection::IsServer);
    ASSERT_TRUE(JoinAll({&c, &d}, room_id));
    // The master starts the match as the room screen would.
    a.peer.net->Send(SetRoomVariableRequest(ZNetRoomVarType::GameStarted,
                                            coop_message::WriteGameStarted({"Depot_Coop", 0, CoopBossType::E_FATCOOK})));
    a.peer.net->Send(RoomStartRequest());
    ASSERT_TRUE(Play([&] { return InMatch(); }, {&a, &c, &d})) << Scene();
    EXPECT_EQ(Scene(), "Depot_Coop");
    ASSERT_TRUE(MembersArrive({&a, &c, &d}));

    // Its first wave: two enemies announced, then it quits.
    const EnemyType kind = Driver()->mission_controller->GetMissionEnemyTypeList().front();
    for (int id : {0, 1})
        a.peer.net->Send(BroadcastMessageRequest(
            coop_message::WriteSpawnEnemy({kind, id, engine::Vector3(10, 0, 10), engine::Vector3(0)})));
    ASSERT_TRUE(Play([&] { return Driver()->Enemy_Set.size() == 2; }, {&c, &d}, 10));
    EXPECT_EQ(Driver()->GetCurEnemyIndex(), 2);
    // Cid shoots from now on, the old master's two first.
    Play([&] { return false; }, {&c, &d}, 0.2);
    c.damage_each = 2500;
    for (int id : {0, 1}) {
        c.peer.net->Send(BroadcastMessageRequest(coop_message::WriteEnemyInjured({id, 2500, false, 0})));
        c.peer.net->Send(BroadcastMessageRequest(coop_message::WriteEnemyDead({id, 2500})));
    }
    a.peer.net->Send(LeaveRoomRequest());
    ASSERT_TRUE(Play([&] { return ZNetConnection::IsServer; }, {&c, &d}, 10)) << "the server names this peer";
    // This peer numbers on from the announced ids, brings the boss and wins once it is down.
    ASSERT_TRUE(Play([&] { return Driver()->outcome != GameSceneCoopController::Outcome::Open; }, {&c, &d}, 120));
    GameSceneCoopController* driver = Driver();
    EXPECT_EQ(driver->outcome, GameSceneCoopController::Outcome::Won);
    EXPECT_TRUE(driver->is_boss_dead);
    EXPECT_TRUE(c.Heard(Key::spawnBoss));
    ASSERT_GE(c.announced.size(), 4u);
    EXPECT_EQ(c.announced[0], 0) << "the old master's own";
    EXPECT_EQ(c.announced[2], 2) << "the new master numbers on";
    ASSERT_TRUE(Play([&] { return driver->reward_coop_panel->game_object->ActiveSelf(); }, {&c, &d}));
    EXPECT_TRUE(c.Heard(Key::MissionWin));
    ASSERT_EQ(driver->reward_rows.size(), 4u) << "the master who left keeps its row";
    EXPECT_EQ(driver->reward_rows[1].nick_name, "Ada");
    ASSERT_TRUE(BackToShop({&c, &d}));
}

TEST_F(CoopMatch, EverybodyOutLosesTheMatchAndPaysTheConsolationGold) {
    Shooter b, c, d;
    ASSERT_TRUE(OpenHall());
    ChooseBoss(0);
    Hall()->OnCreateButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Room() != nullptr; }));
    ASSERT_TRUE(JoinAll({&b, &c, &d}, ZNetConnection::Connection()->CurRoom()->Id()));
    ASSERT_TRUE(TickUntil([&] { return Room()->start_button->game_object->ActiveSelf(); }, {&b.peer, &c.peer, &d.peer}));
    Room()->OnStartButton(Click());
    ASSERT_TRUE(Play([&] { return InMatch(); }, {&b, &c, &d}));
    ASSERT_TRUE(MembersArrive({&b, &c, &d})) << "three teammates";
    // The members drop out; then this player dies with no crystals to come back.
    for (Shooter* s : {&b, &c, &d}) s->peer.net->Send(BroadcastMessageRequest(coop_message::WriteText(Key::PlayerCoopDead, "0")));
    profile->total_crystal = GameDataInt(0);
    const int cash = profile->total_cash.GetIntVal();
    Play([&] { return false; }, {&b, &c, &d}, 0.5);
    Driver()->OnKeyManDead(Driver()->player_controller);
    ASSERT_TRUE(Play([&] { return Driver()->outcome != GameSceneCoopController::Outcome::Open; }, {&b, &c, &d}, 30));
    GameSceneCoopController* driver = Driver();
    EXPECT_EQ(driver->outcome, GameSceneCoopController::Outcome::Failed);
    ASSERT_TRUE(Play([&] { return driver->reward_coop_panel->game_object->ActiveSelf(); }, {&b, &c, &d}));
    for (Shooter* s : {&b, &c, &d}) EXPECT_TRUE(s->Heard(Key::MissionFailed));
    EXPECT_EQ(driver->reward_coop_panel->title_bk->texture(), "BIAOTILAN-2");
    const CoopBossCfg* boss = GameSceneCoopController::RoomBossCfg();
    EXPECT_EQ(profile->total_cash.GetIntVal(), cash + boss->reward_gold_failed);
    for (const auto& row : driver->reward_rows) EXPECT_EQ(row.money_count, boss->reward_gold_failed);
    ASSERT_TRUE(BackToShop({&b, &c, &d}));
}

} // namespace
} // namespace coop_service
