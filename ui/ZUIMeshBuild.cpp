/*
 * Runs the lifecycle of a widget that owns a mesh and supplies the steps a Rebuild is put together
 * from. Start attaches the mesh, LateUpdate rebuilds while the update flag is up, and OnDestroy
 * takes the mesh back. The steps go from a material and source rectangle to a size, then to
 * texture corners, and end in Fill. The size has to be checked before the corners are computed, as
 * those divide by the texture's size.
 */
#include "ui/ZUIMeshBuild.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"
#include "ui/ZUI.h"
#include "ui/ZUITool.h"

ENGINE_DEFINE_COMPONENT(ZUIMeshBase) {}

// When a component or the mesh is missing the flag stays up, so a change made before Start is
// built by Start's own call.
void ZUIMeshBase::UpdateMesh() {
    // The flag first: most widgets have nothing to rebuild on most frames.
    if (!NeedUpdate() || !meshFilter || !meshRender || !mesh_) return;
    // Lowered before Rebuild, so a flag raised while building lasts until the next LateUpdate.
    SetNeedUpdate(false);
    Rebuild();
}

void ZUIMeshBase::ForceUpdate() {
    SetNeedUpdate(true);
    UpdateMesh();
}

void ZUIMeshBase::Start() {
    mesh_ = zui_mesh::AttachMesh(*game_object, meshFilter, meshRender);
    UpdateMesh();
}

void ZUIMeshBase::LateUpdate() { UpdateMesh(); }

void ZUIMeshBase::OnDestroy() { zui_mesh::DetachMesh(meshFilter, mesh_); }

namespace zui_mesh {

std::shared_ptr<engine::Mesh> AttachMesh(engine::GameObject& g, engine::Handle<engine::MeshFilter>& filter,
                                         engine::Handle<engine::MeshRenderer>& renderer) {
    filter = g.GetComponent<engine::MeshFilter>();
    if (!filter) filter = g.AddComponent<engine::MeshFilter>();
    renderer = g.GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = g.AddComponent<engine::MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>(g.name);
    // Filter and caller now share ownership of the mesh, which replaces whatever the filter held.
    filter->mesh = mesh;
    renderer->cast_shadows = false;
    renderer->receive_shadows = false;
    return mesh;
}

void DetachMesh(engine::Handle<engine::MeshFilter>& filter, std::shared_ptr<engine::Mesh>& mesh) {
    if (engine::MeshFilter* f = filter.Get(); f && f->mesh == mesh) f->mesh.reset();
    mesh.reset();
}

ZUITextureInfo* RootFrame(engine::Transform& t, const std::string& name, bool onlyRetina) {
    ZUI* root = t.Root()->game_object->GetComponent<ZUI>();
    if (!root || name.empty()) return nullptr;
    return onlyRetina ? root->GetTextureInfo(name, true) : root->GetTextureInfo(name);
}

bool CustomSource(const std::shared_ptr<engine::Texture>& customTexture, const engine::Rect& customRect,
                  std::shared_ptr<engine::Material>& customMat, std::shared_ptr<engine::Material>& mat,
                  engine::Rect& source, const char* shader) {
    if (!customTexture) return false;
    if (!customMat) {
        customMat = ZUITool::CreateUITextureMaterial();
        if (shader)
            if (const engine::Shader* s = engine::Shader::Find(shader)) customMat->SetShader(s);
    }
    // Set on each call, since the cached material outlives a change of custom texture; the shader
    // is chosen once, when the material is made.
    customMat->SetMainTexture(customTexture);
    mat = customMat;
    source = customRect;
    return true;
}

bool FrameSource(ZUITextureInfo* info, std::shared_ptr<engine::Material>& mat, engine::Rect& source) {
    // mat is written even on failure and may then be null or untextured; source changes on success
    // alone.
    mat = info ? info->material() : nullptr;
    if (!mat || !mat->MainTexture()) return false;
    source = info->rect;
    return true;
}

void GrayCopy::Apply(engine::MeshRenderer* r, const std::shared_ptr<engine::Material>& shared, bool gray,
                     const char* grayShader) {
    if (!r) return;
    if (!gray || !shared) {
        r->SetSharedMaterial(shared);
        return;
    }
    // The weak pointer tells a new material from a dead one even at the same address: an expired
    // source locks to null, which cannot equal shared here.
    if (!material || source.lock() != shared) {
        material = std::make_shared<engine::Material>(*shared);
        material->SetShader(engine::Shader::Find(grayShader));
        source = shared;
    }
    // Custom mode changes the texture of the material the copy was made from.
    material->SetMainTexture(shared->MainTexture());
    r->SetSharedMaterial(material);
}

void GrayCopy::Release(engine::MeshRenderer* r, const std::shared_ptr<engine::Material>& shared) {
    // Has to come before the reset below, which drops the pointer it compares. A renderer given
    // another material since then is left alone.
    if (r && material && r->SharedMaterial() == material) r->SetSharedMaterial(shared);
    material.reset();
}

bool SizeOf(const engine::Rect& source, const engine::Texture& tex, bool half, FrameSize& out) {
    out = {source.width, source.height, static_cast<float>(tex.Width()), static_cast<float>(tex.Height())};
    // Halving touches the drawn size; W and H stay in pixels because the texture corners divide by
    // them. A 64 x 32 frame draws as 32 x 16.
    if (half) {
        out.w *= 0.5f;
        out.h *= 0.5f;
    }
    return out.w > 0 && out.h > 0 && out.W > 0 && out.H > 0;
}

FrameUV FrameUVOf(const engine::Rect& source, float W, float H, bool flipX, bool flipY) {
    FrameUV f{source.XMin() / W, source.XMax() / W, 1 - source.YMin() / H, 1 - source.YMax() / H};
    if (flipX) std::swap(f.uL, f.uR);
    if (flipY) std::swap(f.vT, f.vB);
    return f;
}

void GatherShowClips(std::vector<ZUIRect*>& out, const std::vector<engine::Handle<ZUIRect>>& otherClips,
                     engine::GameObject* showClipObj) {
    out.clear();
    // Handles without a target go in as null; BuildClippedQuad skips them.
    for (const auto& clip : otherClips) out.push_back(clip.Get());
    if (showClipObj) out.push_back(showClipObj->GetComponent<ZUIRect>());
}

void BuildClippedQuad(engine::Mesh& mesh, float w, float h, FrameUV uv, const std::vector<ZUIRect*>& showClips,
                      const ClipRectFn& clipRect, const ZUIRect* hide, const engine::Transform& t,
                      const engine::Color& color) {
    engine::Rect R = engine::Rect::MinMax(-w / 2, -h / 2, w / 2, h / 2);
    // Fixed before any cut, so a mirrored picture stays mirrored when clipped.
    const float uMid = (uv.uL + uv.uR) / 2, uPer = (uv.uR - uv.uL) / w;
    const float vMid = (uv.vT + uv.vB) / 2, vPer = (uv.vT - uv.vB) / h;
    // Linear maps from local position to texture: with w 100 and u 0.25..0.5, x -50 gives 0.25 and
    // x 0 gives 0.375. Mirroring makes uPer negative.
    auto u = [&](float x) { return uMid + x * uPer; };
    auto v = [&](float y) { return vMid + y * vPer; };

    for (ZUIRect* clip : showClips) {
        if (!clip) continue;
        // Clips accumulate, each one cutting what the earlier ones left.
        R = ZUIRect::RectIntersect(R, clipRect(*clip, R));
        if (R.width <= 0 || R.height <= 0) {
            mesh.Clear();
            return;
        }
        uv.uL = u(R.XMin());
        uv.uR = u(R.XMax());
        uv.vB = v(R.YMin());
        uv.vT = v(R.YMax());
    }

    std::vector<engine::Vector3> verts;
    std::vector<engine::Vector2> uvs;
    std::vector<int> tris;
    engine::Rect D, Q;
    if (hide) {
        D = hide->GetRectLocal(t);
        Q = ZUIRect::RectIntersect(R, D);
    }
    if (hide && Q.width > 0 && Q.height > 0) {
        auto piece = [&](float x0, float y0, float x1, float y1) {
            const int k = static_cast<int>(verts.size());
            // Clockwise from top-left; k offsets the indices so the pieces can share one vertex
            // list.
            verts.insert(verts.end(), {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
            uvs.insert(uvs.end(), {{u(x0), v(y1)}, {u(x1), v(y1)}, {u(x1), v(y0)}, {u(x0), v(y0)}});
            tris.insert(tris.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
        };
        // The left and right strips take the full height, the top and bottom ones just the
        // overlap's width, so none overlap. With R -50..50 and D -10..10 on both axes, the top
        // piece is x -10..10, y 10..50. If D covers R, no piece is added and the mesh ends empty.
        if (D.XMin() > R.XMin()) piece(R.XMin(), R.YMin(), D.XMin(), R.YMax());
        if (D.XMax() < R.XMax()) piece(D.XMax(), R.YMin(), R.XMax(), R.YMax());
        if (D.YMax() < R.YMax()) piece(Q.XMin(), D.YMax(), Q.XMax(), R.YMax());
        if (R.YMin() < D.YMin()) piece(Q.XMin(), R.YMin(), Q.XMax(), D.YMin());
    } else {
        verts = {{R.XMin(), R.YMax(), 0}, {R.XMax(), R.YMax(), 0}, {R.XMax(), R.YMin(), 0}, {R.XMin(), R.YMin(), 0}};
        uvs = {{uv.uL, uv.vT}, {uv.uR, uv.vT}, {uv.uR, uv.vB}, {uv.uL, uv.vB}};
        tris = {0, 1, 2, 0, 2, 3};
    }
    Fill(mesh, std::move(verts), std::move(uvs), std::move(tris), color);
}

void Fill(engine::Mesh& mesh, std::vector<engine::Vector3> verts, std::vector<engine::Vector2> uvs,
          std::vector<int> tris, const engine::Color& color) {
    mesh.Clear();
    // Sized from verts before they are moved away.
    std::vector<engine::Color> cols(verts.size(), color);
    mesh.SetVertices(std::move(verts));
    mesh.SetUV(std::move(uvs));
    mesh.SetColors(std::move(cols));
    mesh.SetTriangles(std::move(tris));
}

} // namespace zui_mesh
