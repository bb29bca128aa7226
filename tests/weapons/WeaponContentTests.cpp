// Every row of the shipped weapon table resolves to its stored template, whose model carries the
// named points, parts, clips and colliders the weapon kinds look up, and whose effect list holds,
// position by position, the effects and projectiles the kinds take from it.
#include "tests/weapons/WeaponsTestSupport.h"

#include <map>
#include <set>

#include "audio/GameAudioBehaviours.h"
#include "data/GameConfig.h"
#include "engine/anim/Animation.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestSupport.h"
#include "weapons/ProjectileController.h"

using namespace weapons_test;

namespace {

using engine::GameObject;

// What the kind of a weapon looks up on its model.
struct Kind {
    std::vector<std::string> children; // paths below the model
    std::vector<std::string> shown; // the objects GunOn and GunOff switch ("" the model itself)
    std::map<std::string, int> clips; // the model's own clips and their wrap modes
    bool turned = false; // mounted turned 90 degrees about x
    bool collider = false, trigger = false;
    // Per Accessory position: the component the entry's root (or its child) must carry.
    struct Entry {
        std::string holds, child;
    };
    std::vector<Entry> accessory;
};

const Kind::Entry kSparks[] = {{"ParticleItem", ""}, {"ParticleItem", ""}, {"ParticleItem", ""}};

Kind Gun(std::vector<std::string> children, std::vector<Kind::Entry> accessory) {
    Kind k;
    k.children = std::move(children);
    k.shown = {""};
    k.accessory = std::move(accessory);
    return k;
}

std::map<WeaponType, Kind> Kinds() {
    std::map<WeaponType, Kind> k;
    k[WeaponType::AssaultRifle] =
        Gun({"fire_ori", "bullet_eff_ori"}, {{"RifleSparkItem", ""}, kSparks[0], kSparks[1], kSparks[2]});
    k[WeaponType::ShotGun] =
        Gun({"fire_ori", "bullet_eff_ori"}, {{"ParticleSystem", ""}, {"ParticleItem", ""}, {"ParticleSystem", ""}});
    k[WeaponType::Pistol] =
        Gun({"fire_ori"}, {{"ParticleSystem", "PistolRifleSpark"}, kSparks[0], kSparks[1], kSparks[2]});
    Kind& gatling = k[WeaponType::Gatling] = Gun({"Root/Rotate/fire_ori", "Rifle_Gatlin"},
                                                 {{"SunmachineSparkItem", ""}, kSparks[0], kSparks[1], kSparks[2]});
    gatling.shown = {"Rifle_Gatlin"};
    gatling.clips = {{"Attack01_a", 8}, {"Attack01_b", 2}, {"Attack01_c", 8}};
    gatling.turned = true;
    k[WeaponType::Laser] = Gun({"fire_ori"}, {{"Collider", "effect_lasergun_mod"}});
    Kind& ice = k[WeaponType::IceGun] =
        Gun({"fire_ori", "Weapon_CryoGun_01", "Weapon_CryoGun_02"}, {{"EffectAudioBehaviour", ""}});
    ice.shown = {"Weapon_CryoGun_01", "Weapon_CryoGun_02"};
    ice.turned = true;
    k[WeaponType::Flame] = Gun({"fire_ori"}, {});
    Kind& saw = k[WeaponType::Saw] = Gun({"ChainsawBlood", "Saw_Root", "Saw_Root/Electric_saw_Large"}, {});
    saw.shown = {"Saw_Root/Electric_saw_Large"};
    saw.clips = {{"cycle", 2}};
    saw.turned = true;
    // A solid saw would stop the player's own capsule that carries it.
    saw.collider = saw.trigger = true;
    Kind& bat = k[WeaponType::Baseball] = Gun({}, {});
    bat.collider = bat.trigger = true;
    k[WeaponType::Shield] = Gun({}, {});
    k[WeaponType::Medicine] = Gun({}, {{"MedicineProjectile", ""}});
    Kind& rpg = k[WeaponType::RocketLauncher] =
        Gun({"fire_ori", "Projectile_RPG"}, {{"RPGProjectile", ""}, {"ParticleSystem", ""}, {"ParticleSystem", ""}});
    rpg.shown = {"", "Projectile_RPG"};
    k[WeaponType::M32] = Gun({"fire_ori"}, {{"M32Projectile", ""}, {"ParticleSystem", ""}});
    Kind& ion = k[WeaponType::IonCannon] =
        Gun({"fire_ori", "Weapon_IonCannon_01", "Weapon_IonCannon_02", "Weapon_IonCannon_03"},
            {{"IonProjectile", ""}, {"ParticleSystem", ""}});
    ion.shown = {"Weapon_IonCannon_01", "Weapon_IonCannon_02", "Weapon_IonCannon_03"};
    ion.turned = true;
    // The lock sight (3) is only kept by the teammate's replica; the coop missile (4) is its
    // launch.
    k[WeaponType::PGM] = Gun({"fire_ori"}, {{"PGMProjectile", ""}, {"ParticleSystem", ""}, {"ParticleSystem", ""},
                                            {"Transform", ""}, {"PGMCoopProjectile", ""}});
    Kind& mines = k[WeaponType::Mines] = Gun({"Weapon_Mine"}, {{"MineProjectile", ""}});
    mines.shown = {"Weapon_Mine"};
    mines.clips = {{"Attack01", 1}};
    return k;
}

bool Carries(GameObject* g, const std::string& type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    if (!g || !info) return false;
    for (const auto& c : g->Components())
        if (c->GetType().IsA(*info)) return true;
    return false;
}

class WeaponContentTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        testing_support::FreshSaveDir("weapon-content");
        engine::BuildSettings::Override("platform", "editor"); // the shipped tables only
        config = world_->CreateObject("GameConfig")->AddComponent<GameConfig>();
        config->Init();
        ASSERT_TRUE(config->Load_finished);
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::BuildSettings::ClearOverrides();
    }
    GameConfig* config = nullptr;
};

TEST_F(WeaponContentTest, EveryWeaponOfTheTableHasItsTemplateModelAndEffects) {
    const auto kinds = Kinds();
    ASSERT_EQ(config->WeaponConfig_Set.size(), 23u);
    for (const auto& [name, row] : config->WeaponConfig_Set) {
        SCOPED_TRACE(name);
        auto kind_it = kinds.find(row->wType);
        ASSERT_NE(kind_it, kinds.end()) << "a weapon type no kind uses: " << static_cast<int>(row->wType);
        Kind kind = kind_it->second;
        if (name == "Winchester1200") { // the one shotgun that shows a part of its model
            kind.children.push_back("W1200");
            kind.shown = {"W1200"};
        }
        engine::LogCapture log;

        GameObject* reference = world_->Instantiate("Prefabs/Weapon/" + name);
        ASSERT_NE(reference, nullptr);
        auto* ref = reference->GetComponent<SingleTemplateReference>();
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->Instance, "Prefabs/Weapon/Model/" + name);
        GameObject* model = world_->Instantiate(ref->Instance);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Layer(), 9);
        EXPECT_EQ(model->transform->Position(), engine::Vector3(0)); // no offset from the hand bone

        for (const std::string& child : kind.children) EXPECT_NE(model->transform->Find(child), nullptr) << child;
        for (const std::string& part : kind.shown) {
            engine::Transform* t = part.empty() ? model->transform : model->transform->Find(part);
            ASSERT_NE(t, nullptr) << part;
            EXPECT_NE(t->game_object->GetComponent<engine::Renderer>(), nullptr)
                << "nothing to show on '" << part << "'";
        }
        // A part nobody switches would stay in sight while another weapon is in hand.
        for (engine::Renderer* r : model->GetComponentsInChildren<engine::Renderer>(true)) {
            bool switched = false;
            for (const std::string& part : kind.shown)
                switched = switched || r->transform == (part.empty() ? model->transform : model->transform->Find(part));
            EXPECT_TRUE(switched) << r->game_object->name << " is drawn but never hidden";
        }
        auto* anim = model->GetComponent<engine::Animation>();
        for (const auto& [clip, wrap] : kind.clips) {
            ASSERT_NE(anim, nullptr) << clip;
            engine::AnimationState* state = anim->GetState(clip);
            ASSERT_NE(state, nullptr) << clip;
            EXPECT_GT(state->Length(), 0.1f) << clip;
            EXPECT_EQ(static_cast<int>(state->wrap_mode), wrap) << clip;
        }
        auto* collider = model->GetComponent<engine::Collider>();
        EXPECT_EQ(collider != nullptr, kind.collider);
        if (collider) {
            EXPECT_EQ(collider->IsTrigger(), kind.trigger);
        }

        // The muzzle (or the far end) points along the forearm once mounted: the bone's -y.
        if (engine::Transform* muzzle = model->transform->Find(kind.children.empty() ? "" : kind.children[0])) {
            engine::Vector3 p = model->transform->InverseTransformPoint(muzzle->Position());
            if (kind.turned) p = glm::angleAxis(glm::radians(90.0f), engine::Vector3(1, 0, 0)) * p;
            if (muzzle != model->transform && kind.children[0].find("fire_ori") != std::string::npos) {
                EXPECT_LT(p.y, -0.25f) << kind.children[0] << " does not point along the arm";
            }
        }

        ASSERT_EQ(ref->Accessory.size(), kind.accessory.size());
        for (size_t i = 0; i < kind.accessory.size(); ++i) {
            const Kind::Entry& e = kind.accessory[i];
            const std::string& path = ref->Accessory[i];
            SCOPED_TRACE(path);
            const engine::TypeInfo* type = engine::TypeRegistry::Find(e.holds);
            if (!type) {
                // A projectile whose class another kind brings: the template names it and can be hit.
                std::string text;
                ASSERT_TRUE(engine::Files::ReadAllText(engine::Resources::Locate(path).value_or(""), text));
                const auto doc = nlohmann::json::parse(text);
                std::set<std::string> types;
                for (const auto& c : doc["root"]["components"]) types.insert(c["type"].get<std::string>());
                EXPECT_TRUE(types.count(e.holds)) << "names no " << e.holds;
                EXPECT_TRUE(types.count("SphereCollider") || types.count("BoxCollider") ||
                            types.count("CapsuleCollider"));
                continue;
            }
            GameObject* effect = world_->Instantiate(path);
            ASSERT_NE(effect, nullptr);
            GameObject* holder = e.child.empty()   ? effect
                : effect->transform->Find(e.child) ? effect->transform->Find(e.child)->game_object
                                                   : nullptr;
            ASSERT_NE(holder, nullptr) << e.child;
            EXPECT_TRUE(Carries(holder, e.holds)) << "no " << e.holds;
            if (e.holds == "Transform") continue; // a template that only has to exist
            if (type->IsA(ProjectileController::StaticType())) {
                // A projectile is met through its collider.
                EXPECT_TRUE(Carries(holder, "Collider"));
            } else if (e.holds != "Collider") {
                EXPECT_TRUE(Carries(holder, "ParticleSystem"));
            } else {
                // The beam is drawn along its root's forward, one unit per 0.25 of its y scale,
                // starting hidden.
                EXPECT_FALSE(effect->ActiveSelf());
                auto* beam = holder->GetComponent<engine::MeshFilter>();
                ASSERT_TRUE(beam && beam->mesh);
                EXPECT_NEAR(beam->mesh->GetBounds().Min().y, 0, 1e-4f); // from its foot
                EXPECT_NEAR(beam->mesh->GetBounds().Max().y, 4, 1e-4f);
                holder->transform->SetLocalScale({1, 0.25f, 1});
                const engine::Vector3 tip = holder->transform->TransformPoint({0, 4, 0});
                EXPECT_NEAR(glm::distance(tip, engine::Vector3(0, 0, 1)), 0, 1e-4f);
            }
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
        for (const auto& line : log.Lines())
            if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
    }
}

} // namespace
