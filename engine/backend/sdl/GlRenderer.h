#pragma once
// The OpenGL 3.3 core renderer. Each frame is drawn into an off-screen frame buffer of the
// screen's size, so it can be read back exactly, and then copied to the window.
// Needs a current GL context for its whole life (the window provides one).
#include <map>
#include <memory>
#include <string>

#include "engine/render/Graphics.h"

namespace engine::sdl {

class GlRenderer final : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;

    const char* Name() const override { return "opengl"; }
    bool DrawsPixels() const override { return true; }
    void BeginFrame(int width, int height) override;
    void RenderPass(const CameraPass& pass) override;
    void EndFrame() override;
    std::shared_ptr<Texture2D> ReadPixels(const RenderTexture* target) override;

    // Copies the last frame to the default frame buffer of the given size.
    void PresentTo(int window_width, int window_height);
    // Waits until the GPU has drawn everything asked of it (benchmarks).
    void Finish();

    struct Program;
    struct Target;
    struct Context; // alive while this renderer is; GPU copies of meshes and textures check it

private:
    Program* ProgramFor(const Shader& shader);
    Target*  TargetFor(const RenderTexture* target);
    unsigned TextureFor(const Texture* texture);
    void     Draw(const DrawItem& item, const Matrix4x4& view_projection, const CameraPass& pass, bool blit = false);
    void     RunBlits(const CameraPass& pass, Target& output);
    void     ApplyState(const Shader& shader);

    std::shared_ptr<Context> context_;
    std::map<std::string, std::unique_ptr<Program>> programs_;
    std::unique_ptr<Target> frame_;
    unsigned white_texture_ = 0;
    std::shared_ptr<RenderTexture> picture_; // a camera's picture while its post effects copy it
    std::unique_ptr<Mesh> quad_;             // covers the viewport, for copies through a material
};

} // namespace engine::sdl
