#pragma once
// Avatar positions between the peers of a coop match. The local avatar's sender publishes a
// snapshot at most every 0.2 s and only when it moved or turned; each teammate's interpolator
// queues the snapshots it receives and glides through them at one snapshot per 0.2 s, turning
// about the vertical axis only. The snapshots' times play no part in the glide: a burst that
// arrives at once is travelled at the same pace as a steady stream.
#include <cstdint>
#include <deque>
#include <optional>

#include "coop/ZNetConnection.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "net/ZNetModel.h"

namespace coop_message {
struct Trans;
}

// One snapshot: world position, local Euler angles in degrees (only y, the heading, is used by
// receivers) and the network time in ms when it was sent.
class NetworkTransform {
public:
    NetworkTransform() = default;
    NetworkTransform(const engine::Vector3& position, const engine::Vector3& angles, double time_stamp = 0)
        : position(position), angleRotation(angles), timeStamp(time_stamp) {}

    engine::Vector3 position{0};
    engine::Vector3 angleRotation{0};
    double timeStamp = 0;

    const engine::Vector3& Position() const { return position; }
    const engine::Vector3& AngleRotation() const { return angleRotation; }
    double TimeStamp() const { return timeStamp; }
    void SetTimeStamp(double t) { timeStamp = t; }
    engine::Vector3 AngleRotationFPS() const { return {0, angleRotation.y, 0}; }
    // The heading alone, as a rotation about the vertical axis.
    engine::Quaternion Rotation() const;

    static NetworkTransform FromTransform(const engine::Transform& t);
    // Seven elements: position, angles, and the time rounded to whole ms (halves to even).
    NetDataArray ToNetDataArray() const;
    // None (logged) for an array a peer must not act on: wrong count or types, or not finite.
    static std::optional<NetworkTransform> FromNetDataArray(const NetDataArray& array);
    static NetworkTransform FromTrans(const coop_message::Trans& trans);
    // The time of a snapshot as carried: the nearest whole ms, halves to the even neighbour.
    static int64_t WireTime(double time_ms);

    void Load(const NetworkTransform& other) { *this = other; }
    static NetworkTransform Clone(const NetworkTransform& other) { return other; }

    // Farther than `accuracy` from the transform in position or in Euler angles.
    bool IsDifferent(const engine::Transform& t, float accuracy) const;
    // Writes the position and the Euler angles back into a transform.
    void Update(engine::Transform& t) const;
    // The keyed form under "transform": doubles "x".."rz" and the long "t" (0 when absent).
    void ToNetDataObject(NetDataObject& out) const;
    static std::optional<NetworkTransform> FromNetDataObject(const NetDataObject& in);
};

// On the local avatar in a coop game: the snapshot of its transform, once per physics step when due.
class NetworkTransformSender : public engine::Component {
    ENGINE_COMPONENT(NetworkTransformSender, engine::Component)
public:
    static inline float sendingPeriod = 0.2f;
    float accuracy = 0.002f;
    float timeLastSending = 0;
    bool send = false;
    NetworkTransform lastState;
    engine::Transform* thisTransform = nullptr;
    bool m_bPlayerDataChanged = false;
    ZNetObjectPtr znetObj;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void StartSendTransform() { send = true; }
    void StopSendTransform() { send = false; }
    void SetPlayerDataChanged() { m_bPlayerDataChanged = true; }

private:
    void SendTransform();
};

// On each teammate replica: queues snapshots and glides through them.
class NetworkTransformInterpolation : public engine::Component {
    ENGINE_COMPONENT(NetworkTransformInterpolation, engine::Component)
public:
    enum class InterpolationMode : int { INTERPOLATION = 0, EXTRAPOLATION = 1 };
    static constexpr int kBuffered = 20;
    // Far above any lawful backlog (10 s of travel): a flood from a faulty peer cannot grow the
    // list without bound.
    static constexpr size_t kMaxWaypoints = 50;

    bool running = false;
    ZNetObjectPtr znetObj;
    NetworkTransform bufferedStates[kBuffered];
    int statesCount = 0;
    std::deque<NetworkTransform> m_stateList;
    float m_fMoveCounter = 0;
    engine::Vector3 move_dir{0};
    InterpolationMode mode = InterpolationMode::INTERPOLATION;
    double interpolationBackTime = 200;
    float extrapolationForwardTime = 1000;

    void Awake() override;
    void Update() override;

    const engine::Vector3& MoveDir() const { return move_dir; }
    void ReceivedTransform(const NetworkTransform& snapshot);
    void StartReceiving() { running = true; }
    void StopReceiving() { running = false; }
    void MoveToWaypoint();
    void ClearWaypoints() { m_stateList.clear(); }
    // The back time from the connection's average ping band.
    void SetInterpolationBackTime();
    static double BackTimeForPing(double average_ping);
};

class NetworkTransformReceiver : public engine::Component {
    ENGINE_COMPONENT(NetworkTransformReceiver, engine::Component)
public:
    engine::Transform* thisTransform = nullptr;
    engine::Handle<NetworkTransformInterpolation> interpolator;

    void Awake() override;
    void SetReceive(bool status);
    void ReceiveTransform(const NetworkTransform& snapshot);
    void SetInterpolatorMode(NetworkTransformInterpolation::InterpolationMode mode);
};

void RegisterNetworkTransformTypes();
