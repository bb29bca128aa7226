#include "player/GameItemController.h"

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(GameItemController) { b.Field("item_type", &GameItemController::item_type); }

std::string ItemTypeName(ItemType type) {
    switch (type) {
    case ItemType::None: return "None";
    case ItemType::Hp: return "Hp";
    case ItemType::Gold: return "Gold";
    case ItemType::Bullet_PrimaryWeapon: return "Bullet_PrimaryWeapon";
    }
    return std::to_string(static_cast<int>(type));
}
