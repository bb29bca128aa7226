// A headless mission corner run frame by frame: three mines laid by the mine weapon slide to
// rest and arm, then a rocket fired through the crosshair strikes a target stand-in beside them.
// Every stand-in and box ends with the health the chain and blast rules give.
#include "tests/weapons/ExplosivesTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace explosives_test;

namespace {

constexpr float kHp = 1000, kMine = 25, kRocket = 80, kRocketRadius = 4;

class BlastSceneTest : public ExplosivesTest {};

TEST_F(BlastSceneTest, AChainOfMinesAndARocketEndWithTheHealthTheRulesGive) {
    // Target stand-ins and boxes; the comments give what reaches each.
    EnemyController* struck = enemy_target::Spawn(*world, {-2, 0, 1}, kHp, "Struck");     // rocket, M1
    EnemyController* between = enemy_target::Spawn(*world, {2, 0, 4}, kHp, "Between");    // M1, M2
    EnemyController* by_m3 = enemy_target::Spawn(*world, {8, 0, -4}, kHp, "ByM3");        // nothing: M3 stays
    EnemyController* walled = enemy_target::Spawn(*world, {-4.5f, 0, 3.5f}, kHp, "Walled"); // hidden from the rocket
    Wall({-3.55f, 1.25f, 2.25f}, {1.2f, 3, 1.2f});
    WoodBoxController* near_box = Box({-3, 0, -1.5f}); // rocket only
    WoodBoxController* mine_box = Box({2, 0, -2});     // mines spare boxes
    Tick();

    // The mine weapon lays M1, M2, M3 from 4 units apart.
    engine::GameObject* layer_obj = world->CreateObject("Mines");
    engine::GameObject* hand = world->CreateObject("Weapon_Mine");
    hand->transform->SetParent(layer_obj->transform, false);
    hand->AddComponent<engine::MeshRenderer>();
    auto* layer = layer_obj->AddComponent<MinesController>();
    layer->weapon_data = Record(WeaponType::Mines, "Mines", kMine, 1, 0, 3, 3);
    layer->Accessory = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{content->ProjectileTemplate("MineProjectile", true)});
    layer->SetWeaponAni(player->game_object, nullptr);
    for (float x : {0.0f, 4.0f, 8.0f}) {
        player->transform->SetPosition({x, 0, -1});
        layer_obj->transform->SetPosition({x, 1.2f, 0});
        Tick();
        layer->Fire(player, player_test::kFrame);
        layer->CheckHit(player);
    }
    player->transform->SetPosition({-30, 0, -20});
    ASSERT_EQ(MineNames().size(), 3u);
    std::vector<engine::Handle<MineProjectile>> mines(scene->mine_area.begin(), scene->mine_area.end());
    for (int i = 0; i < 300; ++i) {
        bool all = true;
        for (auto& m : mines) all = all && m->Armed();
        if (all) break;
        Tick();
    }
    for (auto& m : mines) {
        ASSERT_TRUE(m->Armed());
        // Where the rules below expect them: in line, slid about two units from where they were thrown.
        EXPECT_NEAR(m->transform->Position().z, 1, 0.3f);
    }
    EXPECT_EQ(struck->enemy_data.cur_hp, kHp); // resting mines hurt nobody

    // The rocket launcher west of the mines, camera behind it, both looking east at the stand-in.
    engine::GameObject* cam = world->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->SetPosition({-10, 1.5f, 1});
    cam->transform->SetRotation(engine::Quat::Euler(0, 90, 0));
    cam->AddComponent<engine::Camera>();
    engine::GameObject* rpg = world->CreateObject("RPG");
    rpg->transform->SetPosition({-8, 1.5f, 1});
    rpg->transform->SetRotation(engine::Quat::Euler(0, 90, 0));
    for (const char* child : {"fire_ori", "Projectile_RPG"}) {
        engine::GameObject* c = world->CreateObject(child);
        c->transform->SetParent(rpg->transform, false);
        c->transform->SetLocalPosition({0, 0, 0.5f});
    }
    auto* launcher = rpg->AddComponent<RPGController>();
    launcher->weapon_data = Record(WeaponType::RocketLauncher, "RPG", kRocket, 2, kRocketRadius);
    launcher->Accessory = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{content->ProjectileTemplate("RPGProjectile")});
    Tick();
    launcher->Fire(player, player_test::kFrame);
    launcher->CheckHit(player);
    engine::Handle<ProjectileController> rocket(launcher->LastRocket());
    ASSERT_TRUE(rocket.IsAlive());
    for (int i = 0; i < 60 && rocket.IsAlive(); ++i) Tick();
    EXPECT_FALSE(rocket.IsAlive());
    Tick();

    EXPECT_EQ(struck->enemy_data.cur_hp, kHp - kRocket - kMine);
    EXPECT_EQ(between->enemy_data.cur_hp, kHp - 2 * kMine);
    EXPECT_EQ(by_m3->enemy_data.cur_hp, kHp);
    EXPECT_EQ(walled->enemy_data.cur_hp, kHp);
    EXPECT_EQ(near_box->cur_hp, kHp - kRocket);
    EXPECT_EQ(mine_box->cur_hp, kHp);
    // M3 was set off by nobody: its neighbour M2 went only as M1's neighbour.
    ASSERT_EQ(scene->mine_area.size(), 1u);
    EXPECT_EQ(scene->mine_area[0], mines[2].Get());
    EXPECT_TRUE(mines[2]->alive);
    EXPECT_FALSE(mines[0].IsAlive());
    EXPECT_FALSE(mines[1].IsAlive());
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_l_pool), 1);
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 2);
}

} // namespace
