#pragma once
// One aim or lock target: what it is, where it is on the HUD and whether it is still live.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "player/ObjectController.h"

enum class NearestTargetType : int { None = 0, Enemy = 1, Box = 2 };

struct NearestTargetInfo {
    NearestTargetType type = NearestTargetType::None;
    engine::Handle<engine::Transform> transform;
    engine::Vector2 screenPos{0};               // UI units
    engine::Handle<ObjectController> target_obj;
    bool enabel = false;                        // the lock is live

    // The target's centroid for an enemy or a box, else the kept transform's position.
    engine::Vector3 LockPosition() const {
        if (type != NearestTargetType::None)
            if (const ObjectController* t = target_obj.Get()) return t->centroid();
        if (const engine::Transform* t = transform.Get()) return t->Position();
        return engine::Vector3(0);
    }
};
