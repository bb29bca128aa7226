#pragma once
// What teammates' launchers send, checked before a replica uses it: the aim point of a rocket or
// an ion shell and the lock points of a guided launch. Anything malformed is logged and dropped.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "net/ZNetObject.h"

namespace launcher_message {

// The lock set has no bound of its own; this one only keeps a message's memory in check.
constexpr int kMaxGuidedPoints = 256;

// "rpgFire" or "ionFire": an array of exactly three finite floats.
std::optional<engine::Vector3> ReadAimPoint(const NetDataObject& message, const std::string& key);
// "pgmFire": an array of at most kMaxGuidedPoints elements, each an array of three finite floats.
std::optional<std::vector<engine::Vector3>> ReadGuidedPoints(const NetDataObject& message);

} // namespace launcher_message
