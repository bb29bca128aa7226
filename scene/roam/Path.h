#pragma once
// Designer-placed paths for the scripted camera: a node list relative to the path object, read
// as a Catmull-Rom spline or as the polyline through the nodes; and the node events a moving
// object fires as it passes a node.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class InterpAlgorithm {
public:
    enum class InterpType : int { Linear = 0, Cubic = 1 };

    // The point at t (0 the first node, 1 the last) on the control points of PathMaker; a type
    // other than Linear or Cubic gives the origin. t outside 0..1 runs on past the end section.
    static engine::Vector3 Interp(InterpType type, const std::vector<engine::Vector3>& pts, float t);
    static engine::Vector3 Interp_Linear(const std::vector<engine::Vector3>& pts, float t);
    static engine::Vector3 Interp_Cubic(const std::vector<engine::Vector3>& pts, float t);
};

class PathMaker {
public:
    // The spline's control points for two or more nodes: the nodes with one mirrored point
    // before and after, or the wrapped neighbours when the first and last node meet (a loop).
    static std::vector<engine::Vector3> PathControlPointGenerator(const std::vector<engine::Vector3>& nodes);
};

class Path : public engine::Component {
    ENGINE_COMPONENT(Path, engine::Component)
public:
    enum class PathShowType : int { TDPosition = 0, SphereCap = 1 };

    std::string pathName;
    engine::Color pathColor{0, 1, 1, 1};
    // Relative to the path object's world position; its rotation and scale are not applied.
    std::vector<engine::Vector3> nodes{engine::Vector3(0), engine::Vector3(0)};
    int nodeCount = 2;
    InterpAlgorithm::InterpType type = InterpAlgorithm::InterpType::Linear;
    // Editor bookkeeping, kept so scene files round-trip; the game never reads them.
    bool initialized = false;
    std::string initialName;
    PathShowType showtype = PathShowType::TDPosition;

    engine::Vector3 LocalModify(const engine::Vector3& point) const;
    std::vector<engine::Vector3> LocalModify(const std::vector<engine::Vector3>& points) const;
    engine::Vector3 UnLocalModify(const engine::Vector3& point) const;
    // World positions of the first and last node (the origin for a path without nodes).
    engine::Vector3 GetStart() const;
    engine::Vector3 GetEnd() const;
};

// A node of its path object's Path and the messages sent to the path object when a track passes it.
class PathEvent : public engine::Component {
    ENGINE_COMPONENT(PathEvent, engine::Component)
public:
    int nodeId = 0;
    std::vector<std::string> events;

    // Each name in order, to every component of this object that answers it without arguments.
    void Send();
};
