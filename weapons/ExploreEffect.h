#pragma once
// A full-screen image effect: the camera's picture drawn through `material` as a grid of
// screenWidth by screenHeight textured quads, sampled with point filtering, the material's
// "amplitude" driving the wave. The grid is built here; the engine has no post-processing pass
// yet to feed it the camera's picture.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class ExploreEffect : public engine::Component {
    ENGINE_COMPONENT(ExploreEffect, engine::Component)
public:
    int   screenWidth = 30;
    int   screenHeight = 25;
    float amplitude = 0;
    std::shared_ptr<engine::Material> material;

    // The quads in viewport units (0..1 on both axes), each with the uvs of its own cell.
    const std::shared_ptr<engine::Mesh>& Grid();
    // Passes `amplitude` to the material.
    void ApplyAmplitude();

    void Update() override { ApplyAmplitude(); }

private:
    std::shared_ptr<engine::Mesh> grid_;
    int grid_w_ = 0, grid_h_ = 0;
};
