// The boss kind's hold on its waves: while a boss show plays (the scene's cut-scene flag) no
// spawn is made, and the loop looks again once a second, not every frame.
#include <vector>

#include "engine/core/Fields.h"
#include "scene/missions/BossMissionController.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace bosses_test {

// The boss kind with its start routine left out, recording its spawn calls.
class RecordingBossKind : public BossMissionController {
    ENGINE_COMPONENT(RecordingBossKind, BossMissionController)
public:
    std::vector<double> calls;
    engine::Task MissionStart() override { co_return; }
    float SpwanZombiesFromNest(EnemyType, engine::GameObject*) override {
        calls.push_back(engine::Time::ScaledTime());
        return 1;
    }
};

} // namespace bosses_test

ENGINE_DEFINE_COMPONENT(bosses_test::RecordingBossKind) {}

namespace bosses_test {
namespace {

class BossWaveTest : public enemies_test::EnemyWorld {};

TEST_F(BossWaveTest, ACutSceneHoldsTheNextSpawnLookingOnceASecond) {
    auto* kind = scene->game_object->AddComponent<RecordingBossKind>();
    engine::GameObject* nest = world->CreateObject("Nest");
    kind->zombie_nest_array.emplace_back(nest);
    auto list = std::make_shared<EnemyWaveInfoList>();
    EnemySpawnInfo line;
    line.EType(EnemyType::E_ZOMBIE);
    line.Count(2);
    line.From(SpawnFromType::Nest);
    std::vector<EnemySpawnInfo> lines = {line};
    std::vector<EnemyWaveInfo> waves = {EnemyWaveInfo{lines}};
    list->wave_info_list = waves;

    scene->is_play_cg = true;
    EXPECT_TRUE(kind->HoldSpawning());
    kind->StartCoroutine(kind->RunWaves({list.get(), {0, 0}, [] { return false; }, {}}));
    Run(2.5f, 0.05f);
    EXPECT_TRUE(kind->calls.empty()) << "held while the show plays";
    scene->is_play_cg = false;
    const double freed = engine::Time::ScaledTime();
    Run(1.2f, 0.05f);
    ASSERT_FALSE(kind->calls.empty());
    EXPECT_GT(kind->calls[0] - freed, 0.2) << "on the once-a-second beat, not at once";
    EXPECT_LE(kind->calls[0] - freed, 1.05);
}

} // namespace
} // namespace bosses_test
