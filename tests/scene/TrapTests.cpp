// Rail triggers and ambush traps: who a rail holds and when it lets go; a trap set off by the
// player, its day-level budget spent in waves inside its area, the doors dropping to 0 and rising
// to 4 once its last enemy is gone; traps inert in coop and escort kinds, and the ends of a trap
// without a wave list or with waves that spend nothing.
#include <memory>

#include "data/GameData.h"
#include "enemies/navigation/EnemyRailController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "scene/objects/SceneTrapController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {
namespace {

using engine::Vector3;

// Contacts are made by calling the rail's trigger handler directly, so a test decides exactly who
// enters, when, and how often.
class RailTest : public EnemyWorld {
protected:
    // The collider is needed by Enter, which dereferences it. The railable flag is set before the
    // frame runs, so the enemy already has it on its first update.
    ProbeEnemy* Enemy(bool railable, const Vector3& at = {0, 0, 0}) {
        ProbeEnemy* e = MakeProbe(at, false);
        e->game_object->SetLayer(PhysicsLayer::ENEMY);
        e->game_object->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 2, 0.8f});
        e->is_rail_enable = railable;
        Frame();
        return e;
    }
    void Enter(EnemyRailController* rail, ProbeEnemy* e) { rail->OnTriggerEnter(*e->GetComponent<engine::Collider>()); }
    EnemyRailController* Rail() {
        engine::GameObject* g = world->CreateObject("Rail");
        g->SetLayer(PhysicsLayer::ENEMY_RAIL);
        return g->AddComponent<EnemyRailController>();
    }
};

// Walks one rail through its whole cycle: unarmed, armed, holding, losing a dead enemy, released.
// The order matters, since the first enemy has to enter before StartRail to show that arming does
// not look back at earlier contacts.
TEST_F(RailTest, AnArmedRailHoldsOnlyRailableEnemiesThatEnterAndReleasesThemToIdle) {
    EnemyRailController* rail = Rail();
    ProbeEnemy* early = Enemy(true);
    Enter(rail, early); // entered before the door dropped
    EXPECT_FALSE(early->IsRail());
    rail->StartRail();
    EXPECT_FALSE(early->IsRail()) << "arming holds nobody already inside";

    ProbeEnemy* zombie = Enemy(true);
    ProbeEnemy* other_kind = Enemy(false);
    ProbeEnemy* dies = Enemy(true);
    Enter(rail, zombie);
    Enter(rail, zombie); // a second contact changes nothing
    Enter(rail, other_kind);
    Enter(rail, dies);
    EXPECT_TRUE(zombie->IsRail());
    EXPECT_EQ(zombie->CurrentStateType(), EnemyStateType::Rail);
    EXPECT_EQ(zombie->cur_rail, rail);
    EXPECT_FALSE(other_kind->IsRail());
    // Four contacts since arming leave two entries, the zombie and the one about to die: the
    // repeated contact adds no duplicate and the enemy that is not railable is refused.
    ASSERT_EQ(rail->rail_enemys.size(), 2u);

    // One point more than the current health, so a single hit is sure to kill whatever the
    // configured health is.
    dies->OnHit(dies->enemy_data.cur_hp + 1, nullptr, nullptr, {}, {0, 1, 0});
    ASSERT_EQ(rail->rail_enemys.size(), 1u) << "the dead leave the list";
    EXPECT_EQ(dies->cur_rail, nullptr);

    Frame();
    EXPECT_EQ(zombie->CurrentStateType(), EnemyStateType::Rail) << "held while the door is down";
    rail->ReleaseRailEnemys();
    EXPECT_FALSE(rail->rail_triger);
    EXPECT_TRUE(rail->rail_enemys.empty());
    EXPECT_FALSE(zombie->IsRail());
    EXPECT_EQ(zombie->cur_rail, nullptr);
    EXPECT_EQ(zombie->CurrentStateType(), EnemyStateType::Idle);
    EXPECT_EQ(dies->CurrentStateType(), EnemyStateType::Dead) << "the dead are not touched by the release";
    // A release with nobody held only disarms.
    rail->StartRail();
    // Also shows that releasing an empty list is allowed and still clears the armed flag.
    rail->ReleaseRailEnemys();
    EXPECT_FALSE(rail->rail_triger);
}

// Builds a small arena with two doors and a trap between them. A test fills the wave table first,
// then calls Trap, then PlayerWalksIn, and steps frames to watch the budget, the trapped enemies
// and the doors.
class TrapTest : public EnemyWorld {
protected:
    // The base set-up has to come first, because the scene and config used below come from it.
    void SetUp() override {
        EnemyWorld::SetUp();
        testing_support::FreshSaveDir("trap");
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        config->LoadEnemyConfig();
        // The row is copied, changed and put back as a new object, so the row that was loaded is
        // not edited in place.
        auto row = std::make_shared<EnemyConfig>(**config->EnemyConfig_Set.Find(EnemyType::E_ZOMBIE));
        // The cost of one zombie against the trap's budget; the spawn counts expected in the tests
        // depend on this 2.
        row->missionWeight = 2;
        config->EnemyConfig_Set.Set(EnemyType::E_ZOMBIE, row);
        auto* map = scene->game_object->GetComponent<EnemyMap>();
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({EnemyType::E_ZOMBIE});
        UseArena();
        profile = GameData::Instance();
        profile->day_level = 1;
        // Emptied so that the only wave keys a test sees are the ones it adds through Waves.
        config->EnemyWaveInfo_Normal_Set = {};
    }
    // A wave table of one key holding one wave of these lines.
    void Waves(int key, std::vector<std::pair<EnemyType, int>> lines) {
        auto list = std::make_shared<EnemyWaveInfoList>();
        std::vector<EnemySpawnInfo> spawn;
        for (auto [type, count] : lines) {
            EnemySpawnInfo line;
            line.EType(type);
            line.Count(count);
            spawn.push_back(line);
        }
        std::vector<EnemyWaveInfo> waves = {EnemyWaveInfo{spawn}};
        list->wave_info_list = waves;
        config->EnemyWaveInfo_Normal_Set.Set(key, list);
    }
    // The railing starts at local height 4, which is the open position; 0 is shut. The rail is
    // handed over before any frame runs, so the door has it when it starts.
    SceneDoorController* Door(const char* name, const Vector3& at) {
        engine::GameObject* g = world->CreateObject(name);
        g->transform->SetPosition(at);
        engine::GameObject* railing = world->CreateObject("railing");
        railing->transform->SetParent(g->transform, false);
        railing->transform->SetLocalPosition({0, 4, 0});
        engine::GameObject* rail_obj = world->CreateObject("Rail");
        rail_obj->transform->SetParent(g->transform, false);
        auto* door = g->AddComponent<SceneDoorController>();
        door->enemy_rail = rail_obj->AddComponent<EnemyRailController>();
        return door;
    }
    SceneTrapController* Trap() {
        enter = Door("Door_Enter", {0, 0, -4});
        exit = Door("Door_Exit", {0, 0, 4});
        engine::GameObject* g = world->CreateObject("Trap01");
        g->SetLayer(PhysicsLayer::TRAP_TRIGER);
        // Position and scale together give the spawn area the first test checks: x from -7 to -1
        // (-4 plus or minus half of 6) and z from -8 to -4 (-6 plus or minus half of 4).
        g->transform->SetPosition({-4, 0, -6});
        g->transform->SetLocalScale({6, 2, 4});
        auto* trap = g->AddComponent<SceneTrapController>();
        trap->Enter_door = enter->game_object;
        trap->Exit_door = exit->game_object;
        Frame(); // doors and trap start
        return trap;
    }
    // The player object stays at the origin, outside the area; its layer and the direct handler
    // call are what count as walking in. Each call makes a new player.
    void PlayerWalksIn(SceneTrapController* trap) {
        engine::GameObject* p = world->CreateObject("Player");
        p->SetLayer(PhysicsLayer::PLAYER);
        trap->OnTriggerEnter(*p->AddComponent<engine::BoxCollider>());
    }
    // Reads trap_door, which Door does not assign, so call it only after Trap has run its frame.
    static float Height(SceneDoorController* d) { return d->trap_door->transform->LocalPosition().y; }

    GameData* profile = nullptr;
    // Null until Trap runs, and replaced by each call, so in a loop they mean the newest pair of
    // doors.
    SceneDoorController *enter = nullptr, *exit = nullptr;
};

// The wave offers ten zombies but the budget stops it sooner: 7 - 2 = 5, then 3, then 1, and the
// last point still buys a fourth.
TEST_F(TrapTest, DayOneBudgetOfSevenSpawnsAWeightTwoKindFourTimesASecondApartThenTheDoorsOpen) {
    Waves(1, {{EnemyType::E_ZOMBIE, 10}});
    SceneTrapController* trap = Trap();
    Run(0.2f);
    EXPECT_FLOAT_EQ(trap->mission_life, 7);
    // Anything but the player, and then a second contact, do nothing.
    engine::GameObject* stranger = world->CreateObject("Stranger");
    stranger->SetLayer(PhysicsLayer::ENEMY);
    trap->OnTriggerEnter(*stranger->AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(trap->is_trigered);

    PlayerWalksIn(trap);
    EXPECT_TRUE(trap->is_trigered && trap->is_traping);
    EXPECT_TRUE(enter->enemy_rail->rail_triger) << "a dropping door arms its rail";
    const double shut = engine::Time::ScaledTime();
    std::vector<double> spawned;
    // At 30 frames a second this covers 12 seconds, well past the fourth spawn, due about 7
    // seconds after the doors start to drop. Nobody is killed in the loop, so the set only grows
    // and its size can serve as the spawn count.
    for (int i = 0; i < 30 * 12; ++i) {
        Frame();
        while (spawned.size() < trap->enemy_trap_set.size()) spawned.push_back(engine::Time::ScaledTime() - shut);
        // The 46th frame is about 1.5 seconds in, just after the 4 / 3 seconds the drop may take
        // and before the first enemy appears.
        if (i == 45) {
            EXPECT_FLOAT_EQ(Height(enter), 0) << "shut within 4 / 3 s";
            EXPECT_FLOAT_EQ(Height(exit), 0);
            EXPECT_EQ(enter->trap_door->transform->LocalPosition(), Vector3(0));
        }
    }
    ASSERT_EQ(spawned.size(), 4u) << "7, 5, 3, 1, then -1 ends";
    EXPECT_NEAR(spawned[0], 4, 0.1);
    for (size_t i = 1; i < spawned.size(); ++i) EXPECT_NEAR(spawned[i] - spawned[i - 1], 1, 0.1);
    // The overspent point is not kept: the budget reads 0 at the end, not -1.
    EXPECT_FLOAT_EQ(trap->mission_life, 0);
    // Every trapped enemy rose inside the trap's area.
    for (const auto& h : trap->enemy_trap_set) {
        const Vector3 p = h->transform->Position();
        EXPECT_LE(std::abs(p.x + 4), 3);
        EXPECT_LE(std::abs(p.z + 6), 2);
        EXPECT_TRUE(h->is_traped);
        EXPECT_EQ(h->trap_controller, trap);
    }
    EXPECT_TRUE(trap->is_traping) << "shut while its enemies live";

    // The last one gone: within half a second the doors rise to 4 and stop there.
    for (const auto& h : std::vector<engine::Handle<EnemyController>>(trap->enemy_trap_set))
        h->OnHit(h->enemy_data.cur_hp + 1, nullptr, nullptr, {}, {0, 1, 0});
    Run(0.6f);
    EXPECT_TRUE(trap->enemy_trap_set.empty()) << "removed a frame after death";
    EXPECT_FALSE(trap->is_traping);
    EXPECT_FALSE(enter->enemy_rail->rail_triger) << "a rising door releases its rail";
    // Time enough for the rise to finish, and to show that the railing does not travel past 4.
    Run(2);
    EXPECT_EQ(enter->trap_door->transform->LocalPosition(), Vector3(0, 4, 0));
    EXPECT_EQ(exit->trap_door->transform->LocalPosition(), Vector3(0, 4, 0));
    EXPECT_EQ(enter->door_state, SceneDoorController::DoorState::None);
}

// The contact is still recorded in each case, but no trap starts. A wave list is present
// throughout, so the lack of enemies comes from the play type or mission kind and not from an
// empty table.
TEST_F(TrapTest, TrapsStayInertInCoopAndInTheEscortAndResourceKinds) {
    struct Case { const char* what; GamePlayType play; MissionType kind; };
    const Case cases[] = {
        {"coop", GamePlayType::Coop, MissionType::Cleaner},
        {"escort", GamePlayType::Normal, MissionType::Npc_Convoy},
        {"resources", GamePlayType::Normal, MissionType::Npc_Resources},
    };
    Waves(1, {{EnemyType::E_ZOMBIE, 10}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->cur_game_type = c.play;
        profile->cur_quest_info = std::make_shared<QuestInfo>();
        profile->cur_quest_info->mission_type = c.kind;
        SceneTrapController* trap = Trap();
        PlayerWalksIn(trap);
        // Longer than the 4 seconds after which a working trap sends its first enemy.
        Run(6);
        EXPECT_TRUE(trap->is_trigered);
        EXPECT_FALSE(trap->is_traping);
        EXPECT_TRUE(trap->enemy_trap_set.empty());
        EXPECT_FLOAT_EQ(Height(enter), 4) << "the doors stay as placed";
    }
    // The profile is reached through a shared instance, so the play type is put back for whatever
    // uses it next.
    profile->cur_game_type = GamePlayType::Normal;
}

// The risk covered here is a player locked in for good: each case must end the trap by itself,
// whether or not an enemy ever appeared.
TEST_F(TrapTest, WithoutAListOrWithWavesThatSpendNothingTheTrapEndsAndTheDoorsRise) {
    struct Case { const char* what; int key; std::vector<std::pair<EnemyType, int>> lines; size_t spawned; };
    const Case cases[] = {
        {"no wave list at all", -1, {}, 0},
        {"crows only: they cost nothing", 5, {{EnemyType::E_CROW, 3}}, 0},
        {"above the last key, that key's waves", 0, {{EnemyType::E_ZOMBIE, 1}, {EnemyType::E_CROW, 2}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config->EnemyWaveInfo_Normal_Set = {};
        // Key -1 leaves the table empty. Key 0 lies below the profile's day level of 1, which
        // gives the case above the last key.
        if (c.key >= 0) Waves(c.key, c.lines);
        SceneTrapController* trap = Trap();
        PlayerWalksIn(trap);
        size_t most = 0;
        // The cap of 900 frames, 30 seconds, makes a trap that does not end fail the check below
        // instead of looping forever.
        for (int i = 0; i < 30 * 30 && trap->is_traping; ++i) {
            Frame();
            // Measured before the kills, so an enemy that appeared in this frame is counted.
            most = std::max(most, trap->enemy_trap_set.size());
            // Loops over a copy, because a death may change the set. Handles that are gone,
            // enemies without a state yet and those already dead are skipped.
            for (const auto& h : std::vector<engine::Handle<EnemyController>>(trap->enemy_trap_set))
                if (h && h->Enemy_State() && !h->IsDead()) h->OnHit(h->enemy_data.cur_hp + 1, nullptr, nullptr, {}, {0, 1, 0});
        }
        EXPECT_FALSE(trap->is_traping) << "the player is let out";
        // The budget has to be used up even where no enemy was there to spend it.
        EXPECT_LE(trap->mission_life, 0);
        EXPECT_LE(most, 1u);
        Run(2);
        EXPECT_FLOAT_EQ(Height(enter), 4);
    }
}

} // namespace
} // namespace enemies_test
