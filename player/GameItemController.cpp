/*
 * Runs a pick-up item from numbering to removal, alone or in step with coop peers. In coop the
 * server numbers an item in Start, broadcasts the number with its kind and place, and files it in
 * the scene's game_item_set; on a receiving peer OnGameItemIdMessage builds a copy under the same
 * number. A touch by the local player hands the item over, broadcasts ItemGet and destroys the
 * object, and OnItemGetMessage finds the other copy by number and takes it away. That set, keyed
 * by coop_id, is the state both directions share.
 */
#include "player/GameItemController.h"

#include <cmath>

#include "audio/ObjectPool.h"
#include "coop/ZNetConnection.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(GameItemController) { b.Field("item_type", &GameItemController::item_type); }

std::string ItemTypeName(ItemType type) {
    switch (type) {
    case ItemType::None: return "None";
    case ItemType::Hp: return "Hp";
    case ItemType::Gold: return "Gold";
    case ItemType::Bullet_PrimaryWeapon: return "Bullet_PrimaryWeapon";
    }
    // Reached by a value outside the enum, such as one cast from an int: 7 comes back as "7".
    return std::to_string(static_cast<int>(type));
}

// A plain range test, valid while the kinds stay consecutive. It accepts -1 (None) as well as 0 to
// 2 and refuses 3, so a kind added at the end needs the upper bound moved.
bool IsItemType(int value) {
    return value >= static_cast<int>(ItemType::None) && value <= static_cast<int>(ItemType::Bullet_PrimaryWeapon);
}

namespace {

bool InCoop() {
    const GameData* profile = GameData::Instance();
    return profile && profile->cur_game_type == GamePlayType::Coop;
}

// The array under `key` when it holds exactly the element types listed.
const NetDataArray* TypedArray(const NetDataObject& message, const char* key,
                               std::initializer_list<ZNetSdk::NetDataType> types) {
    const ZNetSdk::NetDataValue* value = message.Get(key);
    const NetDataArray* array = value ? value->As<ZNetSdk::NetDataType::DATA_ARRAY>() : nullptr;
    // The size is compared before the walk, so no element past the end is asked for; an array that
    // is too long is refused like one that is too short.
    if (!array || array->Size() != static_cast<int>(types.size())) return nullptr;
    int i = 0;
    for (ZNetSdk::NetDataType t : types)
        if (array->GetElementAt(i++)->Type() != t) return nullptr;
    return array;
}

} // namespace

void GameItemController::Start() {
    // Taken in the physics step before its first frame: there is nothing left to announce.
    if (!InCoop() || game_object->IsDestroyPending()) return;
    // Kept before the server check because a client needs the connection too, to send ItemGet from
    // OnTriggerEnter.
    znetObj = ZNetConnection::Connection();
    if (!ZNetConnection::IsServer) return;
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    coop_id = scene->GameItemIndex();
    if (znetObj) {
        const engine::Vector3 p = transform->Position();
        NetDataArray data;
        // The order is what ReadGameItemId expects: id at 0, kind at 1, position at 2 to 4. Change
        // both ends together.
        data.AddShort(static_cast<int16_t>(coop_id));
        data.AddShort(static_cast<int16_t>(item_type));
        data.AddFloat(p.x);
        data.AddFloat(p.y);
        data.AddFloat(p.z);
        NetDataObject o;
        o.PutDataArray("GameItemId", std::move(data));
        BroadcastMessageRequest request(std::move(o));
        znetObj->Send(&request);
        engine::Log::Info("Send GameItemId msg.");
    }
    // Outside the connection check, so the server's item is filed under its number even when
    // nothing could be sent.
    scene->game_item_set[coop_id] = this;
}

void GameItemController::OnDestroy() { LeaveItemSet(); }

// Can run twice for one item, at the pick-up and again from OnDestroy: the second call finds no
// entry of its own and changes nothing. An item that was never numbered still has -1 and returns
// early.
void GameItemController::LeaveItemSet() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || coop_id < 0) return;
    auto it = scene->game_item_set.find(coop_id);
    // The entry goes only if it still points here. OnGameItemIdMessage overwrites an entry when a
    // number is announced again, and the older item must not take the newer one out with it.
    if (it != scene->game_item_set.end() && it->second == this) scene->game_item_set.erase(it);
}

void GameItemController::ShowPickUpEffect() const {
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* pool_obj = scene ? scene->add_item_pool.Get() : nullptr;
    if (auto* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr)
        pool->CreateObject(transform->Position(), engine::Quaternion{1, 0, 0, 0});
}

void GameItemController::OnTriggerEnter(engine::Collider& other) {
    // An item marked for destruction can still be touched before it goes; without this check it
    // would be given out twice.
    if (game_object->IsDestroyPending()) return;
    engine::GameObject* obj = other.game_object;
    if (!obj || obj->Layer() != PhysicsLayer::PLAYER) return;
    auto* player = obj->GetComponent<PlayerController>();
    // Another peer's avatar touching the item here takes nothing: its own peer detects that touch
    // and reports it with ItemGet.
    if (!player || !player->IsMyself()) return;

    player->OnGetItem(this);
    ShowPickUpEffect();
    if (InCoop()) {
        if (znetObj) {
            NetDataArray data;
            data.AddShort(static_cast<int16_t>(coop_id));
            data.AddShort(static_cast<int16_t>(item_type));
            NetDataObject o;
            o.PutDataArray("ItemGet", std::move(data));
            BroadcastMessageRequest request(std::move(o));
            znetObj->Send(&request);
            engine::Log::Info("Send ItemGet msg.");
        }
        // Leaves the set now rather than waiting for OnDestroy, so an ItemGet for the same number
        // arriving in between finds no item.
        LeaveItemSet();
    }
    game_object->GetWorld()->Destroy(game_object);
    if (GameSceneController* scene = GameSceneController::Instance()) scene->TriggerGuide("Tutorial Over");
}

void GameItemController::OnRemoteGet(PlayerController* player) {
    // Without a player to credit, the item stays where it is and remains in the set.
    if (!player || game_object->IsDestroyPending()) return;
    player->OnRemoteGetItem(item_type);
    ShowPickUpEffect();
    LeaveItemSet();
    game_object->GetWorld()->Destroy(game_object);
}

std::optional<GameItemAnnouncement> GameItemController::ReadGameItemId(const NetDataObject& message) {
    using T = ZNetSdk::NetDataType;
    const NetDataArray* a = TypedArray(message, "GameItemId", {T::SHORT, T::SHORT, T::FLOAT, T::FLOAT, T::FLOAT});
    GameItemAnnouncement out;
    if (a) {
        out.coop_id = a->GetShort(0);
        out.position = {a->GetFloat(2), a->GetFloat(3), a->GetFloat(4)};
    }
    // The 0 only fills in for a missing array; the test on the array below refuses the message
    // before the kind can matter.
    const int type = a ? a->GetShort(1) : 0;
    if (!a || out.coop_id < 0 || !IsItemType(type) || !std::isfinite(out.position.x) ||
        !std::isfinite(out.position.y) || !std::isfinite(out.position.z)) {
        engine::Log::Error("GameItemId: malformed message dropped: ", message.Dump());
        return std::nullopt;
    }
    out.item_type = static_cast<ItemType>(type);
    return out;
}

// The kind must be present as a short but is not returned: the receiver uses the kind its own copy
// holds. The id's range is not tested here, since an unknown number simply fails the look-up in
// OnItemGetMessage.
std::optional<int> GameItemController::ReadItemGet(const NetDataObject& message) {
    using T = ZNetSdk::NetDataType;
    const NetDataArray* a = TypedArray(message, "ItemGet", {T::SHORT, T::SHORT});
    if (!a) {
        engine::Log::Error("ItemGet: malformed message dropped: ", message.Dump());
        return std::nullopt;
    }
    return a->GetShort(0);
}

GameItemController* GameItemController::OnGameItemIdMessage(const NetDataObject& message,
                                                            const std::vector<std::string>& templates) {
    GameSceneController* scene = GameSceneController::Instance();
    engine::World* world = engine::World::Current();
    const std::optional<GameItemAnnouncement> a = ReadGameItemId(message);
    if (!a || !scene || !world) return nullptr;
    // Done before the template checks, so an announced number counts as used even if no item can
    // be made here. An announcement of 4 sets the index to 5.
    scene->SetGameItemIndex(a->coop_id + 1);
    const int index = static_cast<int>(a->item_type);
    // None passes IsItemType with number -1, so the sign has to be tested before the cast to
    // size_t.
    if (index < 0 || static_cast<size_t>(index) >= templates.size() || templates[index].empty()) {
        engine::Log::Error("GameItemId: no item template for type ", ItemTypeName(a->item_type));
        return nullptr;
    }
    engine::GameObject* obj = world->Instantiate(templates[index], a->position, engine::Quaternion{1, 0, 0, 0});
    auto* item = obj ? obj->GetComponent<GameItemController>() : nullptr;
    if (!item) {
        engine::Log::Error("GameItemId: template ", templates[index], " makes no pick-up item");
        if (obj) world->Destroy(obj);
        return nullptr;
    }
    // The master's kind wins over the template's, so both peers gain the same.
    item->item_type = a->item_type;
    // Start on a client returns before the numbering step, so the number given here stays.
    item->coop_id = a->coop_id;
    scene->game_item_set[a->coop_id] = item;
    return item;
}

void GameItemController::OnItemGetMessage(const NetDataObject& message, PlayerController* sender) {
    GameSceneController* scene = GameSceneController::Instance();
    const std::optional<int> id = ReadItemGet(message);
    if (!id || !scene) return;
    auto it = scene->game_item_set.find(*id);
    if (it == scene->game_item_set.end() || !it->second) return;
    // OnRemoteGet can erase this entry through LeaveItemSet, so the iterator must not be used
    // after the call.
    it->second->OnRemoteGet(sender);
}
