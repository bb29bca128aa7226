/*
 * Builds a model asset as a tree of game objects under the component's own object, hands its
 * animation clips to Animation components, and deforms skinned meshes on the CPU. Load makes the
 * objects first and the renderers second, because skins refer to nodes by index. The clips wait
 * until both Load and Awake have happened, in either order, and are handed out once. Each skinned
 * renderer reads the asset's joints and weights and writes to a mesh of its own, refreshed when
 * DrawnMesh is first asked in a frame.
 */
#include "engine/model/Model.h"

#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Model) {
    b.FieldCustom("clip_owners", [](Model& m, const nlohmann::json& j, LoadContext&) {
        if (!j.is_object()) return false;
        for (auto& [clip, owner] : j.items()) {
            if (!owner.is_string()) return false;
            m.clip_owners[clip] = owner.get<std::string>();
        }
        return true;
    });
    // Load reads merge_root while it builds the tree, so it must be set before path is handled.
    // clip_owners is needed only when the clips are handed out.
    b.Field("merge_root", &Model::merge_root);
    b.FieldCustom("path", [](Model& m, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) return false;
        // False is kept for a value of the wrong type; a model that fails to load is logged and
        // the field still returns true.
        if (!m.Load(j.get<std::string>())) Log::Error(ctx.Source(), ": model ", j.get<std::string>(), " not loaded");
        return true;
    });
}

ENGINE_DEFINE_COMPONENT(SkinnedMeshRenderer) {}

void RegisterModelTypes() {
    Animation::StaticType();
    Model::StaticType();
    SkinnedMeshRenderer::StaticType();
}

bool Model::Load(const std::string& resource_path) {
    // One component holds one model for good. A failed load leaves asset_ empty, so another Load
    // may follow.
    if (asset_) {
        Log::Error("model ", resource_path, ": ", game_object->name, " already holds ", path_);
        return false;
    }
    auto asset = ModelAsset::Load(resource_path);
    if (!asset) return false;
    asset_ = asset;
    path_ = resource_path;

    World* world = game_object->GetWorld();
    // The object made for each node, by the node's index in the asset; an entry stays null for a
    // node that no root leads to.
    std::vector<Transform*> made(asset->nodes.size(), nullptr);
    // Parents come before children in this walk.
    std::vector<std::pair<int, Transform*>> stack;
    merged_root_.clear();
    if (merge_root && asset->roots.size() != 1)
        Log::Error("model ", resource_path, ": merge_root needs one root node, the file has ", asset->roots.size());
    if (merge_root && asset->roots.size() == 1) {
        const ModelNode& root = asset->nodes[static_cast<size_t>(asset->roots[0])];
        // The root node becomes this object. Its own position, rotation and scale are not applied,
        // so the object keeps the transform it has.
        made[static_cast<size_t>(asset->roots[0])] = transform;
        merged_root_ = root.path;
        // Pushed in reverse, since the stack hands out the last one first: siblings are created in
        // the file's order.
        for (auto c = root.children.rbegin(); c != root.children.rend(); ++c) stack.push_back({*c, transform});
    } else {
        for (auto it = asset->roots.rbegin(); it != asset->roots.rend(); ++it) stack.push_back({*it, transform});
    }
    while (!stack.empty()) {
        auto [index, parent] = stack.back();
        stack.pop_back();
        const ModelNode& n = asset->nodes[static_cast<size_t>(index)];
        // A node reached a second time is not made again, which also stops a loop in the node
        // tree.
        if (made[static_cast<size_t>(index)]) continue;
        GameObject* g = world->CreateChild(n.name, parent);
        g->SetLayer(game_object->Layer());
        g->transform->SetLocalPosition(n.position);
        g->transform->SetLocalRotation(n.rotation);
        g->transform->SetLocalScale(n.scale);
        made[static_cast<size_t>(index)] = g->transform;
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) stack.push_back({*c, g->transform});
    }
    // Renderers once every bone exists.
    for (size_t i = 0; i < asset->nodes.size(); ++i) {
        const ModelNode& n = asset->nodes[i];
        if (n.mesh < 0 || !made[i]) continue;
        const auto& prims = asset->meshes[static_cast<size_t>(n.mesh)];
        for (size_t p = 0; p < prims.size(); ++p) {
            const ModelPrimitive& prim = prims[p];
            GameObject* host = made[i]->game_object;
            // The first primitive goes on the node's own object and the others on children: a node
            // Body with three primitives also gets Body_1 and Body_2. These children are not in
            // made, so no skin refers to them.
            if (p > 0) {
                host = world->CreateChild((host == game_object ? game_object->name : n.name) + "_" + std::to_string(p),
                                          made[i]);
                host->SetLayer(game_object->Layer());
            }
            // Skinning needs both a skin on the node and joints in the primitive; anything else is
            // drawn as a rigid mesh.
            if (n.skin >= 0 && !prim.joints.empty()) {
                const ModelSkin& skin = asset->skins[static_cast<size_t>(n.skin)];
                auto* r = host->AddComponent<SkinnedMeshRenderer>();
                r->shared_mesh = prim.mesh;
                // The asset never changes while anybody holds it: the copies point into it.
                r->joints = SharedList<glm::ivec4>(asset, prim.joints);
                r->weights = SharedList<Vector4>(asset, prim.weights);
                r->inverse_bind = SharedList<Matrix4x4>(asset, skin.inverse_bind);
                r->bones.reserve(skin.joints.size());
                // A missing bone still takes its place as null, because the vertices refer to
                // bones by position in this list.
                for (int j : skin.joints)
                    r->bones.push_back(j >= 0 && made[static_cast<size_t>(j)] ? made[static_cast<size_t>(j)] : nullptr);
                r->SetSharedMaterial(prim.material);
            } else {
                host->AddComponent<MeshFilter>()->mesh = prim.mesh;
                host->AddComponent<MeshRenderer>()->SetSharedMaterial(prim.material);
            }
        }
    }
    // When Awake has not run yet, it will hand out the clips itself.
    if (awake_) HandOutClips();
    return true;
}

void Model::Awake() {
    awake_ = true;
    if (asset_) HandOutClips();
}

void Model::HandOutClips() {
    // Guards against a second hand-out. Without an asset the flag stays unset, so a later Load can
    // still deliver.
    if (clips_given_ || !asset_ || asset_->clips.empty()) return;
    clips_given_ = true;
    for (const auto& file_clip : asset_->clips) {
        std::shared_ptr<AnimationClip> clip = file_clip;
        // The clip belongs to the shared asset, so the paths are changed in a copy. With the root
        // Rig, the path Rig becomes empty and Rig/Hips becomes Hips; Rigid/Arm stays as it is,
        // since the prefix includes the slash.
        if (!merged_root_.empty()) {
            // The file's root is this object: its tracks lose the root's name.
            clip = std::make_shared<AnimationClip>(*file_clip);
            const std::string prefix = merged_root_ + "/";
            for (NodeTrack& t : clip->tracks) {
                if (t.path == merged_root_)
                    t.path.clear();
                else if (t.path.rfind(prefix, 0) == 0)
                    t.path = t.path.substr(prefix.size());
            }
        }
        // Clips without a named owner go to an Animation on this object, which is added if there
        // is none.
        auto owner = clip_owners.find(clip->name);
        if (owner == clip_owners.end()) {
            Animation* anim = GetComponent<Animation>();
            if (!anim) anim = game_object->AddComponent<Animation>();
            anim->AddClip(clip);
            continue;
        }
        // The owner's path is relative to this object, so with a merged root it must leave out the
        // root's name, as the tracks now do.
        Transform* node = transform->Find(owner->second);
        if (!node) {
            Log::Error("model ", path_, ": clip ", clip->name, " belongs to ", owner->second, ", which is not there");
            continue;
        }
        // The owner's own copy, its tracks relative to the owner.
        auto local = std::make_shared<AnimationClip>(*clip);
        // Only tracks of the owner and what lies below it survive: for the owner Door, the path
        // Door becomes empty, Door/Handle becomes Handle, and Frame is dropped.
        local->tracks.clear();
        const std::string prefix = owner->second + "/";
        for (const NodeTrack& t : clip->tracks) {
            if (t.path == owner->second) {
                local->tracks.push_back(t);
                local->tracks.back().path.clear();
            } else if (t.path.rfind(prefix, 0) == 0) {
                local->tracks.push_back(t);
                local->tracks.back().path = t.path.substr(prefix.size());
            }
        }
        Animation* anim = node->game_object->GetComponent<Animation>();
        if (!anim) {
            anim = node->game_object->AddComponent<Animation>();
            // Only an Animation created here is kept from starting by itself; one already on the
            // node keeps its setting.
            anim->play_automatically = false;
        }
        anim->AddClip(local);
    }
}

const Mesh* SkinnedMeshRenderer::DrawnMesh() const {
    if (!shared_mesh) return nullptr;
    const uint64_t frame = Time::FrameCount();
    // Skins at most once per frame, however often the mesh is asked for. A bone moved after the
    // first call shows in the next frame.
    if (!deformed_ || skinned_frame_ != frame) {
        UpdateSkin();
        skinned_frame_ = frame;
    }
    return deformed_.get();
}

void SkinnedMeshRenderer::UpdateSkin() const {
    if (!shared_mesh) return;
    // The copy takes the deformed vertices, while shared_mesh keeps the bind pose from which each
    // frame starts afresh.
    if (!deformed_) deformed_ = std::make_shared<Mesh>(*shared_mesh);
    const Matrix4x4 to_local = transform->WorldToLocalMatrix();
    const SharedList<glm::ivec4>& joints = this->joints;
    const SharedList<Vector4>& weights = this->weights;
    const SharedList<Matrix4x4>& inverse_bind = this->inverse_bind;
    std::vector<Matrix4x4> joint(bones.size());
    for (size_t j = 0; j < bones.size(); ++j) {
        Transform* b = bones[j].Get();
        const Matrix4x4& ib = j < inverse_bind.size() ? inverse_bind[j] : Matrix4x4(1);
        // Read from right to left: bind pose to the bone's space, out to the world by the bone's
        // current pose, then into this object's space. A missing bone gives the identity, which
        // holds its share of a vertex at the bind pose.
        joint[j] = b ? to_local * b->LocalToWorldMatrix() * ib : Matrix4x4(1);
    }
    const auto& v = shared_mesh->Vertices();
    const auto& n = shared_mesh->Normals();
    std::vector<Vector3> out_v(v.size());
    std::vector<Vector3> out_n(n.size());
    for (size_t i = 0; i < v.size(); ++i) {
        Matrix4x4 m(0);
        float total = 0;
        if (i < joints.size())
            for (int c = 0; c < 4; ++c) {
                float w = weights[i][c];
                int j = joints[i][c];
                // Weights that are not positive and joints outside the bone list are left out, and
                // total counts just what was used.
                if (w <= 0 || j < 0 || static_cast<size_t>(j) >= joint.size()) continue;
                m += joint[static_cast<size_t>(j)] * w;
                total += w;
            }
        // A vertex without usable weights stays at its bind position. Otherwise the sum is brought
        // back to 1: if 0.2 was skipped and 0.8 remains, the matrix is scaled by 1.25, or the
        // vertex would be pulled towards the origin.
        if (total <= 0) m = Matrix4x4(1);
        else if (total != 1) m *= 1 / total;
        out_v[i] = Vector3(m * Vector4(v[i], 1));
        // The 3x3 part leaves out the translation, which must not affect a direction.
        if (i < n.size()) out_n[i] = glm::normalize(glm::mat3(m) * n[i]);
    }
    deformed_->SetVertices(std::move(out_v));
    if (!n.empty()) deformed_->SetNormals(std::move(out_n));
    // The vertices have moved, so the bounds copied from the bind pose no longer fit.
    deformed_->RecalculateBounds();
}

} // namespace engine
