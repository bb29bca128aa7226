/*
 * Touches the static type of the camera show's component classes, from paths and tracks to fades
 * and cut-scene listeners.
 */
#include "scene/roam/RoamTypes.h"

#include "scene/roam/CameraFade.h"
#include "scene/roam/CameraMove.h"
#include "scene/roam/CameraRoam.h"
#include "scene/roam/Path.h"
#include "scene/roam/RoamEvents.h"
#include "scene/roam/Track.h"

// A component class added to the show needs its own line here; including its header does not
// register it through this function.
void RegisterRoamTypes() {
    Path::StaticType();
    PathEvent::StaticType();
    Track::StaticType();
    TrackEvent::StaticType();
    TrackEventReciver::StaticType();
    CameraRoam::StaticType();
    RoamOrder::StaticType();
    RoamOrderEvent::StaticType();
    RoamEvent::StaticType();
    CameraFade::StaticType();
    CameraFadeEvent::StaticType();
    CameraMoveEvent::StaticType();
    BossRoamEvent::StaticType();
    SceneRoamEvent::StaticType();
    SceneRoamPathEvent::StaticType();
}
