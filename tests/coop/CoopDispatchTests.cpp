// The receiving end of the coop messages: who may speak, which key counts, what is refused, and
// the counters an announcement moves.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "coop/CoopMessageDispatch.h"
#include "coop/SceneCoopHooks.h"
#include "player/EnemyActor.h"
#include "net/ZNetDecoders.h"
#include "scene/GameSceneController.h"
#include "tests/coop/CoopTestSupport.h"

namespace {

using namespace coop_message;

// Hooks that note what reached them and hold a small registry.
class RecordingHooks : public CoopMessageHooks {
public:
    // Callbacks in order of arrival, each as a name plus its id or value, such as "spawnEnemy 4".
    // Tests compare the whole list, so an extra, lost or reordered call shows up.
    std::vector<std::string> calls;
    // These sets answer the registry questions below. The create and spawn callbacks insert into
    // them, so a repeated announcement meets an id that is already held.
    std::set<int> teammates, enemies, items, boxes;
    // The tests use coop id -1 for a box that has no number yet.
    std::map<int, std::pair<engine::Vector3, int>> box_places;  // box index: place, coop id
    bool boss = false;
    std::map<Key, int> counters;

    bool HasTeammate(const ZNetUser& u) override { return teammates.count(u.Id()) != 0; }
    // Inserting the id makes HasTeammate true from now on, so later messages of the same user add
    // no second "teammate" entry.
    bool CreateTeammate(const ZNetUser& u, const AvatarVar& a) override {
        calls.push_back("teammate " + std::to_string(u.Id()) + " " + a.nickname);
        teammates.insert(u.Id());
        return true;
    }
    bool EnemyRegistered(int id) override { return enemies.count(id) != 0; }
    bool BossExists() override { return boss; }
    bool ItemRegistered(int id) override { return items.count(id) != 0; }
    bool WoodBoxRegistered(int id) override { return boxes.count(id) != 0; }
    // Gives the first box within reach in index order, not the nearest. An empty result means no
    // box is there, while -1 means a box is there without a number.
    std::optional<int> WoodBoxNear(const engine::Vector3& p) override {
        for (auto& [index, place] : box_places)
            if (glm::distance(place.first, p) <= kWoodBoxReach) return place.second;
        return std::nullopt;
    }
    // Keeps the last value passed, even a lower one. The rule that counters only go forward
    // belongs to the default hook, tested further down.
    void AdvanceCounter(Key key, int next) override { counters[key] = next; }

    void OnTrans(const ZNetUser& s, const Trans&) override { calls.push_back("trans " + std::to_string(s.Id())); }
    bool OnSpawnEnemy(const Spawn& s) override {
        calls.push_back("spawnEnemy " + std::to_string(s.id));
        enemies.insert(s.id);
        return true;
    }
    // A boss is entered among the enemies as well, because both kinds share one range of ids.
    bool OnSpawnBoss(const Spawn& s) override {
        calls.push_back("spawnBoss " + std::to_string(s.id));
        enemies.insert(s.id);
        boss = true;
        return true;
    }
    // Only the id set changes; the box in box_places keeps its old coop id.
    bool OnWoodBoxId(const WoodBox& b) override {
        calls.push_back("WoodBoxId " + std::to_string(b.id));
        boxes.insert(b.id);
        return true;
    }
    bool OnGameItemId(const Item& i) override {
        calls.push_back("GameItemId " + std::to_string(i.id));
        items.insert(i.id);
        return true;
    }
    void OnPlayerInjured(const ZNetUser& s, const Hp& hp) override {
        calls.push_back("playerInjured " + std::to_string(s.Id()) + " " + std::to_string(int(hp.hp)));
    }
    void OnMissionWin() override { calls.push_back("MissionWin"); }
    void OnAskEnchant(int id) override { calls.push_back("askEnmeyEnchant " + std::to_string(id)); }
    void OnEnemyInjured(const ZNetUser&, const EnemyHit& h) override { calls.push_back("enemyInjured " + std::to_string(h.enemy_id)); }
    // Notes the number of points, not their places.
    void OnPgmFire(const ZNetUser&, const std::vector<engine::Vector3>& points) override {
        calls.push_back("pgmFire " + std::to_string(points.size()));
    }
    void OnMoveState(const ZNetUser& u, int state) override { calls.push_back("move " + std::to_string(state)); }
    // Throws on purpose, to show that a failing hook does not escape the dispatch.
    void OnSkill(const ZNetUser&, const std::string&) override { throw std::runtime_error("replica broke"); }
};

AvatarVar Avatar(const std::string& name) { return {name, AvatarType::Human, 1, 1, 1, 1, "AK47", "a", "b"}; }

// Fixture with three users in one room: 1 is this peer, 2 the master and 3 another member. Tests
// call Bind first, then feed messages through Send and read the outcome from hooks.
class CoopDispatchTest : public CoopConfigTest {
protected:
    void SetUp() override {
        CoopConfigTest::SetUp();
        net = coop_test::JoinedRecorder(2);
        room = net->CurRoom();
        master = coop_test::Member(room, 2, "master");
        other = coop_test::Member(room, 3, "other");
        // Both remote users have their AvatarData before a dispatch exists, so no teammate is made
        // yet. That is why the expected lists start with a "teammate" entry at a user's first
        // message.
        for (const ZNetUserPtr& u : {master, other}) u->SetVariable(ZNetUserVarType::AvatarData, WriteAvatarData(Avatar(u->Name())));
        me = room->GetUserById(1);
    }
    // Hands the event straight to the dispatch, so its effects can be checked on return. A null
    // sender leaves the "user" entry out altogether. Needs Bind first, since dispatch is null
    // until then.
    void Send(const NetDataObject& message, const ZNetUserPtr& from) {
        ZNetEventData data;
        data.Put("message", message);
        if (from) data.Put("user", from);
        dispatch->OnObjectMessage(data);
    }
    std::shared_ptr<ZNetRecorder> net;
    ZNetRoomPtr room;
    ZNetUserPtr master, other, me;
    RecordingHooks hooks;
    // Declared after hooks, so it is destroyed before the object it reports to.
    std::unique_ptr<CoopMessageDispatch> dispatch;
    void Bind() { dispatch = std::make_unique<CoopMessageDispatch>(net, hooks); }
};

TEST_F(CoopDispatchTest, OnlyMembersWithAnAvatarSpeakAndNeverOurOwnEcho) {
    Bind();
    // Each message in this test carries a different hp value, so the one entry at the end, with
    // 80, proves which message got through.
    Send(WriteHp(Key::playerInjured, {50, 100}), nullptr);
    Send(WriteHp(Key::playerInjured, {60, 100}), me);
    EXPECT_TRUE(hooks.calls.empty()) << "no sender, or our own broadcast back";

    other->RemoveUserVariable(ZNetUserVarType::AvatarData);
    Send(WriteHp(Key::playerInjured, {70, 100}), other);
    EXPECT_TRUE(hooks.calls.empty()) << "before its AvatarData a teammate's messages are lost";

    other->SetVariable(ZNetUserVarType::AvatarData, WriteAvatarData(Avatar("other")));
    Send(WriteHp(Key::playerInjured, {80, 100}), other);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 3 other", "playerInjured 3 80"}))
        << "the first message after it makes the teammate, then is handled";
}

TEST_F(CoopDispatchTest, AnAvatarWithoutItsRowMakesNoTeammate) {
    Bind();
    AvatarVar stranger = Avatar("other");
    stranger.avatar_type = AvatarType(40);
    other->SetVariable(ZNetUserVarType::AvatarData, WriteAvatarData(stranger));
    testing_support::ExpectLogError refused("AvatarData ignored");
    Send(WriteHp(Key::playerInjured, {80, 100}), other);
    // The same avatar is offered a second way, through a variable update instead of a message, and
    // must be refused there too.
    ZNetEventData update;
    update.Put("user", other);
    update.Put("key", int64_t(ZNetUserVarType::AvatarData));
    dispatch->OnUserVarsUpdate(update);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_TRUE(hooks.teammates.empty());
}

TEST_F(CoopDispatchTest, TheMastersKeysComeFromTheMasterAlone) {
    Bind();
    Send(WriteText(Key::MissionWin, "0"), other);
    Send(WriteSpawnEnemy({EnemyType::E_ZOMBIE, 4, {}, {}}), other);
    // Both messages are refused, yet the sender has become a teammate: that step comes before the
    // check of who may send the key.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 3 other"}));

    room->SetRoomMasterID(3);  // the master left; the other took over
    Send(WriteText(Key::MissionWin, "0"), other);
    Send(WriteText(Key::MissionWin, "0"), master);
    // MissionWin appears once, from user 3. User 2 is no longer master, so its message leaves just
    // its own teammate entry.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 3 other", "MissionWin", "teammate 2 master"}));
}

TEST_F(CoopDispatchTest, OneKeyPerMessageTheEarliestOfTheTable) {
    Bind();
    NetDataObject both = WriteText(Key::MissionWin, "0");
    // Added after MissionWin but still the one handled, so the order of the table decides and not
    // the order of insertion. The master sends it, so neither key is refused for its sender.
    both.PutDataArray("playerInjured", *WriteHp(Key::playerInjured, {10, 100}).GetDataArray("playerInjured"));
    Send(both, master);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 2 master", "playerInjured 2 10"}));
}

TEST_F(CoopDispatchTest, AnnouncementsMoveTheCountersAndRegisteredIdsStay) {
    Bind();
    Send(WriteSpawnEnemy({EnemyType::E_ZOMBIE, 4, {}, {}}), master);
    Send(WriteGameItemId({9, 0, {}}), master);
    hooks.box_places[0] = {{5, 0, 5}, -1};
    // The box stands at x 5 and is announced at x 5.3; a distance of 0.3 still counts as the same
    // box.
    Send(WriteWoodBoxId({6, {5.3f, 0, 5}}), master);
    // Each counter moves to the announced id plus one: 4 gives 5, 6 gives 7 and 9 gives 10.
    EXPECT_EQ(hooks.counters, (std::map<Key, int>{{Key::spawnEnemy, 5}, {Key::WoodBoxId, 7}, {Key::GameItemId, 10}}));
    hooks.counters.clear();
    hooks.calls.clear();

    testing_support::ExpectLogError refused("registered already");
    Send(WriteSpawnEnemy({EnemyType::E_NURSE, 4, {}, {}}), master);
    // No boss exists yet, so this is refused for its id alone: 4 is held by the zombie from the
    // first round.
    Send(WriteSpawnBoss({EnemyType::E_FATCOOK, 4, {}, {}}), master);
    Send(WriteGameItemId({9, 2, {}}), master);
    // No box stands near x 99, yet the refusal is the one for a registered id, so the id is
    // checked before a box is looked for.
    Send(WriteWoodBoxId({6, {99, 0, 0}}), master);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_TRUE(hooks.counters.empty());
    // One refusal for each of the four repeats, so none of them was dropped without a log line.
    EXPECT_EQ(refused.Count(), 4);
}

TEST_F(CoopDispatchTest, WoodBoxIdNumbersOnlyAnUnnumberedBoxWithinReach) {
    Bind();
    hooks.box_places[0] = {{0, 0, 0}, 3};  // numbered already
    hooks.box_places[1] = {{10, 0, 0}, -1};
    Send(WriteWoodBoxId({8, {20, 0, 0}}), master);  // nothing that close
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 2 master"}));
    {
        testing_support::ExpectLogError refused("numbered 3 already");
        Send(WriteWoodBoxId({8, {0.2f, 0, 0}}), master);
    }
    // Id 8 was turned down twice above and is still free. Here it meets the unnumbered box at a
    // distance of 0.5, which is within reach.
    Send(WriteWoodBoxId({8, {10, 0, 0.5f}}), master);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 2 master", "WoodBoxId 8"}));
}

TEST_F(CoopDispatchTest, OneBossAndOnlyTheRoomsBoss) {
    Bind();
    // The boss chosen for the room is read from GameData, so it has to be set before the first
    // announcement.
    GameData::Instance()->cur_coop_boss = CoopBossType::E_FATCOOK;
    {
        testing_support::ExpectLogError refused("not the room's boss");
        Send(WriteSpawnBoss({EnemyType::E_SHARK, 1, {}, {}}), master);
    }
    Send(WriteSpawnBoss({EnemyType::E_FATCOOK, 1, {}, {}}), master);
    {
        testing_support::ExpectLogError refused("has its boss already");
        // Right type and an unused id, so the boss already present is the only ground for refusal.
        Send(WriteSpawnBoss({EnemyType::E_FATCOOK, 2, {}, {}}), master);
    }
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 2 master", "spawnBoss 1"}));
    // Id 1 moved the counter to 2. The refused announcement with id 2 did not push it on to 3.
    EXPECT_EQ(hooks.counters[Key::spawnBoss], 2);
}

TEST_F(CoopDispatchTest, EnchantRequestsReachOnlyTheMaster) {
    Bind();
    Send(WriteId(Key::askEnmeyEnchant, 5), other);
    // Same key and same sender on both sides of this switch: request 5 is dropped while this peer
    // is no server, and request 6 arrives once it is.
    ZNetConnection::IsServer = true;
    Send(WriteId(Key::askEnmeyEnchant, 6), other);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 3 other", "askEnmeyEnchant 6"}));
}

TEST_F(CoopDispatchTest, BadPayloadsAndFailingHooksStayInside) {
    Bind();
    {
        testing_support::ExpectLogError refused("damage not above 0");
        Send(WriteEnemyInjured({1, 0, false, 0}), other);
    }
    {
        testing_support::ExpectLogError failed("replica broke");
        // The hook's exception ends up in the log with its own text instead of reaching the
        // caller.
        EXPECT_NO_THROW(Send(WriteText(Key::skill, "Whirlwind"), other));
    }
    // A sound message after the two failures is still handled, so neither leaves the dispatch
    // stuck.
    Send(*WritePgmFire({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), other);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 3 other", "pgmFire 3"}));
}

TEST_F(CoopDispatchTest, MoveAndFireStatesOfKnownTeammates) {
    Bind();
    ZNetEventData update;
    update.Put("user", other);
    update.Put("key", int64_t(ZNetUserVarType::PlayerMoveState));
    other->SetVariable(ZNetUserVarType::PlayerMoveState, WriteStateVar(2));
    // The update names only the user and the key; the state itself is read from the user's
    // variables. AvatarData is set already, but a move state does not create the teammate.
    dispatch->OnUserVarsUpdate(update);
    EXPECT_TRUE(hooks.calls.empty()) << "no teammate yet";

    update.Put("key", int64_t(ZNetUserVarType::AvatarData));
    // An AvatarData update creates the teammate without any message, and the same move update then
    // gets through.
    dispatch->OnUserVarsUpdate(update);
    update.Put("key", int64_t(ZNetUserVarType::PlayerMoveState));
    dispatch->OnUserVarsUpdate(update);
    update.Put("user", me);
    dispatch->OnUserVarsUpdate(update);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"teammate 3 other", "move 2"}));
}

// The default counter step writes into the mission scene's counters and never goes back.
TEST_F(CoopConfigTest, DefaultCountersAreTheScenesAndOnlyGoForward) {
    engine::GameObject* o = world->CreateObject("Scene");
    o->SetActive(false);  // wakes as a bare room, no mission start-up
    GameSceneController* scene = o->AddComponent<GameSceneController>();
    // Set while the object is still inactive, because activation is what wakes the scene.
    scene->run_mission = false;
    o->SetActive(true);
    CoopMessageHooks hooks;
    // The hook receives the next free number, not the announced id, and the scene stores it as
    // given.
    hooks.AdvanceCounter(Key::spawnEnemy, 8);
    hooks.AdvanceCounter(Key::WoodBoxId, 3);
    hooks.AdvanceCounter(Key::GameItemId, 12);
    // Lower than the 12 before it, so the counter must stay at 12. Going back would hand out
    // numbers already in use.
    hooks.AdvanceCounter(Key::GameItemId, 5);
    EXPECT_EQ(scene->GetCurEnemyIndex(), 8);
    EXPECT_EQ(scene->GetCurWoodBoxIndex(), 3);
    EXPECT_EQ(scene->GetCurGameItemIndex(), 12);
    EXPECT_EQ(scene->EnemyIndex(), 8) << "this peer, once master, numbers on from there";
}

} // namespace

namespace {

// An enemy as the scene's tables hold it; no scene object.
class TableEnemy : public EnemyActor {
public:
    // Flags the test flips directly, so an enemy can become a boss or die without health or
    // damage.
    bool boss = false, dead = false;
    bool IsBoss() const override { return boss; }
    // The same type for every instance, so BossExists can't pass by looking at the type: the
    // zombie below reports E_FATCOOK too and is still no boss.
    EnemyType GetEnemyType() const override { return EnemyType::E_FATCOOK; }
    void RemoveTargetFromHateSet(ObjectController*) override {}
    void OnChaisawInjuredResease(ObjectController*) override {}
    bool IsDead() const override { return dead; }
};

// The scene's registries answer the dispatch's questions, so a duplicate announcement leaves the
// held object alone.
TEST_F(CoopConfigTest, TheScenesTablesAnswerTheHooks) {
    engine::GameObject* o = world->CreateObject("Scene");
    o->SetActive(false);
    GameSceneController* scene = o->AddComponent<GameSceneController>();
    scene->run_mission = false;
    o->SetActive(true);
    TableEnemy zombie, cook, converted;
    cook.boss = true;
    scene->Enemy_Set[3] = &zombie;
    scene->Enemy_Enchant_Set[5] = &converted;
    // A null entry still counts as registered, because the key alone decides for items. Teammates
    // differ, as the null Player_Set entry below shows.
    scene->game_item_set[9] = nullptr;
    SceneCoopHooks hooks;
    EXPECT_TRUE(hooks.EnemyRegistered(3));
    EXPECT_TRUE(hooks.EnemyRegistered(5)) << "a converted enemy is held too";
    EXPECT_FALSE(hooks.EnemyRegistered(4));
    EXPECT_TRUE(hooks.ItemRegistered(9));
    EXPECT_FALSE(hooks.ItemRegistered(8));
    EXPECT_FALSE(hooks.BossExists());
    scene->Enemy_Set[7] = &cook;
    EXPECT_TRUE(hooks.BossExists());
    cook.dead = true;
    EXPECT_FALSE(hooks.BossExists()) << "a dead boss makes room for none other: the mission ends with it";

    auto net = coop_test::JoinedRecorder(2);
    auto master = coop_test::Member(net->CurRoom(), 2, "master");
    scene->Player_Set[*master] = nullptr;
    EXPECT_FALSE(hooks.HasTeammate(*master)) << "an entry without its replica is no teammate";
    // The driver makes the replica; here it only says it did.
    struct WithMates : SceneCoopHooks {
        // Claims success without filling the null Player_Set entry, which lets the dispatch go on
        // to the spawn message.
        bool CreateTeammate(const ZNetUser&, const AvatarVar&) override { return true; }
    } mates;
    CoopMessageDispatch dispatch(net, mates);
    testing_support::ExpectLogError refused("registered already");
    ZNetEventData data;
    data.Put("user", master);
    // Id 3 is the zombie's, so the scene's own table has to cause the refusal.
    data.Put("message", WriteSpawnEnemy({EnemyType::E_ZOMBIE, 3, {}, {}}));
    // Must be set before the message goes in: a sender without AvatarData is ignored, and the
    // duplicate check would never be reached.
    master->SetVariable(ZNetUserVarType::AvatarData, WriteAvatarData(Avatar("master")));
    dispatch.OnObjectMessage(data);
    EXPECT_EQ(scene->Enemy_Set.at(3), &zombie) << "the registered enemy stays";
    // A refused message is not counted as handled.
    EXPECT_EQ(dispatch.handled, 0);
    // The tables hold pointers to enemies that are locals of this test, while the scene lives on
    // in the fixture's world. They are emptied before those locals go.
    scene->Enemy_Set.clear();
    scene->Enemy_Enchant_Set.clear();
}

} // namespace
