#include "ui/ZUIMeshSprite.h"

#include "engine/core/Fields.h"
#include "engine/render/Shader.h"
#include "ui/ZUI.h"
#include "ui/ZUITool.h"

namespace {
bool ReadMaterial(std::shared_ptr<engine::Material>& out, const nlohmann::json& j) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) return false;
    out = engine::Material::Load(j.get<std::string>());
    return true;
}

template <class T> T* TakeOrAdd(engine::GameObject* g) {
    T* c = g->GetComponent<T>();
    return c ? c : g->AddComponent<T>();
}
} // namespace

ENGINE_DEFINE_COMPONENT(ZUIMeshSprite) {
    b.Field("onlyUseRetinaTexture", &ZUIMeshSprite::onlyUseRetinaTexture);
    b.Field("m_texture", &ZUIMeshSprite::m_texture);
    b.Field("m_color", &ZUIMeshSprite::m_color);
    b.Field("m_flipX", &ZUIMeshSprite::m_flipX);
    b.Field("m_flipY", &ZUIMeshSprite::m_flipY);
    b.Field("grayStyle", &ZUIMeshSprite::grayStyle);
    b.Field("useCustomize", &ZUIMeshSprite::useCustomize);
    b.FieldCustom("customizeTexture", [](ZUIMeshSprite& self, const nlohmann::json& j, engine::LoadContext&) {
        if (j.is_null()) {
            self.customizeTexture.reset();
            return true;
        }
        if (!j.is_string()) return false;
        self.customizeTexture = engine::Texture2D::Load(j.get<std::string>());
        return true;
    });
    b.Field("customizeRect", &ZUIMeshSprite::customizeRect);
    b.Field("m_hideClipObj", &ZUIMeshSprite::m_hideClipObj);
    b.Field("m_showClipObj", &ZUIMeshSprite::m_showClipObj);
    b.Field("otherClips", &ZUIMeshSprite::otherClips);
}

ENGINE_DEFINE_COMPONENT(ZUIDrawSprite) {
    b.FieldCustom("material", [](ZUIDrawSprite& self, const nlohmann::json& j, engine::LoadContext&) {
        return ReadMaterial(self.material, j);
    });
    b.Field("clippingType", &ZUIDrawSprite::clippingType);
    b.Field("clippingRect", &ZUIDrawSprite::clippingRect);
}

// Mesh sprite --------------------------------------------------------------------------------------

#define ZUI_SPRITE_SETTER(Name, member, Type)        \
    void ZUIMeshSprite::Name(Type v) {                \
        if (member == v) return;                      \
        member = v;                                   \
        SetNeedUpdate(true);                          \
    }

ZUI_SPRITE_SETTER(SetTexture, m_texture, const std::string&)
ZUI_SPRITE_SETTER(SetColor, m_color, const engine::Color&)
ZUI_SPRITE_SETTER(SetAlpha, m_color.a, float)
ZUI_SPRITE_SETTER(SetFlipX, m_flipX, bool)
ZUI_SPRITE_SETTER(SetFlipY, m_flipY, bool)
ZUI_SPRITE_SETTER(SetUseCustomize, useCustomize, bool)
ZUI_SPRITE_SETTER(SetCustomizeRect, customizeRect, const engine::Rect&)
#undef ZUI_SPRITE_SETTER

void ZUIMeshSprite::SetCustomizeTexture(std::shared_ptr<engine::Texture> v) {
    if (customizeTexture == v) return;
    customizeTexture = std::move(v);
    SetNeedUpdate(true);
}

void ZUIMeshSprite::SetGrayStyle(bool v) {
    if (grayStyle == v) return;
    grayStyle = v;
    SetGray(v);
}

ZUITextureInfo* ZUIMeshSprite::texInfo() const {
    ZUI* root = transform->Root()->game_object->GetComponent<ZUI>();
    if (!root || m_texture.empty()) return nullptr;
    return onlyUseRetinaTexture ? root->GetTextureInfo(m_texture, true) : root->GetTextureInfo(m_texture);
}

void ZUIMeshSprite::SetGray(bool gray) {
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
    // Custom mode changes the texture of the material the copy was made from.
    grayMat_->SetMainTexture(sharedMat->MainTexture());
    r->SetSharedMaterial(grayMat_);
}

void ZUIMeshSprite::ForceUpdate() {
    SetNeedUpdate(true);
    UpdateMesh();
}

void ZUIMeshSprite::Start() {
    meshFilter = TakeOrAdd<engine::MeshFilter>(game_object);
    meshRender = TakeOrAdd<engine::MeshRenderer>(game_object);
    mesh_ = std::make_shared<engine::Mesh>(game_object->name);
    meshFilter->mesh = mesh_;
    meshRender->cast_shadows = false;
    meshRender->receive_shadows = false;
    UpdateMesh();
}

void ZUIMeshSprite::LateUpdate() { UpdateMesh(); }

void ZUIMeshSprite::OnDestroy() {
    if (engine::MeshFilter* f = meshFilter.Get(); f && f->mesh == mesh_) f->mesh.reset();
    if (engine::MeshRenderer* r = meshRender.Get(); r && grayMat_ && r->SharedMaterial() == grayMat_)
        r->SetSharedMaterial(sharedMat);
    mesh_.reset();
    grayMat_.reset();
}

void ZUIMeshSprite::ClearMesh() {
    if (mesh_) mesh_->Clear();
}

void ZUIMeshSprite::UpdateMesh() {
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
        mat = info ? info->material() : nullptr;
        if (!mat || !mat->MainTexture()) {
            ClearMesh();
            return;
        }
        source = info->rect;
    }
    if (mat != sharedMat) {
        // The gray copy of the old material goes with it.
        grayMat_.reset();
        graySource_.reset();
    }
    sharedMat = mat;
    meshRender->SetSharedMaterial(sharedMat);
    SetGray(grayStyle);

    const auto tex = mat->MainTexture();
    const float W = static_cast<float>(tex->Width()), H = static_cast<float>(tex->Height());
    float w = source.width, h = source.height;
    if (useCustomize || onlyUseRetinaTexture || ZUI::IsRetina()) {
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
    // Fixed before any cut, so a mirrored picture stays mirrored when clipped.
    const float uMid = (uL + uR) / 2, uPer = (uR - uL) / w;
    const float vMid = (vT + vB) / 2, vPer = (vT - vB) / h;
    auto u = [&](float x) { return uMid + x * uPer; };
    auto v = [&](float y) { return vMid + y * vPer; };

    showClipRectList.clear();
    for (const auto& clip : otherClips) showClipRectList.push_back(clip.Get());
    if (engine::GameObject* g = m_showClipObj.Get()) showClipRectList.push_back(g->GetComponent<ZUIRect>());
    for (ZUIRect* clip : showClipRectList) {
        if (!clip) continue;
        R = ZUIRect::RectIntersect(R, clip->GetRectLocal(*transform));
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

// Draw sprite ---------------------------------------------------------------------------------------

void ZUIDrawSprite::Initialize() {
    if (!meshFilter) {
        meshFilter = TakeOrAdd<engine::MeshFilter>(game_object);
        mesh_ = std::make_shared<engine::Mesh>(game_object->name);
        meshFilter->mesh = mesh_;
    }
    if (!meshRenderer) {
        meshRenderer = TakeOrAdd<engine::MeshRenderer>(game_object);
        meshRenderer->cast_shadows = false;
        meshRenderer->receive_shadows = false;
    }
    if (sharedMat != material) sharedMat = material;
    SwitchMaterial();
}

void ZUIDrawSprite::SwitchMaterial() {
    engine::MeshRenderer* r = meshRenderer.Get();
    if (!r) return;
    if (clippingType != Clipping::HardClip) {
        r->SetSharedMaterial(sharedMat);
        return;
    }
    if (!clipedMat) {
        clipedMat = sharedMat ? std::make_shared<engine::Material>(*sharedMat) : std::make_shared<engine::Material>();
        clipedMat->SetShader(engine::Shader::Find(clipShader));
    }
    r->SetSharedMaterial(clipedMat);
}

void ZUIDrawSprite::Draw(const std::vector<engine::Vector3>& vertices, const std::vector<int>& triangles,
                         const std::vector<engine::Vector2>& uv) {
    Initialize();
    if (!mesh_) return;
    mesh_->Clear();
    mesh_->SetVertices(vertices);
    mesh_->SetTriangles(triangles);
    mesh_->SetUV(uv);
    isDirty = true;
}

void ZUIDrawSprite::Draw(const std::vector<engine::Vector3>& vertices, const std::vector<int>& triangles,
                         const std::vector<engine::Vector2>& uv, const std::vector<engine::Color>& colors) {
    Draw(vertices, triangles, uv);
    if (mesh_) mesh_->SetColors(colors);
}

void ZUIDrawSprite::SetClippingRect() {
    if (clippingType != lastClippingType) {
        SwitchMaterial();
        lastClippingType = clippingType;
    }
    ZUIRect* rect = clippingRect.Get();
    if (clippingType == Clipping::HardClip && meshRenderer && rect && clipedMat)
        clipedMat->SetVector("_Rect", rect->GetRectViewPort());
}

void ZUIDrawSprite::SetColorBK(const engine::Color& c) {
    if (engine::MeshRenderer* r = meshRenderer.Get())
        if (auto m = r->GetMaterial()) m->SetColor("_ColorB", c);
}

void ZUIDrawSprite::RecalculateBounds() {
    if (mesh_ && isDirty) {
        mesh_->RecalculateBounds();
        bounds = mesh_->GetBounds();
        isDirty = false;
    }
}

const engine::Bounds& ZUIDrawSprite::Bounds() {
    RecalculateBounds();
    return bounds;
}

void ZUIDrawSprite::Update() { SetClippingRect(); }

void ZUIDrawSprite::OnDestroy() {
    if (engine::MeshFilter* f = meshFilter.Get(); f && f->mesh == mesh_) f->mesh.reset();
    mesh_.reset();
    clipedMat.reset();
}
