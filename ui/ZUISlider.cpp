/*
 * Sets a 0 to 1 value from touches or calls and shows it by resizing a clip rectangle over the
 * fill and moving the thumb to the fill's end. Touches pass through HandleInput and FollowFinger
 * to UpdateDrag, which turns the point into a fraction for Set; Set clamps it, sizes the clip,
 * calls ApplyClipAndThumb and may post the change. The clip object must exist before a value can
 * be drawn: ZUISlider makes it in Awake and draws first in Start, while ZUISliderEx does both in
 * Start and also checks rawValue on each Update.
 */
#include "ui/ZUISlider.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIScaleThumb.h"

ENGINE_DEFINE_COMPONENT(ZUISlider) {
    b.Field("updateForever", &ZUISlider::updateForever);
    b.Field("foreground", &ZUISlider::foreground);
    b.Field("thumb", &ZUISlider::thumb);
    b.Field("direction", &ZUISlider::direction);
    b.Field("rawValue", &ZUISlider::rawValue);
}
ENGINE_DEFINE_COMPONENT(ZUISliderXX) {}

namespace {
float Axis(const engine::Vector3& v, ZUISlider::Direction d) { return d == ZUISlider::Direction::Horizontal ? v.x : v.y; }
float Axis(const engine::Vector2& v, ZUISlider::Direction d) { return d == ZUISlider::Direction::Horizontal ? v.x : v.y; }
} // namespace

// The clip sits on the track's start edge with twice the track's extent, which is what Set gives
// for a value of 1. It is added to the sprite's otherClips, and the sprite is then forced to
// update. Foreground and thumb are both optional.
void ZUISlider::Awake() {
    ZUIControlImpl::Awake();
    engine::GameObject* g = engine::GameObject::Create("ShowClip");
    g->transform->SetParent(transform, false);
    g->transform->SetLocalPosition(direction == Direction::Horizontal ? engine::Vector3(-size.x / 2, 0, 0)
                                                                      : engine::Vector3(0, -size.y / 2, 0));
    ZUIRect* clip = g->AddComponent<ZUIRect>();
    clip->updateForever = updateForever;
    clip->SetSize({2 * size.x, 2 * size.y});
    showClip = clip;
    if (engine::Transform* fg = foreground.Get()) {
        mSprite = fg->game_object->GetComponent<ZUIMeshSprite>();
        if (ZUIMeshSprite* s = mSprite.Get()) {
            s->otherClips.emplace_back(clip);
            s->ForceUpdate();
        }
    }
    if (engine::Transform* t = thumb.Get()) thumbControl = t->game_object->GetComponent<ZUIControl>();
}

// Awake leaves the clip at full extent; this shrinks it to the loaded rawValue and places the
// thumb without telling listeners.
void ZUISlider::Start() { Set(rawValue, true, false); }

// The field is kept as well as the clip's copy because Awake reads it, so a call made before the
// clip exists still takes effect.
void ZUISlider::SetUpdateForever(bool v) {
    updateForever = v;
    if (ZUIRect* clip = showClip.Get()) clip->updateForever = v;
}

// Call this after the clip has its new size, since the thumb's place is computed from the clip.
// Only the coordinate along the track changes; the thumb keeps its offset on the other axes.
void ZUISlider::ApplyClipAndThumb() {
    ZUIRect* clip = showClip.Get();
    if (!clip) return;
    if (ZUIMeshSprite* s = mSprite.Get()) s->ForceUpdate();
    if (engine::Transform* t = thumb.Get()) {
        // The end of the fill: the clip's start-edge position plus half its extent.
        engine::Vector3 p = t->LocalPosition();
        const float end = Axis(clip->transform->LocalPosition(), direction) + Axis(clip->Size(), direction) / 2;
        (direction == Direction::Horizontal ? p.x : p.y) = end;
        t->SetLocalPosition(p);
    }
}

void ZUISlider::Set(float value, bool forceUpdate, bool postEvent) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    // Stored before the early return, so a rawValue written out of range is clamped even when
    // nothing is redrawn. mStepValue holds the last applied value and starts at -1, which no
    // clamped value equals, so the first call gets through.
    rawValue = v;
    if (!forceUpdate && mStepValue == v) return;
    mStepValue = v;
    // The clip is centred on the start edge, so half of it lies off the track. With a width of 200
    // and v = 0.25 it is 100 wide around x = -100, covers the track from -100 to -50, and the
    // thumb goes to -50.
    if (ZUIRect* clip = showClip.Get())
        clip->SetSize(direction == Direction::Horizontal ? engine::Vector2(2 * size.x * v, 2 * size.y)
                                                         : engine::Vector2(2 * size.x, 2 * size.y * v));
    ApplyClipAndThumb();
    if (postEvent) PostEvent(this, OnSliderChange, rawValue, 0, {});
}

void ZUISlider::UpdateDrag(const engine::Vector3& point) {
    const engine::Vector3 local(transform->WorldToLocalMatrix() * engine::Vector4(point, 1.0f));
    // Local 0 is the middle of the track, hence the added half: with a width of 200, local x = 50
    // gives 0.75. Points past the ends give values outside 0 to 1, which Set clamps.
    const float v = direction == Direction::Horizontal ? local.x / size.x + 0.5f : local.y / size.y + 0.5f;
    Set(v, false, true);
}

namespace {

// Both sliders follow one finger from a press inside them, passing every record on to their thumb.
template <class Slider>
bool FollowFinger(Slider& slider, const ZUIInput& input, bool drags_on_stationary) {
    const engine::Vector3 point(input.position, 0);
    if (input.inputType == ZUIInputType::Began) {
        // The press alone is tested against the control's area; once the finger is held, a drag
        // may leave it and the value stays at the nearer end.
        if (!slider.PtInControl(input.position)) return false;
        slider.UpdateDrag(point);
        slider.fingerId = input.fingerId;
        if (ZUIControl* t = slider.thumbControl.Get()) t->HandleInput(input);
        return false;
    }
    if (slider.fingerId == -1 || input.fingerId != slider.fingerId) return false;
    if (input.inputType == ZUIInputType::Moved ||
        (input.inputType == ZUIInputType::Stationary && drags_on_stationary)) {
        slider.UpdateDrag(point);
        if (ZUIControl* t = slider.thumbControl.Get()) t->HandleInput(input);
        return true;
    }
    // Any other record of the held finger ends the drag, including a stationary one when
    // drags_on_stationary is false. The thumb still receives it.
    if (ZUIControl* t = slider.thumbControl.Get()) t->HandleInput(input);
    slider.fingerId = -1;
    return false;
}

} // namespace

bool ZUISlider::HandleInput(const ZUIInput& input) { return FollowFinger(*this, input, DragsOnStationary()); }

// Slider with scale thumb ---------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(ZUISliderEx) {
    b.Field("foreground", &ZUISliderEx::foreground);
    b.Field("thumb", &ZUISliderEx::thumb);
    b.Field("direction", &ZUISliderEx::direction);
    b.Field("rawValue", &ZUISliderEx::rawValue);
}

void ZUISliderEx::Start() {
    engine::GameObject* g = engine::GameObject::Create("ShowClip");
    g->transform->SetParent(transform, false);
    g->transform->SetLocalPosition(direction == Direction::Horizontal ? engine::Vector3(-size.x / 2, 0, 0)
                                                                      : engine::Vector3(0, -size.y / 2, 0));
    ZUIRect* clip = g->AddComponent<ZUIRect>();
    clip->SetSize({2 * size.x, 2 * size.y});
    showClip = clip;
    if (engine::Transform* fg = foreground.Get()) {
        mSprite = fg->game_object->GetComponent<ZUIMeshSprite>();
        if (ZUIMeshSprite* s = mSprite.Get()) {
            s->m_showClipObj = g;
            s->ForceUpdate();
        }
    }
    if (engine::Transform* t = thumb.Get()) {
        thumbControl = t->game_object->GetComponent<ZUIControl>();
        thumbRect = t->game_object->GetComponent<ZUIScaleThumb>();
        // Matching the two here keeps the first Update from posting a starting value that is
        // already in range.
        _rawValue = rawValue;
        if (ZUIScaleThumb* st = thumbRect.Get()) {
            st->initThumbData();
            Set(rawValue, st, false);
        }
    }
}

// Catches rawValue changes made since the last check, including direct writes to the field, and
// applies them with an event. Without a scale thumb nothing is polled.
void ZUISliderEx::Update() {
    ZUIScaleThumb* st = thumbRect.Get();
    if (!st || _rawValue == rawValue) return;
    _rawValue = rawValue;
    Set(rawValue, st, true);
}

void ZUISliderEx::SetSliderValue(float v) {
    if (ZUIScaleThumb* st = thumbRect.Get()) Set(v, st, false);
    else Set(v, false);
}

void ZUISliderEx::ApplyClipAndThumb() {
    ZUIRect* clip = showClip.Get();
    if (!clip) return;
    if (ZUIMeshSprite* s = mSprite.Get()) s->ForceUpdate();
    if (engine::Transform* t = thumb.Get()) {
        engine::Vector3 p = t->LocalPosition();
        const float end = Axis(clip->transform->LocalPosition(), direction) + Axis(clip->Size(), direction) / 2;
        (direction == Direction::Horizontal ? p.x : p.y) = end;
        t->SetLocalPosition(p);
    }
}

void ZUISliderEx::Set(float value, bool postEvent) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    rawValue = v;
    if (mStepValue == v) return;
    mStepValue = v;
    if (ZUIRect* clip = showClip.Get())
        clip->SetSize(direction == Direction::Horizontal ? engine::Vector2(2 * size.x * v, 2 * size.y)
                                                         : engine::Vector2(2 * size.x, 2 * size.y * v));
    ApplyClipAndThumb();
    if (postEvent) PostEvent(this, ZUISlider::OnSliderChange, rawValue, 0, {});
}

void ZUISliderEx::Set(float value, ZUIScaleThumb* scaleThumb, bool postEvent) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    rawValue = v;
    mStepValue = v;
    if (ZUIRect* clip = showClip.Get()) {
        const float S = Axis(size, direction), T = scaleThumb ? Axis(scaleThumb->Size(), direction) : 0.0f;
        // The clip's half length is where the thumb's centre lands. With S = 200 and T = 40, v = 0
        // gives L = 40 and a centre at -80, v = 1 gives L = 360 and a centre at 80, so the thumb
        // never passes the track's ends. The inner max keeps the upper bound from falling below T
        // when the thumb is longer than the track, as std::clamp needs ordered bounds.
        const float L = std::clamp(((S - T) * v + T / 2) * 2, T, std::max(T, 2 * S - T));
        engine::Vector2 c = clip->Size();
        (direction == Direction::Horizontal ? c.x : c.y) = L;
        clip->SetSize(c);
    }
    ApplyClipAndThumb();
    if (postEvent) PostEvent(this, ZUISlider::OnSliderChange, rawValue, 0, {});
}

void ZUISliderEx::UpdateDrag(const engine::Vector3& point) {
    const engine::Vector3 local(transform->WorldToLocalMatrix() * engine::Vector4(point, 1.0f));
    const float S = Axis(size, direction), a = Axis(local, direction);
    ZUIScaleThumb* st = thumbRect.Get();
    if (!st) {
        Set(a / S + 0.5f, true);
        return;
    }
    // Measured from the thumb centre's first position in the slider's own space; a thumb as long
    // as the track leaves no room to move.
    const float T = Axis(st->Size(), direction);
    // Inverse of the length computed in Set: with S = 200 and T = 40, a touch at local 0 gives (0
    // + 80) / 160 = 0.5.
    const float v = S - T > 0 ? (a - (-S / 2 + T / 2)) / (S - T) : 0.0f;
    Set(v, st, true);
}

bool ZUISliderEx::HandleInput(const ZUIInput& input) { return FollowFinger(*this, input, false); }
