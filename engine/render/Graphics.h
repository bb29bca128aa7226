#pragma once
// One rendered frame: every enabled camera of the current world in depth order, each with the
// renderers on the layers it draws, sorted by queue and distance. The frame is built here and
// handed to a back end; with no back end (headless) it is built and counted, nothing drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawItem {
    const Mesh*     mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4       model{1};
};

// A copy of a camera's picture made after the camera has drawn (its post effects).
struct BlitItem {
    const Material* material = nullptr;      // none: a plain copy; else drawn with the picture as "_MainTex"
    RenderTexture*  target = nullptr;        // none: over the camera's own viewport
};

struct CameraPass {
    const Camera*    camera = nullptr;
    Matrix4x4        view{1};
    Matrix4x4        projection{1};
    Rect             viewport;               // pixels of the target
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color            background;
    RenderTexture*   target = nullptr;       // none: the frame
    std::vector<DrawItem> draws;             // in drawing order
    std::vector<BlitItem> blits;             // after the draws, in order
    // The lit shaders' light: towards the brightest directional light, its colour times its
    // intensity (black without one), and the ambient colour.
    Vector3          light_direction{0, 1, 0};
    Color            light_color{0, 0, 0, 1};
    Color            ambient{0, 0, 0, 1};
    // Enabled point lights (muzzle flashes, blasts), the brightest first, at most
    // kMaxPointLights: their world position, colour times intensity and range.
    struct PointLight {
        Vector3 position;
        Color   color;
        float   range = 0;
    };
    static constexpr int kMaxPointLights = 4;
    std::vector<PointLight> point_lights;
};

struct FrameStats {
    int cameras = 0;
    int draws = 0;
    long triangles = 0;
    long vertices = 0;
    int skipped = 0;                         // renderers without mesh, material or shader
    int blits = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    // False when nothing is ever drawn (headless): read-backs give none.
    virtual bool DrawsPixels() const = 0;
    virtual void BeginFrame(int width, int height) = 0;
    virtual void RenderPass(const CameraPass& pass) = 0;
    virtual void EndFrame() = 0;
    // The pixels of a render texture, or of the last frame when `target` is none.
    virtual std::shared_ptr<Texture2D> ReadPixels(const RenderTexture* target) = 0;
};

class Graphics {
public:
    // The back end that draws; none: headless.
    static void SetBackend(std::shared_ptr<RenderBackend> backend);
    static RenderBackend* Backend();

    // The passes of one frame for the current world, without drawing them.
    static std::vector<CameraPass> BuildFrame();
    // Builds the frame and hands it to the back end.
    static void RenderFrame();
    static const FrameStats& LastFrameStats();

    // Textures every material reads by name when it does not set that texture itself; none
    // clears the name.
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);
    // The material's own texture of that name, else the global one.
    static std::shared_ptr<Texture> TextureOf(const Material& material, const std::string& name);

    // The pixels of the last frame (or of a render texture); none headless.
    static std::shared_ptr<Texture2D> ReadPixels(const RenderTexture* target = nullptr);
    // The last frame as a PNG file; false (logged) when there are no pixels or the write fails.
    static bool SaveFramePNG(const std::string& path);
};

} // namespace engine
