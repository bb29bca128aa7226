#pragma once
// A pick-up item lying in the mission: the local player collects it by walking into it. The
// item tells the player what was taken, shows the pick-up effect and goes; in a coop mission
// the room master numbers each item and every peer keeps its copy in step.
#include "coop/ZNetConnection.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/CollisionListener.h"
#include "net/ZNetObject.h"

class PlayerController;

// The numbers travel to peers as shorts: they are fixed.
enum class ItemType : int32_t { None = -1, Hp = 0, Gold = 1, Bullet_PrimaryWeapon = 2 };

std::string ItemTypeName(ItemType type);
// A number names one of the kinds above.
bool IsItemType(int value);

// What a "GameItemId" announcement carries, once checked.
struct GameItemAnnouncement {
    int coop_id = -1;
    ItemType item_type = ItemType::None;
    engine::Vector3 position{0};
};

class GameItemController : public engine::Component, public engine::CollisionListener {
    ENGINE_COMPONENT(GameItemController, engine::Component)
public:
    ItemType item_type = ItemType::None;
    int coop_id = -1;                 // the same on every peer; -1 outside coop and until numbered
    ZNetObjectPtr znetObj;      // kept in a coop mission

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Another peer took this item: the replica gains it here and the item goes.
    void OnRemoteGet(PlayerController* player);

    // The peers' messages, checked before use: none (and an error logged) for anything but
    // [short id >= 0, short type of a kind, three finite floats] and [short id, short type];
    // the pick-up answers its id.
    static std::optional<GameItemAnnouncement> ReadGameItemId(const NetDataObject& message);
    static std::optional<int> ReadItemGet(const NetDataObject& message);

    // The receiving end of the two messages on a coop peer. An announcement moves the driver's
    // counter past its id and makes the item from `templates` (one path per kind, by number) at
    // its place with its id; none when it is refused or has no template. A pick-up by `sender`
    // of an item this peer has removes it; anything else changes nothing.
    static GameItemController* OnGameItemIdMessage(const NetDataObject& message, const std::vector<std::string>& templates);
    static void OnItemGetMessage(const NetDataObject& message, PlayerController* sender);

private:
    void ShowPickUpEffect() const;
    void LeaveItemSet();
};
