#pragma once
// A mesh sprite in the game world (health bars over actors, light effects): frames of the scene's
// UI root (the object named "ZUI"), seen by the scene's own cameras. Each sprite draws with a
// material copy of its own, so gray style on one bar leaves the others in colour. Its show clips
// only lend their size from the sprite's left and bottom edges, so a bar fills from its left end
// by setting a clip's width.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ui/ZUIMeshBuild.h"
#include "ui/ZUIRect.h"
#include "ui/ZUITextureManager.h"

class ZUI;

class SceneZUIMeshSprite : public ZUIMeshBase {
    ENGINE_COMPONENT(SceneZUIMeshSprite, ZUIMeshBase)
public:
    static constexpr const char* grayShader = "Corvane/ZUI/ZUIGrayStyle";
    static constexpr const char* RootName = "ZUI";

    engine::Handle<ZUI> zui;
    std::string m_texture;
    engine::Color m_color = engine::Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
    std::string baseShader;
    bool grayStyle = false;
    bool useCustomize = false;
    std::shared_ptr<engine::Texture> customizeTexture;
    engine::Rect customizeRect;
    std::shared_ptr<engine::Material> customizeMaterial;
    engine::Handle<engine::GameObject> m_hideClipObj;
    engine::Handle<engine::GameObject> m_showClipObj;
    std::vector<engine::Handle<ZUIRect>> otherClips;
    std::vector<ZUIRect*> showClipRectList;

    const std::string& texture() const { return m_texture; }
    void SetTexture(const std::string& v);
    const engine::Color& color() const { return m_color; }
    void SetColor(const engine::Color& v);
    float alpha() const { return m_color.a; }
    void SetAlpha(float v);
    void SetFlipX(bool v);
    void SetFlipY(bool v);
    void SetUseCustomize(bool v);
    void SetCustomizeTexture(std::shared_ptr<engine::Texture> v);
    void SetCustomizeRect(const engine::Rect& v);
    bool GrayStyle() const { return grayStyle; }
    void SetGrayStyle(bool v);

    ZUITextureInfo* texInfo() const;
    void SetGray(bool gray);
    // ori_rect's minimum corner with the clip's size.
    static engine::Rect ZUIRectTo(const ZUIRect& zui_rect, const engine::Rect& ori_rect);

    // The private copy drawn with; none before the first rebuild.
    const std::shared_ptr<engine::Material>& OwnMaterial() const { return material_; }

    void Start() override;
    void OnDestroy() override;

protected:
    void Rebuild() override;

private:
    std::shared_ptr<engine::Material> material_;
};
