// The shipped enemy templates: every kind of the enemy table has its holder and model, spawns
// without a complaint, and carries the clips, parts and bodies its code looks for.
#include <gtest/gtest.h>

#include <set>

#include "audio/ZAudioController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {
namespace {

using engine::Quaternion;

// One row of expectations, tied to the enemy table by name. A missing clip or child is reported by
// its own name, and the check then goes on to the next.
struct KindContent {
    // Must equal the enemy_name of a row in the shipped table, as that is how the test finds the
    // type to spawn.
    const char* enemy;
    std::vector<const char*> clips;
    std::vector<const char*> children;  // paths below the enemy's object
    // Decides three checks at once: whether there is an agent, whether there is a
    // ControllerNavPath and whether the rigidbody is kinematic. Only the crow's row sets it to
    // false.
    bool walks = true;                  // a navigation agent moves it
};

// Shared by the four zombie rows, so a name added here is demanded of Zombie, Zombie_E and both
// Commis kinds.
const std::vector<const char*> kZombieClips = {"Idle01", "Forward01", "Forward02", "Forward03", "Forward_speedup01",
                                               "Forward_speedup02", "Attack01", "Attack02", "Attack03", "Damage01",
                                               "Damage02", "Damage03", "Death01", "Death02", "Death03", "Death04",
                                               "weilan01", "weilan02", "TurnRound01", "Damage_OT01"};
// Only Zombie and Zombie_E are held to the full list; the Commis rows name a few parts of their
// own.
const std::vector<const char*> kZombieParts = {"Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head",
                                               "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head/blood_baotou",
                                               "Zombie_Normal_H_Head", "Zombie_Normal_H_Neck", "Zombie_Normal_H_Body",
                                               "Zombie_Broken_Normal_Head01"};
const std::vector<const char*> kNurseClips = {"Idle01", "Forward01", "Forward02", "Attack00", "Attack01", "Attack02_01",
                                              "Attack02_02", "Attack02_03", "Damage01", "Damage02", "Damage03",
                                              "Death01", "Death02", "Death03", "Death04", "Damage_OT01"};
const std::vector<const char*> kNurseParts = {
    "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head/Bip01 Jaw/Mouth02", "Zombie_Nurse_H_Head",
    "Zombie_Nurse_H_Neck", "Zombie_Nurse_H_Body", "Zombie_Nurse_H_01", "Zombie_Broken_Nurse_Head01", "venom_03"};
// Used by Boomer_E and BoomerTimer. The plain Boomer spells out its own list because it also needs
// Forward_SpeedUP01.
const std::vector<const char*> kBoomerClips = {"Show01", "Forward01", "Explode01", "Damage01", "Death01"};
// The damage clips are written in lower case here, unlike in the other lists. The names are passed
// to GetState as they stand, so the spelling should not be evened out.
const std::vector<const char*> kClownClips = {"Walk01", "Forward01", "Attack01", "Attack02", "damage01", "damage02",
                                              "damage03", "Death01", "Death02", "Death03", "Death04", "damage_OT01"};
const std::vector<const char*> kClownParts = {
    "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 Head",
    "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm",
    "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 Head/blood_baotou", "Zombie_Clown_H_Head", "Zombie_Clown_H_Neck",
    "Zombie_Clown_H_Body", "Zombie_Broken_Clown_Head01"};
const std::vector<const char*> kFatCookClips = {"Idle01", "Run01", "Attack01", "Skill01_01", "Skill01_02", "Skill01_03",
                                                "Skill02", "Skill03", "Bellow01", "Damage01", "Death01", "Show01", "Show02"};
// Both Haoke kinds must carry all of these clips, although their lists of children differ.
const std::vector<const char*> kHaokeClips = {"Idle01", "Run01", "Attack01", "Attack02_a", "Attack02_b", "Attack02_c1",
                                              "Attack03", "Attack04_a", "Attack04_b", "Attack04_c2", "Bellow01",
                                              "Damage01", "Damage02", "Death01", "Show01", "Show02"};

// Built on the first call and kept for the whole run. It needs exactly one row for each kind of
// the shipped table, so a new kind means a new row here and a change to the two counts of 19 in
// the test.
const std::vector<KindContent>& Kinds() {
    static const std::vector<KindContent> kinds = {
        {"Zombie", kZombieClips, kZombieParts},
        {"Zombie_E", kZombieClips, kZombieParts},
        {"Zombie_Commis", kZombieClips, {"Zombie_Normal_H_Head", "Zombie_Broken_Normal_Head01"}},
        {"Zombie_Commis_E", kZombieClips, {"Zombie_Normal_H_Head"}},
        {"Nurse", kNurseClips, kNurseParts},
        {"Nurse_E", kNurseClips, kNurseParts},
        {"Boomer", {"Show01", "Forward01", "Forward_SpeedUP01", "Explode01", "Damage01", "Death01"},
         {"Zombie_Self_H_Head", "Zombie_Self_H_Body", "Zombie_Self_H_Neck", "Zombie_Broken_Self_Head01"}},
        {"Boomer_E", kBoomerClips, {"Zombie_Self_H_Head"}},
        {"BoomerTimer", kBoomerClips,
         {"Zombie_Little_Cook_Head", "Zombie_Little_Cook_Body", "Zombie_Little_Cook_Head_Break", "Serving_platter"}},
        {"Crow", {"Fly01", "Attack01_01", "Attack02", "Damage01", "Death01"}, {"Root/Dummy_Head/Bone_Mouth01"}, false},
        {"Clown", kClownClips, kClownParts},
        {"Clown_E", kClownClips, kClownParts},
        {"FatCook", kFatCookClips,
         {"Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy Head00",
          "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/"
          "Bip01 R Hand/Bip01 Prop1",
          // The skirt hangs under the neck dummy, the throwing hand holds the throw effect.
          "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy Head00/Zombie_FatCook_H_Scart_Skin",
          "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 L Clavicle/Bip01 L UpperArm/Bip01 L Forearm/"
          "Bip01 L Hand/miantuan_intro_01",
          "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/"
          "Bip01 R Hand/fatcook_skill01_ring_01",
          "cg_view", "crazy_boss", "light_01", "light_04", "fatcook_skill02_04"}},
        {"Haoke_A", kHaokeClips,
         {"Dummy03/Dummy02/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Dummy_Head_P/Bip01 Neck/Bip01 L Clavicle/"
          "Bip01 L UpperArm/Bip01 L Forearm/Bip01 L Hand",
          "Dummy01", "cg_view"}},
        {"Haoke_B", kHaokeClips, {"Dummy01"}},
        {"Wrestler", {"Zombie_Wrestler_Idle01", "Zombie_Wrestler_Run01", "Zombie_Wrestler_Attack01_01", "Zombie_Wrestler_Bellow01",
                      "Zombie_Wrestler_Death01", "Zombie_Wrestler_Show01", "Zombie_Wrestler_Show02"},
         {"Dummy01", "cg_view"}},
        {"Halloween", {"Zombie_Hook_Demon_Idle01", "Zombie_Hook_Demon_Run01", "Zombie_Hook_Demon_Attack02_01",
                       "Zombie_Hook_Demon_Bellow01", "Zombie_Hook_Demon_Death01", "Zombie_Hook_Demon_Show02"},
         {"cg_view", "crazy_boss", "fatcook_houjiao"}},
        {"HalloweenSub", {"Zombie_Hook_Demon_Idle01", "Zombie_Hook_Demon_Run01", "Zombie_Hook_Demon_Attack02_02",
                          "Zombie_Hook_Demon_Death01"},
         {}},
        {"Shark", {"Zombie_Guter_Trennung_Idle01", "Zombie_Guter_Trennung_Forward01", "Zombie_Guter_Trennung_Attack02_04",
                   "Zombie_Guter_Trennung_Attack01", "Zombie_Guter_Trennung_Show02"},
         {"Dummy_All/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/"
          "Bip01 R Forearm/Bip01 R Hand/Bip01 Prop1/Zombie_Guter_Trennung_Weapon_Skin",
          "Fin", "water", "smoke_04", "smoke_02", "cg_view", "crazy_boss", "fatcook_houjiao"}},
    };
    return kinds;
}

// Adds nothing to EnemyWorld; it gives these tests a suite name of their own.
class EnemyContentTest : public EnemyWorld {};

TEST_F(EnemyContentTest, EveryKindOfTheShippedTableSpawnsFromItsTemplateWithWhatItsCodeFinds) {
    testing_support::FreshSaveDir("enemy-content");
    config->LoadEnemyConfig();
    // Both sizes are asserted before anything is spawned. With the name checks in both directions
    // further down, they tie the rows here to the rows of the table, so neither side can gain a
    // kind unnoticed.
    ASSERT_EQ(config->EnemyConfig_Set.size(), 19u);
    ASSERT_EQ(Kinds().size(), 19u);
    EnemyMap* map = scene->game_object->GetComponent<EnemyMap>(); // the driver brings its own
    if (!map) map = scene->game_object->AddComponent<EnemyMap>();
    std::vector<EnemyType> all;
    for (const auto& [type, row] : config->EnemyConfig_Set) {
        all.push_back(type);
        // Every kind gets the probe as its class name before the map is filled, so the templates
        // are all examined through the same controller.
        EnemyFactory::SetKindClassName(type, "enemies_test::ProbeEnemy");
    }
    // Opened after the table is loaded and before the map is filled, so it covers the filling and
    // every spawn, but not the loading.
    engine::LogCapture log;
    // Given all 19 types in one call, before the first enemy is created from them.
    map->ResetEnemyMapInfo(all);
    EXPECT_EQ(map->Enemy_Set.size(), 19u);

    std::set<std::string> named;
    for (const KindContent& kind : Kinds()) {
        SCOPED_TRACE(kind.enemy);
        named.insert(kind.enemy);
        // E_NONE marks a name that was not found. The assertion below then ends the whole test,
        // not just this kind, as there would be no type to spawn.
        EnemyType type = EnemyType::E_NONE;
        for (const auto& [t, row] : config->EnemyConfig_Set)
            if (row->enemy_name == kind.enemy) type = t;
        ASSERT_NE(type, EnemyType::E_NONE);
        EnemyController* e = EnemyFactory::CreateEnemyGetEnemyController(type, {0, 0, 0}, Quaternion(1, 0, 0, 0));
        ASSERT_TRUE(e);
        engine::GameObject* g = e->game_object;
        EXPECT_EQ(g->Layer(), PhysicsLayer::ENEMY);
        auto* anim = g->GetComponent<engine::Animation>();
        ASSERT_TRUE(anim);
        for (const char* clip : kind.clips) {
            // A clip must be present and also have a length, since a state of length 0 would be
            // over as soon as it started.
            const engine::AnimationState* s = anim->GetState(clip);
            EXPECT_TRUE(s && s->Length() > 0) << clip;
        }
        for (const char* path : kind.children) EXPECT_TRUE(g->transform->Find(path)) << path;
        // Every extra template the kind is given resolves.
        for (const std::string& extra : e->Accessory()) {
            // These names come from the controller, while the second loop below takes them from
            // the map under the kind's type. Both lists have to resolve.
            engine::GameObject* copy = world->Instantiate(extra);
            EXPECT_TRUE(copy) << extra;
            // Removed at once, so that the trial copies do not pile up in the world beside the
            // enemy under test.
            if (copy) world->DestroyImmediate(copy);
        }
        // These five children are required of every kind, the crow included, which is why they are
        // not repeated in the rows.
        for (const char* common : {"love_gun_buff", "shadow", "Ice_Skin", "Ice_Skin_Broken", "Ice_Body_Broken"})
            EXPECT_TRUE(g->transform->Find(common)) << common;
        auto* agent = g->GetComponent<engine::NavMeshAgent>();
        // Compared in both directions: a walking kind without an agent fails, and so does a crow
        // that has one.
        EXPECT_EQ(agent != nullptr, kind.walks);
        EXPECT_EQ(g->GetComponent<ControllerNavPath>() != nullptr, kind.walks);
        if (agent) {
            EXPECT_LT(agent->stopping_distance, 1.0f);
            // With automatic traversal off the agent does not cross off-mesh links on its own,
            // which leaves the crossing to the enemy's code.
            EXPECT_FALSE(agent->auto_traverse_off_mesh_link);
        }
        auto* body = g->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(body);
        // A body moved by an agent is kinematic so that physics does not push it at the same time.
        // The crow has no agent and keeps a free body.
        EXPECT_EQ(body->IsKinematic(), kind.walks);
        EXPECT_TRUE(g->GetComponent<engine::Collider>());
        EXPECT_TRUE(g->GetComponent<EnemyAnimationEvent>());
        EXPECT_TRUE(g->GetComponent<ZAudioController>()) << "its hit sounds need a sound-event player";
        // The kind's extra templates (its break effects and the like) resolve.
        for (const std::string& extra : map->AccessoryOf(type)) {
            engine::GameObject* copy = world->Instantiate(extra);
            EXPECT_TRUE(copy) << extra;
            if (copy) world->Destroy(copy);
        }
        // Lets the new enemy live through one frame before its ice is checked. The enemies are not
        // destroyed between rows, so by the last one all 19 are in the world and whatever they log
        // is captured too.
        Frame();
        // The ice children start hidden.
        EXPECT_FALSE(g->transform->Find("Ice_Skin")->game_object->ActiveSelf());
    }
    // The reverse of the lookup above: each name in the table must have been visited. Two rows
    // here with the same name would keep the count at 19 but leave another kind out, and this line
    // would name it.
    for (const auto& [type, row] : config->EnemyConfig_Set) EXPECT_TRUE(named.count(row->enemy_name)) << row->enemy_name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // The two counts only say how many complaints there were; this loop puts the text of each one
    // into the test's output.
    for (const auto& line : log.Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

} // namespace
} // namespace enemies_test
