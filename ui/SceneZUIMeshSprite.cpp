#include "ui/SceneZUIMeshSprite.h"

#include "engine/core/Fields.h"
#include "engine/render/Shader.h"
#include "ui/ZUI.h"
#include "ui/ZUITool.h"

ENGINE_DEFINE_COMPONENT(SceneZUIMeshSprite) {
    b.Field("m_texture", &SceneZUIMeshSprite::m_texture);
    b.Field("m_color", &SceneZUIMeshSprite::m_color);
    b.Field("m_flipX", &SceneZUIMeshSprite::m_flipX);
    b.Field("m_flipY", &SceneZUIMeshSprite::m_flipY);
    b.Field("grayStyle", &SceneZUIMeshSprite::grayStyle);
    b.Field("useCustomize", &SceneZUIMeshSprite::useCustomize);
    b.Field("customizeRect", &SceneZUIMeshSprite::customizeRect);
    b.Field("m_hideClipObj", &SceneZUIMeshSprite::m_hideClipObj);
    b.Field("m_showClipObj", &SceneZUIMeshSprite::m_showClipObj);
    b.Field("otherClips", &SceneZUIMeshSprite::otherClips);
}

#define SCENE_SPRITE_SETTER(Name, member, Type)      \
    void SceneZUIMeshSprite::Name(Type v) {           \
        if (member == v) return;                      \
        member = v;                                   \
        SetNeedUpdate(true);                          \
    }

SCENE_SPRITE_SETTER(SetTexture, m_texture, const std::string&)
SCENE_SPRITE_SETTER(SetColor, m_color, const engine::Color&)
SCENE_SPRITE_SETTER(SetAlpha, m_color.a, float)
SCENE_SPRITE_SETTER(SetFlipX, m_flipX, bool)
SCENE_SPRITE_SETTER(SetFlipY, m_flipY, bool)
SCENE_SPRITE_SETTER(SetUseCustomize, useCustomize, bool)
SCENE_SPRITE_SETTER(SetCustomizeRect, customizeRect, const engine::Rect&)
#undef SCENE_SPRITE_SETTER

void SceneZUIMeshSprite::SetCustomizeTexture(std::shared_ptr<engine::Texture> v) {
    if (customizeTexture == v) return;
    customizeTexture = std::move(v);
    SetNeedUpdate(true);
}

void SceneZUIMeshSprite::SetGrayStyle(bool v) {
    if (grayStyle == v) return;
    grayStyle = v;
    SetGray(v);
}

ZUITextureInfo* SceneZUIMeshSprite::texInfo() const {
    ZUI* root = zui.Get();
    if (!root || m_texture.empty()) return nullptr;
    return root->GetTextureInfo(m_texture);
}

void SceneZUIMeshSprite::SetGray(bool gray) {
    if (!meshRender || !material_) return;
    const engine::Shader* current = material_->GetShader();
    const std::string name = current ? current->name : std::string();
    if (gray && name != grayShader) material_->SetShader(engine::Shader::Find(grayShader));
    else if (!gray && name != baseShader && !baseShader.empty()) material_->SetShader(engine::Shader::Find(baseShader));
}

void SceneZUIMeshSprite::ForceUpdate() {
    SetNeedUpdate(true);
    UpdateMesh();
}

engine::Rect SceneZUIMeshSprite::ZUIRectTo(const ZUIRect& zui_rect, const engine::Rect& ori_rect) {
    return {ori_rect.x, ori_rect.y, zui_rect.Size().x, zui_rect.Size().y};
}

void SceneZUIMeshSprite::Start() {
    meshFilter = game_object->GetComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = game_object->AddComponent<engine::MeshFilter>();
    meshRender = game_object->GetComponent<engine::MeshRenderer>();
    if (!meshRender) meshRender = game_object->AddComponent<engine::MeshRenderer>();
    mesh_ = std::make_shared<engine::Mesh>(game_object->name);
    meshFilter->mesh = mesh_;
    meshRender->cast_shadows = false;
    meshRender->receive_shadows = false;
    if (engine::GameObject* g = engine::GameObject::Find(RootName)) zui = g->GetComponent<ZUI>();
    UpdateMesh();
}

void SceneZUIMeshSprite::LateUpdate() { UpdateMesh(); }

void SceneZUIMeshSprite::OnDestroy() {
    if (engine::MeshFilter* f = meshFilter.Get(); f && f->mesh == mesh_) f->mesh.reset();
    mesh_.reset();
    material_.reset();
}

void SceneZUIMeshSprite::ClearMesh() {
    if (mesh_) mesh_->Clear();
}

void SceneZUIMeshSprite::UpdateMesh() {
    if (!meshFilter || !meshRender || !mesh_ || !NeedUpdate()) return;
    SetNeedUpdate(false);

    std::shared_ptr<engine::Material> mat;
    engine::Rect source;
    if (useCustomize) {
        if (!customizeTexture) {
            ClearMesh();
            return;
        }
        if (!customizeMaterial) customizeMaterial = ZUITool::CreateUITextureMaterial();
        customizeMaterial->SetMainTexture(customizeTexture);
        mat = customizeMaterial;
        source = customizeRect;
    } else {
        ZUITextureInfo* info = texInfo();
        std::shared_ptr<engine::Material> frameMat = info ? info->material() : nullptr;
        if (!frameMat || !frameMat->MainTexture()) {
            ClearMesh();
            return;
        }
        if (customizeMaterial) {
            customizeMaterial->SetMainTexture(frameMat->MainTexture());
            mat = customizeMaterial;
        } else {
            mat = frameMat;
        }
        source = info->rect;
    }
    // A private copy per rebuild: gray style on one bar must not reach its neighbours.
    material_ = std::make_shared<engine::Material>(*mat);
    meshRender->SetSharedMaterial(material_);
    baseShader = material_->GetShader() ? material_->GetShader()->name : std::string();
    SetGray(grayStyle);

    const auto tex = mat->MainTexture();
    const float W = static_cast<float>(tex->Width()), H = static_cast<float>(tex->Height());
    float w = source.width, h = source.height;
    if (useCustomize || ZUI::IsRetina()) {
        w *= 0.5f;
        h *= 0.5f;
    }
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) {
        ClearMesh();
        return;
    }
    float uL = source.XMin() / W, uR = source.XMax() / W;
    float vT = 1 - source.YMin() / H, vB = 1 - source.YMax() / H;
    if (m_flipX) std::swap(uL, uR);
    if (m_flipY) std::swap(vT, vB);

    engine::Rect R = engine::Rect::MinMax(-w / 2, -h / 2, w / 2, h / 2);
    const float uMid = (uL + uR) / 2, uPer = (uR - uL) / w;
    const float vMid = (vT + vB) / 2, vPer = (vT - vB) / h;
    auto u = [&](float x) { return uMid + x * uPer; };
    auto v = [&](float y) { return vMid + y * vPer; };

    showClipRectList.clear();
    for (const auto& clip : otherClips) showClipRectList.push_back(clip.Get());
    if (engine::GameObject* g = m_showClipObj.Get()) showClipRectList.push_back(g->GetComponent<ZUIRect>());
    for (ZUIRect* clip : showClipRectList) {
        if (!clip) continue;
        R = ZUIRect::RectIntersect(R, ZUIRectTo(*clip, R));
        if (R.width <= 0 || R.height <= 0) {
            ClearMesh();
            return;
        }
        uL = u(R.XMin());
        uR = u(R.XMax());
        vB = v(R.YMin());
        vT = v(R.YMax());
    }

    std::vector<engine::Vector3> verts;
    std::vector<engine::Vector2> uvs;
    std::vector<int> tris;
    ZUIRect* hide = nullptr;
    if (engine::GameObject* g = m_hideClipObj.Get()) hide = g->GetComponent<ZUIRect>();
    engine::Rect D, Q;
    if (hide) {
        D = hide->GetRectLocal(*transform);
        Q = ZUIRect::RectIntersect(R, D);
    }
    if (hide && Q.width > 0 && Q.height > 0) {
        auto piece = [&](float x0, float y0, float x1, float y1) {
            const int k = static_cast<int>(verts.size());
            verts.insert(verts.end(), {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
            uvs.insert(uvs.end(), {{u(x0), v(y1)}, {u(x1), v(y1)}, {u(x1), v(y0)}, {u(x0), v(y0)}});
            tris.insert(tris.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
        };
        if (D.XMin() > R.XMin()) piece(R.XMin(), R.YMin(), D.XMin(), R.YMax());
        if (D.XMax() < R.XMax()) piece(D.XMax(), R.YMin(), R.XMax(), R.YMax());
        if (D.YMax() < R.YMax()) piece(Q.XMin(), D.YMax(), Q.XMax(), R.YMax());
        if (R.YMin() < D.YMin()) piece(Q.XMin(), R.YMin(), Q.XMax(), D.YMin());
    } else {
        verts = {{R.XMin(), R.YMax(), 0}, {R.XMax(), R.YMax(), 0}, {R.XMax(), R.YMin(), 0}, {R.XMin(), R.YMin(), 0}};
        uvs = {{uL, vT}, {uR, vT}, {uR, vB}, {uL, vB}};
        tris = {0, 1, 2, 0, 2, 3};
    }
    mesh_->Clear();
    std::vector<engine::Color> cols(verts.size(), m_color);
    mesh_->SetVertices(std::move(verts));
    mesh_->SetUV(std::move(uvs));
    mesh_->SetColors(std::move(cols));
    mesh_->SetTriangles(std::move(tris));
}
