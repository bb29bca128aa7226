/*
 * Turns launch messages into points, or into nothing when a part is malformed; PointOf only
 * checks, and its two callers do the logging, so a bad message gives one line.
 */
#include "weapons/LauncherMessages.h"

#include <cmath>

#include "engine/core/Log.h"

namespace launcher_message {

namespace {

using ZNetSdk::NetDataType;
using ZNetSdk::NetDataValue;

// A null value, as for a missing key, counts as malformed. NaN and infinity are refused because
// they would spread into every direction computed from the point.
std::optional<engine::Vector3> PointOf(const NetDataValue* value) {
    const NetDataArray* a = value ? value->As<NetDataType::DATA_ARRAY>() : nullptr;
    if (!a || a->Size() != 3) return std::nullopt;
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
        const float* f = a->GetElementAt(i)->As<NetDataType::FLOAT>();
        if (!f || !std::isfinite(*f)) return std::nullopt;
        xyz[i] = *f;
    }
    return engine::Vector3(xyz[0], xyz[1], xyz[2]);
}

} // namespace

std::optional<engine::Vector3> ReadAimPoint(const NetDataObject& message, const std::string& key) {
    std::optional<engine::Vector3> p = PointOf(message.Get(key));
    if (!p) engine::Log::Error(key, ": malformed message dropped: ", message.Dump());
    return p;
}

// All or nothing: one bad element drops the whole set. An empty array is valid and gives an empty
// list.
std::optional<std::vector<engine::Vector3>> ReadGuidedPoints(const NetDataObject& message) {
    const NetDataValue* value = message.Get("pgmFire");
    const NetDataArray* a = value ? value->As<NetDataType::DATA_ARRAY>() : nullptr;
    std::vector<engine::Vector3> points;
    bool ok = a && a->Size() <= kMaxGuidedPoints;
    // Testing ok first keeps a null array from being read.
    for (int i = 0; ok && i < a->Size(); ++i) {
        std::optional<engine::Vector3> p = PointOf(a->GetElementAt(i));
        if (p) points.push_back(*p);
        else ok = false;
    }
    if (!ok) {
        engine::Log::Error("pgmFire: malformed message dropped (", a ? a->Size() : -1, " elements)");
        return std::nullopt;
    }
    return points;
}

} // namespace launcher_message
