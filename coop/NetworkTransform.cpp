/*
 * Carries an avatar's position and heading from the peer that owns it to the replicas on other
 * peers. On the owning side, the sender takes a snapshot in the physics step once the period has
 * passed and broadcasts it under "trans". On the replica, the receiver passes each snapshot to the
 * interpolator on the same object, which queues it and moves the transform from one waypoint to
 * the next. Without an interpolator, the receiver applies the snapshot directly. The sender and
 * the interpolator take the connection in Awake and stay idle without one.
 */
#include "coop/NetworkTransform.h"

#include <cmath>

#include "coop/CoopMessages.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Quaternion;
using engine::Vector3;
using ZNetSdk::NetDataType;
using ZNetSdk::NetDataValue;

ENGINE_DEFINE_COMPONENT(NetworkTransformSender) {
    b.Field("accuracy", &NetworkTransformSender::accuracy);
}
ENGINE_DEFINE_COMPONENT(NetworkTransformInterpolation) {}
ENGINE_DEFINE_COMPONENT(NetworkTransformReceiver) {}

void RegisterNetworkTransformTypes() {
    (void)NetworkTransformSender::StaticType();
    (void)NetworkTransformInterpolation::StaticType();
    (void)NetworkTransformReceiver::StaticType();
}

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Two headings are the same turn (q and -q name one rotation).
bool SameHeading(const Quaternion& a, const Quaternion& b) { return std::fabs(glm::dot(a, b)) > 0.999999f; }
} // namespace

// ---- The snapshot ----

Quaternion NetworkTransform::Rotation() const { return engine::Quat::Euler(0, angleRotation.y, 0); }

// Position is in world space while the angles are local, and Update writes them back the same way.
// The time stays 0 until the sender stamps it.
NetworkTransform NetworkTransform::FromTransform(const engine::Transform& t) {
    return NetworkTransform(t.Position(), t.LocalEulerAngles(), 0);
}

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int64_t NetworkTransform::WireTime(double time_ms) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int64_t>(std::nearbyint(time_ms));
}

NetDataArray NetworkTransform::ToNetDataArray() const {
    NetDataArray a;
    // The order is the format: position x, y, z, then angles x, y, z, then the time as a long.
    // FromNetDataArray hands the same layout to ReadTrans, so a change here has to be matched
    // there.
    for (const Vector3* v : {&position, &angleRotation}) {
        a.AddFloat(v->x);
        a.AddFloat(v->y);
        a.AddFloat(v->z);
    }
    a.AddLong(WireTime(timeStamp));
    return a;
}

std::optional<NetworkTransform> NetworkTransform::FromNetDataArray(const NetDataArray& array) {
    // The message reader holds the one set of rules for what a peer may send.
    NetDataObject wrapped;
    // The key matches the one SendTransform uses, so the array is judged in the same shape as a
    // live message.
    wrapped.PutDataArray("trans", array);
    const std::optional<coop_message::Trans> t = coop_message::ReadTrans(wrapped);
    if (!t) return std::nullopt;
    return FromTrans(*t);
}

NetworkTransform NetworkTransform::FromTrans(const coop_message::Trans& trans) {
    return NetworkTransform(trans.position, trans.angles, static_cast<double>(trans.time_ms));
}

bool NetworkTransform::IsDifferent(const engine::Transform& t, float accuracy) const {
    return engine::Vec::Distance(position, t.Position()) > accuracy ||
           engine::Vec::Distance(angleRotation, t.LocalEulerAngles()) > accuracy;
}

void NetworkTransform::Update(engine::Transform& t) const {
    t.SetPosition(position);
    t.SetLocalEulerAngles(angleRotation);
}

void NetworkTransform::ToNetDataObject(NetDataObject& out) const {
    NetDataObject o;
    o.PutDouble("x", position.x);
    o.PutDouble("y", position.y);
    o.PutDouble("z", position.z);
    o.PutDouble("rx", angleRotation.x);
    o.PutDouble("ry", angleRotation.y);
    o.PutDouble("rz", angleRotation.z);
    o.PutLong("t", WireTime(timeStamp));
    out.PutDataObject("transform", std::move(o));
}

std::optional<NetworkTransform> NetworkTransform::FromNetDataObject(const NetDataObject& in) {
    const NetDataObject* o = in.GetDataObject("transform");
    if (!o) return std::nullopt;
    // All six numbers must be present as doubles; one missing or of another type rejects the whole
    // object, so no half-filled pose gets out.
    for (const char* key : {"x", "y", "z", "rx", "ry", "rz"}) {
        const NetDataValue* v = o->Get(key);
        if (!v || v->Type() != NetDataType::DOUBLE) {
            engine::Log::Error("transform object dropped: no double ", key);
            return std::nullopt;
        }
    }
    NetworkTransform t(Vector3(float(o->GetDouble("x")), float(o->GetDouble("y")), float(o->GetDouble("z"))),
                       Vector3(float(o->GetDouble("rx")), float(o->GetDouble("ry")), float(o->GetDouble("rz"))));
    // Tested after the narrowing to float, on the values a transform would receive.
    if (!Finite(t.position) || !Finite(t.angleRotation)) {
        engine::Log::Error("transform object dropped: not finite");
        return std::nullopt;
    }
    const NetDataValue* stamp = o->Get("t");
    // The time is optional: if absent or not a long it stays 0 and the pose is still accepted.
    if (stamp && stamp->Type() == NetDataType::LONG) t.timeStamp = static_cast<double>(o->GetLong("t"));
    return t;
}

// ---- Sender ----

void NetworkTransformSender::Awake() {
    thisTransform = transform;
    znetObj = ZNetConnection::Connection();
}

void NetworkTransformSender::Start() { lastState = NetworkTransform::FromTransform(*thisTransform); }

void NetworkTransformSender::FixedUpdate() {
    if (!znetObj || !send) return;
    timeLastSending += engine::Time::DeltaTime();
    if (timeLastSending < sendingPeriod) return;
    // A raised flag forces one send even when standing still. It is read only once the period has
    // passed, so it waits until then and never shortens the interval.
    if (m_bPlayerDataChanged) {
        m_bPlayerDataChanged = false;
    } else {
        // Unchanged: the clock keeps running, so the first step that moves sends at once.
        const NetworkTransform now = NetworkTransform::FromTransform(*thisTransform);
        // The limit is on the squared distance, so moves under about 0.00001 units count as still,
        // as do turns under about 0.16 degrees. The comparison is with the last snapshot sent, not
        // the last step, so a slow drift adds up until it is sent.
        if (engine::Vec::SqrMagnitude(now.position - lastState.position) < 1e-10f &&
            SameHeading(now.Rotation(), lastState.Rotation()))
            return;
    }
    SendTransform();
}

// Needs a connection, which FixedUpdate has checked. The snapshot kept in lastState is also the
// baseline for the next comparison.
void NetworkTransformSender::SendTransform() {
    lastState = NetworkTransform::FromTransform(*thisTransform);
    lastState.SetTimeStamp(znetObj->TimeManager().NetworkTime());
    NetDataObject message;
    message.PutDataArray("trans", lastState.ToNetDataArray());
    coop_message::Broadcast(znetObj, std::move(message));
    timeLastSending = 0;
}

// ---- Interpolation ----

void NetworkTransformInterpolation::Awake() { znetObj = ZNetConnection::Connection(); }

void NetworkTransformInterpolation::ReceivedTransform(const NetworkTransform& snapshot) {
    if (!running) return;
    // Shifts the history by one so index 0 is the newest; the waypoint queue runs the other way,
    // oldest at the front.
    for (int i = kBuffered - 1; i > 0; --i) bufferedStates[i] = bufferedStates[i - 1];
    bufferedStates[0] = snapshot;
    if (statesCount < kBuffered) ++statesCount;
    m_stateList.push_back(snapshot);
    if (m_stateList.size() > kMaxWaypoints) {
        // The leg under way is the one given up; the glide goes on from the next waypoint.
        m_stateList.pop_front();
        m_fMoveCounter = 0;
        engine::Log::Warning("NetworkTransformInterpolation: more than ", kMaxWaypoints,
                             " waypoints queued on ", game_object->name, ", the oldest dropped");
    }
}

void NetworkTransformInterpolation::Update() {
    if (!running || statesCount == 0 || !znetObj) return;
    if (m_stateList.empty()) return;
    // A leg needs two waypoints. The last one is kept as the start of the next leg, and the
    // direction is cleared because the avatar has arrived.
    if (m_stateList.size() == 1) {
        move_dir = Vector3(0);
        return;
    }
    const float dt = engine::Time::DeltaTime();
    // Progress along the leg as a fraction: at a period of 0.2 s, a frame of 0.05 s adds 0.25, so
    // four such frames finish a leg.
    m_fMoveCounter += dt / NetworkTransformSender::sendingPeriod;
    const NetworkTransform& from = m_stateList[0];
    const NetworkTransform& to = m_stateList[1];
    const float t = engine::Mathf::Clamp01(m_fMoveCounter);
    Quaternion a = from.Rotation(), b = to.Rotation();
    // From heading 350 to 10 the dot product is negative; flipping b makes the blend turn 20
    // degrees through 0 instead of 340 the other way.
    if (glm::dot(a, b) < 0) b = -b; // the short way round
    transform->SetPositionAndRotation(engine::Vec::Lerp(from.position, to.position, t),
                                      glm::normalize(a + (b - a) * t));
    move_dir = engine::Vec::Normalized(to.position - from.position);
    if (m_fMoveCounter >= 1) {
        m_fMoveCounter = 0;
        // Popped last, because `from` refers to the front element. The old target becomes the
        // start of the next leg.
        m_stateList.pop_front();
    }
}

void NetworkTransformInterpolation::MoveToWaypoint() {
    if (!m_stateList.empty()) m_stateList.pop_front();
}

double NetworkTransformInterpolation::BackTimeForPing(double ping) {
    static constexpr double kBands[] = {50, 100, 200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800};
    // Takes the first band above the ping and adds 300: a ping of 120 falls under 200 and gives
    // 500, while exactly 200 gives 700. From 1800 up the result is 2300.
    for (double band : kBands)
        if (ping < band) return band + 300;
    return 2300;
}

void NetworkTransformInterpolation::SetInterpolationBackTime() {
    if (znetObj) interpolationBackTime = BackTimeForPing(znetObj->TimeManager().AveragePing());
}

// ---- Receiver ----

void NetworkTransformReceiver::Awake() {
    thisTransform = transform;
    interpolator = GetComponent<NetworkTransformInterpolation>();
    if (interpolator) interpolator->running = true;
}

void NetworkTransformReceiver::SetReceive(bool status) {
    if (interpolator) interpolator->running = status;
}

void NetworkTransformReceiver::ReceiveTransform(const NetworkTransform& snapshot) {
    // A stopped interpolator discards the snapshot, and the transform is not set directly in its
    // place.
    if (NetworkTransformInterpolation* i = interpolator.Get()) {
        i->ReceivedTransform(snapshot);
        return;
    }
    thisTransform->SetPosition(snapshot.position);
    thisTransform->SetLocalEulerAngles(snapshot.AngleRotationFPS());
}

void NetworkTransformReceiver::SetInterpolatorMode(NetworkTransformInterpolation::InterpolationMode m) {
    if (interpolator) interpolator->mode = m;
}
