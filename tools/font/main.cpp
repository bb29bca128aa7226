// font_bake --out <resources folder> <description.json>...
// Renders each described bitmap font from its TrueType file (see FontBaker.h):
//   cmake --build build/<dir> --target ui_font
#include "tools/BatchMain.h"
#include "tools/font/FontBaker.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    return tools::RunBatch(
        argc, argv, "font_bake --out <resources folder> <description.json>...",
        [](const std::string& src, const std::string& text, const std::string& out_dir, std::string& error) {
            font::FontSource source;
            font::FontOutput out;
            if (!font::ReadSource(text, source, error) || !font::Build(source, out, error) ||
                !font::Write(source, out, out_dir, error))
                return false;
            std::printf("%s: %zu glyphs, %zu kerning pairs -> %s\n", src.c_str(), out.glyphs.size(),
                        out.kernings.size(), font::DescriptorPath(source.name).c_str());
            return true;
        });
}
