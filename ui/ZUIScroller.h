#pragma once
// Scrollers: a touch area that moves one content object in x and y with the finger, one to one
// inside the resting range and at a quarter speed beyond it; on release the content coasts and
// springs back into the range or, on an axis with page positions, glides to the nearest page,
// one further when flicked. Begin, move and end are posted as UI events.
//
// ZUIScroller is the kit's; ZUIScrollerEx adds page bookkeeping (cur_page, click detection),
// flipped page lists, a glide factor, an inertia switch, an input permission callback, a filter
// on move events while settling and named notices to the content.
#include <functional>
#include <vector>

#include "ui/ZUIControl.h"

class ZUIScrollerBase : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIScrollerBase, ZUIControlImpl)
public:
    static constexpr int CommandBegin = 1;
    static constexpr int CommandMove = 2;
    static constexpr int CommandEnd = 3;

    engine::Handle<engine::GameObject> scrollObject;
    float rangeXMin = 0, rangeXMax = 0, rangeYMin = 0, rangeYMax = 0;
    float borderXMin = 0, borderXMax = 0, borderYMin = 0, borderYMax = 0;
    std::vector<float> pageX, pageY;
    float thresholdX = 3, thresholdY = 3;
    engine::Vector2 position{0};
    int fingerId = -1;
    engine::Vector2 fingerPosition{0};
    bool touch = false;
    bool move = false;
    bool scroll = false;
    engine::Vector2 lastPosition{0};
    engine::Vector2 moveSpeed{0};
    float pagePositionX = 0, pagePositionY = 0;
    engine::Vector2 eventPosition{0};

    bool HandleInput(const ZUIInput& input) override;
    void UpdateScroll(float deltaTime);
    virtual void StartScroll();
    virtual void ScrollObjectBegin();
    virtual void ScrollObjectMove();
    virtual void ScrollObjectEnd();

    void Update() override;

protected:
    // Differences of the family.
    virtual bool InputAllowed() const { return true; }
    virtual bool BeganResult() const { return false; }
    virtual bool RefuseTouch() const { return false; }
    // False when the release was fully handled (no settling).
    virtual bool ReleaseSettles() { return true; }
    virtual float PageGlide() const { return 1.5f; }
    virtual bool MoveFilter() const { return true; }
    virtual bool SkipFrame(float dt) const { return dt <= 0; }
    // The page index chosen at release on one axis.
    virtual int ChoosePage(const std::vector<float>& pages, float pos, float speed, bool yAxis);
    static int NearestPage(const std::vector<float>& pages, float pos);

private:
    bool Release(bool consumeIfDragging);
    // True while the axis still moves.
    bool SettleAxis(float& pos, float& speed, float target, bool paged, float rMin, float rMax, float bMin,
                    float bMax, float dt) const;
};

class ZUIScroller : public ZUIScrollerBase {
    ENGINE_COMPONENT(ZUIScroller, ZUIScrollerBase)
public:
    void ScrollObjectBegin() override;
    void Start() override;
};

class ZUIScrollerEx : public ZUIScrollerBase {
    ENGINE_COMPONENT(ZUIScrollerEx, ZUIScrollerBase)
public:
    using ScrollerEnabel = std::function<bool()>;

    bool scroll_flip_x = false, scroll_flip_y = false;
    bool is_inertance = true;
    float inertance_val = 20;
    int cur_page = 0;
    bool is_click = false;
    bool wait_scroll = false;
    std::function<void()> OnScrollClick;
    ScrollerEnabel OnScrollerEnabel;

    // Sets the speed and settles as if released.
    void SimScroll(float speedX, float speedY);
    void ScrollObjectBegin() override;
    void ScrollObjectMove() override;
    void ScrollObjectEnd() override;

protected:
    bool InputAllowed() const override { return !OnScrollerEnabel || OnScrollerEnabel(); }
    bool BeganResult() const override { return true; }
    bool RefuseTouch() const override { return wait_scroll && scroll; }
    bool ReleaseSettles() override;
    float PageGlide() const override { return inertance_val; }
    bool MoveFilter() const override;
    bool SkipFrame(float dt) const override { return dt < 0.0001f; }
    int ChoosePage(const std::vector<float>& pages, float pos, float speed, bool yAxis) override;
};
