// 200 avatars advancing their clips for one frame: a running lower body, a looping shot on the
// upper body with its attack event, and a cross-fade in progress on a fifth of them. Before the
// timings, the clip player is checked against a plain one (every track looked up by path and
// written as sampled, one clip per body half) on the same crowd, and the ratio is printed; so are
// the lookups of clips by name against a plain hashed map.
#include "engine/anim/Animation.h"
#include "engine/core/Files.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

class AttackCounter : public engine::Component {
    ENGINE_COMPONENT(AttackCounter, engine::Component)
public:
    void OnAttack() { ++attacks; }
    static inline long attacks = 0;
};

} // namespace

ENGINE_DEFINE_COMPONENT(AttackCounter) { b.Method("OnAttack", &AttackCounter::OnAttack); }

namespace {

const char* const kAvatars[] = {"Human", "Doctor", "Swat", "Mike", "Cowboy"};

std::vector<engine::Animation*> Crowd(int count, bool fades = true) {
    std::vector<engine::Animation*> out;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* a = engine::World::Current()->Instantiate(std::string("Prefabs/AvatarModel/") + kAvatars[i % 5]);
        a->transform->SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
        a->AddComponent<AttackCounter>();
        auto* anim = a->GetComponent<engine::Animation>();
        anim->Play("Lower_body_Run01");
        anim->GetState("AK_UpperBody_Shooting01")->wrap_mode = engine::WrapMode::Loop;
        anim->Play("AK_UpperBody_Shooting01");
        // Spread the clips so events do not all land on one frame.
        anim->GetState("Lower_body_Run01")->time = 0.013f * static_cast<float>(i);
        anim->GetState("AK_UpperBody_Shooting01")->time = 0.007f * static_cast<float>(i);
        if (fades && i % 5 == 0) anim->CrossFade("AK_UpperBody_Idle01", 1000);
        out.push_back(anim);
    }
    return out;
}

void BM_AvatarClipsAdvanceOneFrame(benchmark::State& state) {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::RegisterModelTypes();
    engine::World world;
    auto crowd = Crowd(static_cast<int>(state.range(0)));
    AttackCounter::attacks = 0;
    for (auto _ : state)
        for (engine::Animation* a : crowd) a->Advance(1.0f / 30);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["attack events per frame"] =
        benchmark::Counter(static_cast<double>(AttackCounter::attacks) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AvatarClipsAdvanceOneFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same through the world's frame, with every other component of the avatars' trees.
void BM_AvatarWorldFrame(benchmark::State& state) {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::RegisterModelTypes();
    engine::World world;
    Crowd(static_cast<int>(state.range(0)));
    world.Tick(1.0f / 30); // starts outside the measured frames
    for (auto _ : state) world.Tick(1.0f / 30);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AvatarWorldFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// The plain player: advance each playing clip, then look every track's node up by its path and
// write the sampled value. Right only while each node has one clip of weight 1.
void PlainAdvance(engine::Animation& a, float dt) {
    for (auto& s : a.States()) {
        if (!s->enabled) continue;
        s->time += dt * s->speed;
        const float len = s->Length();
        const float t = s->wrap_mode == engine::WrapMode::Loop ? std::fmod(s->time, len) : std::min(s->time, len);
        for (const engine::NodeTrack& track : s->Clip().tracks) {
            engine::Transform* node = track.path.empty() ? a.transform : a.transform->Find(track.path);
            if (!node) continue;
            engine::Vector4 v = track.Sample(t);
            switch (track.property) {
            case engine::NodeTrack::Property::Translation: node->SetLocalPosition(engine::Vector3(v)); break;
            case engine::NodeTrack::Property::Scale: node->SetLocalScale(engine::Vector3(v)); break;
            case engine::NodeTrack::Property::Rotation: node->SetLocalRotation(engine::Quaternion(v.w, v.x, v.y, v.z)); break;
            }
        }
    }
}

// 32 zombies walking or attacking, one looping clip each, as in the mission's arena; every
// fourth one has its spine turned by game code each frame, as the bend does to the player.
std::vector<engine::Animation*> Zombies(int count) {
    std::vector<engine::Animation*> out;
    const char* const clips[] = {"Forward01", "Forward02", "Attack01", "Idle01"};
    for (int i = 0; i < count; ++i) {
        engine::GameObject* z = engine::World::Current()->Instantiate("Prefabs/EnemyModel/Zombie_Normal");
        z->transform->SetPosition({static_cast<float>(i % 8), 0, static_cast<float>(i / 8)});
        auto* anim = z->GetComponent<engine::Animation>();
        const char* clip = clips[i % 4];
        anim->GetState(clip)->wrap_mode = engine::WrapMode::Loop;
        anim->Play(clip);
        anim->GetState(clip)->time = 0.011f * static_cast<float>(i);
        out.push_back(anim);
    }
    return out;
}

void TurnSpines(const std::vector<engine::Animation*>& crowd, int frame) {
    for (size_t i = 0; i < crowd.size(); i += 4)
        if (engine::Transform* spine = crowd[i]->transform->FindDeep("Bip01 Spine"))
            spine->TurnInWorld(static_cast<float>(frame % 5), engine::Vector3(0, 1, 0), 0, engine::Vector3(1, 0, 0));
}

void BM_ZombieClipsAdvanceOneFrame(benchmark::State& state) {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::RegisterModelTypes();
    engine::World world;
    auto crowd = Zombies(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        TurnSpines(crowd, frame++);
        for (engine::Animation* a : crowd) a->Advance(1.0f / 30);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZombieClipsAdvanceOneFrame)->Arg(32)->Unit(benchmark::kMicrosecond);

// The largest difference between the local poses of two rigs built alike.
float WorstDifference(const std::vector<engine::Animation*>& ours, const std::vector<engine::Animation*>& plain) {
    float worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        std::vector<engine::Transform*> a{ours[i]->transform}, b{plain[i]->transform};
        while (!a.empty()) {
            engine::Transform* x = a.back();
            engine::Transform* y = b.back();
            a.pop_back();
            b.pop_back();
            worst = std::max(worst, glm::length(x->LocalPosition() - y->LocalPosition()));
            worst = std::max(worst, 1 - std::fabs(glm::dot(x->LocalRotation(), y->LocalRotation())));
            for (int c = 0; c < x->ChildCount(); ++c) {
                a.push_back(x->GetChild(c));
                b.push_back(y->GetChild(c));
            }
        }
    }
    return worst;
}

// The zombies through the clip player and the plain one.
bool CompareZombiesWithPlain() {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::RegisterModelTypes();
    engine::World world;
    auto ours = Zombies(32);
    auto plain = Zombies(32);
    constexpr int kFrames = 300;
    // Thread CPU time: the machine may be busy with other work.
    auto cpu_us = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    };
    const double t0 = cpu_us();
    for (int f = 0; f < kFrames; ++f) {
        TurnSpines(ours, f);
        for (engine::Animation* a : ours) a->Advance(1.0f / 30);
    }
    const double t1 = cpu_us();
    for (int f = 0; f < kFrames; ++f) {
        TurnSpines(plain, f);
        for (engine::Animation* a : plain) PlainAdvance(*a, 1.0f / 30);
    }
    const double t2 = cpu_us();
    const double ours_us = t1 - t0, plain_us = t2 - t1;
    const float worst = WorstDifference(ours, plain);
    std::printf("32 zombies, one frame: clip player %.1f us, plain player %.1f us, ratio %.2f; worst pose difference %g\n",
                ours_us / kFrames, plain_us / kFrames, plain_us / ours_us, worst);
    return worst < 1e-4f;
}

// False when the two players disagree on any node of any avatar.
bool CompareWithPlain() {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::RegisterModelTypes();
    engine::World world;
    auto ours = Crowd(200, false);
    auto plain = Crowd(200, false);
    constexpr int kFrames = 100;
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f)
        for (engine::Animation* a : ours) a->Advance(1.0f / 30);
    auto t1 = Clock::now();
    for (int f = 0; f < kFrames; ++f)
        for (engine::Animation* a : plain) PlainAdvance(*a, 1.0f / 30);
    auto t2 = Clock::now();
    const float worst = WorstDifference(ours, plain);
    const double ours_us = std::chrono::duration<double, std::micro>(t1 - t0).count() / kFrames;
    const double plain_us = std::chrono::duration<double, std::micro>(t2 - t1).count() / kFrames;
    std::printf("200 avatars, one frame: clip player %.0f us, plain player %.0f us, ratio %.2f; worst pose difference %g\n",
                ours_us, plain_us, plain_us / ours_us, worst);
    return worst < 1e-4f;
}


// Game code asks for the same clips by the same strings every frame (is the attack still
// playing, has the hit ended): 32 zombies asking for each of their clips, through the clip
// player and through a plain hashed map of the same states, which must agree.
bool CompareLookupsWithPlain() {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::RegisterModelTypes();
    engine::World world;
    struct Zombie {
        engine::Animation* anim;
        std::vector<std::string> names; // held by the game code, asked again and again
        std::unordered_map<std::string, engine::AnimationState*> plain;
    };
    std::vector<Zombie> zombies;
    for (int i = 0; i < 32; ++i) {
        engine::GameObject* z = world.Instantiate("Prefabs/EnemyModel/Zombie_Normal");
        if (!z || z->GetComponent<engine::Animation>()->States().empty()) return false;
        Zombie& e = zombies.emplace_back();
        e.anim = z->GetComponent<engine::Animation>();
        for (auto& s : e.anim->States()) {
            e.names.push_back(s->Name());
            e.plain[s->Name()] = s.get();
        }
    }
    constexpr int kFrames = 2000;
    using Clock = std::chrono::steady_clock;
    long agree = 0, total = 0;
    std::vector<engine::AnimationState*> ours, plain;
    ours.reserve(kFrames * zombies.size() * 3);
    plain.reserve(kFrames * zombies.size() * 3);
    auto t0 = Clock::now();
    // Each zombie's state asks for three of its clips every frame; every 90 frames the states
    // move on to the next three.
    auto asked = [](const Zombie& z, int f, int k) -> const std::string& {
        return z.names[static_cast<size_t>(f / 90 * 3 + k) % z.names.size()];
    };
    for (int f = 0; f < kFrames; ++f)
        for (Zombie& z : zombies)
            for (int k = 0; k < 3; ++k) ours.push_back(z.anim->GetState(asked(z, f, k)));
    auto t1 = Clock::now();
    for (int f = 0; f < kFrames; ++f)
        for (Zombie& z : zombies)
            for (int k = 0; k < 3; ++k) plain.push_back(z.plain.find(asked(z, f, k))->second);
    auto t2 = Clock::now();
    for (size_t i = 0; i < ours.size(); ++i, ++total) agree += ours[i] == plain[i];
    const double n = static_cast<double>(total);
    const double ours_ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
    const double plain_ns = std::chrono::duration<double, std::nano>(t2 - t1).count() / n;
    std::printf("%ld clip lookups by name: clip player %.1f ns, plain map %.1f ns, ratio %.2f\n", total, ours_ns,
                plain_ns, plain_ns / ours_ns);
    return total > 0 && agree == total;
}

} // namespace

int main(int argc, char** argv) {
    if (!CompareWithPlain()) {
        std::fprintf(stderr, "the clip player and the plain player disagree\n");
        return 1;
    }
    if (!CompareZombiesWithPlain()) {
        std::fprintf(stderr, "the clip player and the plain player disagree on the zombies\n");
        return 1;
    }
    if (!CompareLookupsWithPlain()) {
        std::fprintf(stderr, "the clip player's lookups by name and the plain map disagree\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
