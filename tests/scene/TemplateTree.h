/*
 * Flattens a live object tree into plain strings, so that two trees can be compared with string
 * equality and a mismatch points at one line. Describe appends to the caller's vector: the
 * object's own line, then its component lines, then the same again for each child, reached through
 * the transforms. Fmt writes the vectors inside those lines. The tree is only read, and a property
 * left out of the text is a property the comparison cannot see.
 */
#pragma once
// An object tree written out line by line (objects and their components, depth first, in the
// tree's own order), to compare two copies of a template.
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/Model.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace template_tree {

// Default stream precision keeps six significant digits, so 0.1234567 and 0.1234568 both come out
// as 0.123457 and count as equal.
inline std::string Fmt(const engine::Vector3& v) {
    std::ostringstream s;
    s << v.x << ' ' << v.y << ' ' << v.z;
    return s.str();
}

// One line per object and per component, depth first, in the tree's own order.
inline void Describe(const engine::GameObject& g, int depth, std::vector<std::string>& out) {
    std::ostringstream s;
    const engine::Transform& t = *g.transform;
    const engine::Quaternion q = t.LocalRotation();
    // Rotation goes out as raw components: q and -q are the same turn but give different lines.
    s << std::string(static_cast<size_t>(depth), ' ') << g.name << " tag=" << g.tag.Id().Str()
      << " layer=" << g.Layer() << " self=" << g.ActiveSelf() << " on=" << g.ActiveInHierarchy()
      << " p=" << Fmt(t.LocalPosition()) << " r=" << q.w << ' ' << q.x << ' ' << q.y << ' ' << q.z
      << " s=" << Fmt(t.LocalScale()) << " children=" << t.ChildCount();
    out.push_back(s.str());
    for (const auto& c : g.Components()) {
        std::ostringstream cs;
        cs << std::string(static_cast<size_t>(depth), ' ') << "+ " << c->GetType().name << " enabled=" << c->IsEnabled();
        if (auto* col = dynamic_cast<const engine::Collider*>(c.get()))
            cs << " trigger=" << col->IsTrigger() << " center=" << Fmt(col->Center());
        // -1 marks a missing mesh, which keeps it apart from a mesh with 0 vertices.
        if (auto* mf = dynamic_cast<const engine::MeshFilter*>(c.get()))
            cs << " mesh=" << (mf->mesh ? mf->mesh->VertexCount() : -1);
        if (auto* r = dynamic_cast<const engine::Renderer*>(c.get()))
            cs << " material=" << (r->SharedMaterial() != nullptr);
        if (auto* sk = dynamic_cast<const engine::SkinnedMeshRenderer*>(c.get())) {
            cs << " bones=" << sk->bones.size() << " joints=" << sk->joints.size();
            // Bones are compared by name because two copies have different objects; "-" holds the
            // place of a null bone.
            for (const auto& b : sk->bones) cs << ' ' << (b ? b->game_object->name : std::string("-"));
        }
        if (auto* a = dynamic_cast<const engine::Animation*>(c.get()))
            for (const auto& setup : a->ClipSetups()) {
                cs << " clip=" << setup.name << ',' << static_cast<int>(setup.wrap_mode) << ',' << setup.has_wrap << ','
                   << setup.layer << ',' << setup.speed;
                for (const auto& m : setup.mixing) cs << " mix=" << m;
                for (const auto& e : setup.events)
                    cs << " event=" << e.time << ',' << e.function << ',' << static_cast<int>(e.argument) << ','
                       << e.int_parameter << ',' << e.float_parameter << ',' << e.string_parameter;
            }
        out.push_back(cs.str());
    }
    for (int i = 0; i < t.ChildCount(); ++i) Describe(*t.GetChild(i)->game_object, depth + 1, out);
}

} // namespace template_tree
