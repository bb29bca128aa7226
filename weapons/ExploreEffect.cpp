/*
 * Builds a grid mesh of separate quads on demand and keeps it until the requested size changes,
 * while a per-frame update hands the amplitude to the material. The two halves share no state.
 */
#include "weapons/ExploreEffect.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

ENGINE_DEFINE_COMPONENT(ExploreEffect) {
    b.Field("screenWidth", &ExploreEffect::screenWidth);
    b.Field("screenHeight", &ExploreEffect::screenHeight);
    b.Field("amplitude", &ExploreEffect::amplitude);
    b.FieldCustom("material", [](ExploreEffect& e, const nlohmann::json& j, engine::LoadContext& ctx) {
        if (!j.is_string()) return false;
        e.material = engine::Material::Load(j.get<std::string>());
        // An unknown material is logged but still counts as read, leaving the pointer null, which
        // ApplyAmplitude tolerates. Only a value that is not a string is rejected.
        if (!e.material) engine::Log::Error(ctx.Source(), ": no material \"", j.get<std::string>(), "\"");
        return true;
    });
}

const std::shared_ptr<engine::Mesh>& ExploreEffect::Grid() {
    // Sizes below 1 are raised to 1, so the divisions below are defined. The returned reference is
    // to the cached pointer, so copy it to keep a mesh across a rebuild.
    const int w = std::max(1, screenWidth), h = std::max(1, screenHeight);
    if (grid_ && grid_w_ == w && grid_h_ == h) return grid_;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;
    // The default 30 by 25 cells give 750 quads: 3000 vertices and 4500 indices.
    vertices.reserve(static_cast<size_t>(w * h * 4));
    uv.reserve(vertices.capacity());
    triangles.reserve(static_cast<size_t>(w * h * 6));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float x0 = static_cast<float>(x) / w, x1 = static_cast<float>(x + 1) / w;
            const float y0 = static_cast<float>(y) / h, y1 = static_cast<float>(y + 1) / h;
            const int base = static_cast<int>(vertices.size());
            for (auto [px, py] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
                vertices.emplace_back(px, py, 0);
                uv.emplace_back(px, py);
            }
            // Corners run from the lower left through lower right and upper right to upper left;
            // both triangles wind clockwise with x to the right and y up.
            for (int i : {0, 2, 1, 0, 3, 2}) triangles.push_back(base + i);
        }
    }
    grid_ = std::make_shared<engine::Mesh>("ExploreEffectGrid");
    grid_->SetVertices(std::move(vertices));
    grid_->SetUV(std::move(uv));
    grid_->SetTriangles(std::move(triangles));
    grid_->RecalculateBounds();
    grid_w_ = w, grid_h_ = h;
    return grid_;
}

void ExploreEffect::ApplyAmplitude() {
    if (material) material->SetFloat("amplitude", amplitude);
}
