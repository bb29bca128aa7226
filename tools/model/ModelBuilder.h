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

// The weapons: per weapon its model, the model's template and the template "Prefabs/Weapon/<name>"
// that names the model and the weapon's effect list; the projectiles and effects those lists
// name. Empty with `error` set when the description is broken.
std::vector<OutputFile> BuildWeapons(const nlohmann::json& description, std::string* error);
std::string WeaponTemplatePath(const std::string& weapon);      // "Prefabs/Weapon/<name>"
std::string WeaponModelTemplatePath(const std::string& weapon); // "Prefabs/Weapon/Model/<name>"
std::string WeaponModelPath(const std::string& weapon);         // "Models/Weapon/<name>"
std::string ProjectileTemplatePath(const std::string& projectile); // "Prefabs/Weapon/Projectile/<name>"

// The mission arena: its models (under "resources/"), the mission scenes that reuse it (under
// "scenes/") and the two scene bases, all paths below the content root. Empty with `error` set
// when the description is broken.
std::vector<OutputFile> BuildArena(const nlohmann::json& description, std::string* error);

// The enemies' models, model templates ("Prefabs/EnemyModel/<model>") and the holders
// ("Prefabs/Enemy/<enemy name>") naming them. Empty with `error` set when the description is broken.
std::vector<OutputFile> BuildEnemies(const nlohmann::json& description, std::string* error);
std::string EnemyModelTemplatePath(const std::string& model);
std::string EnemyHolderPath(const std::string& enemy);

// The guardians', skill props' and skill effects' models and templates (assets/model-src/
// Guardians.json): rigid boxes on a node tree, one clip per named motion of one node, and the
// template with the description's components. Empty with `error` set when it is broken.
std::vector<OutputFile> BuildProps(const nlohmann::json& description, std::string* error);

} // namespace model_tool
