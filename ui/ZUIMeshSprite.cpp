/*
 * Builds the clipped quad of one picture and, separately, carries meshes that callers hand over
 * ready-made. The picture's Rebuild finds material and source rectangle first, then puts the
 * material on the renderer, applies gray style and cuts the geometry, each step using the results
 * before it. The draw sprite creates its filter, mesh and renderer on the first Draw, and from
 * then on Update keeps its clip material and clip rectangle current. Its geometry is replaced at
 * once, while its bounds wait until someone asks for them.
 */
#include "ui/ZUIMeshSprite.h"

#include "engine/core/Fields.h"
#include "engine/render/Shader.h"
#include "ui/ZUI.h"
#include "ui/ZUIMeshBuild.h"
#include "ui/ZUIResourceFields.h"
#include "ui/ZUITool.h"

namespace {
// Reuses a component the object already carries, so Initialize never adds a second filter or
// renderer beside it.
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
        return zui_fields::ReadTexture(self.customizeTexture, j);
    });
    b.Field("customizeRect", &ZUIMeshSprite::customizeRect);
    b.Field("m_hideClipObj", &ZUIMeshSprite::m_hideClipObj);
    b.Field("m_showClipObj", &ZUIMeshSprite::m_showClipObj);
    b.Field("otherClips", &ZUIMeshSprite::otherClips);
}

ENGINE_DEFINE_COMPONENT(ZUIDrawSprite) {
    b.FieldCustom("material", [](ZUIDrawSprite& self, const nlohmann::json& j, engine::LoadContext&) {
        return zui_fields::ReadMaterial(self.material, j);
    });
    b.Field("clippingType", &ZUIDrawSprite::clippingType);
    b.Field("clippingRect", &ZUIDrawSprite::clippingRect);
}

// Mesh sprite --------------------------------------------------------------------------------------

ZUI_REBUILD_SETTER(ZUIMeshSprite, SetTexture, m_texture, const std::string&)
ZUI_REBUILD_SETTER(ZUIMeshSprite, SetColor, m_color, const engine::Color&)
ZUI_REBUILD_SETTER(ZUIMeshSprite, SetAlpha, m_color.a, float)
ZUI_REBUILD_SETTER(ZUIMeshSprite, SetFlipX, m_flipX, bool)
ZUI_REBUILD_SETTER(ZUIMeshSprite, SetFlipY, m_flipY, bool)
ZUI_REBUILD_SETTER(ZUIMeshSprite, SetUseCustomize, useCustomize, bool)
ZUI_REBUILD_SETTER(ZUIMeshSprite, SetCustomizeTexture, customizeTexture, std::shared_ptr<engine::Texture>)
ZUI_REBUILD_SETTER(ZUIMeshSprite, SetCustomizeRect, customizeRect, const engine::Rect&)

void ZUIMeshSprite::SetGrayStyle(bool v) {
    // Rebuild is not needed for a gray change, but it reapplies grayStyle whenever it runs, so the
    // field has to be stored before SetGray.
    if (grayStyle == v) return;
    grayStyle = v;
    SetGray(v);
}

ZUITextureInfo* ZUIMeshSprite::texInfo() const {
    return zui_mesh::RootFrame(*transform, m_texture, onlyUseRetinaTexture);
}

// Does not touch grayStyle, so a direct call lasts only until the next Rebuild applies the stored
// value.
void ZUIMeshSprite::SetGray(bool gray) { gray_.Apply(meshRender.Get(), sharedMat, gray, grayShader); }

void ZUIMeshSprite::OnDestroy() {
    ZUIMeshBase::OnDestroy();
    gray_.Release(meshRender.Get(), sharedMat);
}

void ZUIMeshSprite::Rebuild() {
    std::shared_ptr<engine::Material> mat;
    engine::Rect source;
    // Custom mode wins over m_texture. mat and source are used only when the lookup succeeds.
    const bool found = useCustomize
        ? zui_mesh::CustomSource(customizeTexture, customizeRect, customizeMaterial, mat, source)
        : zui_mesh::FrameSource(texInfo(), mat, source);
    // Leaves sharedMat at the last material found, so if the same one comes back later its gray
    // copy is not forgotten.
    if (!found) {
        ClearMesh();
        return;
    }
    // The gray copy of the old material goes with it.
    if (mat != sharedMat) gray_.Forget();
    sharedMat = mat;
    // The plain material goes on first and SetGray follows; in the reverse order it would replace
    // the gray copy on the renderer.
    meshRender->SetSharedMaterial(sharedMat);
    SetGray(grayStyle);

    zui_mesh::FrameSize size;
    // ZUIMeshSpriteSliced halves its geometry on the same condition; change both together, or one
    // frame gets different sizes in the two widgets.
    const bool half = useCustomize || onlyUseRetinaTexture || ZUI::IsRetina();
    if (!zui_mesh::SizeOf(source, *mat->MainTexture(), half, size)) {
        ClearMesh();
        return;
    }
    // The list holds raw pointers and is good for this rebuild only; the objects behind them may
    // be gone by the next.
    zui_mesh::GatherShowClips(showClipRectList, otherClips, m_showClipObj.Get());
    ZUIRect* hide = nullptr;
    // hide stays null when the object is gone or has no ZUIRect, and the quad is then built
    // without a hide clip.
    if (engine::GameObject* g = m_hideClipObj.Get()) hide = g->GetComponent<ZUIRect>();
    // Each show clip is converted into this object's local space, the space the quad is built in.
    zui_mesh::BuildClippedQuad(
        *mesh_, size.w, size.h, zui_mesh::FrameUVOf(source, size.W, size.H, m_flipX, m_flipY), showClipRectList,
        [this](const ZUIRect& clip, const engine::Rect&) { return clip.GetRectLocal(*transform); }, hide, *transform,
        m_color);
}

// Draw sprite ---------------------------------------------------------------------------------------

void ZUIDrawSprite::Initialize() {
    // Runs on every Draw, so each part is made only when its handle is empty. A reused filter has
    // its mesh replaced by the one created here.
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
    // Hard clipping writes its rectangle into the material, so it works on a private copy; writing
    // to sharedMat would clip everything else drawn with it. The copy is made once and kept when
    // clipping is switched off and on again.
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
    // Emptied first, so that old triangles never index past a shorter new vertex list.
    mesh_->Clear();
    mesh_->SetVertices(vertices);
    mesh_->SetTriangles(triangles);
    mesh_->SetUV(uv);
    isDirty = true;
}

void ZUIDrawSprite::Draw(const std::vector<engine::Vector3>& vertices, const std::vector<int>& triangles,
                         const std::vector<engine::Vector2>& uv, const std::vector<engine::Color>& colors) {
    // Colours go in last because the other Draw clears the mesh.
    Draw(vertices, triangles, uv);
    if (mesh_) mesh_->SetColors(colors);
}

void ZUIDrawSprite::SetClippingRect() {
    // The material is switched only on a change of type, but the rectangle below is sent on every
    // call, so the clip follows a moving clippingRect.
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
    // Without a mesh isDirty stays set, so the first call after a Draw still computes the bounds.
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
    zui_mesh::DetachMesh(meshFilter, mesh_);
    clipedMat.reset();
}
