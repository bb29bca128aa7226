// The clip binder's flags over a subtree, set and cleared, and the camera texture's wait for a
// render target.
#include "engine/render/Camera.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUICameraTexture.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

using namespace ui_test;

namespace {
// The binder sits above a chain A, B and a sibling C, while the clip rectangle lives on an object
// outside that subtree. A gets no ZUIDrawSprite, so draws has two entries against three in
// sprites, and the indexes of the two lists do not match.
class ClipBinder : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        binderObj = engine::GameObject::Create("Binder");
        binder = binderObj->AddComponent<ZUIClipBinder>();
        rect = engine::GameObject::Create("Clip")->AddComponent<ZUIRect>();
        engine::GameObject* a = engine::GameObject::Create("A");
        a->transform->SetParent(binderObj->transform);
        sprites.push_back(a->AddComponent<ZUIMeshSprite>());
        engine::GameObject* b = engine::GameObject::Create("B");
        b->transform->SetParent(a->transform);
        sprites.push_back(b->AddComponent<ZUIMeshSprite>());
        draws.push_back(b->AddComponent<ZUIDrawSprite>());
        // Inactive when the binder acts: covered as well.
        engine::GameObject* c = engine::GameObject::Create("C");
        c->transform->SetParent(binderObj->transform);
        sprites.push_back(c->AddComponent<ZUIMeshSprite>());
        draws.push_back(c->AddComponent<ZUIDrawSprite>());
        // Deactivated last, once its components are in both lists: the flag checks still cover C,
        // while the rebuild check filters it out.
        c->SetActive(false);
    }
    engine::GameObject* binderObj = nullptr;
    ZUIClipBinder* binder = nullptr;
    ZUIRect* rect = nullptr;
    std::vector<ZUIMeshSprite*> sprites;
    std::vector<ZUIDrawSprite*> draws;
};
} // namespace

TEST_F(ClipBinder, FlagsSetAndCleared) {
    struct Step {
        bool withRect;
    };
    // Setting comes first so that the second step has something to clear; the third shows that a
    // cleared binder can be set again.
    for (Step s : {Step{true}, Step{false}, Step{true}}) {
        binder->SetClipRect(s.withRect ? rect : nullptr);
        EXPECT_EQ(binder->clipRect.Get(), s.withRect ? rect : nullptr);
        for (ZUIMeshSprite* sp : sprites) {
            EXPECT_EQ(sp->updateForever, s.withRect) << sp->game_object->name;
            // Mesh sprites refer to the clip's game object, whereas draw sprites below hold the
            // ZUIRect component itself.
            EXPECT_EQ(sp->m_showClipObj.Get(), s.withRect ? rect->game_object : nullptr) << sp->game_object->name;
        }
        for (ZUIDrawSprite* d : draws) {
            EXPECT_EQ(d->clippingType, s.withRect ? ZUIDrawSprite::Clipping::HardClip : ZUIDrawSprite::Clipping::None)
                << d->game_object->name;
            EXPECT_EQ(d->clippingRect.Get(), s.withRect ? rect : nullptr) << d->game_object->name;
        }
    }
    // A cleared clip lets the sprites stop rebuilding every frame.
    binder->SetClipRect(nullptr);
    // The check waits for a frame so that a rebuild still pending from the clip changes can be
    // done first.
    world.Tick(1.0f / 60);
    for (ZUIMeshSprite* sp : sprites)
        if (sp->IsActiveAndEnabled()) {
            EXPECT_FALSE(sp->NeedUpdate()) << sp->game_object->name;
        }
}

TEST_F(ClipBinder, WiredRectAppliesAtCreation) {
    engine::GameObject* g = Dormant("Wired");
    engine::GameObject* child = engine::GameObject::Create("Child");
    child->transform->SetParent(g->transform);
    auto* sp = child->AddComponent<ZUIMeshSprite>();
    auto* b = g->AddComponent<ZUIClipBinder>();
    b->clipRect = rect;
    // Activation comes after the child and clipRect are in place. SetClipRect is never called
    // here, so the flags have to come from the binder starting up.
    g->SetActive(true);
    EXPECT_TRUE(sp->updateForever);
    EXPECT_EQ(sp->m_showClipObj.Get(), rect->game_object);
}

TEST_F(ClipBinder, CameraTextureWaitsForTheTarget) {
    engine::GameObject* g = engine::GameObject::Create("View");
    auto* sprite = g->AddComponent<ZUIMeshSprite>();
    sprite->useCustomize = true;
    auto* ct = g->AddComponent<ZUICameraTexture>();
    EXPECT_EQ(ct->FindTexture(), nullptr);
    // Starts the wait while there is no camera at all. The ticks below then take it through a
    // camera without a target and a camera with one.
    ct->ResetCameraTexture();
    world.Tick(1.0f / 60);
    EXPECT_EQ(sprite->customizeTexture, nullptr);

    auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    cam->culling_mask = 0;
    ct->texture_camera = cam;
    world.Tick(1.0f / 60);
    EXPECT_EQ(sprite->customizeTexture, nullptr) << "no render target yet";

    auto target = std::make_shared<engine::RenderTexture>(64, 32);
    cam->target_texture = target;
    world.Tick(1.0f / 60);
    EXPECT_EQ(sprite->customizeTexture, target);
    // The custom rectangle covers the whole target in pixels, so a 64 x 32 target gives {0, 0, 64,
    // 32}.
    EXPECT_EQ(sprite->customizeRect, (engine::Rect{0, 0, 64, 32}));
    EXPECT_EQ(ct->FindTexture(), target);
    ASSERT_NE(sprite->OwnMesh(), nullptr);
    EXPECT_EQ(sprite->OwnMesh()->Vertices().size(), 4u) << "rebuilt at once in custom mode";

    // The task ended: a new target is not followed until it is started again.
    cam->target_texture = std::make_shared<engine::RenderTexture>(8, 8);
    world.Tick(1.0f / 60);
    // The local pointer keeps the first target alive, so this compares against the same texture
    // object and not against one of equal size.
    EXPECT_EQ(sprite->customizeTexture, target);
}
