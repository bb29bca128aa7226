/*
 * Builds the mission world the explosive-weapon tests share, and the small factories they fill it
 * with. SetUp points the engine's content root at a temporary tree of links, registers the
 * component types, starts a player and puts a pool behind each blast member of the scene.
 * Projectile templates are written as JSON into that tree and instantiated from it, so the content
 * has to exist before a projectile or mine is made. Probe enemies made here write to the fixture's
 * single hit log. TearDown drops the world first and puts the old content root back afterwards.
 */
#include "tests/weapons/ExplosivesTestSupport.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestSupport.h"

namespace explosives_test {

ENGINE_DEFINE_COMPONENT(ProbeEnemy) {}
ENGINE_DEFINE_COMPONENT(ProbeActor) {}

namespace fs = std::filesystem;

// The old root is read before SetContentRoot replaces it, because the destructor needs it. Fixture
// templates must land in a real directory: written through a link they would end up in the real
// content. So the path down to resources/Prefabs is made of real directories, with links only
// beside it.
FixtureContent::FixtureContent() {
    old_root_ = engine::Paths::ContentRoot();
    root_ = testing_support::MakeTempDir("explosives-content");
    const fs::path real(old_root_), mine(root_);
    // Everything is the real content except Prefabs, which gets a Fixture folder beside the real ones.
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "resources") fs::create_directory_symlink(e.path(), mine / e.path().filename());
    // Makes resources, Prefabs and Fixture in one call. The loops below put links inside the first
    // two, so this has to come before them.
    fs::create_directories(mine / "resources" / "Prefabs" / "Fixture");
    for (const auto& e : fs::directory_iterator(real / "resources")) {
        if (e.path().filename() == "Prefabs") continue;
        // Directory and file links are separate calls because some platforms, Windows among them,
        // tell the two kinds apart.
        if (e.is_directory()) fs::create_directory_symlink(e.path(), mine / "resources" / e.path().filename());
        else fs::create_symlink(e.path(), mine / "resources" / e.path().filename());
    }
    for (const auto& e : fs::directory_iterator(real / "resources" / "Prefabs")) {
        if (e.is_directory()) fs::create_directory_symlink(e.path(), mine / "resources" / "Prefabs" / e.path().filename());
        else fs::create_symlink(e.path(), mine / "resources" / "Prefabs" / e.path().filename());
    }
    engine::Paths::SetContentRoot(root_);
}

FixtureContent::~FixtureContent() { engine::Paths::SetContentRoot(old_root_); }

// Returns the path without root or extension, the form Instantiate takes: "MineProjectile" gives
// "Prefabs/Fixture/MineProjectile", stored as
// <root>/resources/Prefabs/Fixture/MineProjectile.json. The file is looked up by class name alone,
// so within one fixture a class keeps the body it was first written with.
std::string FixtureContent::ProjectileTemplate(const std::string& class_name, bool solid_body) {
    const std::string path = "Prefabs/Fixture/" + class_name;
    const std::string file = root_ + "/resources/" + path + ".json";
    if (engine::Files::Exists(file)) return path;
    // Both fragments end in a comma because the MeshRenderer entry follows them in the component
    // list.
    const std::string collider = solid_body
                                     ? R"({"type": "SphereCollider", "fields": {"radius": 0.25}},
      {"type": "Rigidbody", "fields": {"mass": 1}},)"
                                     : R"({"type": "SphereCollider", "fields": {"radius": 0.2, "is_trigger": true}},)";
    const int layer = solid_body ? PhysicsLayer::MINES : PhysicsLayer::PLAYER_PROJECTILE;
    const std::string text = R"({"root": {"name": ")" + class_name + R"(", "layer": )" + std::to_string(layer) +
                             R"(, "components": [
      )" + collider + R"(
      {"type": "MeshRenderer"},
      {"type": ")" + class_name + R"("}
    ]}})";
    std::string why;
    // Reported as a non-fatal failure, since gtest's fatal macros need a function that returns
    // void. The path is still returned.
    if (!engine::Files::WriteAllText(file, text, &why)) ADD_FAILURE() << why;
    return path;
}

void ExplosivesTest::SetUp() {
    // Reset runs SetUp again on the same fixture object, so hits from the previous table case
    // would otherwise still be in the log.
    log.hits.clear();
    content = std::make_unique<FixtureContent>();
    engine::RegisterRenderTypes();
    enemy_target::RegisterTypes();
    RegisterWeaponTypes();
    ProbeEnemy::StaticType();
    ProbeActor::StaticType();
    pw = std::make_unique<player_test::PlayerWorld>();
    world = pw->world.get();
    scene = pw->scene;
    player = pw->StartPlayer();
    ASSERT_NE(player, nullptr);
    // Out of the way of every blast the tests set off.
    player->transform->SetPosition({-40, 0, 0});
    // Pointers to members let one loop fill three different handles of the scene through
    // scene->*member. A pool that can't be made ends SetUp there, since ASSERT_NE returns from the
    // function.
    for (auto [member, name, path] :
         {std::tuple{&GameSceneController::boom_l_pool, "BoomLPool", "Prefabs/Effect/BoomL"},
          std::tuple{&GameSceneController::boom_m_pool, "BoomMPool", "Prefabs/Effect/BoomM"},
          std::tuple{&GameSceneController::boom_ion_pool, "BoomIonPool", "Prefabs/Effect/BoomIon"}}) {
        ObjectPool* pool = ObjectPool::CreatePool(name, path, 1, 60);
        ASSERT_NE(pool, nullptr) << name;
        scene->*member = pool->game_object;
    }
    Tick();
}

// world, scene and player keep their old values here and must not be used until SetUp assigns them
// again.
void ExplosivesTest::TearDown() {
    pw.reset();
    content.reset();
}

// The box is 2 high with its centre 1 up, so it spans y 0 to 2 above `at`. Without the log pointer
// OnHit would record nothing, so it is set before the enemy is handed out.
ProbeEnemy* ExplosivesTest::Enemy(const std::string& name, const Vector3& at, float hp) {
    engine::GameObject* g = world->CreateObject(name);
    g->SetLayer(PhysicsLayer::ENEMY);
    g->transform->SetPosition(at);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize({0.8f, 2.0f, 0.8f});
    box->SetCenter({0, 1.0f, 0});
    auto* enemy = g->AddComponent<ProbeEnemy>();
    enemy->enemy_data.hp_capacity = hp;
    enemy->enemy_data.cur_hp = hp;
    enemy->log = &log;
    return enemy;
}

WoodBoxController* ExplosivesTest::Box(const Vector3& at, float hp) { return enemy_target::SpawnWoodBox(*world, at, hp); }

engine::GameObject* ExplosivesTest::Wall(const Vector3& at, const Vector3& size, int layer) {
    engine::GameObject* g = world->CreateObject("Wall");
    g->SetLayer(layer);
    g->transform->SetPosition(at);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
}

engine::GameObject* ExplosivesTest::Touch(const std::string& name, const Vector3& at, int layer, float radius) {
    engine::GameObject* g = world->CreateObject(name);
    g->SetLayer(layer);
    g->transform->SetPosition(at);
    g->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return g;
}

// Starts from the solid-body template, then turns gravity off, makes the body kinematic and the
// collider a trigger. Mines are appended to mine_area here, so the order of the calls is the order
// MineNames reports.
MineProjectile* ExplosivesTest::ArmedMine(const std::string& name, const Vector3& at, float damage, float radius) {
    engine::GameObject* g = world->Instantiate(content->ProjectileTemplate("MineProjectile", true), at,
                                               engine::Quaternion{1, 0, 0, 0});
    g->name = name;
    auto* mine = g->GetComponent<MineProjectile>();
    mine->damage = damage;
    mine->explode_radius = radius;
    mine->object_controller = player;
    // Held in place as a mine at rest would be once armed.
    auto* body = g->GetComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    g->GetComponent<engine::Collider>()->SetTrigger(true);
    scene->mine_area.push_back(mine);
    return mine;
}

// The fields are written right after Instantiate, before another frame runs. `weapon` may be null,
// as in the tests that fly a projectile with no launcher.
ProjectileController* ExplosivesTest::Projectile(const std::string& class_name, const Vector3& at, float damage,
                                                 float radius, WeaponController* weapon, float life) {
    engine::GameObject* g =
        world->Instantiate(content->ProjectileTemplate(class_name), at, engine::Quaternion{1, 0, 0, 0});
    auto* p = g->GetComponent<ProjectileController>();
    p->damage = damage;
    p->explode_radius = radius;
    p->object_controller = player;
    p->weapon_controller = weapon;
    p->life = life;
    return p;
}

// `clip` sets both capacity and count, so the weapon starts with a full clip. The fixture owns the
// record; the returned pointer survives later calls because the vector holds unique_ptrs, and
// growing it moves those and not the records.
WeaponData* ExplosivesTest::Record(WeaponType type, const std::string& name, float damage, float combo_base,
                                   float radius, int clip, int total) {
    auto row = std::make_shared<WeaponConfig>();
    row->weapon_name = name;
    row->wType = type;
    row->combo_base = combo_base;
    row->recoil = 3;
    row->afterFireTime = 0.5f;
    row->Ex_conf.emplace();
    row->Ex_conf->Set("explodeRange", radius);
    auto record = std::make_unique<WeaponData>();
    record->weapon_name = name;
    record->weapon_type = type;
    record->config = row;
    record->damage_val = damage;
    record->frequency_val = 1;
    record->clip_capacity = clip;
    record->clip_bullet_count = clip;
    record->total_bullet_count = total;
    // Keeping the row as well lets a test edit it after the launcher is built: rows.back() belongs
    // to the latest Record call.
    rows.push_back(row);
    records.push_back(std::move(record));
    // Read back from the vector because `record` is empty after the move.
    return records.back().get();
}

ObjectPool* ExplosivesTest::PoolOf(engine::Handle<engine::GameObject> GameSceneController::*pool) const {
    engine::GameObject* g = (scene->*pool).Get();
    return g ? g->GetComponent<ObjectPool>() : nullptr;
}

// A missing pool gives -1 and not 0, so a test that expects no blasts fails when the pool was
// never set.
int ExplosivesTest::BlastsIn(engine::Handle<engine::GameObject> GameSceneController::*pool) const {
    ObjectPool* p = PoolOf(pool);
    return p ? p->CountInUse() : -1;
}

std::vector<std::string> ExplosivesTest::MineNames() const {
    std::vector<std::string> out;
    for (MineProjectile* m : scene->mine_area) out.push_back(m->game_object->name);
    return out;
}

} // namespace explosives_test
