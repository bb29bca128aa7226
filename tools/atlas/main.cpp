// atlas_pack --out <resources folder> <source.json>...
// Packs each source's named rectangles into a UI atlas (see AtlasPacker.h); a source that names a
// "pictures" folder paints each frame as a picture of its own there instead. A later screen adds
// its frames to a source (or a new source) and runs the tool again:
//   cmake --build build/<dir> --target ui_atlas
#include "tools/BatchMain.h"
#include "tools/atlas/AtlasPacker.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    return tools::RunBatch(
        argc, argv, "atlas_pack --out <resources folder> <source.json>...",
        [](const std::string& src, const std::string& text, const std::string& out_dir, std::string& error) {
            atlas::AtlasSource source;
            atlas::AtlasOutput out;
            std::string base = std::filesystem::path(src).parent_path().string();
            if (!atlas::ReadSource(text, base, source, error)) return false;
            if (!source.pictures.empty()) {
                if (!atlas::WritePictures(source, out_dir, error)) return false;
                std::printf("%s: %zu pictures -> %s\n", src.c_str(), source.frames.size(), source.pictures.c_str());
                return true;
            }
            if (!atlas::Build(source, out, error) ||
                !atlas::Write(source, out, out_dir, error))
                return false;
            std::printf("%s: %zu frames -> %s\n", src.c_str(), out.frames.size(),
                        atlas::DescriptorPath(source.name).c_str());
            return true;
        });
}
