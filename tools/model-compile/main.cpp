// Compiles every model under <assets>/resources/Models into its .modelbin sibling:
//   model_compile <assets folder>            writes the files that differ
//   model_compile --check <assets folder>    writes nothing; exits 1 when any file differs
#include "engine/core/Files.h"
#include "engine/model/ModelAsset.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

// Exit codes: 2 for wrong arguments, 1 when a model fails to compile or a file cannot be written,
// and also when --check finds a difference; otherwise 0. One bad model does not stop the run, so a
// single pass reports every failure.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: model_compile [--check] <assets folder>\n";
        return 2;
    }
    std::string root = argv[argc - 1];
    if (root.back() != '/') root += '/';
    engine::Paths::SetContentRoot(root); // materials find their shaders in the content's list
    const fs::path resources = fs::path(root) / "resources";
    std::vector<fs::path> models;
    for (const auto& entry : fs::recursive_directory_iterator(resources / "Models"))
        if (entry.path().extension() == ".gltf" || entry.path().extension() == ".glb") models.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the messages in the same order
    // from run to run.
    std::sort(models.begin(), models.end());
    int failed = 0, differ = 0;
    for (const fs::path& model : models) {
        // The name is relative to the resources folder and has no extension:
        // resources/Models/Arena/Door.gltf gives "Models/Arena/Door".
        const std::string name = fs::relative(model, resources).replace_extension().generic_string();
        std::string bytes, old;
        if (!engine::ModelAsset::Compile(model.string(), name, bytes)) {
            std::cerr << "model_compile: " << name << " does not compile\n";
            ++failed;
            continue;
        }
        const std::string target = engine::ModelAsset::CompiledPath(model.string());
        // A target that is missing or unreadable counts as different. An equal one is left
        // untouched, so its time stamp stays as it was.
        if (engine::Files::ReadAllBytes(target, old) && old == bytes) continue;
        ++differ;
        if (check) {
            std::cerr << "model_compile: " << target << " differs from a fresh compile\n";
        } else if (std::string why; !engine::Files::WriteAllText(target, bytes, &why)) {
            std::cerr << "model_compile: cannot write " << target << ": " << why << "\n";
            ++failed;
        }
    }
    std::cout << "model_compile: " << models.size() << " models, " << differ << (check ? " differ" : " written") << "\n";
    // A difference is an error under --check alone; in writing mode it is the normal reason to
    // write.
    return failed || (check && differ) ? 1 : 0;
}
