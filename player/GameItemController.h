#pragma once
// A pick-up item as the player sees it when touching one: its kind.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

enum class ItemType : int32_t { None = -1, Hp = 0, Gold = 1, Bullet_PrimaryWeapon = 2 };

std::string ItemTypeName(ItemType type);

class GameItemController : public engine::Component {
    ENGINE_COMPONENT(GameItemController, engine::Component)
public:
    ItemType item_type = ItemType::None;
};
