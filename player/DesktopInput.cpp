#include "player/DesktopInput.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;

namespace desktop_input {
namespace {

// Pixels of mouse travel per axis unit.
constexpr float kMouseScale = 0.1f;

float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    float v = 0;
    if (Input::GetKey(pos1) || Input::GetKey(pos2)) v += 1;
    if (Input::GetKey(neg1) || Input::GetKey(neg2)) v -= 1;
    return v;
}

// The mouse's travel since the previous frame, measured once per frame.
engine::Vector2 MouseDelta() {
    static uint64_t frame = ~uint64_t(0);
    static engine::Vector2 last{0}, delta{0};
    if (engine::Time::FrameCount() != frame) {
        frame = engine::Time::FrameCount();
        engine::Vector2 now(Input::MousePosition());
        delta = Input::MousePresent() ? now - last : engine::Vector2(0);
        last = now;
    }
    return delta;
}

KeyCode ButtonKey(const std::string& name) {
    if (name == "SwitchGun") return KeyCode::Q;
    if (name == "Reload") return KeyCode::R;
    if (name == "Skill1") return KeyCode::Alpha1;
    if (name == "Skill2") return KeyCode::Alpha2;
    if (name == "Jump") return KeyCode::Space;
    return KeyCode::None;
}

} // namespace

float GetAxis(const std::string& name) {
    if (name == "Horizontal") return KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (name == "Vertical") return KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    if (name == "Mouse X") return MouseDelta().x * kMouseScale;
    if (name == "Mouse Y") return MouseDelta().y * kMouseScale;
    return 0;
}

bool GetButton(const std::string& name) {
    if (name == "Fire1") return Input::GetMouseButton(0);
    KeyCode k = ButtonKey(name);
    return k != KeyCode::None && Input::GetKey(k);
}

bool GetButtonDown(const std::string& name) {
    if (name == "Fire1") return Input::GetMouseButtonDown(0);
    KeyCode k = ButtonKey(name);
    return k != KeyCode::None && Input::GetKeyDown(k);
}

} // namespace desktop_input
