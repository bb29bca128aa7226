// atlas_pack --out <resources folder> <source.json>...
// Packs each source's named rectangles into a UI atlas (see AtlasPacker.h). A later screen adds
// its frames to a source (or a new source) and runs the tool again:
//   cmake --build build/<dir> --target ui_atlas
#include "engine/core/Files.h"
#include "tools/atlas/AtlasPacker.h"

#include <cstdio>
#include <filesystem>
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
        std::fprintf(stderr, "usage: atlas_pack --out <resources folder> <source.json>...\n");
        return 2;
    }
    int failures = 0;
    for (const std::string& src : sources) {
        std::string text, error;
        atlas::AtlasSource source;
        atlas::AtlasOutput out;
        if (!engine::Files::ReadAllText(src, text)) {
            std::fprintf(stderr, "%s: cannot read\n", src.c_str());
            ++failures;
            continue;
        }
        std::string base = std::filesystem::path(src).parent_path().string();
        if (!atlas::ReadSource(text, base, source, error) || !atlas::Build(source, out, error) ||
            !atlas::Write(source, out, out_dir, error)) {
            std::fprintf(stderr, "%s: %s\n", src.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %zu frames -> %s\n", src.c_str(), out.frames.size(), atlas::DescriptorPath(source.name).c_str());
    }
    return failures ? 1 : 0;
}
