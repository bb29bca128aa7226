/*
 * Turns a JSON font description into a page image, a BMFont text descriptor and a sprite material.
 * ReadSource checks the JSON and fills a FontSource, Build renders and packs the glyphs into a
 * FontOutput, and Write stores the three results, so the calls run in that order. ReadSource and
 * Build work on a local value and move it into `out` at the end, so a failure leaves the caller's
 * value as it was. Build and Write share the path helpers, which keeps the texture named in the
 * material in step with the page on disk.
 */
#include "tools/font/FontBaker.h"

#include "engine/core/Files.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace font {

// These paths carry no extension: Write appends .fnt, .png and .mat, while the material refers to
// its texture without one.
std::string DescriptorPath(const std::string& name) { return "UI/Fonts/" + name; }
std::string TexturePath(const std::string& name) { return "UI/Textures/" + name; }
std::string MaterialPath(const std::string& name) { return "UI/Materials/" + name; }

// Parses with exceptions off, so malformed text comes back as a discarded value. "name", "ttf" and
// "ranges" are required; the other fields keep FontSource's defaults when absent.
bool ReadSource(const std::string& json_text, FontSource& out, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(json_text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    FontSource s;
    auto name = j.find("name");
    // The name becomes the last part of three output paths, so a slash is refused even where the
    // path would be a safe relative one.
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty() ||
        !engine::Resources::IsSafeRelativePath(name->get<std::string>()) ||
        name->get<std::string>().find('/') != std::string::npos) {
        error = "\"name\" must be a plain file name";
        return false;
    }
    s.name = name->get<std::string>();
    auto ttf = j.find("ttf");
    if (ttf == j.end() || !ttf->is_string() || ttf->get<std::string>().empty()) {
        error = "\"ttf\" must name a TrueType file";
        return false;
    }
    s.ttf = ttf->get<std::string>();
    if (auto it = j.find("pixel_height"); it != j.end()) {
        // The type test comes first, so get<int> is not reached for text or for a fraction; 24.0
        // is refused as well, since JSON holds it as a float.
        if (!it->is_number_integer() || it->get<int>() < 4 || it->get<int>() > 256) {
            error = "\"pixel_height\" must be a whole number from 4 to 256";
            return false;
        }
        s.pixel_height = it->get<int>();
    }
    if (auto it = j.find("size"); it != j.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer() ||
            (*it)[0].get<int>() < 1 || (*it)[1].get<int>() < 1 || (*it)[0].get<int>() > 4096 ||
            (*it)[1].get<int>() > 4096) {
            error = "\"size\" must be [width, height] of 1 to 4096 pixels";
            return false;
        }
        s.width = (*it)[0].get<int>();
        s.height = (*it)[1].get<int>();
    }
    if (auto it = j.find("padding"); it != j.end()) {
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 16) {
            error = "\"padding\" must be a whole number from 0 to 16";
            return false;
        }
        s.padding = it->get<int>();
    }
    auto ranges = j.find("ranges");
    if (ranges == j.end() || !ranges->is_array() || ranges->empty()) {
        error = "\"ranges\" must list [first, last] character codes";
        return false;
    }
    for (const auto& r : *ranges) {
        // A range of one character, such as [65, 65], passes. Overlapping ranges pass too, because
        // Build removes the duplicates.
        if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_number_integer() ||
            r[0].get<int>() < 32 || r[1].get<int>() > 0xFFFF || r[0].get<int>() > r[1].get<int>()) {
            error = "a range must be [first, last] with 32 <= first <= last <= 65535";
            return false;
        }
        s.ranges.emplace_back(r[0].get<int>(), r[1].get<int>());
    }
    out = std::move(s);
    return true;
}

bool Build(const FontSource& source, FontOutput& out, std::string& error) {
    // stbtt_fontinfo keeps a pointer into these bytes instead of a copy, so they must live until
    // the last stbtt call below.
    std::string bytes;
    if (!engine::Files::ReadAllBytes(source.ttf, bytes)) {
        error = "cannot read " + source.ttf;
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    stbtt_fontinfo info;
    // Index 0 picks the first font of a collection; a plain font file has just that one. A
    // negative offset means the data is not a known font format.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
        error = source.ttf + " is not a TrueType font";
        return false;
    }
    // The scale makes ascent minus descent equal pixel_height: with ascent 1900, descent -500 and
    // a height of 24 it is 24 / 2400 = 0.01.
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(source.pixel_height));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    FontOutput o;
    o.base = static_cast<int>(std::lround(static_cast<float>(ascent) * scale));
    // Descent is negative below the baseline, so subtracting it adds to the height. With the
    // numbers above and a gap of 100, base is 19 and line_height is 25.
    o.line_height = static_cast<int>(std::lround(static_cast<float>(ascent - descent + gap) * scale));

    std::vector<int> codes;
    // Glyph index 0 means the font lacks the character. Space is kept regardless, so text has an
    // advance for it.
    for (auto [first, last] : source.ranges)
        for (int c = first; c <= last; ++c)
            if (c == 32 || stbtt_FindGlyphIndex(&info, c) != 0) codes.push_back(c);
    // std::unique drops only neighbouring duplicates, so the sort must come first. The sorted
    // order is also the packing order and the order of the descriptor.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    // Coverage, one byte per pixel, rows from the top.
    std::vector<unsigned char> page(static_cast<size_t>(source.width) * static_cast<size_t>(source.height), 0);
    // (x, y) is the top-left corner of the next free place, and `row` is the tallest glyph in the
    // current row.
    int x = source.padding, y = source.padding, row = 0;
    for (int c : codes) {
        BakedGlyph g;
        g.id = c;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        g.xadvance = static_cast<int>(std::lround(static_cast<float>(advance) * scale));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, c, scale, scale, &x0, &y0, &x1, &y1);
        g.width = std::max(0, x1 - x0);
        g.height = std::max(0, y1 - y0);
        g.xoffset = x0;
        // The box is measured from the baseline with y downwards, so y0 is negative above it. With
        // base 19 and y0 -17, the glyph starts 2 pixels below the top of the line.
        g.yoffset = o.base + y0;
        // A glyph without pixels, such as a space, takes no room on the page but is still listed
        // for its advance.
        if (g.width > 0 && g.height > 0) {
            // Padding is kept at the right edge too: on a 512-pixel page with padding 1, a
            // 12-pixel glyph at x 500 needs 513 and wraps. If y was 1 and the row 17 high, the new
            // row starts at 1 + 17 + 1 = 19.
            if (x + g.width + source.padding > source.width) {
                x = source.padding;
                y += row + source.padding;
                row = 0;
            }
            if (y + g.height + source.padding > source.height) {
                error = "font page of " + source.name + " is full at character " + std::to_string(c);
                return false;
            }
            g.x = x;
            g.y = y;
            // The stride is the page's width, not the glyph's, so the glyph is drawn straight into
            // its place on the page.
            stbtt_MakeCodepointBitmap(&info, &page[static_cast<size_t>(y) * static_cast<size_t>(source.width) + static_cast<size_t>(x)],
                                      g.width, g.height, source.width, scale, scale, c);
            x += g.width + source.padding;
            row = std::max(row, g.height);
        }
        o.glyphs.push_back(g);
    }
    // Tries every ordered pair, a character with itself included, because kerning of (a, b) can
    // differ from (b, a). The work grows with the square of the character count.
    for (int a : codes)
        for (int b : codes) {
            const int k = static_cast<int>(std::lround(static_cast<float>(stbtt_GetCodepointKernAdvance(&info, a, b)) * scale));
            // Pairs that round to nothing are left out: at a scale of 0.01, -40 font units give 0
            // and are dropped, while -60 give -1.
            if (k != 0) o.kernings.push_back({a, b, k});
        }

    // Empty pixels are white with zero alpha, so filtering at a glyph's edge blends in no dark
    // colour.
    o.page = std::make_shared<engine::Texture2D>(source.width, source.height, engine::Color32{255, 255, 255, 0});
    for (int py = 0; py < source.height; ++py)
        for (int px = 0; px < source.width; ++px) {
            const unsigned char a = page[static_cast<size_t>(py) * static_cast<size_t>(source.width) + static_cast<size_t>(px)];
            // Coverage rows count from the top and texture rows from the bottom, so row 0 lands at
            // height - 1. The descriptor keeps y from the top.
            if (a) o.page->SetPixel(px, source.height - 1 - py, engine::Color32{255, 255, 255, a});
        }

    std::ostringstream d;
    d << "info face=\"" << source.name << "\" size=" << source.pixel_height
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
      << source.padding << "," << source.padding << "\n";
    d << "common lineHeight=" << o.line_height << " base=" << o.base << " scaleW=" << source.width
      << " scaleH=" << source.height << " pages=1 packed=0\n";
    d << "page id=0 file=\"" << source.name << ".png\"\n";
    d << "chars count=" << o.glyphs.size() << "\n";
    for (const BakedGlyph& g : o.glyphs)
        d << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
          << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    d << "kernings count=" << o.kernings.size() << "\n";
    for (const Kerning& k : o.kernings)
        d << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount << "\n";
    o.descriptor = d.str();
    o.material = "{\n  \"shader\": \"Corvane/Sprite\",\n  \"textures\": {\n    \"_MainTex\": \"" + TexturePath(source.name) +
                 "\"\n  }\n}\n";
    out = std::move(o);
    return true;
}

// Needs a FontOutput that Build has filled, since the page is dereferenced. Writing stops at the
// first failure, and files written before it stay.
bool Write(const FontSource& source, const FontOutput& out, const std::string& resources_dir, std::string& error) {
    std::string root = resources_dir;
    // An empty folder gets no slash, which would turn the relative paths into absolute ones.
    if (!root.empty() && root.back() != '/') root += '/';
    struct File { std::string path, bytes; };
    const std::vector<File> files = {
        {root + DescriptorPath(source.name) + ".fnt", out.descriptor},
        {root + TexturePath(source.name) + ".png", out.page->EncodeToPNG()},
        {root + MaterialPath(source.name) + ".mat", out.material},
    };
    for (const File& f : files) {
        if (!engine::Files::WriteAllText(f.path, f.bytes)) {
            error = "cannot write " + f.path;
            return false;
        }
    }
    return true;
}

} // namespace font
