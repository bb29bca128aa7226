#pragma once
// A model read from a glTF 2.0 file: its node tree with the file's names and poses, its meshes
// with their materials, rigid or weighted skins, and its animations as clips whose tracks name
// nodes by their path below the model's root. glTF is right-handed and ours is left-handed
// (+z forward): x is mirrored on the way in, which also turns glTF's counter-clockwise front
// faces into our clockwise ones.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct ModelPrimitive {
    std::shared_ptr<Mesh>     mesh;
    std::shared_ptr<Material> material;
    // Per vertex, for skinned meshes: four joint indices into the skin and their weights.
    std::vector<glm::ivec4> joints;
    std::vector<Vector4>    weights;
};

struct ModelSkin {
    std::vector<int>       joints;        // node indices
    std::vector<Matrix4x4> inverse_bind;  // one per joint
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3    position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3    scale{1};
    int mesh = -1;   // index into ModelAsset::meshes
    int skin = -1;
    std::string path; // below the model's root: "Bip01/Spine_00/Bip01 Spine"
};

class ModelAsset {
public:
    std::string source;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;                              // the scene's top nodes
    std::vector<std::vector<ModelPrimitive>> meshes;    // glTF meshes, each a list of primitives
    std::vector<ModelSkin> skins;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    // "Models/Avatar/Human" names resources/Models/Avatar/Human.gltf (or .glb). The same path
    // gives the same asset while anybody holds it; none, logged, when it is missing, unsafe or
    // broken. Files the model names (buffers) must lie beside it or below.
    static std::shared_ptr<const ModelAsset> Load(const std::string& resource_path);
    // From a file; `name` names it in messages.
    static std::shared_ptr<ModelAsset> ReadFile(const std::string& file, const std::string& name);

    // A model file's compiled sibling ("Human.gltf" -> "Human.modelbin"), made by model_compile:
    // the same asset in a few bulk reads. Load reads it while it matches the files it was made
    // from; a stale one is warned about once, a damaged one logged, and the glTF read instead.
    static constexpr const char* kCompiledExtension = ".modelbin";
    static std::string CompiledPath(const std::string& file);
    // The compiled bytes of a glTF file; false, logged, when it cannot be read.
    static bool Compile(const std::string& file, const std::string& name, std::string& out);
    // The asset the compiled sibling of `file` holds; none when there is none or it is unusable.
    static std::shared_ptr<ModelAsset> ReadCompiled(const std::string& file, const std::string& name);
    // The shader a material of the file asks for (its extras "shader"), else by its alpha mode:
    // "Mobile/Diffuse" opaque, "Corvane/Character/COL_AB" blended.
    static constexpr const char* kDiffuseShader = "Mobile/Diffuse";
    static constexpr const char* kAlphaShader = "Corvane/Character/COL_AB";

    const std::shared_ptr<AnimationClip>* FindClip(const std::string& name) const;
};

} // namespace engine
