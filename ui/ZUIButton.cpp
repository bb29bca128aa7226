/*
 * Turns touch input into button state, look and events. Each HandleInput captures the finger that
 * begins inside by storing its id, and follows that finger until it is lifted or cancelled. When a
 * touch changes m_bPressed, the order is fixed: set the flag, call Show to swap the scene objects,
 * then post through the virtual PostEvent to the parent chain. Handlers therefore see the new
 * state, and new code has to keep that order. The union button differs in that it hit-tests other
 * buttons and drives their look from outside.
 */
#include "ui/ZUIButton.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "ui/ZUIMeshSprite.h"

#include <algorithm>

ENGINE_DEFINE_COMPONENT(ZUIButton) {
    b.Field("m_NormalObj", &ZUIButton::m_NormalObj);
    b.Field("m_PressObj", &ZUIButton::m_PressObj);
    b.Field("m_DisableObj", &ZUIButton::m_DisableObj);
    b.Field("m_NormalLabelObj", &ZUIButton::m_NormalLabelObj);
    b.Field("m_PressLabelObj", &ZUIButton::m_PressLabelObj);
    b.Field("m_DisableLabelObj", &ZUIButton::m_DisableLabelObj);
    b.Field("m_bDisable", &ZUIButton::m_bDisable);
    b.Field("m_bPressed", &ZUIButton::m_bPressed);
}
ENGINE_DEFINE_COMPONENT(ZUIButtonClick) {}
ENGINE_DEFINE_COMPONENT(ZUIFlashButtonClick) {
    b.Field("m_FlashTextures", &ZUIFlashButtonClick::m_FlashTextures);
    b.Field("m_fFlashTime", &ZUIFlashButtonClick::m_fFlashTime);
    b.Field("m_fFlashGap", &ZUIFlashButtonClick::m_fFlashGap);
    b.Field("m_bFlashing", &ZUIFlashButtonClick::m_bFlashing);
}
ENGINE_DEFINE_COMPONENT(ZUIButtonClickEx) { b.Field("MoveThreshold", &ZUIButtonClickEx::MoveThreshold); }
ENGINE_DEFINE_COMPONENT(ZUIButtonPush) {}
ENGINE_DEFINE_COMPONENT(ZUIButtonSelect) { b.Field("index", &ZUIButtonSelect::index); }
ENGINE_DEFINE_COMPONENT(ZUIButtonSelectGroup) {}
ENGINE_DEFINE_COMPONENT(ZUIUnionButton) { b.Field("buttons", &ZUIUnionButton::buttons); }

namespace {
// A handle that yields no object is skipped, so a button can leave out looks it does not need.
void SetShown(const engine::Handle<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* g = obj.Get()) g->SetActive(shown);
}
} // namespace

// Base ------------------------------------------------------------------------------------------

void ZUIButton::Show() {
    // Exactly one of the three is true: disabled and pressed together give only disabled. The
    // slots need separate objects, because a later call overwrites an earlier one: an object
    // shared by the normal and press slots would end up hidden in the normal state.
    const bool disabled = m_bDisable, pressed = !m_bDisable && m_bPressed, normal = !disabled && !pressed;
    SetShown(m_NormalObj, normal);
    SetShown(m_PressObj, pressed);
    SetShown(m_DisableObj, disabled);
    SetShown(m_NormalLabelObj, normal);
    SetShown(m_PressLabelObj, pressed);
    SetShown(m_DisableLabelObj, disabled);
}

void ZUIButton::Disable(bool bDisable) {
    m_bDisable = bDisable;
    Show();
}

void ZUIButton::Activate(bool bActive) {
    game_object->SetActive(bActive);
    // The look is rebuilt from the flags, which are public and may have been set directly while
    // the button was hidden.
    if (bActive) Show();
}

void ZUIButton::Reset() {
    ZUIControlImpl::Reset();
    // A reset also turns a disabled button back on. Nothing is posted here for a finger that was
    // down, and with its capture dropped the rest of its touch is ignored.
    m_bDisable = false;
    m_bPressed = false;
    m_iFingerId = -1;
    Show();
}

void ZUIButton::Start() { Show(); }

void ZUIButton::PostWithMessage(const char* message, ZUIControl* control, int eventType, float wparam, float lparam,
                                const std::any& data) {
    // The object's own scripts hear of the event before its ancestors do. The call below names
    // ZUIControl explicitly: the PostEvent overrides of the click and push buttons lead back here
    // and would recurse without end.
    if (message) PostMessage(message);
    ZUIControl::PostEvent(control, eventType, wparam, lparam, data);
}

namespace {
// Serves both ZUIButtonClick and ZUIButtonClickEx, which relies on their command numbers 1 to 3
// being equal, so renumber them together. Other types give null, and the event then goes up
// without a message.
const char* ClickMessage(int eventType) {
    switch (eventType) {
    case ZUIButtonClick::CommandDown: return ZUIButtonClick::DownMethod;
    case ZUIButtonClick::CommandUp: return ZUIButtonClick::UpMethod;
    case ZUIButtonClick::CommandClick: return ZUIButtonClick::ClickMethod;
    }
    return nullptr;
}
} // namespace

// Click -----------------------------------------------------------------------------------------

bool ZUIButtonClick::HandleInput(const ZUIInput& input) {
    // A cancelled touch is gone for good: release even while disabled, but never click.
    if (input.inputType == ZUIInputType::Canceled && IsCaptured(input)) {
        m_bPressed = false;
        m_iFingerId = -1;
        Show();
        // Posted even if the finger had already slid off and caused one, so listeners must accept
        // Down, Up, Up.
        Post(CommandUp);
        return true;
    }
    // A disabled button claims nothing from here on, so the touch can go on to the controls behind
    // it.
    if (m_bDisable) return false;
    if (input.inputType == ZUIInputType::Began) {
        if (!PtInControl(input.position)) return false;
        m_bPressed = true;
        m_iFingerId = input.fingerId;
        Show();
        Post(CommandDown);
        return true;
    }
    // Moves and releases of other fingers are left for other controls.
    if (!IsCaptured(input)) return false;
    switch (input.inputType) {
    case ZUIInputType::Moved: {
        // Events come only when the finger crosses the edge: in, out and in again gives Down, Up,
        // Down. The move is claimed even while outside, since the finger still belongs to this
        // button.
        const bool inside = PtInControl(input.position);
        if (inside && !m_bPressed) {
            m_bPressed = true;
            Show();
            Post(CommandDown);
        } else if (!inside && m_bPressed) {
            m_bPressed = false;
            Show();
            Post(CommandUp);
        }
        return true;
    }
    case ZUIInputType::Ended: {
        // The capture ends and the position is tested before anything is shown or posted, because
        // a handler of Up may move, hide or reset the button. A plain tap gives 1, 2, 3; a release
        // outside ends with 2.
        m_bPressed = false;
        m_iFingerId = -1;
        const bool inside = PtInControl(input.position);
        Show();
        Post(CommandUp);
        if (inside) Post(CommandClick);
        return true;
    }
    default: return true;
    }
}

// The message depends on the type alone, not on the sender, so an event of type 1 to 3 relayed
// from a child would send it here too.
void ZUIButtonClick::PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    PostWithMessage(ClickMessage(eventType), control, eventType, wparam, lparam, data);
}

// Flashing click ---------------------------------------------------------------------------------

void ZUIFlashButtonClick::Show() {
    ZUIButtonClick::Show();
    if (m_FlashTextures.empty()) return;
    engine::GameObject* normal = m_NormalObj.Get();
    if (!normal) return;
    // The remainder keeps the index valid if the list has been shortened. The frame is set even
    // while the normal look is hidden, so it is right when that look returns.
    const size_t i = static_cast<size_t>(m_iTextureIndex) % m_FlashTextures.size();
    if (ZUIMeshSprite* sprite = normal->GetComponent<ZUIMeshSprite>()) sprite->SetTexture(m_FlashTextures[i]);
}

void ZUIFlashButtonClick::Update() {
    if (m_bDisable || m_FlashTextures.empty()) return;
    // Counts the seconds since the last step. It is later set to 0 rather than reduced, so there
    // is at most one step per update and the overshoot is dropped: with updates of 0.04 s and a
    // flash time of 0.1 s, the frame changes on every third update, at 0.12 s.
    m_fStartTime += engine::Time::DeltaTime();
    if (m_bFlashing) {
        if (m_fStartTime > m_fFlashTime) {
            m_iTextureIndex = (m_iTextureIndex + 1) % static_cast<int>(m_FlashTextures.size());
            // With three textures, a flash time of 0.1 and a gap of 1, the index runs 0, 1, 2,
            // wraps to 0 and stops; frame 0 then stays for the gap plus one more flash time, about
            // 1.1 s. With no gap the cycle never stops.
            if (m_iTextureIndex == 0 && m_fFlashGap > 0) m_bFlashing = false;
            m_fStartTime = 0;
            // While the button is pressed the index moves on unseen, and the Show at release
            // catches up.
            if (!m_bPressed) Show();
        }
    } else if (m_fStartTime >= m_fFlashGap) {
        m_fStartTime = 0;
        m_bFlashing = true;
    }
}

// Click with drag threshold ------------------------------------------------------------------------

bool ZUIButtonClickEx::HandleInput(const ZUIInput& input) {
    if (input.inputType == ZUIInputType::Canceled && IsCaptured(input)) {
        m_bPressed = false;
        m_iFingerId = -1;
        // A closed gesture posted its Up when it passed the threshold, so it gets no second one.
        if (!closed) {
            Show();
            Post(CommandUp);
        }
        // Has to be cleared at both ends of a gesture, here and on release: Began does not do it,
        // and a leftover flag would keep the next tap from posting Up and Click.
        closed = false;
        return false;
    }
    if (m_bDisable) return false;
    switch (input.inputType) {
    case ZUIInputType::Began:
        if (!PtInControl(input.position)) return false;
        m_bPressed = true;
        m_iFingerId = input.fingerId;
        Show();
        Post(CommandDown);
        // The anchor of the whole gesture. Moves do not update it, so slow drift adds up: with a
        // threshold of 3, two steps of 2 units the same way measure 2, then 4, and the second
        // closes the gesture.
        lastInput = input.position;
        return false;
    case ZUIInputType::Moved:
        if (!IsCaptured(input)) return false;
        // A closed gesture stays released: coming back near the touch-down point would press the
        // button again with no release to follow.
        if (closed) return false;
        if (glm::distance(input.position, lastInput) < MoveThreshold) {
            if (!m_bPressed) {
                m_bPressed = true;
                Show();
                Post(CommandDown);
            }
        } else {
            if (m_bPressed) {
                m_bPressed = false;
                Show();
                Post(CommandUp);
            }
            // The capture is kept, so that the release still gets past the check below and clears
            // this flag.
            closed = true;
        }
        return false;
    case ZUIInputType::Ended:
        if (!IsCaptured(input)) return false;
        m_bPressed = false;
        m_iFingerId = -1;
        if (!closed) {
            // Staying under the threshold is not enough for a click: pressed 1 unit inside the
            // edge and lifted 1 unit outside, the distance is 2, which gives Up but no Click.
            const bool inside = PtInControl(input.position);
            Show();
            Post(CommandUp);
            if (inside) Post(CommandClick);
        }
        closed = false;
        return false;
    default: return false;
    }
}

void ZUIButtonClickEx::PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    PostWithMessage(ClickMessage(eventType), control, eventType, wparam, lparam, data);
}

// Push ----------------------------------------------------------------------------------------------

bool ZUIButtonPush::HandleInput(const ZUIInput& input) {
    if (input.inputType == ZUIInputType::Canceled && IsCaptured(input)) {
        m_iFingerId = -1; // no release inside: the state stays
        return true;
    }
    if (m_bDisable) return false;
    if (input.inputType == ZUIInputType::Began) {
        if (!PtInControl(input.position)) return false;
        // m_bPressed holds the on/off state here and says nothing about a finger being down; only
        // m_iFingerId does. The look stays as it is until the release.
        m_iFingerId = input.fingerId;
        return true;
    }
    if (!IsCaptured(input)) return false;
    if (input.inputType == ZUIInputType::Ended) {
        m_iFingerId = -1;
        if (PtInControl(input.position)) {
            // Flipped first, because Show and the choice of event both read the new value:
            // starting from off, one tap posts 1 and the next posts 2.
            m_bPressed = !m_bPressed;
            Show();
            Post(m_bPressed ? CommandDown : CommandUp);
        }
    }
    return true;
}

void ZUIButtonPush::PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    const char* message = eventType == CommandDown ? DownMethod : eventType == CommandUp ? UpMethod : nullptr;
    PostWithMessage(message, control, eventType, wparam, lparam, data);
}

// Select ----------------------------------------------------------------------------------------------

void ZUIButtonSelect::SetSelected(bool selected) {
    m_bPressed = selected;
    // A finger still down loses its capture, so its release cannot select the button. Other
    // members of a group are not touched.
    m_iFingerId = -1;
    Show();
}

bool ZUIButtonSelect::HandleInput(const ZUIInput& input) {
    if (input.inputType == ZUIInputType::Canceled && IsCaptured(input)) {
        m_iFingerId = -1;
        return true;
    }
    if (m_bDisable) return false;
    if (input.inputType == ZUIInputType::Began) {
        if (!PtInControl(input.position)) return false;
        m_iFingerId = input.fingerId;
        return true;
    }
    if (!IsCaptured(input)) return false;
    if (input.inputType == ZUIInputType::Ended) {
        m_iFingerId = -1;
        // A tap on the selected button is claimed but posts nothing, so a select event from a
        // touch means a change.
        if (PtInControl(input.position) && !m_bPressed) {
            m_bPressed = true;
            Show();
            Post(CommandSelect);
        }
    }
    return true;
}

void ZUIButtonSelectGroup::HandleEvent(ZUIControl* control, int eventType, float wparam, float lparam,
                                       const std::any& data) {
    // The number 1 is also the Down command of other buttons, so the type alone proves nothing;
    // the sender must also be found among the select buttons below.
    if (eventType == ZUIButtonSelect::CommandSelect) {
        const auto members = game_object->GetComponentsInChildren<ZUIButtonSelect>(false);
        if (std::find(members.begin(), members.end(), control) != members.end()) {
            for (ZUIButtonSelect* b : members) {
                // The sender set its own flag before posting. The others are cleared without
                // events and before the event goes on, so ancestors find the selection settled.
                if (b == control || !b->m_bPressed) continue;
                b->m_bPressed = false;
                b->m_iFingerId = -1;
                b->Show();
            }
        }
    }
    PostEvent(control, eventType, wparam, lparam, data);
}

// Union -------------------------------------------------------------------------------------------------

void ZUIUnionButton::SetMember(int index, bool pressed) {
    // Also covers -1, which stands for no member.
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) return;
    if (ZUIButton* b = buttons[static_cast<size_t>(index)].Get()) {
        b->m_bPressed = pressed;
        b->Show();
    }
}

// Members are tested by area only: their own HandleInput, disable flag and finger id play no part.
bool ZUIUnionButton::HandleInput(const ZUIInput& input) {
    auto hit = [&](size_t i) {
        ZUIButton* b = buttons[i].Get();
        return b && b->PtInControl(input.position);
    };
    switch (input.inputType) {
    case ZUIInputType::Began: {
        bool any = false;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (!hit(i)) continue;
            any = true;
            m_IsPressed = true;
            m_CurrentButtonID = static_cast<int>(i);
            m_FingerId = input.fingerId;
            SetMember(static_cast<int>(i), true);
            PostEvent(this, CommandDown, static_cast<float>(i), 0, {});
        }
        return any;
    }
    case ZUIInputType::Moved:
        if (m_FingerId == -1 || input.fingerId != m_FingerId) return false;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (static_cast<int>(i) == m_CurrentButtonID || !hit(i)) continue;
            // Sliding from member 0 to member 2 posts 3 with the floats 0 and 2, then 1 with 2,
            // and no Up for member 0. Between members nothing changes: the last one stays pressed
            // until another is hit.
            const int old = m_CurrentButtonID;
            SetMember(old, false);
            PostEvent(this, CommandChangeArea, static_cast<float>(old), static_cast<float>(i), {});
            m_CurrentButtonID = static_cast<int>(i);
            SetMember(m_CurrentButtonID, true);
            PostEvent(this, CommandDown, static_cast<float>(i), 0, {});
        }
        return true;
    case ZUIInputType::Ended:
    case ZUIInputType::Canceled: { // a cancelled touch ends like a release
        if (m_FingerId == -1 || input.fingerId != m_FingerId) return false;
        float wparam = -1;
        if (m_CurrentButtonID >= 0) {
            SetMember(m_CurrentButtonID, false);
            wparam = static_cast<float>(m_CurrentButtonID);
        }
        // m_CurrentButtonID keeps its value after the release; m_FingerId tells whether a touch is
        // being followed. Up names the last member even if the finger was lifted outside them all.
        m_IsPressed = false;
        m_FingerId = -1;
        PostEvent(this, CommandUp, wparam, 0, {});
        return true;
    }
    default: return false;
    }
}

void ZUIUnionButton::PostEvent(ZUIControl* control, int eventType, float wparam, float lparam, const std::any& data) {
    const char* message = eventType == CommandDown         ? DownMethod
                          : eventType == CommandUp         ? UpMethod
                          : eventType == CommandChangeArea ? ChangeAreaMethod
                                                           : nullptr;
    if (message) PostMessage(message);
    ZUIControl::PostEvent(control, eventType, wparam, lparam, data);
}
