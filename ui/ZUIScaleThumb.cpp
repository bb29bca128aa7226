/*
 * Builds a slider thumb from up to three objects and publishes its size and world rectangle
 * whenever `factor` changes. initThumbData has to run first: it reads the slider and the part
 * sizes, lays the parts out unstretched and saves that layout. From then on Update watches
 * `factor`; on a change it restores the saved layout, lets UpdataThumbShape pick a builder for the
 * parts that are alive, and hands the slider its value again. The builders end in SetSize, which
 * refreshes the rectangle.
 */
#include "ui/ZUIScaleThumb.h"

#include <algorithm>

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(ZUIScaleThumb) {
    b.Field("lThumb", &ZUIScaleThumb::lThumb);
    b.Field("mThumb", &ZUIScaleThumb::mThumb);
    b.Field("rThumb", &ZUIScaleThumb::rThumb);
    b.Field("tNSlider", &ZUIScaleThumb::tNSlider);
    b.Field("factor", &ZUIScaleThumb::factor);
    b.Field("space", &ZUIScaleThumb::space);
}

// An equal size returns early, so a thumb that has only moved gets its rectangle refreshed through
// the update flag in Update, not from here.
void ZUIScaleThumb::SetSize(const engine::Vector2& v) {
    if (size == v) return;
    size = v;
    UpdateRect();
}

void ZUIScaleThumb::Awake() {
    ZUINeedUpdateBase::Awake();
    UpdateRect();
}

// The order matters: the direction comes first because A() depends on it, the middle next because
// the caps are placed from mpos and its length, and the slider's size before the shape because
// Track() reads it.
void ZUIScaleThumb::initThumbData() {
    realFactor = std::clamp(factor, 0.0f, 1.0f);
    space = std::max(0.0f, space);
    tempSpace = space;
    if (ZUISliderEx* s = tNSlider.Get()) direction = s->direction;
    const int a = A();
    if (engine::GameObject* m = mThumb.Get()) {
        mSize = m->GetComponent<ZUIRect>();
        mpos = engine::Vector3(0, 0, m->transform->LocalPosition().z);
        m->transform->SetLocalPosition(mpos);
        mscale = m->transform->LocalScale();
        temMpos = mpos;
        temMscale = mscale;
    }
    const float M = Along(mSize, a);
    if (engine::GameObject* l = lThumb.Get()) {
        lSize = l->GetComponent<ZUIRect>();
        lpos = engine::Vector3(0);
        // The cap's centre for an unstretched middle: with a middle of 20, a gap of 2 and a cap of
        // 10 it lies at 0 - 10 - 2 - 5 = -17.
        lpos[a] = mpos[a] - M / 2 - space - Along(lSize, a) / 2;
        l->transform->SetLocalPosition(lpos);
        temLpos = lpos;
    }
    if (engine::GameObject* r = rThumb.Get()) {
        rSize = r->GetComponent<ZUIRect>();
        rpos = engine::Vector3(0);
        rpos[a] = mpos[a] + M / 2 + space + Along(rSize, a) / 2;
        r->transform->SetLocalPosition(rpos);
        temRpos = rpos;
    }
    if (ZUISliderEx* s = tNSlider.Get()) {
        sliderWidth = s->size.x;
        sliderHeight = s->size.y;
        sliderRect = s->size;
    }
    UpdataThumbShape(realFactor);
}

void ZUIScaleThumb::UpdataThumbShape(float f) {
    const bool l = lThumb.IsAlive(), m = mThumb.IsAlive(), r = rThumb.IsAlive();
    // Without a living middle no branch matches, and the parts, `size` and rectangle stay as they
    // are.
    if (l && m && r) AllSliderExists(f);
    else if (l && m) LeftThumbExists(f);
    else if (r && m) RightThumbExists(f);
    else if (m && !l && !r) OnlyMidThumbExists(f);
}

// With a track of 200, two caps of 10, gaps of 2 and a middle of 20, the free length is 176; a
// factor of 0.5 gives 176 * 0.5 / 20 = 4.4, a middle 88 long.
float ZUIScaleThumb::Stretch(float freeLength, float f) const {
    const float M = Along(mSize, A());
    return M > 0 ? freeLength * f / M : 0.0f;
}

void ZUIScaleThumb::ApplyPositions() {
    if (engine::GameObject* m = mThumb.Get()) {
        m->transform->SetLocalPosition(mpos);
        m->transform->SetLocalScale(mscale);
    }
    if (engine::GameObject* l = lThumb.Get()) l->transform->SetLocalPosition(lpos);
    if (engine::GameObject* r = rThumb.Get()) r->transform->SetLocalPosition(rpos);
}

// Shifts lpos, mpos and rpos by increments, so they must hold the saved layout on entry; a second
// call without DataFallBack would add the shifts twice.
void ZUIScaleThumb::AllSliderExists(float f) {
    const int a = A(), c = C();
    const float L = Along(lSize, a), M = Along(mSize, a), R = Along(rSize, a);
    const float s = Stretch(Track() - L - R - 2 * space, f);
    mscale[a] = s;
    drift = (R - L) / 2;
    // The saved cap positions were laid out with tempSpace; this corrects them when `space` has
    // changed since then.
    lpos[a] += tempSpace - space;
    rpos[a] -= tempSpace - space;
    // Negative once the middle grows: for a length of 20 and a stretch of 4.4 it is -34, which
    // takes a left cap from -17 to -51, just outside the middle's new half length of 44 plus the
    // gap.
    const float h = s < 1 ? M * (1 - s) / 2 : -M * (s - 1) / 2; // towards the middle
    lpos[a] += h;
    rpos[a] -= h;
    // Unequal caps put the centre of the whole off the origin by (R - L) / 2; moving the three
    // parts back by that much centres the assembly.
    mpos[a] -= drift;
    lpos[a] -= drift;
    rpos[a] -= drift;
    ApplyPositions();
    const float along = M * s + L + R + 2 * space;
    const float across = std::max({Along(lSize, c), Along(mSize, c), Along(rSize, c)});
    rectx = a == 0 ? along : across;
    recty = a == 0 ? across : along;
    SetSize({rectx, recty});
}

void ZUIScaleThumb::LeftThumbExists(float f) {
    const int a = A(), c = C();
    const float L = Along(lSize, a), M = Along(mSize, a);
    const float s = Stretch(Track() - L - space, f);
    mscale[a] = s;
    lpos[a] += s < 1 ? M * (1 - s) / 2 : -M * (s - 1) / 2;
    const float along = M * s + L + space;
    const float across = std::max(Along(lSize, c), Along(mSize, c));
    // Half of the cap plus the gap. The assembly reaches further to the cap's side, so both parts
    // move the other way by this amount.
    drift = (along - M * s) / 2;
    lpos[a] += drift;
    mpos[a] += drift;
    ApplyPositions();
    rectx = a == 0 ? along : across;
    recty = a == 0 ? across : along;
    SetSize({rectx, recty});
}

void ZUIScaleThumb::RightThumbExists(float f) {
    const int a = A(), c = C();
    const float R = Along(rSize, a), M = Along(mSize, a);
    const float s = Stretch(Track() - R - space, f);
    mscale[a] = s;
    rpos[a] -= s < 1 ? M * (1 - s) / 2 : -M * (s - 1) / 2;
    const float along = M * s + R + space;
    const float across = std::max(Along(rSize, c), Along(mSize, c));
    // Mirror image of the left case: the cap lies on the positive side, so both parts move in the
    // negative direction.
    drift = (R + space) / 2;
    rpos[a] -= drift;
    mpos[a] -= drift;
    ApplyPositions();
    rectx = a == 0 ? along : across;
    recty = a == 0 ? across : along;
    SetSize({rectx, recty});
}

// A lone middle stretches evenly about its centre, so only its scale changes and no position has
// to be applied.
void ZUIScaleThumb::OnlyMidThumbExists(float f) {
    const int a = A(), c = C();
    const float M = Along(mSize, a);
    const float s = Stretch(Track(), f);
    mscale[a] = s;
    if (engine::GameObject* m = mThumb.Get()) m->transform->SetLocalScale(mscale);
    const float along = M * s, across = Along(mSize, c);
    rectx = a == 0 ? along : across;
    recty = a == 0 ? across : along;
    SetSize({rectx, recty});
}

// With `flag` false the current stretch survives and only the positions and track size return to
// their saved values.
void ZUIScaleThumb::DataFallBack(bool flag) {
    sliderWidth = sliderRect.x;
    sliderHeight = sliderRect.y;
    lpos = temLpos;
    mpos = temMpos;
    rpos = temRpos;
    if (flag) mscale = temMscale;
}

void ZUIScaleThumb::UpdateRect() {
    const engine::Matrix4x4 m = transform->LocalToWorldMatrix();
    const engine::Vector3 p0(m * engine::Vector4(-size.x / 2, size.y / 2, 0, 1));
    const engine::Vector3 p1(m * engine::Vector4(size.x / 2, -size.y / 2, 0, 1));
    // Taking the minimum and maximum keeps the rectangle ordered when a negative scale or a half
    // turn swaps the two corners.
    rectWorld = engine::Rect::MinMax(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x),
                                     std::max(p0.y, p1.y));
}

engine::Rect ZUIScaleThumb::GetRectLocal(const engine::Transform& x) const {
    const engine::Matrix4x4 m = x.WorldToLocalMatrix();
    const engine::Vector3 a(m * engine::Vector4(rectWorld.XMin(), rectWorld.YMin(), 0, 1));
    const engine::Vector3 b(m * engine::Vector4(rectWorld.XMax(), rectWorld.YMax(), 0, 1));
    return engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void ZUIScaleThumb::Update() {
    factor = std::clamp(factor, 0.0f, 1.0f);
    if (factor != realFactor) {
        realFactor = factor;
        DataFallBack(true);
        UpdataThumbShape(realFactor);
        // Comes after the rebuild, so `size` already holds the new length when the slider gets its
        // unchanged rawValue again.
        if (ZUISliderEx* s = tNSlider.Get()) s->Set(s->rawValue, this, false);
    }
    if (NeedUpdate()) {
        SetNeedUpdate(false);
        UpdateRect();
    }
}
