#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ParticleSystem) {
    b.Field("duration", &ParticleSystem::duration);
    b.Field("loop", &ParticleSystem::loop);
    b.Field("play_on_awake", &ParticleSystem::play_on_awake);
    b.Field("emission_rate", &ParticleSystem::emission_rate);
    b.Field("burst", &ParticleSystem::burst);
    b.Field("start_lifetime", &ParticleSystem::start_lifetime);
    b.Field("start_speed", &ParticleSystem::start_speed);
    b.Field("start_color", &ParticleSystem::start_color);
    b.Field("max_particles", &ParticleSystem::max_particles);
    b.Field("world_space", &ParticleSystem::world_space);
}

void ParticleSystem::Awake() { particles_.reserve(static_cast<size_t>(std::max(0, max_particles))); }

void ParticleSystem::OnEnable() {
    if (play_on_awake) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    pending_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // Most frames emit nothing: then the transform is not read, which would refresh its chain.
    if (count <= 0 || static_cast<int>(particles_.size()) >= max_particles) return;
    const Vector3 origin = world_space ? transform->Position() : Vector3(0);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = Random::OnUnitSphere() * start_speed;
        p.lifetime = start_lifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (!playing_ && particles_.empty()) return; // spent: nothing moves until it plays again
    const float dt = Time::DeltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    time_ += dt;
    if (time_ > duration) {
        if (!loop) {
            playing_ = false;
            return;
        }
        time_ = 0;
        Emit(burst);
    }
    pending_ += emission_rate * dt;
    const int whole = static_cast<int>(pending_);
    pending_ -= static_cast<float>(whole);
    Emit(whole);
}

ENGINE_DEFINE_COMPONENT(TrailRenderer) {
    b.Field("time", &TrailRenderer::time);
    b.Field("start_width", &TrailRenderer::start_width);
    b.Field("end_width", &TrailRenderer::end_width);
    b.Field("min_vertex_distance", &TrailRenderer::min_vertex_distance);
}

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    if (time <= 0 && points_.empty()) return; // switched off: keeps no points
    const float dt = Time::DeltaTime();
    for (auto& p : points_) p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age > time; });
    if (time <= 0) return;
    const Vector3 here = transform->Position();
    if (points_.empty() || Vec::Distance(points_.back().position, here) >= min_vertex_distance)
        points_.push_back({here, 0});
}

} // namespace engine
