#pragma once
// Shaders by name. The names, their GLSL programs and render states are listed in
// "shaders/shaders.json" under the content root; the window back end compiles the programs
// ("shaders/<vertex>.vert" and "shaders/<fragment>.frag"), headless runs only read the list.
#include <map>
#include <string>

#include "engine/math/Math.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

class Shader {
public:
    std::string name;
    std::string vertex;         // file stems of the GLSL sources
    std::string fragment;
    BlendMode blend = BlendMode::Opaque;
    CullMode  cull = CullMode::Back;
    bool zwrite = true;
    bool ztest = true;
    int  render_queue = 2000;    // 3000 and up: transparent, drawn back to front
    std::map<std::string, Vector4> defaults; // property values a new material starts with

    // None, with a warning, when the list does not name it. Shaders live as long as the program.
    static const Shader* Find(const std::string& name);
    // Reads the list again (a changed content root); shaders already found keep their address.
    static void Reload();
};

} // namespace engine
