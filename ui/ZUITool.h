#pragma once
// Calls by name for the UI events: the control names an object, a component type on it and a
// method, which the engine's type registry resolves. Every failure is a logged warning; none
// reaches the control that posted the event or the input dispatch.
#include <string>

#include "engine/core/Component.h"
#include "ui/ZUIControl.h"

class ZUITool {
public:
    // The component named `control->componentName` on `control->invokeObject`, then its
    // method `control->invokeFunctionName` with the event.
    static void ZUIControlEventInvoke(ZUIControl* control, const ZUIEvent& params);
    // The method `functionName` of `obj`'s run-time type, which must take one `ZUIEvent`.
    // A failure logs its message, then "functionName:" and the name.
    static void ObjectFunctionInvoke(engine::Component* obj, const std::string& functionName, const ZUIEvent& params);
};
