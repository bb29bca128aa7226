#pragma once
// Scripted camera moves: a roam carries the camera along a path for a set time while it looks at
// a focus, and a roam order plays a list of roams one after another, each after its own delay.
// Both tell the listeners on their own object (IRoamEvent) when they start and end: fades,
// shakes and the end of the opening cut-scene hang on those.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "scene/roam/Track.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

class IRoamEvent {
public:
    virtual ~IRoamEvent() = default;
    virtual void OnRoamTrigger() = 0; // the roam or order has started
    virtual void OnRoamStop() = 0; // it has ended
};

// Where a roam's camera really goes: handed the camera's pose after every frame's updates.
class ICameraMove {
public:
    virtual ~ICameraMove() = default;
    virtual void OnPoisitonMove(engine::Camera* camera, const engine::Vector3& position) = 0;
    virtual void OnRotationMove(engine::Camera* camera, const engine::Quaternion& rotation) = 0;
};

// Calls every listener of the object in the order the object holds them; one whose removal is
// pending has already had its say.
void RoamTriggerAll(engine::GameObject* object);
void RoamStopAll(engine::GameObject* object);

class CameraRoam : public engine::Component, public IRoamEvent {
    ENGINE_COMPONENT(CameraRoam, engine::Component)
public:
    enum class RoamType : int { FixedFocus = 0, DefinedFocus = 1, TargetFocus = 2, NoFocus = 3, FollowFocus = 4 };
    enum class FocusType : int { LookAt = 0, SlerpTo = 1, LerpTo = 2 };

    RoamType type = RoamType::FixedFocus;
    engine::Handle<engine::Camera> m_camera;
    engine::Handle<Path> cameraPath;
    TrackType cameraTrackType = TrackType::Linear;
    float cameraTime = 0;
    bool isCameraSmooth = false;
    FocusType cameraFocusType = FocusType::LookAt;
    Track::TrackPathType cameraTrackPathType = Track::TrackPathType::Normal;
    engine::Handle<engine::GameObject> m_focus;
    engine::Handle<Path> focusPath;
    TrackType focusTrackType = TrackType::Linear;
    float focusTime = 0;
    bool isFocusSmooth = false;
    Track::TrackPathType focusTrackPathType = Track::TrackPathType::Normal;
    bool isEvent = false;
    bool isTempFocus = false; // m_focus was made by the roam and goes when it stops
    bool islookat = false; // running: the camera is turned every frame
    std::shared_ptr<ICameraMove> m_cameraMove;
    engine::Handle<engine::GameObject> lookAtFocus;

    // Starts the roam and ends it after aliveTime seconds.
    void OnRoam(float aliveTime);
    void OnStop();
    void Trigger();
    void Stop();
    void OnRoamTrigger() override;
    void OnRoamStop() override;
    void Roam();
    void Clear();
    void SetCameraMove(std::shared_ptr<ICameraMove> move) { m_cameraMove = std::move(move); }
    engine::GameObject* CreateDefinedFocus();
    engine::GameObject* CreateFollowFocus();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Transform* CameraTransform() const;
    Track* CameraTrack(float delay, engine::Transform* target);
};

class RoamOrder : public engine::Component {
    ENGINE_COMPONENT(RoamOrder, engine::Component)
public:
    struct RoamInfo {
        engine::Handle<CameraRoam> cameraRoam;
        float delaytime = 0; // after the previous roam ended, or after the order started
        float lasttime = 0; // how long the roam runs
    };

    bool isAutoStart = false;
    std::vector<RoamInfo> roamlist;
    int count = 0; // the next roam to start
    bool isShow = false;
    engine::Handle<CameraRoam> curRoam;

    // Gives every roam the camera; with isstart the camera first goes to the first roam's start.
    void OnShow(engine::Camera* camera, bool isstart);
    // Plays the list from the beginning, ending a show already playing first.
    void OnShow();
    // Stops at once: the playing roam ends, a pending one never starts.
    void OnEnd();
    void End();
    void Next();
    void Show();
    void SetCamera(engine::Camera* camera);
    void SetCameraStart(engine::Camera* camera);
    void Trigger();
    void Stop();

    void Start() override;
};

// Added to a playing roam's object by its order: the roam's end steps the order on.
class RoamOrderEvent : public engine::Component, public IRoamEvent {
    ENGINE_COMPONENT(RoamOrderEvent, engine::Component)
public:
    engine::Handle<RoamOrder> m_order;
    void OnRoamTrigger() override {}
    void OnRoamStop() override;
};

// A listener that only logs, for laying out roams.
class RoamEvent : public engine::Component, public IRoamEvent {
    ENGINE_COMPONENT(RoamEvent, engine::Component)
public:
    void OnRoamTrigger() override;
    void OnRoamStop() override;
};
