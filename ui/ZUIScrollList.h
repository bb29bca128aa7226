#pragma once
// ZUIScrollList: item controls lined up in one row or column inside a carrier ("Mover") that the
// finger scrolls. The scroll state is one normalised number, 0 at the first item and 1 at the
// end of the content, outside 0..1 while over-scrolled. Items keep working as controls: a touch
// that begins on the list is offered to them first. No culling: items outside stay drawn.
//
// ZUIGrid: places its child objects on fixed cells, row by row or column by column.
#include <vector>

#include "ui/ZUIControl.h"

class ZUIScrollListObject : public engine::Component {
    ENGINE_COMPONENT(ZUIScrollListObject, engine::Component)
public:
    engine::Bounds borader{};

    // Recomputed on every read.
    const engine::Bounds& Borader() {
        RecalculateBorader();
        return borader;
    }
    void SetBorader(const engine::Bounds& b) { borader = b; }
    // The bounds of the item's controls relative to the item itself.
    virtual void RecalculateBorader();

    void Awake() override { RecalculateBorader(); }
};

enum class ZUIArrangement { Horizontal = 0, Vertical = 1 };

class ZUIScrollList : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIScrollList, ZUIControlImpl)
public:
    using Arrangement = ZUIArrangement;
    static constexpr int CommandDown = 0;
    static constexpr int CommandMove = 1;
    static constexpr int CommandUp = 2;

    static constexpr float reboundSpeed = 1.0f;
    static constexpr float overscrollAllowance = 0.5f;
    static constexpr float scrollDecelCoef = 0.4f;
    static constexpr float lowPassKernelWidthInSeconds = 0.03f;
    static constexpr float scrollDeltaUpdateInterval = 0.0166f;
    static constexpr float lowPassFilterFactor = scrollDeltaUpdateInterval / lowPassKernelWidthInSeconds;

    Arrangement arrangement = Arrangement::Horizontal;
    float spacing = 0;
    float threshold = 0;
    std::vector<engine::Handle<ZUIControl>> sencesControls;
    engine::Handle<engine::GameObject> mover;
    std::vector<engine::Handle<ZUIScrollListObject>> list;
    bool resetCurrentControlWhenMove = false;
    engine::Handle<ZUIControl> currentControl;

    int fingerId = -1;
    engine::Vector2 fingerPosition{0};
    bool touch = false;
    bool move = false;
    bool scroll = false;

    float contentExtents = 0;
    float scrollPos = 0;
    float scrollDelta = 0;
    float scrollMax = 0;
    float scrollInertia = 0;
    float lastTime = 0;
    float timeDelta = 0;

    void Add(ZUIControl* control);
    void AddRange(const std::vector<ZUIControl*>& controls);
    void Insert(int position, ZUIControl* control);
    void InsertRange(int position, const std::vector<ZUIControl*>& controls);
    void Insert(int position, ZUIScrollListObject* item);
    void InsertRange(int position, const std::vector<ZUIScrollListObject*>& items);
    void Remove(int position, bool deleteObj);
    void Remove(ZUIControl* control, bool deleteObj);
    void Clear(bool deleteObj);
    void ScrollListTo(float pos);
    void PointerReleased();
    void PositionItems();
    void UpdateContentExtents(float change);
    std::vector<ZUIControl*> GetZUIControlONListObjs(bool includeInactive) const;
    static ZUIScrollListObject* ControlToZUIScrollListObject(ZUIControl* control);

    bool HandleInput(const ZUIInput& input) override;

    void BaseInsert(int position, ZUIScrollListObject* item);
    void BaseScrollListTo(float pos);
    float InputToScrollDelta(const engine::Vector2& now, const engine::Vector2& prev);
    void PositionHorizontally(bool updateExtents);
    void PositionVertically(bool updateExtents);
    bool HandleInputBegan(const ZUIInput& input);
    bool HandleInputMoved(const ZUIInput& input);
    bool HandleInputEnded(const ZUIInput& input);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float View() const { return arrangement == Arrangement::Horizontal ? size.x : size.y; }
};

class ZUIGrid : public engine::Component {
    ENGINE_COMPONENT(ZUIGrid, engine::Component)
public:
    using Arrangement = ZUIArrangement;

    Arrangement arrangement = Arrangement::Horizontal;
    int maxPerLine = 0;
    float cellWidth = 200;
    float cellHeight = 200;
    bool repositionNow = false;
    bool sorted = false;
    bool hideInactive = true;

    void Reposition();
    static bool SortByName(const engine::Transform* a, const engine::Transform* b);

    void Start() override { Reposition(); }
    void Update() override;
};
