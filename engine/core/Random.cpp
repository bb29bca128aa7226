/*
 * Draws every value from one Mersenne Twister that starts from a fixed seed, so a run repeats its
 * sequence until InitState reseeds it. The other functions shape those draws, so adding, dropping
 * or reordering a draw shifts all later results.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {
std::mt19937& Engine() {
    static std::mt19937 gen(0x5eed1234u);
    return gen;
}
} // namespace

void     Random::InitState(uint32_t seed) { Engine().seed(seed); }
uint32_t Random::NextU32() { return static_cast<uint32_t>(Engine()()); }

int Random::Range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    // Widened to 64 bits because the span from INT_MIN to INT_MAX is 4294967295, more than an int
    // holds.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max_exclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float min, float max_inclusive) { return min + (max_inclusive - min) * Value(); }

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    return UnitSphereAt(z, a);
}

Vector3 Random::UnitSphereAt(float z, float a) {
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Vector2 Random::InsideUnitCircle() {
    float a = Range(0.0f, 2.0f * Mathf::PI);
    // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which encloses a
    // quarter of the disc.
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

} // namespace engine
