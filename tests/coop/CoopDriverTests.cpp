// The coop match driver on the shipped coop arena, against scripted peers: a recording connection
// stands in for the room server, and the tests raise its events as the server would.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/ObjectPool.h"
#include "audio/ZAudioManager.h"
#include "coop/BossCoopMissionController.h"
#include "coop/CoopBossCfg.h"
#include "coop/CoopMessages.h"
#include "coop/CoopTypes.h"
#include "frontend/FrontendTypes.h"
#include "coop/GameSceneCoopController.h"
#include "coop/ZNetConnection.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/UITeammateBar.h"
#include "player/avatars/AvatarsCoop.h"
#include "player/avatars/GuardianCoopControllers.h"
#include "player/avatars/PlayerCoopController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "scene/missions/MissionController.h"
#include "tests/coop/CoopTestSupport.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/support/TestSupport.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "frontend/AwardPanels.h"

namespace {

using coop_message::Key;
using Driver = GameSceneCoopController;
// The step passed to every world tick. Thirty ticks make one second of match time, so waits in the
// tests come out as whole frames.
constexpr float kFrame = 1.0f / 30.0f;

// Every line the log takes while alive.
struct LogLines {
    std::vector<std::string> lines;
    // The id the log gave for the hook, kept so that the destructor takes off this hook and leaves
    // others alone.
    int hook;
    LogLines() {
        // The hook captures this object's address, so a LogLines has to stay where it was built
        // and must not be copied or moved. The text arrives as a view and is stored as a string of
        // its own, since it is read long after the log call has returned.
        hook = engine::Log::AddHook([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogLines() { engine::Log::RemoveHook(hook); }
    // Counts lines that contain the part, not occurrences: a line holding it twice adds 1. Tests
    // use it to show that something was logged exactly once.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

// Fixture for the tests that need a running match. SetUp opens a world and fills in the profile,
// Play joins a room and loads the arena, and Tick or Seconds moves the match on. Events go in
// through Raise and Message, and what the peer sent is read back from the recorder.
class CoopDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is opened before the profile and configuration singletons are fetched, and the
        // types are registered before a scene is loaded from them.
        world = mission_test::OpenMissionWorld("coop_driver");
        RegisterCoopTypes();
        RegisterFrontendTypes();
        profile = GameData::Instance();
        config = GameConfig::Instance();
        ASSERT_NE(profile, nullptr);
        // Game type, boss and quest are set here because Play loads the scene later: the driver
        // must find them in the profile when it comes up.
        profile->cur_game_type = GamePlayType::Coop;
        profile->cur_coop_boss = CoopBossType::E_FATCOOK;
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = "Depot_Coop";
        quest->mission_type = MissionType::Boss;
        quest->mission_day_type = MissionDayType::Side;
        quest->camera_roam_enable = true;
        profile->cur_quest_info = quest;
        profile->loading_to_scene.clear();
        // The connection and the master flag are static and would carry over from an earlier test.
        // Clearing them gives each test a peer with no connection that is not master, and the
        // offline test relies on exactly this state.
        ZNetConnection::IsServer = false;
        ZNetConnection::Disconnect();
    }
    void TearDown() override {
        ZNetConnection::Disconnect();
        ZNetConnection::IsServer = false;
        // The profile is null if SetUp stopped at its assertion, and TearDown still runs then.
        if (profile) profile->cur_game_type = GamePlayType::Normal;
        mission_test::CloseMissionWorld(world);
    }

    // The room: this peer is user 1, `master` the room's master, user 3 another member.
    void Join(int master) {
        // Only a master other than user 1 is added here. Join(1) makes this peer its own master,
        // while Join(2) adds user 2 and leaves this peer waiting for that user's decisions. Tests
        // that need user 3 add it themselves.
        net = coop_test::JoinedRecorder(master);
        room = net->CurRoom();
        me = room->GetUserById(1);
        if (master != 1) coop_test::Member(room, master, "master");
        // The connection must be held before the scene loads, because the driver takes it while
        // coming up. Without one it logs an error and runs with a null znetObj.
        ZNetConnection::Connection(net);
        ZNetConnection::IsServer = master == 1;
    }
    void Play(int master = 1) {
        Join(master);
        ASSERT_TRUE(world->LoadScene("Depot_Coop"));
        driver = Driver::Instance();
        ASSERT_NE(driver, nullptr);
        // The driver finishes its set-up over several frames, so Inited is still false right after
        // the load. The loop gives it at most 60 frames, two seconds of match time, so a set-up
        // that hangs fails the test and does not block it.
        for (int i = 0; i < 60 && !driver->Inited(); ++i) Tick();
        ASSERT_TRUE(driver->Inited());
        ASSERT_NE(driver->player_controller, nullptr);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Rounds to the nearest whole frame: 0.6 s is 18 ticks, 1.1 s is 33 and 5.1 s is 153. Waits
    // are chosen a little past the moment under test, so a timer that fires a frame late still
    // counts.
    void Seconds(float s) { Tick(static_cast<int>(std::lround(s / kFrame))); }

    void Raise(ZNetEventRoom id, const ZNetEventData& data) {
        // The list is copied before it is walked. A handler may take the driver's listeners off,
        // as a lost connection does, and that would invalidate an iteration over the live list.
        auto chain = net->Dispatcher().listeners_room[int(id)];
        for (auto& l : chain) l(data);
    }
    void Raise(ZNetEventSystem id) {
        auto chain = net->Dispatcher().listeners_sys[int(id)];
        for (auto& l : chain) l(ZNetEventData{});
    }
    // Delivers a room message as if the given user had sent it. The sender travels beside the
    // message under its own key, and the tests depend on that to tell the master's word from
    // another member's.
    void Message(const NetDataObject& message, const ZNetUserPtr& from) {
        ZNetEventData data;
        data.Put("message", message);
        data.Put("user", from);
        Raise(ZNetEventRoom::OBJECT_MESSAGE, data);
    }
    // The outcome keys this peer broadcast, in order (boxes and the player's own news aside).
    std::vector<std::string> Broadcasts() const {
        // Reads the recorder's whole history since Join, so a test that expects one announcement
        // compares against the complete list and needs no starting mark.
        std::vector<std::string> out;
        for (const BroadcastMessageRequest* r : net->Sent<BroadcastMessageRequest>())
            if (auto key = coop_message::FirstKey(r->data))
                if (*key == Key::MissionWin || *key == Key::MissionFailed || *key == Key::PlayerCoopDead)
                    out.push_back(coop_message::KeyName(*key));
        return out;
    }
    // A fresh world for the next case of a table.
    void Restart() {
        // Runs the fixture's own steps by hand. After the last case a fresh world is left open,
        // which the framework's closing TearDown then closes. SetUp does not renew driver, net,
        // room or me, so each case must call Play before it touches them.
        TearDown();
        SetUp();
    }
    int Count(const std::vector<std::string>& keys, const std::string& key) const {
        return static_cast<int>(std::count(keys.begin(), keys.end(), key));
    }
    // A null panel counts as not shown, so the check also holds for panels that have not been
    // made.
    bool Shown(UIPanelController* p) const { return p && p->game_object->ActiveSelf(); }
    GameRebirthPanelController* Offer() const { return driver->game_main_panel->rebirth_panel; }

    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
    GameConfig* config = nullptr;
    // Shared with the connection, so the recorder and what it captured can still be read after the
    // driver has disconnected.
    std::shared_ptr<ZNetRecorder> net;
    ZNetRoomPtr room;
    ZNetUserPtr me;
    // Owned by the scene and not by the fixture. It dangles once another scene is loaded, so after
    // a scene change ask Driver::Instance() instead.
    Driver* driver = nullptr;
};

// Start-up --------------------------------------------------------------------------------------------

TEST_F(CoopDriver, TheMatchComesUpWithListenersPoolsTheBossPanelAndItsCaption) {
    // Repeats the steps of Play by hand, because the first checks must run between the load and
    // the first tick.
    Join(1);
    ASSERT_TRUE(world->LoadScene("Depot_Coop"));
    driver = Driver::Instance();
    ASSERT_NE(driver, nullptr);
    // The listeners are on the connection before the first pump, so nothing that arrives is lost.
    for (ZNetEventSystem id : {ZNetEventSystem::CONNECTION_KILLED, ZNetEventSystem::REVERSE_HEART_RENEW,
                               ZNetEventSystem::REVERSE_HEART_TIMEOUT, ZNetEventSystem::REVERSE_HEART_WAITING})
        EXPECT_EQ(net->Dispatcher().listeners_sys[int(id)].size(), 1u) << int(id);
    // Exactly one listener per event matters as much as having one at all: a second registration
    // would handle every message twice.
    for (ZNetEventRoom id : {ZNetEventRoom::USER_ENTER_ROOM, ZNetEventRoom::USER_EXIT_ROOM, ZNetEventRoom::OBJECT_MESSAGE,
                             ZNetEventRoom::ROOM_VARIABLES_UPDATE, ZNetEventRoom::USER_VARIABLES_UPDATE,
                             ZNetEventRoom::LOCK_STH, ZNetEventRoom::ROOM_MASTER_CHANGE})
        EXPECT_EQ(net->Dispatcher().listeners_room[int(id)].size(), 1u) << int(id);
    EXPECT_FALSE(driver->Inited());
    EXPECT_EQ(driver->mission_controller, nullptr) << "the mission kind comes after the player and the pools";

    for (int i = 0; i < 60 && !driver->Inited(); ++i) Tick();
    ASSERT_TRUE(driver->Inited());
    EXPECT_NE(driver->player_controller, nullptr);
    ASSERT_NE(driver->mission_controller, nullptr);
    EXPECT_FALSE(driver->CurQuest()->camera_roam_enable) << "a coop match never roams";
    EXPECT_EQ(driver->GamePlayingState, Driver::PlayingState::Gaming);

    // The twenty pools, each under its name.
    const char* pools[] = {"BoomLPool", "BoomMPool", "HitBloodPool", "FireLinePool", "LevelUpPool", "PgmSightPool",
                           "GroundStonePool", "AssaultCartridgePool", "ShotgunCartridgePool", "AddItemPool",
                           "StoneBoomPool", "StoneBoomGPool", "HpAddRingPool", "BoomSPool", "ComboGetPool1",
                           "ComboGetPool2", "ComboGetPool3", "BoomBloodPool", "BloodGroundPool", "BoomIonPool"};
    for (const char* name : pools) {
        engine::GameObject* pool = engine::GameObject::Find(name);
        EXPECT_TRUE(pool && pool->GetComponent<ObjectPool>()) << name;
    }
    EXPECT_TRUE(driver->boom_ion_pool.Get() && driver->pgm_sight_pool.Get() && driver->fire_line_pool.Get());

    // The boss panel is the information panel, and the caption follows half a second after the set-up.
    EXPECT_TRUE(Shown(driver->game_main_panel->boss_panel));
    // Checked before the wait as well, so that the comparison below proves the caption came later
    // and was not there from the start.
    EXPECT_NE(driver->hud.mission_label, "COOP MISSION");
    Seconds(0.6f);
    EXPECT_EQ(driver->hud.mission_label, "COOP MISSION");

    // The boss's arrival clip is one of the FatCook's two.
    EXPECT_TRUE(driver->enable_spawn_ani == "Boss_FatCook_Camera_Show01" ||
                driver->enable_spawn_ani == "Boss_FatCook_Camera_Show02")
        << driver->enable_spawn_ani;
    EXPECT_FALSE(driver->wait_server_tip->game_object->ActiveSelf());
}

TEST_F(CoopDriver, WithoutAHeldConnectionTheMatchRunsOfflineAndSaysSo) {
    // Declared before the load so that it is already in place when the error is logged. There is
    // no Join here, and SetUp has dropped any earlier connection.
    testing_support::ExpectLogError expected("ZNetConnection init error!");
    ASSERT_TRUE(world->LoadScene("Depot_Coop"));
    driver = Driver::Instance();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->znetObj, nullptr);
    for (int i = 0; i < 60 && !driver->Inited(); ++i) Tick();
    EXPECT_TRUE(driver->Inited());
}

TEST_F(CoopDriver, TheArrivalClipFollowsTheBossAndTheDraw) {
    // An even draw picks the first clip and an odd one the second: 98 gives Show01 and 99 gives
    // Show02. The two HAOKE kinds share one pair of clips, and a kind that is no boss gets an
    // empty name.
    const struct {
        EnemyType type;
        int draw;
        const char* clip;
    } cases[] = {
        {EnemyType::E_FATCOOK, 0, "Boss_FatCook_Camera_Show01"},
        {EnemyType::E_FATCOOK, 7, "Boss_FatCook_Camera_Show02"},
        {EnemyType::E_HAOKE_A, 98, "Haoke_Camera_Show01"},
        {EnemyType::E_HAOKE_B, 99, "Haoke_Camera_Show02"},
        {EnemyType::E_WRESTLER, 1, "Wrestler_Camera_Show02"},
        {EnemyType::E_HALLOWEEN, 42, "Hook_Demon_Camera_Show01"},
        {EnemyType::E_SHARK, 13, "Zombie_Guter_Tennung_Camera_Show02"},
        {EnemyType::E_ZOMBIE, 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Driver::BossArrivalClip(c.type, c.draw), c.clip) << int(c.type) << " " << c.draw;
}

TEST_F(CoopDriver, DifficultyTakesTheSideRulesAtTheBossDay) {
    Play();
    const CoopBossCfg* boss = Driver::RoomBossCfg();
    ASSERT_NE(boss, nullptr);
    const int d = boss->day_level;
    // Picks the greatest key that is not above the boss's day. The last match wins, so this relies
    // on the sets being walked in ascending key order. With keys 1, 10 and 20 and day 15 it would
    // stop at 10.
    int hk = 0, dk = 0;
    for (const auto& [k, v] : config->Side_Quest_Hp_Difficulty_Set)
        if (k <= d) hk = k;
    for (const auto& [k, v] : config->Side_Quest_Dmg_Difficulty_Set)
        if (k <= d) dk = k;
    // Find returns a pointer to the stored pointer, hence the two dereferences.
    const auto& h = **config->Side_Quest_Hp_Difficulty_Set.Find(hk);
    const auto& m = **config->Side_Quest_Dmg_Difficulty_Set.Find(dk);
    const float fix = profile->GetAvatarData(profile->cur_avatar)->config->fix_val;
    // The value grows in a straight line from the row's own day. A row for day 10 with a base of
    // 100 and a step of 10 would give 100 + (15 - 10) * 10 = 150 on day 15.
    EXPECT_FLOAT_EQ(driver->enemy_standard_hp, h.hpParaA + (d - h.hp_n) * h.hpParaB);
    // Same line as for the hit points, but the damage is also scaled by the local avatar's
    // fix_val, which the hit points are not.
    EXPECT_FLOAT_EQ(driver->enemy_standard_dps, (m.dmgParaA + m.dmgParaB * (d - m.dmg_n)) * fix);
    EXPECT_FLOAT_EQ(driver->enemy_standard_reward,
                    profile->GetSideEnemyStandardReward() * config->Mission_Enemy_Reward_Info.side_ratio);
    EXPECT_GT(driver->enemy_standard_hp, 0);
}

// Death and revival ---------------------------------------------------------------------------------

TEST_F(CoopDriver, DeathsCostTwoFourEightAndSevenCrystalsRunOutAtTheThird) {
    Play();
    // Seven crystals pay for the first two revivals and not the third: 7 - 2 = 5, 5 - 4 = 1, and 1
    // does not cover 8. The failed third attempt leaves the last crystal in place.
    profile->total_crystal = GameDataInt(7);
    PlayerController* player = driver->player_controller;
    const struct {
        int cost, crystals_after;
        bool out;
    } deaths[] = {{2, 5, false}, {4, 1, false}, {8, 1, true}};
    for (const auto& d : deaths) {
        SCOPED_TRACE(d.cost);
        // The driver is told of the death directly, so no enemy has to kill the player. The pause
        // is immediate, while the Lose state and the offer follow after a second.
        driver->OnKeyManDead(player);
        EXPECT_TRUE(driver->is_logic_paused);
        EXPECT_EQ(driver->GamePlayingState, Driver::PlayingState::Gaming) << "the Lose state comes a second later";
        Seconds(1.1f);
        EXPECT_EQ(driver->GamePlayingState, Driver::PlayingState::Lose);
        EXPECT_EQ(driver->cur_rebirth_cost, d.cost);
        EXPECT_EQ(driver->outcome, Driver::Outcome::Open) << "one player's death decides nothing";
        // When the crystals do not cover the price no offer opens, and the player is put out of
        // the match straight away. The price is still worked out, so cur_rebirth_cost reads 8 in
        // that case too.
        EXPECT_EQ(Shown(Offer()), !d.out);
        EXPECT_EQ(player->is_coop_dead, d.out);
        if (!d.out) driver->KeyManRebirth();
        EXPECT_EQ(profile->total_crystal.GetIntVal(), d.crystals_after);
        if (!d.out) {
            EXPECT_EQ(driver->GamePlayingState, Driver::PlayingState::Gaming);
            EXPECT_FALSE(driver->is_logic_paused);
            EXPECT_FALSE(Shown(Offer()));
        }
    }
    // The two paid revivals announce nothing under the outcome keys. Just the final exit is
    // broadcast, since other peers need to know who is out and not who was briefly down.
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"PlayerCoopDead"}));
}

TEST_F(CoopDriver, ADeclinedRevivalTakesThePlayerOutOnce) {
    Play();
    // Fifty crystals easily cover the price, so the refusal below cannot come from a lack of them.
    profile->total_crystal = GameDataInt(50);
    driver->OnKeyManDead(driver->player_controller);
    Seconds(1.1f);
    ASSERT_TRUE(Shown(Offer()));
    Offer()->CancelRebirth();
    EXPECT_TRUE(driver->player_controller->is_coop_dead);
    // The player is already out after the offer's own cancel. A repeated cancel must not broadcast
    // a second PlayerCoopDead, and a revival that arrives late must not charge anything.
    driver->OnCancelRebirth();
    driver->KeyManRebirth();
    EXPECT_EQ(profile->total_crystal.GetIntVal(), 50) << "a player out of the match cannot buy its way back";
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"PlayerCoopDead"}));
}

// Win ------------------------------------------------------------------------------------------------

TEST_F(CoopDriver, TheMasterWinsOnlyWithTheMissionOverAndNoEnemyLeft) {
    Play();
    LogLines log;
    // The mission kind is still running here, so two seconds of checks must not end the match even
    // on the master.
    Seconds(2);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Open) << "the mission kind has not finished";
    driver->MissionControllerFinished();
    // The win check goes by what is registered, so even a null entry holds the win back until it
    // is erased.
    driver->Enemy_Set[900] = nullptr;  // an enemy still registered
    Seconds(2);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Open);
    driver->Enemy_Set.erase(900);
    // Long enough for the next check to see the empty registry, yet short enough that the Win
    // state, due a second after the win, has not come. The assertion on Gaming below depends on
    // both.
    Seconds(1.05f);
    ASSERT_EQ(driver->outcome, Driver::Outcome::Won);
    EXPECT_EQ(log.Count("send MissionWin"), 1);
    EXPECT_EQ(Count(Broadcasts(), "MissionWin"), 1);
    EXPECT_EQ(driver->GamePlayingState, Driver::PlayingState::Gaming);
    Seconds(1.05f);
    EXPECT_EQ(driver->GamePlayingState, Driver::PlayingState::Win) << "the Win state a second after the win";
    EXPECT_TRUE(driver->rewards_paid);
    EXPECT_FALSE(Shown(driver->reward_coop_panel));
    Seconds(3);
    EXPECT_TRUE(Shown(driver->reward_coop_panel)) << "the end four seconds after the win";
    EXPECT_EQ(driver->reward_coop_panel->rows.size(), driver->Player_damage_Set.size()) << "a row per player";
    EXPECT_EQ(driver->reward_coop_panel->title_bk->texture(), "BIAOTILAN");
    // The leave request is sent when the result appears, while the connection is still up to carry
    // it. The disconnect follows separately.
    EXPECT_EQ(net->Sent<LeaveRoomRequest>().size(), 1u);
    EXPECT_TRUE(ZNetConnection::IsInitialized()) << "the connection goes half a second later";
    Seconds(0.6f);
    EXPECT_FALSE(ZNetConnection::IsInitialized());
    EXPECT_EQ(driver->znetObj, nullptr);
    EXPECT_TRUE(Shown(driver->reward_coop_panel)) << "the result stays up";
    EXPECT_EQ(profile->loading_to_scene, "") << "the way to the shop starts at the result's OK";
}

TEST_F(CoopDriver, APeerThatIsNotMasterWaitsForTheMastersWord) {
    Play(2);
    // Both conditions are met at once here, a finished mission and every local player out. On a
    // master either would settle the match, but this peer must do neither and must send nothing.
    driver->MissionControllerFinished();
    driver->player_controller->is_coop_dead = true;
    Seconds(3);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Open) << "neither a win nor a failure is this peer's to decide";
    EXPECT_TRUE(Broadcasts().empty());

    LogLines log;
    // The entry point that a MissionWin from the master leads to. It wins even though the local
    // player is out, because the master's decision overrides local state.
    driver->OnRemoteMissionWin();
    EXPECT_EQ(log.Count("Remote MissionWin"), 1);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Won);
    Seconds(4.1f);
    EXPECT_TRUE(Shown(driver->reward_coop_panel));
}

TEST_F(CoopDriver, OnceDecidedTheOutcomeStaysAndPaysOnce) {
    // Each pair sends two decisions in a row. The first one must fix the outcome, the title and
    // the payment, and the second must leave nothing behind but a log line saying it was dropped.
    const struct {
        const char* name;
        Key first, second;
        const char* dropped;
        const char* title;
    } cases[] = {
        {"win then failure", Key::MissionWin, Key::MissionFailed, "MissionFailed dropped", "BIAOTILAN"},
        {"win twice", Key::MissionWin, Key::MissionWin, "MissionWin dropped", "BIAOTILAN"},
        {"failure then win", Key::MissionFailed, Key::MissionWin, "MissionWin dropped", "BIAOTILAN-2"},
        {"failure twice", Key::MissionFailed, Key::MissionFailed, "MissionFailed dropped", "BIAOTILAN-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play(2);
        // Enough crystals to keep the offer open and affordable, so an unchanged 20 at the end
        // proves that the late revival was refused because of the decision.
        profile->total_crystal = GameDataInt(20);
        const int cash = profile->total_cash.GetIntVal();
        // The local player is down with the offer up when the master decides.
        driver->OnKeyManDead(driver->player_controller);
        Seconds(1.1f);
        ASSERT_TRUE(Shown(Offer()));
        // Its delayed Lose state falls due after the decision. If it were still acted on, it would
        // reopen the offer or replace the Win state.
        driver->OnKeyManDead(driver->player_controller);  // a second death's Lose state is pending
        LogLines log;
        const auto decide = [&](Key key) {
            if (key == Key::MissionWin) driver->OnRemoteMissionWin();
            else driver->OnRemoteMissionFailed();
        };
        decide(c.first);
        EXPECT_FALSE(Shown(Offer())) << "the offer closes with the decision";
        decide(c.second);
        EXPECT_EQ(log.Count(c.dropped), 1);
        driver->KeyManRebirth();
        // Five seconds runs past both schedules, the end one second after a failure and four
        // seconds after a win, so anything still pending has had its chance to fire.
        Seconds(5);
        EXPECT_EQ(profile->total_crystal.GetIntVal(), 20) << "nothing is charged after the decision";
        EXPECT_FALSE(Shown(Offer())) << "the pending Lose state opens nothing";
        EXPECT_EQ(driver->GamePlayingState,
                  c.first == Key::MissionWin ? Driver::PlayingState::Win : Driver::PlayingState::Lose);
        EXPECT_EQ(log.Count("Coop boss reward:"), 1) << "paid once";
        EXPECT_EQ(log.Count("Mission Finished:"), 1);
        EXPECT_EQ(driver->reward_coop_panel->title_bk->texture(), c.title) << "the title follows the decision";
        // The failure gold is a fixed sum and can be compared exactly. What a win pays depends on
        // the damage dealt, so there the log lines alone show a single payment.
        if (c.first == Key::MissionFailed) {
            const CoopBossCfg* boss = Driver::RoomBossCfg();
            EXPECT_EQ(profile->total_cash.GetIntVal(), cash + boss->reward_gold_failed);
        }
        Restart();
    }
}

// Failure -------------------------------------------------------------------------------------------

TEST_F(CoopDriver, TheMasterFailsTheMatchOnceEveryPlayerIsOut) {
    // A registry without players counts as everyone being out. Otherwise a match whose players
    // have all gone would never end.
    for (bool empty_registry : {false, true}) {
        SCOPED_TRACE(empty_registry ? "empty registry" : "everyone out");
        Play();
        // With a living player in the registry, two seconds of checks must leave the match open.
        Seconds(2);
        EXPECT_EQ(driver->outcome, Driver::Outcome::Open);
        if (empty_registry) driver->Player_Set.clear();
        else driver->player_controller->is_coop_dead = true;
        LogLines log;
        Seconds(1.05f);
        ASSERT_EQ(driver->outcome, Driver::Outcome::Failed);
        EXPECT_EQ(log.Count("Coop Mission Over..."), 1);
        // The master's own decision logs the same line as one received from the room, so it takes
        // the same path as on the other peers. A count of 1 shows that it is not handled twice.
        EXPECT_EQ(log.Count("Remote MissionFailed"), 1);
        EXPECT_EQ(Count(Broadcasts(), "MissionFailed"), 1);
        // Unlike a win, whose state comes a second later, a failure switches to Lose and pauses
        // the logic at once. Payment and result panel are still to come, at half a second and one
        // second.
        EXPECT_EQ(driver->GamePlayingState, Driver::PlayingState::Lose);
        EXPECT_TRUE(driver->is_logic_paused);
        EXPECT_FALSE(driver->rewards_paid);
        Seconds(0.55f);
        EXPECT_TRUE(driver->rewards_paid) << "the failure gold half a second after the failure";
        EXPECT_FALSE(Shown(driver->reward_coop_panel));
        Seconds(0.5f);
        EXPECT_TRUE(Shown(driver->reward_coop_panel)) << "and the end a second after it";
        Restart();
    }
}

// Pause, quit and the connection ----------------------------------------------------------------------------

TEST_F(CoopDriver, PauseSilencesButTheMatchRunsOn) {
    Play();
    driver->OnGamePause();
    EXPECT_TRUE(Shown(driver->game_pause_panel));
    // Time keeps running because the other peers' match does. Stopping it here would leave this
    // peer behind the room, and a paused master would stop deciding outcomes.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ZAudioManager* audio = ZAudioManager::instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->musicVolume(), 0.0f);
    EXPECT_EQ(audio->soundVolume(), 0.0f);
    // Puts the only player out during the pause, which gives the still-running check something to
    // find.
    driver->player_controller->is_coop_dead = true;
    Seconds(1.1f);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Failed) << "the checks go on while paused";
    driver->OnGameResume();
    EXPECT_TRUE(Shown(driver->game_main_panel));
    EXPECT_EQ(audio->musicVolume(), 1.0f);
}

TEST_F(CoopDriver, QuittingLeavesTheRoomAndGoesToTheShop) {
    Play();
    driver->OnGameQuit();
    EXPECT_EQ(net->Sent<LeaveRoomRequest>().size(), 1u);
    // The listeners go at once while the connection stays a little longer, so nothing that arrives
    // in between reaches a driver that is already leaving.
    EXPECT_EQ(net->Dispatcher().ListenerCount(), 0u);
    EXPECT_TRUE(ZNetConnection::IsInitialized());
    Seconds(0.25f);
    EXPECT_FALSE(ZNetConnection::IsInitialized());
    EXPECT_EQ(profile->loading_to_scene, "UIShop");
}

TEST_F(CoopDriver, LeavingTheSceneTakesItsListenersOff) {
    Play();
    EXPECT_GT(net->Dispatcher().ListenerCount(), 0u);
    ASSERT_TRUE(world->LoadScene("Loading"));
    // One tick after the load, so that the old scene's objects are gone before the instance and
    // the listener tables are looked at. The recorder itself lives on in net.
    Tick();
    EXPECT_EQ(Driver::Instance(), nullptr);
    EXPECT_EQ(net->Dispatcher().ListenerCount(), 0u) << "the next scene starts from empty tables";
}

TEST_F(CoopDriver, ALostConnectionStopsTimeShowsTheBoxAndItsOkGoesToTheShop) {
    // A killed connection and a heartbeat timeout must end the same way, so both run through
    // identical checks.
    for (ZNetEventSystem cause : {ZNetEventSystem::CONNECTION_KILLED, ZNetEventSystem::REVERSE_HEART_TIMEOUT}) {
        SCOPED_TRACE(int(cause));
        Play();
        Raise(cause);
        EXPECT_FALSE(ZNetConnection::IsInitialized());
        // With the scale at 0 the scene stands still behind the box. OK has to set it back to 1,
        // because the scale is global and the next scene would inherit the stop.
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        GameMsgBoxController* box = GameMsgBoxController::Instance();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->game_object->ActiveSelf());
        EXPECT_EQ(box->msg_content->Text(), "Unable to connect to the server! Please try again later.");
        Seconds(3);
        EXPECT_EQ(profile->loading_to_scene, "") << "nothing moves until OK";
        ZUIEvent click;
        click.eventType = 3;
        box->OnOKButton(click);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        Seconds(0.25f);
        EXPECT_EQ(profile->loading_to_scene, "UIShop");
        Restart();
    }
}

TEST_F(CoopDriver, TheServerNoticeShowsWhileTheHeartbeatIsOverdue) {
    Play();
    // A late heartbeat is just a notice: the connection stays up and a renewal takes the tip down.
    // The timeout event is what ends the match.
    Raise(ZNetEventSystem::REVERSE_HEART_WAITING);
    EXPECT_TRUE(driver->wait_server_tip->game_object->ActiveSelf());
    Raise(ZNetEventSystem::REVERSE_HEART_RENEW);
    EXPECT_FALSE(driver->wait_server_tip->game_object->ActiveSelf());
    EXPECT_TRUE(ZNetConnection::IsInitialized());
}

TEST_F(CoopDriver, AMasterChangeNamingThisPeerMakesItMaster) {
    Play(2);
    // A change that names someone else must not raise this peer's flag. The driver compares the
    // named user with itself and does not act on the mere arrival of the event.
    ZNetEventData other;
    other.Put("user", room->GetUserById(2));
    Raise(ZNetEventRoom::ROOM_MASTER_CHANGE, other);
    EXPECT_FALSE(ZNetConnection::IsServer);
    ZNetEventData mine;
    mine.Put("user", me);
    Raise(ZNetEventRoom::ROOM_MASTER_CHANGE, mine);
    EXPECT_TRUE(ZNetConnection::IsServer);
    // From now on this peer decides.
    driver->player_controller->is_coop_dead = true;
    // An out player decided nothing while user 2 was master. The same state now fails the match at
    // the next check, so the flag is read live and not remembered from the start.
    Seconds(1.1f);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Failed);
}

// Teammates and bars ----------------------------------------------------------------------------------

TEST_F(CoopDriver, TheBarsStackDownwardsFortyApart) {
    Play();
    std::vector<engine::GameObject*> bars;
    // The bars are added by hand, parented and listed the way teammates' bars are, so the layout
    // can be tested without any teammates.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* bar = world->Instantiate(driver->ui_teammate_bar_ref);
        ASSERT_NE(bar, nullptr);
        bar->transform->SetParent(driver->team_bar_root.Get()->transform, false);
        driver->ui_teammate_bar_list.emplace_back(bar);
        bars.push_back(bar);
    }
    driver->ResetTeammateBarPos();
    // The offset is the position in the list times -40, starting at 0 for the first bar.
    const float expected[] = {0, -40, -80, -120};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(bars[i]->transform->LocalPosition().y, expected[i]) << i;
    // The list still holds an entry for the destroyed bar. The layout has to skip such dead
    // entries without giving them a slot, so the third bar moves up from -80 to -40.
    world->DestroyImmediate(bars[1]);
    driver->ResetTeammateBarPos();
    EXPECT_FLOAT_EQ(bars[2]->transform->LocalPosition().y, -40) << "the rest close up";
}

TEST_F(CoopDriver, ATeammateTheFactoryCannotMakeIsLoggedAndNotRegistered) {
    Play();
    // A member whose published avatar is of a kind the factory makes no teammate for, which brings
    // the creation to its failure path.
    const ZNetUserPtr other = coop_test::Member(room, 3, "other");
    other->SetVariable(ZNetUserVarType::AvatarData,
                       coop_message::WriteAvatarData({"other", AvatarType::Human, 1, 1, 1, 1, "AK47", "", ""}));
    // Removes the spawn points as well, so that one message meets both problems and each is
    // logged.
    driver->player_spawn_array.clear();
    testing_support::ExpectLogError expected("the avatar factory made none");
    testing_support::ExpectLogError spawn("no player spawn point");
    Message(coop_message::WriteHp(Key::playerInjured, {50, 100}), other);
    // One entry in either set is the local player. A teammate that could not be made must leave no
    // half-registered trace, neither a place, nor a damage row, nor a bar in the frames that
    // follow.
    EXPECT_EQ(driver->Player_Set.size(), 1u);
    EXPECT_EQ(driver->Player_damage_Set.size(), 1u);
    Tick(3);
    EXPECT_TRUE(driver->ui_teammate_bar_list.empty());
}

// Rewards -------------------------------------------------------------------------------------------

TEST_F(CoopDriver, SharesAreWholeSaturatedAndZeroWithoutACapacity) {
    const double big = 1e30;
    // The share is gold * damage / capacity with the fraction cut off: 200 * 999 / 1000 = 199.8
    // gives 199. A capacity of zero or less, or a damage that is not a number, gives 0. A result
    // beyond the int range stops at its limit.
    const struct {
        int gold;
        float damage, capacity;
        int share;
    } cases[] = {
        {200, 1500, 1000, 300},  // damage to ordinary enemies counts too, so a share can pass the gold
        {200, 999, 1000, 199},   // truncated
        {200, 0, 1000, 0},
        {200, 1500, 0, 0},
        {200, 1500, -5, 0},
        {200, std::numeric_limits<float>::quiet_NaN(), 1000, 0},
        {1000000, static_cast<float>(big), 1, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Driver::ShareOf(c.gold, c.damage, c.capacity), c.share) << c.gold << " " << c.damage << " " << c.capacity;
    // Converting a double outside the int range is undefined in C++, so the value is clamped
    // first. NaN compares false with every bound and needs its own answer, 0.
    EXPECT_EQ(Driver::SaturatedInt(-big), std::numeric_limits<int>::min());
    EXPECT_EQ(Driver::SaturatedInt(std::nan("")), 0);
    EXPECT_EQ(Driver::SaturatedInt(1500.9), 1500);
}

TEST_F(CoopDriver, TheFragmentDrawWeighsWhatIsHeld) {
    const std::vector<std::string> f = {"A", "B", "C"};
    // A held fragment weighs 40 and the others split the rest: one held leaves 60 / 2 = 30 each,
    // two held leave 20. With none or all held each weighs 33. The draw takes the first name whose
    // running total is not below the roll, so with 40, 40, 20 a roll of 80 is still B and 85 is C.
    const struct {
        std::vector<bool> held;
        std::vector<int> weights;
        int roll;
        const char* drawn;
    } cases[] = {
        {{true, true, false}, {40, 40, 20}, 85, "C"},
        {{true, true, false}, {40, 40, 20}, 80, "B"},
        {{true, true, false}, {40, 40, 20}, 0, "A"},
        {{false, true, false}, {30, 40, 30}, 71, "C"},
        {{false, false, false}, {33, 33, 33}, 99, "C"},
        {{false, false, false}, {33, 33, 33}, 100, ""},
        {{true, true, true}, {33, 33, 33}, 34, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        const std::vector<int> w = Driver::FragmentWeights(f, c.held);
        EXPECT_EQ(w, c.weights);
        EXPECT_EQ(Driver::DrawFragment(f, w, c.roll), c.drawn);
    }
    // A list not of three can miss a roll that three names would reach.
    EXPECT_EQ(Driver::DrawFragment({"A", "B"}, {33, 33}, 99), "");
    // Empty lists must give an empty name without reading an element.
    EXPECT_EQ(Driver::DrawFragment({}, {}, 0), "");
}

// Adds payment tests that skip the match itself. After Play, a test sets the boss row with Boss,
// then the damage table with Damage, and calls Pay, which fixes the random draws and runs the
// payment directly.
class CoopRewards : public CoopDriver {
protected:
    // The FatCook's shipped row with the given numbers, made the room's boss row.
    CoopBossCfg& Boss(float hp_capacity, int gold, int crystal) {
        const auto* shipped = config->Coop_Boss_Cfg_Set.Find(EnemyType::E_FATCOOK);
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_TRUE(shipped && *shipped);
        // Works on a copy, so the shipped row object keeps its numbers. The copy replaces it in
        // the set under the same key, where the driver looks it up.
        auto row = std::make_shared<CoopBossCfg>(**shipped);
        row->hp_capacity = hp_capacity;
        row->reward_gold = gold;
        row->reward_crystal = crystal;
        config->Coop_Boss_Cfg_Set.Set(EnemyType::E_FATCOOK, row);
        // A plain pointer that stays valid as long as the set holds the row. Cases that restart
        // call Boss again before using it.
        boss = row.get();
        return *row;
    }
    // The local entry first (made by the player), then teammates by (user id, damage).
    void Damage(float mine, std::vector<std::pair<int, float>> mates) {
        // The local player already has an entry, so its value is overwritten in place and keeps
        // the first position. Teammates are appended behind it. They get a damage entry and no
        // place in Player_Set, just like players who have left.
        for (auto& [id, dmg] : driver->Player_damage_Set)
            if (id.id == 1) dmg = mine;
        for (auto& [id, dmg] : mates)
            driver->Player_damage_Set.Add(PlayerID(AvatarType::Swat, AvatarData::AvatarState::Strong, "mate" + std::to_string(id), id), dmg);
    }
    WeaponData* RewardWeapon() { return profile->GetWeaponData(boss->reward_weapon); }
    void Pay(int roll, int other_pick = 0) {
        // Both random sources are replaced: the roll for the local prize and the pick of the
        // fragment shown for the others. The values are captured by copy, because the driver keeps
        // the functions after this call returns.
        driver->fragment_roll = [roll] { return roll; };
        driver->other_fragment_pick = [other_pick](int) { return other_pick; };
        driver->MissionReward();
    }
    const CoopBossCfg* boss = nullptr;
};

TEST_F(CoopRewards, TheShippedBossRowsNameThreeFragmentsAndAWeaponTheProfileKnows) {
    for (const auto& [type, row] : config->Coop_Boss_Cfg_Set) {
        SCOPED_TRACE(row->boss_name);
        EXPECT_GT(row->hp_capacity, 0);
        ASSERT_EQ(row->rewards_weapon_fragments.size(), 3u);
        for (const auto& f : row->rewards_weapon_fragments) {
            const auto* cfg = config->ProbsConfig_Set.Find(f);
            ASSERT_TRUE(cfg && *cfg) << f;
            // The set stores its rows through a base type, so the cast checks that the name really
            // leads to a weapon fragment.
            const auto* frag = dynamic_cast<const WeaponFragmentProbsCfg*>(cfg->get());
            ASSERT_NE(frag, nullptr) << f;
            // The three fragments must belong to the row's own reward weapon, or collecting them
            // would complete a different one.
            EXPECT_EQ(frag->weapon_name, row->reward_weapon);
            EXPECT_FALSE(frag->image_name.empty());
        }
        EXPECT_NE(profile->GetWeaponData(row->reward_weapon), nullptr) << row->reward_weapon;
    }
}

TEST_F(CoopRewards, TheTopTakesTheCrystalsAndEveryoneElseAShareOfTheGold) {
    // With a capacity of 1000 and 200 gold, 1500 damage earns 300 and 100 earns 20, while the top
    // player gets the 7 crystals and no gold. On a tie the earlier entry keeps the top. Someone
    // must have dealt damage for there to be a top at all.
    const struct {
        const char* name;
        float mine;
        std::vector<std::pair<int, float>> mates;
        int crystals, cash;  // what the local profile gains
        std::vector<int> money;  // per row; negative: crystals
    } cases[] = {
        {"1500 of 1000 pays 300", 1500, {{5, 2000}}, 0, 300, {300, -7}},
        {"a tie goes to the earlier entry, the local player, whatever the user ids", 1500, {{0, 1500}}, 7, 0, {-7, 300}},
        {"the local top", 3000, {{3, 100}, {4, 0}}, 7, 0, {-7, 20, 0}},
        {"nobody dealt damage: no top, every row cash 0", 0, {{3, 0}}, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play();
        Boss(1000, 200, 7);
        Damage(c.mine, c.mates);
        const int crystals = profile->total_crystal.GetIntVal(), cash = profile->total_cash.GetIntVal();
        // A roll of 0 draws the first fragment. If that prize is converted to cash, the cash is
        // not credited until the result's OK, so the difference measured below is the share alone.
        Pay(0);
        EXPECT_EQ(profile->total_crystal.GetIntVal() - crystals, c.crystals);
        EXPECT_EQ(profile->total_cash.GetIntVal() - cash, c.cash);
        ASSERT_EQ(driver->reward_rows.size(), c.money.size());
        for (size_t i = 0; i < c.money.size(); ++i) {
            const auto& row = driver->reward_rows[i];
            // The rows keep the order of the damage table, which begins with the local player.
            EXPECT_EQ(row.is_myself, i == 0) << i;
            EXPECT_EQ(row.money_type, c.money[i] < 0 ? GameRewardCoop::RewardMoneyType::CRYSTAL : GameRewardCoop::RewardMoneyType::CASH) << i;
            EXPECT_EQ(row.money_count, c.money[i] < 0 ? -c.money[i] : c.money[i]) << i;
            EXPECT_TRUE(row.weapon_fragment.has_value()) << i;
        }
        EXPECT_EQ(driver->reward_rows[0].damage, static_cast<int>(c.mine));
        Restart();
    }
}

TEST_F(CoopRewards, APlayerWhoLeftKeepsItsRow) {
    Play();
    Boss(1000, 200, 7);
    Damage(100, {{3, 400}});
    // Only the damage table knows this teammate, so its name, avatar type and state must come from
    // the key of its entry and not from a live player object.
    ASSERT_EQ(driver->Player_Set.size(), 1u) << "the teammate is not in the registry any more";
    Pay(0);
    ASSERT_EQ(driver->reward_rows.size(), 2u);
    EXPECT_EQ(driver->reward_rows[1].nick_name, "mate3");
    EXPECT_EQ(driver->reward_rows[1].damage, 400);
    EXPECT_EQ(driver->reward_rows[1].avatar_type, AvatarType::Swat);
    EXPECT_EQ(driver->reward_rows[1].avatar_state, AvatarData::AvatarState::Strong);
}

TEST_F(CoopRewards, TheLocalPrizeIsAFragmentTheWeaponOrTheirWorthInCash) {
    enum Held { None, First, FirstTwo };
    // Rolls are chosen against the weights. With nothing held, 0 reaches the first fragment, 99
    // the third (33 * 3) and 100 none, which gives the whole weapon. With two held the weights are
    // 40, 40, 20, so 85 lands on the missing third one.
    const struct {
        const char* name;
        WeaponExistState weapon;
        Held held;
        int roll;
        GameRewardType prize;
        bool converted, sold, unlocked, show_bk;
        int fragment;  // the fragment drawn, -1 for the weapon
    } cases[] = {
        {"a new fragment", WeaponExistState::Locked, None, 0, GameRewardType::WEAPONFRAGMENT, false, false, false, true, 0},
        {"a held fragment is sold", WeaponExistState::Locked, First, 0, GameRewardType::WEAPONFRAGMENT, true, true, false, true, 0},
        {"any fragment of an unlocked weapon is sold", WeaponExistState::Unlocked, None, 99, GameRewardType::WEAPONFRAGMENT, true, true, false, true, 2},
        {"the last fragment unlocks the weapon", WeaponExistState::Locked, FirstTwo, 85, GameRewardType::WEAPONFRAGMENT, false, false, true, true, 2},
        {"the roll 100 is the weapon", WeaponExistState::Locked, None, 100, GameRewardType::WEAPON, false, false, true, true, -1},
        {"an owned weapon is sold, no background", WeaponExistState::Owned, None, 100, GameRewardType::WEAPON, true, false, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play();
        Boss(1000, 200, 7);
        WeaponData* weapon = RewardWeapon();
        ASSERT_NE(weapon, nullptr);
        weapon->exist_state = c.weapon;
        const auto& f = boss->rewards_weapon_fragments;
        for (int i = 0; i < (c.held == FirstTwo ? 2 : c.held == First ? 1 : 0); ++i)
            profile->WeaponFragmentProbs_Set.Set(f[size_t(i)], GameProb{*config->ProbsConfig_Set.Find(f[size_t(i)]), 1});
        Pay(c.roll);
        const auto& row = driver->reward_rows.front();
        ASSERT_TRUE(row.weapon_fragment.has_value());
        EXPECT_EQ(row.weapon_fragment->reward_type, c.prize);
        // This flag is about fragments alone: a weapon already owned is converted to cash as well,
        // yet its row is not marked as sold.
        EXPECT_EQ(row.fragment_sell, c.sold);
        EXPECT_EQ(driver->award_get_changed, c.converted);
        EXPECT_EQ(driver->unlock_new_weapon, c.unlocked);
        if (c.fragment >= 0) {
            const auto* cfg = dynamic_cast<const WeaponFragmentProbsCfg*>(config->ProbsConfig_Set.Find(f[size_t(c.fragment)])->get());
            EXPECT_EQ(row.weapon_fragment->reward_frame, cfg->image_name);
            if (c.converted) {
                // The popup's source image is the fragment's own name, while the row above uses
                // the image name from its configuration. The two fields are not interchangeable.
                EXPECT_EQ(driver->src_img, f[size_t(c.fragment)]);
                EXPECT_EQ(driver->des_count, cfg->sell_price.GetIntVal());
            } else {
                EXPECT_TRUE(profile->WeaponFragmentProbs_Set.Contains(f[size_t(c.fragment)])) << "the profile holds it now";
            }
        } else {
            EXPECT_EQ(row.weapon_fragment->reward_frame, "Gameui_" + boss->reward_weapon);
            if (c.converted) {
                EXPECT_EQ(driver->src_img, "Gameui_" + boss->reward_weapon);
                EXPECT_EQ(driver->des_count, weapon->config->sell_price->GetIntVal());
            } else {
                // The whole weapon as a prize is owned at once, whereas completing the fragments
                // merely unlocks it.
                EXPECT_EQ(weapon->exist_state, WeaponExistState::Owned);
            }
        }
        if (c.converted) {
            EXPECT_EQ(driver->des_img, "Cash_s");
            EXPECT_EQ(driver->show_bk, c.show_bk);
        }
        if (c.unlocked) {
            EXPECT_EQ(driver->unlock_new_weapon_name, boss->reward_weapon);
            ASSERT_FALSE(profile->UnlockList.empty());
            EXPECT_EQ(profile->UnlockList.back().Name, boss->reward_weapon);
            if (c.fragment >= 0) {
                EXPECT_EQ(weapon->exist_state, WeaponExistState::Unlocked) << "ready to combine in the shop";
            }
        }
        Restart();
    }
}

TEST_F(CoopRewards, TheOkCreditsAConversionSavesItAndShowsThePopup) {
    Play();
    Boss(1000, 200, 7);
    // A weapon the player already owns, together with the roll of 100, forces a conversion to
    // cash.
    RewardWeapon()->exist_state = WeaponExistState::Owned;
    Pay(100);
    ASSERT_TRUE(driver->award_get_changed);
    int saves = 0;
    // The observer is static and captures a local counter by reference, so it has to be removed
    // before the test ends. It is installed after Pay, so that a save made by the payment itself
    // is not counted.
    GameData::SetSaveObserver([&] { ++saves; });
    const int cash = profile->total_cash.GetIntVal();
    driver->OnRewardOkButton();
    GameData::SetSaveObserver(nullptr);
    EXPECT_FALSE(driver->award_get_changed) << "credited once";
    // The amount stays in des_count after it has been credited, and the popup goes on showing it.
    // The cleared flag, not the amount, is what prevents a second credit.
    EXPECT_EQ(profile->total_cash.GetIntVal(), cash + driver->des_count);
    EXPECT_GE(saves, 1) << "the cash is saved when it is credited";
    AwardChangePanel* popup = AwardChangePanel::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->game_object->ActiveSelf());
    EXPECT_EQ(popup->award_src.Get()->texture(), "Gameui_" + boss->reward_weapon);
    EXPECT_EQ(popup->award_des.Get()->texture(), "Cash_s");
    EXPECT_EQ(popup->count_label.Get()->Text(), std::to_string(driver->des_count));
    // The popup holds back the change of scene until its own OK.
    EXPECT_EQ(profile->loading_to_scene, "");
    ZUIEvent click;
    click.eventType = 3;
    popup->OnOKButton(click);
    EXPECT_EQ(profile->loading_to_scene, "UIShop");
}

TEST_F(CoopRewards, TheOkShowsAnUnlockedWeaponThenTheShop) {
    Play();
    Boss(1000, 200, 7);
    RewardWeapon()->exist_state = WeaponExistState::Locked;
    Pay(100);
    ASSERT_TRUE(driver->unlock_new_weapon);
    driver->OnRewardOkButton();
    EXPECT_TRUE(Shown(driver->unlock_panel));
    EXPECT_EQ(profile->loading_to_scene, "");
    // No click is needed on this path: the unlock panel closes by itself after about five seconds
    // and the shop follows.
    Seconds(5.1f);
    EXPECT_EQ(profile->loading_to_scene, "UIShop");
}

TEST_F(CoopRewards, AFailurePaysEveryoneTheConsolationGold) {
    Play();
    Boss(1000, 200, 7);
    // Very unequal damage, to show that it plays no part in the payment. It still appears in the
    // rows.
    Damage(5000, {{3, 10}, {4, 0}});
    const int cash = profile->total_cash.GetIntVal(), crystals = profile->total_crystal.GetIntVal();
    driver->MissionRewardFailed();
    EXPECT_EQ(profile->total_cash.GetIntVal(), cash + boss->reward_gold_failed);
    EXPECT_EQ(profile->total_crystal.GetIntVal(), crystals);
    ASSERT_EQ(driver->reward_rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(driver->reward_rows[i].money_type, GameRewardCoop::RewardMoneyType::CASH);
        EXPECT_EQ(driver->reward_rows[i].money_count, boss->reward_gold_failed);
        EXPECT_FALSE(driver->reward_rows[i].weapon_fragment.has_value());
        EXPECT_EQ(driver->reward_rows[i].is_myself, i == 0);
    }
    EXPECT_EQ(driver->reward_rows[0].damage, 5000);
    // Win and failure payments share one guard, so a win payment after a failure must add nothing.
    driver->MissionReward();
    EXPECT_EQ(profile->total_cash.GetIntVal(), cash + boss->reward_gold_failed) << "one payment per match";
}

// Each case has its own scope, so the errors it expects are tied to that case and cannot be met by
// another. Bad configuration must lead to an error in the log and an empty prize or zero cash, and
// never to a crash.
TEST_F(CoopRewards, FaultyRowsPayNothingTheyCannotName) {
    {
        SCOPED_TRACE("a capacity not above 0");
        Play();
        Boss(0, 200, 7);
        // The teammate is on top, so the local row is paid in cash and shows the zero share. As
        // the top player it would have received crystals, which do not depend on the capacity.
        Damage(1500, {{3, 2000}});
        testing_support::ExpectLogError logged("every share is 0");
        const int cash = profile->total_cash.GetIntVal();
        Pay(0);
        EXPECT_EQ(profile->total_cash.GetIntVal(), cash);
        EXPECT_EQ(driver->reward_rows[0].money_count, 0);
        Restart();
    }
    {
        SCOPED_TRACE("two fragments and a roll they do not reach");
        Play();
        Boss(1000, 200, 7).rewards_weapon_fragments.pop_back();
        Damage(10, {{3, 20}});
        testing_support::ExpectLogError count("fragments, not 3");
        testing_support::ExpectLogError missed("reaches no fragment");
        // Two names do not reach a roll of 99, so the local player gets nothing. The teammate's
        // fragment is picked by index and not by roll, which is why its row still has one.
        Pay(99);
        EXPECT_FALSE(driver->reward_rows[0].weapon_fragment.has_value());
        EXPECT_TRUE(driver->reward_rows[1].weapon_fragment.has_value()) << "the others still show one";
        EXPECT_FALSE(driver->award_get_changed);
        Restart();
    }
    {
        SCOPED_TRACE("no fragments");
        Play();
        Boss(1000, 200, 7).rewards_weapon_fragments.clear();
        Damage(10, {{3, 20}});
        testing_support::ExpectLogError count("fragments, not 3");
        testing_support::ExpectLogError none("lists no fragments");
        testing_support::ExpectLogError missed("reaches no fragment");
        // With no names at all even a low roll reaches nothing, and there is nothing to pick for
        // the teammate either.
        Pay(5);
        EXPECT_FALSE(driver->reward_rows[0].weapon_fragment.has_value());
        EXPECT_FALSE(driver->reward_rows[1].weapon_fragment.has_value());
        Restart();
    }
    {
        SCOPED_TRACE("a reward weapon the profile does not know");
        Play();
        Boss(1000, 200, 7).reward_weapon = "NoSuchGun";
        testing_support::ExpectLogError logged("has no record");
        // The roll of 100 goes for the weapon itself, which is the path that needs the profile's
        // record.
        Pay(100);
        EXPECT_FALSE(driver->reward_rows[0].weapon_fragment.has_value());
        EXPECT_FALSE(driver->unlock_new_weapon);
        Restart();
    }
    {
        SCOPED_TRACE("a fragment without its configuration row");
        Play();
        Boss(1000, 200, 7).rewards_weapon_fragments = {"Nope_1", "Nope_2", "Nope_3"};
        Damage(10, {{3, 20}});
        testing_support::ExpectLogError logged("has no configuration row");
        Pay(0);
        EXPECT_FALSE(driver->reward_rows[0].weapon_fragment.has_value());
        EXPECT_FALSE(driver->reward_rows[1].weapon_fragment.has_value());
        // Logged once for the local row and once for the teammate's. No Restart follows this last
        // case, as the fixture's TearDown closes the world.
        EXPECT_EQ(logged.Count(), 2);
    }
}

// Teammates over the wire ------------------------------------------------------------------------------

class CoopTeammates : public CoopDriver {
protected:
    // A member of the room with its AvatarData published.
    ZNetUserPtr Mate(int id, const std::string& name, AvatarType type = AvatarType::Swat) {
        // Reuses a user who is already in the room, as user 2 is after Play(2). In that case the
        // given name goes into the avatar data alone.
        ZNetUserPtr user = room->GetUserById(id);
        if (!user) user = coop_test::Member(room, id, name);
        user->SetVariable(ZNetUserVarType::AvatarData,
                          coop_message::WriteAvatarData({name, type, 2, 1, 3, 2, "AK47", "null", "null"}));
        return user;
    }
    // Raises the exit event without touching the room's own user list, so the same user can be
    // made to leave twice.
    void Leave(const ZNetUserPtr& user) {
        ZNetEventData data;
        data.Put("user", user);
        Raise(ZNetEventRoom::USER_EXIT_ROOM, data);
    }
    std::vector<int> DamageOrder() const {
        std::vector<int> ids;
        for (const auto& [id, dmg] : driver->Player_damage_Set) ids.push_back(id.id);
        return ids;
    }
};

TEST_F(CoopTeammates, TeammatesComeInTheOrderTheyFirstSpeakWithTheirBars) {
    Play();
    // User 3 speaks before user 2, so the expected order 1, 3, 2 can come only from who spoke
    // first and not from the ids.
    const ZNetUserPtr c = Mate(3, "Cid"), b = Mate(2, "Bea", AvatarType::Doctor);
    Message(coop_message::WriteHp(Key::playerInjured, {40, 100}), c);
    Message(coop_message::WriteHp(Key::playerInjured, {70, 100}), b);
    ASSERT_EQ(driver->Player_Set.size(), 3u);
    EXPECT_EQ(DamageOrder(), (std::vector<int>{1, 3, 2})) << "the local player first, then in creation order";
    PlayerCoopController* cid = driver->Teammate(*c);
    PlayerCoopController* bea = driver->Teammate(*b);
    ASSERT_TRUE(cid && bea);
    EXPECT_EQ(cid->player_id, PlayerID(AvatarType::Swat, AvatarData::AvatarState::Strong, "Cid", 3));
    EXPECT_EQ(cid->avatar_data->hp_level, 2);
    EXPECT_EQ(cid->avatar_data->armor_level, 1);
    EXPECT_EQ(cid->avatar_data->damage_level, 3);
    EXPECT_EQ(cid->avatar_data->primary_equipment, "AK47");
    EXPECT_NEAR(cid->HpFraction(), 0.4f, 1e-4f) << "the message that made it is handled too";
    // Bars are made in the frames after the teammate, not in the message itself.
    Tick(2);
    ASSERT_EQ(driver->ui_teammate_bar_list.size(), 2u);
    UITeammateBar* bar = cid->ui_teammate_bar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->hp_bar_icon->texture(), "Swat_02_icon_s");
    EXPECT_EQ(bar->label_name->Text(), "Cid");
    EXPECT_EQ(bar->transform->Parent(), driver->team_bar_root.Get()->transform);
    EXPECT_FLOAT_EQ(bar->transform->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(bea->ui_teammate_bar.Get()->transform->LocalPosition().y, -40);

    // Their hits count for them; a second AvatarData makes no second teammate.
    driver->Enemy_Set.clear();
    // Another avatar update from a known member must leave the three players as they are and not
    // build a second teammate.
    ZNetEventData update;
    update.Put("user", c);
    update.Put("key", int64_t(ZNetUserVarType::AvatarData));
    Raise(ZNetEventRoom::USER_VARIABLES_UPDATE, update);
    EXPECT_EQ(driver->Player_Set.size(), 3u);
}

// A Cowboy member's "skill" plants its scarecrow here, and its "skillEvent" sets it off; the
// same event from a member of another kind does nothing.
// Every player starts on the first spawn point; the teammates standing there must not push the
// local player (two devices pushing each other's players out would carry both across the arena).
TEST_F(CoopTeammates, TeammatesOnTheSpawnPointDoNotShoveTheLocalPlayer) {
    Play();
    const ZNetUserPtr c = Mate(3, "Cid"), b = Mate(2, "Bea", AvatarType::Doctor);
    Message(coop_message::WriteHp(Key::playerInjured, {100, 100}), c);
    Message(coop_message::WriteHp(Key::playerInjured, {100, 100}), b);
    ASSERT_EQ(driver->Player_Set.size(), 3u);
    const engine::Vector3 start = driver->player_controller->transform->Position();
    EXPECT_LT(glm::length(driver->Teammate(*c)->transform->Position() - start), 0.5f) << "on the same spot";
    // Two seconds of frames, time enough for overlapping bodies to push each other apart if they
    // could. Height is not compared, since settling on the ground would change it.
    Tick(60);
    const engine::Vector3 now = driver->player_controller->transform->Position();
    EXPECT_NEAR(now.x, start.x, 0.02f);
    EXPECT_NEAR(now.z, start.z, 0.02f);
}

TEST_F(CoopTeammates, ACowboysScarecrowStandsOnItsSkillAndGoesOffOnItsEvent) {
    Play();
    ZNetUserPtr cow = Mate(3, "Cid", AvatarType::Cowboy);
    // Published again after Mate, this time with the scarecrow as equipment. It must happen before
    // the first message, because that is when the teammate is built from this data.
    cow->SetVariable(ZNetUserVarType::AvatarData,
                     coop_message::WriteAvatarData({"Cid", AvatarType::Cowboy, 2, 1, 3, 2, "AK47", "Scarecrow", "null"}));
    const ZNetUserPtr swat = Mate(2, "Bea");
    Message(coop_message::WriteHp(Key::playerInjured, {90, 100}), cow);
    Message(coop_message::WriteHp(Key::playerInjured, {90, 100}), swat);
    auto* cowboy = dynamic_cast<CowboyCoopController*>(driver->Teammate(*cow));
    ASSERT_NE(cowboy, nullptr) << "the Cowboy's coop model carries its kind";
    Message(coop_message::WriteText(Key::skill, "Scarecrow"), cow);
    // Held through a handle and not a raw pointer, as the object can be destroyed while the test
    // goes on.
    engine::Handle<engine::GameObject> crow = cowboy->cur_guardian_obj;
    ASSERT_TRUE(crow);
    auto* scarecrow = crow->GetComponent<ScarecrowCoopController>();
    ASSERT_NE(scarecrow, nullptr);
    // Four seconds in which it must stand without going off by itself, so that the later change
    // can be put down to the event.
    Tick(120);
    ASSERT_NE(scarecrow->StateType(), GuardianStateType::Dead);
    // Both members send the same text, so the sender is the only thing that can tell the two
    // messages apart.
    Message(coop_message::WriteText(Key::skillEvent, "ScarecrowTriger"), swat);
    EXPECT_NE(scarecrow->StateType(), GuardianStateType::Dead) << "not the Swat's scarecrow";
    Message(coop_message::WriteText(Key::skillEvent, "ScarecrowTriger"), cow);
    EXPECT_EQ(scarecrow->StateType(), GuardianStateType::Dead);
}

TEST_F(CoopTeammates, ALeaverLosesItsBarAndPlaceButKeepsItsDamageAndIsNotCountedAlive) {
    Play();
    const ZNetUserPtr b = Mate(2, "Bea"), c = Mate(3, "Cid");
    Message(coop_message::WriteHp(Key::playerInjured, {40, 100}), b);
    Message(coop_message::WriteHp(Key::playerInjured, {40, 100}), c);
    Tick(2);
    ASSERT_EQ(driver->ui_teammate_bar_list.size(), 2u);
    // A recognisable value given to the player who is about to leave, so that the row can be found
    // again afterwards.
    for (auto& [id, dmg] : driver->Player_damage_Set)
        if (id.id == 2) dmg = 640;
    // The local player and Cid are out and Bea alone is alive, so her presence is all that keeps
    // the match open. Once she leaves, the same check has to fail it.
    driver->player_controller->is_coop_dead = true;
    PlayerCoopController* cid = driver->Teammate(*c);
    Message(coop_message::WriteText(Key::PlayerCoopDead, "0"), c);
    EXPECT_TRUE(cid->is_coop_dead);
    Seconds(1.1f);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Open) << "Bea still plays";

    LogLines log;
    Leave(b);
    EXPECT_EQ(log.Count("User: Bea has just left Room."), 1);
    EXPECT_EQ(driver->Player_Set.size(), 2u);
    EXPECT_EQ(driver->Teammate(*b), nullptr);
    ASSERT_EQ(driver->ui_teammate_bar_list.size(), 1u);
    EXPECT_FLOAT_EQ(driver->ui_teammate_bar_list[0].Get()->transform->LocalPosition().y, 0) << "re-stacked";
    EXPECT_EQ(DamageOrder(), (std::vector<int>{1, 2, 3})) << "its row stays";
    EXPECT_FLOAT_EQ(driver->Player_damage_Set.at(PlayerID(AvatarType::Swat, AvatarData::AvatarState::Strong, "Bea", 2)), 640);
    Seconds(1.1f);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Failed) << "a player who left is not waited for";
    // Removing the local player on its own exit event would empty the registry, and a second exit
    // of the same user finds no teammate to remove.
    Leave(me);
    Leave(b);
    EXPECT_EQ(driver->Player_Set.size(), 2u) << "our own exit and an unknown user change nothing";
}

TEST_F(CoopTeammates, ATeammateThatLeavesBeforeItsBarIsMadeGetsNone) {
    Play();
    GameMainPanelController* hud = driver->game_main_panel;
    // Without the main panel the bar cannot be made yet, which widens the gap between the
    // teammate's creation and its bar. The teammate leaves inside that gap, and the panel coming
    // back must not bring a bar for it.
    driver->game_main_panel = nullptr;  // the bar waits for the HUD
    const ZNetUserPtr b = Mate(2, "Bea");
    Message(coop_message::WriteHp(Key::playerInjured, {40, 100}), b);
    ASSERT_NE(driver->Teammate(*b), nullptr);
    Tick(2);
    Leave(b);
    driver->game_main_panel = hud;
    Tick(3);
    EXPECT_TRUE(driver->ui_teammate_bar_list.empty());
    EXPECT_EQ(driver->team_bar_root.Get()->transform->ChildCount(), 0);
}

TEST_F(CoopTeammates, OnlyTheMastersWordDecidesAndItsTeammateIsMadeFirst) {
    Play(2);
    const ZNetUserPtr master = Mate(2, "Boss"), other = Mate(3, "Cid");
    // Sent by user 3 while user 2 is master. The right key from the wrong sender must change
    // nothing.
    Message(coop_message::WriteText(Key::MissionWin, "0"), other);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Open) << "not the room master";
    LogLines log;
    Message(coop_message::WriteText(Key::MissionFailed, "0"), master);
    EXPECT_EQ(log.Count("Remote MissionFailed"), 1);
    EXPECT_EQ(driver->outcome, Driver::Outcome::Failed);
    // A contradicting word from the real master comes too late. It is dropped by the same rule
    // that guards the direct calls.
    Message(coop_message::WriteText(Key::MissionWin, "0"), master);
    EXPECT_EQ(log.Count("MissionWin dropped"), 1);
    Seconds(1.1f);
    EXPECT_TRUE(Shown(driver->reward_coop_panel));
    EXPECT_EQ(driver->reward_coop_panel->title_bk->texture(), "BIAOTILAN-2");
    EXPECT_TRUE(Broadcasts().empty()) << "a peer that is not master announces no outcome";
}

// A teammate may kill an enemy the moment it is announced, so its death can come in the same pump
// as its arrival, before the enemy has set itself up: the death waits for it and bursts it whole.
TEST_F(CoopTeammates, AnEnemyKilledAsItIsAnnouncedDiesOnceItIsUp) {
    Play(2);
    const ZNetUserPtr master = Mate(2, "Boss"), cid = Mate(3, "Cid");
    // Takes a kind from the mission's own list, so that the enemy is one this arena can make.
    const EnemyType kind = driver->mission_controller->GetMissionEnemyTypeList().front();
    engine::LogCapture log;
    // No tick runs between the three messages, so the hit and the death reach an enemy that exists
    // but has not set itself up.
    Message(coop_message::WriteSpawnEnemy({kind, 5, engine::Vector3(8, 0, 8), engine::Vector3(0)}), master);
    Message(coop_message::WriteEnemyInjured({5, 5000, false, 0}), cid);
    Message(coop_message::WriteEnemyDead({5, 5000}), cid);
    auto* five = dynamic_cast<EnemyController*>(driver->Enemy_Set.at(5));
    ASSERT_NE(five, nullptr);
    Tick(3);
    EXPECT_TRUE(five->IsDead());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "BrokenCrash")) << "its parts were there to burst";
    // The death message carries 5000 as well, and that must not be added on top: the total is 5000
    // and not 10000.
    EXPECT_FLOAT_EQ(driver->Player_damage_Set.at(driver->Teammate(*cid)->player_id), 5000);
    int kills = 0;
    for (const auto& [type, count] : driver->enemy_death_info_set) kills += count;
    EXPECT_EQ(kills, 1) << "counted once";
}

TEST_F(CoopTeammates, TheMastersBossAndEnemiesArriveAndTeammatesHitsCountForThem) {
    Play(2);
    const ZNetUserPtr master = Mate(2, "Boss"), cid = Mate(3, "Cid");
    const EnemyType kind = driver->mission_controller->GetMissionEnemyTypeList().front();
    Message(coop_message::WriteSpawnEnemy({kind, 5, engine::Vector3(8, 0, 8), engine::Vector3(0)}), master);
    Message(coop_message::WriteSpawnEnemy({kind, 6, engine::Vector3(-8, 0, 8), engine::Vector3(0)}), cid);
    EXPECT_EQ(driver->Enemy_Set.count(5), 1u);
    EXPECT_EQ(driver->Enemy_Set.count(6), 0u) << "only the master announces enemies";
    // The refused id 6 has not moved the counter, so 6 is still free. Continuing past the
    // announced ids matters when this peer becomes master and numbers enemies itself.
    EXPECT_EQ(driver->GetCurEnemyIndex(), 6) << "numbering continues past the announced id";

    // A target change for an enemy announced a few frames later still lands.
    Message(coop_message::WriteChangeTar({7, 1, 3}), master);
    // These frames let the change go unanswered for a while before enemy 7 exists, so it has to be
    // kept and not dropped on its first try.
    Tick(3);
    Message(coop_message::WriteSpawnEnemy({kind, 7, engine::Vector3(0, 0, 10), engine::Vector3(0)}), master);
    Tick(3);
    auto* seven = dynamic_cast<EnemyController*>(driver->Enemy_Set.at(7));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->target_player.Get(), driver->Teammate(*cid)) << "the change waited for its enemy";

    Message(coop_message::WriteSpawnBoss({EnemyType::E_FATCOOK, 8, engine::Vector3(0, 0, 20), engine::Vector3(0, 180, 0)}),
            master);
    ASSERT_EQ(driver->Enemy_Set.count(8), 1u);
    auto* boss = dynamic_cast<EnemyController*>(driver->Enemy_Set.at(8));
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->IsBoss());
    auto* kind_of = dynamic_cast<BossCoopMissionController*>(driver->mission_controller);
    ASSERT_NE(kind_of, nullptr);
    EXPECT_EQ(kind_of->MissionBoss(), boss) << "the mission kind knows the announced boss";
    EXPECT_NE(driver->GetBossData(), nullptr);
    EXPECT_TRUE(driver->is_play_cg) << "its arrival show holds the waves";
    // While the arrival show runs the camera hangs on a point of the boss's own hierarchy and
    // moves with it.
    EXPECT_EQ(driver->main_camera->transform->Parent(), boss->transform->FindDeep("cg_view"));

    // Cid's hits count for Cid; a hit on an enemy nobody announced counts for nobody.
    Message(coop_message::WriteEnemyInjured({5, 120, false, 0}), cid);
    Message(coop_message::WriteEnemyInjured({42, 500, false, 0}), cid);
    // Exactly 120: the 500 sent for the unknown enemy 42 is not added, so the damage table counts
    // only hits on enemies that are registered.
    EXPECT_FLOAT_EQ(driver->Player_damage_Set.at(driver->Teammate(*cid)->player_id), 120);
}

} // namespace
