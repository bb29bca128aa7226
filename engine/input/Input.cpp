#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// A touch event that belongs to the next frame: a finger can only change phase once a frame.
struct DeferredTouch {
    enum Kind { Down, Move, Up, Cancel } kind;
    int finger_id;
    Vector2 position;
};

struct InputState {
    std::vector<Touch> touches;
    std::vector<DeferredTouch> deferred;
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

bool HasDeferred(int id) {
    for (const DeferredTouch& d : S().deferred)
        if (d.finger_id == id) return true;
    return false;
}

void Defer(DeferredTouch::Kind kind, int id, const Vector2& pos) {
    S().deferred.push_back({kind, id, pos});
    ++S().generation;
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
    // Events held back from the last frame happen now, in the order they came.
    std::vector<DeferredTouch> deferred = std::move(s.deferred);
    s.deferred.clear();
    for (const DeferredTouch& d : deferred) {
        switch (d.kind) {
        case DeferredTouch::Down: TouchDown(d.finger_id, d.position); break;
        case DeferredTouch::Move: TouchMove(d.finger_id, d.position); break;
        case DeferredTouch::Up: TouchUp(d.finger_id, d.position); break;
        case DeferredTouch::Cancel: TouchCancel(d.finger_id); break;
        }
    }
}

void Input::TouchDown(int id, const Vector2& pos) {
    if (HasDeferred(id)) return Defer(DeferredTouch::Down, id, pos);
    if (Touch* t = FindTouch(id)) {
        // A finger id reused within one frame: the old touch ends, the new one begins next frame.
        if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) t->phase = TouchPhase::Ended;
        return Defer(DeferredTouch::Down, id, pos);
    }
    S().touches.push_back({id, pos, Vector2(0), TouchPhase::Began});
    ++S().generation;
}

void Input::TouchMove(int id, const Vector2& pos) {
    if (HasDeferred(id)) return Defer(DeferredTouch::Move, id, pos);
    Touch* t = FindTouch(id);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
    ++S().generation;
}

void Input::TouchUp(int id, const Vector2& pos) {
    if (HasDeferred(id)) return Defer(DeferredTouch::Up, id, pos);
    Touch* t = FindTouch(id);
    if (!t) return;
    // A tap shorter than a frame still shows its begin: the end follows next frame.
    if (t->phase == TouchPhase::Began) return Defer(DeferredTouch::Up, id, pos);
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
    ++S().generation;
}

void Input::TouchCancel(int id) {
    if (HasDeferred(id)) return Defer(DeferredTouch::Cancel, id, Vector2(0));
    if (Touch* t = FindTouch(id)) {
        if (t->phase == TouchPhase::Began) return Defer(DeferredTouch::Cancel, id, Vector2(0));
        t->phase = TouchPhase::Canceled;
        ++S().generation;
    }
}

void Input::SetTouches(std::vector<Touch> touches) {
    S().touches = std::move(touches);
    S().deferred.clear();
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
