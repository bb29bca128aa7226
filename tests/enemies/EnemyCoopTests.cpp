// The enemy in a coop match: what its hits, target changes and conversions tell the room, and
// what it does with the room's messages, checked and taken only from the peers allowed to send them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "coop/ZNetConnection.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyMessages.h"
#include "engine/core/Log.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/WeaponController.h"
#include "player/avatars/GuardianForceController.h"
#include "scene/NPCController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/enemies/HitWeapons.h"
#include "tests/support/TestSupport.h"
#include "weapons/IceGunController.h"

namespace enemies_test {
namespace {

using engine::Vector3;
using CT = ObjectController::ControllerType;
using T = EnemyStateType;

// Three different ids, because the master-only handlers get the sender and the room master as
// separate arguments; a mix-up of the two, or of either with this peer, would then show.
constexpr int kMaster = 1;   // the room master's user id
constexpr int kMe = 2;       // this peer
constexpr int kOther = 3;    // another member

// One key, the message's name, holding one array. The same builder makes the messages handed to
// the handlers and those expected from the enemy, so both directions are held to one layout.
NetDataObject Message(const std::string& key, NetDataArray data) {
    NetDataObject o;
    o.PutDataArray(key, std::move(data));
    return o;
}
// The conversion messages carry the enemy id as a bare short under their key, with no array around
// it. The keys are compared exactly as they are spelled here.
NetDataObject ShortMessage(const std::string& key, int16_t value) {
    NetDataObject o;
    o.PutShort(key, value);
    return o;
}
// The order and types of the fields are the message's layout: short id, float damage, bool frozen,
// float freeze seconds. A hit of 10 without a freeze still carries false and 0, so the array has
// four entries either way.
NetDataArray Injured(int16_t id, float damage, bool frozen, float seconds) {
    NetDataArray a;
    a.AddShort(id);
    a.AddFloat(damage);
    a.AddBool(frozen);
    a.AddFloat(seconds);
    return a;
}
NetDataArray Dead(int16_t id, float damage) {
    NetDataArray a;
    a.AddShort(id);
    a.AddFloat(damage);
    return a;
}
// The enemy's own id and the target's kind travel as shorts, but the target id is an int, since
// for players and guardians it is a room user id. What the id refers to depends on the kind.
NetDataArray ChangeTar(int16_t id, CT type, int target) {
    NetDataArray a;
    a.AddShort(id);
    a.AddShort(static_cast<int16_t>(type));
    a.AddInt(target);
    return a;
}

// Runs one peer of a coop room without a real network. Outgoing traffic lands in the recorder and
// is read back through Sent(); incoming traffic is played by calling the enemy_message handlers
// directly. Setting ZNetConnection::IsServer makes this peer the room master or an ordinary
// member, and a test may switch it halfway.
class EnemyCoopTest : public EnemyWorld, protected HitWeapons {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        profile = world->CreateObject("GameData")->AddComponent<GameData>();
        profile->statistics_url.clear();
        profile->cur_game_type = GamePlayType::Coop;
        // The pointer aliases the recorder with an empty owner, so dropping it in TearDown does
        // not delete a member of the fixture.
        ZNetConnection::SetConnection(ZNetObjectPtr(ZNetObjectPtr(), &net));  // the fixture owns it
        ZNetConnection::IsServer = false;
        MakeHitWeapons(*world);
        // The first player added stays the scene's local player, so this has to come before a test
        // adds teammates.
        me = AddPlayer({0, 0, 50}, kMe);
    }
    void TearDown() override {
        ReleaseHitWeapons();
        // The role and the connection are static and outlive the fixture. Left alone, the next
        // test would start as master or hold a pointer to a recorder that no longer exists.
        ZNetConnection::IsServer = false;
        ZNetConnection::SetConnection(nullptr);
        EnemyWorld::TearDown();
    }
    // Puts a player into the scene under a chosen room user id. It runs one frame on the way,
    // which tests that count frames or wait for a message have to allow for.
    PlayerController* AddPlayer(const Vector3& at, int user_id) {
        engine::GameObject* g = world->CreateObject("Player" + std::to_string(user_id));
        g->transform->SetPosition(at);
        auto* p = g->AddComponent<PlayerController>();
        // Read before the frame, because the new player's own set-up may make itself the scene's
        // local player; the old one is put back at the end.
        PlayerController* local = scene->player_controller;
        Frame();
        // Drops whatever entry the player got for itself during the frame, so that it is found
        // under the chosen user and no other. The loop continues from the iterator erase returns,
        // as the erased one is no longer valid.
        for (auto it = scene->Player_Set.begin(); it != scene->Player_Set.end();)
            it = it->second == p ? scene->Player_Set.erase(it) : std::next(it);
        p->znet_user = ZNetUser(user_id, "user" + std::to_string(user_id));
        // The user id is part of the player id too, so the damage table keeps a separate count for
        // each player made here.
        p->player_id = PlayerID(AvatarType::Human, AvatarData::AvatarState::Normal, "user", user_id);
        scene->Player_Set[p->znet_user] = p;
        if (local) scene->player_controller = local;  // the first one stays the local player
        return p;
    }
    // A registered enemy with the room connection, as the factory leaves one.
    ProbeEnemy* Enemy(float hp = 50, bool nav = false) {
        // Off the arena's inner wall when it walks.
        ProbeEnemy* e = MakeProbe(nav ? Vector3(-5, 0, 5) : Vector3(0, 0, 0), nav);
        // The enemy sets itself up in this frame, so health and type are written afterwards, where
        // the set-up cannot overwrite them.
        Frame();
        e->enemy_data.hp_capacity = e->enemy_data.cur_hp = hp;
        e->enemy_data.enemy_type = EnemyType::E_ZOMBIE;
        // Forgets what was sent so far, so a test sees just the messages it causes itself. Making
        // a second enemy therefore also wipes the messages of the first.
        net.sent.clear();
        return e;
    }
    // The payloads of the broadcasts in the order they were sent. Requests of other types are left
    // out, so an empty result means that nothing was broadcast, not that the connection was
    // unused.
    std::vector<NetDataObject> Sent() const {
        std::vector<NetDataObject> out;
        for (const BroadcastMessageRequest* r : net.Sent<BroadcastMessageRequest>()) out.push_back(r->data);
        return out;
    }

    GameData* profile = nullptr;
    ZNetRecorder net{ZNetUser(kMe, "me")};
    PlayerController* me = nullptr;
};

TEST_F(EnemyCoopTest, OwnHitsAreReportedToTheRoomInOrder) {
    struct Case {
        const char* name;
        bool coop, connected, ice_gun;
        float damage;
        std::vector<NetDataObject> sent;
        float counted;
    };
    const Case cases[] = {
        {"a rifle hit", true, true, false, 10, {}, 10},
        {"an ice-gun hit carries its freeze", true, true, true, 10, {}, 10},
        {"a kill follows its hit", true, true, false, 60, {}, 60},
        {"a hit without damage is not told", true, true, false, 0, {}, 0},
        {"single play tells nobody", false, true, false, 10, {}, 0},
        {"without a connection nothing goes", true, false, false, 10, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->cur_game_type = c.coop ? GamePlayType::Coop : GamePlayType::Normal;
        ProbeEnemy* e = Enemy();
        // Takes the connection from this enemy alone; the room's connection stays set, so the case
        // shows that the enemy goes by its own pointer.
        if (!c.connected) e->znetObj = nullptr;
        const auto id = static_cast<int16_t>(e->enemy_id);
        // Built inside the loop because each case has a new enemy with its own id. A hit of 60 on
        // 50 health gives enemyInjured with 60, then enemyDead with 60: the full damage, not the
        // 50 that was left. An ice-gun hit adds true and 2 seconds.
        std::vector<NetDataObject> expected;
        if (c.coop && c.connected && c.damage > 0) {
            expected.push_back(Message("enemyInjured", Injured(id, c.damage, c.ice_gun, c.ice_gun ? 2.0f : 0.0f)));
            if (c.damage >= 50) expected.push_back(Message("enemyDead", Dead(id, c.damage)));
        }
        // The same player shoots in every case, so without this the counts would add up from one
        // case to the next.
        scene->Player_damage_Set.clear();
        e->OnHit(c.damage, c.ice_gun ? static_cast<WeaponController*>(ice) : rifle, me, {0, 1, 0}, {0, 0, 1});
        EXPECT_EQ(Sent(), expected);
        // A missing entry reads as 0 here, so the cases expecting 0 pass whether the hit was
        // counted as nothing or not counted at all.
        EXPECT_FLOAT_EQ(scene->Player_damage_Set[me->player_id], c.counted);
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyCoopTest, TheRoomMasterTellsEachTargetChange) {
    ZNetConnection::IsServer = true;
    PlayerController* mate = AddPlayer({0, 0, 30}, 7);
    engine::GameObject* gg = world->CreateObject("Guardian");
    auto* guardian = gg->AddComponent<GuardianForceController>();
    // The guardian has no room user of its own and is announced under its owner's, which is why
    // both the player and the guardian case expect 7; the kind tells them apart.
    guardian->owner_controller = mate;
    ProbeEnemy* other = Enemy();
    NPCController* npc = world->CreateObject("Npc")->AddComponent<NPCController>();
    ProbeEnemy* e = Enemy();
    const auto id = static_cast<int16_t>(e->enemy_id);
    struct Case {
        const char* name;
        ObjectController* target;
        CT type;
        int target_id;
    };
    const Case cases[] = {
        {"a player by its room user", mate, CT::Player, 7},
        {"a guardian by its owner's room user", guardian, CT::GuardianForce, 7},
        {"an enemy by its id", other, CT::Enemy, other->enemy_id},
        {"a friendly character by nothing", npc, CT::Npc, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs between this and the check, so a target the enemy might choose by itself
        // cannot add a message to the one expected.
        net.sent.clear();
        e->target_player = c.target;
        e->SetTargetPlayer();
        EXPECT_EQ(Sent(), std::vector<NetDataObject>{Message("enemyChangeTar", ChangeTar(id, c.type, c.target_id))});
    }
    // Another peer neither chooses nor tells.
    ZNetConnection::IsServer = false;
    net.sent.clear();
    // With its target cleared and players in the scene, an enemy on the master would be free to
    // choose again. On an ordinary peer it has to stay without a target until the master's message
    // names one.
    e->target_player = nullptr;
    e->check_target_time = -10;
    Run(0.2f);
    EXPECT_EQ(e->target_player.Get(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

// The master may name a target that this peer does not have yet. The enemy then keeps trying for a
// limited number of frames and ends in one of three ways: the target is applied, the tries run out
// with a warning, or the enemy dies and the wait ends silently.
TEST_F(EnemyCoopTest, ARemoteTargetChangeResolvesOrGivesUp) {
    UseArena();
    struct Case {
        const char* name;
        CT type;
        int target_id;
        int player_joins_after;  // frames; -1 never
        bool dies = false;
        bool resolves = true;
    };
    const Case cases[] = {
        {"a player present", CT::Player, 7, 0},
        {"a player who joins later", CT::Player, 7, 30},
        {"a guardian of a player", CT::GuardianForce, 7, 0},
        {"a hostile enemy", CT::Enemy, -2, -1},
        {"a friendly character never resolves", CT::Npc, 0, -1, false, false},
        {"a departed guardian never resolves", CT::GuardianForce, 8, -1, false, false},
        {"a player who joins too late", CT::Player, 7, EnemyController::kRemoteTargetTries + 20, false, false},
        {"the enemy dies while it waits", CT::Player, 7, 60, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeEnemy* e = Enemy(50, true);
        ProbeEnemy* prey = c.type == CT::Enemy ? Enemy() : nullptr;
        // The prey gets its id when it is made, so that id takes the place of the -2 in the table.
        const int target_id = prey ? prey->enemy_id : c.target_id;
        PlayerController* mate = nullptr;
        GuardianForceController* guardian = nullptr;
        // Adds the player and its guardian together. The message names a guardian by its owner's
        // user id, so the link from the player to its guardian object is needed as well as the one
        // from the guardian to its owner.
        auto join = [&] {
            mate = AddPlayer({-5, 0, 6}, 7);
            engine::GameObject* g = world->CreateObject("Guardian");
            g->transform->SetPosition({-4, 0, 6});
            guardian = g->AddComponent<GuardianForceController>();
            guardian->owner_controller = mate;
            mate->cur_guardian_obj = g;
        };
        engine::LogCapture log;
        enemy_message::OnChangeTarMessage(Message("enemyChangeTar", ChangeTar(static_cast<int16_t>(e->enemy_id), c.type, target_id)),
                                          kMaster, kMaster);
        // Even the player counted as present joins after the handler has returned, so this case
        // too is settled by a later try and not within the call.
        if (c.player_joins_after == 0) join();
        // Runs 40 frames past the last try. The player who is too late joins 20 frames past it,
        // which leaves about 20 frames in which a try that had not stopped would still find the
        // target.
        for (int f = 0; f < EnemyController::kRemoteTargetTries + 40; ++f) {
            if (f == c.player_joins_after && c.player_joins_after > 0) join();
            // 1000 damage kills the enemy at frame 10, well before the player joins at frame 60,
            // so the target turns up while a dead enemy might still be waiting for it.
            if (c.dies && f == 10) e->OnHit(1000, rifle, me, {}, {0, 1, 0});
            Frame();
        }
        ObjectController* expected = !c.resolves        ? nullptr
                                     : prey             ? static_cast<ObjectController*>(prey)
                                     : c.type == CT::GuardianForce ? static_cast<ObjectController*>(guardian)
                                                                   : mate;
        EXPECT_EQ(e->target_player.Get(), expected);
        // Applying a target means more than storing it: the path finder has to follow the same
        // transform, and the hate table needs an entry for it, starting at 1.
        if (expected) {
            EXPECT_EQ(e->nav_pather->target.Get(), expected->transform);
            EXPECT_FLOAT_EQ(e->hate_set[expected], 1);
        }
        // The warning belongs to running out of tries alone. An applied target and a dead enemy
        // must both leave the log without it.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "gave up the master's target"), !c.resolves && !c.dies);
        // Once given up or applied, nothing more is tried.
        log.Clear();
        Run(0.5f);
        EXPECT_FALSE(log.Contains("tar id:"));

        // The player has to leave the table before its object goes; a leftover user 7 would let
        // the next case resolve at once or lead to a destroyed player.
        if (mate) scene->Player_Set.erase(mate->znet_user);
        for (ObjectController* o : std::initializer_list<ObjectController*>{e, prey, mate, guardian})
            if (o) world->Destroy(o->game_object);
        Frame();
    }
}

TEST_F(EnemyCoopTest, ANewerTargetChangeReplacesOneStillPending) {
    UseArena();
    ProbeEnemy* e = Enemy(50, true);
    const auto id = static_cast<int16_t>(e->enemy_id);
    // User 9 is not in the room, so this change stays pending while the next one arrives.
    enemy_message::OnChangeTarMessage(Message("enemyChangeTar", ChangeTar(id, CT::Player, 9)), kMaster, kMaster);
    Run(0.3f);
    PlayerController* seven = AddPlayer({-5, 0, 6}, 7);
    enemy_message::OnChangeTarMessage(Message("enemyChangeTar", ChangeTar(id, CT::Player, 7)), kMaster, kMaster);
    Run(0.2f);
    ASSERT_EQ(e->target_player.Get(), seven);
    // Now the first message could be resolved. If its tries were still running, the enemy would
    // turn from 7 to 9 within the next half second.
    AddPlayer({-4, 0, 6}, 9);
    Run(0.5f);
    EXPECT_EQ(e->target_player.Get(), seven);
}

TEST_F(EnemyCoopTest, MasterOnlyMessagesAreTakenFromTheMasterAlone) {
    // The refused cases log these errors on purpose, so they are declared for the length of the
    // test.
    testing_support::ExpectLogError logged_error("enemyChangeTar: dropped, sent by");
    testing_support::ExpectLogError logged_error_2("EnmeyEnchant: dropped, sent by");
    struct Case {
        const char* name;
        bool enchant;  // else a target change
        int sender;
        bool applied;
    };
    const Case cases[] = {
        {"a target change from the master", false, kMaster, true},
        {"a target change from another member", false, kOther, false},
        {"a conversion from the master", true, kMaster, true},
        {"a conversion from another member", true, kOther, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeEnemy* e = Enemy();
        const auto id = static_cast<int16_t>(e->enemy_id);
        engine::LogCapture log;
        if (c.enchant)
            enemy_message::OnEnchantMessage(ShortMessage("EnmeyEnchant", id), c.sender, kMaster);
        else
            enemy_message::OnChangeTarMessage(Message("enemyChangeTar", ChangeTar(id, CT::Player, kMe)), c.sender,
                                              kMaster);
        // A target change may be applied some frames after the handler returns, so time has to
        // pass before a missing target counts as a refusal.
        Run(0.2f);
        // This peer is not the master and so does not choose targets itself; finding the local
        // player as target can only come from the message.
        const bool applied = c.enchant ? e->IsEnchant() : e->target_player.Get() == me;
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "not the room master"), !c.applied);
        // Applying a message must not broadcast it again, or peers would keep answering each
        // other's copies.
        EXPECT_TRUE(Sent().empty()) << "a peer's own copy tells nobody";
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyCoopTest, MalformedMessagesAreDropped) {
    testing_support::ExpectLogError logged_error("enemyInjured: malformed message dropped");
    testing_support::ExpectLogError logged_error_2("enemyDead: malformed message dropped");
    testing_support::ExpectLogError logged_error_3("enemyChangeTar: malformed message dropped");
    testing_support::ExpectLogError logged_error_4("EnmeyEnchant: malformed message dropped");
    testing_support::ExpectLogError logged_error_5("enemy: dropped a peer's");
    // Comparisons with nan are false, so a plain test for damage of zero or less would let it
    // through and leave the health as nan.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ProbeEnemy* e = Enemy();
    const auto id = static_cast<int16_t>(e->enemy_id);
    // Two of the four fields an injury needs: the id and the damage, without the frozen flag and
    // the seconds.
    NetDataArray short_injury;
    short_injury.AddShort(id);
    short_injury.AddFloat(5);
    NetDataArray int_id = ChangeTar(id, CT::Player, kMe);
    NetDataArray bad_type = ChangeTar(id, static_cast<CT>(9), kMe);
    // Messages fail at two stages, and the logged text tells which. A wrong shape or an unknown
    // kind is "malformed"; a well-formed message whose damage is nan or negative is reported as a
    // dropped hit or kill.
    struct Case {
        const char* name;
        NetDataObject message;
        const char* logged;
    };
    const Case cases[] = {
        {"an injury missing its freeze", Message("enemyInjured", short_injury), "enemyInjured: malformed"},
        {"an injury of nan", Message("enemyInjured", Injured(id, nan, false, 0)), "dropped a peer's hit"},
        {"a negative kill", Message("enemyDead", Dead(id, -3)), "dropped a peer's kill"},
        {"a kill as a single short", ShortMessage("enemyDead", id), "enemyDead: malformed"},
        {"a target of no kind", Message("enemyChangeTar", bad_type), "enemyChangeTar: malformed"},
        {"a conversion as an array", Message("EnmeyEnchant", int_id), "EnmeyEnchant: malformed"},
    };
    PlayerController* mate = AddPlayer({0, 0, 20}, kOther);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        scene->Player_damage_Set.clear();
        // Every message goes to all four handlers, so a handler that acted on another's key would
        // show up as well as one that accepted a bad payload.
        enemy_message::OnInjuredMessage(c.message, mate);
        enemy_message::OnDeadMessage(c.message, mate);
        enemy_message::OnChangeTarMessage(c.message, kMaster, kMaster);
        enemy_message::OnEnchantMessage(c.message, kMaster, kMaster);
        Run(0.2f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        // One enemy serves all the cases, so the slightest effect of an earlier message would
        // still be visible in the later ones.
        EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, 50);
        EXPECT_FALSE(e->IsDead());
        EXPECT_FALSE(e->IsEnchant());
        EXPECT_EQ(e->target_player.Get(), nullptr);
        EXPECT_FLOAT_EQ(scene->Player_damage_Set[mate->player_id], 0);
    }
}

TEST_F(EnemyCoopTest, ATeammatesHitsAndKillReachTheEnemyOnce) {
    PlayerController* mate = AddPlayer({0, 0, 20}, kOther);
    ProbeEnemy* hostile = Enemy(50);
    ProbeEnemy* friendly = Enemy(50);
    // Converts without telling the room, whatever role this peer has, so the test starts with one
    // hostile and one friendly enemy and nothing sent.
    friendly->RemoteEnchantMonster();
    hostile->enemy_data.loot_cash = 7;
    const auto hid = static_cast<int16_t>(hostile->enemy_id), fid = static_cast<int16_t>(friendly->enemy_id);

    // The teammate's hit does here what a local one would: 50 health less 20 leaves 30, the freeze
    // lasts the 3 seconds from the message, and the hate is the 20 of damage plus 1.
    enemy_message::OnInjuredMessage(Message("enemyInjured", Injured(hid, 20, true, 3)), mate);
    EXPECT_FLOAT_EQ(hostile->enemy_data.cur_hp, 30);
    EXPECT_EQ(hostile->CurrentStateType(), T::Frozen);
    EXPECT_FLOAT_EQ(hostile->frozenTime, 3);
    EXPECT_FLOAT_EQ(hostile->hate_set[mate], 21);
    EXPECT_FLOAT_EQ(scene->Player_damage_Set[mate->player_id], 20);

    enemy_message::OnInjuredMessage(Message("enemyInjured", Injured(fid, 20, false, 0)), mate);
    EXPECT_FLOAT_EQ(friendly->enemy_data.cur_hp, 30);
    EXPECT_FLOAT_EQ(scene->Player_damage_Set[mate->player_id], 20) << "a converted enemy's damage counts for nobody";

    // The hit takes 40 from the 30 health left, yet the enemy lives on. The death is the shooter's
    // to announce, so it waits for enemyDead.
    enemy_message::OnInjuredMessage(Message("enemyInjured", Injured(hid, 40, false, 0)), mate);
    EXPECT_FALSE(hostile->IsDead()) << "a peer's hit alone never kills";
    enemy_message::OnDeadMessage(Message("enemyDead", Dead(hid, 40)), mate);
    EXPECT_EQ(hostile->CurrentStateType(), T::Dead);
    // The same kill arriving twice must count as one death, which the next line reads from the
    // scene's death table.
    enemy_message::OnDeadMessage(Message("enemyDead", Dead(hid, 40)), mate);
    EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_ZOMBIE], 1);
    EXPECT_TRUE(Sent().empty());

    // A kill needs no hit before it: this enemy still has 30 health and dies from the message
    // alone, although it is converted.
    enemy_message::OnDeadMessage(Message("enemyDead", Dead(fid, 40)), mate);
    EXPECT_EQ(friendly->CurrentStateType(), T::Dead);
    enemy_message::OnInjuredMessage(Message("enemyInjured", Injured(99, 10, false, 0)), mate);  // nobody
}

// EnchantMonster returns whether the shot was accepted, not whether the enemy is converted: a peer
// that has to ask the master gets true while its enemy stays hostile until the answer comes.
TEST_F(EnemyCoopTest, TheLoveGunMovesTheEnemyBetweenTablesAndRefusesBosses) {
    struct Case {
        const char* name;
        bool coop, master, boss, converted_before;
        bool result, converted;
        std::vector<std::string> sent_keys;
    };
    const Case cases[] = {
        {"single play converts", false, false, false, false, true, true, {}},
        {"the room master converts and tells", true, true, false, false, true, true, {"EnmeyEnchant"}},
        {"another peer asks the master", true, false, false, false, true, false, {"askEnmeyEnchant"}},
        {"a boss refuses", false, false, true, false, false, false, {}},
        {"a boss refuses in coop too", true, false, true, false, false, false, {}},
        {"a converted enemy refuses", true, true, false, true, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->cur_game_type = c.coop ? GamePlayType::Coop : GamePlayType::Normal;
        ZNetConnection::IsServer = c.master;
        ProbeEnemy* ally = Enemy();
        // A converted ally is given hate for the enemy further down. Once both are on the same
        // side that hate has to go, or the ally would keep attacking it.
        ally->RemoteEnchantMonster();
        ProbeEnemy* e = Enemy();
        e->is_boss = c.boss;
        if (c.converted_before) e->RemoteEnchantMonster();
        // Gives the enemy a target and hate beforehand, so that an empty table after the
        // conversion proves it was cleared.
        e->target_player = me;
        e->AddHateTarget(me, 5);
        ally->AddHateTarget(e, 5);
        net.sent.clear();
        const int id = e->enemy_id;

        EXPECT_EQ(e->EnchantMonster(), c.result);
        EXPECT_EQ(e->IsEnchant(), c.converted);
        // An enemy is in exactly one of the two tables, and its physics layer changes together
        // with the table.
        EXPECT_EQ(scene->Enemy_Set.count(id), c.converted ? 0u : 1u);
        EXPECT_EQ(scene->Enemy_Enchant_Set.count(id), c.converted ? 1u : 0u);
        EXPECT_EQ(e->game_object->Layer(), c.converted ? PhysicsLayer::NPC : PhysicsLayer::DEFAULT);
        // Checked only when this call did the converting. The enemy converted earlier got its
        // target and hate afterwards, and a refused shot is not expected to clear them.
        if (c.converted && !c.converted_before) {
            EXPECT_TRUE(e->hate_set.empty());
            EXPECT_EQ(e->target_player.Get(), nullptr);
            EXPECT_EQ(ally->hate_set.count(e), 0u) << "the allies stop hating it";
        }
        std::vector<std::string> keys;
        for (const NetDataObject& o : Sent()) {
            keys.push_back(o.GetKeys().at(0));
            EXPECT_EQ(o.GetShort(keys.back()), id);
        }
        EXPECT_EQ(keys, c.sent_keys);
        for (ProbeEnemy* p : {e, ally}) world->Destroy(p->game_object);
        Frame();
    }
}

// Follows the whole exchange: a peer asks, the master converts its own enemy and broadcasts, and
// the other peers convert their copies without sending anything on.
TEST_F(EnemyCoopTest, TheMasterAnswersAPeersRequestAndPeersApplyTheAnswer) {
    ProbeEnemy* e = Enemy();
    const auto id = static_cast<int16_t>(e->enemy_id);
    enemy_message::OnAskEnchantMessage(ShortMessage("askEnmeyEnchant", id));
    EXPECT_FALSE(e->IsEnchant()) << "only the master converts";
    ZNetConnection::IsServer = true;
    enemy_message::OnAskEnchantMessage(ShortMessage("askEnmeyEnchant", id));
    EXPECT_TRUE(e->IsEnchant());
    // Exactly one message in total. The request ignored before this peer became master sent
    // nothing, and nothing has cleared the recorder in between.
    EXPECT_EQ(Sent(), std::vector<NetDataObject>{ShortMessage("EnmeyEnchant", id)});

    ZNetConnection::IsServer = false;
    // Making the copy also clears the recorder, so the empty check at the end covers just the
    // peer's side.
    ProbeEnemy* copy = Enemy();
    const auto cid = static_cast<int16_t>(copy->enemy_id);
    enemy_message::OnEnchantMessage(ShortMessage("EnmeyEnchant", cid), kMaster, kMaster);
    EXPECT_TRUE(copy->IsEnchant());
    EXPECT_FALSE(copy->RemoteEnchantMonster()) << "converted once";
    EXPECT_TRUE(Sent().empty());
}

} // namespace
} // namespace enemies_test
