/*
 * Counts frames, passes and draw items instead of rendering them; Install gives the same object to
 * Graphics and to its caller, who can then read the counters.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/render/Screen.h"

namespace engine::headless {

void HeadlessBackend::BeginFrame(int, int) { ++frames_; }

void HeadlessBackend::RenderPass(const CameraPass& pass) {
    ++passes_;
    draws_ += static_cast<long>(pass.draws.size());
}

std::shared_ptr<HeadlessBackend> Install(int width, int height) {
    Screen::SetSize(width, height);
    auto backend = std::make_shared<HeadlessBackend>();
    Graphics::SetBackend(backend);
    return backend;
}

} // namespace engine::headless
