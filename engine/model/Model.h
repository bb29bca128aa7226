#pragma once
// A model placed on a scene object: loading it builds the file's node tree below the object
// (named as in the file, on the object's layer), with renderers on the nodes that carry meshes,
// and hands the model's clips to the object's clip player. Templates name the model by path:
//   {"type": "Model", "fields": {"path": "Models/Avatar/Human",
//                                "clip_owners": {"Run01": "Bip01/.../Cowboy01_Low"}}}
// A clip listed in clip_owners goes to the clip player of that node instead (made when the
// node has none), its tracks taken relative to the node. The tree is built when the path is
// read, so references elsewhere in the template can name the model's nodes.
// With "merge_root": true a file of one root node makes the object itself that node: its mesh
// is drawn by the object, its children hang directly below it and its clips address them from
// the object (a weapon whose own object is the part that shows and hides). The node's own pose
// is not used; the object keeps the template's.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SharedList.h"
#include "engine/model/ModelAsset.h"
#include "engine/render/Renderer.h"

namespace engine {

class Model : public Component {
    ENGINE_COMPONENT(Model, Component)
public:
    std::map<std::string, std::string> clip_owners;
    bool merge_root = false; // read before "path": file fields apply in key order

    // False, logged, when the model cannot be loaded; a second load is refused.
    bool Load(const std::string& resource_path);
    const std::string& Path() const { return path_; }
    const std::shared_ptr<const ModelAsset>& Asset() const { return asset_; }

    void Awake() override;

private:
    void HandOutClips();

    std::string path_;
    std::string merged_root_; // the file path of the root node the object stands for
    std::shared_ptr<const ModelAsset> asset_;
    bool awake_ = false;
    bool clips_given_ = false;
};

// Draws a skinned mesh of a model: each vertex follows its joints (rigid parts have one joint of
// weight 1). The deformed mesh is remade at most once a frame, when it is drawn.
class SkinnedMeshRenderer : public Renderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer, Renderer)
public:
    std::shared_ptr<const Mesh> shared_mesh;       // the bind pose
    SharedList<glm::ivec4> joints;                 // the model's, shared by its copies
    SharedList<Vector4>    weights;
    std::vector<Handle<Transform>> bones;
    SharedList<Matrix4x4>  inverse_bind;

    const Mesh* DrawnMesh() const override;
    // Remakes the deformed mesh from the bones now.
    void UpdateSkin() const;

private:
    mutable std::shared_ptr<Mesh> deformed_;
    mutable uint64_t skinned_frame_ = ~uint64_t{0};
};

// Makes the model types known to scene and template files.
void RegisterModelTypes();

} // namespace engine
