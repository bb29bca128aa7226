#pragma once
// Renders a bitmap font from a TrueType font: the glyph images packed into one page image, and a
// descriptor in the BMFont text format listing every glyph and the kerning pairs, with a material
// that draws the page. The UI's fonts have two font pixels per UI unit.
//
// The description is JSON ("tools/font/<name>.json"):
//   {"name": "UIFont", "ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
//    "pixel_height": 24, "size": [512, 256], "padding": 1, "ranges": [[32, 126], [160, 255]]}
// Characters of the ranges that the TrueType font lacks are left out.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace font {

struct FontSource {
    std::string name;
    std::string ttf;
    int pixel_height = 24;
    int width = 512, height = 256;
    int padding = 1;
    std::vector<std::pair<int, int>> ranges;
};

struct BakedGlyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0; // on the page, y from the top
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct Kerning {
    int first = 0, second = 0, amount = 0;
};

struct FontOutput {
    std::vector<BakedGlyph> glyphs;
    std::vector<Kerning> kernings;
    int line_height = 0, base = 0;
    std::shared_ptr<engine::Texture2D> page;
    std::string descriptor; // BMFont text
    std::string material;   // JSON
};

bool ReadSource(const std::string& json_text, FontSource& out, std::string& error);
bool Build(const FontSource& source, FontOutput& out, std::string& error);
// Writes UI/Fonts/<name>.fnt, UI/Textures/<name>.png and UI/Materials/<name>.mat below `resources_dir`.
bool Write(const FontSource& source, const FontOutput& out, const std::string& resources_dir, std::string& error);

// Resource paths of the outputs, as the game loads them.
std::string DescriptorPath(const std::string& name);
std::string TexturePath(const std::string& name);
std::string MaterialPath(const std::string& name);

} // namespace font
