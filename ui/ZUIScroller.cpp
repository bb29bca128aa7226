/*
 * Drags a content object in two dimensions and lets it settle after the release. HandleInput
 * tracks one finger and moves `position` directly; Release calls StartScroll, and Update then
 * steps both axes through SettleAxis until neither moves. An axis with pages glides to a chosen
 * page, one without pages coasts on its speed and returns to its range. `position` is the master
 * value and is copied to the object by ScrollObjectMove. ZUIScrollerEx changes how pages are
 * chosen and sends the content messages about the scroll.
 */
#include "ui/ZUIScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "ui/ZUIInputHandler.h"

#define ZUI_SCROLLER_FIELDS(b, T)                     \
    b.Field("scrollObject", &T::scrollObject);        \
    b.Field("rangeXMin", &T::rangeXMin);              \
    b.Field("rangeXMax", &T::rangeXMax);              \
    b.Field("rangeYMin", &T::rangeYMin);              \
    b.Field("rangeYMax", &T::rangeYMax);              \
    b.Field("borderXMin", &T::borderXMin);            \
    b.Field("borderXMax", &T::borderXMax);            \
    b.Field("borderYMin", &T::borderYMin);            \
    b.Field("borderYMax", &T::borderYMax);            \
    b.Field("pageX", &T::pageX);                      \
    b.Field("pageY", &T::pageY);                      \
    b.Field("thresholdX", &T::thresholdX);            \
    b.Field("thresholdY", &T::thresholdY)

ENGINE_DEFINE_COMPONENT(ZUIScrollerBase) { ZUI_SCROLLER_FIELDS(b, ZUIScrollerBase); }
ENGINE_DEFINE_COMPONENT(ZUIScroller) {}
ENGINE_DEFINE_COMPONENT(ZUIScrollerEx) {
    b.Field("scroll_flip_x", &ZUIScrollerEx::scroll_flip_x);
    b.Field("scroll_flip_y", &ZUIScrollerEx::scroll_flip_y);
    b.Field("is_inertance", &ZUIScrollerEx::is_inertance);
    b.Field("inertance_val", &ZUIScrollerEx::inertance_val);
    b.Field("cur_page", &ZUIScrollerEx::cur_page);
    b.Field("wait_scroll", &ZUIScrollerEx::wait_scroll);
}
#undef ZUI_SCROLLER_FIELDS

// Input ------------------------------------------------------------------------------------------

bool ZUIScrollerBase::HandleInput(const ZUIInput& input) {
    if (!InputAllowed()) return false;
    if (input.inputType == ZUIInputType::Began) {
        if (!PtInControl(input.position) || RefuseTouch()) return false;
        // A new touch that is not refused takes over from an earlier finger. Clearing `scroll` and
        // moveSpeed stops settling at once and keeps an old flick out of the new drag; setting
        // lastPosition makes the first measured speed start from zero.
        fingerId = input.fingerId;
        fingerPosition = lastPosition = input.position;
        touch = true;
        move = false;
        scroll = false;
        moveSpeed = engine::Vector2(0);
        return BeganResult();
    }
    if (fingerId == -1 || input.fingerId != fingerId) return false;
    switch (input.inputType) {
    case ZUIInputType::Ended: return Release(true);
    // A cancelled touch (also what a starting input hold sends) would never see its release:
    // end the drag now so the content settles instead of staying captured.
    case ZUIInputType::Canceled: return Release(true);
    case ZUIInputType::Moved: {
        // Moves outside the control are ignored but do not end the drag. fingerPosition stays
        // behind, so on return the whole distance is applied in one step.
        if (!PtInControl(input.position)) return false;
        const engine::Vector2 d = input.position - fingerPosition;
        if (!move) {
            // Passing either threshold starts the drag on both axes. Until then fingerPosition
            // keeps the starting point, so the first step includes the travel used up by the
            // threshold.
            if (std::abs(d.x) <= thresholdX && std::abs(d.y) <= thresholdY) return false;
            move = true;
            PostEvent(this, CommandBegin, 0, 0, {});
            ScrollObjectBegin();
        }
        // Beyond the range, pushing further outwards counts a quarter: at 120 with a rangeXMax of
        // 100, a move of 20 adds 5. Moving back counts in full, and so does the step that first
        // crosses the edge, as the position before the step is tested.
        float dx = d.x;
        if (d.x > 0 && position.x > rangeXMax) dx = d.x / 4;
        if (dx < 0 && position.x < rangeXMin) dx = dx / 4;
        float dy = d.y;
        if (d.y > 0 && position.y > rangeYMax) dy = d.y / 4;
        if (dy < 0 && position.y < rangeYMin) dy = dy / 4;
        // The border is the hard stop outside the softer range. std::clamp needs ordered limits,
        // so a maximum below the minimum is raised to it and pins the axis there.
        position.x = std::clamp(position.x + dx, borderXMin, std::max(borderXMin, borderXMax));
        position.y = std::clamp(position.y + dy, borderYMin, std::max(borderYMin, borderYMax));
        fingerPosition = input.position;
        PostEvent(this, CommandMove, position.x, position.y, {});
        ScrollObjectMove();
        return false;
    }
    default: return false;
    }
}

bool ZUIScrollerBase::Release(bool consumeIfDragging) {
    fingerId = -1;
    fingerPosition = engine::Vector2(0);
    // Must go false together with the zeroed fingerPosition, or Update would measure the jump to
    // zero as speed.
    touch = false;
    const bool wasMoving = move;
    if (!ReleaseSettles()) {
        move = false;
        return true;
    }
    // Runs before `move` is cleared, so code called from here, such as OnScrollClick, can still
    // tell a drag from a tap.
    StartScroll();
    move = false;
    // A tap returns false even when `consumeIfDragging` is set; only a real drag is reported as
    // consumed.
    return wasMoving && consumeIfDragging;
}

// Release and settling ---------------------------------------------------------------------------

int ZUIScrollerBase::NearestPage(const std::vector<float>& pages, float pos) {
    int n = 0;
    for (int i = 1; i < static_cast<int>(pages.size()); ++i)
        if (std::abs(pages[i] - pos) < std::abs(pages[n] - pos)) n = i;
    return n;
}

// A flick faster than 50 units per second goes one page beyond the nearest: with pages 0, 300 and
// 600, position 320 and speed 80, page 1 is nearest and page 2 is chosen. Positive speed raises
// the index, so the pages should be listed in rising order for the content to follow the finger.
int ZUIScrollerBase::ChoosePage(const std::vector<float>& pages, float pos, float speed, bool) {
    int n = NearestPage(pages, pos);
    const int count = static_cast<int>(pages.size());
    if (speed > 50 && n + 1 < count) n += 1;
    else if (speed < -50 && n - 1 >= 0) n -= 1;
    return n;
}

// On a paged axis the speed serves only to choose the page; an axis without pages keeps it for
// coasting.
void ZUIScrollerBase::StartScroll() {
    scroll = true;
    if (!pageX.empty()) pagePositionX = pageX[ChoosePage(pageX, position.x, moveSpeed.x, false)];
    if (!pageY.empty()) pagePositionY = pageY[ChoosePage(pageY, position.y, moveSpeed.y, true)];
    eventPosition = position;
}

// Advances one axis by one frame and returns true while it still needs frames. Coasting comes
// before the pull back into range, so content outside its range returns only after its speed has
// died.
bool ZUIScrollerBase::SettleAxis(float& pos, float& speed, float target, bool paged, float rMin, float rMax,
                                 float bMin, float bMax, float dt) const {
    // Keeps the limits ordered for the std::clamp below.
    bMax = std::max(bMin, bMax);
    if (paged) {
        const float diff = target - pos;
        if (std::abs(diff) > 0.5f) {
            pos += diff * PageGlide() * dt;
            // A changed sign means the step went past the target, as it can on a long frame, so
            // the axis lands on it instead of swinging back and forth.
            if (diff * (target - pos) <= 0) pos = target;
            return true;
        }
        pos = target;
        return false;
    }
    if (std::abs(speed) > 0.5f) {
        // With a frame of 0.02 seconds the share is 0.06: a speed of 500 drops to 470 and moves
        // the content by 9.4. The limits keep very short frames slowing it and long ones from
        // reversing it.
        const float c = std::clamp(3 * dt, 0.01f, 0.9f);
        speed -= c * speed;
        pos += speed * dt;
        if (pos <= bMin) {
            pos = bMin;
            speed = 0;
        } else if (pos >= bMax) {
            pos = bMax;
            speed = 0;
        }
        if (std::abs(speed) < 5) speed = 0;
        return true;
    }
    if (pos < rMin || pos > rMax) {
        const float edge = pos < rMin ? rMin : rMax;
        // Closes part of the gap each frame: from 140 to an edge of 100 in 0.02 seconds it moves
        // 40 * 1.5 * 0.02 = 1.2. Since that alone would only creep closer, the last half unit is
        // snapped.
        pos = std::clamp(pos + (edge - pos) * 1.5f * dt, bMin, bMax);
        if (std::abs(pos - edge) < 0.5f) {
            pos = edge;
            return false;
        }
        return true;
    }
    return false;
}

void ZUIScrollerBase::UpdateScroll(float dt) {
    // Both axes are stepped before the test; putting the calls straight into the `||` would hold y
    // still for as long as x moves.
    const bool mx = SettleAxis(position.x, moveSpeed.x, pagePositionX, !pageX.empty(), rangeXMin, rangeXMax,
                               borderXMin, borderXMax, dt);
    const bool my = SettleAxis(position.y, moveSpeed.y, pagePositionY, !pageY.empty(), rangeYMin, rangeYMax,
                               borderYMin, borderYMax, dt);
    if (mx || my) {
        // A filtered step still changes `position`. eventPosition stays at the last published
        // value, so small steps add up until they pass the filter.
        if (!MoveFilter()) return;
        eventPosition = position;
        PostEvent(this, CommandMove, position.x, position.y, {});
        ScrollObjectMove();
        return;
    }
    // The last step is published without the filter, so the object ends exactly where `position`
    // settled before CommandEnd goes out.
    scroll = false;
    PostEvent(this, CommandMove, position.x, position.y, {});
    ScrollObjectMove();
    PostEvent(this, CommandEnd, 0, 0, {});
    ScrollObjectEnd();
}

void ZUIScrollerBase::Update() {
    // Also for scrollers fed without an input handler: a hold of all input ends the drag.
    if (touch && ZUIInputHandler::IsInputLimited()) Release(false);
    const float dt = engine::Time::DeltaTime();
    if (SkipFrame(dt)) return;
    if (touch) {
        // Speed is taken once per frame, from lastPosition, because several moves may have updated
        // fingerPosition since the previous frame. The division needs a dt above zero.
        const engine::Vector2 v = (fingerPosition - lastPosition) / dt;
        lastPosition = fingerPosition;
        // Smooths the speed: with a dt of 0.02, k is 0.04, and a steady 500 gives 20 and then
        // 39.2. A finger held still feeds in zeros, so a pause before the release weakens the
        // flick.
        const float k = std::clamp(2 * dt, 0.0f, 1.0f);
        moveSpeed = moveSpeed * (1 - k) + v * k;
    }
    if (scroll) UpdateScroll(dt);
}

// Content ----------------------------------------------------------------------------------------

void ZUIScrollerBase::ScrollObjectBegin() {}

void ZUIScrollerBase::ScrollObjectMove() {
    if (engine::GameObject* g = scrollObject.Get()) {
        // Depth belongs to the object, so scrolling leaves it alone.
        const float z = g->transform->LocalPosition().z;
        g->transform->SetLocalPosition({position.x, position.y, z});
    }
}

void ZUIScrollerBase::ScrollObjectEnd() {
    if (engine::GameObject* g = scrollObject.Get()) {
        const engine::Vector3 p = g->transform->LocalPosition();
        // Drops the fraction towards zero, 10.7 to 10 and -10.7 to -10, on the object only;
        // `position` keeps its fraction for the next drag.
        g->transform->SetLocalPosition({std::trunc(p.x), std::trunc(p.y), p.z});
    }
}

// Called when a drag passes its threshold, so a plain tap does not reset the content's children.
void ZUIScroller::ScrollObjectBegin() {
    if (engine::GameObject* g = scrollObject.Get())
        if (ZUIControl* c = g->GetComponent<ZUIControl>()) c->ResetChild();
}

void ZUIScroller::Start() {
    if (engine::GameObject* g = scrollObject.Get()) {
        const engine::Vector3 p = g->transform->LocalPosition();
        // Adopts the place the object was given in the scene; otherwise the first move would make
        // it jump to near the origin.
        position = {p.x, p.y};
    }
}

// Extended ---------------------------------------------------------------------------------------

namespace {
void Notify(const engine::Handle<engine::GameObject>& h, const char* method) {
    if (engine::GameObject* g = h.Get()) g->SendMessage(method, {}, engine::SendMessageOptions::DontRequireReceiver);
}
} // namespace

// Acts like a release at the given speed, but skips ReleaseSettles, so the content settles even
// with is_inertance off.
void ZUIScrollerEx::SimScroll(float speedX, float speedY) {
    moveSpeed = {speedX, speedY};
    StartScroll();
}

bool ZUIScrollerEx::ReleaseSettles() {
    if (is_inertance) return true;
    // No settling will follow, so the end of the scroll is announced here. The content stays where
    // the finger left it, even between pages.
    ScrollObjectEnd();
    return false;
}

bool ZUIScrollerEx::MoveFilter() const {
    return std::abs(position.x - eventPosition.x) >= 0.4f || std::abs(position.y - eventPosition.y) >= 0.4f;
}

// The flip flags negate the speed for page lists that run in falling order, such as 0, -300 and
// -600.
int ZUIScrollerEx::ChoosePage(const std::vector<float>& pages, float pos, float speed, bool yAxis) {
    if (yAxis ? scroll_flip_y : scroll_flip_x) speed = -speed;
    int n = NearestPage(pages, pos);
    const int count = static_cast<int>(pages.size());
    // The flick counts only while the nearest page is still the current one, so a drag past the
    // midpoint does not skip a page. With the pages above, flipping on and cur_page 0, position
    // -40 at speed -80 gives page 1; position -200 is already nearest to page 1 and its speed is
    // ignored.
    if (n == cur_page) {
        if (speed > 50 && n + 1 < count) n += 1;
        else if (speed < -50 && n - 1 >= 0) n -= 1;
    }
    // Ending on the same page counts as a click, whether it was a tap or a short drag that falls
    // back.
    if (n == cur_page) {
        if (OnScrollClick) OnScrollClick();
        is_click = true;
    } else {
        cur_page = n;
        is_click = false;
    }
    return n;
}

void ZUIScrollerEx::ScrollObjectBegin() { Notify(scrollObject, "OnScrollBegin"); }

void ZUIScrollerEx::ScrollObjectMove() {
    // The base moves the object first, so a receiver of the message finds it at its new position.
    ZUIScrollerBase::ScrollObjectMove();
    Notify(scrollObject, "OnScrollMove");
}

void ZUIScrollerEx::ScrollObjectEnd() {
    ZUIScrollerBase::ScrollObjectEnd();
    Notify(scrollObject, "OnScrollEnd");
}
