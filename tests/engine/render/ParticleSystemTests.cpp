// Particle systems against a plain simulation of every particle every frame: the shipped effects'
// settings and the edge cases, bit for bit, however often their particles are looked at.
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/PlainParticles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

using namespace engine;

namespace {

using plain_particles::Plain;
using plain_particles::Settings;

::testing::AssertionResult Same(const std::vector<ParticleSystem::Particle>& got,
                                const std::vector<ParticleSystem::Particle>& want) {
    // Sizes are compared first because the loop below indexes both vectors up to want.size().
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " particles, want " << want.size();
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& g = got[i];
        const auto& w = want[i];
        // The message prints positions even when it is the velocity that differs, so two equal
        // numbers in a failure point to the velocity on that axis.
        for (int k = 0; k < 3; ++k)
            if (!SameBits(g.position[k], w.position[k]) || !SameBits(g.velocity[k], w.velocity[k]))
                return ::testing::AssertionFailure() << "particle " << i << " axis " << k << ": " << g.position[k]
                                                     << " want " << w.position[k];
        if (!SameBits(g.age, w.age) || !SameBits(g.lifetime, w.lifetime))
            return ::testing::AssertionFailure() << "particle " << i << " age " << g.age << " want " << w.age;
    }
    return ::testing::AssertionSuccess();
}

// The particle systems of the shipped effect templates.
std::vector<Settings> ShippedSettings() {
    std::vector<Settings> out;
    const std::filesystem::path dir = std::filesystem::path(Resources::ResourceRoot()) / "Prefabs" / "Effect";
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception. The caller's minimum count then turns that into a failure.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        auto text = Resources::LoadText("Prefabs/Effect/" + entry.path().filename().string());
        if (!text) continue;
        // Parsing without exceptions yields a discarded value for malformed text. That is neither
        // an object nor an array, so walk adds nothing for such a file.
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        // A std::function, since the lambda has to call itself by name. It goes on into the values
        // of an object that already matched, so systems on nested children are found at any depth.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                const auto type = j.find("type");
                if (type != j.end() && *type == "ParticleSystem" && j.contains("fields")) {
                    const auto& f = j["fields"];
                    // A field absent from the template keeps the Settings default. Configure later
                    // writes all the values into the real system, so both sides still run on the
                    // same numbers.
                    Settings s;
                    s.name = entry.path().stem().string();
                    s.duration = f.value("duration", s.duration);
                    s.loop = f.value("loop", s.loop);
                    s.play_on_awake = f.value("play_on_awake", s.play_on_awake);
                    s.emission_rate = f.value("emission_rate", s.emission_rate);
                    s.burst = f.value("burst", s.burst);
                    s.start_lifetime = f.value("start_lifetime", s.start_lifetime);
                    s.start_speed = f.value("start_speed", s.start_speed);
                    s.max_particles = f.value("max_particles", s.max_particles);
                    s.world_space = f.value("world_space", s.world_space);
                    out.push_back(s);
                }
                for (const auto& [key, value] : j.items()) walk(value);
            } else if (j.is_array()) {
                for (const auto& value : j) walk(value);
            }
        };
        walk(doc);
    }
    return out;
}

// Compare does the work for both tests: it records the real system over all frames, winds the
// random sequence back, then runs the plain simulation and checks it against the record frame by
// frame. The two runs follow each other and are not interleaved, because they draw from the same
// random generator.
class ParticleSystemTest : public ::testing::Test {
protected:
    // What a case does to the system or to the plain simulation (one of them given) before a frame.
    using Script = std::function<void(int frame, ParticleSystem*, Plain*)>;

    // Runs the system and the plain simulation over the same frames, from the same random draws,
    // looking at the particles every `look_every` frames (0: only at the end).
    void Compare(const Settings& s, int look_every, const Script& script) {
        SCOPED_TRACE(s.name + " looked at every " + std::to_string(look_every));
        World world;
        GameObject* g = world.CreateObject("Effect");
        g->transform->SetPosition({1.5f, 0.25f, -3});
        auto* ps = g->AddComponent<ParticleSystem>();
        plain_particles::Configure(*ps, s);

        // The same draws for both: the system's first, then the plain one's from the same seed.
        std::vector<std::vector<ParticleSystem::Particle>> seen;
        std::vector<bool> seen_playing;
        std::vector<int> seen_counts;
        Random::InitState(77);
        // The object is switched off and on only once the settings and the seed are in place. The
        // plain run's counterpart is its Play() under play_on_awake.
        g->SetActive(false);
        g->SetActive(true);
        const int frames = 150;
        for (int f = 0; f < frames; ++f) {
            // The script acts before the frame's update here and in the plain loop alike, so a
            // change made at frame f takes effect in the same frame on both sides.
            script(f, ps, nullptr);
            // Dt depends on the frame number alone, so both runs get identical steps: 0 at frame
            // 5, 1/30 at frame 6, about 0.0177 at frame 8.
            world.Tick(Dt(f));
            seen_counts.push_back(ps->ParticleCount());
            seen_playing.push_back(ps->IsPlaying());
            // Testing look_every first keeps 0 out of the modulo. The last frame is added in any
            // case: looking every 7 of 150 frames stores frames 0, 7, ... 147 and then 149, 23 in
            // all.
            if ((look_every > 0 && f % look_every == 0) || f == frames - 1) seen.push_back(ps->Particles());
        }

        // The same seed replays the same directions. One draw too many or too few in the real
        // system would shift the velocity of the particles emitted after it.
        Random::InitState(77);
        Plain plain(s, g->transform);
        if (s.play_on_awake) plain.Play();
        size_t looked = 0;
        for (int f = 0; f < frames; ++f) {
            script(f, nullptr, &plain);
            plain.Update(Dt(f));
            // A failed check ends this Compare only; the calling test goes on with its next
            // settings.
            ASSERT_EQ(seen_counts[size_t(f)], int(plain.Particles().size())) << "frame " << f;
            ASSERT_EQ(seen_playing[size_t(f)], plain.Playing()) << "frame " << f;
            // This condition must stay the same as the one that filled `seen`, since `looked`
            // advances once for each stored snapshot.
            if ((look_every > 0 && f % look_every == 0) || f == frames - 1) {
                ASSERT_TRUE(Same(seen[looked++], plain.Particles())) << "frame " << f;
            }
        }
    }
    // Uneven frames, some of no time at all.
    static float Dt(int f) { return f % 17 == 5 ? 0.0f : (f % 3 == 0 ? 1.0f / 30 : 1.0f / 60 + 0.001f * float(f % 7)); }
};

TEST_F(ParticleSystemTest, ShippedEffectsMatchThePlainSimulation) {
    const std::vector<Settings> shipped = ShippedSettings();
    // Without a minimum, an empty or unreadable folder would let the test pass with nothing
    // compared.
    ASSERT_GE(shipped.size(), 10u);
    for (Settings s : shipped) {
        // Effects that wait to be played are played on the first frame and again later.
        auto script = [&](int f, ParticleSystem* ps, Plain* plain) {
            // The call at frame 60 restarts an effect that has ended; for one still playing the
            // plain Play() returns at once, and the real one has to match that.
            if ((f == 0 && !s.play_on_awake) || f == 60) {
                if (ps) ps->Play();
                if (plain) plain->Play();
            }
        };
        for (int look : {0, 1, 7}) Compare(s, look, script);
    }
}

// Each case starts from a copy of one steady stream and changes a single aspect of it, so the name
// in a failure tells which behaviour differs.
TEST_F(ParticleSystemTest, EdgeCasesMatchThePlainSimulation) {
    Settings base;
    base.name = "steady stream";
    base.loop = true;
    // At 90 a second and 0.3 s of life about 27 particles are alive, plus up to 5 from a burst.
    // That is well below the default limit of 64, so only the capped case meets its limit through
    // the emission rate and burst set here.
    base.emission_rate = 90;
    base.burst = 5;
    base.start_lifetime = 0.3f;
    // `tune` alters the settings before the run starts; `script` acts on the running simulation.
    struct Case {
        const char* name;
        std::function<void(Settings&)> tune;
        Script script;
    };
    auto nothing = [](int, ParticleSystem*, Plain*) {};
    const std::vector<Case> cases = {
        {"a steady stream", [](Settings&) {}, nothing},
        {"capped at a few particles", [](Settings& s) { s.max_particles = 7; }, nothing},
        {"lifetime changed while emitting",
         [](Settings&) {},
         [](int f, ParticleSystem* ps, Plain* plain) {
             // A particle keeps the lifetime it was born with. After the drop to 0.05 at frame 40,
             // new particles die before older ones that still have 0.3, so deaths no longer follow
             // the order of birth.
             const float life = f >= 80 ? 0.6f : f >= 40 ? 0.05f : 0.3f;
             if (ps) ps->start_lifetime = life;
             if (plain) plain->s_.start_lifetime = life;
         }},
        {"speed changed while emitting",
         [](Settings&) {},
         [](int f, ParticleSystem* ps, Plain* plain) {
             // Speed is also fixed at birth, so neighbouring particles differ while it alternates
             // between 2.25 and 1. At speed 0 a direction is still drawn, which keeps the random
             // sequence in step.
             const float speed = f >= 90 ? 0.0f : f >= 45 ? 4.5f : f % 2 ? 1.0f : 2.25f;
             if (ps) ps->start_speed = speed;
             if (plain) plain->s_.start_speed = speed;
         }},
        {"long-lived particles", [](Settings& s) { s.start_lifetime = 1e9f; s.max_particles = 500; }, nothing},
        {"no lifetime", [](Settings& s) { s.start_lifetime = 0; }, nothing},
        {"stopped, cleared and played again",
         [](Settings&) {},
         [](int f, ParticleSystem* ps, Plain* plain) {
             // Stopping ends emission but leaves the living particles to age out, playing again
             // brings a new burst, and clearing empties the list while emission goes on. The
             // conditional relies on exactly one of the two pointers being given.
             if (f == 30) ps ? ps->Stop() : plain->Stop();
             if (f == 50) ps ? ps->Play() : plain->Play();
             if (f == 70) ps ? ps->Clear() : plain->Clear();
         }},
        {"local space, one cycle", [](Settings& s) { s.world_space = false; s.loop = false; }, nothing},
    };
    for (const Case& c : cases) {
        Settings s = base;
        s.name = c.name;
        c.tune(s);
        for (int look : {0, 1, 5}) Compare(s, look, c.script);
    }
}

} // namespace
