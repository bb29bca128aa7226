/*
 * Builds two round widgets from a frame: a fan of rim points for the circle, and a rectangle cut
 * by two rays from its centre for the sector. Both Rebuilds run behind the base class's flag,
 * settle the material first, clear the mesh when there is nothing to draw, and otherwise end in
 * zui_mesh::Fill. The sector keeps its material in sharedMat, which must be set before SetGray
 * copies it. A changed value raises the flag through the setters, except in SetGrayStyle, which
 * swaps the material at once.
 */
#include "ui/ZUIMeshCircle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/render/Shader.h"
#include "ui/ZUI.h"
#include "ui/ZUIMeshBuild.h"
#include "ui/ZUIResourceFields.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
} // namespace

ENGINE_DEFINE_COMPONENT(ZUIRoundMeshBase) {
    b.Field("onlyUseRetinaTexture", &ZUIRoundMeshBase::onlyUseRetinaTexture);
    b.Field("m_texture", &ZUIRoundMeshBase::m_texture);
    b.Field("m_color", &ZUIRoundMeshBase::m_color);
}

ENGINE_DEFINE_COMPONENT(ZUIMeshCircle) {
    b.Field("m_radius", &ZUIMeshCircle::m_radius);
    b.Field("m_sectors", &ZUIMeshCircle::m_sectors);
    b.Field("m_show_sectors", &ZUIMeshCircle::m_show_sectors);
}

// customizeMaterial and sharedMat are not among the fields; Rebuild fills them in.
ENGINE_DEFINE_COMPONENT(ZUIMeshSector) {
    b.Field("m_flipX", &ZUIMeshSector::m_flipX);
    b.Field("m_flipY", &ZUIMeshSector::m_flipY);
    b.Field("useCustomize", &ZUIMeshSector::useCustomize);
    b.FieldCustom("customizeTexture", [](ZUIMeshSector& self, const nlohmann::json& j, engine::LoadContext&) {
        return zui_fields::ReadTexture(self.customizeTexture, j);
    });
    b.Field("customizeRect", &ZUIMeshSector::customizeRect);
    b.Field("grayStyle", &ZUIMeshSector::grayStyle);
    b.Field("m_beginAngle", &ZUIMeshSector::m_beginAngle);
    b.Field("m_rotateAngle", &ZUIMeshSector::m_rotateAngle);
}

// Round base -----------------------------------------------------------------------------------

ZUI_REBUILD_SETTER(ZUIRoundMeshBase, SetTexture, m_texture, const std::string&)
ZUI_REBUILD_SETTER(ZUIRoundMeshBase, SetColor, m_color, const engine::Color&)

ZUITextureInfo* ZUIRoundMeshBase::texInfo() const {
    return zui_mesh::RootFrame(*transform, m_texture, onlyUseRetinaTexture);
}

// Circle ---------------------------------------------------------------------------------------

void ZUIMeshCircle::Rebuild() {
    ZUITextureInfo* info = texInfo();
    std::shared_ptr<engine::Material> mat = info ? info->material() : nullptr;
    if (!mat || !mat->MainTexture()) {
        ClearMesh();
        return;
    }
    meshRender->SetSharedMaterial(mat);
    const auto tex = mat->MainTexture();
    const float W = static_cast<float>(tex->Width()), H = static_cast<float>(tex->Height());
    // m_sectors divides below and is the clamp's upper bound, which must not be less than 0.
    if (W <= 0 || H <= 0 || m_sectors <= 0) {
        ClearMesh();
        return;
    }
    const auto [uL, uR, vT, vB] = zui_mesh::FrameUVOf(info->rect, W, H, false, false);
    const float cu = (uL + uR) / 2, cv = (vT + vB) / 2;

    m_show_sectors = std::clamp(m_show_sectors, 0, m_sectors);
    std::vector<engine::Vector3> verts{{0, 0, 0}};
    std::vector<engine::Vector2> uv{{cu, cv}};
    std::vector<int> tris;
    const float step = 360.0f / static_cast<float>(m_sectors) * kDegToRad;
    // Rim point i is vertex i + 1, and a triangle needs the point before it. With 15 sectors 24
    // degrees apart, showing 8 points draws 7 triangles; showing 15 draws 14 plus the closing one
    // back to vertex 1.
    for (int i = 0; i < m_show_sectors; ++i) {
        const float a = step * static_cast<float>(i);
        const float c = std::cos(a), s = std::sin(a);
        verts.emplace_back(m_radius * c, m_radius * s, 0);
        // At the right, c is 1 and u is uR; at the top, s is 1 and v is vT.
        uv.emplace_back(cu + (uR - uL) / 2 * c, cv - (vB - vT) / 2 * s);
        const int last = static_cast<int>(verts.size()) - 1;
        if (i >= 1) tris.insert(tris.end(), {0, last, last - 1});
        if (i + 1 == m_sectors) tris.insert(tris.end(), {0, 1, last});
    }
    zui_mesh::Fill(*mesh_, std::move(verts), std::move(uv), std::move(tris), m_color);
}

// Sector ---------------------------------------------------------------------------------------

ZUI_REBUILD_SETTER(ZUIMeshSector, SetAlpha, m_color.a, float)
ZUI_REBUILD_SETTER(ZUIMeshSector, SetFlipX, m_flipX, bool)
ZUI_REBUILD_SETTER(ZUIMeshSector, SetFlipY, m_flipY, bool)
ZUI_REBUILD_SETTER(ZUIMeshSector, SetBeginAngle, m_beginAngle, float)
ZUI_REBUILD_SETTER(ZUIMeshSector, SetRotateAngle, m_rotateAngle, float)
ZUI_REBUILD_SETTER(ZUIMeshSector, SetUseCustomize, useCustomize, bool)
ZUI_REBUILD_SETTER(ZUIMeshSector, SetCustomizeTexture, customizeTexture, std::shared_ptr<engine::Texture>)
ZUI_REBUILD_SETTER(ZUIMeshSector, SetCustomizeRect, customizeRect, const engine::Rect&)

void ZUIMeshSector::SetGrayStyle(bool v) {
    // Kept even without a renderer: Rebuild applies it once the sector has started.
    grayStyle = v;
    SetGray(v);
}

// Does not store gray, so a direct call lasts until the next Rebuild applies grayStyle again.
// Working on a copy leaves sharedMat itself unchanged.
void ZUIMeshSector::SetGray(bool gray) {
    engine::MeshRenderer* r = meshRender.Get();
    if (!r) return;
    if (!gray || !sharedMat) {
        r->SetSharedMaterial(sharedMat);
        return;
    }
    auto copy = std::make_shared<engine::Material>(*sharedMat);
    copy->SetShader(engine::Shader::Find(grayShader));
    r->SetSharedMaterial(copy);
}

// 725 becomes 5, 720 becomes 360, -90 becomes 270 and -360 becomes 0. The last line turns a
// negative zero into a plain one.
float ZUIMeshSector::WrapAngle(float a) {
    if (!std::isfinite(a)) return 0;
    if (a > 360) {
        a = std::fmod(a, 360.0f);
        if (a == 0) a = 360; // whole turns down to 360, not past it
    } else if (a < 0) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360;
    }
    return a == 0 ? 0.0f : a;
}

namespace {

// Numbered counterclockwise, so (edge + 1) % 4 is the next edge along the outline.
enum Edge { Right = 0, Top = 1, Left = 2, Bottom = 3 };
// The corner that ends each edge going counterclockwise: top-right, top-left, bottom-left, bottom-right.
constexpr int kCornerAfter[4] = {2, 1, 4, 3};

struct EdgePoint {
    Edge edge;
    engine::Vector3 pos;
    engine::Vector2 uv;
};

// Finds where a ray from the centre at theta degrees, within 0..360, meets the w x h rectangle. f
// is the top-right corner's angle, and the edge changes at f, 180 - f, 180 + f and 360 - f; the
// right edge takes the rest, on both sides of 0. For a 100 x 100 square f is 45, so 60 degrees
// hits the top at x 50 / 1.732, about 28.9.
EdgePoint PointOnEdge(float theta, float w, float h, float f, float uL, float uR, float vT, float vB) {
    const double t = std::tan(static_cast<double>(theta) * 0.017453292519943295);
    // Clamped because rounding near a corner can put the point slightly past the edge, and its
    // texture position must stay in the frame.
    auto u = [&](float x) { return uL + (uR - uL) * std::clamp((w / 2 + x) / w, 0.0f, 1.0f); };
    auto v = [&](float y) { return vB + (vT - vB) * std::clamp((h / 2 + y) / h, 0.0f, 1.0f); };
    if (theta >= f && theta < 180 - f) {
        const float x = static_cast<float>(h / 2 / t);
        return {Top, {x, h / 2, 0}, {u(x), vT}};
    }
    if (theta >= 180 - f && theta < 180 + f) {
        const float y = static_cast<float>(t * (-w / 2));
        return {Left, {-w / 2, y, 0}, {uL, v(y)}};
    }
    if (theta >= 180 + f && theta < 360 - f) {
        const float x = static_cast<float>(-h / 2 / t);
        return {Bottom, {x, -h / 2, 0}, {u(x), vB}};
    }
    const float y = static_cast<float>(t * (w / 2));
    return {Right, {w / 2, y, 0}, {uR, v(y)}};
}

} // namespace

void ZUIMeshSector::Rebuild() {
    std::shared_ptr<engine::Material> mat;
    engine::Rect source;
    if (useCustomize) {
        if (!zui_mesh::CustomSource(customizeTexture, customizeRect, customizeMaterial, mat, source, twoSidedShader)) {
            ClearMesh();
            return;
        }
    } else {
        ZUITextureInfo* info = texInfo();
        std::shared_ptr<engine::Material> frameMat = info ? info->material() : nullptr;
        if (!frameMat || !frameMat->MainTexture()) {
            ClearMesh();
            return;
        }
        if (!twoSided_ || twoSidedSource_.lock() != frameMat) {
            twoSided_ = std::make_shared<engine::Material>(*frameMat);
            if (const engine::Shader* two = engine::Shader::Find(twoSidedShader)) twoSided_->SetShader(two);
            twoSidedSource_ = frameMat;
        }
        // The frame's material may change texture without being replaced, which the check above
        // cannot see.
        twoSided_->SetMainTexture(frameMat->MainTexture());
        mat = twoSided_;
        source = info->rect;
    }
    sharedMat = mat;
    meshRender->SetSharedMaterial(sharedMat);
    // The renderer has just been given the plain material, so gray has to be applied again.
    SetGray(grayStyle);

    zui_mesh::FrameSize size;
    const bool half = useCustomize || onlyUseRetinaTexture || ZUI::IsRetina();
    if (!zui_mesh::SizeOf(source, *mat->MainTexture(), half, size)) {
        ClearMesh();
        return;
    }
    const auto [w, h, W, H] = size;
    const auto [uL, uR, vT, vB] = zui_mesh::FrameUVOf(source, W, H, m_flipX, m_flipY);

    // Stored wrapped, so BeginAngle() reads 0..360 after this: 450 becomes 90.
    m_beginAngle = WrapAngle(m_beginAngle);
    const float endAngle = WrapAngle(m_beginAngle - m_rotateAngle);
    const float f = std::atan2(h, w) * 57.29578f;
    const EdgePoint b = PointOnEdge(m_beginAngle, w, h, f, uL, uR, vT, vB);
    const EdgePoint e = PointOnEdge(endAngle, w, h, f, uL, uR, vT, vB);

    // The order is fixed: 0 centre, 1 to 4 the corners clockwise from top-left, 5 begin, 6 end.
    // kCornerAfter and points use these numbers; corners outside the shown part just get no
    // triangle.
    std::vector<engine::Vector3> verts{{0, 0, 0},          {-w / 2, h / 2, 0}, {w / 2, h / 2, 0},
                                       {w / 2, -h / 2, 0}, {-w / 2, -h / 2, 0}, b.pos, e.pos};
    std::vector<engine::Vector2> uv{{(uL + uR) / 2, (vT + vB) / 2}, {uL, vT}, {uR, vT}, {uR, vB}, {uL, vB}, b.uv, e.uv};

    // The shown outline, counterclockwise from the begin point (5) to the end point (6).
    std::vector<int> points{5};
    if (b.edge != e.edge) {
        // On a square, begin 90 and rotate 90 end at 0: from Top to Right the walk passes corners
        // 1, 4 and 3, leaving out the top-right quarter.
        for (int edge = b.edge; edge != e.edge; edge = (edge + 1) % 4) points.push_back(kCornerAfter[edge]);
    } else {
        // On a shared edge the end lies either ahead, counterclockwise, which shows a thin slice,
        // or behind, which goes round all four corners. On a square, begin 10 and rotate 20 end at
        // 350, behind, so 340 degrees are shown. Begin 90 gives the same point for rotate 0 and
        // 360, hence the test for 0 below: 0 shows the whole picture, 360 nothing.
        bool ahead = false;
        switch (b.edge) {
        case Right: ahead = e.pos.y >= b.pos.y; break;
        case Top: ahead = e.pos.x <= b.pos.x; break;
        case Left: ahead = e.pos.y <= b.pos.y; break;
        case Bottom: ahead = e.pos.x >= b.pos.x; break;
        }
        if (m_rotateAngle == 0 || !ahead)
            for (int k = 0; k < 4; ++k) points.push_back(kCornerAfter[(b.edge + k) % 4]);
    }
    points.push_back(6);
    std::vector<int> tris;
    // points holds at least 5 and 6, so k starts at 1 or more and stops before the unsigned index
    // could pass 0.
    for (size_t k = points.size() - 1; k >= 1; --k) tris.insert(tris.end(), {0, points[k - 1], points[k]});

    zui_mesh::Fill(*mesh_, std::move(verts), std::move(uv), std::move(tris), m_color);
}
