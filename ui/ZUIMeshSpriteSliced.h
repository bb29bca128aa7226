#pragma once
// A frame drawn at any size with undistorted borders: four border widths cut it into nine cells;
// corners keep their size, edges stretch along their edge, the centre stretches both ways or is
// left out. Same source, colour, gray-style and custom-texture rules as the mesh sprite; no
// flips, no clips, never tiled.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ui/ZUIMeshBuild.h"
#include "ui/ZUITextureManager.h"

class ZUIMeshSpriteSliced : public ZUIMeshBase {
    ENGINE_COMPONENT(ZUIMeshSpriteSliced, ZUIMeshBase)
public:
    static constexpr const char* grayShader = "Corvane/ZUI/ZUIGrayStyle";

    bool onlyUseRetinaTexture = true;
    std::string m_texture;
    engine::Color m_color = engine::Color::White();
    bool grayStyle = false;
    bool useCustomize = false;
    std::shared_ptr<engine::Texture> customizeTexture;
    engine::Rect customizeRect; // pixels of customizeTexture, y from the top
    engine::Vector2 size{1, 1}; // pixels of the frame
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    bool fillCenter = true;
    std::shared_ptr<engine::Material> customizeMaterial;
    std::shared_ptr<engine::Material> sharedMat;

    // Writing a different value flags a rebuild; the same value does nothing.
    const std::string& texture() const { return m_texture; }
    void SetTexture(const std::string& v);
    const engine::Color& color() const { return m_color; }
    void SetColor(const engine::Color& v);
    float alpha() const { return m_color.a; }
    void SetAlpha(float v);
    bool UseCustomize() const { return useCustomize; }
    void SetUseCustomize(bool v);
    void SetCustomizeTexture(std::shared_ptr<engine::Texture> v);
    void SetCustomizeRect(const engine::Rect& v);
    const engine::Vector2& Size() const { return size; }
    void SetSize(const engine::Vector2& v);
    bool FillCenter() const { return fillCenter; }
    void SetFillCenter(bool v);
    // Applied at once, without a rebuild.
    bool GrayStyle() const { return grayStyle; }
    void SetGrayStyle(bool v);

    ZUITextureInfo* texInfo() const;
    void SetGray(bool gray);

    // A pixel rectangle (y from the top) of a width x height image in texture coordinates;
    // unchanged when either is 0.
    static engine::Rect ConvertToTexCoords(const engine::Rect& rect, int width, int height);

    void OnDestroy() override;

protected:
    void Rebuild() override;

private:
    zui_mesh::GrayCopy gray_;
};
