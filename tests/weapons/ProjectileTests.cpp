// The projectile base: the life rule with the motion hook still run in its last frame, contacts
// passed on whatever their layer, and a projectile a contact ends settling only once.
#include "tests/weapons/WeaponsTestSupport.h"

#include "engine/physics/Collider.h"
#include "player/PhysicsLayer.h"
#include "weapons/ProjectileController.h"

using namespace weapons_test;

namespace {

// What a probe saw, kept outside it so it can be read after the probe is gone.
struct Record {
    int moves = 0;
    double last_move = -1;
    std::vector<std::string> contacts;
    int settled = 0;
};

// Counts motion steps and contacts; optionally ends itself on its first contact.
class ProbeProjectile : public ProjectileController {
    ENGINE_COMPONENT(ProbeProjectile, ProjectileController)
public:
    bool ends_on_contact = false;
    Record* record = nullptr;

    void UpdateTransform(float dt) override {
        ++record->moves;
        record->last_move = engine::Time::ScaledTime();
        MoveStraight(dt);
    }
    void OnProjectileCollideEnter(engine::GameObject* obj) override {
        record->contacts.push_back("enter " + obj->name);
        if (ends_on_contact) {
            ++record->settled;
            Spend();
        }
    }
    void OnProjectileCollideStay(engine::GameObject* obj) override { record->contacts.push_back("stay " + obj->name); }
};

} // namespace

ENGINE_DEFINE_COMPONENT(ProbeProjectile) {}

namespace {

class ProjectileTest : public WorldTest {
protected:
    ProbeProjectile* Launch(const engine::Vector3& at, float radius = 0.5f) {
        engine::GameObject* g = world_->CreateObject("Rocket");
        g->SetLayer(PhysicsLayer::PLAYER_PROJECTILE);
        g->transform->SetPosition(at);
        auto* trigger = g->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(radius);
        trigger->SetTrigger(true);
        auto* p = g->AddComponent<ProbeProjectile>();
        record = Record{};
        p->record = &record;
        return p;
    }
    Record record;
    engine::GameObject* Target(const std::string& name, const engine::Vector3& at, int layer) {
        engine::GameObject* g = world_->CreateObject(name);
        g->SetLayer(layer);
        g->transform->SetPosition(at);
        g->AddComponent<engine::BoxCollider>();
        return g;
    }
};

TEST_F(ProjectileTest, LivesItsLifeAndStillMovesInItsLastFrame) {
    struct Case { float life; double first_frame, last_alive, gone; };
    const Case cases[] = {
        {2, 10.0, 12.0, 12.25},   // the default life
        {10, 10.0, 20.0, 20.25},
        {0.5f, 1.0, 1.5, 1.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        world_.reset();
        world_ = std::make_unique<engine::World>();
        RunTo(c.first_frame - 0.25);
        ProbeProjectile* p = Launch({0, 50, 0});
        if (c.life != 2) p->life = c.life;
        EXPECT_EQ(p->life, c.life);
        engine::Handle<ProbeProjectile> h(p);
        Frame(0.25f);
        EXPECT_EQ(p->createdTime, static_cast<float>(c.first_frame));
        RunTo(c.last_alive);
        ASSERT_TRUE(h.IsAlive());
        Frame(0.25f);
        EXPECT_FALSE(h.IsAlive());
        EXPECT_NEAR(Now(), c.gone, 1e-9);
        // It moved in every frame it lived, the last one included.
        EXPECT_EQ(record.last_move, c.gone);
        EXPECT_EQ(record.moves, static_cast<int>((c.gone - c.first_frame) / 0.25) + 1);
    }
}

TEST_F(ProjectileTest, StraightFlightAndCentroid) {
    ProbeProjectile* p = Launch({0, 50, 0});
    p->launch_dir = {1, 0, 0};
    p->fly_speed = 8;
    Frame(0.25f);
    EXPECT_NEAR(p->transform->Position().x, 2, 1e-5);
    EXPECT_EQ(p->centroid(), p->transform->Position());
}

TEST_F(ProjectileTest, PassesEveryContactOnWhateverItsLayer) {
    Launch({0, 0, 0}, 1.0f);
    Target("wall", {0.5f, 0, 0}, PhysicsLayer::WALL);
    Frame();
    Frame();
    EXPECT_EQ(record.contacts, (std::vector<std::string>{"enter wall", "stay wall"}));
}

TEST_F(ProjectileTest, AProjectileAContactEndsSettlesOnceAStep) {
    struct Case { bool ends; int settled; size_t contacts_after_two_steps; };
    // Without the spent flag both enters of the first step would settle the same rocket.
    // Two enemies in reach in the same step: an ending class settles once; a mine-like one hears
    // both, and their stays after.
    for (Case c : {Case{true, 1, 1}, Case{false, 0, 4}}) {
        SCOPED_TRACE(c.ends);
        world_.reset();
        world_ = std::make_unique<engine::World>();
        ProbeProjectile* p = Launch({0, 0, 0}, 1.0f);
        p->ends_on_contact = c.ends;
        engine::Handle<ProbeProjectile> h(p);
        Target("zombie1", {0.8f, 0, 0}, PhysicsLayer::ENEMY);
        Target("zombie2", {-0.8f, 0, 0}, PhysicsLayer::ENEMY);
        Frame();
        EXPECT_EQ(record.settled, c.settled);
        EXPECT_EQ(h.IsAlive(), !c.ends);
        if (c.ends) continue;
        Frame();
        EXPECT_EQ(record.contacts.size(), c.contacts_after_two_steps);
        EXPECT_FALSE(p->IsSpent());
    }
}

} // namespace

TEST_F(ProjectileTest, TheBaseItselfNeitherMovesNorReactsAndGoesAfterItsLife) {
    engine::GameObject* g = world_->CreateObject("Plain");
    g->SetLayer(PhysicsLayer::PLAYER_PROJECTILE);
    auto* trigger = g->AddComponent<engine::SphereCollider>();
    trigger->SetTrigger(true);
    auto* p = g->AddComponent<ProjectileController>();
    p->launch_dir = {1, 0, 0};
    p->fly_speed = 10;
    p->launch_speed = {0, 5, 0};
    engine::Handle<ProjectileController> h(p);
    Target("zombie", {0.3f, 0, 0}, PhysicsLayer::ENEMY);
    const double start = Now(); // its first frame is a quarter second later
    RunTo(start + 2.25);
    ASSERT_TRUE(h.IsAlive());
    EXPECT_EQ(g->transform->Position(), engine::Vector3(0));
    EXPECT_FALSE(p->IsSpent());
    Frame(0.25f);
    EXPECT_FALSE(h.IsAlive());
}
