#pragma once
// Sliders: a value from 0 to 1 set by touching or dragging along the control, shown by a fill
// sprite revealed through a clip rectangle the slider makes (centred on the track's start edge,
// so a clip extent of 2 x length x v reveals the first fraction v) and by a thumb at the fill's
// end. ZUISliderXX also keeps dragging on stationary touches.
#include "ui/ZUIControl.h"
#include "ui/ZUIRect.h"

class ZUIMeshSprite;

class ZUISlider : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUISlider, ZUIControlImpl)
public:
    enum class Direction : int { Horizontal = 0, Vertical = 1 };
    static inline int OnSliderChange = 1;

    bool updateForever = false;
    engine::Handle<engine::Transform> foreground;
    engine::Handle<engine::Transform> thumb;
    Direction direction = Direction::Horizontal;
    float rawValue = 1;
    float mStepValue = -1;
    engine::Handle<ZUIControl> thumbControl;
    engine::Handle<ZUIMeshSprite> mSprite;
    engine::Handle<ZUIRect> showClip;
    int fingerId = -1;

    float sliderValue() const { return mStepValue; }
    // Forced, without event.
    void SetSliderValue(float v) { Set(v, true, false); }
    bool UpdateForever() const { return updateForever; }
    void SetUpdateForever(bool v);

    // Unless forced, an unchanged value is neither redrawn nor posted.
    void Set(float value, bool forceUpdate, bool postEvent);
    // A touch point in UI world units to a value, applied with an event.
    void UpdateDrag(const engine::Vector3& point);
    bool HandleInput(const ZUIInput& input) override;

    void Awake() override;
    void Start() override;

protected:
    // Whether a stationary touch keeps the drag going.
    virtual bool DragsOnStationary() const { return false; }
    void ApplyClipAndThumb();
};

class ZUISliderXX : public ZUISlider {
    ENGINE_COMPONENT(ZUISliderXX, ZUISlider)
protected:
    bool DragsOnStationary() const override { return true; }
};

class ZUIScaleThumb;

// A slider that can carry a scale thumb (a thumb whose length stands for a proportion); with one
// the fill and the thumb stay inside the track and every value change is posted on the next
// frame. Its clip is made when it starts and is the fill sprite's show clip.
class ZUISliderEx : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUISliderEx, ZUIControlImpl)
public:
    using Direction = ZUISlider::Direction;

    engine::Handle<engine::Transform> foreground;
    engine::Handle<engine::Transform> thumb;
    Direction direction = Direction::Horizontal;
    float rawValue = 1;
    float _rawValue = 1;
    float mStepValue = -1;
    engine::Handle<ZUIControl> thumbControl;
    engine::Handle<ZUIMeshSprite> mSprite;
    engine::Handle<ZUIRect> showClip;
    engine::Handle<ZUIScaleThumb> thumbRect;
    int fingerId = -1;

    Direction sliderDirection() const { return direction; }
    void SetSliderDirection(Direction d) { direction = d; }
    float sliderValue() const { return mStepValue; }
    // Without event.
    void SetSliderValue(float v);

    // Never forced: an unchanged value is neither redrawn nor posted.
    void Set(float value, bool postEvent);
    // Always applied; keeps the thumb's centre from half its size to the track's end less that.
    void Set(float value, ZUIScaleThumb* scaleThumb, bool postEvent);
    void UpdateDrag(const engine::Vector3& point);
    bool HandleInput(const ZUIInput& input) override;

    void Start() override;
    void Update() override;

private:
    void ApplyClipAndThumb();
};
