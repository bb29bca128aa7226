/*
 * Tracks renderers in a per-world list ordered by creation, and gives them materials that are
 * shared until a private copy is asked for. OnEnable adds the renderer to its world's list, while
 * OnDisable and the destructor take it out through Unlist. AllRenderers filters the current
 * world's list, and MeshRenderer takes its mesh from the MeshFilter on the same object.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderLists.h"

#include <algorithm>

namespace engine {
RenderLists& RenderLists::Of(World& world) { return world.Context<RenderLists>(); }

namespace {
uint64_t NextSequence() {
    static uint64_t next = 1;
    return next++;
}
} // namespace

ENGINE_DEFINE_COMPONENT(MeshFilter) {}

ENGINE_DEFINE_COMPONENT(Renderer) {
    b.Field("cast_shadows", &Renderer::cast_shadows);
    b.Field("receive_shadows", &Renderer::receive_shadows);
    b.Field("sorting_order", &Renderer::sorting_order);
    b.FieldCustom("material", [](Renderer& r, const nlohmann::json& j, LoadContext&) {
        if (j.is_null()) {
            r.SetSharedMaterial(nullptr);
            return true;
        }
        if (!j.is_string()) return false;
        r.SetSharedMaterial(Material::Load(j.get<std::string>()));
        return true;
    });
}

ENGINE_DEFINE_COMPONENT(MeshRenderer) {}

Renderer::Renderer() : sequence_(NextSequence()) {}

// The list holds plain pointers, so a renderer destroyed while listed has to leave it, or a
// dangling pointer stays behind.
Renderer::~Renderer() { Unlist(); }

void Renderer::Unlist() {
    if (!listed_in_) return;
    auto& list = RenderLists::Of(*listed_in_).renderers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_in_ = nullptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Assigning ends private ownership, so the next GetMaterial copies again and leaves the
    // assigned material untouched.
    owns_material_ = false;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (material_ && !owns_material_) {
        material_ = std::make_shared<Material>(*material_);
        owns_material_ = true;
    }
    return material_;
}

void Renderer::OnEnable() {
    World* world = game_object ? game_object->GetWorld() : nullptr;
    // Already listed here means nothing to do; a renderer that moved to another world leaves the
    // old list first.
    if (!world || listed_in_ == world) return;
    Unlist();
    listed_in_ = world;
    auto& list = RenderLists::Of(*world).renderers;
    // Insertion by sequence keeps creation order whatever the order of enabling: with 1 and 4
    // listed, 3 goes between them.
    auto pos = std::lower_bound(list.begin(), list.end(), this,
                                [](const Renderer* a, const Renderer* b) { return a->sequence_ < b->sequence_; });
    if (pos == list.end() || *pos != this) list.insert(pos, this);
}

void Renderer::OnDisable() { Unlist(); }

std::vector<Renderer*> Renderer::AllRenderers() {
    std::vector<Renderer*> out;
    World* world = World::Current();
    if (!world) return out;
    for (Renderer* r : RenderLists::Of(*world).renderers)
        if (r->IsActiveAndEnabled() && !r->IsDestroyPending()) out.push_back(r);
    return out;
}

const Mesh* MeshRenderer::DrawnMesh() const {
    MeshFilter* filter = game_object->GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

} // namespace engine
