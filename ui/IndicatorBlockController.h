#pragma once
// The modal busy block with a line of text, shown while the game waits for a server. One block
// at a time: made from the "ZUI/IndicatorBlock" template on first use, reused (where it is) until
// destroyed.
#include <string>

#include "ui/ZUILabel.h"

class IndicatorBlockController : public engine::Component {
    ENGINE_COMPONENT(IndicatorBlockController, engine::Component)
public:
    static constexpr const char* TemplatePath = "ZUI/IndicatorBlock";
    static constexpr float BlockZ = -80; // in front of every control of its root

    engine::Handle<ZUILabel> content;

    // None when the template cannot be made.
    static IndicatorBlockController* ShowIndicator(engine::GameObject* root_obj, const std::string& str);
    static void Hide();
    static void DestroyIndicatorBlock();
    static IndicatorBlockController* Instance() { return instance_.Get(); }
    static void SetInstance(IndicatorBlockController* block) { instance_ = block; }

    void SetContent(const std::string& str);

    void OnDestroy() override;

private:
    static engine::Handle<IndicatorBlockController> instance_;
};
