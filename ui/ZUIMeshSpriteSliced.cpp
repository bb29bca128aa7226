#include "ui/ZUIMeshSpriteSliced.h"

#include "engine/core/Fields.h"
#include "engine/render/Shader.h"
#include "ui/ZUI.h"
#include "ui/ZUITool.h"

ENGINE_DEFINE_COMPONENT(ZUIMeshSpriteSliced) {
    b.Field("onlyUseRetinaTexture", &ZUIMeshSpriteSliced::onlyUseRetinaTexture);
    b.Field("m_texture", &ZUIMeshSpriteSliced::m_texture);
    b.Field("m_color", &ZUIMeshSpriteSliced::m_color);
    b.Field("grayStyle", &ZUIMeshSpriteSliced::grayStyle);
    b.Field("useCustomize", &ZUIMeshSpriteSliced::useCustomize);
    b.FieldCustom("customizeTexture", [](ZUIMeshSpriteSliced& self, const nlohmann::json& j, engine::LoadContext&) {
        if (j.is_null()) {
            self.customizeTexture.reset();
            return true;
        }
        if (!j.is_string()) return false;
        self.customizeTexture = engine::Texture2D::Load(j.get<std::string>());
        return true;
    });
    b.Field("customizeRect", &ZUIMeshSpriteSliced::customizeRect);
    b.Field("size", &ZUIMeshSpriteSliced::size);
    b.Field("borderLeft", &ZUIMeshSpriteSliced::borderLeft);
    b.Field("borderRight", &ZUIMeshSpriteSliced::borderRight);
    b.Field("borderTop", &ZUIMeshSpriteSliced::borderTop);
    b.Field("borderBottom", &ZUIMeshSpriteSliced::borderBottom);
    b.Field("fillCenter", &ZUIMeshSpriteSliced::fillCenter);
}

#define ZUI_SLICED_SETTER(Name, member, Type)        \
    void ZUIMeshSpriteSliced::Name(Type v) {          \
        if (member == v) return;                      \
        member = v;                                   \
        SetNeedUpdate(true);                          \
    }

ZUI_SLICED_SETTER(SetTexture, m_texture, const std::string&)
ZUI_SLICED_SETTER(SetColor, m_color, const engine::Color&)
ZUI_SLICED_SETTER(SetAlpha, m_color.a, float)
ZUI_SLICED_SETTER(SetUseCustomize, useCustomize, bool)
ZUI_SLICED_SETTER(SetCustomizeRect, customizeRect, const engine::Rect&)
ZUI_SLICED_SETTER(SetSize, size, const engine::Vector2&)
ZUI_SLICED_SETTER(SetFillCenter, fillCenter, bool)
#undef ZUI_SLICED_SETTER

void ZUIMeshSpriteSliced::SetCustomizeTexture(std::shared_ptr<engine::Texture> v) {
    if (customizeTexture == v) return;
    customizeTexture = std::move(v);
    SetNeedUpdate(true);
}

void ZUIMeshSpriteSliced::SetGrayStyle(bool v) {
    if (grayStyle == v) return;
    grayStyle = v;
    SetGray(v);
}

ZUITextureInfo* ZUIMeshSpriteSliced::texInfo() const {
    ZUI* root = transform->Root()->game_object->GetComponent<ZUI>();
    if (!root || m_texture.empty()) return nullptr;
    return onlyUseRetinaTexture ? root->GetTextureInfo(m_texture, true) : root->GetTextureInfo(m_texture);
}

void ZUIMeshSpriteSliced::SetGray(bool gray) {
    engine::MeshRenderer* r = meshRender.Get();
    if (!r) return;
    if (!gray || !sharedMat) {
        r->SetSharedMaterial(sharedMat);
        return;
    }
    if (!grayMat_ || graySource_.lock() != sharedMat) {
        grayMat_ = std::make_shared<engine::Material>(*sharedMat);
        grayMat_->SetShader(engine::Shader::Find(grayShader));
        graySource_ = sharedMat;
    }
    grayMat_->SetMainTexture(sharedMat->MainTexture());
    r->SetSharedMaterial(grayMat_);
}

void ZUIMeshSpriteSliced::ForceUpdate() {
    SetNeedUpdate(true);
    UpdateMesh();
}

engine::Rect ZUIMeshSpriteSliced::ConvertToTexCoords(const engine::Rect& rect, int width, int height) {
    if (width == 0 || height == 0) return rect;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    return engine::Rect::MinMax(rect.XMin() / W, 1 - rect.YMax() / H, rect.XMax() / W, 1 - rect.YMin() / H);
}

void ZUIMeshSpriteSliced::Start() {
    meshFilter = game_object->GetComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = game_object->AddComponent<engine::MeshFilter>();
    meshRender = game_object->GetComponent<engine::MeshRenderer>();
    if (!meshRender) meshRender = game_object->AddComponent<engine::MeshRenderer>();
    mesh_ = std::make_shared<engine::Mesh>(game_object->name);
    meshFilter->mesh = mesh_;
    meshRender->cast_shadows = false;
    meshRender->receive_shadows = false;
    UpdateMesh();
}

void ZUIMeshSpriteSliced::LateUpdate() { UpdateMesh(); }

void ZUIMeshSpriteSliced::OnDestroy() {
    if (engine::MeshFilter* f = meshFilter.Get(); f && f->mesh == mesh_) f->mesh.reset();
    if (engine::MeshRenderer* r = meshRender.Get(); r && grayMat_ && r->SharedMaterial() == grayMat_)
        r->SetSharedMaterial(sharedMat);
    mesh_.reset();
    grayMat_.reset();
}

void ZUIMeshSpriteSliced::ClearMesh() {
    if (mesh_) mesh_->Clear();
}

void ZUIMeshSpriteSliced::UpdateMesh() {
    if (!meshFilter || !meshRender || !mesh_ || !NeedUpdate()) return;
    SetNeedUpdate(false);

    std::shared_ptr<engine::Material> mat;
    engine::Rect S;
    if (useCustomize) {
        if (!customizeTexture) {
            ClearMesh();
            return;
        }
        if (!customizeMaterial) customizeMaterial = ZUITool::CreateUITextureMaterial();
        customizeMaterial->SetMainTexture(customizeTexture);
        mat = customizeMaterial;
        S = customizeRect;
    } else {
        ZUITextureInfo* info = texInfo();
        mat = info ? info->material() : nullptr;
        if (!mat || !mat->MainTexture()) {
            ClearMesh();
            return;
        }
        S = info->rect;
    }
    if (mat != sharedMat) {
        grayMat_.reset();
        graySource_.reset();
    }
    sharedMat = mat;
    meshRender->SetSharedMaterial(sharedMat);
    SetGray(grayStyle);

    const auto tex = mat->MainTexture();
    const int W = tex->Width(), H = tex->Height();
    if (W <= 0 || H <= 0) {
        ClearMesh();
        return;
    }
    const engine::Rect I = engine::Rect::MinMax(S.XMin() + borderLeft, S.YMin() + borderTop, S.XMax() - borderRight,
                                                S.YMax() - borderBottom);
    const engine::Rect tS = ConvertToTexCoords(S, W, H), tI = ConvertToTexCoords(I, W, H);
    // Top row first: v runs from the frame's top edge down.
    const float U[4] = {tS.XMin(), tI.XMin(), tI.XMax(), tS.XMax()};
    const float V[4] = {tS.YMax(), tI.YMax(), tI.YMin(), tS.YMin()};
    const float w = size.x, h = size.y;
    float X[4] = {-w / 2, -w / 2 + borderLeft, w / 2 - borderRight, w / 2};
    float Y[4] = {h / 2, h / 2 - borderTop, -h / 2 + borderBottom, -h / 2};
    if (useCustomize || onlyUseRetinaTexture || ZUI::IsRetina())
        for (int i = 0; i < 4; ++i) {
            X[i] *= 0.5f;
            Y[i] *= 0.5f;
        }

    // Counter-clockwise around the frame from the top-left corner, the centre last.
    static constexpr int kCells[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}};
    const int cells = fillCenter ? 9 : 8;
    std::vector<engine::Vector3> verts;
    std::vector<engine::Vector2> uvs;
    std::vector<int> tris;
    verts.reserve(cells * 4);
    uvs.reserve(cells * 4);
    tris.reserve(cells * 6);
    for (int k = 0; k < cells; ++k) {
        const int i = kCells[k][0], j = kCells[k][1];
        verts.insert(verts.end(), {{X[i + 1], Y[j], 0}, {X[i + 1], Y[j + 1], 0}, {X[i], Y[j + 1], 0}, {X[i], Y[j], 0}});
        uvs.insert(uvs.end(), {{U[i + 1], V[j]}, {U[i + 1], V[j + 1]}, {U[i], V[j + 1]}, {U[i], V[j]}});
        tris.insert(tris.end(), {4 * k, 4 * k + 1, 4 * k + 2, 4 * k, 4 * k + 2, 4 * k + 3});
    }
    mesh_->Clear();
    std::vector<engine::Color> cols(verts.size(), m_color);
    mesh_->SetVertices(std::move(verts));
    mesh_->SetUV(std::move(uvs));
    mesh_->SetColors(std::move(cols));
    mesh_->SetTriangles(std::move(tris));
}
