// font_bake --out <resources folder> <description.json>...
// Renders each described bitmap font from its TrueType file (see FontBaker.h):
//   cmake --build build/<dir> --target ui_font
#include "engine/core/Files.h"
#include "tools/font/FontBaker.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string out_dir;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out_dir = argv[++i];
        else sources.push_back(a);
    }
    if (out_dir.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: font_bake --out <resources folder> <description.json>...\n");
        return 2;
    }
    int failures = 0;
    for (const std::string& src : sources) {
        std::string text, error;
        font::FontSource source;
        font::FontOutput out;
        if (!engine::Files::ReadAllText(src, text)) {
            std::fprintf(stderr, "%s: cannot read\n", src.c_str());
            ++failures;
            continue;
        }
        if (!font::ReadSource(text, source, error) || !font::Build(source, out, error) ||
            !font::Write(source, out, out_dir, error)) {
            std::fprintf(stderr, "%s: %s\n", src.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %zu glyphs, %zu kerning pairs -> %s\n", src.c_str(), out.glyphs.size(), out.kernings.size(),
                    font::DescriptorPath(source.name).c_str());
    }
    return failures ? 1 : 0;
}
