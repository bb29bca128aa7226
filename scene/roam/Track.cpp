/*
 * Drives objects along paths frame by frame and fires node events on the way. MoveTrack adds a
 * Track and starts or books it; Update turns elapsed time into percent, eases that into
 * trackvalue, places the object there and removes the component when the time is up. A TrackEvent
 * is a separate watcher that reads trackvalue and removes itself once its track is gone. It copies
 * path, direction and smoothing in Init, so it has to be attached after MoveTrack has set them.
 */
#include "scene/roam/Track.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using engine::Vector3;

ENGINE_DEFINE_COMPONENT(Track) { b.Method("BeginTrack", static_cast<void (Track::*)()>(&Track::BeginTrack)); }

ENGINE_DEFINE_COMPONENT(TrackEvent) {}

ENGINE_DEFINE_COMPONENT(TrackEventReciver) { b.Method("OnReciver", &TrackEventReciver::OnReciver); }

Track* Track::MoveTrack(engine::Transform* target, Path* path, TrackType type, float time, float delaytime, bool smooth,
                        TrackPathType pathtype) {
    if (!target) return nullptr;
    Track* track = target->game_object->AddComponent<Track>();
    track->Init(path, type, time, pathtype);
    track->issmooth = smooth;
    // Taken at this call, not when the delay runs out, so a delayed track starts from where the
    // object stood when it was ordered.
    if (smooth) track->smoothposition = target->Position();
    // A delay of -1 on a 4 s track starts it at percent 0.25; one of -4 or beyond starts it at 1,
    // and its first Update places the object at the end and removes the track.
    if (delaytime >= 0) {
        track->Invoke("BeginTrack", delaytime);
    } else {
        // A track of no time is over at once, wherever its delay would have put it.
        track->percent = time > 0 ? std::min(-delaytime / time, 1.0f) : 1.0f;
        track->trackvalue = 0;
        track->istrack = true;
    }
    return track;
}

void Track::CancelTrack(engine::Transform* target) {
    if (!target) return;
    if (Track* track = target->GetComponent<Track>()) engine::World::Current()->Destroy(track);
}

void Track::Init(Path* path, TrackType type, float tracktime, TrackPathType pathtype) {
    m_path = path;
    m_type = type;
    m_trackTime = tracktime;
    m_trackpathtype = pathtype;
}

void Track::BeginTrack() { BeginTrack(0); }

void Track::BeginTrack(float beginpercent) {
    percent = beginpercent;
    trackvalue = 0;
    istrack = true;
}

void Track::PutOnPath(engine::Transform* target, Path* path, float progress, TrackPathType pathtype) const {
    if (!target || !path) return;
    std::vector<Vector3> points = path->LocalModify(path->nodes);
    // Reversed before the smoothing point goes in, so that point stays first in either direction.
    if (pathtype == TrackPathType::Reverse) std::reverse(points.begin(), points.end());
    if (issmooth) points.insert(points.begin(), smoothposition);
    const std::vector<Vector3> control = PathMaker::PathControlPointGenerator(points);
    target->SetPosition(InterpAlgorithm::Interp(path->type, control, progress));
}

void Track::Update() {
    if (IsDestroyPending()) return;
    if (istrack) {
        // A track of no time is done in its first frame rather than dividing by zero.
        const float step = m_trackTime > 0 ? engine::Time::DeltaTime() / m_trackTime : 1.0f;
        // A 0.5 s frame of a 2 s track adds 0.25. The clamp makes the last step land on exactly 1
        // and keeps the circular curves within their domain.
        percent = std::clamp(percent + step, 0.0f, 1.0f);
        TrackAlgorithm::Ease(m_type, 0, 1, percent, trackvalue);
        PutOnPath(transform, m_path.Get(), trackvalue, m_trackpathtype);
    }
    // A track still waiting for its delay has percent 0 and so survives this test.
    if (percent >= 1) {
        istrack = false;
        engine::World::Current()->Destroy(this);
    }
}

TrackEvent* TrackEvent::OnTrackEvent(engine::GameObject* owner, Track* track) {
    if (!owner || !track) return nullptr;
    TrackEvent* e = owner->AddComponent<TrackEvent>();
    e->Init(track);
    return e;
}

void TrackEvent::Init(Track* track) {
    m_track = track;
    m_path = track ? track->GetPath() : nullptr;
    m_trackpathtype = track ? track->GetTrackPathType() : Track::TrackPathType::Normal;
    issmooth = track && track->GetSmooth();
    m_events.clear();
    if (Path* path = m_path.Get())
        for (PathEvent* e : path->game_object->GetComponents<PathEvent>()) m_events.emplace_back(e);
}

// Smoothing adds a point in front, so n nodes make n spans instead of n - 1. Of 5 nodes, node 1
// sits at 1/4 = 0.25, or at 2/5 = 0.4 with smoothing; reversed and unsmoothed it counts as node 3
// and sits at 0.75.
float TrackEvent::GetPercent(int nodeId) const {
    const Path* path = m_path.Get();
    const int n = path ? static_cast<int>(path->nodes.size()) : 0;
    int j = nodeId;
    if (m_trackpathtype == Track::TrackPathType::Reverse) j = n - 1 - j;
    if (issmooth) return n > 0 ? static_cast<float>(j + 1) / static_cast<float>(n) : 0;
    return n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0;
}

// After 0.4, a value of 0.6 fires a node at 0.5; a following 0.7 does not, as 0.5 is no longer
// above lastPercent.
void TrackEvent::PostEvent(float value) {
    for (const auto& handle : m_events) {
        PathEvent* e = handle.Get();
        if (!e) continue;
        const float p = GetPercent(e->nodeId);
        if (value >= p && p > lastPercent) e->Send();
    }
    lastPercent = value;
}

void TrackEvent::Update() {
    if (IsDestroyPending()) return;
    Track* track = m_track.Get();
    if (!track) {
        engine::World::Current()->Destroy(this);
        return;
    }
    PostEvent(track->trackvalue);
}

void TrackEventReciver::OnReciver() { engine::Log::Info("Reciver"); }
