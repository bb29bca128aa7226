/*
 * Simulates particles and trails, doing as little per frame as it can. Emit stores random draws in
 * place of velocities, Advance ages whole batches and logs frame times, and Particles() later
 * turns the draws into velocities and replays the logged steps. The batches' counts, in order,
 * divide up the particle list, so whatever adds or removes particles must change both. Trails
 * record points in LateUpdate, and DrawnMesh builds a ribbon from them on request.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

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
    // Must be false before the next OnEnable, or Play would return early and start no cycle.
    playing_ = false;
    Drop();
}

// These four describe one another and are emptied together. The playing flag and cycle time are
// untouched, so after Clear a playing system goes on emitting.
void ParticleSystem::Drop() {
    made_ = 0;
    particles_.clear();
    batches_.clear();
    steps_.clear();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    pending_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { Drop(); }

// Const to callers, but it settles all the deferred work in the mutable members. A second call in
// the same frame finds nothing left to do.
const std::vector<ParticleSystem::Particle>& ParticleSystem::Particles() const {
    for (size_t i = made_; i < particles_.size(); ++i) {
        const Vector3 drawn = particles_[i].velocity;
        particles_[i].velocity = Random::UnitSphereAt(drawn.x, drawn.y) * drawn.z;
    }
    made_ = particles_.size();
    size_t first = 0;
    for (Batch& b : batches_) {
        const size_t end = first + b.count;
        // A batch emitted when two steps were already logged has `moved` 2 and skips those, as
        // they passed before it existed.
        for (size_t k = b.moved; k < steps_.size(); ++k) {
            const float dt = steps_[k];
            // Added step by step, because multiplying by a summed time could round differently.
            for (size_t i = first; i < end; ++i) particles_[i].position += particles_[i].velocity * dt;
        }
        b.moved = steps_.size();
        for (size_t i = first; i < end; ++i) {
            particles_[i].age = b.age;
            particles_[i].lifetime = b.lifetime;
        }
        first = end;
    }
    // The log is about to be emptied, so the counts into it restart at 0; otherwise later steps
    // would be skipped.
    for (Batch& b : batches_) b.moved = 0;
    steps_.clear();
    return particles_;
}

void ParticleSystem::Emit(int count) {
    // Most frames emit nothing: then the transform is not read, which would refresh its chain.
    if (count <= 0 || static_cast<int>(particles_.size()) >= max_particles) return;
    const Vector3 origin = world_space ? transform->Position() : Vector3(0);
    const size_t before = particles_.size();
    // The count is cut to the room left: with 60 of 64 alive, asking for 10 makes 4, and no random
    // numbers are drawn for the other 6.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles; ++i) {
        Particle p;
        p.position = origin;
        // OnUnitSphere's draws, in its order; the direction is made from them when read.
        const float z = Random::Range(-1.0f, 1.0f);
        const float a = Random::Range(0.0f, 2.0f * Mathf::PI);
        p.velocity = Vector3(z, a, start_speed);
        p.lifetime = start_lifetime;
        particles_.push_back(p);
    }
    const size_t made = particles_.size() - before;
    const size_t moved = steps_.size();
    // Joined to the last emission when nothing can ever tell their particles apart.
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        // A looping cycle's burst and the rate's particles of the same frame join this way. Speed
        // need not match, as each particle carries its own.
        if (SameBits(last.age, 0.0f) && SameBits(last.lifetime, start_lifetime) && last.moved == moved) {
            last.count += made;
            return;
        }
    }
    batches_.push_back({0.0f, start_lifetime, made, moved});
}

void ParticleSystem::Update() {
    if (!playing_ && particles_.empty()) return; // spent: nothing moves until it plays again
    Advance();
}

void ParticleSystem::Advance() {
    const float dt = Time::DeltaTime();
    if (!batches_.empty()) {
        // Ages move per batch; positions wait for Particles(), nothing in the game reads them.
        steps_.push_back(dt);
        bool any_dead = false;
        for (Batch& batch : batches_) {
            batch.age += dt;
            any_dead |= batch.age >= batch.lifetime;
        }
        if (any_dead) {
            size_t first = 0, kept_particles = 0, kept = 0, kept_made = 0;
            for (const Batch& batch : batches_) {
                if (!(batch.age >= batch.lifetime)) {
                    // Closes the gaps left by dead batches. With counts 3, 2, 4 and `made_` 5,
                    // losing the first moves particles 3-4 to 0-1 and 5-8 to 2-5, and `made_`
                    // becomes 2.
                    if (first != kept_particles)
                        std::move(particles_.begin() + long(first), particles_.begin() + long(first + batch.count),
                                  particles_.begin() + long(kept_particles));
                    kept_particles += batch.count;
                    if (made_ > first) kept_made += std::min(batch.count, made_ - first);
                    batches_[kept++] = batch;
                }
                first += batch.count;
            }
            particles_.resize(kept_particles);
            batches_.resize(kept);
            made_ = kept_made;
        }
        if (batches_.empty()) {
            steps_.clear();
        } else if (batches_.front().moved >= 32) {
            // Steps every live batch has taken are dropped.
            const size_t done = batches_.front().moved;
            // The front batch is the oldest and has the smallest `moved`, so no subtraction goes
            // below zero: 40 and 45 become 0 and 5.
            steps_.erase(steps_.begin(), steps_.begin() + long(done));
            for (Batch& b : batches_) b.moved -= done;
        } else if (steps_.size() >= 1024) {
            (void)Particles();  // long-lived particles: keep the backlog short
        }
    }
    // A stopped system has aged its live particles above and emits nothing more.
    if (!playing_) return;
    time_ += dt;
    if (time_ > duration) {
        if (!loop) {
            playing_ = false;
            return;
        }
        // The overshoot is discarded, so a long frame starts one new cycle at most.
        time_ = 0;
        Emit(burst);
    }
    // The fraction is carried over: at rate 10 and frames of 0.25 s, 2.5 are owed, 2 emitted and
    // 0.5 kept, so the next frame emits 3.
    pending_ += emission_rate * dt;
    const int whole = static_cast<int>(pending_);
    pending_ -= static_cast<float>(whole);
    if (whole > 0) Emit(whole);
}

ENGINE_DEFINE_COMPONENT(TrailRenderer) {
    b.Field("time", &TrailRenderer::time);
    b.Field("start_width", &TrailRenderer::start_width);
    b.Field("end_width", &TrailRenderer::end_width);
    b.Field("min_vertex_distance", &TrailRenderer::min_vertex_distance);
    b.Field("color", &TrailRenderer::color);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Otherwise the ribbon would stretch from where the object was switched off.
    points_.clear();
}

const Mesh* TrailRenderer::DrawnMesh() const {
    const RenderBackend* backend = Graphics::Backend();
    if (!backend || !backend->DrawsPixels() || points_.empty() || time <= 0) return nullptr;
    if (!SharedMaterial())
        const_cast<TrailRenderer*>(this)->SetSharedMaterial(
            std::make_shared<Material>(Shader::Find("Corvane/Sprite Two Sided")));
    // Newest first: the object itself, then the points back to the oldest.
    std::vector<Vector3> line{transform->Position()};
    // Near-equal neighbours are left out, since no direction can be taken between them.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (Vec::Distance(it->position, line.back()) > 1e-4f) line.push_back(it->position);
    if (line.size() < 2) return nullptr;
    const Matrix4x4 to_local = transform->WorldToLocalMatrix();
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<int> tris;
    for (int strip = 0; strip < 2; ++strip) {
        const int base = static_cast<int>(v.size());
        for (size_t i = 0; i < line.size(); ++i) {
            // The oldest point has no successor and takes the direction of the segment before it.
            const Vector3 along = Vec::Normalized(i + 1 < line.size() ? line[i] - line[i + 1] : line[i - 1] - line[i]);
            // One strip lies flat, the other stands up across it.
            Vector3 side = glm::cross(along, Vector3(0, 1, 0));
            // A vertical segment is parallel to the up axis and its cross product vanishes, so the
            // X axis stands in.
            if (Vec::SqrMagnitude(side) < 1e-6f) side = glm::cross(along, Vector3(1, 0, 0));
            side = Vec::Normalized(side);
            if (strip == 1) side = Vec::Normalized(glm::cross(side, along));
            const float u = static_cast<float>(i) / static_cast<float>(line.size() - 1);
            // Widths 0.05 and 0 over three points give halves of 0.025, 0.0125 and 0.
            const float half = 0.5f * (start_width + (end_width - start_width) * u);
            for (float s : {-half, half}) {
                v.push_back(Vector3(to_local * Vector4(line[i] + side * s, 1)));
                c.push_back(color);
            }
            if (i + 1 < line.size()) {
                // Each point adds two vertices, so the first quad is 0, 1, 3 and 0, 3, 2.
                const int a = base + static_cast<int>(2 * i);
                tris.insert(tris.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            }
        }
    }
    if (!ribbon_) ribbon_ = std::make_shared<Mesh>();
    // Every vertex samples the texture's centre, leaving the tint to the vertex colours.
    ribbon_->SetUV(std::vector<Vector2>(v.size(), Vector2(0.5f)));
    ribbon_->SetColors(std::move(c));
    ribbon_->SetVertices(std::move(v));
    ribbon_->SetTriangles(std::move(tris));
    return ribbon_.get();
}

void TrailRenderer::LateUpdate() {
    if (time <= 0 && points_.empty()) return; // switched off: keeps no points
    const float dt = Time::DeltaTime();
    for (auto& p : points_) p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age > time; });
    if (time <= 0) return;
    const Vector3 here = transform->Position();
    // Added after the ageing, so a new point starts at age 0. A resting object's points expire,
    // then one is put back.
    if (points_.empty() || Vec::Distance(points_.back().position, here) >= min_vertex_distance)
        points_.push_back({here, 0});
}

} // namespace engine
