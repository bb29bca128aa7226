#pragma once
// Controls: the components of the control tree below a root's control manager. Input descends
// the tree front to back until a control consumes it; events climb the parent chain to the
// control manager, which hands them to the handler.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/ZUIInput.h"

class ZUIControl;

// The five arguments of every UI event, as one record: the game's handler methods take it as
// their single argument ("void OnStart(const ZUIEvent& e)").
struct ZUIEvent {
    ZUIControl* control = nullptr; // the control that posted it; valid during the call
    int   eventType = 0;
    float wparam = 0;
    float lparam = 0;
    std::any data;                 // the input record for touch areas; mostly empty
};

// Receives the events that reach a control manager.
class ZUIHandler {
public:
    virtual ~ZUIHandler() = default;
    virtual void HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) = 0;
};

// Callback with the five event arguments.
using OnInputHandle = std::function<void(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data)>;

class ZUIControl : public engine::Component {
    ENGINE_COMPONENT(ZUIControl, engine::Component)
public:
    static constexpr const char* ResetMethod = "OnReset";

    bool invokeOnEvent = false;
    engine::Handle<engine::GameObject> invokeObject;
    std::string componentName;
    std::string invokeFunctionName;
    std::any data; // the scene's own slot; the kit never touches it

    virtual void Reset();
    virtual void Activate(bool bActive) {}
    // True when the input was consumed.
    virtual bool HandleInput(const ZUIInput& input);
    virtual void HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data);
    virtual void PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data);

    void ResetChild();
    // Sends a by-name message to the scripts of this control's object; an empty `param` sends none.
    void PostMessage(const std::string& methodName, const std::any& param = {},
                     engine::SendMessageOptions option = engine::SendMessageOptions::DontRequireReceiver);
    // Child controls sorted front to back; only present ones unless `includeInactive`.
    std::vector<ZUIControl*> GetChildren(bool includeInactive) const;
    // A descendant object by its path below this control, and its T component.
    template <class T> T* GetControl(const std::string& name) const {
        engine::Transform* t = transform->Find(name);
        return t ? t->game_object->GetComponent<T>() : nullptr;
    }

    // -1 when l is nearer to the camera (smaller world z), 1 when farther, 0 when level.
    static int CompareControl(const ZUIControl* l, const ZUIControl* r);

    // The control component on the parent object; none at the top.
    ZUIControl* ParentControl() const;
    // Active in the scene and enabled: takes input and resets.
    bool IsPresent() const { return IsActiveAndEnabled() && !IsDestroyPending(); }
};

// A control with a rectangle of `size` centred on its object, hit in its true outline.
class ZUIControlImpl : public ZUIControl {
    ENGINE_COMPONENT(ZUIControlImpl, ZUIControl)
public:
    engine::Handle<engine::GameObject> m_showClipObj; // hit only inside this clip rectangle
    engine::Handle<engine::GameObject> m_hideClipObj; // never hit inside this one
    engine::Vector2 size{0};

    // `point` in UI world units.
    virtual bool PtInControl(const engine::Vector2& point) const;
    // Even-odd test of the point against the polygon's x and y, closed back to the first vertex.
    static bool PointInPolygon(const std::vector<engine::Vector3>& v, const engine::Vector2& point);
};
