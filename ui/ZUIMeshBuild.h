#pragma once
// What the mesh widgets (picture, scene picture, sliced picture, round meshes) share: ZUIMeshBase,
// their lifecycle around a mesh of their own, and the pieces they build with: finding the frame,
// picking what to draw, the gray copy, the frame's size and uv corners, the clipped quad and
// filling the mesh.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ui/ZUINeedUpdateBase.h"
#include "ui/ZUIRect.h"
#include "ui/ZUITextureManager.h"

// A setter that flags a rebuild when the value changes and does nothing otherwise.
#define ZUI_REBUILD_SETTER(Class, Name, member, Type) \
    void Class::Name(Type v) {                         \
        if (member == v) return;                       \
        member = v;                                    \
        SetNeedUpdate(true);                           \
    }

// Takes a mesh at start and rebuilds it after the frame's updates, only when flagged.
class ZUIMeshBase : public ZUINeedUpdateBase {
    ENGINE_COMPONENT(ZUIMeshBase, ZUINeedUpdateBase)
public:
    engine::Handle<engine::MeshFilter> meshFilter;
    engine::Handle<engine::MeshRenderer> meshRender;

    virtual void UpdateMesh();
    void ForceUpdate();

    // The mesh this widget owns; none before it starts.
    const std::shared_ptr<engine::Mesh>& OwnMesh() const { return mesh_; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    // Past the rebuild gate: fill mesh_ (never null here).
    virtual void Rebuild() = 0;
    void ClearMesh() {
        if (mesh_) mesh_->Clear();
    }
    std::shared_ptr<engine::Mesh> mesh_;
};

namespace zui_mesh {

// Takes (or adds) the filter and renderer on g and hands the filter a new mesh named after g.
std::shared_ptr<engine::Mesh> AttachMesh(engine::GameObject& g, engine::Handle<engine::MeshFilter>& filter,
                                         engine::Handle<engine::MeshRenderer>& renderer);
// Takes the mesh back from the filter if it still holds it, and drops it.
void DetachMesh(engine::Handle<engine::MeshFilter>& filter, std::shared_ptr<engine::Mesh>& mesh);

// The frame from the root at the top of t's hierarchy; none without root or frame name.
ZUITextureInfo* RootFrame(engine::Transform& t, const std::string& name, bool onlyRetina);

// Custom mode: the custom texture through customMat (made on first use, with shader when one is
// named and found) and customRect. False when there is no custom texture.
bool CustomSource(const std::shared_ptr<engine::Texture>& customTexture, const engine::Rect& customRect,
                  std::shared_ptr<engine::Material>& customMat, std::shared_ptr<engine::Material>& mat,
                  engine::Rect& source, const char* shader = nullptr);
// The frame's material and rectangle. False without a frame or a textured material.
bool FrameSource(ZUITextureInfo* info, std::shared_ptr<engine::Material>& mat, engine::Rect& source);

// One gray copy per widget, remade only when the material it copies changes.
struct GrayCopy {
    std::shared_ptr<engine::Material> material;
    std::weak_ptr<engine::Material> source;

    // Draws r with shared, or with its gray copy when gray.
    void Apply(engine::MeshRenderer* r, const std::shared_ptr<engine::Material>& shared, bool gray,
               const char* grayShader);
    // The copy goes with the material it was made from.
    void Forget() {
        material.reset();
        source.reset();
    }
    // Hands r back its shared material if it draws with the copy, and drops the copy.
    void Release(engine::MeshRenderer* r, const std::shared_ptr<engine::Material>& shared);
};

// A frame's size in units (its pixels, halved when half) and its texture's size in pixels.
struct FrameSize {
    float w, h, W, H;
};
// False when the frame or its texture is empty.
bool SizeOf(const engine::Rect& source, const engine::Texture& tex, bool half, FrameSize& out);

// The frame's corners in texture coordinates (v from the bottom), mirrored as asked.
struct FrameUV {
    float uL, uR, vT, vB;
};
FrameUV FrameUVOf(const engine::Rect& source, float W, float H, bool flipX, bool flipY);

// Where a show clip cuts the quad, in the sprite's space; current is the quad cut so far.
using ClipRectFn = std::function<engine::Rect(const ZUIRect& clip, const engine::Rect& current)>;

// The show clips in the order they cut: otherClips, then the show clip object's rect.
void GatherShowClips(std::vector<ZUIRect*>& out, const std::vector<engine::Handle<ZUIRect>>& otherClips,
                     engine::GameObject* showClipObj);

// A w x h quad centred on the object showing uv, cut by the show clips (drawn only inside) and
// the hide clip (not drawn inside, in t's space); the mesh is cleared when nothing is left.
void BuildClippedQuad(engine::Mesh& mesh, float w, float h, FrameUV uv, const std::vector<ZUIRect*>& showClips,
                      const ClipRectFn& clipRect, const ZUIRect* hide, const engine::Transform& t,
                      const engine::Color& color);

// Replaces the mesh's contents; every vertex gets color.
void Fill(engine::Mesh& mesh, std::vector<engine::Vector3> verts, std::vector<engine::Vector2> uvs,
          std::vector<int> tris, const engine::Color& color);

} // namespace zui_mesh
