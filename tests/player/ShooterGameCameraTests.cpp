// The aiming camera: follow and wall pull, look gains and pitch, aim point, zoom, the pause and
// shake branches, shake scheduling, the end-of-mission orbits, and a walk into a corner.
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/anim/Animation.h"
#include "tests/player/CameraTestSupport.h"
#include "tests/player/CrosshairTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace player_test;
using engine::Vector3;
using State = GameSceneController::PlayingState;

namespace {

// Tolerance for angles in degrees and for the components of unit vectors; positions that depend on
// a settled follow or a ray hit get a looser one at the call.
constexpr float kEps = 1e-3f;

// Takes the yaw back out of a world-space vector, so one set of constants fits whatever the
// heading. At yaw 180 a world offset of (-1, -0.2, 2.5) comes back as (1, -0.2, -2.5).
Vector3 InYawFrame(float yaw, const Vector3& v) { return glm::inverse(engine::Quat::Euler(0, yaw, 0)) * v; }

// Compares axis by axis with non-fatal checks, so one failure still reports the other axes. The
// tolerance holds per axis, not for the distance between the points.
void ExpectNear(const Vector3& got, const Vector3& want, float eps, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

// A new world for each yaw keeps one heading's settling out of the next. The heading 200 lies past
// half a turn, so an angle outside -180 to 180 is covered too.
TEST(ShooterGameCameraTest, SettlesOverTheRightShoulderAtEveryYaw) {
    for (float yaw : {0.0f, 90.0f, -135.0f, 200.0f}) {
        CameraWorld w;
        ASSERT_TRUE(w.camera->inited);
        EXPECT_EQ(w.scene->main_camera, w.camera);
        w.camera->SetAngleH(yaw);
        // 150 frames of 1/30 s give the follow five seconds to come to rest; the offsets below
        // hold for the settled pose, not for the way there.
        w.Tick(150);
        const std::string what = "yaw " + std::to_string(yaw);
        const Vector3 offset = w.CameraPos() - w.ClosePoint();
        // The length belongs to the shoulder offset checked next: 1 + 0.04 + 6.25 = 7.29, whose
        // root is 2.7.
        EXPECT_NEAR(glm::length(offset), 2.7f, 5e-3f) << what;
        ExpectNear(InYawFrame(yaw, offset), {1, -0.2f, -2.5f}, 5e-3f, what);
        // The avatar faces the camera's yaw, the camera looks along it.
        ExpectNear(w.player->transform->Forward(), engine::Quat::Euler(0, yaw, 0) * Vector3(0, 0, 1), kEps, what);
        ExpectNear(w.camera->transform->Forward(), w.player->transform->Forward(), kEps, what);
        EXPECT_FLOAT_EQ(w.view->near_clip_plane, 0.1f) << what;
    }
}

// The turns are kept between frames: whatever order the angles come in, they must be the ones
// Quat::Euler makes, bit for bit (signed zeros and repeats included).
TEST(ShooterGameCameraTest, KeptTurnsAreTheEulerTurnsBitForBit) {
    // One camera serves the whole list, because a kept turn can go stale only when calls follow
    // each other on the same object.
    CameraWorld w;
    // The order matters: neighbours repeat a pair, change one angle alone or differ just in the
    // sign of zero. -180 and 540 face the same way but are different inputs, so each must give its
    // own Euler result.
    const std::pair<float, float> looks[] = {
        {0.0f, 0.0f},  {-0.0f, 0.0f}, {0.0f, -0.0f}, {10, 45},      {10, 45},     {10, 46.5f}, {-20, 46.5f},
        {-20, 46.5f},  {0.0f, 46.5f}, {7.25f, -180}, {7.25f, 540},  {20, 359.9f}, {20, 1e-7f}, {-0.0f, -0.0f},
    };
    // Compares bytes because == takes 0.0 and -0.0 for equal, which would hide a kept turn reused
    // for the zero of the other sign.
    auto same = [](const engine::Quaternion& a, const engine::Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const auto& [v, h] : looks) {
        const std::string what = "pitch " + std::to_string(v) + " heading " + std::to_string(h);
        // Pitch goes in negated: a positive angle looks up here, while a positive Euler x turn
        // looks down.
        EXPECT_TRUE(same(w.camera->AimRotation(v, h), engine::Quat::Euler(-v, h, 0))) << what;
        EXPECT_TRUE(same(w.camera->YawRotation(h), engine::Quat::Euler(0, h, 0))) << what;
    }
}

TEST(ShooterGameCameraTest, LookGainsPerPlatformAndTheInputIsClearedAfterUse) {
    struct Case {
        const char* platform;
        float degrees_per_unit;
    } cases[] = {{"iphone", 0.48f}, {"android", 0.72f}, {"editor", 1.2f}};
    for (const Case& c : cases) {
        CameraWorld w({}, c.platform);
        // The gains are checked as differences from these angles, so the test does not depend on
        // the heading and pitch the camera starts with.
        const float h0 = w.camera->angleH, v0 = w.camera->angleV;
        // One UI unit of finger travel at the default sensitivity 0.4.
        w.input->rotationX = 0.4f;
        // Five times the horizontal travel, so swapped axes would show: on "iphone" the heading
        // turns 0.48 degrees and the pitch 2.4. The largest step, 6 degrees on "editor", is well
        // short of the 20 degree pitch stop.
        w.input->rotationY = 0.4f * 5;
        w.input->is_primary_fire = true;
        w.Tick();
        EXPECT_NEAR(w.camera->angleH - h0, c.degrees_per_unit, kEps) << c.platform;
        EXPECT_NEAR(w.camera->angleV - v0, 5 * c.degrees_per_unit, kEps) << c.platform;
        EXPECT_EQ(w.input->rotationX, 0) << c.platform;
        EXPECT_EQ(w.input->rotationY, 0) << c.platform;
        EXPECT_FALSE(w.input->is_primary_fire) << c.platform;
        // Consumed once: a frame without new input turns nothing.
        const float h1 = w.camera->angleH;
        // The comparison after this frame is exact, since even a small leftover of the input would
        // turn the view.
        w.Tick();
        EXPECT_EQ(w.camera->angleH, h1) << c.platform;
    }
}

TEST(ShooterGameCameraTest, PitchStopsAtItsLimitsAndPositiveLooksUp) {
    struct Case {
        float ry;
        float pitch;
    } cases[] = {{1000, 20}, {-1000, -20}, {3, 5.4f}};
    for (const Case& c : cases) {
        CameraWorld w;
        for (int i = 0; i < 3; ++i) {
            // The travel is split over three frames and set anew in each, because the camera step
            // zeroes the input once it has used it.
            w.input->rotationY = c.ry / 3;
            w.Tick();
        }
        EXPECT_NEAR(w.camera->AngleV(), c.pitch, kEps) << c.ry;
        EXPECT_NEAR(w.scene->CameraPitch(), c.pitch, kEps) << c.ry;
        // Ties the stored angle to the real pose: the forward vector's height is the sine of the
        // pitch, about 0.342 at 20 degrees, and its sign shows that positive looks up.
        EXPECT_NEAR(w.camera->transform->Forward().y, std::sin(glm::radians(c.pitch)), kEps) << c.ry;
    }
}

// With no wall hit, the aim point keeps its former distance but never less than 5: 0 becomes 5 and
// 30 stays 30. A wall hit overrides that distance, here pulling 30 in to 12.05.
TEST(ShooterGameCameraTest, AimPointOnTheFirstWallOrKeptAtLeastFiveAhead) {
    struct Case {
        const char* what;
        int wall_layer;         // -1: nothing in front
        float target_distance;  // where the aim point was before the step
        float want;             // < 0: the wall's face + 0.05
    } cases[] = {
        {"nothing, aim point at the camera", -1, 0, 5},
        {"nothing, aim point far", -1, 30, 30},
        {"a floor-layer box is not a wall", PhysicsLayer::FLOOR, 2, 5},
        {"a wall", PhysicsLayer::WALL, 30, -1},
        {"a metal wall", PhysicsLayer::WALL_METAL, 30, -1},
        {"a wooden wall", PhysicsLayer::WALL_WOOD, 30, -1},
    };
    for (const Case& c : cases) {
        CameraWorld w;
        w.Tick(150);
        const Vector3 cam = w.CameraPos();
        // The wall's near face stands 12 units ahead along +z. The box is one unit deep, so its
        // centre goes half a unit further on.
        const float face_z = cam.z + 12;
        if (c.wall_layer >= 0) w.Wall({0, 1.5f, face_z + 0.5f}, {20, 6, 1}, c.wall_layer);
        // The step starts from the aim point's present distance, so it is set by hand here, after
        // the view has settled and just before the one frame under test.
        w.aim->transform->SetPosition(cam + Vector3(0, 0, c.target_distance));
        w.Tick();
        const float want = c.want >= 0 ? c.want : face_z - cam.z + 0.05f;
        // Measured from the camera's position after the step, as the aim point is placed relative
        // to that pose.
        const Vector3 rel = w.aim->transform->Position() - w.CameraPos();
        EXPECT_NEAR(glm::length(rel), want, 0.01f) << c.what;
        ExpectNear(glm::normalize(rel), w.camera->transform->Forward(), kEps, c.what);
    }
}

// The follow's casts are kept while the player stands and looks still; a wall that comes into
// the view after that, moved in, put on a wall layer or switched on, must still stop the aim.
TEST(ShooterGameCameraTest, AStillViewSeesAWallThatMovesInChangesLayerOrIsSwitchedOn) {
    enum class Change { MovedIn, Relayered, SwitchedOn };
    struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"a wall moved in front", Change::MovedIn},
        {"a floor box made a wall", Change::Relayered},
        {"a wall switched on", Change::SwitchedOn},
    };
    for (const Case& c : cases) {
        CameraWorld w;
        w.Tick(150);
        const Vector3 cam = w.CameraPos();
        const float face_z = cam.z + 12;
        const Vector3 in_front{0, 1.5f, face_z + 0.5f};
        engine::GameObject* wall = nullptr;
        switch (c.change) {
        // Built 40 units too high, the box spans y 38.5 to 44.5, clear of the level view, and
        // later drops into place.
        case Change::MovedIn: wall = w.Wall(in_front + Vector3(0, 40, 0), {20, 6, 1}); break;
        case Change::Relayered: wall = w.Wall(in_front, {20, 6, 1}, PhysicsLayer::FLOOR); break;
        case Change::SwitchedOn:
            wall = w.Wall(in_front, {20, 6, 1});
            wall->SetActive(false);
            break;
        }
        // The view must be at rest with the wall already in the world, so that the later change to
        // the wall is the one thing that can make the kept casts out of date.
        w.Tick(30);
        // Nothing moved for 30 frames: the camera was not written again.
        const uint32_t camera_version = w.camera->transform->PoseVersion();
        w.Tick(5);
        // An unchanged version shows that the camera really is in its resting state. Without this
        // check the test could pass on casts made afresh each frame and prove nothing about kept
        // ones.
        EXPECT_EQ(w.camera->transform->PoseVersion(), camera_version) << c.what;
        const float want = face_z - cam.z + 0.05f;
        // Makes sure the aim point starts more than half a unit away from the expected distance;
        // otherwise the final check could hold without the wall being noticed.
        EXPECT_GT(std::abs(glm::length(w.aim->transform->Position() - w.CameraPos()) - want), 0.5f)
            << c.what << ": the aim point is on the wall before it is there";

        switch (c.change) {
        case Change::MovedIn: wall->transform->SetPosition(in_front); break;
        case Change::Relayered: wall->SetLayer(PhysicsLayer::WALL); break;
        case Change::SwitchedOn: wall->SetActive(true); break;
        }
        // A single frame is allowed: the change has to be seen in the very next step, not after
        // the view moves again.
        w.Tick();
        EXPECT_NEAR(glm::length(w.aim->transform->Position() - w.CameraPos()), want, 0.01f) << c.what;
    }
}

TEST(ShooterGameCameraTest, AWallBehindPullsTheCameraInAndItGrowsBackGradually) {
    CameraWorld w;
    w.Tick(150);
    // Taken before the wall exists, because the wall is placed relative to it: its near face ends
    // up 1.5 units behind this point.
    const Vector3 close = w.ClosePoint();
    // Behind the avatar: the camera ray from the close point runs into it.
    engine::GameObject* wall = w.Wall({0, 2, close.z - 1.5f - 0.5f}, {20, 6, 1});
    w.Tick();
    const Vector3 dir = glm::normalize(Vector3(1, -0.2f, -2.5f));
    // Distance along the slanted camera ray to a face 1.5 behind: dir.z is -2.5 / 2.7, about
    // -0.926, so the hit lies at 1.62. The camera stops short of that by its padding.
    const float hit = 1.5f / -dir.z;
    EXPECT_NEAR(w.camera->maxCamDist, hit - w.camera->padding, 0.01f);
    EXPECT_NEAR(glm::length(w.CameraPos() - w.ClosePoint()), hit - w.camera->padding, 0.01f);
    EXPECT_GT(w.CameraPos().z, close.z - 1.5f);

    w.world->Destroy(wall);
    // The growth is measured between two frames that both come after the wall was destroyed, so
    // the pull-in itself does not enter the sum.
    w.Tick();
    const float before = w.camera->maxCamDist;
    w.Tick();
    // Each frame closes 5 * 1/30, a sixth, of the remaining gap: with 1.2 missing, the next frame
    // adds 0.2. After 120 more frames the rest is far below the tolerance.
    EXPECT_NEAR(w.camera->maxCamDist, before + (2.7f - before) * (5 * kFrame), 1e-3f);
    w.Tick(120);
    EXPECT_NEAR(w.camera->maxCamDist, 2.7f, 1e-3f);
}

// Needs just a camera in a bare world, since the zoom methods are called directly with their own
// time step. At 1/60 s a call moves 2 degrees: ten calls take 70 to 50, nine reach 52. The
// chainsaw zoom closes on 55 from either side, so 50 goes up to 54 in two calls.
TEST(ShooterGameCameraTest, ZoomStepsAt120DegreesPerSecond) {
    engine::World world;
    auto* g = world.CreateObject("Camera");
    auto* view = g->AddComponent<engine::Camera>();
    auto* cam = g->AddComponent<ShooterGameCamera>();
    struct Case {
        const char* what;
        // A member pointer lets one table drive the three zoom methods.
        void (ShooterGameCamera::*zoom)(float);
        float from, dt;
        int calls;
        float want;
    } cases[] = {
        {"in, 1/6 s", &ShooterGameCamera::ZoomIn, 70, 1.0f / 60, 10, 50},
        {"in, one call short", &ShooterGameCamera::ZoomIn, 70, 1.0f / 60, 9, 52},
        {"in stops at 50", &ShooterGameCamera::ZoomIn, 70, 1, 3, 50},
        {"out", &ShooterGameCamera::ZoomOut, 50, 1.0f / 60, 10, 70},
        {"chainsaw from normal", &ShooterGameCamera::ZoomChaisawSpecial, 70, 1.0f / 60, 100, 55},
        {"chainsaw from aim", &ShooterGameCamera::ZoomChaisawSpecial, 50, 1.0f / 60, 2, 54},
        {"no time, no change", &ShooterGameCamera::ZoomIn, 70, 0, 5, 70},
    };
    for (const Case& c : cases) {
        // The camera is shared by the rows, so each sets its own starting angle of view instead of
        // inheriting the last result.
        view->field_of_view = c.from;
        for (int i = 0; i < c.calls; ++i) (cam->*c.zoom)(c.dt);
        EXPECT_NEAR(view->field_of_view, c.want, kEps) << c.what;
    }
}

// The rig as the scene holds it: the generated model with its clips.
engine::GameObject* AddRig(CameraWorld& w) {
    // The rig stands 50 units below the floor, away from the play area. Its place does not matter
    // to a replay, which uses how far a node has moved and not where it is.
    engine::GameObject* rig = w.world->Instantiate("Prefabs/Camera/CameraShake", Vector3(0, -50, 0), engine::Quat::Identity());
    w.camera->shake_obj = rig;
    return rig;
}

TEST(ShooterGameCameraTest, RigHoldsEveryShakeClipAndNode) {
    CameraWorld w;
    engine::GameObject* rig = AddRig(w);
    ASSERT_NE(rig, nullptr);
    auto* anim = rig->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetClipCount(), 18);
    for (const char* name : {"Camera_Shake01", "Boss_FatCook_Camera_Death01", "Wrestler_Camera_Show02",
                             "Zombie_Guter_Tennung_Camera_Bellow01", "Zombie_Guter_Tennung_Camera_Show02"}) {
        EXPECT_NE(anim->GetState(name), nullptr) << name;
        // The path table and the model are separate, so a name has to pass three steps: a clip in
        // the rig, a path for that clip and a node at the end of the path.
        const std::string path = ShooterGameCamera::ShakeNodePath(name);
        ASSERT_FALSE(path.empty()) << name;
        EXPECT_NE(rig->transform->Find(path), nullptr) << path;
    }
    EXPECT_TRUE(ShooterGameCamera::ShakeNodePath("camera_shake01").empty()); // exact names only
}

// The branch a late step takes, seen from outside: does the camera move, is the input cleared.
TEST(ShooterGameCameraTest, PauseShakeAndPlayingStateChooseTheBranch) {
    struct Case {
        const char* what;
        bool pause, shake;
        State state;
        bool moves, clears;
    } cases[] = {
        {"pause alone: left to its parent", true, false, State::Gaming, false, false},
        {"boss show: replay, input kept", true, true, State::Gaming, false, false},
        {"cut scene", false, false, State::CG, false, false},
        {"playing", false, false, State::Gaming, true, true},
        {"lost", false, false, State::Lose, true, true},
        {"won", false, false, State::Win, true, true},
    };
    for (const Case& c : cases) {
        CameraWorld w;
        AddRig(w);
        w.Tick(30);
        // Somewhere the follow step would never put it.
        const Vector3 placed{7, 9, -4};
        // The position is overwritten after settling, so a follow or orbit step has to show as a
        // jump of more than 0.5, while a branch that leaves the camera alone keeps it here.
        w.camera->transform->SetPosition(placed);
        w.camera->camera_pause = c.pause;
        if (c.shake) w.camera->StartShake("Haoke_Camera_Show01");
        w.scene->GamePlayingState = c.state;
        w.input->rotationX = 1;
        const float h0 = w.camera->angleH;
        // Just one frame, as a replay would drift further from the placed position with time and
        // blur the line between the branches.
        w.Tick();
        // A replay moves the camera by the rig's first few centimetres only.
        EXPECT_EQ(glm::length(w.CameraPos() - placed) > 0.5f, c.moves) << c.what;
        EXPECT_EQ(w.input->rotationX == 0, c.clears) << c.what;
        if (!c.moves) {
            // A branch that does not follow must not turn the heading either, even with input
            // waiting; otherwise the view would jump when the follow resumes.
            EXPECT_EQ(w.camera->angleH, h0) << c.what;
        }
    }
}

TEST(ShooterGameCameraTest, BossShowReplaysTheRigNodeOntoThePoseItBeganWith) {
    CameraWorld w;
    engine::GameObject* rig = AddRig(w);
    w.Tick(30);
    engine::GameObject* holder = w.world->CreateObject("BossCameraNode");
    w.camera->transform->SetParent(holder->transform, true);
    // Position and rotation are read after the parenting and before the shake starts, since every
    // expected pose below is built on them.
    const Vector3 start = w.CameraPos();
    const engine::Quaternion start_rot = w.camera->transform->Rotation();
    w.camera->camera_pause = true;
    const std::string clip = "Haoke_Camera_Show01";
    w.camera->StartShake(clip);
    engine::Transform* node = rig->transform->Find(ShooterGameCamera::ShakeNodePath(clip));
    ASSERT_NE(node, nullptr);
    // Read before the first replay frame. Subtracting it cancels the rig's own place in the world,
    // and start_rot then turns the node's shift into the camera's axes: facing the other way (yaw
    // 180), a shift of 0.1 in x moves the camera by -0.1.
    const Vector3 node_start = node->Position();
    const float length = rig->GetComponent<engine::Animation>()->GetState(clip)->Length();
    bool moved = false;
    // Stops 0.1 s, three frames, before the clip's end, so the scheduled stop cannot fall inside
    // the loop and the flag check there stays valid.
    for (float t = 0; t < length - 0.1f; t += kFrame) {
        w.Tick();
        // Displacement along the camera's own axes of the pose the show began with.
        const Vector3 want = start + start_rot * (node->Position() - node_start);
        ExpectNear(w.CameraPos(), want, 1e-3f, "replay");
        // Remembers whether the camera ever left its start; a rig that stood still would otherwise
        // match the expected pose in each frame.
        moved = moved || glm::length(w.CameraPos() - start) > 0.01f;
        ASSERT_TRUE(w.camera->camera_shake);
    }
    EXPECT_TRUE(moved);
    // Six frames are 0.2 s, enough to pass the 0.1 s left out of the loop and let the stop run.
    w.Tick(6);
    EXPECT_FALSE(w.camera->camera_shake);
    EXPECT_FALSE(w.camera->camera_pause);
    EXPECT_EQ(w.camera->transform->Parent(), nullptr);
}

TEST(ShooterGameCameraTest, StartShakeCancelsOnlyAPendingStopShake) {
    CameraWorld w;
    AddRig(w);
    w.Tick(30);
    engine::GameObject* holder = w.world->CreateObject("BossCameraNode");

    // A common shake (0.5 s) interrupted by a boss show (3 s): the common stop still runs at
    // its time, clears both flags and detaches the camera.
    w.camera->StartCommonShake();
    // Three frames, 0.1 s, leave the common shake's stop still pending when the boss show begins.
    w.Tick(3);
    w.camera->transform->SetParent(holder->transform, true);
    w.camera->camera_pause = true;
    w.camera->StartShake("Haoke_Camera_Show01");
    // Together with the three frames before, this makes 0.6 s: past the common stop at 0.5 s but
    // far from the end of the 3 s show.
    w.Tick(15);
    EXPECT_FALSE(w.camera->camera_shake);
    EXPECT_FALSE(w.camera->camera_pause);
    EXPECT_EQ(w.camera->transform->Parent(), nullptr);
    // The show's own stop is still waiting, although the flags it would clear are already down.
    EXPECT_TRUE(w.camera->IsInvoking("StopShake"));

    // A second boss shake replaces the first one's stop: only the later one runs.
    w.camera->camera_pause = true;
    w.camera->StartShake("Camera_Shake01");
    // 12 frames are 0.4 s, before the new clip's stop; the five after them bring the total to
    // about 0.57 s and past it.
    w.Tick(12);
    EXPECT_TRUE(w.camera->camera_shake);
    w.Tick(5);
    EXPECT_FALSE(w.camera->camera_shake);
    EXPECT_FALSE(w.camera->IsInvoking("StopShake"));
    // Three more seconds carry the clock beyond the time the first show's stop was due. Nothing
    // may be pending by then, under this or another name.
    w.Tick(90);
    EXPECT_FALSE(w.camera->IsInvoking());
}

TEST(ShooterGameCameraTest, AShakeWithoutItsClipOrNodeHoldsThePoseAndStillStops) {
    // Both expectations are set up ahead of the loop, so they are in place when the cases log
    // their errors.
    testing_support::ExpectLogError logged_error("camera shake NoSuchShake: the rig has no such clip");
    testing_support::ExpectLogError logged_error_2("camera shake Haoke_Camera_Death");
    struct Case {
        const char* what;
        const char* shake;
        bool remove_node;
        bool rig;
        int max_frames; // the stop comes at the clip's end, or at once without a clip
    } cases[] = {
        {"unknown name", "NoSuchShake", false, true, 1},
        {"node missing from the rig", "Haoke_Camera_Death01", true, true, 92},
        {"no rig at all", "Haoke_Camera_Death01", false, false, 1},
    };
    for (const Case& c : cases) {
        CameraWorld w;
        engine::GameObject* rig = c.rig ? AddRig(w) : nullptr;
        w.Tick(30);
        // The rig and its clip stay while the node goes, so the stop still has the clip's length
        // to wait for. This happens before the start pose is read.
        if (c.remove_node) w.world->Destroy(rig->transform->Find(ShooterGameCamera::ShakeNodePath(c.shake))->game_object);
        w.Tick();
        const Vector3 start = w.CameraPos();
        w.camera->camera_pause = true;
        w.camera->StartShake(c.shake);
        EXPECT_TRUE(w.camera->IsInvoking("StopShake")) << c.what;
        int frames = 0;
        // The bound of 200 frames turns a stop that never comes into a failed check instead of an
        // endless loop.
        while (w.camera->camera_shake && frames < 200) {
            w.Tick();
            ++frames;
            // The pose is compared only while the shake lasts; once it has stopped, the follow may
            // move the camera again.
            if (w.camera->camera_shake) ExpectNear(w.CameraPos(), start, 1e-5f, c.what);
        }
        EXPECT_LE(frames, c.max_frames) << c.what;
        // Allows two frames of slack below the maximum: 90 to 92 for the 3 s clip. For the cases
        // with a maximum of 1 this lower bound demands nothing.
        EXPECT_GE(frames, c.max_frames - 2) << c.what;
        EXPECT_FALSE(w.camera->camera_pause) << c.what;
    }
}

TEST(ShooterGameCameraTest, CommonShakeAddsTheRigMotionToTheFollowPoseButNotToTheAim) {
    CameraWorld w;
    AddRig(w);
    // Both rest positions are taken from a settled view, so any later difference comes from the
    // shake and not from the follow still closing in.
    w.Tick(150);
    const Vector3 rest = w.CameraPos();
    const Vector3 aim_rest = w.aim->transform->Position();
    w.camera->StartCommonShake();
    float largest = 0;
    // 12 frames, 0.4 s, stay inside the 0.5 s shake. In that time the camera has to leave its rest
    // by more than 0.01, while the aim point keeps within 0.02 on each axis.
    for (int i = 0; i < 12; ++i) {
        w.Tick();
        largest = std::max(largest, glm::length(w.CameraPos() - rest));
        ExpectNear(w.aim->transform->Position(), aim_rest, 0.02f, "aim point");
    }
    EXPECT_GT(largest, 0.01f);
    w.Tick(10);
    EXPECT_FALSE(w.camera->camera_shake);
    // After the stop the follow gets two frames to put the camera back, which shows that the
    // shake's offset did not pile up in the follow pose.
    w.Tick(2);
    ExpectNear(w.CameraPos(), rest, 1e-3f, "back at rest");
}

TEST(ShooterGameCameraTest, OrbitsAfterTheMissionEnds) {
    {
        CameraWorld w;
        w.Tick(30);
        w.scene->GamePlayingState = State::Win;
        w.Tick();
        // The first won frame: angle -0.51 rad.
        const Vector3 local = w.player->transform->InverseTransformPoint(w.CameraPos());
        ExpectNear(local, {3 * std::sin(-0.51f), 2, 3 * std::cos(-0.51f)}, 1e-3f, "win start");
        // Plain numbers beside the formula: 3 * sin(-0.51) is -1.464 and 3 * cos(-0.51) is 2.618,
        // so a mistake shared with the expression above would still show.
        EXPECT_NEAR(local.x, -1.464f, 2e-3f);
        EXPECT_NEAR(local.z, 2.618f, 2e-3f);
        EXPECT_FLOAT_EQ(w.view->near_clip_plane, 0.1f); // left as it was
        // Taken in the first won frame and compared 30 frames later: the value is set once, and
        // the orbit would start over if each frame renewed it.
        const float win_time = w.camera->winTime;
        w.Tick(30);
        EXPECT_EQ(w.camera->winTime, win_time);
        const Vector3 to_player = glm::normalize(w.player->transform->Position() - w.CameraPos());
        ExpectNear(w.camera->transform->Forward(), to_player, kEps, "win looks at the player");
    }
    {
        CameraWorld w;
        w.Tick(30);
        w.scene->GamePlayingState = State::Lose;
        w.Tick();
        // Read after the tick, to have the same clock value the orbit used in that frame. At 0.3
        // rad per second a full turn takes about 21 s.
        const float t = static_cast<float>(engine::Time::ScaledTime());
        const Vector3 local = w.player->transform->InverseTransformPoint(w.CameraPos());
        ExpectNear(local, {3 * std::sin(0.3f * t), 4, 3 * std::cos(0.3f * t)}, 1e-3f, "lose");
        // The lost orbit changes the near plane to 0.3, unlike the won one, which keeps 0.1.
        EXPECT_FLOAT_EQ(w.view->near_clip_plane, 0.3f);
    }
}

TEST(ShooterGameCameraTest, NothingRunsWhileFrozen) {
    CameraWorld w;
    w.Tick(30);
    const Vector3 before = w.CameraPos();
    w.input->rotationX = 5;
    engine::Time::SetTimeScale(0);
    w.Tick(3);
    // The time scale is global, so it is put back before the checks and does not freeze what runs
    // later.
    engine::Time::SetTimeScale(1);
    ExpectNear(w.CameraPos(), before, 1e-6f, "frozen");
    // The waiting input survives the freeze: it is cleared by a step that uses it, and no step
    // ran.
    EXPECT_EQ(w.input->rotationX, 5);
}

TEST(ShooterGameCameraTest, TheCrosshairsScreenPositionGoesThroughTheUiCamera) {
    // Set before the world is built, so the start-up already sees this size; its centre is the
    // (480, 320) expected below.
    engine::Screen::SetSize(960, 640);
    CameraWorld w;
    EXPECT_EQ(w.scene->GetSightScreenPos(), Vector3(480, 320, 0)); // nothing wired: the centre
    ZUI* root = ui_test::MakeRoot();
    w.scene->SightBead = MakeCrosshair(root);
    w.scene->zui_camera = root->Camera();
    w.Tick();
    struct Case {
        // The 640 pixel height spans 320 UI units, two pixels to a unit: (100, 50) lands at 480 +
        // 200 and 320 + 100, and (-240, -160) on the corner (0, 0).
        Vector3 ui;
        float x, y;
    } cases[] = {{{0, 0, 0}, 480, 320}, {{100, 50, 0}, 680, 420}, {{-240, -160, 0}, 0, 0}};
    for (const Case& c : cases) {
        w.scene->SightBead->transform->SetLocalPosition(c.ui);
        const Vector3 p = w.scene->GetSightScreenPos();
        EXPECT_NEAR(p.x, c.x, 1e-3f);
        EXPECT_NEAR(p.y, c.y, 1e-3f);
        // The way back must give the UI position again, so the two conversions are checked against
        // each other as well as against the numbers.
        const Vector3 back = w.scene->zui_camera->ScreenToUIPoint(p);
        EXPECT_NEAR(back.x, c.ui.x, 1e-3f);
        EXPECT_NEAR(back.y, c.ui.y, 1e-3f);
    }
}

// A scripted walk into a corner, turning the view all the while: the camera never ends a
// frame inside a wall or beyond one.
TEST(ShooterGameCameraScene, WalkingIntoACornerNeverPutsTheCameraInAWall) {
    CameraWorld w;
    // The corner: walls at x >= 4 and z >= 4.
    w.Wall({4.5f, 2, -3}, {1, 4, 16});
    w.Wall({-3, 2, 4.5f}, {16, 4, 1});
    w.Wall({4.5f, 2, 4.5f}, {1, 4, 1}, PhysicsLayer::WALL_METAL);
    // Heading 45 points halfway between +x and +z, so walking forward leads into the corner
    // instead of along one wall.
    w.camera->SetAngleH(45);
    w.input->moveY = 1;
    int frames = 0;
    for (int i = 0; i < 30 * 10; ++i) {
        // Set again in each frame because the camera step clears it. At 1.8 degrees per unit this
        // is 14.4 degrees a frame, a full turn in 25 frames, so the camera sweeps past both walls
        // many times.
        if (i > 90) w.input->rotationX = 8;                   // swing round, the camera sweeps the walls
        if (i > 150) w.input->rotationY = (i / 20) % 2 ? 6 : -6; // and nods
        if (i > 240) w.input->moveY = -1;                     // back out a little
        w.Tick();
        const Vector3 p = w.CameraPos();
        // A fatal check ends the walk at the first bad frame and names it. The bounds are the
        // inner faces: a centre at 4.5 less half a unit of thickness.
        ASSERT_LT(p.x, 4.0f) << "frame " << i;
        ASSERT_LT(p.z, 4.0f) << "frame " << i;
        ++frames;
    }
    EXPECT_EQ(frames, 300);
    // The avatar reached the corner, so the walls were in play.
    const Vector3 at = w.player->transform->Position();
    // Keeps the test from passing with an avatar that stayed near the origin, where the walls
    // would hardly touch the camera; x and z of 2.1 each would be enough.
    EXPECT_GT(at.x + at.z, 4.0f);
}

} // namespace
