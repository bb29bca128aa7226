/*
 * Turns network messages about enemies into calls on the local enemies. Each handler reads its
 * message through a Read function that yields a value only if the shape and ids fit, then finds
 * the enemy by id in the scene's tables and calls its remote operation. Target changes and
 * enchantments are accepted from the room master only, while an enchant request is acted on only
 * by the server.
 */
#include "enemies/EnemyMessages.h"

#include <cmath>
#include <initializer_list>

#include "coop/ZNetConnection.h"
#include "enemies/EnemyController.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"

namespace enemy_message {

namespace {

using ZNetSdk::NetDataType;
using ControllerType = ObjectController::ControllerType;

// The array under `key` when it holds exactly the element types listed.
const NetDataArray* TypedArray(const NetDataObject& message, const char* key, std::initializer_list<NetDataType> types) {
    const ZNetSdk::NetDataValue* value = message.Get(key);
    const NetDataArray* array = value ? value->As<NetDataType::DATA_ARRAY>() : nullptr;
    // Size and types must both match exactly: an enemyDead array of SHORT, FLOAT passes, but one
    // with a third element does not. The readers can then use the typed getters without checking
    // again.
    if (!array || array->Size() != static_cast<int>(types.size())) return nullptr;
    int i = 0;
    for (NetDataType t : types)
        if (array->GetElementAt(i++)->Type() != t) return nullptr;
    return array;
}

void Dropped(const char* key, const NetDataObject& message) {
    engine::Log::Error(key, ": malformed message dropped: ", message.Dump());
}

bool FromMaster(const char* key, int sender_id, int master_id) {
    if (sender_id == master_id) return true;
    engine::Log::Error(key, ": dropped, sent by ", sender_id, " who is not the room master ", master_id);
    return false;
}

// Null when the id is unknown or its actor is not an EnemyController, so callers need one test for
// both.
EnemyController* InTable(const std::map<int, EnemyActor*>& table, int id) {
    auto it = table.find(id);
    return it != table.end() ? dynamic_cast<EnemyController*>(it->second) : nullptr;
}

// Waits for an enemy that is not in the table yet when the message arrives. It looks once per
// frame, for kEnemyWaitFrames + 1 frames; a limit of 2 would mean three looks.
engine::Task WaitThenChangeTarget(TargetChange change) {
    for (int frame = 0; frame <= kEnemyWaitFrames; ++frame) {
        co_await engine::NextFrame();
        // Fetched anew each frame, as the scene may end during the wait.
        GameSceneController* scene = GameSceneController::Instance();
        if (!scene) co_return;
        if (EnemyController* e = InTable(scene->Enemy_Set, change.enemy_id)) {
            e->StartTargetPlayerRemote(change.type, change.target_id);
            co_return;
        }
    }
    GameSceneController* scene = GameSceneController::Instance();
    // The enchanted enemies are tried only once the wait has run out; if the id is not there
    // either, the change is dropped without a log entry.
    if (EnemyController* e = scene ? InTable(scene->Enemy_Enchant_Set, change.enemy_id) : nullptr)
        e->StartTargetPlayerRemote(change.type, change.target_id);
}

} // namespace

std::optional<TargetChange> ReadChangeTar(const NetDataObject& message) {
    const NetDataArray* a = TypedArray(message, "enemyChangeTar", {NetDataType::SHORT, NetDataType::SHORT, NetDataType::INT});
    // The number is range-checked as an int before it becomes a ControllerType. The -1 only fills
    // in for a missing array, which the test below rejects first.
    const int type = a ? a->GetShort(1) : -1;
    if (!a || a->GetShort(0) < 0 || type < static_cast<int>(ControllerType::None) ||
        type > static_cast<int>(ControllerType::GuardianForce)) {
        Dropped("enemyChangeTar", message);
        return std::nullopt;
    }
    return TargetChange{a->GetShort(0), static_cast<ControllerType>(type), a->GetInt(2)};
}

std::optional<Injury> ReadInjured(const NetDataObject& message) {
    const NetDataArray* a = TypedArray(message, "enemyInjured",
                                       {NetDataType::SHORT, NetDataType::FLOAT, NetDataType::BOOL, NetDataType::FLOAT});
    // Only the shape and the id are checked here; the damage value is passed on as received.
    if (!a || a->GetShort(0) < 0) {
        Dropped("enemyInjured", message);
        return std::nullopt;
    }
    return Injury{a->GetShort(0), a->GetFloat(1), a->GetBool(2), a->GetFloat(3)};
}

std::optional<Death> ReadDead(const NetDataObject& message) {
    const NetDataArray* a = TypedArray(message, "enemyDead", {NetDataType::SHORT, NetDataType::FLOAT});
    if (!a || a->GetShort(0) < 0) {
        Dropped("enemyDead", message);
        return std::nullopt;
    }
    return Death{a->GetShort(0), a->GetFloat(1)};
}

std::optional<int> ReadEnchant(const NetDataObject& message, const char* key) {
    const ZNetSdk::NetDataValue* value = message.Get(key);
    // Here the key holds a bare SHORT, not an array. One reader serves both the request and the
    // master's announcement, so the caller names the key.
    const int16_t* id = value ? value->As<NetDataType::SHORT>() : nullptr;
    if (!id || *id < 0) {
        Dropped(key, message);
        return std::nullopt;
    }
    return *id;
}

void OnChangeTarMessage(const NetDataObject& message, int sender_id, int master_id) {
    // The sender is checked before the content, so a message from anyone else is dropped without
    // being read.
    if (!FromMaster("enemyChangeTar", sender_id, master_id)) return;
    const std::optional<TargetChange> change = ReadChangeTar(message);
    GameSceneController* scene = GameSceneController::Instance();
    if (change && scene) scene->StartCoroutine(WaitThenChangeTarget(*change));
}

void OnInjuredMessage(const NetDataObject& message, PlayerController* sender) {
    const std::optional<Injury> hit = ReadInjured(message);
    GameSceneController* scene = GameSceneController::Instance();
    if (!hit || !scene) return;
    // Enemy_Set is searched first, and only hits on enemies found there count towards the sender's
    // damage total. A hit of 12.5 adds 12.5, while a hit of -3 still reaches OnHitRemote but adds
    // nothing.
    if (EnemyController* e = InTable(scene->Enemy_Set, hit->enemy_id)) {
        e->OnHitRemote(hit->damage, sender, hit->frozen, hit->freeze_seconds);
        // The enemy logs and drops damage no weapon deals; it counts for nobody either.
        if (sender && std::isfinite(hit->damage) && hit->damage >= 0)
            scene->Player_damage_Set[sender->player_id] += hit->damage;
    } else if (EnemyController* friendly = InTable(scene->Enemy_Enchant_Set, hit->enemy_id)) {
        // An enchanted enemy takes the hit, but no player is credited for it.
        friendly->OnHitRemote(hit->damage, sender, hit->frozen, hit->freeze_seconds);
    }
}

void OnDeadMessage(const NetDataObject& message, PlayerController* sender) {
    const std::optional<Death> death = ReadDead(message);
    GameSceneController* scene = GameSceneController::Instance();
    if (!death || !scene) return;
    EnemyController* e = InTable(scene->Enemy_Set, death->enemy_id);
    // The enemy may have been enchanted on this peer, so both tables are searched; an id in
    // neither is ignored.
    if (!e) e = InTable(scene->Enemy_Enchant_Set, death->enemy_id);
    if (e) e->OnDeadRemote(death->damage, sender);
}

void OnAskEnchantMessage(const NetDataObject& message) {
    if (!ZNetConnection::IsServer) return;
    // The key is spelled this way in the message itself, so it must match what the peers send.
    const std::optional<int> id = ReadEnchant(message, "askEnmeyEnchant");
    GameSceneController* scene = GameSceneController::Instance();
    if (EnemyController* e = id && scene ? InTable(scene->Enemy_Set, *id) : nullptr) e->EnchantMonster();
}

void OnEnchantMessage(const NetDataObject& message, int sender_id, int master_id) {
    if (!FromMaster("EnmeyEnchant", sender_id, master_id)) return;
    const std::optional<int> id = ReadEnchant(message, "EnmeyEnchant");
    GameSceneController* scene = GameSceneController::Instance();
    // Only Enemy_Set is searched, so an id that is no longer there is ignored.
    if (EnemyController* e = id && scene ? InTable(scene->Enemy_Set, *id) : nullptr) {
        engine::Log::Info("Get EnmeyEnchant msg.");
        e->RemoteEnchantMonster();
    }
}

} // namespace enemy_message
