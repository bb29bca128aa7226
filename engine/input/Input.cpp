/*
 * Collects touch, mouse, key and text events into one state per world and answers queries about
 * the current frame from it. Events pass through Feed, which calls Begin when they belong to a
 * frame not yet started, while queries read the state through S and start no frame. Touch events
 * that would change a finger's phase too soon wait in a deferred list, which Begin replays in
 * order. Named axes and buttons go through bindings that are read from the settings on first use.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Symbol.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {
constexpr int kButtons = 3;
// Key codes index the key arrays directly, so Count has to stay the last enumerator.
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// A touch event that belongs to the next frame: a finger can only change phase once a frame.
struct DeferredTouch {
    enum Kind { Down, Move, Up, Cancel } kind;
    int finger_id;
    Vector2 position;
};

// One named axis or button: keys that push it down (negative) and up (positive); a button
// uses the positive keys only. Mouse axes read the mouse motion instead.
struct Binding {
    std::vector<KeyCode> negative, positive;
    int mouse_axis = -1; // 0: x, 1: y, 2: the wheel
    float sensitivity = 0.1f;
};

// The held and keys arrays carry over from frame to frame, while the went-down and went-up marks,
// motion, wheel and text last one frame. A new one-frame field must also be cleared in Begin, and
// a feed that changes the state must raise generation.
struct InputState {
    std::vector<Touch> touches;
    std::vector<DeferredTouch> deferred;
    // False until the first position arrives, so that the jump from (0, 0) to the real pointer
    // does not count as motion.
    bool mouse_known = false;
    Vector2 mouse{0};
    Vector2 mouse_delta{0};
    float wheel_delta = 0; // notches this frame, away from the user positive
    std::array<bool, kButtons> held{}, went_down{}, went_up{};
    std::array<bool, kKeys> keys{}, keys_down{}, keys_up{};
    // Changed only when a key or button really changes state; counting a repeated down would keep
    // it from returning to 0.
    int held_count = 0;      // keys and mouse buttons down
    bool edges = false;      // one went down or up this frame
    std::string text;
    uint64_t generation = 1;
    uint64_t for_frame = 0; // the world frame these inputs are for
    bool map_loaded = false;
    std::unordered_map<Symbol, Binding> bindings;
    // Names already reported as unknown, so a read repeated each frame logs its error once.
    std::unordered_set<std::string> warned;
};

// A mouse belongs to the machine, not to a world: the window marks it before the game's first
// world exists, and every world made while it is there reads its primary button as a touch.
bool g_mouse_present = false;

// Generations go on across worlds, so a reader never mistakes one world's input for another's.
uint64_t NextGenerationBase() {
    static uint64_t base = 0;
    // Each world gets a range of 2^32 numbers: the first starts at 4294967296, the next at
    // 8589934592. The detached state starts from 1, below them all.
    base += uint64_t{1} << 32;
    return base;
}

void Begin(InputState& s);

// A world's input starts a new frame when the world's frame begins, unless events since the
// last frame already did.
struct WorldInput {
    InputState state;
    explicit WorldInput(World& world) {
        state.generation = NextGenerationBase();
        // The hook captures this, so the object must stay at its address for as long as the world
        // can run the hook.
        world.AddFrameHook(FramePhase::BeforeFrame, [this] {
            const uint64_t frame = Time::FrameCount();
            // Events fed after frame 7 have already begun input frame 8 and stamped it. When frame
            // 8 starts, the numbers match and Begin is skipped; running it again would wipe those
            // events before the game sees them.
            if (state.for_frame != frame) Begin(state);
            state.for_frame = frame;
        });
    }
};

InputState& S() {
    if (World* w = World::Current()) return w->Context<WorldInput>().state;
    static InputState detached; // no world: tests that drive BeginFrame themselves
    return detached;
}

// The frame an event fed now belongs to: the running frame inside a tick, else the next one.
uint64_t FrameOfEvents() {
    World* w = World::Current();
    // With the frame count at 7, an event between ticks belongs to frame 8, and one fed during the
    // tick belongs to frame 7.
    return Time::FrameCount() + (w && w->InFrame() ? 0 : 1);
}

// Every feed goes through here: the first event after a frame starts the next one.
InputState& Feed() {
    InputState& s = S();
    const uint64_t frame = FrameOfEvents();
    if (s.for_frame != frame) {
        Begin(s);
        s.for_frame = frame;
    }
    return s;
}

// The pointer leads into the touches vector, so it holds only until a touch is added or removed.
Touch* FindTouch(InputState& s, int id) {
    for (Touch& t : s.touches)
        if (t.finger_id == id) return &t;
    return nullptr;
}

// Once one event of a finger waits, its later events must wait too, or a move or up could overtake
// the down it follows.
bool HasDeferred(const InputState& s, int id) {
    for (const DeferredTouch& d : s.deferred)
        if (d.finger_id == id) return true;
    return false;
}

// Raises the generation although the visible touches stay as they are until the next Begin.
void Defer(InputState& s, DeferredTouch::Kind kind, int id, const Vector2& pos) {
    s.deferred.push_back({kind, id, pos});
    ++s.generation;
}

void Down(InputState& s, int id, const Vector2& pos);
void Move(InputState& s, int id, const Vector2& pos);
void Up(InputState& s, int id, const Vector2& pos);
void Cancel(InputState& s, int id);

void Begin(InputState& s) {
    // Finished touches stay listed through the frame that shows their end and leave here, before
    // the replay below, so that a held down of the same finger finds its id free.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    // A finger without events this frame must not repeat the last frame's phase or motion.
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    s.went_down.fill(false);
    s.went_up.fill(false);
    s.keys_down.fill(false);
    s.keys_up.fill(false);
    s.edges = false;
    s.mouse_delta = Vector2(0);
    s.wheel_delta = 0;
    s.text.clear();
    ++s.generation;
    if (s.deferred.empty()) return;
    // Events held back from the last frame happen now, in the order they came.
    std::vector<DeferredTouch> deferred = std::move(s.deferred);
    s.deferred.clear();
    for (const DeferredTouch& d : deferred) {
        switch (d.kind) {
        case DeferredTouch::Down: Down(s, d.finger_id, d.position); break;
        case DeferredTouch::Move: Move(s, d.finger_id, d.position); break;
        case DeferredTouch::Up: Up(s, d.finger_id, d.position); break;
        case DeferredTouch::Cancel: Cancel(s, d.finger_id); break;
        }
    }
}

void Down(InputState& s, int id, const Vector2& pos) {
    if (HasDeferred(s, id)) return Defer(s, DeferredTouch::Down, id, pos);
    if (Touch* t = FindTouch(s, id)) {
        // A finger id reused within one frame: the old touch ends, the new one begins next frame.
        if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) t->phase = TouchPhase::Ended;
        return Defer(s, DeferredTouch::Down, id, pos);
    }
    s.touches.push_back({id, pos, Vector2(0), TouchPhase::Began});
    ++s.generation;
}

// Moves within a frame add up: x going from 10 to 15 and then 12 gives a delta of 2. A touch that
// began this frame keeps Began, so its start stays visible, and a move for an unlisted finger is
// dropped.
void Move(InputState& s, int id, const Vector2& pos) {
    if (HasDeferred(s, id)) return Defer(s, DeferredTouch::Move, id, pos);
    Touch* t = FindTouch(s, id);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
    ++s.generation;
}

void Up(InputState& s, int id, const Vector2& pos) {
    if (HasDeferred(s, id)) return Defer(s, DeferredTouch::Up, id, pos);
    Touch* t = FindTouch(s, id);
    if (!t) return;
    // A tap shorter than a frame still shows its begin: the end follows next frame.
    if (t->phase == TouchPhase::Began) return Defer(s, DeferredTouch::Up, id, pos);
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
    ++s.generation;
}

void Cancel(InputState& s, int id) {
    // Cancel takes no position, so the zero vector is only a filler that the replay ignores; the
    // touch keeps its last position.
    if (HasDeferred(s, id)) return Defer(s, DeferredTouch::Cancel, id, Vector2(0));
    if (Touch* t = FindTouch(s, id)) {
        if (t->phase == TouchPhase::Began) return Defer(s, DeferredTouch::Cancel, id, Vector2(0));
        t->phase = TouchPhase::Canceled;
        ++s.generation;
    }
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }
// Clamping keeps a code outside the enum from indexing past the arrays. Negative values become
// huge as size_t and land on the last slot too.
size_t KeyIndex(KeyCode k) { return std::min(static_cast<size_t>(k), kKeys - 1); }

// Key map -------------------------------------------------------------------------------------

const std::unordered_map<std::string, KeyCode>& KeyNames() {
    // Built on the first call and shared afterwards.
    static const std::unordered_map<std::string, KeyCode> names = [] {
        std::unordered_map<std::string, KeyCode> m{
            {"Escape", KeyCode::Escape}, {"Return", KeyCode::Return}, {"Space", KeyCode::Space},
            {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"LeftArrow", KeyCode::LeftArrow},
            {"RightArrow", KeyCode::RightArrow}, {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow},
            {"LeftShift", KeyCode::LeftShift}, {"RightShift", KeyCode::RightShift},
            {"LeftControl", KeyCode::LeftControl}, {"RightControl", KeyCode::RightControl},
            {"LeftAlt", KeyCode::LeftAlt}, {"RightAlt", KeyCode::RightAlt}, {"Mouse0", KeyCode::Mouse0},
            {"Mouse1", KeyCode::Mouse1}, {"Mouse2", KeyCode::Mouse2}};
        // The three loops count up from the first enumerator of each run, so letters, digits and
        // function keys must stay consecutive in KeyCode. Here i = 3 maps "D" to KeyCode::D.
        for (int i = 0; i < 26; ++i)
            m[std::string(1, static_cast<char>('A' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
        for (int i = 0; i < 10; ++i)
            m[std::string("Alpha").append(std::to_string(i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
        // Function keys are named from 1, so i = 0 gives "F1".
        for (int i = 0; i < 12; ++i)
            m[std::string("F").append(std::to_string(i + 1))] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
        return m;
    }();
    return names;
}

struct DefaultBinding {
    const char* name;
    const char* negative;
    const char* positive;
    int mouse_axis;
};

// The desktop stand-ins for the touch controls.
constexpr DefaultBinding kDefaults[] = {
    {"Horizontal", "A LeftArrow", "D RightArrow", -1},
    {"Vertical", "S DownArrow", "W UpArrow", -1},
    {"Mouse X", "", "", 0},
    {"Mouse Y", "", "", 1},
    {"Mouse ScrollWheel", "", "", 2},
    {"Fire1", "", "Mouse0 LeftControl", -1},
    {"Jump", "", "Space", -1},
    {"SwitchGun", "", "Q", -1},
    {"Reload", "", "R", -1},
    {"Skill1", "", "E", -1},
    {"Skill2", "", "F", -1},
};

// Splits at whitespace and keeps what it knows: "A Foo LeftArrow" warns about Foo and yields the
// other two. The setting's name serves only the warning.
std::vector<KeyCode> ParseKeys(const std::string& setting, const std::string& text) {
    std::vector<KeyCode> keys;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        KeyCode k = Input::KeyFromName(word);
        if (k == KeyCode::None) Log::Warning("key map ", setting, ": unknown key ", word);
        else keys.push_back(k);
    }
    return keys;
}

// Rebuilds every binding, so pointers that FindBinding returned earlier are no longer valid after
// it.
void LoadKeyMap(InputState& s) {
    s.bindings.clear();
    for (const DefaultBinding& d : kDefaults) {
        Binding b;
        const std::string base = std::string("input.") + d.name;
        b.mouse_axis = d.mouse_axis;
        // The shape of the default decides which settings are read: a mouse axis reads input.Mouse
        // X.sensitivity, a key axis reads input.Horizontal.negative and .positive, and a button
        // reads just input.Jump.
        if (d.mouse_axis >= 0) {
            b.sensitivity = Settings::GetFloat(base + ".sensitivity", 0.1f);
        } else if (*d.negative) {
            b.negative = ParseKeys(base + ".negative", Settings::GetString(base + ".negative", d.negative));
            b.positive = ParseKeys(base + ".positive", Settings::GetString(base + ".positive", d.positive));
        } else {
            b.positive = ParseKeys(base, Settings::GetString(base, d.positive));
        }
        s.bindings[Symbol(d.name)] = std::move(b);
    }
    s.map_loaded = true;
}

// Returns null for an unknown name, which the readers turn into 0 or false. The pointer is into
// the bindings map and is meant for immediate use.
const Binding* FindBinding(InputState& s, Symbol id, std::string_view name) {
    if (!s.map_loaded) {
        LoadKeyMap(s);
        // Loading interns the map's names: one asked for by text before then is known now.
        if (!id && !name.empty()) id = Symbol::Find(name);
    }
    auto it = s.bindings.find(id);
    if (it != s.bindings.end()) return &it->second;
    if (s.warned.insert(std::string(name)).second) Log::Error("no input axis or button named ", name);
    return nullptr;
}
const Binding* FindBinding(InputState& s, const std::string& name) { return FindBinding(s, Symbol::Find(name), name); }
const Binding* FindBinding(InputState& s, Symbol id) {
    // The name is only wanted for the warning; the per-frame hit does not fetch it.
    if (s.map_loaded)
        if (auto it = s.bindings.find(id); it != s.bindings.end()) return &it->second;
    return FindBinding(s, id, id ? std::string_view(id.Str()) : "");
}

bool KeyHeld(const InputState& s, KeyCode k) {
    // Mouse buttons live in their own arrays, indexed by distance from Mouse0, so Mouse1 reads
    // slot 1. The three codes must stay adjacent and in button order.
    if (k >= KeyCode::Mouse0 && k <= KeyCode::Mouse2) return s.held[static_cast<size_t>(k) - static_cast<size_t>(KeyCode::Mouse0)];
    return s.keys[KeyIndex(k)];
}
bool KeyWentDown(const InputState& s, KeyCode k) {
    if (k >= KeyCode::Mouse0 && k <= KeyCode::Mouse2)
        return s.went_down[static_cast<size_t>(k) - static_cast<size_t>(KeyCode::Mouse0)];
    return s.keys_down[KeyIndex(k)];
}
bool KeyWentUp(const InputState& s, KeyCode k) {
    if (k >= KeyCode::Mouse0 && k <= KeyCode::Mouse2)
        return s.went_up[static_cast<size_t>(k) - static_cast<size_t>(KeyCode::Mouse0)];
    return s.keys_up[KeyIndex(k)];
}

// An empty list counts as not held.
bool AnyHeld(const InputState& s, const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys)
        if (KeyHeld(s, k)) return true;
    return false;
}

} // namespace

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

// Refers to the live list, so later events and frames change what the caller sees; copy it to keep
// a frame's touches.
const std::vector<Touch>& Input::Touches() { return S().touches; }

bool Input::MousePresent() { return g_mouse_present; }
Vector3 Input::MousePosition() { return Vector3(S().mouse, 0); }
// The range check comes first because the button number then indexes the array.
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().went_down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().went_up[b]; }

bool Input::GetKey(KeyCode k) { return KeyHeld(S(), k); }
bool Input::GetKeyDown(KeyCode k) { return KeyWentDown(S(), k); }
bool Input::GetKeyUp(KeyCode k) { return KeyWentUp(S(), k); }
const std::string& Input::InputString() { return S().text; }

namespace {
float AxisOf(const InputState& s, const Binding* b) {
    if (!b) return 0;
    // The wheel is handled first, since mouse_delta has only components 0 and 1.
    if (b->mouse_axis == 2) return s.wheel_delta * b->sensitivity;
    // A motion of 30 pixels at the default sensitivity of 0.1 reads as 3.
    if (b->mouse_axis >= 0) return s.mouse_delta[b->mouse_axis] * b->sensitivity;
    // Each side counts once however many of its keys are held, and opposite sides cancel: A with
    // LeftArrow gives -1, A with D gives 0.
    return (AnyHeld(s, b->positive) ? 1.0f : 0.0f) - (AnyHeld(s, b->negative) ? 1.0f : 0.0f);
}
bool HeldOf(const InputState& s, const Binding* b) { return b && AnyHeld(s, b->positive); }
// One key's press is enough, even while another key of the same button is already held.
bool DownOf(const InputState& s, const Binding* b) {
    if (!b) return false;
    for (KeyCode k : b->positive)
        if (KeyWentDown(s, k)) return true;
    return false;
}
} // namespace

float Input::GetAxisRaw(const std::string& name) {
    InputState& s = S();
    return AxisOf(s, FindBinding(s, name));
}

// No smoothing is applied, so both names give the same value.
float Input::GetAxis(const std::string& name) { return GetAxisRaw(name); }

bool Input::GetButton(const std::string& name) {
    InputState& s = S();
    return HeldOf(s, FindBinding(s, name));
}

bool Input::GetButtonDown(const std::string& name) {
    InputState& s = S();
    return DownOf(s, FindBinding(s, name));
}

float Input::GetAxis(Symbol name) {
    InputState& s = S();
    return AxisOf(s, FindBinding(s, name));
}

bool Input::GetButton(Symbol name) {
    InputState& s = S();
    return HeldOf(s, FindBinding(s, name));
}

bool Input::GetButtonDown(Symbol name) {
    InputState& s = S();
    return DownOf(s, FindBinding(s, name));
}

bool Input::GetButtonUp(const std::string& name) {
    const Binding* b = FindBinding(S(), name);
    if (!b) return false;
    const InputState& s = S();
    // Up when the last held key of the button went up.
    bool went_up = false;
    for (KeyCode k : b->positive) went_up |= KeyWentUp(s, k);
    // With Mouse0 and LeftControl bound to Fire1, releasing one while the other is held gives
    // false; releasing the second gives true.
    return went_up && !AnyHeld(s, b->positive);
}

void Input::ReloadKeyMap() { LoadKeyMap(S()); }

bool Input::KeysIdle() {
    InputState& s = S();
    // The map is read when it would have been by the reads this answer spares.
    if (!s.map_loaded) LoadKeyMap(s);
    // The count alone is not enough: a key pressed and released within one frame leaves it at 0,
    // yet its down and up still have to be read.
    return s.held_count == 0 && !s.edges;
}

KeyCode Input::KeyFromName(const std::string& name) {
    auto it = KeyNames().find(name);
    return it != KeyNames().end() ? it->second : KeyCode::None;
}

uint64_t Input::Generation() { return S().generation; }

void Input::BeginFrame() {
    InputState& s = S();
    Begin(s);
    // Stamping the frame keeps the next event from starting another one and clearing what was just
    // set up.
    s.for_frame = FrameOfEvents();
}

void Input::TouchDown(int id, const Vector2& pos) { Down(Feed(), id, pos); }
void Input::TouchMove(int id, const Vector2& pos) { Move(Feed(), id, pos); }
void Input::TouchUp(int id, const Vector2& pos) { Up(Feed(), id, pos); }
void Input::TouchCancel(int id) { Cancel(Feed(), id); }

void Input::SetTouches(std::vector<Touch> touches) {
    InputState& s = Feed();
    s.touches = std::move(touches);
    // Events held back for the old list would otherwise be replayed onto the new one in the next
    // frame.
    s.deferred.clear();
    ++s.generation;
}

void Input::SetMousePresent(bool present) { g_mouse_present = present; }

void Input::AddMouseWheel(float notches) {
    InputState& s = Feed();
    s.wheel_delta += notches;
    ++s.generation;
}

void Input::SetMousePosition(const Vector2& pos) {
    InputState& s = Feed();
    // Worked out before the stored position is overwritten, so that a repeated position does not
    // mark a resting touch as Moved.
    const bool moved = !s.mouse_known || pos != s.mouse;
    if (s.mouse_known) s.mouse_delta += pos - s.mouse;
    s.mouse_known = true;
    s.mouse = pos;
    if (moved && g_mouse_present && s.held[0]) Move(s, kMouseFingerId, pos);
    ++s.generation;
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    InputState& s = Feed();
    // Repeating the current state sets no marks. A press and release within one frame sets both
    // marks and leaves held false, while the touch shows Began now and Ended next frame.
    if (s.held[b] != down) {
        (down ? s.went_down : s.went_up)[b] = true;
        s.held[b] = down;
        s.held_count += down ? 1 : -1;
        s.edges = true;
        // The primary button is the desktop's finger.
        if (b == 0 && g_mouse_present) {
            // The touch starts at the last known pointer position, so a back end should feed the
            // position before the press.
            if (down) Down(s, kMouseFingerId, s.mouse);
            else Up(s, kMouseFingerId, s.mouse);
        }
    }
    ++s.generation;
}

void Input::SetKey(KeyCode k, bool down) {
    if (k == KeyCode::None || k == KeyCode::Count) return;
    // Mouse codes are passed on so that button state has one home and the primary button still
    // drives its touch.
    if (k >= KeyCode::Mouse0 && k <= KeyCode::Mouse2) {
        SetMouseButton(static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0), down);
        return;
    }
    size_t i = KeyIndex(k);
    InputState& s = Feed();
    if (s.keys[i] != down) {
        (down ? s.keys_down : s.keys_up)[i] = true;
        s.keys[i] = down;
        s.held_count += down ? 1 : -1;
        s.edges = true;
    }
    ++s.generation;
}

void Input::AddInputText(const std::string& text) {
    InputState& s = Feed();
    // Several texts fed in one frame are joined in order.
    s.text += text;
    ++s.generation;
}

void Input::Reset() {
    InputState& s = S();
    // The fresh state would start from 1 again, and a reader could then mistake new input for
    // input it has already seen, so the count is carried over and raised. The bindings are dropped
    // as well, and the next named read loads them again.
    uint64_t generation = s.generation + 1;
    s = InputState{};
    s.generation = generation;
}

} // namespace engine
