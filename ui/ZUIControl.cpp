/*
 * Carries input down the control tree and events up it, and decides whether a point hits a
 * control. HandleInput offers a touch to the children from the lowest world z to the highest and
 * stops at the first that claims it. Events climb from PostEvent to the parent's HandleEvent,
 * which by default posts them further. Both walks step only between direct parents and children,
 * so an object without a ZUIControl cuts off whatever lies beyond it.
 */
#include "ui/ZUIControl.h"

#include "engine/core/Fields.h"
#include "ui/ZUIRect.h"

#include <algorithm>

namespace {
struct Ordered {
    float z;
    ZUIControl* control;
};

ZUIControl* ControlOf(engine::Transform* t) { return t->game_object->GetComponent<ZUIControl>(); }

// Children front to back. Equal depths keep child order, so a frame dispatches the same way
// on every run.
void SortFrontToBack(std::vector<Ordered>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Ordered& a, const Ordered& b) { return a.z < b.z; });
}

std::vector<Ordered> Children(const ZUIControl& self, bool include_inactive) {
    std::vector<Ordered> out;
    const auto& kids = self.transform->Children();
    out.reserve(kids.size());
    // World z of each child through the parent's matrix, computed once for all of them.
    const engine::Matrix4x4 parent = self.transform->LocalToWorldMatrix();
    for (engine::Transform* child : kids) {
        ZUIControl* c = ControlOf(child);
        if (!c || (!include_inactive && !c->IsPresent())) continue;
        // The 1 as fourth component makes the parent's translation count: under an unscaled,
        // unrotated parent at z 10, a child at local z -2 sorts at 8.
        out.push_back({(parent * engine::Vector4(child->LocalPosition(), 1.0f)).z, c});
    }
    SortFrontToBack(out);
    return out;
}

ZUIRect* ClipOf(const engine::Handle<engine::GameObject>& obj) {
    engine::GameObject* g = obj.Get();
    return g ? g->GetComponent<ZUIRect>() : nullptr;
}
} // namespace

ENGINE_DEFINE_COMPONENT(ZUIControl) {
    b.Field("invokeOnEvent", &ZUIControl::invokeOnEvent);
    b.Field("invokeObject", &ZUIControl::invokeObject);
    b.Field("componentName", &ZUIControl::componentName);
    b.Field("invokeFunctionName", &ZUIControl::invokeFunctionName);
}

ENGINE_DEFINE_COMPONENT(ZUIControlImpl) {
    b.Field("m_showClipObj", &ZUIControlImpl::m_showClipObj);
    b.Field("m_hideClipObj", &ZUIControlImpl::m_hideClipObj);
    b.Field("size", &ZUIControlImpl::size);
}

// Null, at the root or below an object without a control, ends an event's climb.
ZUIControl* ZUIControl::ParentControl() const {
    engine::Transform* p = transform->Parent();
    return p ? ControlOf(p) : nullptr;
}

int ZUIControl::CompareControl(const ZUIControl* l, const ZUIControl* r) {
    float lz = l->transform->Position().z, rz = r->transform->Position().z;
    return lz < rz ? -1 : lz > rz ? 1 : 0;
}

bool ZUIControl::HandleInput(const ZUIInput& input) {
    // Gathered anew for every input: a handler may change the tree between two inputs.
    for (const Ordered& child : Children(*this, false))
        if (child.control->HandleInput(input)) return true;
    return false;
}

void ZUIControl::HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    PostEvent(control, eventType, wparam, lparam, data);
}

void ZUIControl::PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    if (ZUIControl* parent = ParentControl()) parent->HandleEvent(control, eventType, wparam, lparam, data);
}

void ZUIControl::Reset() {
    // Children are reset before this object's own scripts get the message, so those find the
    // subtree already reset.
    ResetChild();
    PostMessage(ResetMethod);
}

void ZUIControl::ResetChild() {
    // Collected before any Reset runs, because a reset may add, remove or hide children while the
    // list is being walked.
    std::vector<ZUIControl*> present;
    for (engine::Transform* child : transform->Children())
        if (ZUIControl* c = ControlOf(child); c && c->IsPresent()) present.push_back(c);
    for (ZUIControl* c : present) c->Reset();
}

void ZUIControl::PostMessage(const std::string& methodName, const std::any& param, engine::SendMessageOptions option) {
    game_object->SendMessage(methodName, param, option);
}

std::vector<ZUIControl*> ZUIControl::GetChildren(bool includeInactive) const {
    std::vector<ZUIControl*> out;
    for (const Ordered& o : Children(*this, includeInactive)) out.push_back(o.control);
    return out;
}

// Counts the edges that lie below the point on the vertical line through it; an odd count means
// inside. For the square from -1 to 1 and the point (0, 0), only the bottom edge counts (t = 0.5,
// y = -1). Only x and y are used, and an empty polygon contains nothing.
bool ZUIControlImpl::PointInPolygon(const std::vector<engine::Vector3>& v, const engine::Vector2& p) {
    bool inside = false;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector3& a = v[i];
        const engine::Vector3& b = v[(i + 1) % n];
        if (p.y < a.y && p.y < b.y) continue;
        // Equality on this side only makes a corner exactly below the point count for one of its
        // two edges, not both. For an upright rectangle, the left and bottom borders are inside,
        // the right and top ones outside.
        if (a.x <= p.x && b.x <= p.x) continue;
        // A vertical edge never crosses the vertical line through the point.
        if (b.x == a.x) continue;
        float t = (p.x - a.x) / (b.x - a.x);
        float y = a.y + t * (b.y - a.y);
        if (t >= 0 && t <= 1 && y <= p.y) inside = !inside;
    }
    return inside;
}

bool ZUIControlImpl::PtInControl(const engine::Vector2& point) const {
    // The area is centred on the object's origin in local units: a size of 100 x 40 spans x from
    // -50 to 50 and y from -20 to 20.
    engine::Rect r = engine::Rect::MinMax(-size.x / 2, -size.y / 2, size.x / 2, size.y / 2);
    if (ZUIRect* show = ClipOf(m_showClipObj)) r = ZUIRect::RectIntersect(r, show->GetRectLocal(*transform));
    const engine::Matrix4x4 m = transform->LocalToWorldMatrix();
    // The corners must go round in order, since PointInPolygon joins neighbours. Testing them in
    // world space lets a rotated or scaled control be hit as it lies.
    auto corners = [&m](const engine::Rect& q) {
        auto at = [&m](float x, float y) { return engine::Vector3(m * engine::Vector4(x, y, 0, 1)); };
        return std::vector<engine::Vector3>{at(q.XMin(), q.YMax()), at(q.XMax(), q.YMax()), at(q.XMax(), q.YMin()),
                                            at(q.XMin(), q.YMin())};
    };
    if (ZUIRect* hide = ClipOf(m_hideClipObj)) {
        // The hole is cut to the area still shown, and a point in it misses the control even
        // though the area contains it.
        engine::Rect hole = ZUIRect::RectIntersect(r, hide->GetRectLocal(*transform));
        if (PointInPolygon(corners(hole), point)) return false;
    }
    return PointInPolygon(corners(r), point);
}
