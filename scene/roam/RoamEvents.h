#pragma once
// What ends the opening cut-scene: the plain listener hands back to the HUD and play; the boss
// listener first releases the boss and rides the camera on an animated anchor through the boss's
// entrance. Both wait for the fade-out of a fade listener on the same object, and do nothing
// once the player has skipped the show (the driver has taken over then).
#include <functional>
#include <string>

#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "scene/roam/CameraRoam.h"

class BossRoamEvent : public engine::Component, public IRoamEvent {
    ENGINE_COMPONENT(BossRoamEvent, engine::Component)
public:
    float fade_time = 0;
    // Holds the entrance camera clips, which move the anchors below.
    engine::Handle<engine::GameObject> boss_view_obj;
    engine::Handle<engine::GameObject> haoke_show1_pos, haoke_show2_pos;
    engine::Handle<engine::GameObject> fat_show1_pos, fat_show2_pos;
    engine::Handle<engine::GameObject> wrestler_show1_pos, wrestler_show2_pos;
    engine::Handle<engine::GameObject> halloween_show1_pos, halloween_show2_pos;
    engine::Handle<engine::GameObject> shark_show1_pos, shark_show2_pos;
    engine::Handle<engine::GameObject> cur_show_pos;

    void OnRoamTrigger() override {}
    void OnRoamStop() override;
    // Chooses the entrance by a draw of 0..99: even the first variant, odd the second.
    void OnBossSpawn();
    void OnBossSpawn(int r);
    void OnCamerShakeBegin();
    void OnCamerShakeOver();
    engine::Task OnGameCgEnd();

    // The entrance of a boss type: the clip of each variant and the field of its anchor; false
    // for a type without an entrance.
    struct Entrance {
        const char* clip1;
        const char* clip2;
        engine::Handle<engine::GameObject> BossRoamEvent::*pos1;
        engine::Handle<engine::GameObject> BossRoamEvent::*pos2;
    };
    static bool FindEntrance(EnemyType type, Entrance& out);
};

class SceneRoamEvent : public engine::Component, public IRoamEvent {
    ENGINE_COMPONENT(SceneRoamEvent, engine::Component)
public:
    void OnRoamTrigger() override;
    void OnRoamStop() override;
    void OnGameCgEnd();
};

// A target for path-event messages while a show is laid out.
class SceneRoamPathEvent : public engine::Component {
    ENGINE_COMPONENT(SceneRoamPathEvent, engine::Component)
public:
    void OnRoamEnd();
};

// Runs `end` when a show's order has ended: at once without a fade listener on the object (or
// with one that does not fade out), else once its fade-out is complete. Nothing once skipped,
// neither now nor when the fade-out ends.
void RunAfterRoamFade(engine::Component& listener, std::function<void()> end);
