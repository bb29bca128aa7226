#pragma once
// Round mesh widgets built from one atlas frame.
//
// ZUIMeshCircle: a disc of m_sectors equal slices fanned around the object, of which the first
// m_show_sectors rim points are shown; the frame maps onto it as the ellipse inside its rectangle.
//
// ZUIMeshSector: the frame's own rectangle, shown only from m_beginAngle counterclockwise to
// m_beginAngle - m_rotateAngle (a clock-wipe fill for gauges and cool-downs). Its triangles wind
// counterclockwise, so it draws through a two-sided copy of the frame's material.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ui/ZUIMeshBuild.h"
#include "ui/ZUITextureManager.h"

// Frame and colour shared by the two round widgets.
class ZUIRoundMeshBase : public ZUIMeshBase {
    ENGINE_COMPONENT(ZUIRoundMeshBase, ZUIMeshBase)
public:
    bool onlyUseRetinaTexture = true;
    std::string m_texture;
    engine::Color m_color = engine::Color::White();

    const std::string& texture() const { return m_texture; }
    void SetTexture(const std::string& v);
    const engine::Color& color() const { return m_color; }
    void SetColor(const engine::Color& v);

    // The frame from the root at the top of the hierarchy; none without root or frame name.
    ZUITextureInfo* texInfo() const;
};

class ZUIMeshCircle : public ZUIRoundMeshBase {
    ENGINE_COMPONENT(ZUIMeshCircle, ZUIRoundMeshBase)
public:
    float m_radius = 50;
    int m_sectors = 15;
    int m_show_sectors = 15;

protected:
    void Rebuild() override;
};

class ZUIMeshSector : public ZUIRoundMeshBase {
    ENGINE_COMPONENT(ZUIMeshSector, ZUIRoundMeshBase)
public:
    static constexpr const char* grayShader = "Corvane/ZUI/ZUIGrayStyle";
    static constexpr const char* twoSidedShader = "Corvane/Sprite Two Sided";

    bool m_flipX = false;
    bool m_flipY = false;
    bool useCustomize = false;
    std::shared_ptr<engine::Texture> customizeTexture;
    engine::Rect customizeRect; // pixels, y from the top
    std::shared_ptr<engine::Material> customizeMaterial;
    bool grayStyle = false;
    float m_beginAngle = 0;
    float m_rotateAngle = 0;
    std::shared_ptr<engine::Material> sharedMat;

    float alpha() const { return m_color.a; }
    void SetAlpha(float v);
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool v);
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool v);
    float BeginAngle() const { return m_beginAngle; }
    void SetBeginAngle(float v);
    float RotateAngle() const { return m_rotateAngle; }
    void SetRotateAngle(float v);
    bool UseCustomize() const { return useCustomize; }
    void SetUseCustomize(bool v);
    const std::shared_ptr<engine::Texture>& CustomizeTexture() const { return customizeTexture; }
    void SetCustomizeTexture(std::shared_ptr<engine::Texture> v);
    const engine::Rect& CustomizeRect() const { return customizeRect; }
    void SetCustomizeRect(const engine::Rect& v);
    bool GrayStyle() const { return grayStyle; }
    void SetGrayStyle(bool v);
    // Only on a started sector; every gray call makes a fresh copy.
    void SetGray(bool gray);

    // Brings an angle into 0..360 by whole turns; 360 stays 360.
    static float WrapAngle(float degrees);

protected:
    void Rebuild() override;

private:
    // Two-sided stand-in for the frame's material, remade when the frame's material changes.
    std::shared_ptr<engine::Material> twoSided_;
    std::weak_ptr<engine::Material> twoSidedSource_;
};
