// The weapon factory's type tables for the local player and the replicas, and the weapons it
// cannot build: logged, none answered, no copy left behind.
#include "weapons/WeaponFactory.h"

#include <gtest/gtest.h>

#include "audio/EffectScripts.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/model/Model.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "player/WeaponController.h"
#include "weapons/WeaponTypes.h"

namespace {
// One weapon type with the answer wanted from each of the factory's two tables: true where it must
// add a controller to the object, false where it must return null and leave the object as it was.
struct Row { WeaponType type; bool local; bool replica; };
// Saw, Baseball, Pistol, Mines, Flame, Medicine and Shield have a local class but no replica. The
// last row casts a bare number into the enum, so both tables are also asked for a type given as 42
// and must refuse it like NoGun.
const Row kRows[] = {
    {WeaponType::NoGun, false, false},        {WeaponType::AssaultRifle, true, true},
    {WeaponType::ShotGun, true, true},        {WeaponType::RocketLauncher, true, true},
    {WeaponType::MachineGun, false, false},   {WeaponType::Laser, true, true},
    {WeaponType::PGM, true, true},            {WeaponType::Gatling, true, true},
    {WeaponType::Saw, true, false},           {WeaponType::Baseball, true, false},
    {WeaponType::M32, true, true},            {WeaponType::NurseSaliva, false, false},
    {WeaponType::Sword, false, false},        {WeaponType::Pistol, true, false},
    {WeaponType::Mines, true, false},         {WeaponType::Flame, true, false},
    {WeaponType::Medicine, true, false},      {WeaponType::Shield, true, false},
    {WeaponType::IonCannon, true, true},      {WeaponType::IceGun, true, true},
    {WeaponType::Gun_Count, false, false},    {static_cast<WeaponType>(42), false, false},
};
} // namespace

TEST(WeaponFactoryTest, EachTableAddsAWeaponOnlyForTheTypesItHasAClassFor) {
    // The launcher is added to a bare object without a Projectile_RPG child, so its complaint is
    // announced here and does not count as a failure.
    testing_support::ExpectLogError logged_error("weapon:RocketLauncher can't find Projectile_RPG!");
    RegisterWeaponTypes();
    engine::World world;
    for (const Row& r : kRows) {
        for (bool coop : {false, true}) {
            // A new object for each type and table, so that the component lookup below can find
            // only what this one call added.
            engine::GameObject* obj = world.CreateObject("Model");
            WeaponController* w = coop ? WeaponFactory::AddCoopControllerWithType(r.type, obj)
                                       : WeaponFactory::AddControllerWithType(r.type, obj);
            const bool expected = coop ? r.replica : r.local;
            EXPECT_EQ(w != nullptr, expected) << static_cast<int>(r.type) << (coop ? " replica" : " local");
            // The return value alone would miss a refused type that still left a component on the
            // object.
            EXPECT_EQ(obj->GetComponent<WeaponController>() != nullptr, expected) << static_cast<int>(r.type);
            const std::string name = coop ? WeaponFactory::GetCoopWeaponTypeControllerName(r.type)
                                          : WeaponFactory::GetWeaponTypeControllerName(r.type);
            // A type without a class does not get an empty name: each table falls back to the name
            // of its own base class.
            if (!expected) EXPECT_EQ(name, coop ? "WeaponCoopController" : "WeaponController");
            else EXPECT_NE(name.find("Controller"), std::string::npos);
        }
    }
    // The class name is compared letter for letter, so its spelling here has to stay equal to the
    // factory's.
    EXPECT_EQ(WeaponFactory::GetWeaponTypeControllerName(WeaponType::Saw), "ChaisawController");
    EXPECT_EQ(WeaponFactory::GetCoopWeaponTypeControllerName(WeaponType::IceGun), "IceGunCoopController");
}

TEST(WeaponFactoryTest, AWeaponThatCannotBeBuiltIsLoggedAndLeavesNothing) {
    testing_support::ExpectLogError logged_error("WeaponFactory: no profile record for weapon Unknown");
    testing_support::ExpectLogError logged_error_2("WeaponFactory: weapon Sword of type");
    // A missing template gives two error lines, this one and the next, and only the second carries
    // the factory's prefix.
    testing_support::ExpectLogError logged_error_3("no template at Prefabs/Weapon/NoSuchRifle");
    testing_support::ExpectLogError logged_error_4("WeaponFactory: no template Prefabs/Weapon/NoSuchRifle");
    RegisterWeaponTypes();
    engine::World world;
    // CreateWeapon and CreateWeaponCoop take only a name, so the world holding the profile has to
    // be the current one before they are called.
    world.MakeCurrent();
    auto* profile = world.CreateObject("GameData")->AddComponent<GameData>();
    // Sword has a record, but its type is false in both columns of kRows, so it gets past the
    // profile lookup and fails for want of a class.
    auto sword = std::make_unique<WeaponData>();
    sword->weapon_name = "Sword";
    sword->weapon_type = WeaponType::Sword;
    profile->WeaponData_Set.Set("Sword", std::move(sword));
    // NoSuchRifle has a record and a type that both tables know, so only its template is missing.
    auto rifle = std::make_unique<WeaponData>();
    rifle->weapon_name = "NoSuchRifle";
    rifle->weapon_type = WeaponType::AssaultRifle;
    profile->WeaponData_Set.Set("NoSuchRifle", std::move(rifle));
    // Counted after the profile object exists, so an object left behind by a failed build shows up
    // as a higher count.
    const size_t objects = world.ObjectCount();
    struct Case { std::string name; const char* why; };
    for (const Case& c : {Case{"Unknown", "no profile record"}, Case{"Sword", "has no"},
                          Case{"NoSuchRifle", "no template"}}) {
        for (bool coop : {false, true}) {
            // A new capture for each call, so an error logged for the local weapon cannot satisfy
            // the check for the replica.
            engine::LogCapture log;
            WeaponController* w = coop ? WeaponFactory::CreateWeaponCoop(c.name) : WeaponFactory::CreateWeapon(c.name);
            EXPECT_EQ(w, nullptr) << c.name;
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why)) << c.name;
            EXPECT_EQ(world.ObjectCount(), objects) << c.name;
        }
    }
}

TEST(WeaponFactoryTest, OneNameTwiceGivesTwoWeaponsSharingTheRecordAndTheEffectList) {
    testing_support::FreshSaveDir("weapon-factory");
    engine::BuildSettings::Override("platform", "editor");
    engine::RegisterRenderTypes();
    engine::RegisterModelTypes();
    engine::RegisterPhysicsTypes();
    RegisterEffectScriptTypes();
    RegisterWeaponTypes();
    {
        // The block ends the world, and the weapons in it, before the platform override is cleared
        // below.
        engine::World world;
        world.MakeCurrent();
        auto* config = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
        config->Init();
        auto* profile = world.CreateObject("GameData")->AddComponent<GameData>();
        // The default record is made from the MP5 row of the weapon table, so the config has to be
        // initialised first.
        profile->WeaponData_Set.Set("MP5", WeaponData::CreateDefault(*config->WeaponConfig_Set.Find("MP5")));
        WeaponData* record = profile->WeaponData_Set.Find("MP5")->get();

        const size_t before = world.ObjectCount();
        WeaponController* a = WeaponFactory::CreateWeapon("MP5");
        ASSERT_NE(a, nullptr);
        // Only the model is left (its object and the nodes below it): the reference copy is gone.
        EXPECT_EQ(world.ObjectCount(), before + a->game_object->GetComponentsInChildren<engine::Transform>(true).size());
        WeaponController* b = WeaponFactory::CreateWeapon("MP5");
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_NE(a->game_object, b->game_object);
        EXPECT_EQ(a->weapon_data, record);
        EXPECT_EQ(b->weapon_data, record);
        ASSERT_TRUE(a->Accessory);
        // Comparing the pointers proves one shared list; two equal copies would fail here.
        EXPECT_EQ(a->Accessory.get(), b->Accessory.get());
        EXPECT_EQ(a->Accessory->size(), 4u);
        EXPECT_EQ(a->GetWeaponType(), WeaponType::AssaultRifle);
        EXPECT_EQ(a->ori_pos, engine::Vector3(0));
        EXPECT_EQ(record->clip_bullet_count, record->clip_capacity); // bound: the clip filled
        EXPECT_NE(a->transform->Find("fire_ori"), nullptr);
    }
    engine::BuildSettings::ClearOverrides();
}
