// The pooled hit effects on the shipped templates: tracer flight and its spent state, the trail
// tasks, the blast light, the random case clips, the muzzle sparks' placement and the blood.
#include "tests/weapons/WeaponsTestSupport.h"

#include "audio/AnimationUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "ui/UiTypes.h"
#include "ui/ZUIEffects.h"
#include "weapons/ExploreEffect.h"
#include "weapons/FireLineScript.h"
#include "weapons/HitEffectItems.h"

using namespace weapons_test;

namespace {

// Drives pooled effect templates through being handed out, run for some frames and taken back, and
// checks what their components show at each stage. The fixture's Pool builds a pool for a named
// template; CreateObject then hands a copy out, Frame or RunTo moves the clock, and either
// DeleteObject or the pool's own life limit brings the copy back. Several tests use a pool of one,
// so that taking a copy again after a return yields the same object and its reset can be checked.
// The last test needs no pool: it checks the grid mesh of ExploreEffect in a world of its own.
const engine::Quaternion kNoRotation(1, 0, 0, 0);

class HitEffectTest : public WorldTest {
protected:
    // Uses EXPECT_NE because gtest's fatal assertions compile only in functions returning void.
    // The life is in seconds; the tests that pass 0 hand their copies back themselves with
    // DeleteObject.
    ObjectPool* Pool(const std::string& tmpl, int init_num, float life) {
        ObjectPool* p = ObjectPool::CreatePool("Pool", "Prefabs/Effect/" + tmpl, init_num, life);
        EXPECT_NE(p, nullptr);
        return p;
    }
};

TEST_F(HitEffectTest, TracerFliesItsFlightThenIsSpentUntilThePoolTakesItBack) {
    ObjectPool* pool = Pool("FireLine", 5, 1);
    // Puts the hand-out at 0.25 on the clock, so the copy's 1 s of pool life ends at 1.25, the
    // time used with RunTo below.
    Frame(0.25f);
    engine::GameObject* g = pool->CreateObject(engine::Vector3(0), kNoRotation);
    auto* line = g->GetComponent<FireLineScript>();
    auto* item = g->GetComponent<FireLineItem>();
    ASSERT_TRUE(line && item);
    // Has to be set before Init, which works out life_time from the distance and this speed.
    line->speed = 100;
    line->Init({0, 1, 0}, {0, 1, 12.5f}); // 0.125 s of flight
    EXPECT_FLOAT_EQ(line->life_time, 0.125f);
    EXPECT_EQ(g->transform->Position(), engine::Vector3(0, 1, 0));
    EXPECT_TRUE(item->fire_line->IsPlaying());
    engine::GameObject* trail = item->trail_obj.Get();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->ActiveSelf());
    // The trail has no length until a frame has run; the first Frame below raises it to
    // kTrailTime.
    EXPECT_EQ(trail->GetComponent<engine::TrailRenderer>()->time, 0);

    // One sixteenth is exact in binary, so two steps add up to exactly the 0.125 s flight with no
    // rounding. Each step moves the tracer 100 * 0.0625 = 6.25 units.
    const float step = 0.0625f;
    Frame(step);
    EXPECT_EQ(trail->GetComponent<engine::TrailRenderer>()->time, FireLineItem::kTrailTime);
    EXPECT_NEAR(g->transform->Position().z, 6.25f, 1e-4);
    EXPECT_TRUE(item->fire_line->IsPlaying());
    Frame(step); // flight over: spent, still moving
    EXPECT_FALSE(item->fire_line->IsPlaying());
    EXPECT_NEAR(g->transform->Position().z, 12.5f, 1e-4);
    // The trail object goes off one frame after the flight ends, while the tracer itself stays
    // active and moves on another 6.25 units. Being spent does not end the copy; the pool does.
    Frame(step);
    EXPECT_FALSE(trail->ActiveSelf());
    EXPECT_TRUE(g->ActiveSelf());
    EXPECT_NEAR(g->transform->Position().z, 18.75f, 1e-4);
    // Thirteen steps take the clock from 0.4375 to 1.25. The copy is still out at the limit itself
    // and goes back only in the frame after it.
    RunTo(1.25, step);
    EXPECT_TRUE(g->ActiveSelf());
    Frame(step); // the pool's life of 1 s is over
    EXPECT_FALSE(g->ActiveSelf());
}

TEST_F(HitEffectTest, ZeroLengthTracerIsSpentInItsFirstFrame) {
    ObjectPool* pool = Pool("FireLine", 1, 1);
    engine::GameObject* g = pool->CreateObject(engine::Vector3(0), kNoRotation);
    auto* line = g->GetComponent<FireLineScript>();
    line->Init({3, 1, 3}, {3, 1, 3});
    EXPECT_EQ(line->life_time, 0);
    // Equal end points leave no direction to normalise. The result must be a zero vector, as a NaN
    // here would spread into the position checked after the frame.
    EXPECT_EQ(line->direct, engine::Vector3(0));
    Frame();
    EXPECT_FALSE(g->GetComponent<FireLineItem>()->fire_line->IsPlaying());
    EXPECT_EQ(g->transform->Position(), engine::Vector3(3, 1, 3));
}

TEST_F(HitEffectTest, SelfDestroyingTracerLeavesAnEmptyEntry) {
    ObjectPool* pool = Pool("FireLine", 1, 1);
    engine::GameObject* g = pool->CreateObject(engine::Vector3(0), kNoRotation);
    auto* line = g->GetComponent<FireLineScript>();
    line->is_destroy = true;
    line->Init({0, 0, 0}, {0, 0, 1});
    // Stops far short of the pool's 1 s life, so it is the tracer that ended the object and not
    // the pool.
    RunTo(0.1, 0.02f);
    EXPECT_FALSE(pool->objects[0].IsAlive());
    engine::GameObject* next = pool->CreateObject(engine::Vector3(0), kNoRotation);
    ASSERT_NE(next, nullptr);
    // The dead entry stays in the list and is passed over: a pool that began with one entry makes
    // a new copy and ends with two.
    EXPECT_EQ(pool->objects.size(), 2u);
}

TEST_F(HitEffectTest, BlastLightFadesOutAfterAboutFiftyEightHundredthsAndRelights) {
    ObjectPool* pool = Pool("BoomM", 1, 3);
    Frame(0.01f);
    engine::GameObject* g = pool->CreateObject(engine::Vector3(0), kNoRotation);
    auto* light = g->GetComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_FLOAT_EQ(light->intensity, 3);
    EXPECT_FLOAT_EQ(light->range, 20);
    EXPECT_TRUE(g->GetComponent<BoomItem>()->boom->IsPlaying());
    // The fade is timed from the hand-out. The loop gives up after 2 s, so a light that never goes
    // out fails the check instead of hanging the test, and the pool's 3 s life is longer than that
    // limit.
    const double lit = Now();
    while (light->IsEnabled() && Now() - lit < 2) Frame(0.01f);
    EXPECT_NEAR(Now() - lit, 0.58, 0.015);

    // Taken again while fading: back to full intensity and range.
    pool->DeleteObject(g);
    // The same object comes back, so the light pointer fetched earlier stays valid for the checks
    // that follow.
    EXPECT_EQ(pool->CreateObject(engine::Vector3(0), kNoRotation), g);
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_FLOAT_EQ(light->intensity, 3);
    // The first return came after the light had gone out; this one comes 0.1 s into a fade of
    // about 0.58 s, which covers a restart from partway.
    Frame(0.1f);
    pool->DeleteObject(g);
    pool->CreateObject(engine::Vector3(0), kNoRotation);
    EXPECT_FLOAT_EQ(light->intensity, 3);
}

// A blast with a screen wave: handing the copy out starts the wave and keeps the main camera's
// screen copy on while it grows; once grown it leaves, and the copy switches off again.
TEST_F(HitEffectTest, BlastWithAScreenWaveKeepsTheCameraCopyOnWhileItGrows) {
    RegisterUiTypes();
    engine::GameObject* cam = world_->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    auto* capture = cam->AddComponent<ImageSaveEffect>();
    // Starts switched off, so finding it on later shows that the growing wave turned it on.
    capture->SetEnabled(false);
    auto* manager = cam->AddComponent<ImageSaveEffectManager>();
    ObjectPool* pool = Pool("BoomM", 1, 3);
    // This first round trip only gives access to the copy's BoomItem. The wave is attached while
    // the copy is back in the pool, so the next hand-out is the one that starts it.
    engine::GameObject* g = pool->CreateObject(engine::Vector3(0), kNoRotation);
    pool->DeleteObject(g);
    auto* wave = world_->CreateObject("Wave")->AddComponent<ImageScale>();
    wave->scale_to = 1;
    wave->speed = 2;
    g->GetComponent<BoomItem>()->eff_test = wave->game_object;
    Frame();

    ASSERT_EQ(pool->CreateObject(engine::Vector3(0), kNoRotation), g);
    EXPECT_TRUE(wave->is_live);
    ASSERT_EQ(manager->eff_set.size(), 1u);
    EXPECT_EQ(manager->eff_set[0].Get(), wave->game_object);
    Frame(0.1f);
    EXPECT_TRUE(capture->IsEnabled());
    // Growing from nothing to 1 at 2 per second takes half a second, so one more second leaves
    // time for the wave to end and the copy to switch off.
    for (int i = 0; i < 10; ++i) Frame(0.1f); // grown to 1 at 2 per second
    EXPECT_FALSE(wave->is_live);
    EXPECT_TRUE(manager->eff_set.empty());
    EXPECT_FALSE(capture->IsEnabled());
}

TEST_F(HitEffectTest, CartridgeCasePlaysTheClipOfEachDraw) {
    struct Case { const char* tmpl; const char* child; };
    for (Case c : {Case{"AssaultCartridge", "Cartridge_case_02"}, Case{"ShotgunCartridge", "Cartridge_case_01"}}) {
        SCOPED_TRACE(c.tmpl);
        ObjectPool* pool = Pool(c.tmpl, 1, 0);
        // Records the draws the pool is about to make, then seeds again so that it repeats them.
        // This holds only while each hand-out makes exactly one such draw; a draw of 47 gives 47 %
        // 3 = 2 and expects clip "03". Seeding after the pool is built keeps its construction out
        // of the sequence.
        engine::Random::InitState(99);
        std::vector<int> draws;
        for (int i = 0; i < 30; ++i) draws.push_back(engine::Random::Range(0, 100) % 3);
        engine::Random::InitState(99);
        int seen[3] = {0, 0, 0};
        for (int expected : draws) {
            engine::GameObject* g = pool->CreateObject(engine::Vector3(0), kNoRotation);
            engine::GameObject* caseObj = g->transform->Find(c.child)->game_object;
            const char* names[] = {"01", "02", "03"};
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(AnimationUtil::IsPlayingAnimation(caseObj, names[k]), k == expected);
            ++seen[expected];
            pool->DeleteObject(g);
            for (const char* n : names) EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(caseObj, n));
        }
        // The product is above zero only if each of the three clips came up at least once; a
        // single count of 0 makes it 0.
        EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
    }
}

TEST_F(HitEffectTest, MuzzleSparksMadeInAdvanceSitAtTheMuzzle) {
    struct Case { const char* tmpl; engine::Vector3 euler; };
    for (Case c : {Case{"RifleFireSpark", {270, 0, 0}}, Case{"GatlinFireSpark", {0, 0, 0}}}) {
        SCOPED_TRACE(c.tmpl);
        engine::GameObject* muzzle = world_->CreateObject("fire_ori");
        muzzle->transform->SetPosition({1, 1.5f, 2});
        ObjectPool* pool = ObjectPool::CreatePool("FireSpark", std::string("Prefabs/Effect/") + c.tmpl, 3, 0.1f,
                                                  muzzle->transform);
        for (auto& h : pool->objects) {
            EXPECT_EQ(h->transform->LocalPosition(), engine::Vector3(0));
            EXPECT_NEAR(engine::Vec::Distance(h->transform->LocalEulerAngles(), c.euler), 0, 1e-3);
        }
        engine::GameObject* g = pool->CreateObject();
        EXPECT_NEAR(engine::Vec::Distance(g->transform->Position(), engine::Vector3(1, 1.5f, 2)), 0, 1e-5);
        // With all three out, the fourth is made on demand and keeps the template's placement.
        pool->CreateObject();
        pool->CreateObject();
        muzzle->transform->SetPosition({5, 5, 5});
        engine::GameObject* extra = pool->CreateObject();
        EXPECT_EQ(pool->objects.size(), 4u);
        EXPECT_EQ(extra->transform->Parent(), pool->transform);
        // A copy made on demand has no local turn for either template, whereas the RifleFireSpark
        // copies made in advance are turned 270 degrees about x.
        EXPECT_NEAR(engine::Vec::Distance(extra->transform->LocalEulerAngles(), engine::Vector3(0)), 0, 1e-3);
        Frame(0.05f);
        // The two frames add up to 0.11 s, just past the 0.1 s life, so all four copies are back,
        // the one made on demand included.
        Frame(0.06f);
        EXPECT_EQ(pool->CountInUse(), 0);
    }
}

TEST_F(HitEffectTest, BloodAndParticleItemsPlayWhileOutAndClearWhenBack) {
    struct Case { const char* tmpl; const char* child; };
    for (Case c : {Case{"HitBlood", "blood"}, Case{"BoomBlood", "blood_bomb"}, Case{"HitSpark", ""}}) {
        SCOPED_TRACE(c.tmpl);
        ObjectPool* pool = Pool(c.tmpl, 1, 0);
        engine::GameObject* g = pool->CreateObject(engine::Vector3(0), kNoRotation);
        engine::GameObject* holder = *c.child ? g->transform->Find(c.child)->game_object : g;
        auto* ps = holder->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->IsPlaying());
        // No frame has run since the hand-out, so the particles must already exist when
        // CreateObject returns.
        EXPECT_GT(ps->ParticleCount(), 0);
        pool->DeleteObject(g);
        // Asks for more than a stop: a system that has stopped emitting still counts as alive
        // while particles remain, so they must be cleared too.
        EXPECT_FALSE(ps->IsAlive());
    }
}

} // namespace

namespace {

TEST(ExploreEffectGrid, QuadsCoverTheViewportCellByCell) {
    engine::World world;
    auto* fx = world.CreateObject("Camera")->AddComponent<ExploreEffect>();
    const auto& grid = fx->Grid();
    ASSERT_TRUE(grid->IsValid());
    // Each cell has four corners of its own, giving 3000 vertices; corners shared between cells
    // would give only 31 * 26 = 806. Two triangles of three indices per cell make the 4500 below.
    EXPECT_EQ(grid->VertexCount(), 30 * 25 * 4);
    EXPECT_EQ(grid->Triangles().size(), 30u * 25u * 6u);
    EXPECT_EQ(grid->GetBounds().Min(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(grid->GetBounds().Max(), engine::Vector3(1, 1, 0));
    // The last cell's far corner samples the picture's far corner.
    EXPECT_EQ(grid->UV()[grid->UV().size() - 2], engine::Vector2(1, 1));
    EXPECT_EQ(fx->Grid(), grid); // built once
    // A changed size makes the next Grid call build again: 2 * 1 cells of four corners are 8
    // vertices.
    fx->screenWidth = 2, fx->screenHeight = 1;
    EXPECT_EQ(fx->Grid()->VertexCount(), 8);

    fx->material = std::make_shared<engine::Material>();
    fx->amplitude = 0.3f;
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(fx->material->GetFloat("amplitude"), 0.3f);
}

} // namespace
