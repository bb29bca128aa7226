#pragma once
// Components that draw: a mesh holder (MeshFilter) and the renderer that draws its mesh with a
// material on the object's layer (MeshRenderer).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class World;

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter, Component)
public:
    std::shared_ptr<Mesh> mesh;
};

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer, Component)
public:
    Renderer();
    ~Renderer() override;

    bool cast_shadows = true;
    bool receive_shadows = true;
    int  sorting_order = 0; // within one queue, a higher order draws later

    // The material as assigned, shared with whoever else holds it.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy: made from the shared material on first use, so changing it
    // changes no other renderer.
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // What the renderer draws this frame; none draws nothing.
    virtual const Mesh* DrawnMesh() const { return nullptr; }

    uint64_t Sequence() const { return sequence_; }
    // Enabled renderers on active objects of the current world, in creation order.
    static std::vector<Renderer*> AllRenderers();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    std::shared_ptr<Material> material_;
    World* listed_in_ = nullptr; // the world whose render list holds this renderer
    bool owns_material_ = false;
    uint64_t sequence_ = 0;
};

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)
public:
    const Mesh* DrawnMesh() const override;
};

} // namespace engine
