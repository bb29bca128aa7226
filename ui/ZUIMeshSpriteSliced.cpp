/*
 * Builds the nine-cell mesh from four cut lines per axis, kept once in texture coordinates and
 * once in local units. Rebuild finds the source and material, applies gray style, works out both
 * sets of lines and emits a separate quad for each cell. Lines with the same index belong
 * together, which is what ties a cell's corners to its part of the picture.
 */
#include "ui/ZUIMeshSpriteSliced.h"

#include "engine/core/Fields.h"
#include "ui/ZUI.h"
#include "ui/ZUIResourceFields.h"

ENGINE_DEFINE_COMPONENT(ZUIMeshSpriteSliced) {
    b.Field("onlyUseRetinaTexture", &ZUIMeshSpriteSliced::onlyUseRetinaTexture);
    b.Field("m_texture", &ZUIMeshSpriteSliced::m_texture);
    b.Field("m_color", &ZUIMeshSpriteSliced::m_color);
    b.Field("grayStyle", &ZUIMeshSpriteSliced::grayStyle);
    b.Field("useCustomize", &ZUIMeshSpriteSliced::useCustomize);
    b.FieldCustom("customizeTexture", [](ZUIMeshSpriteSliced& self, const nlohmann::json& j, engine::LoadContext&) {
        return zui_fields::ReadTexture(self.customizeTexture, j);
    });
    b.Field("customizeRect", &ZUIMeshSpriteSliced::customizeRect);
    b.Field("size", &ZUIMeshSpriteSliced::size);
    // The borders have no setters here, so code that writes one has to flag the rebuild itself.
    b.Field("borderLeft", &ZUIMeshSpriteSliced::borderLeft);
    b.Field("borderRight", &ZUIMeshSpriteSliced::borderRight);
    b.Field("borderTop", &ZUIMeshSpriteSliced::borderTop);
    b.Field("borderBottom", &ZUIMeshSpriteSliced::borderBottom);
    b.Field("fillCenter", &ZUIMeshSpriteSliced::fillCenter);
}

ZUI_REBUILD_SETTER(ZUIMeshSpriteSliced, SetTexture, m_texture, const std::string&)
ZUI_REBUILD_SETTER(ZUIMeshSpriteSliced, SetColor, m_color, const engine::Color&)
ZUI_REBUILD_SETTER(ZUIMeshSpriteSliced, SetAlpha, m_color.a, float)
ZUI_REBUILD_SETTER(ZUIMeshSpriteSliced, SetUseCustomize, useCustomize, bool)
ZUI_REBUILD_SETTER(ZUIMeshSpriteSliced, SetCustomizeTexture, customizeTexture, std::shared_ptr<engine::Texture>)
ZUI_REBUILD_SETTER(ZUIMeshSpriteSliced, SetCustomizeRect, customizeRect, const engine::Rect&)
ZUI_REBUILD_SETTER(ZUIMeshSpriteSliced, SetSize, size, const engine::Vector2&)
ZUI_REBUILD_SETTER(ZUIMeshSpriteSliced, SetFillCenter, fillCenter, bool)

void ZUIMeshSpriteSliced::SetGrayStyle(bool v) {
    if (grayStyle == v) return;
    grayStyle = v;
    SetGray(v);
}

ZUITextureInfo* ZUIMeshSpriteSliced::texInfo() const {
    return zui_mesh::RootFrame(*transform, m_texture, onlyUseRetinaTexture);
}

void ZUIMeshSpriteSliced::SetGray(bool gray) { gray_.Apply(meshRender.Get(), sharedMat, gray, grayShader); }

engine::Rect ZUIMeshSpriteSliced::ConvertToTexCoords(const engine::Rect& rect, int width, int height) {
    // Flipping y swaps the edges, which is why YMax feeds the lower bound. In a 100 x 50 image, x
    // 10 to 30 and y 0 to 20 become 0.1 to 0.3 and 0.6 to 1.
    if (width == 0 || height == 0) return rect;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    return engine::Rect::MinMax(rect.XMin() / W, 1 - rect.YMax() / H, rect.XMax() / W, 1 - rect.YMin() / H);
}

void ZUIMeshSpriteSliced::OnDestroy() {
    ZUIMeshBase::OnDestroy();
    gray_.Release(meshRender.Get(), sharedMat);
}

void ZUIMeshSpriteSliced::Rebuild() {
    std::shared_ptr<engine::Material> mat;
    engine::Rect S;
    const bool found = useCustomize ? zui_mesh::CustomSource(customizeTexture, customizeRect, customizeMaterial, mat, S)
                                    : zui_mesh::FrameSource(texInfo(), mat, S);
    if (!found) {
        ClearMesh();
        return;
    }
    // A gray copy belongs to one material, so it is dropped before sharedMat changes.
    if (mat != sharedMat) gray_.Forget();
    sharedMat = mat;
    meshRender->SetSharedMaterial(sharedMat);
    SetGray(grayStyle);

    const auto tex = mat->MainTexture();
    const int W = tex->Width(), H = tex->Height();
    // With a zero side ConvertToTexCoords would hand back raw pixels as texture coordinates.
    if (W <= 0 || H <= 0) {
        ClearMesh();
        return;
    }
    // The inner rectangle in source pixels. y runs down here, so the top border is added to YMin:
    // a frame from 0 to 64 with borders of 16 gives 16 to 48.
    const engine::Rect I = engine::Rect::MinMax(S.XMin() + borderLeft, S.YMin() + borderTop, S.XMax() - borderRight,
                                                S.YMax() - borderBottom);
    const engine::Rect tS = ConvertToTexCoords(S, W, H), tI = ConvertToTexCoords(I, W, H);
    // Top row first: v runs from the frame's top edge down.
    const float U[4] = {tS.XMin(), tI.XMin(), tI.XMax(), tS.XMax()};
    const float V[4] = {tS.YMax(), tI.YMax(), tI.YMin(), tS.YMin()};
    const float w = size.x, h = size.y;
    // Cut lines around the object's centre. Width 200 with borders of 16 gives -100, -84, 84, 100.
    // The lines stay in order only while size is at least the sum of the opposite borders.
    float X[4] = {-w / 2, -w / 2 + borderLeft, w / 2 - borderRight, w / 2};
    float Y[4] = {h / 2, h / 2 - borderTop, -h / 2 + borderBottom, -h / 2};
    // Borders are halved along with the size, so the example becomes -50, -42, 42, 50; the texture
    // coordinates do not change.
    if (useCustomize || onlyUseRetinaTexture || ZUI::IsRetina())
        for (int i = 0; i < 4; ++i) {
            X[i] *= 0.5f;
            Y[i] *= 0.5f;
        }

    // Counter-clockwise around the frame from the top-left corner, the centre last.
    static constexpr int kCells[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}};
    // With the centre at the end of the table, leaving it out only takes a shorter loop.
    const int cells = fillCenter ? 9 : 8;
    std::vector<engine::Vector3> verts;
    std::vector<engine::Vector2> uvs;
    std::vector<int> tris;
    // Cells share no vertices: nine take 36 vertices and 54 indices, eight take 32 and 48.
    verts.reserve(cells * 4);
    uvs.reserve(cells * 4);
    tris.reserve(cells * 6);
    for (int k = 0; k < cells; ++k) {
        // i is the column from the left, j the row from the top. Cell 3 is {1, 2}, the bottom
        // middle, between X[1] and X[2] and between Y[2] and Y[3].
        const int i = kCells[k][0], j = kCells[k][1];
        // Corners run top right, bottom right, bottom left, top left. The texture coordinates must
        // keep this order, and the triangles rely on it: cell 2 uses 8, 9, 10 and 8, 10, 11.
        verts.insert(verts.end(), {{X[i + 1], Y[j], 0}, {X[i + 1], Y[j + 1], 0}, {X[i], Y[j + 1], 0}, {X[i], Y[j], 0}});
        uvs.insert(uvs.end(), {{U[i + 1], V[j]}, {U[i + 1], V[j + 1]}, {U[i], V[j + 1]}, {U[i], V[j]}});
        tris.insert(tris.end(), {4 * k, 4 * k + 1, 4 * k + 2, 4 * k, 4 * k + 2, 4 * k + 3});
    }
    zui_mesh::Fill(*mesh_, std::move(verts), std::move(uvs), std::move(tris), m_color);
}
