#pragma once
// The enabled renderers and cameras of one world, kept by the world (World::Context).
#include <vector>

namespace engine {

class Camera;
class Renderer;
class World;

struct RenderLists {
    std::vector<Renderer*> renderers; // in creation order, so equal sort keys draw the same way
    std::vector<Camera*>   cameras;   // in enable order

    static RenderLists& Of(World& world);
};

} // namespace engine
