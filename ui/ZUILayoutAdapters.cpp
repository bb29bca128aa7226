/*
 * Fits objects placed for a 3 : 2 screen to the real one, mostly from Start. The adaptive anchors
 * measure the view of the root's UI camera and scale local positions, while the GameUI layouts
 * work from screen pixels and shift or scale the object itself. Some of these steps build on the
 * current transform and add up when repeated; GameUIAutoLayout starts from a saved position
 * instead. The remaining two components hand a camera to a clip rectangle and relay pointer
 * events.
 */
#include "ui/ZUILayoutAdapters.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "ui/ZUI.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIRect.h"

ENGINE_DEFINE_COMPONENT(ZUISelfAdaptiveAnchor) {
    b.Field("lock568x384", &ZUISelfAdaptiveAnchor::lock568x384);
    b.Method("Anchor", &ZUISelfAdaptiveAnchor::Anchor);
}
ENGINE_DEFINE_COMPONENT(ZUISelfAdaptiveAnchorGroup) {
    b.Field("lock568x384", &ZUISelfAdaptiveAnchorGroup::lock568x384);
    b.Field("anchorWhenStart", &ZUISelfAdaptiveAnchorGroup::anchorWhenStart);
    b.Field("trans", &ZUISelfAdaptiveAnchorGroup::trans);
    b.Method("Anchor", &ZUISelfAdaptiveAnchorGroup::Anchor);
}
ENGINE_DEFINE_COMPONENT(ZUISetZUIRectCamera) {}
ENGINE_DEFINE_COMPONENT(GameUIAutoLayout) {
    b.Field("left", &GameUIAutoLayout::left);
    b.Field("right", &GameUIAutoLayout::right);
    b.Field("top", &GameUIAutoLayout::top);
    b.Field("bottom", &GameUIAutoLayout::bottom);
    b.Method("Reset", &GameUIAutoLayout::Reset);
}
ENGINE_DEFINE_COMPONENT(GameUIAutoScaledLayout) {
    b.Field("left", &GameUIAutoScaledLayout::left);
    b.Field("right", &GameUIAutoScaledLayout::right);
    b.Field("top", &GameUIAutoScaledLayout::top);
    b.Field("bottom", &GameUIAutoScaledLayout::bottom);
    b.Field("OriginSize", &GameUIAutoScaledLayout::OriginSize);
    b.Method("UpdateLayout", &GameUIAutoScaledLayout::UpdateLayout);
}
ENGINE_DEFINE_COMPONENT(GameUIAutoSize) {}
ENGINE_DEFINE_COMPONENT(PointerEventListener) {}

namespace {
// Looks at the topmost object of the hierarchy alone; a ZUI lower down is not found and the result
// is null.
ZUI* RootOf(const engine::Transform* t) {
    return const_cast<engine::Transform*>(t)->Root()->game_object->GetComponent<ZUI>();
}
float ScreenW() { return static_cast<float>(engine::Screen::Width()); }
float ScreenH() { return static_cast<float>(engine::Screen::Height()); }
} // namespace

// Anchors ----------------------------------------------------------------------------------------

void ZUISelfAdaptiveAnchor::CastAnchor(ZUICamera* tCamera, engine::Transform* t, bool lock) {
    engine::Camera* cam = tCamera ? tCamera->GetComponent<engine::Camera>() : nullptr;
    if (!cam || !t) {
        engine::Log::Warning("adaptive anchor: no UI camera to measure the screen with");
        return;
    }
    // The orthographic size is half the visible height. A size of 160 at aspect 1.775 shows 568 x
    // 320, so the factors are 1.183 and 1, and a local position of (200, 100) becomes (236.7,
    // 100).
    float U = 2 * cam->orthographic_size * cam->Aspect();
    float V = 2 * cam->orthographic_size;
    if (lock) {
        // The lock limits the push to 568 / 480 = 1.183 across and 384 / 320 = 1.2 up, however
        // large the view is.
        U = std::min(U, 568.0f);
        V = std::min(V, 384.0f);
    }
    const float fx = std::max(U / 480, 1.0f), fy = std::max(V / 320, 1.0f);
    const engine::Vector3 p = t->LocalPosition();
    t->SetLocalPosition({p.x * fx, p.y * fy, p.z});
}

void ZUISelfAdaptiveAnchor::Anchor() {
    ZUI* root = RootOf(transform);
    if (!root) {
        engine::Log::Warning("adaptive anchor on ", game_object->name, ": no UI root above it");
        return;
    }
    CastAnchor(root->Camera(), transform, lock568x384);
}

void ZUISelfAdaptiveAnchorGroup::Start() {
    if (anchorWhenStart) Anchor();
}

void ZUISelfAdaptiveAnchorGroup::Anchor() {
    if (trans.empty()) return;
    ZUI* root = RootOf(transform);
    if (!root) {
        engine::Log::Warning("adaptive anchor group on ", game_object->name, ": no UI root above it");
        return;
    }
    // Dead handles are skipped. A transform listed twice is pushed out twice, since each call
    // scales the position it finds.
    for (auto& h : trans)
        if (engine::Transform* t = h.Get()) ZUISelfAdaptiveAnchor::CastAnchor(root->Camera(), t, lock568x384);
}

void ZUISetZUIRectCamera::Awake() {
    ZUIRect* rect = game_object->GetComponent<ZUIRect>();
    // A camera that is already set is kept.
    if (!rect || rect->currentCamera) return;
    ZUI* root = RootOf(transform);
    if (!root || !root->Camera()) return;
    rect->currentCamera = root->Camera()->GetComponent<engine::Camera>();
}

// Edge layouts -----------------------------------------------------------------------------------

void GameUIAutoLayout::Start() {
    const engine::Vector3 p = transform->Position();
    // Reset works from this saved position, so repeated calls do not add up. Before Start has run
    // it is (0, 0), and Reset would place the object relative to that.
    ori_x = p.x;
    ori_y = p.y;
    Reset();
}

void GameUIAutoLayout::Reset() {
    const float w = ScreenW(), h = ScreenH();
    if (w <= 0 || h <= 0) return;
    const float ratio = w / h;
    float x = ori_x, y = ori_y;
    if (ratio > 1.5f) {
        // Half the width beyond 3 : 2, in units of 320 to the screen height. 1136 x 640 has 176
        // extra pixels, which are 88 units, so the shift is 44. If both sides are set, right wins.
        const float b = (w - 1.5f * h) * 320 / h / 2;
        x = right ? ori_x + b : left ? ori_x - b : ori_x;
    } else if (ratio < 1.5f) {
        // The same for a taller screen, with 320 units to the height of its 3 : 2 part: 1024 x 768
        // gives a shift of 20. Bottom wins over top.
        const float b = (h - w / 1.5f) * 320 / (w / 1.5f) / 2;
        y = bottom ? ori_y - b : top ? ori_y + b : ori_y;
    } else {
        return;
    }
    transform->SetPosition({x, y, transform->Position().z});
}

void GameUIAutoScaledLayout::Start() {
    float W = ScreenW(), H = ScreenH();
    const float larger = std::max(W, H);
    // The deltas stay zero on smaller screens, so later UpdateLayout calls move nothing.
    if (larger < 960) return;
    // Very large screens are laid out as if they had half the pixels: 2048 x 1536 counts as 1024 x
    // 768.
    if (larger >= 2048) {
        W /= 2;
        H /= 2;
    }
    const engine::Vector3 s = transform->LocalScale();
    transform->SetLocalScale({s.x * W / 960, s.y * H / 640, s.z});
    // Half the extra width at two pixels to a unit, less half of the object's own growth, so its
    // margin to the edge is kept. With W = 1024 and OriginSize.x = 120 that is 16 - 2 = 14.
    deltaX = (W - 960) / 4 - (W / 960 - 1) * OriginSize.x / 4;
    deltaY = (H - 640) / 4 - (H / 640 - 1) * OriginSize.y / 4;
    UpdateLayout();
}

// Shifts from the current position, so each call moves the object again; the two setters below
// place it afresh first.
void GameUIAutoScaledLayout::UpdateLayout() {
    const engine::Vector3 p = transform->Position();
    const float x = right ? p.x + deltaX : left ? p.x - deltaX : p.x;
    const float y = bottom ? p.y - deltaY : top ? p.y + deltaY : p.y;
    transform->SetPosition({x, y, p.z});
}

// Takes the position before any edge shift. Called ahead of Start, it shifts by zero and Start
// then applies the real shift once.
void GameUIAutoScaledLayout::SetLocalPosition(const engine::Vector3& pos, bool mLeft, bool mRight, bool mTop,
                                              bool mBottom) {
    transform->SetLocalPosition(pos);
    left = mLeft, right = mRight, top = mTop, bottom = mBottom;
    UpdateLayout();
}

void GameUIAutoScaledLayout::SetPositon(const engine::Vector3& pos, bool mLeft, bool mRight, bool mTop,
                                        bool mBottom) {
    transform->SetPosition(pos);
    left = mLeft, right = mRight, top = mTop, bottom = mBottom;
    UpdateLayout();
}

void GameUIAutoSize::Start() {
    const float w = ScreenW(), h = ScreenH();
    if (w <= 0 || h <= 0) return;
    engine::Vector3 s = transform->LocalScale();
    // One axis is stretched and the other kept, so the picture's proportions change: 1136 x 640
    // widens by 1.183, and 1024 x 768 heightens by 1.125.
    if (w / h > 1.5f) s.x *= w / (1.5f * h);
    else if (w / h < 1.5f) s.y *= 1.5f * h / w;
    else return;
    transform->SetLocalScale(s);
}

// Callers asking for the same object share one listener, so setting a callback replaces the one
// set before. A null object gives null.
PointerEventListener* PointerEventListener::Get(engine::GameObject* g) {
    if (!g) return nullptr;
    PointerEventListener* l = g->GetComponent<PointerEventListener>();
    return l ? l : g->AddComponent<PointerEventListener>();
}
