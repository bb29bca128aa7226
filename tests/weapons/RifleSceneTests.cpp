// A headless mission moment: the player holds fire and empties a clip of twelve into three
// target stand-ins and a wood box, turning the camera to the next one every three shots; then
// lets go and reloads.
#include <gtest/gtest.h>

#include <algorithm>

#include "player/GameItemController.h"
#include "tests/support/VectorExpect.h"
#include "tests/weapons/RifleTestSupport.h"
#include "weapons/FireLineScript.h"

namespace {

using namespace rifle_test;

TEST(RifleSceneTest, EmptyingAClipIntoThreeTargetsAndABox) {
    RifleSpec spec;
    spec.clip = 12;
    spec.total = 300;
    spec.combo_base = 1;
    RifleWorld w(spec);

    // Where the view's centre meets each mark 8 units out: three targets, then the box.
    const float angles[] = {-20, 0, 20, 40};
    std::vector<Vector3> marks;
    for (float a : angles) {
        w.camera->SetAngleH(a);
        w.Tick();
        marks.push_back(w.CameraPos() + w.camera->transform->Forward() * 8.0f);
    }
    std::vector<EnemyController*> targets;
    for (int i = 0; i < 3; ++i) targets.push_back(enemy_target::Spawn(*w.world, {marks[i].x, 0, marks[i].z}, 100));
    // Raised so the aim crosses its middle.
    WoodBoxController* box = enemy_target::SpawnWoodBox(*w.world, marks[3] - Vector3(0, 0.5f, 0), 50);
    box->Accessory = {"Prefabs/Item/Gold"};
    box->RateTables = {1};
    engine::Handle<WoodBoxController> box_alive(box);
    w.camera->SetAngleH(angles[0]);
    w.Tick();

    ObjectPool* lines = w.pools.fire_line_pool.Get();
    ObjectPool* cases = w.pools.assault_cartridge_pool.Get();
    size_t peak_lines = 0, peak_cases = 0;
    double first_hit = -1, last_hit = -1;
    int shots_seen = 0;
    for (int frame = 0; frame < 600 && w.record.clip_bullet_count > 0; ++frame) {
        w.HoldFire(true); // the camera clears the button every frame, as a lifted finger would
        w.Tick();
        const int fired = spec.clip - w.record.clip_bullet_count;
        if (fired != shots_seen) {
            shots_seen = fired;
            if (first_hit < 0) first_hit = engine::Time::ScaledTime();
            last_hit = engine::Time::ScaledTime();
            if (fired % 3 == 0 && fired / 3 < 4) w.camera->SetAngleH(angles[fired / 3]);
        }
        peak_lines = std::max(peak_lines, static_cast<size_t>(lines->CountInUse()));
        peak_cases = std::max(peak_cases, static_cast<size_t>(cases->CountInUse()));
    }
    ASSERT_EQ(w.record.clip_bullet_count, 0);
    EXPECT_EQ(w.record.total_bullet_count, 288);

    // Three shots each, 21 apiece (20 from the rifle, 10 per second from the avatar over 0.1 s).
    for (EnemyController* t : targets) EXPECT_FLOAT_EQ(t->enemy_data.cur_hp, 100 - 3 * 21);
    ASSERT_TRUE(box_alive.IsAlive() && box_alive->Broken()) << "broken by the third shot";
    // Nine enemy hits of 1; the empty tier drains 0.75 a second from the first hit on.
    EXPECT_NEAR(w.player->cur_combo_val, 9 - 0.75 * (last_hit - first_hit), 0.1);
    EXPECT_EQ(w.player->ComboType(), PlayerController::ComboBuffType::None);
    // The box was splintered three times within the splinters' life.
    EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_wood), 3);
    EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_spark), 0);

    // The last tracer flies from the muzzle to 100 units along the view of the box.
    const engine::Vector3 cam = w.CameraPos();
    const FireLineScript* newest = nullptr;
    for (auto& copy : lines->objects) {
        auto* f = copy->ActiveInHierarchy() ? copy->GetComponent<FireLineScript>() : nullptr;
        if (f && (!newest || f->startTime > newest->startTime)) newest = f;
    }
    ASSERT_NE(newest, nullptr);
    EXPECT_NEAR(engine::Vec::Distance(newest->end_pos, cam), 100, 0.5f);
    testing_support::ExpectNear(glm::normalize(newest->end_pos - cam), w.camera->transform->Forward(), 1e-2f);

    // Pools grow by one only when every copy is out.
    EXPECT_EQ(lines->objects.size(), std::max<size_t>(5, peak_lines));
    EXPECT_EQ(cases->objects.size(), std::max<size_t>(3, peak_cases));

    // Let go: the player reloads and every copy comes back after its life; the box is gone and
    // left its item.
    w.Tick(90);
    EXPECT_FALSE(box_alive.IsAlive());
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<GameItemController>().size(), 1u);
    EXPECT_EQ(w.record.clip_bullet_count, 12);
    EXPECT_EQ(w.record.total_bullet_count, 288);
    EXPECT_EQ(lines->CountInUse(), 0);
    EXPECT_EQ(cases->CountInUse(), 0);
    EXPECT_EQ(RifleWorld::InUse(w.rifle->fire_spark), 0);
    EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_wood), 0);
}

} // namespace
