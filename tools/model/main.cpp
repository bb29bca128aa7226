// Writes the avatars' (or the camera rig's) models and templates: model_build <description.json> <resources folder>
#include "tools/model/ModelBuilder.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

// Reads a JSON description, hands it to one of three builders and writes the files that builder
// returns under the resources folder. A "shakes" key picks the camera rig and wins over "props";
// everything else goes to the avatar builder. The exit code is 2 for a wrong argument count and 1
// for a failed read, build or write.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: model_build <description.json> <resources folder>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    auto description = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || description.is_discarded()) {
        std::cerr << "model_build: " << argv[1] << " is not readable JSON\n";
        return 1;
    }
    std::string error;
    auto files = description.is_object() && description.contains("shakes") ? model_tool::BuildCameraRig(description, &error)
                 : description.is_object() && description.contains("props") ? model_tool::BuildProps(description, &error)
                                                                             : model_tool::BuildAvatars(description, &error);
    if (files.empty()) {
        std::cerr << "model_build: " << error << "\n";
        return 1;
    }
    // Files go out one by one, so a failed write leaves the earlier ones on disk.
    for (const auto& f : files) {
        std::filesystem::path path = std::filesystem::path(argv[2]) / f.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(f.content.data(), static_cast<std::streamsize>(f.content.size()));
        if (!out) {
            std::cerr << "model_build: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
