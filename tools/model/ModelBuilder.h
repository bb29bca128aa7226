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

// The camera's shake rig: a node tree holding one path per shake and one clip per shake that
// moves and turns the path's last node and comes back to rest at its end; no meshes. Empty
// with `error` set when the description is broken.
std::vector<OutputFile> BuildCameraRig(const nlohmann::json& description, std::string* error);
std::string RigModelPath(const std::string& rig);     // "Models/Camera/<name>"
std::string RigTemplatePath(const std::string& rig);  // "Prefabs/Camera/<name>"

// The guardians', skill props' and skill effects' models and templates (assets/model-src/
// Guardians.json): rigid boxes on a node tree, one clip per named motion of one node, and the
// template with the description's components. Empty with `error` set when it is broken.
std::vector<OutputFile> BuildProps(const nlohmann::json& description, std::string* error);

} // namespace model_tool
