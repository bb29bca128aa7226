/*
 * Turns a surface's own triangles and the shapes of scene objects into a navigation mesh and
 * publishes it as the current one. Awake and the exposed Rebuild method take the same path: Gather
 * fills a NavGeometry, NavMesh::Build turns it into a mesh, and the surface owns the result. The
 * source list is shared by all surfaces, so a source has to be registered before a surface wakes
 * for its shapes to count in that build.
 */
#include "engine/nav/NavMeshSurface.h"

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

namespace {

struct Source {
    int id;
    NavMeshSurface::GeometrySource fn;
};
std::vector<Source>& Sources() {
    static std::vector<Source> sources;
    return sources;
}
int g_next_source = 1;

// Active itself and under active parents. At load the surface wakes before objects later in the
// file, which are already marked so but not yet awake: their shapes count too.
bool ActiveChain(const GameObject& object) {
    for (const Transform* t = object.transform; t; t = t->Parent())
        if (!t->game_object->ActiveSelf()) return false;
    return true;
}

// Links are read into a local list and moved over only at the end, so one bad entry leaves the
// surface's links as they were. An empty array clears them; a missing radius or direction flag
// keeps the struct's default.
bool ReadLinks(NavMeshSurface& self, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) return false;
    std::vector<NavOffMeshLink> links;
    for (const nlohmann::json& item : j) {
        if (!item.is_object() || !item.contains("start") || !item.contains("end")) return false;
        NavOffMeshLink link;
        if (!FieldReader<Vector3>::Read(item["start"], link.start, ctx) ||
            !FieldReader<Vector3>::Read(item["end"], link.end, ctx))
            return false;
        if (item.contains("radius") && !FieldReader<float>::Read(item["radius"], link.radius, ctx)) return false;
        if (item.contains("bidirectional") && !FieldReader<bool>::Read(item["bidirectional"], link.bidirectional, ctx))
            return false;
        links.push_back(link);
    }
    self.links = std::move(links);
    return true;
}

// With the member as a template argument, each setting gets its own plain function, and its key
// sits directly on the component.
template <float NavBuildSettings::*Member> bool ReadSetting(NavMeshSurface& self, const nlohmann::json& j, LoadContext& ctx) {
    return FieldReader<float>::Read(j, self.settings.*Member, ctx);
}

} // namespace

ENGINE_DEFINE_COMPONENT(NavMeshSurface) {
    b.Field("vertices", &NavMeshSurface::vertices);
    b.Field("indices", &NavMeshSurface::indices);
    b.Field("walkable_layers", &NavMeshSurface::walkable_layers);
    b.Field("collect_scene", &NavMeshSurface::collect_scene);
    b.FieldCustom("links", &ReadLinks);
    b.FieldCustom("cell_size", &ReadSetting<&NavBuildSettings::cell_size>);
    b.FieldCustom("cell_height", &ReadSetting<&NavBuildSettings::cell_height>);
    b.FieldCustom("agent_radius", &ReadSetting<&NavBuildSettings::agent_radius>);
    b.FieldCustom("agent_height", &ReadSetting<&NavBuildSettings::agent_height>);
    b.FieldCustom("agent_max_climb", &ReadSetting<&NavBuildSettings::agent_max_climb>);
    b.FieldCustom("agent_max_slope", &ReadSetting<&NavBuildSettings::agent_max_slope>);
    b.Method("Rebuild", &NavMeshSurface::Rebuild);
}

int NavMeshSurface::AddGeometrySource(GeometrySource source) {
    Sources().push_back({g_next_source, std::move(source)});
    // Returns the id just stored, then advances: the first source gets 1, the next 2. Removal
    // never frees an id for reuse.
    return g_next_source++;
}

void NavMeshSurface::RemoveGeometrySource(int id) {
    auto& sources = Sources();
    std::erase_if(sources, [id](const Source& s) { return s.id == id; });
}

NavGeometry NavMeshSurface::Gather() const {
    NavGeometry geometry;
    if (indices.size() % 3 != 0 || vertices.size() % 3 != 0)
        Log::Error("NavMeshSurface on \"", Name(), "\": ", vertices.size(), " vertex numbers and ", indices.size(),
                   " indices do not make whole points and triangles; the rest is dropped");
    geometry.AddTriangles(vertices, indices, transform->LocalToWorldMatrix());
    // Copied untransformed, since links are already in world space; set before the sources run, so
    // links they append are kept.
    geometry.links = links;
    if (collect_scene && !Sources().empty()) {
        if (World* world = World::Current()) {
            for (const auto& object : world->Objects()) {
                if (!ActiveChain(*object) || object->IsDestroyPending()) continue;
                // One bit per layer: a mask of 5 admits layers 0 and 2, and -1 admits them all.
                if ((walkable_layers & (1 << object->Layer())) == 0) continue;
                // A source must not add or remove sources from inside its call, as that would
                // invalidate this loop.
                for (const Source& source : Sources()) source.fn(*object, geometry);
            }
        }
    }
    return geometry;
}

bool NavMeshSurface::Rebuild() {
    std::string error;
    auto mesh = NavMesh::Build(Gather(), settings, &error);
    // On failure the previous mesh stays in place.
    if (!mesh) {
        Log::Error("NavMeshSurface on \"", Name(), "\": no navigation mesh: ", error);
        return false;
    }
    // Compared before mesh_ is replaced, while the old pointer still identifies this surface's
    // mesh. A first successful build always takes over as current; a later one does so only if
    // this surface still held that role.
    bool was_current = !mesh_ || NavMesh::Current() == mesh_.get();
    mesh_ = std::move(mesh);
    if (was_current) NavMesh::SetCurrent(mesh_.get());
    return true;
}

void NavMeshSurface::Awake() { Rebuild(); }

void NavMeshSurface::OnDestroy() {
    // Another surface's mesh stays current.
    if (NavMesh::Current() == mesh_.get()) NavMesh::SetCurrent(nullptr);
    mesh_.reset();
}

void RegisterNavTypes() {
    NavMeshSurface::StaticType();
    NavMeshAgent::StaticType();
}

} // namespace engine
