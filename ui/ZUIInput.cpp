#include "ui/ZUIInput.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {
ZUIInputList Empty() {
    static const ZUIInputList empty = std::make_shared<const std::vector<ZUIInput>>();
    return empty;
}

ZUIInputType FromPhase(engine::TouchPhase phase) {
    switch (phase) {
    case engine::TouchPhase::Began: return ZUIInputType::Began;
    case engine::TouchPhase::Moved: return ZUIInputType::Moved;
    case engine::TouchPhase::Stationary: return ZUIInputType::Stationary;
    case engine::TouchPhase::Ended: return ZUIInputType::Ended;
    case engine::TouchPhase::Canceled: return ZUIInputType::Canceled;
    }
    return ZUIInputType::Canceled;
}
} // namespace

ZUIInputList ZUIInputManageriOS::m_input = Empty();
ZUIInputList ZUIInputManagerWindows::m_input;
bool ZUIInputManagerWindows::m_buttonDown = false;
engine::Vector2 ZUIInputManagerWindows::m_lastPosition{0};
int64_t ZUIInputManager::m_lastFrameCount = -1;
uint64_t ZUIInputManager::last_generation_ = 0;
ZUIInputManager::Source ZUIInputManager::source_ = ZUIInputManager::Source::Auto;

void ZUIInputManageriOS::UpdateInput() {
    const auto& touches = engine::Input::Touches();
    // A frame without touches shares the one empty list: lists are never changed once made.
    if (touches.empty()) {
        m_input = Empty();
        return;
    }
    auto list = std::make_shared<std::vector<ZUIInput>>();
    list->reserve(touches.size());
    for (const engine::Touch& t : touches) list->push_back({t.finger_id, FromPhase(t.phase), t.position});
    m_input = std::move(list);
}

ZUIInputList ZUIInputManageriOS::GetInput() { return m_input ? m_input : Empty(); }

void ZUIInputManagerWindows::UpdateInput() {
    // The engine makes the primary mouse button a touch; with none down the record says so.
    engine::Vector3 mouse = engine::Input::MousePosition();
    ZUIInput rec{0, m_buttonDown ? ZUIInputType::Ended : ZUIInputType::Canceled, engine::Vector2(mouse.x, mouse.y)};
    for (const engine::Touch& t : engine::Input::Touches()) {
        if (t.finger_id != engine::Input::kMouseFingerId) continue;
        rec.inputType = FromPhase(t.phase);
        rec.position = t.position;
    }
    m_buttonDown = !rec.IsRelease();
    if (m_buttonDown) m_lastPosition = rec.position;
    m_input = std::make_shared<const std::vector<ZUIInput>>(1, rec);
}

ZUIInputList ZUIInputManagerWindows::GetInput() { return m_input ? m_input : Empty(); }

ZUIInputList ZUIInputManager::GetInput() {
    const bool mouse = source_ == Source::Mouse || (source_ == Source::Auto && engine::Input::MousePresent());
    const int64_t frame = static_cast<int64_t>(engine::Time::FrameCount());
    // The frame counter starts again with every world; the input's own counter tells a new
    // world's frame from an old one with the same number.
    const uint64_t generation = engine::Input::Generation();
    if (frame != m_lastFrameCount || generation != last_generation_) {
        if (mouse) ZUIInputManagerWindows::UpdateInput();
        else ZUIInputManageriOS::UpdateInput();
    }
    m_lastFrameCount = frame;
    last_generation_ = generation;
    return mouse ? ZUIInputManagerWindows::GetInput() : ZUIInputManageriOS::GetInput();
}

void ZUIInputManager::SetSource(Source source) { source_ = source; }

void ZUIInputManager::Reset() {
    m_lastFrameCount = -1;
    last_generation_ = 0;
    ZUIInputManageriOS::m_input = Empty();
    ZUIInputManagerWindows::m_input.reset();
    ZUIInputManagerWindows::m_buttonDown = false;
    ZUIInputManagerWindows::m_lastPosition = engine::Vector2(0);
}
