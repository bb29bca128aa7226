#pragma once
// The scene's navigation mesh. At load (Awake) it gathers the walkable geometry: its own
// triangles ("vertices" as x, y, z numbers and "indices", in its object's space) and what the
// registered geometry sources give for every active object on a walkable layer (the colliders'
// shapes), builds the mesh and makes it the current one until it is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSurface : public Component {
    ENGINE_COMPONENT(NavMeshSurface, Component)
public:
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<NavOffMeshLink> links;  // in world space
    int walkable_layers = -1;           // mask of the layers whose objects' shapes are walkable
    bool collect_scene = true;          // ask the geometry sources; off: only the declared triangles
    NavBuildSettings settings;

    // A source adds the walkable shapes of one object in world space (the physics layer adds its
    // colliders'). Sources are asked in the order they were added.
    using GeometrySource = std::function<void(const GameObject&, NavGeometry&)>;
    static int AddGeometrySource(GeometrySource source);
    static void RemoveGeometrySource(int id);

    // Builds again from the scene as it is now; false (logged) when nothing walkable is found.
    bool Rebuild();
    NavMesh* Mesh() const { return mesh_.get(); }
    NavGeometry Gather() const;

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NavMesh> mesh_;
};

void RegisterNavTypes();

} // namespace engine
