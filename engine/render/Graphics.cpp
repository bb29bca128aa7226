/*
 * Turns the current world's cameras, renderers and lights into a list of passes, and passes them
 * to a back end if one is set. BuildFrame collects lights and renderers once, then for each camera
 * filters by layer, sorts the draws, lets the post effects run and adds to the statistics.
 * RenderFrame wraps that list between BeginFrame and EndFrame. The back end, the last statistics
 * and the global textures sit in one shared state.
 */
#include "engine/render/Graphics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {
struct GraphicsState {
    std::shared_ptr<RenderBackend> backend;
    FrameStats stats;
    std::map<std::string, std::shared_ptr<Texture>> globals;
};
GraphicsState& S() {
    // Process-wide rather than per world, so the back end and global textures stay in place when
    // the world changes.
    static GraphicsState s;
    return s;
}

struct SortEntry {
    int queue;
    int order;
    float depth;
    uint64_t sequence;
    DrawItem item;
};
} // namespace

void Graphics::SetBackend(std::shared_ptr<RenderBackend> backend) { S().backend = std::move(backend); }
RenderBackend* Graphics::Backend() { return S().backend.get(); }
const FrameStats& Graphics::LastFrameStats() { return S().stats; }

std::vector<CameraPass> Graphics::BuildFrame() {
    FrameStats stats;
    std::vector<CameraPass> passes;
    const std::vector<Renderer*> renderers = Renderer::AllRenderers();
    std::vector<SortEntry> entries;
    const Light* sun = nullptr;
    std::vector<CameraPass::PointLight> points;
    for (const Light* l : Light::AllLights()) {
        // The strict comparison keeps the first listed light when two directional lights are
        // equally intense.
        if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
        if (l->type == LightType::Point && l->intensity > 0 && l->range > 0)
            points.push_back({l->transform->Position(),
                              Color(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1),
                              l->range});
    }
    // The brightest few; creation order breaks ties, so a frame always lights the same way.
    std::stable_sort(points.begin(), points.end(), [](const CameraPass::PointLight& a, const CameraPass::PointLight& b) {
        // Brightness is the sum of the channels after intensity is applied: white at intensity 2
        // scores 6 and comes before pure red at intensity 5, which scores 5.
        return a.color.r + a.color.g + a.color.b > b.color.r + b.color.g + b.color.b;
    });
    if (points.size() > CameraPass::kMaxPointLights) points.resize(CameraPass::kMaxPointLights);
    for (Camera* cam : Camera::AllCameras()) {
        CameraPass pass;
        pass.camera = cam;
        pass.view = cam->WorldToCameraMatrix();
        pass.projection = cam->ProjectionMatrix();
        pass.viewport = cam->PixelRect();
        pass.clear = cam->clear_flags;
        pass.background = cam->background_color;
        pass.target = cam->target_texture.get();
        pass.ambient = RenderSettings::ambient_light;
        pass.point_lights = points;
        if (sun) {
            // Forward is the way the light shines, so the negated vector points towards it.
            // Without a directional light the pass keeps its defaults.
            pass.light_direction = -sun->transform->Forward();
            pass.light_color = Color(sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                                     sun->color.b * sun->intensity, 1);
        }
        entries.clear();
        for (Renderer* r : renderers) {
            if (!cam->DrawsLayer(r->game_object->Layer())) continue;
            const Mesh* mesh = r->DrawnMesh();
            const Material* mat = r->SharedMaterial().get();
            if (!mesh || !mat || !mat->GetShader() || mesh->Triangles().empty() || !mesh->IsValid()) {
                // A renderer with no mesh or an empty one is passed over uncounted. Others count
                // once per camera that would draw them, so two cameras can add two for one
                // renderer.
                if (mesh && !mesh->Triangles().empty()) ++stats.skipped;
                continue;
            }
            Matrix4x4 model = r->transform->LocalToWorldMatrix();
            // Column 3 of the model matrix is the object's origin, so sorting uses the distance of
            // that point along the camera's forward axis, not the nearest part of the mesh.
            float depth = (pass.view * model[3]).z;
            int queue = mat->RenderQueue();
            // The entry holds plain pointers to mesh and material, so both must outlive the
            // returned passes.
            entries.push_back({queue, r->sorting_order, depth, r->Sequence(), {mesh, mat, model}});
        }
        // Opaque things near to far (fewer overdraws), transparent ones far to near (blending);
        // creation order breaks ties so a frame always draws the same way.
        std::stable_sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.order != b.order) return a.order < b.order;
            // Both entries share a queue by this point, so testing one is enough. With depths 3
            // and 8, queue 2000 draws 3 first and queue 3000 draws 8 first.
            if (a.depth != b.depth) return a.queue >= 2500 ? a.depth > b.depth : a.depth < b.depth;
            return a.sequence < b.sequence;
        });
        pass.draws.reserve(entries.size());
        for (auto& e : entries) {
            pass.draws.push_back(e.item);
            // Three indices make a triangle, so 36 indices add 12. A mesh drawn several times is
            // counted each time.
            stats.triangles += static_cast<long>(e.item.mesh->Triangles().size() / 3);
            stats.vertices += e.item.mesh->VertexCount();
        }
        // The camera's post effects, in the order they sit on its object.
        RenderImage image(pass);
        // Effects run once the draws are complete and before the blits are counted; the pass is
        // moved into the list last, because moving empties it.
        for (ImageEffect* effect : cam->game_object->GetComponents<ImageEffect>())
            if (effect->IsActiveAndEnabled()) effect->OnRenderImage(image);
        stats.blits += static_cast<int>(pass.blits.size());
        stats.draws += static_cast<int>(pass.draws.size());
        ++stats.cameras;
        passes.push_back(std::move(pass));
    }
    // Stored only when the frame is complete, so an effect that asks for LastFrameStats during the
    // build sees the previous frame.
    S().stats = stats;
    return passes;
}

void Graphics::RenderFrame() {
    // Built before the back end is checked, so the statistics are refreshed and the effects run
    // even when headless.
    std::vector<CameraPass> passes = BuildFrame();
    RenderBackend* backend = Backend();
    if (!backend) return;
    backend->BeginFrame(Screen::Width(), Screen::Height());
    for (const CameraPass& pass : passes) backend->RenderPass(pass);
    backend->EndFrame();
}

void Graphics::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    // The map shares ownership, so a global texture stays alive until its name is replaced or
    // cleared.
    if (texture) S().globals[name] = std::move(texture);
    else S().globals.erase(name);
}

std::shared_ptr<Texture> Graphics::GetGlobalTexture(const std::string& name) {
    auto it = S().globals.find(name);
    return it == S().globals.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> Graphics::TextureOf(const Material& material, const std::string& name) {
    if (auto own = material.GetTexture(name)) return own;
    return GetGlobalTexture(name);
}

std::shared_ptr<Texture2D> Graphics::ReadPixels(const RenderTexture* target) {
    RenderBackend* backend = Backend();
    // Callers must expect null here: it is the answer both without a back end and with one that
    // draws nothing.
    if (!backend || !backend->DrawsPixels()) return nullptr;
    return backend->ReadPixels(target);
}

bool Graphics::SaveFramePNG(const std::string& path) {
    // Null selects the last frame instead of a render texture.
    auto frame = ReadPixels(nullptr);
    if (!frame) {
        Log::Warning("no frame to save: the back end draws nothing");
        return false;
    }
    return frame->SavePNG(path);
}

} // namespace engine
