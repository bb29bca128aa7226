#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct InputState {
    std::vector<Touch> touches;
    bool mouse_present = false;
    Vector2 mouse{0};
    std::array<bool, kButtons> held{}, went_down{}, went_up{};
    std::array<bool, kKeys> keys{}, keys_down{}, keys_up{};
    std::string text;
    uint64_t generation = 1;
};

InputState& S() {
    static InputState s;
    return s;
}

Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.finger_id == id) return &t;
    return nullptr;
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }
size_t KeyIndex(KeyCode k) { return std::min(static_cast<size_t>(k), kKeys - 1); }
} // namespace

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return S().touches; }

bool Input::MousePresent() { return S().mouse_present; }
Vector3 Input::MousePosition() { return Vector3(S().mouse, 0); }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().went_down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().went_up[b]; }

bool Input::GetKey(KeyCode k) { return S().keys[KeyIndex(k)]; }
bool Input::GetKeyDown(KeyCode k) { return S().keys_down[KeyIndex(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().keys_up[KeyIndex(k)]; }
const std::string& Input::InputString() { return S().text; }

uint64_t Input::Generation() { return S().generation; }

void Input::BeginFrame() {
    InputState& s = S();
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    s.went_down.fill(false);
    s.went_up.fill(false);
    s.keys_down.fill(false);
    s.keys_up.fill(false);
    s.text.clear();
    ++s.generation;
}

void Input::TouchDown(int id, const Vector2& pos) {
    if (Touch* t = FindTouch(id)) {
        // A finger id reused within one frame: the old touch ends, the new one begins next frame.
        t->phase = TouchPhase::Ended;
        t->deltaPosition += pos - t->position;
        t->position = pos;
    } else {
        S().touches.push_back({id, pos, Vector2(0), TouchPhase::Began});
    }
    ++S().generation;
}

void Input::TouchMove(int id, const Vector2& pos) {
    Touch* t = FindTouch(id);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
    ++S().generation;
}

void Input::TouchUp(int id, const Vector2& pos) {
    Touch* t = FindTouch(id);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
    ++S().generation;
}

void Input::TouchCancel(int id) {
    if (Touch* t = FindTouch(id)) {
        t->phase = TouchPhase::Canceled;
        ++S().generation;
    }
}

void Input::SetTouches(std::vector<Touch> touches) {
    S().touches = std::move(touches);
    ++S().generation;
}

void Input::SetMousePresent(bool present) { S().mouse_present = present; }

void Input::SetMousePosition(const Vector2& pos) {
    S().mouse = pos;
    ++S().generation;
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    InputState& s = S();
    if (s.held[b] != down) {
        (down ? s.went_down : s.went_up)[b] = true;
        s.held[b] = down;
    }
    ++s.generation;
}

void Input::SetKey(KeyCode k, bool down) {
    size_t i = KeyIndex(k);
    InputState& s = S();
    if (k == KeyCode::None || k == KeyCode::Count) return;
    if (s.keys[i] != down) {
        (down ? s.keys_down : s.keys_up)[i] = true;
        s.keys[i] = down;
    }
    ++s.generation;
}

void Input::AddInputText(const std::string& text) {
    S().text += text;
    ++S().generation;
}

void Input::Reset() {
    uint64_t generation = S().generation + 1;
    S() = InputState{};
    S().generation = generation;
}

} // namespace engine
