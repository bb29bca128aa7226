#pragma once
// The enemies' coop messages as another peer receives them: each is checked before use, and the
// ones only the room master sends ("enemyChangeTar", "EnmeyEnchant") are taken from the master
// alone. Anything malformed or from the wrong peer is logged and dropped.
#include <optional>

#include "net/ZNetObject.h"
#include "player/ObjectController.h"

class PlayerController;

namespace enemy_message {

// How long a target change waits for its enemy to be spawned here.
constexpr int kEnemyWaitFrames = 100;

struct TargetChange {
    int enemy_id = -1;
    ObjectController::ControllerType type = ObjectController::ControllerType::None;
    int target_id = 0;
};
struct Injury {
    int enemy_id = -1;
    float damage = 0;
    bool frozen = false;
    float freeze_seconds = 0;
};
struct Death {
    int enemy_id = -1;
    float damage = 0;
};

// [short enemy id, short ControllerType, int target id].
std::optional<TargetChange> ReadChangeTar(const NetDataObject& message);
// [short enemy id, float damage, bool frozen, float freeze seconds].
std::optional<Injury> ReadInjured(const NetDataObject& message);
// [short enemy id, float damage].
std::optional<Death> ReadDead(const NetDataObject& message);
// A single short enemy id under "askEnmeyEnchant" or "EnmeyEnchant".
std::optional<int> ReadEnchant(const NetDataObject& message, const char* key);

// The receiving end. `sender_id` is the room user id of the sender, `master_id` the room master's.
// A target change waits up to kEnemyWaitFrames frames for the enemy to appear in the enemy table,
// then takes the converted table, then drops it.
void OnChangeTarMessage(const NetDataObject& message, int sender_id, int master_id);
// A teammate's hit and kill on the enemy of the id (enemy table first, then the converted one);
// a hit on a hostile enemy adds to the sender's damage.
void OnInjuredMessage(const NetDataObject& message, PlayerController* sender);
void OnDeadMessage(const NetDataObject& message, PlayerController* sender);
// A teammate's love-gun hit, handled by the room master only.
void OnAskEnchantMessage(const NetDataObject& message);
// The master converted an enemy.
void OnEnchantMessage(const NetDataObject& message, int sender_id, int master_id);

} // namespace enemy_message
