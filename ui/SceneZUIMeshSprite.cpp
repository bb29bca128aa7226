/*
 * Draws a sprite from a named frame of the ZUI root or from a customised texture. Rebuild chooses
 * the source and material, takes a private copy of the material, applies the gray style, works out
 * the frame size and builds the clipped quad. When the source or size cannot be resolved, the mesh
 * is cleared instead. Start has to find the root first, since named frames are looked up through
 * it.
 */
#include "ui/SceneZUIMeshSprite.h"

#include "engine/core/Fields.h"
#include "engine/render/Shader.h"
#include "ui/ZUI.h"
#include "ui/ZUIMeshBuild.h"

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

ZUI_REBUILD_SETTER(SceneZUIMeshSprite, SetTexture, m_texture, const std::string&)
ZUI_REBUILD_SETTER(SceneZUIMeshSprite, SetColor, m_color, const engine::Color&)
ZUI_REBUILD_SETTER(SceneZUIMeshSprite, SetAlpha, m_color.a, float)
ZUI_REBUILD_SETTER(SceneZUIMeshSprite, SetFlipX, m_flipX, bool)
ZUI_REBUILD_SETTER(SceneZUIMeshSprite, SetFlipY, m_flipY, bool)
ZUI_REBUILD_SETTER(SceneZUIMeshSprite, SetUseCustomize, useCustomize, bool)
ZUI_REBUILD_SETTER(SceneZUIMeshSprite, SetCustomizeTexture, customizeTexture, std::shared_ptr<engine::Texture>)
ZUI_REBUILD_SETTER(SceneZUIMeshSprite, SetCustomizeRect, customizeRect, const engine::Rect&)

void SceneZUIMeshSprite::SetGrayStyle(bool v) {
    if (grayStyle == v) return;
    // Only the shader changes, so no rebuild is needed. Before the first rebuild SetGray has no
    // material and returns; Rebuild applies the stored flag later.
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
    // The name checks skip the shader lookup when nothing changes. An empty baseShader means there
    // is no shader to go back to.
    if (gray && name != grayShader) material_->SetShader(engine::Shader::Find(grayShader));
    else if (!gray && name != baseShader && !baseShader.empty()) material_->SetShader(engine::Shader::Find(baseShader));
}

// The clip's own position is ignored: a rect at (10, 5) sized 100 by 8 with a clip sized 40 by 8
// gives (10, 5, 40, 8).
engine::Rect SceneZUIMeshSprite::ZUIRectTo(const ZUIRect& zui_rect, const engine::Rect& ori_rect) {
    return {ori_rect.x, ori_rect.y, zui_rect.Size().x, zui_rect.Size().y};
}

void SceneZUIMeshSprite::Start() {
    // The root is found before the first rebuild.
    if (engine::GameObject* g = engine::GameObject::Find(RootName)) zui = g->GetComponent<ZUI>();
    ZUIMeshBase::Start();
}

void SceneZUIMeshSprite::OnDestroy() {
    ZUIMeshBase::OnDestroy();
    material_.reset();
}

void SceneZUIMeshSprite::Rebuild() {
    std::shared_ptr<engine::Material> mat;
    engine::Rect source;
    if (useCustomize) {
        if (!zui_mesh::CustomSource(customizeTexture, customizeRect, customizeMaterial, mat, source)) {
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
        if (customizeMaterial) {
            // The custom material itself receives the frame's texture, before the private copy is
            // made from it.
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
    // Must be read before SetGray: afterwards it could name the gray shader, and the sprite could
    // not return to colour.
    baseShader = material_->GetShader() ? material_->GetShader()->name : std::string();
    SetGray(grayStyle);

    zui_mesh::FrameSize size;
    if (!zui_mesh::SizeOf(source, *mat->MainTexture(), useCustomize || ZUI::IsRetina(), size)) {
        ClearMesh();
        return;
    }
    zui_mesh::GatherShowClips(showClipRectList, otherClips, m_showClipObj.Get());
    ZUIRect* hide = nullptr;
    // A hide object without a ZUIRect counts as no hide clip.
    if (engine::GameObject* g = m_hideClipObj.Get()) hide = g->GetComponent<ZUIRect>();
    // Show clips lend only their size, from the sprite's left and bottom edges.
    zui_mesh::BuildClippedQuad(
        *mesh_, size.w, size.h, zui_mesh::FrameUVOf(source, size.W, size.H, m_flipX, m_flipY), showClipRectList,
        [](const ZUIRect& clip, const engine::Rect& current) { return ZUIRectTo(clip, current); }, hide, *transform,
        m_color);
}
