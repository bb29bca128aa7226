#include "ui/ZUIInputHandler.h"

#include "engine/core/Fields.h"
#include "services/CorvaneGlobalUI.h"

#include <algorithm>

bool ZUIInputHandler::_IsLimitInput = false;

ENGINE_DEFINE_COMPONENT(ZUIInputHandleModel) {}

ENGINE_DEFINE_COMPONENT(ZUIInputHandler) {
    // "handles": [{"zui": {"ref": "UIRoot"}, "priority": 10, "penetrate": false}, ...]
    b.FieldCustom("handles", [](ZUIInputHandler& self, const nlohmann::json& j, engine::LoadContext& ctx) {
        if (!j.is_array()) return false;
        self.handles.clear();
        self.handles.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const nlohmann::json& e = j[i];
            if (!e.is_object()) return false;
            ZUIInputHandle& h = self.handles[i];
            if (auto it = e.find("zui"); it != e.end())
                if (!engine::FieldReader<engine::Handle<ZUIInputHandleModel>>::Read(*it, h.zui, ctx)) return false;
            // A value of the wrong kind is a bad field, not an exception out of the scene reader.
            if (auto it = e.find("priority"); it != e.end()) {
                if (!it->is_number_integer()) return false;
                h.priority = it->get<int>();
            }
            if (auto it = e.find("penetrate"); it != e.end()) {
                if (!it->is_boolean()) return false;
                h.penetrate = it->get<bool>();
            }
        }
        return true;
    });
}

bool ZUIInputHandler::IsInputLimited() {
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    return limiter && limiter->IsLimitInput();
}

void ZUIInputHandler::Awake() {
    mHandles.insert(mHandles.end(), handles.begin(), handles.end());
    Sort();
}

void ZUIInputHandler::AddHandle(const ZUIInputHandle& handle) {
    handles.push_back(handle);
    mHandles.push_back(handle);
    Sort();
}

void ZUIInputHandler::Sort() {
    mHandles.erase(std::remove_if(mHandles.begin(), mHandles.end(), [](const ZUIInputHandle& h) { return !h.zui; }),
                   mHandles.end());
    std::stable_sort(mHandles.begin(), mHandles.end(),
                     [](const ZUIInputHandle& a, const ZUIInputHandle& b) { return a.priority > b.priority; });
}

void ZUIInputHandler::Offer(const ZUIInput& record) {
    // A receiver may add handles while it handles the record.
    const std::vector<ZUIInputHandle> list = mHandles;
    for (const ZUIInputHandle& h : list) {
        ZUIInputHandleModel* receiver = h.zui.Get();
        if (!receiver) continue;
        if (receiver->HandleInput(record) && !h.penetrate) return;
    }
}

void ZUIInputHandler::Update() {
    if (IsInputLimited()) {
        // Fingers down when the hold starts would never see their end: release them now, as
        // cancelled touches, so no control stays pressed.
        if (!was_limited_) {
            auto live = std::move(live_fingers_);
            live_fingers_.clear();
            for (auto& [finger, position] : live) Offer({finger, ZUIInputType::Canceled, position});
        }
        was_limited_ = true;
        return;
    }
    was_limited_ = false;
    ZUIInputList records = ZUIInputManager::GetInput();
    for (const ZUIInput& record : *records) {
        if (record.IsRelease()) live_fingers_.erase(record.fingerId);
        else if (record.inputType == ZUIInputType::Began || live_fingers_.count(record.fingerId))
            live_fingers_[record.fingerId] = record.position;
        Offer(record);
    }
}
