#pragma once
// Packs named rectangles into a UI atlas: a standard-density image, a high-density image at
// twice the size, the descriptor listing both, and a material for each image.
//
// The source is JSON ("assets/atlas-src/<name>.json"):
//   {"name": "UIBase", "size": [256, 256], "padding": 2, "shader": "Corvane/Sprite",
//    "frames": [
//      {"name": "panel", "size": [64, 32], "fill": [0.1, 0.1, 0.2, 0.8],
//       "border": [1, 1, 1, 1], "border_width": 1},
//      {"name": "checker", "size": [32, 32], "pattern": "checker",
//       "fill": [1, 1, 1, 1], "fill2": [0, 0, 0, 1], "cell": 8},
//      {"name": "icon", "image": "icon.png"},     // art drawn at high density, beside the source
//      {"name": "pause", "size": [32, 32], "fill": [0, 0, 0, 0],
//       "shapes": [{"rect": [9, 7, 5, 18], "color": [1, 1, 1, 1]}]},
//      {"name": "Gameui_AK47", "like": "rifle"}]}  // a copy of an earlier frame under another name
// Shapes are painted over the fill in order, in standard-density pixels from the frame's
// top-left corner, smoothed by 4 x 4 samples a pixel: "rect" [x, y, w, h], "circle" [cx, cy, r],
// "ring" [cx, cy, r, width], "arc" [cx, cy, r, width, from, to] (degrees, counter-clockwise from
// the right), "line" [x0, y0, x1, y1, width] with round ends, and "polygon" [x0, y0, x1, y1, ...].
// Sizes are standard-density pixels; frames are placed in the order given, in rows.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace atlas {

struct Shape {
    std::string kind; // "rect", "circle", "ring", "arc", "line" or "polygon"
    std::vector<float> values;
    engine::Color color{1, 1, 1, 1};
};

struct FrameSource {
    std::string name;
    int width = 0, height = 0;
    engine::Color fill{1, 1, 1, 1};
    engine::Color fill2{0, 0, 0, 1};
    engine::Color border{0, 0, 0, 0};
    int border_width = 0;
    std::string pattern;  // "", "checker" or "gradient" (fill at the top to fill2 at the bottom)
    int cell = 8;
    std::string image;    // a PNG beside the source, at high density; sets the size
    std::vector<Shape> shapes;
};

struct AtlasSource {
    std::string name;
    int width = 256, height = 256;
    int padding = 2;
    std::string shader = "Corvane/Sprite";
    std::string base_dir; // where "image" files are found
    std::vector<FrameSource> frames;
    // Set ("pictures": "ZUI/Textures"): no atlas; every frame is a picture of its own, one PNG
    // at standard density named after the frame in this resource folder (screen backgrounds).
    std::string pictures;
};

struct PlacedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // standard density, y from the top edge
};

struct AtlasOutput {
    std::vector<PlacedFrame> frames;
    std::shared_ptr<engine::Texture2D> standard, high;
    std::string descriptor;  // XML
    std::string material_standard, material_high;
};

bool ReadSource(const std::string& json_text, const std::string& base_dir, AtlasSource& out, std::string& error);
bool Build(const AtlasSource& source, AtlasOutput& out, std::string& error);
// Writes UI/Atlas/<name>.xml, UI/Textures/<name>.png and <name>_HD.png, UI/Materials/<name>.mat
// and <name>_HD.mat below `resources_dir`.
bool Write(const AtlasSource& source, const AtlasOutput& out, const std::string& resources_dir, std::string& error);

// A pictures source: one image per frame, in the source's order.
bool BuildPictures(const AtlasSource& source, std::vector<std::shared_ptr<engine::Texture2D>>& out, std::string& error);
// Writes <pictures>/<frame name>.png below `resources_dir` for every frame.
bool WritePictures(const AtlasSource& source, const std::string& resources_dir, std::string& error);

// Resource paths of the outputs, as the game loads them.
std::string DescriptorPath(const std::string& name);
std::string TexturePath(const std::string& image_name);
std::string MaterialPath(const std::string& image_name);
inline std::string HighDensityName(const std::string& name) { return name + "_HD"; }

} // namespace atlas
