// Clip rectangles: the world rectangle, its local form, intersections and the view rectangle.
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIRect.h"

using namespace ui_test;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

class ClipRect : public UiTest {
protected:
    // Position and size are set while the object is inactive, so activation already computes the
    // rectangle from the final values and tests can read rectWorld without a tick.
    ZUIRect* MakeClip(engine::Transform* parent, Vector3 pos, Vector2 size) {
        engine::GameObject* g = Dormant("Clip", parent);
        g->transform->SetLocalPosition(pos);
        auto* r = g->AddComponent<ZUIRect>();
        r->size = size;
        g->SetActive(true);
        return r;
    }
};

// x and y are the minimum corner, not the centre. The tolerance absorbs float rounding from the
// transforms.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-4);
    EXPECT_NEAR(r.y, y, 1e-4);
    EXPECT_NEAR(r.width, w, 1e-4);
    EXPECT_NEAR(r.height, h, 1e-4);
}

} // namespace

TEST_F(ClipRect, WorldRectangleAndItsLocalForm) {
    ZUIRect* clip = MakeClip(nullptr, {10, 20, 0}, {100, 40});
    // The clip is centred on its object: (10, 20) less half of 100 x 40 gives the corner (-40, 0).
    ExpectRect(clip->rectWorld, -40, 0, 100, 40);
    engine::GameObject* sprite = engine::GameObject::Create("Sprite");
    sprite->transform->SetPosition({10, 20, 0});
    ExpectRect(clip->GetRectLocal(*sprite->transform), -50, -20, 100, 40);
    // A scaled sprite sees the clip in its own units.
    sprite->transform->SetLocalScale({2, 2, 1});
    // Scale 2 halves everything: -50 becomes -25 and the width 100 becomes 50.
    ExpectRect(clip->GetRectLocal(*sprite->transform), -25, -10, 50, 20);
}

TEST(RectIntersect, OverlapOrAnEmptyRectangleAtTheLargerMinimum) {
    struct { Rect a, b, expected; } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}},
        {{0, 0, 10, 10}, {0, 30, 10, 10}, {0, 30, 10, 0}},
    };
    // In the second case the larger minimum x is 20 and the smaller maximum is 10, so the width
    // stops at 0 instead of going to -10, while the height keeps its overlap of 5.
    for (auto& c : cases) EXPECT_EQ(ZUIRect::RectIntersect(c.a, c.b), c.expected);
}

TEST_F(ClipRect, SizeRefreshesAtOnceOnlyWhenItChanges) {
    ZUIRect* clip = MakeClip(nullptr, {0, 0, 0}, {10, 10});
    // The move alone refreshes nothing, so each SetSize below reveals by the corner whether it
    // recomputed: -5 belongs to the old centre, and 100 - 20 / 2 = 90 to the new one.
    clip->transform->SetPosition({100, 0, 0});
    clip->SetSize({10, 10});
    ExpectRect(clip->rectWorld, -5, -5, 10, 10); // same value: nothing recomputed
    clip->SetSize({20, 10});
    ExpectRect(clip->rectWorld, 90, -5, 20, 10);
}

TEST_F(ClipRect, MovingWithoutTheFlagKeepsTheOldRectangleUntilTheNextRefresh) {
    ZUIRect* clip = MakeClip(nullptr, {0, 0, 0}, {10, 10});
    // Without this tick the flag left from creation would let the next one pick up the move.
    world.Tick(0.016f); // the creation flag is used up
    clip->transform->SetPosition({50, 0, 0});
    world.Tick(0.016f);
    ExpectRect(clip->rectWorld, -5, -5, 10, 10);
    clip->SetNeedUpdate(true);
    world.Tick(0.016f);
    ExpectRect(clip->rectWorld, 45, -5, 10, 10);
    // From here no flag is needed: the next tick gives 60 - 5 = 55 by itself.
    clip->updateForever = true;
    clip->transform->SetPosition({60, 0, 0});
    world.Tick(0.016f);
    ExpectRect(clip->rectWorld, 55, -5, 10, 10);
}

TEST_F(ClipRect, RotatedClipUsesTheDiagonalFromTopLeftToBottomRight) {
    ZUIRect* clip = MakeClip(nullptr, {0, 0, 0}, {20, 10});
    clip->transform->SetLocalEulerAngles({0, 0, 90});
    // Turning the transform does not refresh the rectangle, so it is recomputed by hand. At 90
    // degrees the sides swap, 20 x 10 becoming 10 x 20.
    clip->UpdateRect();
    // (-10, 5) turns to (-5, -10), (10, -5) to (5, 10).
    ExpectRect(clip->rectWorld, -5, -10, 10, 20);
}

TEST_F(ClipRect, ViewRectangleOnTheUiCamera) {
    ZUI* root = MakeRoot();
    struct { Vector3 pos; Vector2 size; Vector4 view; } cases[] = {
        {{0, 0, 0}, {480, 320}, {-1, -1, 1, 1}},
        {{0, 80, 0}, {480, 160}, {-1, 0, 1, 1}},
        {{-120, 0, 0}, {240, 320}, {-1, -1, 0, 1}},
    };
    for (auto& c : cases) {
        ZUIRect* clip = MakeClip(root->ControlManager()->transform, c.pos, c.size);
        // The result is minimum x, minimum y, maximum x, maximum y, with the 480 x 320 unit view
        // mapped to -1..1. A clip centred at y 80 and 160 high covers 0..160, hence 0..1.
        Vector4 v = clip->GetRectViewPort();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.view[i], 1e-4) << i;
        EXPECT_TRUE(clip->currentCamera);
    }
    // Without a root above it there is no camera, and nothing is cut.
    ZUIRect* loose = MakeClip(nullptr, {0, 0, 0}, {10, 10});
    EXPECT_EQ(loose->GetRectViewPort(), Vector4(-1, -1, 1, 1));
}
