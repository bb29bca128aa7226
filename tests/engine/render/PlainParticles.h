/*
 * Supplies the settings and the reference simulation that a ParticleSystem is compared with.
 * Configure copies a Settings into the real system while Plain keeps its own copy, and a test then
 * calls Update once a frame. Update ages and drops the existing particles before it emits, so a
 * new one first moves a frame later. Emit takes one direction from the shared Random for each
 * particle, so results agree only when both sides start from the same seed.
 */
#pragma once
// Every particle moved and aged each frame, the dead ones dropped: the particle simulation as
// first written, which the particle system's quicker bookkeeping must match bit for bit.
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace plain_particles {

using namespace engine;

struct Settings {
    std::string name;
    float duration = 1;
    bool loop = false;
    bool play_on_awake = true;
    float emission_rate = 10;
    int burst = 0;
    float start_lifetime = 0.5f;
    float start_speed = 1;
    int max_particles = 64;
    bool world_space = true;
};

// A particle system set up with the same settings.
inline void Configure(ParticleSystem& ps, const Settings& s) {
    ps.duration = s.duration;
    ps.loop = s.loop;
    ps.play_on_awake = s.play_on_awake;
    ps.emission_rate = s.emission_rate;
    ps.burst = s.burst;
    ps.start_lifetime = s.start_lifetime;
    ps.start_speed = s.start_speed;
    ps.max_particles = s.max_particles;
    ps.world_space = s.world_space;
}

class Plain {
public:
    Plain(const Settings& s, Transform* at) : s_(s), at_(at) {}
    void Play() {
        // Playing again while already playing restarts neither the clock nor the burst.
        if (playing_) return;
        playing_ = true;
        time_ = 0;
        pending_ = 0;
        Emit(s_.burst);
    }
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    void Update(float dt) {
        if (!playing_ && particles_.empty()) return;
        for (auto& p : particles_) {
            p.age += dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(particles_, [](const ParticleSystem::Particle& p) { return p.age >= p.lifetime; });
        if (!playing_) return;
        time_ += dt;
        if (time_ > s_.duration) {
            if (!s_.loop) {
                playing_ = false;
                return;
            }
            // The overshoot is dropped, not carried over: with a duration of 1, a clock at 1.02
            // goes back to 0.
            time_ = 0;
            Emit(s_.burst);
        }
        pending_ += s_.emission_rate * dt;
        // The fraction waits for later frames: 90 a second over 1/60 s is 1.5, so 1 is emitted now
        // and 2 in the next such frame.
        const int whole = static_cast<int>(pending_);
        pending_ -= static_cast<float>(whole);
        Emit(whole);
    }
    void Emit(int count) {
        if (count <= 0 || static_cast<int>(particles_.size()) >= s_.max_particles) return;
        const Vector3 origin = s_.world_space ? at_->Position() : Vector3(0);
        // Particles refused at the limit are lost and draw no random direction.
        for (int i = 0; i < count && static_cast<int>(particles_.size()) < s_.max_particles; ++i) {
            ParticleSystem::Particle p;
            p.position = origin;
            p.velocity = Random::OnUnitSphere() * s_.start_speed;
            p.lifetime = s_.start_lifetime;
            particles_.push_back(p);
        }
    }
    const std::vector<ParticleSystem::Particle>& Particles() const { return particles_; }
    bool Playing() const { return playing_; }
    Settings s_;

private:
    Transform* at_;
    std::vector<ParticleSystem::Particle> particles_;
    bool playing_ = false;
    float time_ = 0, pending_ = 0;
};

} // namespace plain_particles
