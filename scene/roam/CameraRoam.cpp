/*
 * Drives camera moves by start and stop signals sent to the listeners on an object. A roam is a
 * listener of its own signals: the start sets up its tracks and focus, LateUpdate then turns the
 * camera to the focus and lets the installed move adjust the pose, and the stop removes the
 * temporary objects and cancels the camera's track. An order chains roams through delayed calls:
 * Next queues Show, Show starts a roam with a RoamOrderEvent on its object, and that listener
 * calls Next when the roam stops. The order's count and curRoam carry its place in the list
 * between those calls.
 */
#include "scene/roam/CameraRoam.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using engine::Vector3;

namespace engine {
template <> struct FieldReader<RoamOrder::RoamInfo> {
    static bool Read(const nlohmann::json& j, RoamOrder::RoamInfo& out, LoadContext& ctx) {
        // A missing key keeps the member's default, while a key that is there but cannot be read
        // fails the whole entry.
        if (!j.is_object()) return false;
        if (auto it = j.find("cameraRoam");
            it != j.end() && !FieldReader<Handle<CameraRoam>>::Read(*it, out.cameraRoam, ctx))
            return false;
        if (auto it = j.find("delaytime"); it != j.end() && !FieldReader<float>::Read(*it, out.delaytime, ctx))
            return false;
        if (auto it = j.find("lasttime"); it != j.end() && !FieldReader<float>::Read(*it, out.lasttime, ctx))
            return false;
        return true;
    }
};
} // namespace engine

ENGINE_DEFINE_COMPONENT(CameraRoam) {
    b.Field("type", &CameraRoam::type);
    b.Field("m_camera", &CameraRoam::m_camera);
    b.Field("cameraPath", &CameraRoam::cameraPath);
    b.Field("cameraTrackType", &CameraRoam::cameraTrackType);
    b.Field("cameraTime", &CameraRoam::cameraTime);
    b.Field("isCameraSmooth", &CameraRoam::isCameraSmooth);
    b.Field("cameraFocusType", &CameraRoam::cameraFocusType);
    b.Field("cameraTrackPathType", &CameraRoam::cameraTrackPathType);
    b.Field("m_focus", &CameraRoam::m_focus);
    b.Field("focusPath", &CameraRoam::focusPath);
    b.Field("focusTrackType", &CameraRoam::focusTrackType);
    b.Field("focusTime", &CameraRoam::focusTime);
    b.Field("isFocusSmooth", &CameraRoam::isFocusSmooth);
    b.Field("focusTrackPathType", &CameraRoam::focusTrackPathType);
    b.Field("isEvent", &CameraRoam::isEvent);
    b.Method("OnRoam", &CameraRoam::OnRoam);
    b.Method("OnStop", &CameraRoam::OnStop);
    b.Method("Stop", &CameraRoam::Stop);
}

ENGINE_DEFINE_COMPONENT(RoamOrder) {
    b.Field("isAutoStart", &RoamOrder::isAutoStart);
    b.Field("roamlist", &RoamOrder::roamlist);
    // OnShow is overloaded, so the cast picks the form without arguments.
    b.Method("OnShow", static_cast<void (RoamOrder::*)()>(&RoamOrder::OnShow));
    b.Method("OnEnd", &RoamOrder::OnEnd);
    b.Method("Show", &RoamOrder::Show);
}

ENGINE_DEFINE_COMPONENT(RoamOrderEvent) {}

ENGINE_DEFINE_COMPONENT(RoamEvent) {}

namespace {

template <void (IRoamEvent::*Hook)()> void CallAll(engine::GameObject* object) {
    // The handles let a listener destroyed by an earlier one in the same round be skipped, and a
    // component added during the round is not called until the next signal.
    if (!object) return;
    // A copy, since listeners add and remove components while they run.
    std::vector<engine::Handle<engine::Component>> listeners;
    for (engine::Component* c : object->GetComponents<engine::Component>())
        if (dynamic_cast<IRoamEvent*>(c)) listeners.emplace_back(c);
    for (const auto& h : listeners) {
        engine::Component* c = h.Get();
        if (!c || c->IsDestroyPending()) continue;
        (dynamic_cast<IRoamEvent*>(c)->*Hook)();
    }
}

engine::Transform* Tf(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* g = h.Get();
    return g ? g->transform : nullptr;
}

} // namespace

void RoamTriggerAll(engine::GameObject* object) { CallAll<&IRoamEvent::OnRoamTrigger>(object); }
void RoamStopAll(engine::GameObject* object) { CallAll<&IRoamEvent::OnRoamStop>(object); }

// Roam ------------------------------------------------------------------------------------------

engine::Transform* CameraRoam::CameraTransform() const {
    engine::Camera* camera = m_camera.Get();
    return camera ? camera->transform : nullptr;
}

void CameraRoam::OnRoam(float aliveTime) {
    Trigger();
    Invoke("Stop", aliveTime);
}

void CameraRoam::OnStop() {
    // Without this the stop queued by OnRoam would still fire later and signal the listeners a
    // second time, perhaps in the middle of a new run.
    CancelInvoke("Stop");
    Stop();
}

// The roam sits on this object as a listener too, so this call is what reaches its own
// OnRoamTrigger and starts the tracks; Stop reaches OnRoamStop the same way.
void CameraRoam::Trigger() { RoamTriggerAll(game_object); }

void CameraRoam::Stop() { RoamStopAll(game_object); }

void CameraRoam::OnRoamTrigger() {
    islookat = true;
    Roam();
}

void CameraRoam::OnRoamStop() {
    islookat = false;
    Clear();
}

Track* CameraRoam::CameraTrack(float delay, engine::Transform* target) {
    return Track::MoveTrack(target, cameraPath.Get(), cameraTrackType, cameraTime, delay, isCameraSmooth,
                            cameraTrackPathType);
}

void CameraRoam::Roam() {
    engine::Transform* cam = CameraTransform();
    if (!cam) {
        engine::Log::Error("camera roam ", game_object->name, ": no camera");
        return;
    }
    const bool has_path = static_cast<bool>(cameraPath);
    Track* camera_track = nullptr;
    // FixedFocus and TargetFocus look at the m_focus already set. DefinedFocus and FollowFocus
    // replace it with a temporary object that moves on a track of its own, and NoFocus empties it,
    // which leaves the camera's rotation alone in LateUpdate.
    switch (type) {
    case RoamType::FixedFocus:
        if (!has_path)
            engine::Log::Error("camera roam ", game_object->name, ": a fixed focus needs a camera path");
        else
            camera_track = CameraTrack(0, cam);
        break;
    case RoamType::DefinedFocus:
        if (has_path) camera_track = CameraTrack(0, cam);
        m_focus = CreateDefinedFocus();
        Track::MoveTrack(Tf(m_focus), focusPath.Get(), focusTrackType, focusTime, 0, isFocusSmooth, focusTrackPathType);
        break;
    case RoamType::TargetFocus:
        if (has_path) camera_track = CameraTrack(0, cam);
        break;
    case RoamType::NoFocus:
        if (has_path) camera_track = CameraTrack(0, cam);
        m_focus = nullptr;
        break;
    case RoamType::FollowFocus:
        m_focus = CreateFollowFocus();
        camera_track = CameraTrack(0, cam);
        // The focus runs a tenth of a second of track time ahead: the camera looks along its way.
        CameraTrack(-0.1f, Tf(m_focus));
        break;
    }
    // Node events need both a track and the path whose nodes it passes, so a roam with a still
    // camera logs an error here instead.
    if (isEvent) {
        if (camera_track && has_path)
            TrackEvent::OnTrackEvent(game_object, camera_track);
        else
            engine::Log::Error("camera roam ", game_object->name, ": node events without a camera track");
    }
}

void CameraRoam::Clear() {
    engine::World* world = engine::World::Current();
    // Only a focus the roam made itself is destroyed; one assigned from outside outlives the roam
    // and serves the next run.
    if (isTempFocus) {
        if (engine::GameObject* focus = m_focus.Get()) world->Destroy(focus);
        m_focus = nullptr;
        isTempFocus = false;
    }
    if (engine::GameObject* look = lookAtFocus.Get()) world->Destroy(look);
    lookAtFocus = nullptr;
    Track::CancelTrack(CameraTransform());
}

engine::GameObject* CameraRoam::CreateDefinedFocus() {
    engine::GameObject* focus = engine::GameObject::Create("CameraRoamTarget");
    // Placing the focus at the end its track begins from gives the camera the right point to look
    // at from the outset. Without a focus path it stays where it was created.
    if (const Path* path = focusPath.Get())
        focus->transform->SetPosition(focusTrackPathType == Track::TrackPathType::Normal ? path->GetStart()
                                                                                         : path->GetEnd());
    isTempFocus = true;
    return focus;
}

engine::GameObject* CameraRoam::CreateFollowFocus() {
    engine::GameObject* focus = engine::GameObject::Create("CameraRoamTarget");
    if (engine::Transform* cam = CameraTransform()) focus->transform->SetPosition(cam->Position());
    isTempFocus = true;
    return focus;
}

void CameraRoam::LateUpdate() {
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    engine::Transform* cam = camera->transform;
    engine::GameObject* focus = m_focus.Get();
    if (islookat && focus) {
        // The helper is a child at the camera's own position, so it can face the focus fully while
        // the camera itself turns only part of the way. It is made on the first frame that needs
        // it and kept until the roam is cleared.
        if (!lookAtFocus) {
            engine::GameObject* look = engine::GameObject::Create("LookAtFocus");
            look->transform->SetParent(cam, false);
            look->transform->SetLocalPosition(Vector3(0));
            look->transform->SetLocalRotation(engine::Quat::Identity());
            lookAtFocus = look;
        }
        engine::Transform* look = lookAtFocus->transform;
        look->LookAt(focus->transform->Position(), Vector3(0, 1, 0));
        // The world rotation is copied before the camera turns, because turning the parent turns
        // the helper with it.
        const engine::Quaternion to = look->Rotation();
        // LookAt snaps to the target. The other two close a tenth of the remaining gap: with
        // SlerpTo and a resting target 90 degrees away, the first frame turns 9 degrees, the
        // second 8.1, and about 31 degrees are left after ten frames.
        switch (cameraFocusType) {
        case FocusType::LookAt: cam->SetRotation(to); break;
        // A tenth of the way each frame, so the lag depends on the frame rate.
        case FocusType::SlerpTo: cam->SetRotation(engine::Quat::Slerp(cam->Rotation(), to, 0.1f)); break;
        case FocusType::LerpTo: cam->SetRotation(engine::Quat::Lerp(cam->Rotation(), to, 0.1f)); break;
        }
    }
    // This comes after the turn, so a mover that pushes along the view uses this frame's
    // direction. It also runs when there is no focus.
    if (m_cameraMove) {
        m_cameraMove->OnPoisitonMove(camera, cam->Position());
        m_cameraMove->OnRotationMove(camera, cam->Rotation());
    }
}

void CameraRoam::OnDestroy() {
    engine::World* world = engine::World::Current();
    // The world may already be gone when the component is destroyed, and then there is nothing to
    // remove from it.
    if (!world) return;
    if (isTempFocus)
        if (engine::GameObject* focus = m_focus.Get()) world->Destroy(focus);
    if (engine::GameObject* look = lookAtFocus.Get()) world->Destroy(look);
}

// Order -------------------------------------------------------------------------------------------

void RoamOrder::Start() {
    if (isAutoStart) OnShow();
}

void RoamOrder::OnShow(engine::Camera* camera, bool isstart) {
    SetCamera(camera);
    if (isstart) SetCameraStart(camera);
    OnShow();
}

void RoamOrder::SetCamera(engine::Camera* camera) {
    for (RoamInfo& info : roamlist)
        if (CameraRoam* roam = info.cameraRoam.Get()) roam->m_camera = camera;
}

void RoamOrder::SetCameraStart(engine::Camera* camera) {
    // An order without a first roam or without a path on it leaves the camera where it stands.
    if (!camera || roamlist.empty()) return;
    const CameraRoam* first = roamlist.front().cameraRoam.Get();
    const Path* path = first ? first->cameraPath.Get() : nullptr;
    if (!path) return;
    camera->transform->SetPosition(first->cameraTrackPathType == Track::TrackPathType::Normal ? path->GetStart()
                                                                                              : path->GetEnd());
}

void RoamOrder::OnShow() {
    if (isShow) OnEnd();
    isShow = true;
    count = 0;
    // The order's listeners hear the start before the first roam's delay, so a fade-in begins at
    // once. With an empty list, Next signals the stop within this same call.
    Trigger();
    Next();
}

void RoamOrder::Next() {
    curRoam = nullptr;
    if (count < static_cast<int>(roamlist.size())) {
        // For entries with delay 1, length 5 and delay 2, length 3, the roams run from about
        // second 1 to 6 and from 8 to 11, and the order then stops.
        Invoke("Show", roamlist[static_cast<size_t>(count)].delaytime);
        return;
    }
    // The state is reset before the signal, so a listener that starts the order again does not
    // find it still showing.
    isShow = false;
    count = 0;
    Stop();
}

void RoamOrder::Show() {
    if (count >= static_cast<int>(roamlist.size())) return;
    const RoamInfo& info = roamlist[static_cast<size_t>(count)];
    CameraRoam* roam = info.cameraRoam.Get();
    // Counting up before the roam starts means that Next, called when the roam stops or is
    // missing, already finds the following entry.
    ++count;
    if (!roam) {
        // A hole in the list is passed over rather than holding the show for ever.
        engine::Log::Error("roam order ", game_object->name, ": roam ", count - 1, " is missing");
        Next();
        return;
    }
    // The listener has to be on the object before the roam can stop, or nothing would step the
    // order on. Each play adds a new one, as it removes itself after one stop.
    roam->game_object->AddComponent<RoamOrderEvent>()->m_order = this;
    curRoam = roam;
    roam->OnRoam(info.lasttime);
}

void RoamOrder::OnEnd() {
    if (CameraRoam* roam = curRoam.Get()) {
        roam->OnStop();
        curRoam = nullptr;
    }
    // This must follow the roam's OnStop: stopping the roam runs Next through its RoamOrderEvent,
    // which may have just queued the following Show.
    CancelInvoke("Show");
    isShow = false;
    count = 0;
    Stop();
}

void RoamOrder::End() {
    isShow = false;
    count = 0;
    Stop();
}

void RoamOrder::Trigger() { RoamTriggerAll(game_object); }

void RoamOrder::Stop() { RoamStopAll(game_object); }

void RoamOrderEvent::OnRoamStop() {
    // If the order is gone the chain simply ends here, and the roam still finishes normally.
    if (RoamOrder* order = m_order.Get()) order->Next();
    engine::World::Current()->Destroy(this);
}

void RoamEvent::OnRoamTrigger() { engine::Log::Info(game_object->name, ":RoamTrigger"); }

void RoamEvent::OnRoamStop() { engine::Log::Info(game_object->name, ":RoamStop"); }
