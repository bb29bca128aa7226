#pragma once
// Moves its object along a Path over a set time with the progress shaped by an easing curve; and
// the watcher that fires the path's node events as the eased progress passes their nodes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "scene/roam/Path.h"
#include "scene/roam/TrackAlgorithm.h"

namespace engine {
class Transform;
} // namespace engine

class Track : public engine::Component {
    ENGINE_COMPONENT(Track, engine::Component)
public:
    using TrackType = ::TrackType;
    enum class TrackPathType : int { Normal = 0, Reverse = 1 };

    engine::Handle<Path> m_path;
    float m_trackTime = 0;
    TrackType m_type = TrackType::Linear;
    TrackPathType m_trackpathtype = TrackPathType::Normal;
    float percent = 0; // elapsed share of the time, 0..1
    float trackvalue = 0; // eased progress along the path; the back and elastic curves leave 0..1
    bool istrack = false;
    // With smoothing, where the object stood is put in front of the path as its first point.
    bool issmooth = false;
    engine::Vector3 smoothposition{0};

    // Adds a track to the transform's object: a delay of 0 or more starts it that many seconds
    // later (0: on the next scheduled-call tick), a negative one at once that far into its time.
    static Track* MoveTrack(engine::Transform* target, Path* path, TrackType type, float time, float delaytime,
                            bool smooth, TrackPathType pathtype);
    // Removes the track on the transform's object, if it has one.
    static void CancelTrack(engine::Transform* target);

    void Init(Path* path, TrackType type, float tracktime, TrackPathType pathtype);
    void BeginTrack();
    void BeginTrack(float beginpercent);
    // Places the target at the eased progress on the path's nodes as they stand now.
    void PutOnPath(engine::Transform* target, Path* path, float progress, TrackPathType pathtype) const;

    Path* GetPath() const { return m_path.Get(); }
    TrackPathType GetTrackPathType() const { return m_trackpathtype; }
    float GetPathPercent() const { return trackvalue; }
    bool GetSmooth() const { return issmooth; }

    void Update() override;
};

class TrackEvent : public engine::Component {
    ENGINE_COMPONENT(TrackEvent, engine::Component)
public:
    engine::Handle<Track> m_track;
    engine::Handle<Path> m_path;
    std::vector<engine::Handle<PathEvent>> m_events;
    Track::TrackPathType m_trackpathtype = Track::TrackPathType::Normal;
    bool issmooth = false;
    // Just below 0, so a node at the start fires on the first check.
    float lastPercent = -1.4e-45f;

    static TrackEvent* OnTrackEvent(engine::GameObject* owner, Track* track);
    void Init(Track* track);
    // Fires every node whose progress lies in (lastPercent, value].
    void PostEvent(float value);
    // The progress at which the node is reached.
    float GetPercent(int nodeId) const;

    void Update() override;
};

// A receiver for node messages while a path is being laid out.
class TrackEventReciver : public engine::Component {
    ENGINE_COMPONENT(TrackEventReciver, engine::Component)
public:
    void OnReciver();
};
