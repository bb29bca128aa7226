#include "ui/ZUIPolygon.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Fields.h"
#include "engine/render/Shader.h"

namespace engine {
template <> struct FieldReader<ZUIPolygon::VertexData> {
    static bool Read(const nlohmann::json& j, ZUIPolygon::VertexData& out, LoadContext& ctx) {
        if (!j.is_object()) return false;
        if (auto it = j.find("angle"); it != j.end() && !FieldReader<float>::Read(*it, out.angle, ctx)) return false;
        if (auto it = j.find("length"); it != j.end() && !FieldReader<float>::Read(*it, out.length, ctx)) return false;
        if (auto it = j.find("color"); it != j.end() && !FieldReader<Color>::Read(*it, out.color, ctx)) return false;
        return true;
    }
};
} // namespace engine

ENGINE_DEFINE_COMPONENT(ZUIPolygon) {
    b.Field("around", &ZUIPolygon::around);
    b.FieldCustom("shader", [](ZUIPolygon& self, const nlohmann::json& j, engine::LoadContext&) {
        if (j.is_null()) {
            self.shader = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        self.shader = engine::Shader::Find(j.get<std::string>());
        return true;
    });
    b.Field("center", &ZUIPolygon::center);
    b.Field("centerColor", &ZUIPolygon::centerColor);
    b.Field("datumLine", &ZUIPolygon::datumLine);
    b.Field("normalLine", &ZUIPolygon::normalLine);
    b.Field("vertices", &ZUIPolygon::vertices);
    b.Method("Draw", &ZUIPolygon::Draw);
}

engine::Vector3 ZUIPolygon::VertexData2Vector(const VertexData& v, const engine::Vector3& datum,
                                              const engine::Vector3& normal) {
    const float len = glm::length(normal);
    if (len <= 0 || !std::isfinite(len)) return datum;
    const engine::Quaternion q = glm::angleAxis(glm::radians(v.angle), normal / len);
    return q * datum;
}

engine::Vector3 ZUIPolygon::DatumLine() const { return transform->Rotation() * datumLine; }
engine::Vector3 ZUIPolygon::NormalLine() const { return transform->Rotation() * normalLine; }

engine::Vector3 ZUIPolygon::RimVertex(size_t i) const {
    engine::Vector3 d = VertexData2Vector(vertices[i], datumLine, normalLine);
    const float len = glm::length(d);
    if (len > 0) d /= len;
    const float factor = i < lengths.size() ? lengths[i] : 1.0f;
    return d * vertices[i].length * factor;
}

void ZUIPolygon::Hand() {
    if (ZUIDrawSprite* s = drawSprite.Get())
        s->Draw(geometry.vertices, geometry.triangles, geometry.uv, geometry.colors);
}

void ZUIPolygon::Draw() {
    geometry.Clear();
    geometry.vertices.push_back(center);
    geometry.colors.push_back(centerColor);
    for (size_t i = 0; i < vertices.size(); ++i) {
        geometry.vertices.push_back(RimVertex(i));
        geometry.colors.push_back(vertices[i].color);
    }
    auto reduced = [](float a) {
        float r = std::fmod(a, 360.0f);
        return r < 0 ? r + 360 : r;
    };
    std::vector<int> order(vertices.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return reduced(vertices[a].angle) < reduced(vertices[b].angle); });
    if (around && !order.empty()) order.push_back(order.front());
    for (size_t k = 1; k < order.size(); ++k)
        geometry.triangles.insert(geometry.triangles.end(), {0, order[k - 1] + 1, order[k] + 1});
    Hand();
}

bool ZUIPolygon::SetLength(int index, float length, bool immediately) {
    if (index < 0 || index >= static_cast<int>(lengths.size())) return false;
    const float v = std::clamp(length, 0.0f, 1.0f);
    if (lengths[index] != v) {
        lengths[index] = v;
        if (immediately) UpdateDraw(index);
    }
    return true;
}

std::pair<bool, float> ZUIPolygon::GetLength(int index) const {
    if (index < 0 || index >= static_cast<int>(lengths.size())) return {false, 0.0f};
    return {true, lengths[index]};
}

void ZUIPolygon::UpdateDraw(int index) {
    if (index < 0 || index >= static_cast<int>(vertices.size())) return;
    if (static_cast<size_t>(index) + 1 >= geometry.vertices.size()) return; // not drawn yet
    geometry.vertices[index + 1] = RimVertex(index);
    Hand();
}

void ZUIPolygon::UpdateDraw() {
    for (size_t i = 0; i < vertices.size() && i + 1 < geometry.vertices.size(); ++i)
        geometry.vertices[i + 1] = RimVertex(i);
    Hand();
}

void ZUIPolygon::Awake() {
    lengths.assign(vertices.size(), 1.0f);
    ZUIDrawSprite* s = game_object->GetComponent<ZUIDrawSprite>();
    if (!s) s = game_object->AddComponent<ZUIDrawSprite>();
    drawSprite = s;
    const engine::Shader* sh = shader ? shader : engine::Shader::Find(defaultShader);
    s->material = std::make_shared<engine::Material>(sh);
}

void ZUIPolygon::Start() { Draw(); }
