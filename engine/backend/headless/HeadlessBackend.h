#pragma once
// The back end of runs without a window: frames are built and counted, nothing is drawn, and
// the screen has the size it is given.
#include <memory>

#include "engine/render/Graphics.h"

namespace engine::headless {

class HeadlessBackend final : public RenderBackend {
public:
    const char* Name() const override { return "headless"; }
    bool DrawsPixels() const override { return false; }
    void BeginFrame(int width, int height) override;
    void RenderPass(const CameraPass& pass) override;
    void EndFrame() override {}
    std::shared_ptr<Texture2D> ReadPixels(const RenderTexture*) override { return nullptr; }

    long Frames() const { return frames_; }
    long Passes() const { return passes_; }
    long Draws() const { return draws_; }

private:
    long frames_ = 0, passes_ = 0, draws_ = 0;
};

// Sets the screen size and makes a headless back end the one that renders; returns it.
std::shared_ptr<HeadlessBackend> Install(int width = 960, int height = 640);

} // namespace engine::headless
