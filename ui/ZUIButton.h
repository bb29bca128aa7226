#pragma once
// Buttons: controls that capture one finger, switch between a normal, a pressed and a disabled
// look (sets of scene objects), post their events to the parent chain and send a one-word
// message ("OnDown", "OnUp", "OnClick"...) to the scripts on their own object.
//
// A captured finger whose touch is cancelled (the platform took it, or the input limiter began
// holding input) releases the button without a click.
#include <string>
#include <vector>

#include "ui/ZUIControl.h"

class ZUIButton : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIButton, ZUIControlImpl)
public:
    engine::Handle<engine::GameObject> m_NormalObj, m_PressObj, m_DisableObj;
    engine::Handle<engine::GameObject> m_NormalLabelObj, m_PressLabelObj, m_DisableLabelObj;
    bool m_bDisable = false;
    bool m_bPressed = false; // on for a push button, selected for a select button
    int  m_iFingerId = -1;

    void Reset() override;
    void Activate(bool bActive) override;
    // Stores the flag and refreshes the look; a captured finger stays captured.
    virtual void Disable(bool bDisable);
    // Disabled wins over pressed, pressed over normal.
    virtual void Show();

    void Start() override;

protected:
    // Posts an event of this button with no floats and no data.
    void Post(int eventType) { PostEvent(this, eventType, 0, 0, {}); }
    // Sends the message (when there is one) to the scripts here, then passes the event upward.
    void PostWithMessage(const char* message, ZUIControl* control, int eventType, float wparam, float lparam,
                         const std::any& data);
    bool IsCaptured(const ZUIInput& input) const { return m_iFingerId != -1 && input.fingerId == m_iFingerId; }
};

class ZUIButtonClick : public ZUIButton {
    ENGINE_COMPONENT(ZUIButtonClick, ZUIButton)
public:
    static constexpr int CommandDown = 1;
    static constexpr int CommandUp = 2;
    static constexpr int CommandClick = 3;
    static constexpr const char* DownMethod = "OnDown";
    static constexpr const char* UpMethod = "OnUp";
    static constexpr const char* ClickMethod = "OnClick";

    bool HandleInput(const ZUIInput& input) override;
    void PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) override;
};

// Cycles through frame names every m_fFlashTime seconds of game time, pausing m_fFlashGap
// seconds after each full cycle; the current frame is shown on the normal look's sprite.
class ZUIFlashButtonClick : public ZUIButtonClick {
    ENGINE_COMPONENT(ZUIFlashButtonClick, ZUIButtonClick)
public:
    std::vector<std::string> m_FlashTextures;
    float m_fFlashTime = 0.1f;
    float m_fFlashGap = 0;
    float m_fStartTime = 0;
    int   m_iTextureIndex = 0;
    bool  m_bFlashing = true;

    void Show() override;
    void Update() override;
};

// A click button that lets every touch through to controls behind it, and gives up the gesture
// once the finger has moved MoveThreshold units from where it came down (for good: it does not
// press again when the finger comes back).
class ZUIButtonClickEx : public ZUIButton {
    ENGINE_COMPONENT(ZUIButtonClickEx, ZUIButton)
public:
    static constexpr int CommandDown = 1;
    static constexpr int CommandUp = 2;
    static constexpr int CommandClick = 3;
    static constexpr const char* DownMethod = "OnDown";
    static constexpr const char* UpMethod = "OnUp";
    static constexpr const char* ClickMethod = "OnClick";

    float MoveThreshold = 3;
    engine::Vector2 lastInput{0};
    bool closed = false;

    bool HandleInput(const ZUIInput& input) override;
    void PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) override;
};

// A toggle: each release inside switches it on (1, "OnDown") or off (2, "OnUp").
class ZUIButtonPush : public ZUIButton {
    ENGINE_COMPONENT(ZUIButtonPush, ZUIButton)
public:
    static constexpr int CommandDown = 1;
    static constexpr int CommandUp = 2;
    static constexpr const char* DownMethod = "OnDown";
    static constexpr const char* UpMethod = "OnUp";

    bool HandleInput(const ZUIInput& input) override;
    void PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) override;
};

// Selected by a release inside (1); a touch never deselects it, only SetSelected or its group.
class ZUIButtonSelect : public ZUIButton {
    ENGINE_COMPONENT(ZUIButtonSelect, ZUIButton)
public:
    static constexpr int CommandSelect = 1;

    int index = 0; // free for the screen's use

    bool IsSelected() const { return m_bPressed; }
    // Posts nothing.
    void SetSelected(bool selected);
    bool HandleInput(const ZUIInput& input) override;
};

// On a common ancestor of select buttons: selecting one deselects the others.
class ZUIButtonSelectGroup : public ZUIControl {
    ENGINE_COMPONENT(ZUIButtonSelectGroup, ZUIControl)
public:
    void HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) override;
};

// Follows one finger across member buttons elsewhere in the tree; the floats of its events carry
// member indexes.
class ZUIUnionButton : public ZUIControl {
    ENGINE_COMPONENT(ZUIUnionButton, ZUIControl)
public:
    static constexpr int CommandDown = 1;
    static constexpr int CommandUp = 2;
    static constexpr int CommandChangeArea = 3;
    static constexpr const char* DownMethod = "OnDown";
    static constexpr const char* UpMethod = "OnUp";
    static constexpr const char* ChangeAreaMethod = "OnChangeArea";

    bool m_IsPressed = false;
    int  m_CurrentButtonID = -1;
    int  m_FingerId = -1;
    std::vector<engine::Handle<ZUIButton>> buttons;

    bool HandleInput(const ZUIInput& input) override;
    void PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) override;

private:
    void SetMember(int index, bool pressed);
};

// Carried for the scenes; nothing uses it.
class ZUIFlashImage {};
