// 200 avatars advancing their clips for one frame: a running lower body, a looping shot on the
// upper body with its attack event, and a cross-fade in progress on a fifth of them.
#include "engine/anim/Animation.h"
#include "engine/core/Files.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"

#include <benchmark/benchmark.h>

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

std::vector<engine::Animation*> Crowd(int count) {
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
        if (i % 5 == 0) anim->CrossFade("AK_UpperBody_Idle01", 1000);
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

} // namespace

BENCHMARK_MAIN();
