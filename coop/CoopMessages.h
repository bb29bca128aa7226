#pragma once
// The traffic of a coop match: the 25 broadcast messages, the five user variables and the one room
// variable. A writer per payload builds the object to send; a reader per payload checks count,
// types, enumeration ranges, finite numbers and the rules of its values, and answers none (after
// logging why) for anything a peer must not act on. The send gate is the one rule every writer
// follows: coop play, a connection held, and for the master's messages the master flag.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "coop/ZNetConnection.h"
#include "data/GameEnums.h"
#include "engine/math/Math.h"
#include "net/ZNetModel.h"

struct CoopBossCfg;

namespace coop_message {

// The keys in the order a receiver tests them: only the first one an object holds is handled.
enum class Key : int {
    trans, spawnEnemy, playerInjured, playerComboBuff, spawnBoss, skill, skillEvent, WoodBoxId, WoodBoxDestory,
    GameItemId, ItemGet, rpgFire, ionFire, pgmFire, enemyChangeTar, enemyInjured, enemyDead, MissionWin,
    PlayerCoopDead, playerDead, playerRecover, playerRebirth, MissionFailed, askEnmeyEnchant, EnmeyEnchant,
};
constexpr int kKeyCount = 25;
const char* KeyName(Key key);
// The key of a name; none for a name outside the table.
std::optional<Key> KeyFromName(const std::string& name);
// Sent by the room master alone; from anybody else a receiver drops them.
bool MasterOnly(Key key);
// The first key of the table the object holds.
std::optional<Key> FirstKey(const NetDataObject& message);

// Ranges of the enumerations of the actors above this module (checked against them where those
// are defined).
constexpr int kItemTypeMin = -1, kItemTypeMax = 2;           // ItemType
constexpr int kControllerTypeMax = 4;                        // ObjectController::ControllerType
constexpr int kPlayerStateTypeMax = 18;                      // PlayerStateType
constexpr int kComboBuffMax = 3;                             // 0 ended, 1 fast, 2 strong, 3 superman
constexpr int kMaxGuidedPoints = 256;                        // only bounds a message's memory
constexpr float kWoodBoxReach = 0.5f;

struct Trans {
    engine::Vector3 position{0};
    engine::Vector3 angles{0};
    int64_t time_ms = 0;
};
struct Spawn {
    EnemyType type = EnemyType::E_NONE;
    int id = -1;
    engine::Vector3 position{0};
    engine::Vector3 angles{0};  // a boss only
};
struct Hp {
    float hp = 0;
    float capacity = 0;
};
struct WoodBox {
    int id = -1;
    engine::Vector3 position{0};
};
struct Item {
    int id = -1;
    int type = -1;  // ItemType
    engine::Vector3 position{0};
};
struct ItemGet {
    int id = -1;
    int type = -1;
};
struct TargetChange {
    int enemy_id = -1;
    int target_type = 0;  // ObjectController::ControllerType
    int target_id = 0;
};
struct EnemyHit {
    int enemy_id = -1;
    float damage = 0;
    bool frozen = false;
    float freeze_seconds = 0;
};
struct EnemyDeath {
    int enemy_id = -1;
    float damage = 0;
};

// Writers: an object holding the one key.
NetDataObject WriteTrans(const Trans& t);
NetDataObject WriteSpawnEnemy(const Spawn& s);
NetDataObject WriteSpawnBoss(const Spawn& s);
// "playerInjured", "playerRecover" or "playerRebirth": [FLOAT hp, FLOAT capacity].
NetDataObject WriteHp(Key key, const Hp& hp);
NetDataObject WriteComboBuff(int level);
// "skill", "skillEvent", and the "0" of "MissionWin", "PlayerCoopDead", "playerDead", "MissionFailed".
NetDataObject WriteText(Key key, const std::string& text);
NetDataObject WriteWoodBoxId(const WoodBox& box);
// "WoodBoxDestory", "askEnmeyEnchant", "EnmeyEnchant": a single SHORT.
NetDataObject WriteId(Key key, int id);
NetDataObject WriteGameItemId(const Item& item);
NetDataObject WriteItemGet(const ItemGet& get);
// "rpgFire" or "ionFire".
NetDataObject WritePoint(Key key, const engine::Vector3& point);
// None for an empty list: nothing locked sends nothing.
std::optional<NetDataObject> WritePgmFire(const std::vector<engine::Vector3>& points);
NetDataObject WriteChangeTar(const TargetChange& change);
NetDataObject WriteEnemyInjured(const EnemyHit& hit);
NetDataObject WriteEnemyDead(const EnemyDeath& death);

// Readers of the key's own payload.
std::optional<Trans> ReadTrans(const NetDataObject& message);
std::optional<Spawn> ReadSpawnEnemy(const NetDataObject& message);
std::optional<Spawn> ReadSpawnBoss(const NetDataObject& message);
std::optional<Hp> ReadHp(const NetDataObject& message, Key key);
std::optional<int> ReadComboBuff(const NetDataObject& message);
std::optional<std::string> ReadText(const NetDataObject& message, Key key);
std::optional<WoodBox> ReadWoodBoxId(const NetDataObject& message);
std::optional<int> ReadId(const NetDataObject& message, Key key);
std::optional<Item> ReadGameItemId(const NetDataObject& message);
std::optional<ItemGet> ReadItemGet(const NetDataObject& message);
std::optional<engine::Vector3> ReadPoint(const NetDataObject& message, Key key);
std::optional<std::vector<engine::Vector3>> ReadPgmFire(const NetDataObject& message);
std::optional<TargetChange> ReadChangeTar(const NetDataObject& message);
std::optional<EnemyHit> ReadEnemyInjured(const NetDataObject& message);
std::optional<EnemyDeath> ReadEnemyDead(const NetDataObject& message);

// ---- User variables ----

struct RoomState {
    AvatarType avatar_type = AvatarType::None;
    std::string nickname;
    int day = 0;
    int avatar_level = 0;  // AvatarData::AvatarState
    bool in_room = true;
};
struct AvatarVar {
    std::string nickname;
    AvatarType avatar_type = AvatarType::None;
    int hp_level = 0, armor_level = 0, damage_level = 0;
    int avatar_level = 0;  // AvatarData::AvatarState
    std::string weapon, skill0, skill1;
};

NetDataObject WriteRoomState(const RoomState& state);
NetDataObject WriteRoomReady();
NetDataObject WriteAvatarData(const AvatarVar& data);
// PlayerMoveState or PlayerFireState: {"data": SHORT PlayerStateType}.
NetDataObject WriteStateVar(int state);

// An avatar type counts only with its configuration row: without one there is nothing to draw.
std::optional<RoomState> ReadRoomState(const NetDataObject& variable);
std::optional<AvatarVar> ReadAvatarData(const NetDataObject& variable);
std::optional<int> ReadStateVar(const NetDataObject& variable, const char* name);

// ---- Room variable ----

struct GameStarted {
    std::string scene_name;
    double start_time = 0;
    CoopBossType boss = CoopBossType::E_NONE;
};
NetDataObject WriteGameStarted(const GameStarted& started);
// A start names one of five bosses and a scene of that boss's list; anything else is refused.
std::optional<GameStarted> ReadGameStarted(const NetDataObject& variable);
// The configuration row of a coop boss; none for E_NONE or a boss without a row.
const CoopBossCfg* BossConfig(CoopBossType boss);
// The boss named in decimal (a room comment); none unless it is 0 .. 4.
std::optional<CoopBossType> BossFromComment(const std::string& comment);

// ---- Sending ----

// Coop play, a connection held, and the master flag for the master's messages.
bool CanSend(const ZNetObject* held, bool master_only = false);
// Broadcasts through the gate; false when the gate is shut.
bool Broadcast(ZNetObject* held, NetDataObject message, bool master_only = false);
inline bool Broadcast(const ZNetObjectPtr& held, NetDataObject message, bool master_only = false) {
    return Broadcast(held.get(), std::move(message), master_only);
}
bool SetUserVariable(ZNetObject* held, ZNetUserVarType type, NetDataObject value);
bool SetRoomVariable(ZNetObject* held, ZNetRoomVarType type, NetDataObject value);

} // namespace coop_message
