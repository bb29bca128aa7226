// Camera conversions between world, screen and viewport, for both projections.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace engine;

namespace {

// Compares each component on its own. A failure is reported at the lines in here, so the caller
// has to be found from the test's name and the values.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Places cameras on an 800 x 400 screen, twice as wide as high, so a mix-up of width and height
// shows in the numbers.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(800, 400); }
    // Creates the camera through the current world, which is the fixture's own unless a test has
    // opened another. The orthographic size is set for perspective cameras too, where the tests
    // set a field of view instead.
    Camera* Make(const Vector3& pos, bool ortho) {
        auto* c = GameObject::Create("Cam")->AddComponent<Camera>();
        c->transform->SetPosition(pos);
        c->orthographic = ortho;
        c->orthographic_size = 10;
        c->near_clip_plane = 1;
        c->far_clip_plane = 100;
        return c;
    }
    World world;
};

TEST_F(CameraTest, OrthographicMapping) {
    Camera* c = Make({5, 0, -10}, true);
    // 800 x 400: 20 units high, 40 wide, centred on the camera.
    struct { Vector3 world, screen; } cases[] = {
        {{5, 0, 0}, {400, 200, 10}}, {{-15, -10, 0}, {0, 0, 10}}, {{25, 10, 5}, {800, 400, 15}}, {{10, 5, -9}, {500, 300, 1}},
    };
    for (auto& k : cases) {
        ExpectNear(c->WorldToScreenPoint(k.world), k.screen);
        ExpectNear(c->ScreenToWorldPoint(k.screen), k.world);
    }
    ExpectNear(c->WorldToViewportPoint({5, 0, 0}), {0.5f, 0.5f, 10});
    // Pixel (0, 0) is the bottom left corner: 20 units left of x 5 and 10 below y 0. The ray
    // starts on the near plane, one unit ahead of z -10.
    Ray r = c->ScreenPointToRay({0, 0, 0});
    ExpectNear(r.origin, {-15, -10, -9});
    ExpectNear(r.direction, {0, 0, 1});
}

TEST_F(CameraTest, PerspectiveRoundTripsAndRaysStartOnTheNearPlane) {
    Camera* c = Make({0, 2, -10}, false);
    c->field_of_view = 90;
    // A 90 degree view: at distance d the top edge is d units up.
    ExpectNear(c->WorldToViewportPoint({0, 12, 0}), {0.5f, 1.0f, 10});
    // The round trip works because the screen point keeps the depth in z, which the way back
    // needs. The three depths are 13, 30 and 11.5.
    for (Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0, 20), Vector3(0, 2, 1.5f)})
        ExpectNear(c->ScreenToWorldPoint(c->WorldToScreenPoint(p)), p);
    Ray r = c->ScreenPointToRay({400, 200, 0});
    ExpectNear(r.origin, {0, 2, -9});
    ExpectNear(r.direction, {0, 0, 1});
}

TEST_F(CameraTest, ScreenDepthIsSignedAlongTheForwardAxis) {
    Camera* c = Make({1, 2, 3}, false);
    c->field_of_view = 70;
    // Depth now has to be measured along x. From the camera at x 1, the point at x 11 is 10 ahead
    // and the one at x -4 is 5 behind.
    c->transform->SetRotation(Quat::Euler(0, 90, 0)); // looking along +x
    EXPECT_NEAR(c->WorldToScreenPoint({11, 2, 3}).z, 10, 1e-4f);
    EXPECT_NEAR(c->WorldToScreenPoint({-4, 2, 3}).z, -5, 1e-4f); // behind: negative
    // The screen's centre at a depth of 100 is 100 units ahead.
    ExpectNear(c->ScreenToWorldPoint({400, 200, 100}), {101, 2, 3});
    // A pixel away from the centre tells depth along the forward axis from distance along the ray:
    // a point 100 units along this slanted ray would have a depth below 100.
    const Vector3 p = c->ScreenToWorldPoint({700, 50, 100});
    EXPECT_NEAR(c->WorldToScreenPoint(p).z, 100, 1e-3f);
}

TEST_F(CameraTest, RotatedCameraLooksAlongItsForward) {
    Camera* c = Make({0, 0, 0}, true);
    c->transform->SetRotation(Quat::Euler(0, 90, 0)); // looking along +x
    // The point lies on the viewing axis, so it maps to the middle of the screen with its distance
    // as depth.
    ExpectNear(c->WorldToScreenPoint({7, 0, 0}), {400, 200, 7});
    ExpectNear(c->transform->Forward(), {1, 0, 0});
}

// The view matrix is kept while the camera's world pose holds: it must be the one worked out
// afresh for every pose, bit for bit, also when only a parent moved or a pose comes back.
TEST_F(CameraTest, KeptViewMatrixIsTheFreshOneBitForBit) {
    Camera* c = Make({0, 0, 0}, false);
    GameObject* rig = GameObject::Create("Rig");
    // The rows build on each other and must stay in this order. Repeated poses ask for a matrix
    // that can be reused, and "the rig moved" changes the parent while the camera's local pose
    // stays the same. In the last row the local pose returns to zero with the rig still at (5, 0,
    // -2).
    const struct Step {
        const char* what;
        Vector3 position;
        Vector3 turn;
        Vector3 rig_position;
    } steps[] = {
        {"at rest", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"asked again", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"moved", {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
        {"turned", {1, 2, 3}, {10, 45, 0}, {0, 0, 0}},
        {"asked again", {1, 2, 3}, {10, 45, 0}, {0, 0, 0}},
        {"on a rig", {1, 2, 3}, {10, 45, 0}, {0, 0, 0}},
        {"the rig moved", {1, 2, 3}, {10, 45, 0}, {5, 0, -2}},
        {"back where it was", {0, 0, 0}, {0, 0, 0}, {5, 0, -2}},
    };
    // Compares bytes, which is stricter than comparing floats: 0 and -0 count as different.
    auto same = [](const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Step& s : steps) {
        // The row's label triggers the parenting, so rewording it would leave the rig without
        // effect. The camera stays on the rig for the remaining rows.
        if (std::string(s.what) == "on a rig") c->transform->SetParent(rig->transform, false);
        rig->transform->SetPosition(s.rig_position);
        c->transform->SetLocalPosition(s.position);
        c->transform->SetLocalRotation(Quat::Euler(s.turn));
        // Has to use the same operations as the camera, since another formula for the same matrix
        // could differ in the last bits. The scale is fixed at 1, so the object's own scale has no
        // part in the view.
        const Matrix4x4 fresh = glm::inverse(TRS(c->transform->Position(), c->transform->Rotation(), Vector3(1)));
        EXPECT_TRUE(same(c->WorldToCameraMatrix(), fresh)) << s.what;
        // Asked a second time with nothing changed, so a kept matrix must equal the fresh one as
        // well.
        EXPECT_TRUE(same(c->WorldToCameraMatrix(), fresh)) << s.what << ", twice";
    }
}

TEST_F(CameraTest, PixelRectAndAspect) {
    Camera* c = Make({0, 0, -10}, true);
    c->SetPixelRect({400, 0, 400, 400});
    // Pixels are turned into fractions of the screen: 400 of 800 is 0.5. The view is then 400 x
    // 400 with aspect 1, and its centre is at pixel 600.
    EXPECT_EQ(c->rect, (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(c->Aspect(), 1);
    ExpectNear(c->WorldToScreenPoint({0, 0, 0}), {600, 200, 10});
    // Viewport coordinates are relative to the camera's own rectangle: pixel x 400 is its left
    // edge and y 400 its top. The depth passes through unchanged.
    ExpectNear(c->ScreenToViewportPoint({400, 400, 3}), {0, 1, 3});
    // An aspect set by hand replaces the one from the rectangle until it is reset.
    c->SetAspect(3);
    EXPECT_FLOAT_EQ(c->Aspect(), 3);
    c->ResetAspect();
    EXPECT_FLOAT_EQ(c->Aspect(), 1);
    c->target_texture = std::make_shared<RenderTexture>(100, 50);
    // The fractions now apply to the 100 x 50 target instead of the screen, so the right half
    // starts at 50 and is 50 wide.
    EXPECT_EQ(c->PixelRect(), (Rect{50, 0, 50, 50}));
}

TEST_F(CameraTest, DrawOrderCullingMaskAndMain) {
    Camera* a = Make({0, 0, 0}, true);
    Camera* b = Make({0, 0, 0}, true);
    Camera* c = Make({0, 0, 0}, true);
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    // Lowest depth first. a and c tie at 2 and keep the order in which they were created.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a, c}));
    // Two ways to drop out of the list: the component is disabled, or its object is inactive.
    c->SetEnabled(false);
    b->game_object->SetActive(false);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{a}));
    EXPECT_EQ(Camera::Main(), nullptr);
    a->game_object->tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), a);
    // Layer 31 falls on the sign bit of an int, the edge case of a mask test.
    a->culling_mask = (1 << 3) | (1 << 31);
    EXPECT_TRUE(a->DrawsLayer(3));
    EXPECT_TRUE(a->DrawsLayer(31));
    EXPECT_FALSE(a->DrawsLayer(0));
}

TEST_F(CameraTest, EachWorldListsItsOwnCamerasAndRenderers) {
    Camera* here = Make({0, 0, 0}, true);
    auto* drawn_here = here->game_object->AddComponent<MeshRenderer>();
    {
        // The inner world is the current one until its scope ends, so the static lists are empty
        // at first although the outer world has a camera and a renderer. Afterwards they show the
        // outer world's again.
        World other;
        EXPECT_TRUE(Camera::AllCameras().empty());
        EXPECT_TRUE(Renderer::AllRenderers().empty());
        Camera* there = other.CreateObject("cam")->AddComponent<Camera>();
        EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{there}));
    }
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{here}));
    EXPECT_EQ(Renderer::AllRenderers(), (std::vector<Renderer*>{drawn_here}));
}

} // namespace
