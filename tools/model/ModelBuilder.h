#pragma once
// Builds the avatars' models and templates from their description (assets/model-src): boxes
// skinned rigidly to the Bip01 bone tree, one glTF animation per clip, and the object template
// that places the model with each clip's wrap mode, layer, mixing root and events.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace model_tool {

struct OutputFile {
    std::string path;     // below the content root's "resources/"
    std::string content;  // bytes
};

// Every file of every avatar, in a fixed order; empty with `error` set when the description is
// broken.
std::vector<OutputFile> BuildAvatars(const nlohmann::json& description, std::string* error);

// Where the outputs of one avatar go.
std::string ModelPath(const std::string& avatar);     // "Models/Avatar/<name>" (no extension)
std::string TemplatePath(const std::string& avatar);  // "Prefabs/AvatarModel/<name>"

} // namespace model_tool
