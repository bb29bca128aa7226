// The coop match's messages and variables: every key written and read back through the wire
// encoding, what a reader refuses, and the send gate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "coop/CoopBossCfg.h"
#include "coop/CoopMessages.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "tests/coop/CoopTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace coop_message;
using ZNetSdk::NetDataType;
// NaN fails every ordered comparison, so a check like "damage <= 0" alone would let it through.
// The rows that use it require readers to refuse non-finite floats explicitly.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Through the bytes a peer receives.
NetDataObject Wire(const NetDataObject& o) {
    // Encodes to bytes and decodes into a fresh object, so a value whose type or width is lost in
    // the encoding shows up in the caller's comparison, which reading the original object would
    // hide.
    std::vector<uint8_t> bytes;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void and
    // this one returns an object.
    EXPECT_TRUE(o.ToBinary(bytes, error)) << error;
    std::optional<NetDataObject> back = NetDataObject::NewFromBinaryData(bytes);
    EXPECT_TRUE(back.has_value());
    // After a failed decode the caller gets an empty object, so the failure is recorded and the
    // test goes on without dereferencing an empty optional.
    return back ? *back : NetDataObject();
}

// Exact comparison with no tolerance. The coordinates used in these tests, such as 1.5 and 3.25,
// are exact in binary floating point, so a round trip has no rounding to excuse.
bool Same(const engine::Vector3& a, const engine::Vector3& b) { return a == b; }

// One row of the round-trip table: the message as its writer built it, and a check run on the
// decoded copy. Several checks capture the test's local vectors by reference, so a row must not
// outlive the test body that made it.
struct KeyCase {
    Key key;
    NetDataObject written;
    std::function<bool(const NetDataObject&)> reads_back;
};

TEST_F(CoopConfigTest, EveryKeyIsWrittenAndReadBack) {
    // Six different components, so swapped axes, or position and angles exchanged, cannot pass as
    // equal.
    const engine::Vector3 p{1.5f, -2, 3.25f}, e{10, 20, 30};
    // Some values are picked for their width or sign. The time 123456789012 does not fit in 32
    // bits and target id 70000 does not fit in 16, so storing either too narrowly fails the row.
    // Hp -30 of 200 has to be accepted: negative hp is legal on the wire. WritePgmFire returns an
    // optional and is dereferenced directly, which is valid because the list holds two points.
    const std::vector<KeyCase> cases = {
        {Key::trans, WriteTrans({p, e, 123456789012}),
         [&](auto& o) { auto t = ReadTrans(o); return t && Same(t->position, p) && Same(t->angles, e) && t->time_ms == 123456789012; }},
        {Key::spawnEnemy, WriteSpawnEnemy({EnemyType::E_NURSE, 41, p, {}}),
         [&](auto& o) { auto s = ReadSpawnEnemy(o); return s && s->type == EnemyType::E_NURSE && s->id == 41 && Same(s->position, p); }},
        {Key::playerInjured, WriteHp(Key::playerInjured, {-30, 200}),
         [](auto& o) { auto h = ReadHp(o, Key::playerInjured); return h && h->hp == -30 && h->capacity == 200; }},
        {Key::playerComboBuff, WriteComboBuff(3), [](auto& o) { return ReadComboBuff(o) == 3; }},
        {Key::spawnBoss, WriteSpawnBoss({EnemyType::E_FATCOOK, 7, p, e}),
         [&](auto& o) { auto s = ReadSpawnBoss(o); return s && s->type == EnemyType::E_FATCOOK && s->id == 7 && Same(s->angles, e); }},
        {Key::skill, WriteText(Key::skill, "Whirlwind"), [](auto& o) { return ReadText(o, Key::skill) == "Whirlwind"; }},
        {Key::skillEvent, WriteText(Key::skillEvent, "ScarecrowTriger"),
         [](auto& o) { return ReadText(o, Key::skillEvent) == "ScarecrowTriger"; }},
        {Key::WoodBoxId, WriteWoodBoxId({12, p}),
         [&](auto& o) { auto b = ReadWoodBoxId(o); return b && b->id == 12 && Same(b->position, p); }},
        {Key::WoodBoxDestory, WriteId(Key::WoodBoxDestory, 12), [](auto& o) { return ReadId(o, Key::WoodBoxDestory) == 12; }},
        {Key::GameItemId, WriteGameItemId({5, 2, p}),
         [&](auto& o) { auto i = ReadGameItemId(o); return i && i->id == 5 && i->type == 2 && Same(i->position, p); }},
        {Key::ItemGet, WriteItemGet({5, 0}), [](auto& o) { auto g = ReadItemGet(o); return g && g->id == 5 && g->type == 0; }},
        {Key::rpgFire, WritePoint(Key::rpgFire, p), [&](auto& o) { auto q = ReadPoint(o, Key::rpgFire); return q && Same(*q, p); }},
        {Key::ionFire, WritePoint(Key::ionFire, p), [&](auto& o) { auto q = ReadPoint(o, Key::ionFire); return q && Same(*q, p); }},
        {Key::pgmFire, *WritePgmFire({p, e}),
         [&](auto& o) { auto q = ReadPgmFire(o); return q && q->size() == 2 && Same((*q)[0], p) && Same((*q)[1], e); }},
        {Key::enemyChangeTar, WriteChangeTar({9, 1, 70000}),
         [](auto& o) { auto c = ReadChangeTar(o); return c && c->enemy_id == 9 && c->target_type == 1 && c->target_id == 70000; }},
        {Key::enemyInjured, WriteEnemyInjured({9, 12.5f, true, 2}),
         [](auto& o) { auto h = ReadEnemyInjured(o); return h && h->enemy_id == 9 && h->damage == 12.5f && h->frozen && h->freeze_seconds == 2; }},
        {Key::enemyDead, WriteEnemyDead({9, 40}),
         [](auto& o) { auto d = ReadEnemyDead(o); return d && d->enemy_id == 9 && d->damage == 40; }},
        {Key::MissionWin, WriteText(Key::MissionWin, "0"), [](auto& o) { return ReadText(o, Key::MissionWin) == "0"; }},
        {Key::PlayerCoopDead, WriteText(Key::PlayerCoopDead, "0"), [](auto& o) { return ReadText(o, Key::PlayerCoopDead) == "0"; }},
        {Key::playerDead, WriteText(Key::playerDead, "0"), [](auto& o) { return ReadText(o, Key::playerDead) == "0"; }},
        {Key::playerRecover, WriteHp(Key::playerRecover, {150, 200}),
         [](auto& o) { auto h = ReadHp(o, Key::playerRecover); return h && h->hp == 150; }},
        {Key::playerRebirth, WriteHp(Key::playerRebirth, {200, 200}),
         [](auto& o) { auto h = ReadHp(o, Key::playerRebirth); return h && h->hp == 200; }},
        {Key::MissionFailed, WriteText(Key::MissionFailed, "0"), [](auto& o) { return ReadText(o, Key::MissionFailed) == "0"; }},
        {Key::askEnmeyEnchant, WriteId(Key::askEnmeyEnchant, 3), [](auto& o) { return ReadId(o, Key::askEnmeyEnchant) == 3; }},
        {Key::EnmeyEnchant, WriteId(Key::EnmeyEnchant, 3), [](auto& o) { return ReadId(o, Key::EnmeyEnchant) == 3; }},
    };
    // Must stop the test, since the loop below indexes the rows up to kKeyCount and would run past
    // the end of a shorter table. A new key therefore needs a row here, at the position of its
    // enum value.
    ASSERT_EQ(int(cases.size()), kKeyCount) << "one row per key";
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyCase& c = cases[size_t(i)];
        SCOPED_TRACE(KeyName(c.key));
        // Ties the enum value to the row index: trans is 0, spawnEnemy is 1, and so on without
        // gaps. Inserting a key in the middle means moving the rows after it as well.
        EXPECT_EQ(int(c.key), i) << "rows in the receiver's order";
        EXPECT_EQ(c.written.Size(), 1) << "one key per message";
        const NetDataObject received = Wire(c.written);
        EXPECT_EQ(FirstKey(received), c.key);
        EXPECT_EQ(KeyFromName(KeyName(c.key)), c.key);
        EXPECT_TRUE(c.reads_back(received));
    }
}

// Pins the container and element types, which a plain round trip cannot do: a writer and reader
// changed together would still agree with each other.
TEST(CoopMessages, HpTravelsAsAnArrayOfTwoFloats) {
    const NetDataObject o = WriteHp(Key::playerInjured, {180, 200});
    const NetDataArray* a = o.GetDataArray("playerInjured");
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(a, nullptr) << "a NetDataArray, not a FLOAT_ARRAY";
    ASSERT_EQ(a->Size(), 2);
    EXPECT_EQ(a->GetElementAt(0)->Type(), NetDataType::FLOAT);
    EXPECT_EQ(a->GetElementAt(1)->Type(), NetDataType::FLOAT);

    testing_support::ExpectLogError refused("playerInjured dropped");
    NetDataObject old_form;
    // Same key and same two numbers as the accepted message, so only the container type can cause
    // the refusal.
    old_form.PutFloatArray("playerInjured", {180, 200});
    EXPECT_FALSE(ReadHp(old_form, Key::playerInjured)) << "the float-array form is not what peers read";
}

TEST(CoopMessages, TheEarlierKeyOfTheTableWins) {
    // MissionWin goes in first and also sorts before "trans" by character code, so neither
    // insertion order nor name order would give the expected answer. Only the key table's order
    // does: trans is 0 and MissionWin is 17.
    NetDataObject both = WriteText(Key::MissionWin, "0");
    // The array belongs to a temporary message that lives until the end of this statement. Keeping
    // the pointer for a later line would leave it dangling.
    both.PutDataArray("trans", *WriteTrans({}).GetDataArray("trans"));
    EXPECT_EQ(FirstKey(both), Key::trans);
    EXPECT_EQ(FirstKey(WriteText(Key::skill, "x")), Key::skill);
    NetDataObject none;
    // A message holding only an unknown key yields no key at all, not a default one.
    none.PutUtfString("sentinel", "x");
    EXPECT_EQ(FirstKey(none), std::nullopt);
}

// An empty list gives no message instead of one with an empty array, so callers have to test the
// result before dereferencing it.
TEST(CoopMessages, NothingLockedSendsNothing) { EXPECT_EQ(WritePgmFire({}), std::nullopt); }

// A message with the key's array replaced.
NetDataObject WithArray(const char* key, const std::function<void(NetDataArray&)>& fill) {
    // Lets a test build shapes the typed writers do not offer, such as too few elements or ints in
    // place of floats.
    NetDataArray a;
    fill(a);
    NetDataObject o;
    o.PutDataArray(key, std::move(a));
    return o;
}

TEST_F(CoopConfigTest, ReadersRefuseWhatAPeerMustNotActOn) {
    // The read is held as a function and not as a result, because it has to run after the loop has
    // set up its log expectation. Evaluated while the table is built, its error would be logged
    // too early.
    struct Case {
        const char* name;
        std::function<bool()> refused;
    };
    // Several rows sit just past a value the round-trip test accepts: combo level 3 is read and 4
    // refused, item kind 2 is read and 3 refused, kMaxGuidedPoints + 1 is one point over the
    // limit. When a limit changes, both tests need a look.
    const std::vector<Case> cases = {
        {"trans short of its time", [] { return !ReadTrans(WithArray("trans", [](auto& a) { for (int i = 0; i < 6; ++i) a.AddFloat(0); })); }},
        {"trans not finite", [] { return !ReadTrans(WriteTrans({{kNan, 0, 0}, {}, 0})); }},
        {"spawnEnemy of no enemy type", [] { return !ReadSpawnEnemy(WriteSpawnEnemy({EnemyType(99), 1, {}, {}})); }},
        {"spawnEnemy of type none", [] { return !ReadSpawnEnemy(WriteSpawnEnemy({EnemyType::E_NONE, 1, {}, {}})); }},
        {"spawnEnemy with a negative id", [] { return !ReadSpawnEnemy(WriteSpawnEnemy({EnemyType::E_ZOMBIE, -4, {}, {}})); }},
        {"spawnEnemy at infinity", [] { return !ReadSpawnEnemy(WriteSpawnEnemy({EnemyType::E_ZOMBIE, 1, {0, kInf, 0}, {}})); }},
        {"spawnBoss without its angles", [] { return !ReadSpawnBoss(WriteSpawnEnemy({EnemyType::E_FATCOOK, 1, {}, {}})); }},
        {"hp as ints", [] { return !ReadHp(WithArray("playerRecover", [](auto& a) { a.AddInt(1); a.AddInt(2); }), Key::playerRecover); }},
        {"hp capacity 0", [] { return !ReadHp(WriteHp(Key::playerRebirth, {0, 0}), Key::playerRebirth); }},
        {"hp not finite", [] { return !ReadHp(WriteHp(Key::playerInjured, {kNan, 200}), Key::playerInjured); }},
        {"combo level 4", [] { return !ReadComboBuff(WriteComboBuff(4)); }},
        {"skill as a short", [] { return !ReadText(WriteId(Key::skill, 1), Key::skill); }},
        {"box with a negative id", [] { return !ReadWoodBoxId(WriteWoodBoxId({-1, {}})); }},
        {"item of kind 3", [] { return !ReadGameItemId(WriteGameItemId({1, 3, {}})); }},
        {"item of kind -2", [] { return !ReadItemGet(WriteItemGet({1, -2})); }},
        {"aim point of two floats", [] { return !ReadPoint(WithArray("rpgFire", [](auto& a) { a.AddFloat(1); a.AddFloat(2); }), Key::rpgFire); }},
        {"lock point not finite", [] { return !ReadPgmFire(*WritePgmFire({{0, 0, 0}, {kInf, 0, 0}})); }},
        {"lock point of ints", [] {
             // Three elements, the right count for a point, so the refusal rests on their being
             // ints.
             NetDataArray point;
             point.AddInt(1); point.AddInt(2); point.AddInt(3);
             // Capturing the point by reference works because WithArray calls the filler before it
             // returns.
             return !ReadPgmFire(WithArray("pgmFire", [&](auto& a) { a.AddDataArray(point); }));
         }},
        {"too many lock points", [] { return !ReadPgmFire(*WritePgmFire(std::vector<engine::Vector3>(kMaxGuidedPoints + 1))); }},
        {"target of kind 5", [] { return !ReadChangeTar(WriteChangeTar({1, 5, 0})); }},
        {"injury of damage 0", [] { return !ReadEnemyInjured(WriteEnemyInjured({1, 0, false, 0})); }},
        {"injury of negative damage", [] { return !ReadEnemyInjured(WriteEnemyInjured({1, -5, false, 0})); }},
        {"injury of nan", [] { return !ReadEnemyInjured(WriteEnemyInjured({1, kNan, false, 0})); }},
        {"injury with a negative freeze", [] { return !ReadEnemyInjured(WriteEnemyInjured({1, 5, true, -1})); }},
        {"death of damage 0", [] { return !ReadEnemyDead(WriteEnemyDead({1, 0})); }},
        {"death of infinite damage", [] { return !ReadEnemyDead(WriteEnemyDead({1, kInf})); }},
        {"enchant of a negative id", [] { return !ReadId(WriteId(Key::EnmeyEnchant, -1), Key::EnmeyEnchant); }},
        {"win as a short", [] { return !ReadText(WriteId(Key::MissionWin, 0), Key::MissionWin); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, before the read, so one row's log line is not counted for
        // another. A refusal must be logged as well as returned.
        testing_support::ExpectLogError logged("dropped");
        EXPECT_TRUE(c.refused());
    }
}

// Uses the configuration fixture because accepting an avatar depends on its configuration row. The
// valid variables go through the wire encoding first; the refused ones are handed straight to the
// readers.
TEST_F(CoopConfigTest, UserVariablesNeedAnAvatarWithItsRow) {
    const RoomState card{AvatarType::Doctor, "Ann", 12, 2, true};
    const std::optional<RoomState> read = ReadRoomState(Wire(WriteRoomState(card)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->avatar_type, AvatarType::Doctor);
    EXPECT_EQ(read->nickname, "Ann");
    EXPECT_EQ(read->day, 12);
    EXPECT_EQ(read->avatar_level, 2);
    EXPECT_TRUE(read->in_room);

    const AvatarVar avatar{"Ann", AvatarType::Swat, 3, 4, 5, 1, "AK47", "Whirlwind", "Grenade"};
    const std::optional<AvatarVar> a = ReadAvatarData(Wire(WriteAvatarData(avatar)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->avatar_type, AvatarType::Swat);
    EXPECT_EQ(a->weapon, "AK47");
    EXPECT_EQ(a->skill1, "Grenade");
    EXPECT_EQ(ReadStateVar(Wire(WriteStateVar(16)), "PlayerMoveState"), 16);

    // Declared after the valid reads and kept to the end of the test, so it spans all five
    // refusals below.
    testing_support::ExpectLogError refused("ignored");
    // A copy of the card that was just accepted, with one field changed, so the avatar type alone
    // explains the refusal.
    RoomState stranger = card;
    stranger.avatar_type = AvatarType(40);
    EXPECT_FALSE(ReadRoomState(WriteRoomState(stranger))) << "an avatar without its configuration row";
    AvatarVar nobody = avatar;
    nobody.avatar_type = AvatarType::None;
    EXPECT_FALSE(ReadAvatarData(WriteAvatarData(nobody)));
    NetDataObject flat;
    flat.PutInt("avatarType", 0);
    EXPECT_FALSE(ReadRoomState(flat)) << "the card lives under \"data\"";
    // State 16 was read back above, while 19 is refused.
    EXPECT_FALSE(ReadStateVar(WriteStateVar(19), "PlayerFireState"));
    NetDataObject long_state;
    // The number is small; what is refused is a state stored as an INT.
    long_state.PutInt("data", 1);
    EXPECT_FALSE(ReadStateVar(long_state, "PlayerFireState"));
}

TEST_F(CoopConfigTest, AStartNamesABossAndOneOfItsScenes) {
    const CoopBossCfg* shark = BossConfig(CoopBossType::E_SHARK);
    ASSERT_NE(shark, nullptr);
    // Fatal, since calling back() on an empty list is undefined behaviour.
    ASSERT_FALSE(shark->scene_list.empty());
    // The scene comes from the loaded configuration, so renaming the shark's scenes does not break
    // the valid case.
    const GameStarted good{shark->scene_list.back(), 1234.5, CoopBossType::E_SHARK};
    const std::optional<GameStarted> read = ReadGameStarted(Wire(WriteGameStarted(good)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->scene_name, good.scene_name);
    EXPECT_EQ(read->start_time, 1234.5);
    EXPECT_EQ(read->boss, CoopBossType::E_SHARK);

    testing_support::ExpectLogError refused("GameStarted ignored");
    // Relies on "Depot" being absent from the shark's scene_list; adding it there would make this
    // start valid.
    EXPECT_FALSE(ReadGameStarted(WriteGameStarted({"Depot", 0, CoopBossType::E_SHARK}))) << "not a scene of the boss";
    EXPECT_FALSE(ReadGameStarted(WriteGameStarted({good.scene_name, 0, CoopBossType(5)})));
    EXPECT_FALSE(ReadGameStarted(WriteGameStarted({good.scene_name, 0, CoopBossType::E_NONE})));
    // Starts from the accepted message and overwrites only the boss with an INT. The number 4 is
    // the one that room comments use for E_SHARK, so the type is at fault and not the value.
    NetDataObject short_boss = WriteGameStarted(good);
    short_boss.PutInt("CurBoss", 4);
    EXPECT_FALSE(ReadGameStarted(short_boss)) << "the boss is a SHORT";
}

TEST(CoopMessages, BossFromRoomComment) {
    // Covers both ends of the range, "0" and "4", and the first number beyond it. "02" is refused
    // although a lenient integer parse would turn it into 2, so the comment has to match the
    // number's plain form exactly.
    const std::vector<std::pair<std::string, std::optional<CoopBossType>>> cases = {
        {"0", CoopBossType::E_FATCOOK}, {"4", CoopBossType::E_SHARK}, {"5", std::nullopt}, {"-1", std::nullopt},
        {"", std::nullopt},  {"02", std::nullopt}, {"a", std::nullopt},
    };
    for (const auto& [comment, boss] : cases) EXPECT_EQ(BossFromComment(comment), boss) << comment;
}

TEST_F(CoopConfigTest, TheSendGate) {
    // The first four fields are the gate's inputs and the last is the expected outcome. A message
    // not reserved for the master goes out even when is_server is false, as the first row shows;
    // with master_only set, the same state blocks it, as in the last row.
    struct Case {
        const char* name;
        GamePlayType type;
        bool connection, master_only, is_server, sent;
    };
    const Case cases[] = {
        {"coop with a connection", GamePlayType::Coop, true, false, false, true},
        {"single play", GamePlayType::Normal, true, false, false, false},
        {"no connection", GamePlayType::Coop, false, false, false, false},
        {"the master's message on the master", GamePlayType::Coop, true, true, true, true},
        {"the master's message elsewhere", GamePlayType::Coop, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each row keeps the count below from including earlier sends. It
        // exists even in the row without a connection, where Broadcast is given null instead.
        auto net = std::make_shared<ZNetRecorder>();
        // The game type and IsServer are global state, so every row sets both and none depends on
        // what the row before left behind.
        GameData::Instance()->cur_game_type = c.type;
        ZNetConnection::IsServer = c.is_server;
        EXPECT_EQ(Broadcast(c.connection ? net : nullptr, WriteText(Key::MissionWin, "0"), c.master_only), c.sent);
        // Checked apart from the return value, so a gate that reports false but still sends, or
        // reports true and sends nothing, fails here.
        EXPECT_EQ(net->Sent<BroadcastMessageRequest>().size(), c.sent ? 1u : 0u);
    }
}

} // namespace
