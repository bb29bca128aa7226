/*
 * Turns coop match payloads into keyed network objects and back, and decides whether an object may
 * be sent. A writer packs a struct without checking its values; the matching reader tests shape
 * first, then ranges and finiteness, and at the first failed rule logs the whole object and
 * returns nullopt. Writers and readers agree only through the key spelling and the element order,
 * so both sides of a payload have to change together. Broadcasts pass the CanSend gate, while user
 * and room variables need only a held connection. No state is kept here between calls; the checks
 * on enemies, avatars and bosses read the loaded GameConfig.
 */
#include "coop/CoopMessages.h"

#include <cmath>
#include <initializer_list>

#include "coop/CoopBossCfg.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "net/ZNetObject.h"
#include "net/ZNetRequests.h"

namespace coop_message {

namespace {

using ZNetSdk::NetDataType;
using ZNetSdk::NetDataValue;

// Indexed by the integer value of Key, so the order has to match the enum exactly. The strings
// travel over the network as they are: correcting a spelling such as "WoodBoxDestory" would make
// peers with the old one miss the key. A name too few would leave a null pointer at the end of the
// array.
constexpr std::array<const char*, kKeyCount> kNames = {
    "trans", "spawnEnemy", "playerInjured", "playerComboBuff", "spawnBoss", "skill", "skillEvent", "WoodBoxId",
    "WoodBoxDestory", "GameItemId", "ItemGet", "rpgFire", "ionFire", "pgmFire", "enemyChangeTar", "enemyInjured",
    "enemyDead", "MissionWin", "PlayerCoopDead", "playerDead", "playerRecover", "playerRebirth", "MissionFailed",
    "askEnmeyEnchant", "EnmeyEnchant",
};

// Refuses NaN as well as both infinities. The NaN part matters because a test such as damage <= 0
// is false for NaN, so a range check alone would let it through.
bool Finite(float v) { return std::isfinite(v); }
bool Finite(const engine::Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// The array under the key when it holds exactly the element types listed.
const NetDataArray* Typed(const NetDataObject& message, const char* key, std::initializer_list<NetDataType> types) {
    // An absent key, a value that is not an array and a wrong count all end in the same null, so
    // callers need a single test.
    const NetDataValue* value = message.Get(key);
    const NetDataArray* array = value ? value->As<NetDataType::DATA_ARRAY>() : nullptr;
    // The count must match exactly: extra trailing elements fail just as missing ones do. Once
    // this and the type loop have passed, readers can use fixed indexes without further checks.
    if (!array || array->Size() != int(types.size())) return nullptr;
    int i = 0;
    // Types are compared one to one, with no numeric widening: an INT where a SHORT is listed
    // fails even if its value would fit.
    for (NetDataType t : types)
        if (array->GetElementAt(i++)->Type() != t) return nullptr;
    return array;
}

// Lets a reader log and leave in a single return statement. T appears only in the return type, so
// each call has to name it.
template <class T> std::optional<T> Refused(const char* key, const NetDataObject& message, const char* why) {
    engine::Log::Error("coop message ", key, " dropped (", why, "): ", message.Dump());
    return std::nullopt;
}

// Reads three neighbouring floats starting at first, so Vec(a, 3) takes elements 3, 4 and 5. The
// caller must have checked the types with Typed beforehand.
engine::Vector3 Vec(const NetDataArray& a, int first) {
    return {a.GetFloat(first), a.GetFloat(first + 1), a.GetFloat(first + 2)};
}
// The mirror of Vec: x, y, z in this order, always taking up three elements. Indexes in the
// readers count on that.
void AddVec(NetDataArray& a, const engine::Vector3& v) {
    a.AddFloat(v.x);
    a.AddFloat(v.y);
    a.AddFloat(v.z);
}

// Wraps a finished array under its key. Since the object holds no other key, FirstKey on the
// receiving side can only find this one.
NetDataObject One(Key key, NetDataArray a) {
    NetDataObject o;
    o.PutDataArray(KeyName(key), std::move(a));
    return o;
}

// E_HELL_FIRER is accepted by its own value, besides the run from 0 up to but not including
// E_COUNT.
bool IsEnemyType(int t) { return (t >= 0 && t < int(EnemyType::E_COUNT)) || t == int(EnemyType::E_HELL_FIRER); }

// Takes a plain int so that a number from the network is range-checked before it is cast to
// EnemyType for the table lookup.
bool HasEnemyRow(int t) {
    if (!IsEnemyType(t)) return false;
    const GameConfig* config = GameConfig::Instance();
    return !config || config->EnemyConfig_Set.Contains(EnemyType(t));  // no table loaded: the range alone
}

// Stricter than HasEnemyRow: with no configuration loaded the answer is false, so room states and
// avatar data are refused until the table is there.
bool HasAvatarRow(int t) {
    const GameConfig* config = GameConfig::Instance();
    return config && t >= 0 && config->AvatarConfig_Set.Contains(AvatarType(t));
}

// The short of a one-value message (an id or a level).
std::optional<int> ShortOf(const NetDataObject& message, Key key) {
    // These messages carry a bare SHORT under the key, not an array of one, which is why Typed is
    // not used.
    const NetDataValue* v = message.Get(KeyName(key));
    const int16_t* s = v ? v->As<NetDataType::SHORT>() : nullptr;
    if (!s) return Refused<int>(KeyName(key), message, "not a short");
    return int(*s);
}

// Shared by both spawn messages. An enemy has 5 elements: type, id and position. A boss has 8,
// with the angles at indexes 5 to 7. A boss payload under the enemy key therefore fails on its
// count, and the other way round.
std::optional<Spawn> ReadSpawn(const NetDataObject& message, Key key, bool boss) {
    const char* name = KeyName(key);
    const NetDataArray* a =
        boss ? Typed(message, name,
                     {NetDataType::SHORT, NetDataType::SHORT, NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::FLOAT,
                      NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::FLOAT})
             : Typed(message, name,
                     {NetDataType::SHORT, NetDataType::SHORT, NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::FLOAT});
    if (!a) return Refused<Spawn>(name, message, "wrong count or types");
    Spawn s;
    // Kept as an int until HasEnemyRow has accepted it; only then is it cast and stored in the
    // result.
    const int type = a->GetShort(0);
    s.id = a->GetShort(1);
    s.position = Vec(*a, 2);
    // For an ordinary enemy the angles keep their zero default, so the finite test below passes
    // for them without a special case.
    if (boss) s.angles = Vec(*a, 5);
    if (!HasEnemyRow(type)) return Refused<Spawn>(name, message, "no such enemy type");
    if (s.id < 0) return Refused<Spawn>(name, message, "negative id");
    if (!Finite(s.position) || !Finite(s.angles)) return Refused<Spawn>(name, message, "not finite");
    s.type = EnemyType(type);
    return s;
}

} // namespace

// No bounds check: the key must be one of the enumerators. Keys from KeyFromName and FirstKey are
// always in range.
const char* KeyName(Key key) { return kNames[size_t(key)]; }

// An exact, case-sensitive comparison: "trans" gives Key::trans, "Trans" gives none.
std::optional<Key> KeyFromName(const std::string& name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kNames[size_t(i)]) return Key(i);
    return std::nullopt;
}

// A key added to the enum counts as open to every player until it is listed here. Broadcast does
// not consult this function; it goes by its own master_only argument, so the caller has to pass
// the matching value.
bool MasterOnly(Key key) {
    switch (key) {
    case Key::spawnEnemy:
    case Key::spawnBoss:
    case Key::WoodBoxId:
    case Key::GameItemId:
    case Key::enemyChangeTar:
    case Key::MissionWin:
    case Key::MissionFailed:
    // Only the answer is the master's. The request, askEnmeyEnchant, falls to the default and may
    // come from any player.
    case Key::EnmeyEnchant: return true;
    default: return false;
    }
}

// The table order decides, not the order in which keys were put in: an object with both
// "enemyDead" and "trans" yields Key::trans.
std::optional<Key> FirstKey(const NetDataObject& message) {
    for (int i = 0; i < kKeyCount; ++i)
        if (message.ContainsKey(kNames[size_t(i)])) return Key(i);
    return std::nullopt;
}

// ---- Writers ----

NetDataObject WriteTrans(const Trans& t) {
    NetDataArray a;
    AddVec(a, t.position);
    AddVec(a, t.angles);
    a.AddLong(t.time_ms);
    return One(Key::trans, std::move(a));
}

// Type and id are narrowed to 16 bits, so an id has to stay within 0 to 32767. An id of 40000
// would wrap to -25536 and be refused by the reader as negative.
NetDataObject WriteSpawnEnemy(const Spawn& s) {
    NetDataArray a;
    a.AddShort(int16_t(s.type));
    a.AddShort(int16_t(s.id));
    AddVec(a, s.position);
    return One(Key::spawnEnemy, std::move(a));
}

NetDataObject WriteSpawnBoss(const Spawn& s) {
    NetDataArray a;
    a.AddShort(int16_t(s.type));
    a.AddShort(int16_t(s.id));
    AddVec(a, s.position);
    // These three floats are what sets the boss layout apart from the enemy one, and ReadSpawn
    // demands them.
    AddVec(a, s.angles);
    return One(Key::spawnBoss, std::move(a));
}

// Values go out unclamped. The hp may be negative, but a capacity of 0 or less makes ReadHp refuse
// the message.
NetDataObject WriteHp(Key key, const Hp& hp) {
    NetDataArray a;
    a.AddFloat(hp.hp);
    a.AddFloat(hp.capacity);
    return One(key, std::move(a));
}

// A bare SHORT, as ShortOf expects. Receivers accept 0 to kComboBuffMax, which is 3.
NetDataObject WriteComboBuff(int level) {
    NetDataObject o;
    o.PutShort(KeyName(Key::playerComboBuff), int16_t(level));
    return o;
}

NetDataObject WriteText(Key key, const std::string& text) {
    NetDataObject o;
    o.PutUtfString(KeyName(key), text);
    return o;
}

// Only one SHORT comes before the position here, so the reader takes the vector from index 1, not
// 2 as for enemies and items.
NetDataObject WriteWoodBoxId(const WoodBox& box) {
    NetDataArray a;
    a.AddShort(int16_t(box.id));
    AddVec(a, box.position);
    return One(Key::WoodBoxId, std::move(a));
}

// The id must fit a SHORT and be 0 or more, or ReadId drops it.
NetDataObject WriteId(Key key, int id) {
    NetDataObject o;
    o.PutShort(KeyName(key), int16_t(id));
    return o;
}

// The item type may be -1 to 2; the reader refuses the whole item outside that range.
NetDataObject WriteGameItemId(const Item& item) {
    NetDataArray a;
    a.AddShort(int16_t(item.id));
    a.AddShort(int16_t(item.type));
    AddVec(a, item.position);
    return One(Key::GameItemId, std::move(a));
}

NetDataObject WriteItemGet(const ItemGet& get) {
    NetDataArray a;
    a.AddShort(int16_t(get.id));
    a.AddShort(int16_t(get.type));
    return One(Key::ItemGet, std::move(a));
}

NetDataObject WritePoint(Key key, const engine::Vector3& point) {
    NetDataArray a;
    AddVec(a, point);
    return One(key, std::move(a));
}

// Each point becomes its own inner array, so the outer size is the number of points: two points
// give [[x, y, z], [x, y, z]]. The length is not limited here, but the reader accepts at most
// kMaxGuidedPoints, so callers should stay within that.
std::optional<NetDataObject> WritePgmFire(const std::vector<engine::Vector3>& points) {
    if (points.empty()) return std::nullopt;
    NetDataArray a;
    for (const engine::Vector3& p : points) {
        NetDataArray e;
        AddVec(e, p);
        a.AddDataArray(std::move(e));
    }
    return One(Key::pgmFire, std::move(a));
}

// The target id goes out as a full INT while the other two are SHORTs; the reader checks for
// exactly this mix.
NetDataObject WriteChangeTar(const TargetChange& change) {
    NetDataArray a;
    a.AddShort(int16_t(change.enemy_id));
    a.AddShort(int16_t(change.target_type));
    a.AddInt(change.target_id);
    return One(Key::enemyChangeTar, std::move(a));
}

NetDataObject WriteEnemyInjured(const EnemyHit& hit) {
    NetDataArray a;
    a.AddShort(int16_t(hit.enemy_id));
    a.AddFloat(hit.damage);
    a.AddBool(hit.frozen);
    // Sent even when frozen is false, because the reader insists on all four elements.
    a.AddFloat(hit.freeze_seconds);
    return One(Key::enemyInjured, std::move(a));
}

NetDataObject WriteEnemyDead(const EnemyDeath& death) {
    NetDataArray a;
    a.AddShort(int16_t(death.enemy_id));
    a.AddFloat(death.damage);
    return One(Key::enemyDead, std::move(a));
}

// ---- Readers ----

std::optional<Trans> ReadTrans(const NetDataObject& message) {
    const NetDataArray* a = Typed(message, "trans",
                                  {NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::FLOAT,
                                   NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::LONG});
    if (!a) return Refused<Trans>("trans", message, "wrong count or types");
    // Braces fill the struct in its declaration order, so reordering the members of Trans would
    // change which element lands where. The same holds for the other readers that build their
    // result this way.
    Trans t{Vec(*a, 0), Vec(*a, 3), a->GetLong(6)};
    // Only the six floats need this test; a LONG cannot be non-finite, and any time value is
    // passed on.
    if (!Finite(t.position) || !Finite(t.angles)) return Refused<Trans>("trans", message, "not finite");
    return t;
}

std::optional<Spawn> ReadSpawnEnemy(const NetDataObject& message) { return ReadSpawn(message, Key::spawnEnemy, false); }
std::optional<Spawn> ReadSpawnBoss(const NetDataObject& message) { return ReadSpawn(message, Key::spawnBoss, true); }

std::optional<Hp> ReadHp(const NetDataObject& message, Key key) {
    const char* name = KeyName(key);
    const NetDataArray* a = Typed(message, name, {NetDataType::FLOAT, NetDataType::FLOAT});
    if (!a) return Refused<Hp>(name, message, "wrong count or types");
    Hp hp{a->GetFloat(0), a->GetFloat(1)};
    // The killing hit sends the hp before it is set to 0: it may be below 0, the capacity may not.
    if (!Finite(hp.hp) || !Finite(hp.capacity)) return Refused<Hp>(name, message, "not finite");
    // A capacity above 0 lets users of the result divide by it. The hp is not compared with it, so
    // hp 120 with capacity 100 still passes.
    if (hp.capacity <= 0) return Refused<Hp>(name, message, "capacity not above 0");
    return hp;
}

std::optional<int> ReadComboBuff(const NetDataObject& message) {
    std::optional<int> level = ShortOf(message, Key::playerComboBuff);
    // When ShortOf has failed, level is empty and the reason is already logged; testing level
    // first avoids both a second log line and reading an empty optional.
    if (level && (*level < 0 || *level > kComboBuffMax)) return Refused<int>("playerComboBuff", message, "no such level");
    return level;
}

std::optional<std::string> ReadText(const NetDataObject& message, Key key) {
    const NetDataValue* v = message.Get(KeyName(key));
    // Only the type is checked, so an empty text is a valid result and differs from none.
    if (!v || v->Type() != NetDataType::UTF_STRING) return Refused<std::string>(KeyName(key), message, "not a text");
    return message.GetUtfString(KeyName(key));
}

std::optional<WoodBox> ReadWoodBoxId(const NetDataObject& message) {
    const NetDataArray* a =
        Typed(message, "WoodBoxId", {NetDataType::SHORT, NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::FLOAT});
    if (!a) return Refused<WoodBox>("WoodBoxId", message, "wrong count or types");
    WoodBox box{a->GetShort(0), Vec(*a, 1)};
    if (box.id < 0) return Refused<WoodBox>("WoodBoxId", message, "negative id");
    if (!Finite(box.position)) return Refused<WoodBox>("WoodBoxId", message, "not finite");
    return box;
}

std::optional<int> ReadId(const NetDataObject& message, Key key) {
    std::optional<int> id = ShortOf(message, key);
    // As in ReadComboBuff, a missing or mistyped value has already been logged by ShortOf and
    // falls through to the return.
    if (id && *id < 0) return Refused<int>(KeyName(key), message, "negative id");
    return id;
}

std::optional<Item> ReadGameItemId(const NetDataObject& message) {
    const NetDataArray* a = Typed(message, "GameItemId",
                                  {NetDataType::SHORT, NetDataType::SHORT, NetDataType::FLOAT, NetDataType::FLOAT,
                                   NetDataType::FLOAT});
    if (!a) return Refused<Item>("GameItemId", message, "wrong count or types");
    Item item{a->GetShort(0), a->GetShort(1), Vec(*a, 2)};
    if (item.id < 0) return Refused<Item>("GameItemId", message, "negative id");
    // The lower bound is -1, not 0, so an item of type -1 is accepted although an id of -1 is not.
    if (item.type < kItemTypeMin || item.type > kItemTypeMax) return Refused<Item>("GameItemId", message, "no such item type");
    if (!Finite(item.position)) return Refused<Item>("GameItemId", message, "not finite");
    return item;
}

std::optional<ItemGet> ReadItemGet(const NetDataObject& message) {
    const NetDataArray* a = Typed(message, "ItemGet", {NetDataType::SHORT, NetDataType::SHORT});
    if (!a) return Refused<ItemGet>("ItemGet", message, "wrong count or types");
    ItemGet get{a->GetShort(0), a->GetShort(1)};
    if (get.id < 0) return Refused<ItemGet>("ItemGet", message, "negative id");
    // The same range as in ReadGameItemId, so any type that can be announced for an item can also
    // be reported as picked up.
    if (get.type < kItemTypeMin || get.type > kItemTypeMax) return Refused<ItemGet>("ItemGet", message, "no such item type");
    return get;
}

// Serves every key whose payload is a single position; the key is used both for the lookup and for
// the log.
std::optional<engine::Vector3> ReadPoint(const NetDataObject& message, Key key) {
    const char* name = KeyName(key);
    const NetDataArray* a = Typed(message, name, {NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::FLOAT});
    if (!a) return Refused<engine::Vector3>(name, message, "wrong count or types");
    const engine::Vector3 p = Vec(*a, 0);
    if (!Finite(p)) return Refused<engine::Vector3>(name, message, "not finite");
    return p;
}

std::optional<std::vector<engine::Vector3>> ReadPgmFire(const NetDataObject& message) {
    using Points = std::vector<engine::Vector3>;
    const NetDataValue* v = message.Get("pgmFire");
    const NetDataArray* a = v ? v->As<NetDataType::DATA_ARRAY>() : nullptr;
    if (!a) return Refused<Points>("pgmFire", message, "not an array");
    // Tested before the loop, so an oversized list is turned away before any point is copied.
    // Exactly kMaxGuidedPoints still passes.
    if (a->Size() > kMaxGuidedPoints) return Refused<Points>("pgmFire", message, "too many points");
    Points points;
    // An empty array skips the loop and yields an empty vector rather than none, although
    // WritePgmFire itself never sends one.
    for (int i = 0; i < a->Size(); ++i) {
        const NetDataValue* e = a->GetElementAt(i);
        const NetDataArray* p = e ? e->As<NetDataType::DATA_ARRAY>() : nullptr;
        // Typed looks its array up by key, but an element of an array has none. The point is put
        // under a temporary "p" so that the same count and type check can be used on it.
        NetDataObject wrap;
        if (p) wrap.PutDataArray("p", *p);
        // The null test comes first, since wrap stays empty in that case. One bad point refuses
        // the whole message, and the points gathered so far are discarded.
        if (!p || !Typed(wrap, "p", {NetDataType::FLOAT, NetDataType::FLOAT, NetDataType::FLOAT}))
            return Refused<Points>("pgmFire", message, "a point is not three floats");
        const engine::Vector3 point = Vec(*p, 0);
        if (!Finite(point)) return Refused<Points>("pgmFire", message, "not finite");
        points.push_back(point);
    }
    return points;
}

std::optional<TargetChange> ReadChangeTar(const NetDataObject& message) {
    const NetDataArray* a = Typed(message, "enemyChangeTar", {NetDataType::SHORT, NetDataType::SHORT, NetDataType::INT});
    if (!a) return Refused<TargetChange>("enemyChangeTar", message, "wrong count or types");
    TargetChange c{a->GetShort(0), a->GetShort(1), a->GetInt(2)};
    if (c.enemy_id < 0) return Refused<TargetChange>("enemyChangeTar", message, "negative id");
    // Accepts 0 to 4. The target id has no rule of its own here, so whoever uses it must expect
    // one that matches nothing.
    if (c.target_type < 0 || c.target_type > kControllerTypeMax)
        return Refused<TargetChange>("enemyChangeTar", message, "no such target type");
    return c;
}

std::optional<EnemyHit> ReadEnemyInjured(const NetDataObject& message) {
    const NetDataArray* a = Typed(message, "enemyInjured",
                                  {NetDataType::SHORT, NetDataType::FLOAT, NetDataType::BOOL, NetDataType::FLOAT});
    if (!a) return Refused<EnemyHit>("enemyInjured", message, "wrong count or types");
    EnemyHit h{a->GetShort(0), a->GetFloat(1), a->GetBool(2), a->GetFloat(3)};
    if (h.enemy_id < 0) return Refused<EnemyHit>("enemyInjured", message, "negative id");
    if (!Finite(h.damage) || !Finite(h.freeze_seconds)) return Refused<EnemyHit>("enemyInjured", message, "not finite");
    // A hit must do damage: 0 is refused, even when it carries a freeze.
    if (h.damage <= 0) return Refused<EnemyHit>("enemyInjured", message, "damage not above 0");
    // Zero seconds is allowed, as a hit that does not freeze still fills this field. The frozen
    // flag and the time are not compared with each other.
    if (h.freeze_seconds < 0) return Refused<EnemyHit>("enemyInjured", message, "negative freeze");
    return h;
}

std::optional<EnemyDeath> ReadEnemyDead(const NetDataObject& message) {
    const NetDataArray* a = Typed(message, "enemyDead", {NetDataType::SHORT, NetDataType::FLOAT});
    if (!a) return Refused<EnemyDeath>("enemyDead", message, "wrong count or types");
    EnemyDeath d{a->GetShort(0), a->GetFloat(1)};
    if (d.enemy_id < 0) return Refused<EnemyDeath>("enemyDead", message, "negative id");
    if (!Finite(d.damage)) return Refused<EnemyDeath>("enemyDead", message, "not finite");
    // The damage of the killing hit follows the same rule as in ReadEnemyInjured: finite and above
    // 0.
    if (d.damage <= 0) return Refused<EnemyDeath>("enemyDead", message, "damage not above 0");
    return d;
}

// ---- User variables ----

namespace {
// The counterpart of Refused for variables. The name serves only the log; unlike a message key it
// is not looked up in the object.
template <class T> std::optional<T> BadVar(const char* name, const NetDataObject& variable, const char* why) {
    engine::Log::Error("coop variable ", name, " ignored (", why, "): ", variable.Dump());
    return std::nullopt;
}

// Null stands for both absent and mistyped, which lets a reader fetch all its fields first and
// test them in one condition before dereferencing any.
template <NetDataType T> const auto* Field(const NetDataObject& o, const char* key) {
    const NetDataValue* v = o.Get(key);
    return v ? v->As<T>() : nullptr;
}

// A text field as a string; none when absent or of another type.
std::optional<std::string> TextField(const NetDataObject& o, const char* key) {
    const NetDataValue* v = o.Get(key);
    if (!v || v->Type() != NetDataType::UTF_STRING) return std::nullopt;
    return o.GetUtfString(key);
}
} // namespace

// The fields sit one level down, under "data", with the numbers as INTs. WriteAvatarData is flat,
// uses SHORTs and spells its key "nickName" instead of "nickname"; each reader depends on its own
// form.
NetDataObject WriteRoomState(const RoomState& state) {
    NetDataObject data;
    data.PutInt("avatarType", int32_t(state.avatar_type));
    data.PutUtfString("nickname", state.nickname);
    data.PutInt("day", state.day);
    // Has to be 1 to 3 for ReadRoomState to accept it, so the struct's default of 0 must be
    // replaced before sending.
    data.PutInt("avatarLv", state.avatar_level);
    data.PutBool("InRoom", state.in_room);
    NetDataObject o;
    o.PutDataObject("data", std::move(data));
    return o;
}

// The payload is always true; there is no form for taking readiness back.
NetDataObject WriteRoomReady() {
    NetDataObject o;
    o.PutBool("data", true);
    return o;
}

// Levels are narrowed to 16 bits. The avatar level must be 1 to 3 and the other three 0 or more,
// or the reader refuses the whole variable.
NetDataObject WriteAvatarData(const AvatarVar& d) {
    NetDataObject o;
    o.PutUtfString("nickName", d.nickname);
    o.PutShort("avatarType", int16_t(d.avatar_type));
    o.PutShort("hpLv", int16_t(d.hp_level));
    o.PutShort("armorLv", int16_t(d.armor_level));
    o.PutShort("dmgLv", int16_t(d.damage_level));
    o.PutShort("avatarLv", int16_t(d.avatar_level));
    o.PutUtfString("weapon", d.weapon);
    o.PutUtfString("skill0", d.skill0);
    o.PutUtfString("skill1", d.skill1);
    return o;
}

// Move and fire state share this shape. Nothing in the object tells them apart; the variable type
// given to SetUserVariable does.
NetDataObject WriteStateVar(int state) {
    NetDataObject o;
    o.PutShort("data", int16_t(state));
    return o;
}

std::optional<RoomState> ReadRoomState(const NetDataObject& variable) {
    const NetDataObject* data = variable.GetDataObject("data");
    if (!data) return BadVar<RoomState>("RoomState", variable, "no data object");
    const int32_t* type = Field<NetDataType::INT>(*data, "avatarType");
    const std::optional<std::string> nick = TextField(*data, "nickname");
    const int32_t* day = Field<NetDataType::INT>(*data, "day");
    const int32_t* level = Field<NetDataType::INT>(*data, "avatarLv");
    const bool* in_room = Field<NetDataType::BOOL>(*data, "InRoom");
    // Must come before the checks below, which dereference these pointers. A single missing field
    // refuses the whole state; no defaults are filled in.
    if (!type || !nick || !day || !level || !in_room) return BadVar<RoomState>("RoomState", variable, "fields missing or mistyped");
    if (!HasAvatarRow(*type)) return BadVar<RoomState>("RoomState", variable, "no configuration row for the avatar");
    // The day has only a lower bound, and 0 is valid.
    if (*level < 1 || *level > 3 || *day < 0) return BadVar<RoomState>("RoomState", variable, "level or day out of range");
    return RoomState{AvatarType(*type), *nick, *day, *level, *in_room};
}

std::optional<AvatarVar> ReadAvatarData(const NetDataObject& variable) {
    const std::optional<std::string> nick = TextField(variable, "nickName");
    const int16_t* type = Field<NetDataType::SHORT>(variable, "avatarType");
    const int16_t* hp = Field<NetDataType::SHORT>(variable, "hpLv");
    const int16_t* armor = Field<NetDataType::SHORT>(variable, "armorLv");
    const int16_t* dmg = Field<NetDataType::SHORT>(variable, "dmgLv");
    const int16_t* level = Field<NetDataType::SHORT>(variable, "avatarLv");
    const std::optional<std::string> weapon = TextField(variable, "weapon");
    const std::optional<std::string> skill0 = TextField(variable, "skill0");
    const std::optional<std::string> skill1 = TextField(variable, "skill1");
    if (!nick || !type || !hp || !armor || !dmg || !level || !weapon || !skill0 || !skill1)
        return BadVar<AvatarVar>("AvatarData", variable, "fields missing or mistyped");
    if (!HasAvatarRow(*type)) return BadVar<AvatarVar>("AvatarData", variable, "no configuration row for the avatar");
    // The three upgrade levels start at 0 and have no upper bound here, while the avatar level
    // runs from 1 to 3. Weapon and skills are only required to be texts; they are not looked up in
    // any table.
    if (*hp < 0 || *armor < 0 || *dmg < 0 || *level < 1 || *level > 3)
        return BadVar<AvatarVar>("AvatarData", variable, "a level out of range");
    return AvatarVar{*nick, AvatarType(*type), *hp, *armor, *dmg, *level, *weapon, *skill0, *skill1};
}

// The name is used only in the log, so that a bad move state can be told from a bad fire state.
std::optional<int> ReadStateVar(const NetDataObject& variable, const char* name) {
    const int16_t* s = Field<NetDataType::SHORT>(variable, "data");
    if (!s) return BadVar<int>(name, variable, "no short data");
    // Accepts 0 to 18, both ends included.
    if (*s < 0 || *s > kPlayerStateTypeMax) return BadVar<int>(name, variable, "no such state");
    return int(*s);
}

// ---- Room variable ----

NetDataObject WriteGameStarted(const GameStarted& started) {
    NetDataObject o;
    o.PutUtfString("SceneName", started.scene_name);
    o.PutDouble("GameStartTime", started.start_time);
    o.PutShort("CurBoss", int16_t(started.boss));
    return o;
}

const CoopBossCfg* BossConfig(CoopBossType boss) {
    const GameConfig* config = GameConfig::Instance();
    // The range is tested before the boss is mapped to an enemy type, so the mapping sees only 0
    // to 4.
    if (!config || int(boss) < 0 || int(boss) > 4) return nullptr;
    // The table is keyed by enemy type, not by boss number, hence the conversion. The row stays
    // owned by the configuration; callers only borrow the pointer.
    const ConfigRow<CoopBossCfg>* row = config->Coop_Boss_Cfg_Set.Find(GameConfig::GetEnemyTypeFromBossType(boss));
    return row ? row->get() : nullptr;
}

// Takes exactly one digit: "3" gives boss 3, while "5", "03" and " 3" give none. It does not check
// for a configuration row; that is up to BossConfig.
std::optional<CoopBossType> BossFromComment(const std::string& comment) {
    if (comment.size() != 1 || comment[0] < '0' || comment[0] > '4') return std::nullopt;
    return CoopBossType(comment[0] - '0');
}

std::optional<GameStarted> ReadGameStarted(const NetDataObject& variable) {
    const std::optional<std::string> scene = TextField(variable, "SceneName");
    const double* time = Field<NetDataType::DOUBLE>(variable, "GameStartTime");
    const int16_t* boss = Field<NetDataType::SHORT>(variable, "CurBoss");
    if (!scene || !time || !boss) return BadVar<GameStarted>("GameStarted", variable, "fields missing or mistyped");
    // Checked ahead of BossConfig, which would also return null, so that the log can tell an
    // unknown boss from one without a row.
    if (*boss < 0 || *boss > 4) return BadVar<GameStarted>("GameStarted", variable, "no such boss");
    const CoopBossCfg* cfg = BossConfig(CoopBossType(*boss));
    if (!cfg) return BadVar<GameStarted>("GameStarted", variable, "no configuration row for the boss");
    bool listed = false;
    // Scene names must match exactly. With an empty list nothing is ever listed, so every start
    // for that boss is refused.
    for (const std::string& s : cfg->scene_list) listed = listed || s == *scene;
    if (!listed) return BadVar<GameStarted>("GameStarted", variable, "the scene is not one of the boss's");
    if (!std::isfinite(*time)) return BadVar<GameStarted>("GameStarted", variable, "start time not finite");
    return GameStarted{*scene, *time, CoopBossType(*boss)};
}

// ---- Sending ----

bool CanSend(const ZNetObject* held, bool master_only) {
    const GameData* data = GameData::Instance();
    if (!held || !data || data->cur_game_type != GamePlayType::Coop) return false;
    return !master_only || ZNetConnection::IsServer;
}

// The message is taken by value and moved into the request; when the gate is shut it is simply
// discarded, with no log. True means it was handed to Send, not that any peer has received it.
bool Broadcast(ZNetObject* held, NetDataObject message, bool master_only) {
    if (!CanSend(held, master_only)) return false;
    BroadcastMessageRequest request(std::move(message));
    // The request is a local passed by address, so it exists only until this function returns.
    held->Send(&request);
    return true;
}

// Bypasses CanSend, so it also works while the current game type is not coop. False means only
// that no connection is held.
bool SetUserVariable(ZNetObject* held, ZNetUserVarType type, NetDataObject value) {
    if (!held) return false;
    SetUserVariableRequest request(type, std::move(value));
    held->Send(&request);
    return true;
}

// Like SetUserVariable, it tests neither the game type nor the master flag; a caller that needs
// either has to check it first.
bool SetRoomVariable(ZNetObject* held, ZNetRoomVarType type, NetDataObject value) {
    if (!held) return false;
    SetRoomVariableRequest request(type, std::move(value));
    held->Send(&request);
    return true;
}

} // namespace coop_message
