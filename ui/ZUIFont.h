#pragma once
// A bitmap font: the glyph table read from a BMFont text descriptor, the material whose texture
// holds the glyph images, and extra spacing. It measures, wraps and prints text (UTF-8 in,
// glyphs looked up by UTF-16 unit), with the kit's colour markup when asked. Positions are in
// font pixels times the scale; lines run downward from y = 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "ui/TextResource.h"

struct Glyph {
    int x = 0, y = 0, width = 0, height = 0; // on the texture, y down from the top
    int offsetX = 0, offsetY = 0;            // image against the pen, y down from the line top
    int advance = 0;
    std::vector<std::pair<int, int>> kerning; // (previous character, amount)

    int GetKerning(int previous) const;
};

class GlyphTable {
public:
    std::vector<std::optional<Glyph>> glyphs; // by character code
    int lineHeight = 0;
    int baseOffset = 0;
    int texWidth = 0, texHeight = 0;
    std::string textureName;

    bool IsValid() const { return !glyphs.empty(); }
    // None beyond the table or in an empty slot; a lookup never adds a glyph.
    const Glyph* GetGlyph(int code) const;

    // Reads a BMFont text descriptor; `source` names it in messages. A broken line is logged and
    // skipped; false (the table unchanged) when there is no common line or no char line at all.
    bool Load(std::string_view descriptor, const std::string& source);
};

class ZUIFont : public engine::Component {
    ENGINE_COMPONENT(ZUIFont, engine::Component)
public:
    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    TextResource fontTxt;
    std::shared_ptr<engine::Material> material;
    int  mSpacingX = 0;
    int  mSpacingY = 0;
    bool m_reload = false;
    engine::Rect mUVRect{0, 0, 1, 1};
    GlyphTable mFont;
    std::vector<engine::Color> mColors;

    const GlyphTable& bmFont() const { return mFont; }
    int texWidth() const { return mFont.IsValid() ? mFont.texWidth : 1; }
    int texHeight() const { return mFont.IsValid() ? mFont.texHeight : 1; }
    std::shared_ptr<engine::Texture> texture() const { return material ? material->MainTexture() : nullptr; }
    int  horizontalSpacing() const { return mSpacingX; }
    void SetHorizontalSpacing(int v) { if (v != mSpacingX) mSpacingX = v; }
    int  verticalSpacing() const { return mSpacingY; }
    void SetVerticalSpacing(int v) { if (v != mSpacingY) mSpacingY = v; }
    int  size() const { return mFont.lineHeight; }

    void Print(std::string_view text, const engine::Color& color, std::vector<engine::Vector3>& verts,
               std::vector<int>& triangles, std::vector<engine::Vector2>& uvs, std::vector<engine::Color>& cols,
               float scale, bool encoding, Alignment alignment, int lineWidth);
    void Print(std::string_view text, const engine::Color& color, std::vector<engine::Vector3>& verts,
               std::vector<int>& triangles, std::vector<engine::Vector2>& uvs, std::vector<engine::Color>& cols,
               bool encoding, Alignment alignment, int lineWidth) {
        Print(text, color, verts, triangles, uvs, cols, 1.0f, encoding, alignment, lineWidth);
    }
    // (width, height) divided by the scale.
    engine::Vector2 CalculatePrintedSize(std::string_view text, float scale, bool encoding) const;
    // maxWidth in font pixels; below one pixel the text comes back unwrapped.
    std::string WrapText(std::string_view text, float maxWidth, bool multiline, bool encoding) const;
    static void EndLine(std::u16string& s);
    // Shifts the vertices from indexOffset on: one printed line against the alignment width.
    void Align(std::vector<engine::Vector3>& verts, int indexOffset, Alignment alignment, int x, int lineWidth) const;
    // Rebuilds the glyph table from fontTxt.
    void LoadBMFont();

    // A table read from fontTxt when the object is made, when none came with it.
    void Awake() override;
    void Update() override;

    // The same three on UTF-16 text (what the UTF-8 forms call).
    void PrintUnits(std::u16string_view text, const engine::Color& color, std::vector<engine::Vector3>& verts,
                    std::vector<int>& triangles, std::vector<engine::Vector2>& uvs, std::vector<engine::Color>& cols,
                    float scale, bool encoding, Alignment alignment, int lineWidth);
    engine::Vector2 PrintedSizeUnits(std::u16string_view text, float scale, bool encoding) const;
    std::u16string WrapUnits(std::u16string_view text, float maxWidth, bool multiline, bool encoding) const;
};
