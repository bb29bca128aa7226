#include "ui/ZUITool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <exception>

namespace {
// By the name of the component's own type or of any type it derives from.
engine::Component* FindByTypeName(engine::GameObject& g, const std::string& name) {
    for (const auto& c : g.Components()) {
        if (c->IsDestroyPending()) continue;
        for (const engine::TypeInfo* t = &c->GetType(); t; t = t->base)
            if (t->name == name) return c.get();
    }
    return nullptr;
}

void Fail(const std::string& message, const std::string& functionName) {
    engine::Log::Warning(message);
    engine::Log::Warning("functionName:", functionName);
}
} // namespace

void ZUITool::ZUIControlEventInvoke(ZUIControl* control, const ZUIEvent& params) {
    if (!control) return;
    engine::GameObject* target = control->invokeObject.Get();
    if (!target) {
        engine::Log::Warning("UI event of ", control->Name(), ": no object to invoke");
        return;
    }
    engine::Component* component = FindByTypeName(*target, control->componentName);
    if (!component) {
        // The call then has nothing to call on: reported as every failed call is.
        Fail("UI event of " + control->Name() + ": no component " + control->componentName + " on " + target->name,
             control->invokeFunctionName);
        return;
    }
    ObjectFunctionInvoke(component, control->invokeFunctionName, params);
}

void ZUITool::ObjectFunctionInvoke(engine::Component* obj, const std::string& functionName, const ZUIEvent& params) {
    if (!obj) {
        Fail("no object to call", functionName);
        return;
    }
    const engine::MethodInfo* method = obj->GetType().FindMethod(functionName);
    if (!method) {
        Fail("no method " + functionName + " on " + obj->GetType().name, functionName);
        return;
    }
    if (method->arity != 1 || !method->arg_type || *method->arg_type != typeid(ZUIEvent)) {
        Fail("method " + functionName + " of " + obj->GetType().name + " does not take a UI event", functionName);
        return;
    }
    try {
        std::any arg = params;
        obj->CallMethod(functionName, &arg);
    } catch (const std::exception& e) {
        Fail(e.what(), functionName);
    } catch (...) {
        Fail("unknown failure in " + functionName, functionName);
    }
}
