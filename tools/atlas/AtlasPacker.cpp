#include "tools/atlas/AtlasPacker.h"

#include "engine/core/Fields.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace atlas {
namespace {

bool ReadColor(const nlohmann::json& j, engine::Color& out) {
    float v[4] = {0, 0, 0, 1};
    if (!engine::fields::ReadFloats(j, v, 3, 4)) return false;
    for (float& c : v) c = std::clamp(c, 0.0f, 1.0f);
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadSize(const nlohmann::json& j, int& w, int& h) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) return false;
    w = j[0].get<int>();
    h = j[1].get<int>();
    return w > 0 && h > 0 && w <= 4096 && h <= 4096;
}

bool ReadShapes(const nlohmann::json& list, std::vector<Shape>& out) {
    if (!list.is_array()) return false;
    // The kinds and how many numbers each takes (a polygon: at least three points, in pairs).
    const std::pair<const char*, size_t> kinds[] = {{"rect", 4}, {"circle", 3}, {"ring", 4},
                                                    {"arc", 6},  {"line", 5},   {"polygon", 0}};
    for (const auto& j : list) {
        if (!j.is_object()) return false;
        Shape sh;
        for (const auto& [kind, count] : kinds) {
            if (!j.contains(kind)) continue;
            if (!sh.kind.empty()) return false;
            const auto& v = j[kind];
            if (!v.is_array()) return false;
            for (const auto& n : v) {
                if (!n.is_number()) return false;
                sh.values.push_back(n.get<float>());
            }
            const size_t n = sh.values.size();
            if (count ? n != count : (n < 6 || n % 2)) return false;
            sh.kind = kind;
        }
        if (sh.kind.empty()) return false;
        if (j.contains("color") && !ReadColor(j["color"], sh.color)) return false;
        out.push_back(std::move(sh));
    }
    return true;
}

std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Frame-local pixel (fx, fy from the top-left) of frame f, scaled by k, onto the image.
void Put(engine::Texture2D& img, const PlacedFrame& f, int k, int fx, int fy, const engine::Color32& c) {
    img.SetPixel(f.x * k + fx, img.Height() - 1 - (f.y * k + fy), c);
}

constexpr float kPi = 3.14159265358979f;

float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = dx * dx + dy * dy;
    float t = len > 0 ? ((px - x0) * dx + (py - y0) * dy) / len : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Whether the point (standard-density pixels from the frame's top-left) lies inside the shape.
bool Inside(const Shape& sh, float x, float y) {
    const std::vector<float>& v = sh.values;
    if (sh.kind == "rect") return x >= v[0] && x < v[0] + v[2] && y >= v[1] && y < v[1] + v[3];
    if (sh.kind == "circle") return (x - v[0]) * (x - v[0]) + (y - v[1]) * (y - v[1]) < v[2] * v[2];
    if (sh.kind == "ring" || sh.kind == "arc") {
        const float d = std::sqrt((x - v[0]) * (x - v[0]) + (y - v[1]) * (y - v[1]));
        if (std::fabs(d - v[2]) >= v[3] / 2) return false;
        if (sh.kind == "ring") return true;
        // Counter-clockwise on screen, where y grows downwards.
        float a = std::atan2(v[1] - y, x - v[0]) * 180 / kPi;
        float from = v[4], to = v[5];
        while (to < from) to += 360;
        while (a < from) a += 360;
        return a <= to;
    }
    if (sh.kind == "line") return SegmentDistance(x, y, v[0], v[1], v[2], v[3]) < v[4] / 2;
    // Even-odd polygon.
    bool in = false;
    const size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// A box (standard-density pixels) outside which the shape covers nothing, so a pixel far from a
// shape skips its samples: large pictures paint in a moment.
struct ShapeBox {
    float x0, y0, x1, y1;
    bool Misses(float px0, float py0, float px1, float py1) const { return px1 < x0 || px0 > x1 || py1 < y0 || py0 > y1; }
};

ShapeBox BoxOf(const Shape& sh) {
    const std::vector<float>& v = sh.values;
    constexpr float kHuge = 1e9f;
    if (sh.kind == "rect") return {v[0], v[1], v[0] + v[2], v[1] + v[3]};
    if (sh.kind == "circle") return {v[0] - v[2], v[1] - v[2], v[0] + v[2], v[1] + v[2]};
    if (sh.kind == "ring" || sh.kind == "arc") {
        const float r = v[2] + v[3] / 2;
        return {v[0] - r, v[1] - r, v[0] + r, v[1] + r};
    }
    if (sh.kind == "line") {
        const float h = v[4] / 2;
        return {std::min(v[0], v[2]) - h, std::min(v[1], v[3]) - h, std::max(v[0], v[2]) + h, std::max(v[1], v[3]) + h};
    }
    if (v.size() < 2) return {-kHuge, -kHuge, kHuge, kHuge};
    ShapeBox b{v[0], v[1], v[0], v[1]};
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        b.x0 = std::min(b.x0, v[i]);
        b.x1 = std::max(b.x1, v[i]);
        b.y0 = std::min(b.y0, v[i + 1]);
        b.y1 = std::max(b.y1, v[i + 1]);
    }
    return b;
}

// Source-over blending of a colour with a coverage share.
engine::Color Over(const engine::Color& dst, const engine::Color& src, float coverage) {
    const float a = src.a * coverage;
    const float out_a = a + dst.a * (1 - a);
    if (out_a <= 0) return {0, 0, 0, 0};
    const auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out_a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out_a};
}

void Paint(engine::Texture2D& img, const PlacedFrame& f, const FrameSource& s, int k,
           const std::shared_ptr<engine::Texture2D>& art) {
    const int w = f.width * k, h = f.height * k;
    std::vector<ShapeBox> boxes;
    boxes.reserve(s.shapes.size());
    for (const Shape& sh : s.shapes) boxes.push_back(BoxOf(sh));
    const float inv_k = 1.0f / static_cast<float>(k);
    for (int fy = 0; fy < h; ++fy) {
        for (int fx = 0; fx < w; ++fx) {
            engine::Color c = s.fill;
            if (art) {
                // The art is at high density; standard density averages each 2 x 2 block.
                const int step = 2 / k;
                engine::Color sum(0, 0, 0, 0);
                for (int dy = 0; dy < step; ++dy)
                    for (int dx = 0; dx < step; ++dx)
                        sum = sum + art->GetPixel(fx * step + dx, art->Height() - 1 - (fy * step + dy));
                c = sum * (1.0f / static_cast<float>(step * step));
            } else if (s.pattern == "checker") {
                int cell = std::max(1, s.cell * k);
                if (((fx / cell) + (fy / cell)) % 2) c = s.fill2;
            } else if (s.pattern == "gradient") {
                float t = h > 1 ? static_cast<float>(fy) / static_cast<float>(h - 1) : 0.0f;
                c = engine::Color::Lerp(s.fill, s.fill2, t);
            }
            int b = s.border_width * k;
            if (!art && b > 0 && (fx < b || fy < b || fx >= w - b || fy >= h - b)) c = s.border;
            const float px0 = static_cast<float>(fx) * inv_k, py0 = static_cast<float>(fy) * inv_k;
            for (size_t si = 0; si < s.shapes.size(); ++si) {
                const Shape& sh = s.shapes[si];
                if (boxes[si].Misses(px0, py0, px0 + inv_k, py0 + inv_k)) continue;
                constexpr int kSamples = 4;
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += Inside(sh,
                                       (static_cast<float>(fx) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                           static_cast<float>(k),
                                       (static_cast<float>(fy) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                           static_cast<float>(k));
                if (hits) c = Over(c, sh.color, static_cast<float>(hits) / (kSamples * kSamples));
            }
            Put(img, f, k, fx, fy, engine::Color32::FromColor(c));
        }
    }
}

std::string MaterialText(const std::string& shader, const std::string& texture) {
    nlohmann::ordered_json j;
    j["shader"] = shader;
    j["textures"]["_MainTex"] = texture;
    return j.dump(2) + "\n";
}

void AppendList(std::ostringstream& x, const char* element, const std::string& file,
                const std::vector<PlacedFrame>& frames, int k) {
    x << "  <" << element << ">\n    <TextureInfo>\n      <textureFile>" << XmlEscape(file) << "</textureFile>\n"
      << "      <frames>\n";
    for (const PlacedFrame& f : frames) {
        x << "        <FrameInfo><frameName>" << XmlEscape(f.name) << "</frameName><x>" << f.x * k << "</x><y>"
          << f.y * k << "</y><width>" << f.width * k << "</width><height>" << f.height * k << "</height></FrameInfo>\n";
    }
    x << "      </frames>\n    </TextureInfo>\n  </" << element << ">\n";
}

} // namespace

std::string DescriptorPath(const std::string& name) { return "UI/Atlas/" + name; }
std::string TexturePath(const std::string& image) { return "UI/Textures/" + image; }
std::string MaterialPath(const std::string& image) { return "UI/Materials/" + image; }

bool ReadSource(const std::string& text, const std::string& base_dir, AtlasSource& out, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    out = AtlasSource{};
    out.base_dir = base_dir;
    out.name = j.value("name", std::string());
    out.pictures = j.value("pictures", std::string());
    if (out.name.empty() || out.name.find_first_of("/\\. ") != std::string::npos) {
        error = "\"name\" must be a plain file name";
        return false;
    }
    if (j.contains("size") && !ReadSize(j["size"], out.width, out.height)) {
        error = "\"size\" must be [width, height] in 1..4096";
        return false;
    }
    out.padding = std::max(0, j.value("padding", 2));
    out.shader = j.value("shader", out.shader);
    if (!j.contains("frames") || !j["frames"].is_array()) {
        error = "no \"frames\" list";
        return false;
    }
    std::set<std::string> names;
    for (const auto& f : j["frames"]) {
        FrameSource s;
        s.name = f.is_object() ? f.value("name", std::string()) : std::string();
        if (s.name.empty()) {
            error = "a frame without a name";
            return false;
        }
        if (!names.insert(s.name).second) {
            error = "frame \"" + s.name + "\" is listed twice";
            return false;
        }
        if (f.contains("like")) {
            const std::string like = f["like"].is_string() ? f["like"].get<std::string>() : std::string();
            auto it = std::find_if(out.frames.begin(), out.frames.end(),
                                   [&](const FrameSource& e) { return e.name == like; });
            if (it == out.frames.end()) {
                error = "frame \"" + s.name + "\" is like \"" + like + "\", which is not listed before it";
                return false;
            }
            FrameSource copy = *it;
            copy.name = s.name;
            out.frames.push_back(std::move(copy));
            continue;
        }
        s.image = f.value("image", std::string());
        if (s.image.empty() && !(f.contains("size") && ReadSize(f["size"], s.width, s.height))) {
            error = "frame \"" + s.name + "\" needs a \"size\" or an \"image\"";
            return false;
        }
        const std::pair<const char*, engine::Color*> colors[] = {{"fill", &s.fill}, {"fill2", &s.fill2}, {"border", &s.border}};
        for (const auto& [key, color] : colors) {
            if (f.contains(key) && !ReadColor(f[key], *color)) {
                error = "frame \"" + s.name + "\": bad " + key;
                return false;
            }
        }
        s.border_width = std::max(0, f.value("border_width", f.contains("border") ? 1 : 0));
        s.pattern = f.value("pattern", std::string());
        s.cell = std::max(1, f.value("cell", 8));
        if (f.contains("shapes") && !ReadShapes(f["shapes"], s.shapes)) {
            error = "frame \"" + s.name + "\": bad shapes";
            return false;
        }
        out.frames.push_back(std::move(s));
    }
    return true;
}

bool Build(const AtlasSource& source, AtlasOutput& out, std::string& error) {
    out = AtlasOutput{};
    std::vector<std::shared_ptr<engine::Texture2D>> art(source.frames.size());
    std::vector<FrameSource> frames = source.frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].image.empty()) continue;
        art[i] = engine::Texture2D::LoadFile((std::filesystem::path(source.base_dir) / frames[i].image).string());
        if (!art[i]) {
            error = "frame \"" + frames[i].name + "\": cannot read " + frames[i].image;
            return false;
        }
        if (art[i]->Width() % 2 || art[i]->Height() % 2) {
            error = "frame \"" + frames[i].name + "\": high-density art needs even sizes";
            return false;
        }
        frames[i].width = art[i]->Width() / 2;
        frames[i].height = art[i]->Height() / 2;
    }
    // Rows left to right, top to bottom, in the order given: adding a frame at the end never
    // moves the frames before it.
    int x = 0, y = 0, row = 0;
    for (const FrameSource& f : frames) {
        if (f.width > source.width || f.height > source.height) {
            error = "frame \"" + f.name + "\" is larger than the atlas";
            return false;
        }
        if (x > 0 && x + f.width > source.width) {
            x = 0;
            y += row + source.padding;
            row = 0;
        }
        if (y + f.height > source.height) {
            error = "atlas " + source.name + " is full at frame \"" + f.name + "\"";
            return false;
        }
        out.frames.push_back({f.name, x, y, f.width, f.height});
        x += f.width + source.padding;
        row = std::max(row, f.height);
    }
    out.standard = std::make_shared<engine::Texture2D>(source.width, source.height, engine::Color32{0, 0, 0, 0});
    out.high = std::make_shared<engine::Texture2D>(source.width * 2, source.height * 2, engine::Color32{0, 0, 0, 0});
    for (size_t i = 0; i < frames.size(); ++i) {
        Paint(*out.standard, out.frames[i], frames[i], 1, art[i]);
        Paint(*out.high, out.frames[i], frames[i], 2, art[i]);
    }
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<!-- Made by tools/atlas from assets/atlas-src/" << source.name << ".json; do not edit. -->\n"
        << "<OutputParam>\n";
    AppendList(xml, "textureInfo", source.name, out.frames, 1);
    AppendList(xml, "textureInfoHD", HighDensityName(source.name), out.frames, 2);
    xml << "</OutputParam>\n";
    out.descriptor = xml.str();
    out.material_standard = MaterialText(source.shader, TexturePath(source.name));
    out.material_high = MaterialText(source.shader, TexturePath(HighDensityName(source.name)));
    return true;
}

bool Write(const AtlasSource& source, const AtlasOutput& out, const std::string& resources_dir, std::string& error) {
    std::string root = resources_dir;
    if (!root.empty() && root.back() != '/') root += '/';
    const std::string hd = HighDensityName(source.name);
    struct File { std::string path, bytes; };
    std::vector<File> files = {
        {root + DescriptorPath(source.name) + ".xml", out.descriptor},
        {root + TexturePath(source.name) + ".png", out.standard->EncodeToPNG()},
        {root + TexturePath(hd) + ".png", out.high->EncodeToPNG()},
        {root + MaterialPath(source.name) + ".mat", out.material_standard},
        {root + MaterialPath(hd) + ".mat", out.material_high},
    };
    for (const File& f : files) {
        if (!engine::Files::WriteAllText(f.path, f.bytes)) {
            error = "cannot write " + f.path;
            return false;
        }
    }
    return true;
}

bool BuildPictures(const AtlasSource& source, std::vector<std::shared_ptr<engine::Texture2D>>& out, std::string& error) {
    out.clear();
    for (const FrameSource& f : source.frames) {
        if (!f.image.empty()) {
            error = "picture \"" + f.name + "\" must be painted, not read from an image";
            return false;
        }
        auto img = std::make_shared<engine::Texture2D>(f.width, f.height, engine::Color32{0, 0, 0, 0});
        Paint(*img, PlacedFrame{f.name, 0, 0, f.width, f.height}, f, 1, nullptr);
        out.push_back(std::move(img));
    }
    return true;
}

bool WritePictures(const AtlasSource& source, const std::string& resources_dir, std::string& error) {
    std::vector<std::shared_ptr<engine::Texture2D>> images;
    if (!BuildPictures(source, images, error)) return false;
    std::string root = resources_dir;
    if (!root.empty() && root.back() != '/') root += '/';
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string path = root + source.pictures + "/" + source.frames[i].name + ".png";
        if (!engine::Files::WriteAllText(path, images[i]->EncodeToPNG())) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace atlas
