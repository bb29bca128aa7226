/*
 * Lines items up under a mover object and scrolls them by shifting that mover. Inserting parents
 * an item to the mover and lays the list out again, which also recomputes contentExtents, the
 * length that scaling between finger travel and scrollPos relies on. A drag turns finger travel
 * into scrollDelta and applies it at once; after the release Update keeps applying it, fading it
 * out and pulling scrollPos back into 0..1. Awake must create the mover before Start adds the
 * preset controls. ZUIGrid is independent of this and places its children once at start and again
 * on request.
 */
#include "ui/ZUIScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "ui/ZUITool.h"

ENGINE_DEFINE_COMPONENT(ZUIScrollListObject) {}

ENGINE_DEFINE_COMPONENT(ZUIScrollList) {
    b.Field("arrangement", &ZUIScrollList::arrangement);
    b.Field("spacing", &ZUIScrollList::spacing);
    b.Field("threshold", &ZUIScrollList::threshold);
    b.Field("sencesControls", &ZUIScrollList::sencesControls);
    b.Field("resetCurrentControlWhenMove", &ZUIScrollList::resetCurrentControlWhenMove);
}

ENGINE_DEFINE_COMPONENT(ZUIGrid) {
    b.Field("arrangement", &ZUIGrid::arrangement);
    b.Field("maxPerLine", &ZUIGrid::maxPerLine);
    b.Field("cellWidth", &ZUIGrid::cellWidth);
    b.Field("cellHeight", &ZUIGrid::cellHeight);
    b.Field("repositionNow", &ZUIGrid::repositionNow);
    b.Field("sorted", &ZUIGrid::sorted);
    b.Field("hideInactive", &ZUIGrid::hideInactive);
    b.Method("Reposition", &ZUIGrid::Reposition);
}

namespace {
// Null objects and objects that belong to no world are skipped.
void DestroyObject(engine::GameObject* g) {
    if (g && g->GetWorld()) g->GetWorld()->Destroy(g);
}
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

void ZUIScrollListObject::RecalculateBorader() {
    borader = ZUITool::CalculateRelativeControlBounds(*transform, *transform);
}

// Items ------------------------------------------------------------------------------------------

ZUIScrollListObject* ZUIScrollList::ControlToZUIScrollListObject(ZUIControl* control) {
    // Reuses an item component that is already there, so adding a control a second time does not
    // attach another one. The list itself does not look for duplicates and would hold two entries.
    if (!control) return nullptr;
    ZUIScrollListObject* item = control->GetComponent<ZUIScrollListObject>();
    return item ? item : control->game_object->AddComponent<ZUIScrollListObject>();
}

void ZUIScrollList::BaseInsert(int position, ZUIScrollListObject* item) {
    if (!item) return;
    // A negative position means the front and one past the end means the end.
    position = std::clamp(position, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + position, item);
    if (engine::GameObject* m = mover.Get()) item->transform->SetParent(m->transform);
}

// Lays out the whole list after a single insert; for several items InsertRange does so just once.
void ZUIScrollList::Insert(int position, ZUIScrollListObject* item) {
    BaseInsert(position, item);
    PositionItems();
}

void ZUIScrollList::Insert(int position, ZUIControl* control) { Insert(position, ControlToZUIScrollListObject(control)); }

void ZUIScrollList::Add(ZUIControl* control) { Insert(static_cast<int>(list.size()), control); }

void ZUIScrollList::InsertRange(int position, const std::vector<ZUIScrollListObject*>& items) {
    // Going backwards with a fixed position keeps the order: [a, b] inserted at 1 into [x, y]
    // gives x, b, y and then x, a, b, y. This holds for positions up to the list's size, which is
    // what AddRange passes.
    for (auto it = items.rbegin(); it != items.rend(); ++it) BaseInsert(position, *it);
    PositionItems();
}

void ZUIScrollList::InsertRange(int position, const std::vector<ZUIControl*>& controls) {
    std::vector<ZUIScrollListObject*> items;
    for (ZUIControl* c : controls)
        if (ZUIScrollListObject* item = ControlToZUIScrollListObject(c)) items.push_back(item);
    InsertRange(position, items);
}

void ZUIScrollList::AddRange(const std::vector<ZUIControl*>& controls) {
    InsertRange(static_cast<int>(list.size()), controls);
}

// Leaves the other items where they are: the gap and contentExtents remain until PositionItems
// runs. An item that is not deleted stays a child of the mover.
void ZUIScrollList::Remove(int position, bool deleteObj) {
    if (position < 0 || position >= static_cast<int>(list.size())) return;
    ZUIScrollListObject* item = list[position].Get();
    list.erase(list.begin() + position);
    if (deleteObj && item) DestroyObject(item->game_object);
}

// Takes out the first matching entry only. A control without an item component matches nothing.
void ZUIScrollList::Remove(ZUIControl* control, bool deleteObj) {
    if (!control) return;
    ZUIScrollListObject* item = control->GetComponent<ZUIScrollListObject>();
    for (size_t i = 0; i < list.size(); ++i)
        if (item && list[i].Get() == item) {
            Remove(static_cast<int>(i), deleteObj);
            return;
        }
}

void ZUIScrollList::Clear(bool deleteObj) {
    if (deleteObj)
        for (auto& h : list)
            if (ZUIScrollListObject* item = h.Get()) DestroyObject(item->game_object);
    list.clear();
    PositionItems();
}

// Entries whose object is gone, or whose object has no control, are left out. The stable sort
// keeps list order among controls that compare equal, which decides who is offered a touch first.
std::vector<ZUIControl*> ZUIScrollList::GetZUIControlONListObjs(bool includeInactive) const {
    std::vector<ZUIControl*> out;
    for (const auto& h : list) {
        ZUIScrollListObject* item = h.Get();
        if (!item) continue;
        ZUIControl* c = item->GetComponent<ZUIControl>();
        if (!c || (!includeInactive && !c->IsPresent())) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ZUIControl* a, const ZUIControl* b) { return ZUIControl::CompareControl(a, b) < 0; });
    return out;
}

// Layout -----------------------------------------------------------------------------------------

void ZUIScrollList::PositionHorizontally(bool) {
    // Lays out from the left edge of the view. With a view of 300, three items of 100 and a
    // spacing of 10, the centres are -100, 10 and 120, and contentExtents becomes 330 because the
    // last item's spacing is counted too.
    contentExtents = 0;
    float x = -size.x / 2;
    for (auto& h : list) {
        ZUIScrollListObject* item = h.Get();
        if (!item) continue;
        const float w = item->Borader().Size().x;
        item->transform->SetLocalPosition({x + w / 2, 0, 0});
        contentExtents += w + spacing;
        x += w + spacing;
    }
}

void ZUIScrollList::PositionVertically(bool) {
    contentExtents = 0;
    // Starts at the top edge and works downwards, so y falls as the index rises.
    float y = size.y / 2;
    for (auto& h : list) {
        ZUIScrollListObject* item = h.Get();
        if (!item) continue;
        const float hgt = item->Borader().Size().y;
        item->transform->SetLocalPosition({0, y - hgt / 2, 0});
        contentExtents += hgt + spacing;
        y -= hgt + spacing;
    }
}

void ZUIScrollList::PositionItems() {
    if (arrangement == Arrangement::Horizontal) PositionHorizontally(true);
    else PositionVertically(true);
    UpdateContentExtents(0);
}

// Expects contentExtents to hold the old length plus nothing of `change`, which is added here.
// PositionItems passes 0 as it has just recomputed the length; scrollPos is then merely clamped to
// 0..1.
void ZUIScrollList::UpdateContentExtents(float change) {
    contentExtents += change;
    const float view = View();
    const float play = contentExtents + spacing - view;
    // The permitted over-scroll, half a view, expressed in scrollPos units: a view of 300 over
    // content of 700 without spacing has 400 of play, so 300 / 400 * 0.5 = 0.375.
    scrollMax = view / play * overscrollAllowance;
    // Rescales scrollPos so the content stays put while its length changes. Without spacing,
    // growing from 700 to 800 in a view of 300 turns 0.5 into 400 * 0.5 / 500 = 0.4, an offset of
    // 200 both times.
    BaseScrollListTo(Clamp01(((contentExtents - change) + spacing - view) * scrollPos / play));
}

void ZUIScrollList::BaseScrollListTo(float pos) {
    // Content exactly as long as its view makes UpdateContentExtents divide zero by zero; the last
    // valid scrollPos is kept.
    if (std::isnan(pos)) return;
    engine::GameObject* m = mover.Get();
    if (m) {
        // Content of 700 in a view of 300 at 0.5 puts the mover 200 to the left, or 200 up in a
        // vertical list. `pos` may lie outside 0..1 while over-scrolled; content that fits keeps
        // the mover at 0 whatever `pos` is.
        if (arrangement == Arrangement::Horizontal)
            m->transform->SetLocalPosition({-pos * std::max(0.0f, contentExtents - spacing - size.x), 0, 0});
        else
            m->transform->SetLocalPosition({0, pos * std::max(0.0f, contentExtents - spacing - size.y), 0});
    }
    scrollPos = pos;
}

// Drops the momentum first, or a running glide would carry on from the new position. `pos` is not
// clamped, and Update pulls it back into range only while `scroll` is set.
void ZUIScrollList::ScrollListTo(float pos) {
    scrollInertia = 0;
    scrollDelta = 0;
    BaseScrollListTo(pos);
}

// Returns the new scrollPos without applying it, but leaves the step in scrollDelta, where Update
// finds it as momentum. Dragging 40 to the left over 400 of play at scale 1 gives 0.1.
float ZUIScrollList::InputToScrollDelta(const engine::Vector2& now, const engine::Vector2& prev) {
    const engine::Vector2 d = now - prev;
    const engine::Vector3 s = transform->LocalScale();
    if (arrangement == Arrangement::Horizontal)
        scrollDelta = -d.x / (contentExtents + spacing - size.x) * s.x;
    else
        scrollDelta = d.y / (contentExtents + spacing - size.y) * s.y;
    // Content that fits its view has nothing to scroll.
    if (!std::isfinite(scrollDelta)) scrollDelta = 0;
    // Resistance beyond the ends: from scrollPos 1 with a step of 0.1 and a scrollMax of 0.375,
    // the step shrinks by 1 - 0.1 / 0.375 to about 0.073. A step that would reach scrollMax past
    // the end shrinks to nothing.
    const float n = scrollPos + scrollDelta;
    if (n > 1) scrollDelta *= Clamp01(1 - (n - 1) / scrollMax);
    else if (n < 0) scrollDelta *= Clamp01(n / scrollMax + 1);
    return scrollPos + scrollDelta;
}

// Swaps the last raw step for the smoothed one, so a single jerky input does not set the glide's
// speed. With no smoothed value the raw step stays.
void ZUIScrollList::PointerReleased() {
    touch = false;
    if (scrollInertia != 0) scrollDelta = scrollInertia;
    scrollInertia = 0;
}

// Input ------------------------------------------------------------------------------------------

bool ZUIScrollList::HandleInput(const ZUIInput& input) {
    switch (input.inputType) {
    case ZUIInputType::Began: HandleInputBegan(input); return false;
    case ZUIInputType::Moved: {
        ZUIControl::HandleInput(input);
        const bool r = HandleInputMoved(input);
        // `move` stays true until the touch ends, so the control is reset on each Moved input of
        // the drag, not just the first.
        if (move && resetCurrentControlWhenMove)
            if (ZUIControl* c = currentControl.Get()) c->Reset();
        return r;
    }
    case ZUIInputType::Ended:
        ZUIControl::HandleInput(input);
        HandleInputEnded(input);
        return false;
    default: return true;
    }
}

bool ZUIScrollList::HandleInputBegan(const ZUIInput& input) {
    if (!PtInControl(input.position)) return false;
    bool taken = false;
    for (ZUIControl* c : GetZUIControlONListObjs(false)) {
        // HandleInput is called before `taken` is tested, so later controls get the touch as well,
        // but only the first to accept it becomes currentControl.
        if (c->HandleInput(input) && !taken) {
            currentControl = c;
            taken = true;
        }
    }
    fingerId = input.fingerId;
    fingerPosition = input.position;
    touch = true;
    move = false;
    // Stops a glide that is still running: Update does nothing but smoothing while `scroll` is
    // false.
    scroll = false;
    PostEvent(this, CommandDown, 0, 0, input);
    return false;
}

bool ZUIScrollList::HandleInputMoved(const ZUIInput& input) {
    if (fingerId == -1 || input.fingerId != fingerId) return false;
    if (!move) {
        // Applies only until the drag starts; after that the finger may leave the list and still
        // scroll it.
        if (!PtInControl(input.position)) return false;
        const float travel = arrangement == Arrangement::Horizontal ? std::abs(input.position.x - fingerPosition.x)
                                                                    : std::abs(input.position.y - fingerPosition.y);
        // Travel counts along the list's axis only and must exceed the threshold: with 10, a
        // travel of 10 does nothing and 11 starts the drag. fingerPosition still holds the
        // starting point, so the first scroll step covers the full 11.
        move = travel > threshold;
        if (!move) {
            PostEvent(this, CommandMove, 0, 0, input);
            return true;
        }
    }
    BaseScrollListTo(InputToScrollDelta(input.position, fingerPosition));
    scroll = true;
    fingerPosition = input.position;
    PostEvent(this, CommandMove, 0, 0, input);
    return true;
}

// Leaves `scroll` and scrollDelta alone; with `touch` cleared, the next Update turns them into a
// glide.
bool ZUIScrollList::HandleInputEnded(const ZUIInput& input) {
    fingerId = -1;
    fingerPosition = engine::Vector2(0);
    touch = false;
    move = false;
    PostEvent(this, CommandUp, 0, 0, input);
    return false;
}

// Lifecycle --------------------------------------------------------------------------------------

void ZUIScrollList::Awake() {
    // Items are laid out in the mover's local space, so it starts at the list's origin with a
    // scale of 1; layout coordinates then equal the list's own at scrollPos 0.
    engine::GameObject* m = engine::GameObject::Create("Mover");
    m->transform->SetParent(transform, false);
    m->transform->SetLocalPosition(engine::Vector3(0));
    m->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    m->transform->SetLocalScale(engine::Vector3(1));
    m->AddComponent<ZUIControl>();
    mover = m;
}

void ZUIScrollList::Start() {
    std::vector<ZUIControl*> controls;
    for (auto& h : sencesControls)
        if (ZUIControl* c = h.Get()) controls.push_back(c);
    AddRange(controls);
    scrollInertia = 0;
    scrollDelta = 0;
    BaseScrollListTo(0);
    // Without this the first Update would take the whole time since startup as its time step.
    lastTime = static_cast<float>(engine::Time::RealTimeSinceStartup());
}

void ZUIScrollList::Update() {
    const float now = static_cast<float>(engine::Time::RealTimeSinceStartup());
    timeDelta = now - lastTime;
    // Refreshed before the early return below, so the first step of a glide does not include the
    // time spent dragging.
    lastTime = now;
    if (!scroll || touch) {
        // Low-pass filter with a factor of 0.0166 / 0.03, about 0.55: for a steady scrollDelta of
        // 0.1 the value goes 0, 0.055, 0.080 and on towards 0.1.
        scrollInertia = scrollInertia + (scrollDelta - scrollInertia) * lowPassFilterFactor;
        return;
    }
    // Fading and rebound are given per 0.166 seconds. A frame of 0.0166 makes this 0.1:
    // scrollDelta loses 4 percent, and a scrollPos of 1.2 returns to 1.18.
    const float a = timeDelta / 0.166f;
    scrollDelta += scrollDelta * (-scrollDecelCoef) * a;
    if (scrollPos < 0) {
        scrollPos -= scrollPos * reboundSpeed * a;
        scrollDelta *= Clamp01(scrollPos / scrollMax + 1);
    } else if (scrollPos > 1) {
        scrollPos -= (scrollPos - 1) * reboundSpeed * a;
        scrollDelta *= Clamp01(1 - (scrollPos - 1) / scrollMax);
    }
    // The rebound only approaches 0 from below, so a tiny negative rest is snapped to 0; otherwise
    // the test that ends the scroll could not pass. At the other end the 1.001 limit does that
    // job.
    if (std::abs(scrollDelta) < 0.0001f) {
        scrollDelta = 0;
        if (scrollPos > -0.0001f && scrollPos < 0.0001f) scrollPos = Clamp01(scrollPos);
    }
    BaseScrollListTo(scrollPos + scrollDelta);
    if (scrollPos >= 0 && scrollPos <= 1.001f && scrollDelta == 0) scroll = false;
}

// Grid -------------------------------------------------------------------------------------------

bool ZUIGrid::SortByName(const engine::Transform* a, const engine::Transform* b) {
    // Plain string order, so "item10" comes before "item2".
    return a->game_object->name < b->game_object->name;
}

void ZUIGrid::Reposition() {
    // A copy, so sorting changes the cells but not the order of the children in the hierarchy.
    std::vector<engine::Transform*> children = transform->Children();
    if (sorted) std::stable_sort(children.begin(), children.end(), SortByName);
    int x = 0, y = 0;
    for (engine::Transform* t : children) {
        // Skipped children use up no cell; the next one closes the gap.
        if (hideInactive && !t->game_object->ActiveSelf()) continue;
        // `x` counts within a line and `y` counts lines. With three per line and cells of 200, the
        // sixth child has x 2 and y 1: (400, -200) when horizontal, (200, -400) when vertical.
        t->SetLocalPosition(arrangement == Arrangement::Horizontal
                                ? engine::Vector3(x * cellWidth, -y * cellHeight, 0)
                                : engine::Vector3(y * cellWidth, -x * cellHeight, 0));
        // A maxPerLine of 0 or less gives a single line without end.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
}

// repositionNow is a one-shot request: set it to have the grid laid out once in the next Update.
void ZUIGrid::Update() {
    if (!repositionNow) return;
    repositionNow = false;
    Reposition();
}
