#pragma once
// The thumb of a ZUISliderEx whose length stands for a proportion, as a scroll bar's thumb stands
// for the visible part of a list: a start cap, a stretchable middle and an end cap along the
// slider's axis. `factor` stretches the middle over that fraction of the track the caps and gaps
// leave free; the assembly stays centred on the thumb object and publishes its size. Every
// rebuild starts from the layout saved at initialisation, so rebuilds never accumulate.
#include "ui/ZUINeedUpdateBase.h"
#include "ui/ZUIRect.h"
#include "ui/ZUISlider.h"

class ZUIScaleThumb : public ZUINeedUpdateBase {
    ENGINE_COMPONENT(ZUIScaleThumb, ZUINeedUpdateBase)
public:
    engine::Handle<engine::GameObject> lThumb, mThumb, rThumb;
    engine::Handle<ZUISliderEx> tNSlider;
    engine::Handle<ZUIRect> lSize, mSize, rSize;
    float factor = 0;
    float realFactor = 0;
    float space = 0;
    float tempSpace = 0;
    float drift = 0;
    float sliderWidth = 0, sliderHeight = 0;
    float rectx = 0, recty = 0;
    ZUISlider::Direction direction = ZUISlider::Direction::Horizontal;
    engine::Vector3 lpos{0}, mpos{0}, mscale{1}, rpos{0};
    engine::Vector3 temLpos{0}, temMpos{0}, temMscale{1}, temRpos{0};
    engine::Vector2 sliderRect{0};
    engine::Vector2 size{0};
    engine::Rect rectWorld{};

    const engine::Vector2& Size() const { return size; }
    void SetSize(const engine::Vector2& v);
    float RealFactor() const { return realFactor; }
    void SetRealFactor(float v) { realFactor = v; }
    float TempSpace() const { return tempSpace; }
    void SetTempSpace(float v) { tempSpace = v; }

    void initThumbData();
    void UpdataThumbShape(float f);
    void AllSliderExists(float f);
    void LeftThumbExists(float f);
    void RightThumbExists(float f);
    void OnlyMidThumbExists(float f);
    void DataFallBack(bool flag);
    void UpdateRect();
    engine::Rect GetRectLocal(const engine::Transform& x) const;
    static engine::Rect RectIntersect(const engine::Rect& a, const engine::Rect& b) { return ZUIRect::RectIntersect(a, b); }

    void Awake() override;
    void Update() override;

private:
    int A() const { return direction == ZUISlider::Direction::Horizontal ? 0 : 1; }
    int C() const { return 1 - A(); }
    float Track() const { return A() == 0 ? sliderWidth : sliderHeight; }
    static float Along(const engine::Handle<ZUIRect>& r, int axis) { return r ? r->Size()[axis] : 0.0f; }
    // The middle's stretch for a free length; a middle of no size does not stretch.
    float Stretch(float freeLength, float f) const;
    void ApplyPositions();
};
