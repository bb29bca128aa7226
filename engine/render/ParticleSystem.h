#pragma once
// Particle systems and trails: the moving parts of effects. Both are simulated on the game clock
// (positions, ages, counts) whether or not anything draws them, so effects behave the same
// headless; the GL back end may draw them later from the state kept here.
#include <vector>

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    struct Particle {
        Vector3 position{0};
        Vector3 velocity{0};
        float   age = 0;
        float   lifetime = 1;
    };

    float duration = 1;          // seconds of emission per cycle
    bool  loop = false;
    bool  play_on_awake = true;  // starts each time its object is switched on
    float emission_rate = 10;    // particles per second while emitting
    int   burst = 0;             // particles emitted at once when a cycle starts
    float start_lifetime = 0.5f;
    float start_speed = 1;
    Color start_color = Color::White();
    int   max_particles = 64;
    bool  world_space = true;    // particles stay where they were emitted when the object moves

    // Starts a new cycle (keeps the live particles); a system already playing goes on.
    // Switching the object off stops it and drops its particles.
    void Play();
    // Ends emission; live particles run out their lifetimes.
    void Stop();
    // Drops every live particle.
    void Clear();
    bool IsPlaying() const { return playing_; }
    // Emitting or with live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int  ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Positions are brought up to date here, step by step as the frames would have moved them.
    const std::vector<Particle>& Particles() const;
    float Time() const { return time_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The particles of one emission share their age and lifetime, so they die together.
    struct Batch {
        float age = 0;
        float lifetime = 1;
        size_t count = 0;
        size_t moved = 0;  // the steps_ entries already applied to its positions
    };

    void Emit(int count);
    void Drop();
    // The frame of a live system: kept out of Update, whose spent systems then return before
    // the whole frame's set-up.
    void Advance();

    mutable std::vector<Particle> particles_;  // in emission order, batch after batch
    // Beside the particle list: a spent system's frame reads the two and nothing else.
    bool  playing_ = false;
    mutable std::vector<Batch> batches_;
    mutable std::vector<float> steps_;         // the frame times not yet applied to every position
    // The leading particles whose velocity is made. The rest hold their direction's two draws and
    // their speed (x, y, z) until Particles(): nothing in the game reads a velocity.
    mutable size_t made_ = 0;
    float time_ = 0;       // seconds into the current cycle
    float pending_ = 0;    // fractional particles owed by the emission rate
};

// A ribbon behind a moving object: the positions it passed through during the last `time`
// seconds. A time of 0 keeps no points. Where a back end draws, the ribbon is two crossed
// strips along those points (so it shows from any side), `start_width` wide at the object and
// `end_width` at the oldest point, in `color` through its material (a two-sided sprite shader
// unless the template names one).
class TrailRenderer : public Renderer {
    ENGINE_COMPONENT(TrailRenderer, Renderer)
public:
    struct Point {
        Vector3 position{0};
        float   age = 0;
    };

    float time = 1.3f;
    float start_width = 0.05f;
    float end_width = 0.0f;
    float min_vertex_distance = 0.1f;
    Color color = Color::White();

    void Clear() { points_.clear(); }
    const std::vector<Point>& Points() const { return points_; }

    // Built from the points and the object's position, in the object's space, only while a back
    // end draws pixels: headless frames make no meshes.
    const Mesh* DrawnMesh() const override;

    void Awake() override { points_.reserve(64); } // a second of points at 60 frames a second
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::vector<Point> points_;
    mutable std::shared_ptr<Mesh> ribbon_;
};

} // namespace engine
