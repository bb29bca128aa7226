// Every pool the mission makes and every effect template a weapon pools resolves: the pool
// object, the templates, the item class each carries and the children, clips and lights the
// items look up.
#include "tests/weapons/WeaponsTestSupport.h"

#include "audio/AnimationUtil.h"
#include "audio/GameAudioBehaviours.h"
#include "engine/core/Resources.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "weapons/FireLineScript.h"
#include "weapons/HitEffectItems.h"
#include "weapons/MissionEffectPools.h"

using namespace weapons_test;

namespace {

class EffectContentTest : public WorldTest {};

// Instantiates the template alone, before any pool is set up from it, so whatever it carries by
// itself would show here.
TEST_F(EffectContentTest, ThePoolTemplateCarriesOnlyThePool) {
    engine::LogCapture log;
    engine::GameObject* g = world_->Instantiate(ObjectPool::kTemplatePath);
    ASSERT_NE(g, nullptr);
    // The exact count makes the test fail as soon as another component is put on the template; the
    // lookup after it then shows that the second one is the pool.
    ASSERT_EQ(g->Components().size(), 2u); // its transform and the pool
    EXPECT_NE(g->GetComponent<ObjectPool>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

// Builds the mission's pools once, checks each against a row of the table, then looks inside the
// first copy of each for the handles its item must have filled. The log is captured from before
// the pools are made, so a complaint during creation fails the test too.
TEST_F(EffectContentTest, MissionPoolsResolveWithTheirItems) {
    engine::LogCapture log;
    MissionEffectPools pools;
    pools.Create();
    struct Case { const char* pool; int init_num; float life; const engine::TypeInfo& item; };
    const Case cases[] = {
        {"FireLinePool", 5, 1, FireLineItem::StaticType()},
        {"HitBloodPool", 5, 0.6f, HitBloodItem::StaticType()},
        {"BoomBloodPool", 1, 1.5f, BoomBloodItem::StaticType()},
        {"AssaultCartridgePool", 3, 1, AssaultCartridgeItem::StaticType()},
        {"ShotgunCartridgePool", 2, 1, ShotgunCartridgeItem::StaticType()},
        {"HpAddRingPool", 1, 3, HpAddItem::StaticType()},
        {"BoomLPool", 1, 3, BoomItem::StaticType()},
        {"BoomMPool", 3, 3, BoomItem::StaticType()},
        {"BoomSPool", 3, 3, BoomItem::StaticType()},
        {"BoomIonPool", 3, 3, BoomItem::StaticType()},
        {"AddItemPool", 2, 1, ParticleItem::StaticType()},
        {"ComboGetPool1", 1, 2, ParticleItem::StaticType()},
        {"ComboGetPool2", 1, 2, ParticleItem::StaticType()},
        {"ComboGetPool3", 1, 2, ParticleItem::StaticType()},
    };
    // Together with the lookup by name below, equal counts mean that a pool added to the mission
    // without a row here fails the test. As an ASSERT it ends the test before the loop.
    ASSERT_EQ(MissionEffectPools::Entries().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        ObjectPool* pool = pools.Find(c.pool);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->game_object->name, c.pool);
        EXPECT_EQ(pool->transform->Position(), engine::Vector3(0));
        EXPECT_EQ(pool->life, c.life);
        // Counted before the hand-out below, so this is the stock made up front, such as 5 copies
        // for FireLinePool.
        ASSERT_EQ(pool->objects.size(), static_cast<size_t>(c.init_num));
        engine::GameObject* g = pool->CreateObject(engine::Vector3(1, 0, 1), engine::Quaternion(1, 0, 0, 0));
        auto* item = g->GetComponent<PoolItem>();
        ASSERT_NE(item, nullptr);
        // The lookup goes through the base class, so it would accept an item of another kind.
        // Comparing the addresses of the type records pins the exact class.
        EXPECT_EQ(&item->GetType(), &c.item);
    }
    // What the items look up on their copies.
    auto first = [&](const char* pool) { return pools.Find(pool)->objects[0].Get(); };
    // Taking element 0 is sound because each row asks for at least one copy and a wrong count has
    // already ended the test.
    EXPECT_TRUE(first("HitBloodPool")->GetComponent<HitBloodItem>()->blood.IsAlive());
    // Blood is heard as well as seen.
    EXPECT_TRUE(first("HitBloodPool")->GetComponent<HitBloodItem>()->effect_audio.IsAlive());
    // The sound is named by a string on the component, so a wrong name would compile; this checks
    // that it leads to a resource.
    EXPECT_TRUE(engine::Resources::Locate("SoundEvent/" +
                                          first("HitBloodPool")->GetComponent<EffectAudioBehaviour>()->m_AudioName).has_value());
    EXPECT_TRUE(first("BoomBloodPool")->GetComponent<BoomBloodItem>()->blood.IsAlive());
    for (const char* p : {"AssaultCartridgePool", "ShotgunCartridgePool"}) {
        // Both cartridge items are reached through their common base, which holds the handle to
        // the animated child.
        engine::GameObject* cartridge = first(p)->GetComponent<CartridgeItemBase>()->cartridge.Get();
        ASSERT_NE(cartridge, nullptr) << p;
        for (const char* clip : {"01", "02", "03"}) {
            auto* state = cartridge->GetComponent<engine::Animation>()->GetState(clip);
            ASSERT_NE(state, nullptr) << p << " " << clip;
            // A clip that resolves but is empty would pass the null check; the length catches it.
            EXPECT_GT(state->Length(), 0.3f);
            EXPECT_EQ(state->wrap_mode, engine::WrapMode::Once);
        }
    }
    engine::GameObject* line = first("FireLinePool");
    EXPECT_TRUE(line->GetComponent<FireLineItem>()->fire_line.IsAlive());
    EXPECT_NE(line->GetComponent<FireLineItem>()->trail_obj->GetComponent<engine::TrailRenderer>(), nullptr);
    EXPECT_GT(line->GetComponent<FireLineScript>()->speed, 0);
    EXPECT_FALSE(line->GetComponent<FireLineScript>()->is_destroy);
    for (const char* p : {"BoomLPool", "BoomMPool", "BoomSPool", "BoomIonPool"}) {
        engine::GameObject* boom = first(p);
        EXPECT_TRUE(boom->GetComponent<BoomItem>()->boom.IsAlive()) << p;
        EXPECT_NE(boom->GetComponent<BoomFireLight>(), nullptr) << p;
        // The light must sit on the same object as the script checked above, not on a child.
        EXPECT_NE(boom->GetComponent<engine::Light>(), nullptr) << p;
    }
    for (const char* p : {"AddItemPool", "ComboGetPool1", "ComboGetPool2", "ComboGetPool3"})
        EXPECT_TRUE(first(p)->GetComponent<ParticleItem>()->particle.IsAlive()) << p;
    // Ten frames of 0.05 come to 0.5, short of the smallest life in the table, 0.6 for
    // HitBloodPool. The log is read only afterwards, so complaints from running items count as
    // well.
    for (int i = 0; i < 10; ++i) Frame(0.05f); // the hand-outs play out: sounds, particles, lights
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
    // Reports each captured line as its own failure, so the output shows the message and not just
    // a count.
    for (auto& line_ : log.Lines()) ADD_FAILURE() << line_.text;
}

// These templates are instantiated directly, without a pool, and no frame is run: the test covers
// loading and the components on the root.
TEST_F(EffectContentTest, WeaponEffectTemplatesResolve) {
    engine::LogCapture log;
    struct Case { const char* path; const engine::TypeInfo& item; };
    const Case cases[] = {
        {"Prefabs/Effect/RifleFireSpark", RifleSparkItem::StaticType()},
        {"Prefabs/Effect/GatlinFireSpark", SunmachineSparkItem::StaticType()},
        {"Prefabs/Effect/HitSpark", ParticleItem::StaticType()},
        {"Prefabs/Effect/HitMetal", ParticleItem::StaticType()},
        {"Prefabs/Effect/HitWood", ParticleItem::StaticType()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* g = world_->Instantiate(c.path);
        ASSERT_NE(g, nullptr);
        // Must stop the test here, as the next line dereferences the same lookup.
        ASSERT_NE(g->GetComponent<PoolItem>(), nullptr);
        EXPECT_EQ(&g->GetComponent<PoolItem>()->GetType(), &c.item);
        EXPECT_NE(g->GetComponent<engine::ParticleSystem>(), nullptr);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

} // namespace
