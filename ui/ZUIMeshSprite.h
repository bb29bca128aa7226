#pragma once
// The picture widget: one atlas frame (or a pixel rectangle of any texture in custom mode) as a
// quad centred on its object, tinted by a vertex colour, optionally mirrored or gray, and cut on
// the processor to show clips (drawn only inside) and a hide clip (not drawn inside). It rebuilds
// after the frame's updates, only when a change flagged it.
//
// ZUIDrawSprite is the mesh holder through which labels and polygons draw what they build; it
// clips in the shader instead of cutting the mesh.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ui/ZUIMeshBuild.h"
#include "ui/ZUIRect.h"
#include "ui/ZUITextureManager.h"

class ZUIMeshSprite : public ZUIMeshBase {
    ENGINE_COMPONENT(ZUIMeshSprite, ZUIMeshBase)
public:
    static constexpr const char* grayShader = "Corvane/ZUI/ZUIGrayStyle";

    bool onlyUseRetinaTexture = true;
    std::string m_texture;
    engine::Color m_color = engine::Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
    bool grayStyle = false;
    bool useCustomize = false;
    std::shared_ptr<engine::Texture> customizeTexture;
    engine::Rect customizeRect;                // pixels of customizeTexture, y from the top
    std::shared_ptr<engine::Material> customizeMaterial;
    engine::Handle<engine::GameObject> m_hideClipObj;
    engine::Handle<engine::GameObject> m_showClipObj;
    std::vector<engine::Handle<ZUIRect>> otherClips;
    std::vector<ZUIRect*> showClipRectList;    // working list of the last rebuild
    std::shared_ptr<engine::Material> sharedMat;

    // Writing a different value flags a rebuild; the same value does nothing.
    const std::string& texture() const { return m_texture; }
    void SetTexture(const std::string& v);
    const engine::Color& color() const { return m_color; }
    void SetColor(const engine::Color& v);
    float alpha() const { return m_color.a; }
    void SetAlpha(float v);
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool v);
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool v);
    bool UseCustomize() const { return useCustomize; }
    void SetUseCustomize(bool v);
    const std::shared_ptr<engine::Texture>& CustomizeTexture() const { return customizeTexture; }
    void SetCustomizeTexture(std::shared_ptr<engine::Texture> v);
    const engine::Rect& CustomizeRect() const { return customizeRect; }
    void SetCustomizeRect(const engine::Rect& v);
    // Applied at once, without a rebuild.
    bool GrayStyle() const { return grayStyle; }
    void SetGrayStyle(bool v);

    // The frame from the root at the top of the hierarchy; none without root or frame name.
    ZUITextureInfo* texInfo() const;
    void SetGray(bool gray);

    // The gray copy in use; none unless gray style has been applied.
    const std::shared_ptr<engine::Material>& GrayMaterial() const { return gray_.material; }

    void OnDestroy() override;

protected:
    void Rebuild() override;

private:
    zui_mesh::GrayCopy gray_;
};

class ZUIDrawSprite : public engine::Component {
    ENGINE_COMPONENT(ZUIDrawSprite, engine::Component)
public:
    enum class Clipping { None = 0, HardClip = 1 };
    static constexpr const char* clipShader = "Unlit/Transparent Colored TwoTexture Vertex Color(HardClip)";

    std::shared_ptr<engine::Material> material;
    Clipping clippingType = Clipping::None;
    engine::Handle<ZUIRect> clippingRect;
    engine::Handle<engine::MeshFilter> meshFilter;
    engine::Handle<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> sharedMat;
    std::shared_ptr<engine::Material> clipedMat;
    Clipping lastClippingType = Clipping::None;
    engine::Bounds bounds{};
    bool isDirty = true;

    void Initialize();
    void SwitchMaterial();
    void Draw(const std::vector<engine::Vector3>& vertices, const std::vector<int>& triangles,
              const std::vector<engine::Vector2>& uv);
    void Draw(const std::vector<engine::Vector3>& vertices, const std::vector<int>& triangles,
              const std::vector<engine::Vector2>& uv, const std::vector<engine::Color>& colors);
    void SetClippingRect();
    void SetColorBK(const engine::Color& c);
    const engine::Bounds& Bounds();
    void RecalculateBounds();

    const std::shared_ptr<engine::Mesh>& OwnMesh() const { return mesh_; }

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Mesh> mesh_;
};
