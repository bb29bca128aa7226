// Target choice: the search by priority among players, friendly characters and (for a converted
// enemy) hostile enemies; the hatred switch; destroyed targets and hated actors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/PlayerController.h"
#include "scene/NPCController.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace enemies_test {
namespace {

using engine::Vector3;
using Priority = EnemyAttackPriority;

// Fixture with builders for the candidates a search can meet. AddPlayer and AddNpc write into the
// scene's tables by hand, and nothing here takes those entries out again, so a test that destroys
// such an object must also erase its entry. MakeActor writes to no table: its actors come into
// play only through hatred or a direct assignment.
class EnemyTargetTest : public EnemyWorld {
protected:
    // A player registered under its own room user, dead when asked.
    PlayerController* AddPlayer(const Vector3& at, int user_id, bool dead = false) {
        engine::GameObject* g = world->CreateObject("Player" + std::to_string(user_id));
        g->transform->SetPosition(at);
        auto* p = g->AddComponent<PlayerController>();
        Frame();
        // The frame above may already have entered the player under some other key. Entries are
        // matched by value because that key is not known here, so the player ends up in the table
        // once, under its own user. erase returns the next iterator, which keeps the loop valid.
        for (auto it = scene->Player_Set.begin(); it != scene->Player_Set.end();)
            it = it->second == p ? scene->Player_Set.erase(it) : std::next(it);
        p->znet_user = ZNetUser(user_id, "user" + std::to_string(user_id));
        scene->Player_Set[p->znet_user] = p;
        if (dead) p->SetFireState(p->DEAD_STATE);
        return p;
    }
    NPCController* AddNpc(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("Npc");
        g->transform->SetPosition(at);
        auto* n = g->AddComponent<NPCController>();
        scene->NPC_Set[scene->NPCIndex()] = n;
        return n;
    }
    ObjectController* MakeActor(const Vector3& at, ObjectController::ControllerType kind) {
        engine::GameObject* g = world->CreateObject("Actor");
        g->transform->SetPosition(at);
        auto* c = g->AddComponent<ObjectController>();
        c->controller_type = kind;
        return c;
    }
};

TEST_F(EnemyTargetTest, TheSearchTakesTheNearestByPriority) {
    struct Place {
        Vector3 at;
        bool dead = false;
    };
    struct Case {
        const char* name;
        Priority priority;
        bool converted;
        std::vector<Place> players;
        std::vector<Vector3> npcs, enemies;
        // The digit is a zero-based index into the case's own list and is read from the last
        // character alone, so a group can hold at most ten.
        std::string expected;  // "player1", "npc0", "enemy1" or "none"
    };
    // Most rows place a tempting wrong choice nearer than the right one. In the second, player0
    // stands 2 away but is dead, so player1 at 6 is expected.
    const Case cases[] = {
        {"the nearest player", Priority::Player, false, {{{5, 0, 0}}, {{0, 0, 3}}}, {}, {}, "player1"},
        {"a dead player is skipped", Priority::Player, false, {{{0, 0, 2}, true}, {{6, 0, 0}}}, {}, {}, "player1"},
        {"a player before a nearer friendly character", Priority::Player, false, {{{8, 0, 0}}}, {{1, 0, 0}}, {},
         "player0"},
        {"no living player: the nearest friendly character", Priority::Player, false, {{{1, 0, 0}, true}},
         {{0, 0, 6}, {4, 0, 0}}, {}, "npc1"},
        {"a hostage taker goes for the friendly character", Priority::Hostage, false, {{{1, 0, 0}}}, {{0, 0, 9}}, {},
         "npc0"},
        {"a hostage taker without one takes the nearest living player", Priority::Hostage, false,
         {{{0, 0, 2}, true}, {{7, 0, 0}}, {{4, 0, 0}}}, {}, {}, "player2"},
        {"a converted enemy hunts the hostile enemies", Priority::Player, true, {{{1, 0, 0}}}, {{0, 0, 1}},
         {{6, 0, 0}, {0, 0, 3}}, "enemy1"},
        {"a converted enemy with no hostile left keeps none", Priority::Player, true, {{{1, 0, 0}}}, {}, {}, "none"},
        {"equally near: the first in the table", Priority::Player, false, {{{3, 0, 0}}, {{-3, 0, 0}}}, {}, {},
         "player0"},
        {"nothing within reach", Priority::Player, false, {{{10000, 0, 0}}}, {}, {}, "none"},
        {"nobody at all", Priority::Hostage, false, {}, {}, {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::GameObject*> made;
        std::vector<ObjectController*> players, npcs, enemies;
        int user = 1;
        // User ids start at 1 while the expected names count from 0, so "player0" is user 1.
        for (const Place& p : c.players) players.push_back(AddPlayer(p.at, user++, p.dead));
        for (const Vector3& at : c.npcs) npcs.push_back(AddNpc(at));
        for (const Vector3& at : c.enemies) enemies.push_back(MakeProbe(at, false));
        ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
        // Priority and conversion must be set before the frame below, since the search in that
        // frame reads them.
        e->enemy_data.attack_priority = c.priority;
        e->is_enchant = c.converted;
        Frame();  // a new enemy searches at its first state choice

        ObjectController* expected = nullptr;
        const std::string& x = c.expected;
        if (x != "none") {
            // The prefix picks the list and the last digit the entry: "npc1" gives npcs.at(1). A
            // wrong index throws instead of passing unnoticed.
            const auto& group = x.rfind("player", 0) == 0 ? players : x.rfind("npc", 0) == 0 ? npcs : enemies;
            expected = group.at(static_cast<size_t>(x.back() - '0'));
        }
        EXPECT_EQ(e->target_player.Get(), expected);
        EXPECT_EQ(e->CurrentStateType(), expected ? EnemyStateType::Catching : EnemyStateType::Idle);

        // All cases share one world, so candidates left over from one would be found by the next.
        // The closing frame lets the destruction take effect.
        for (auto* group : {&players, &npcs, &enemies})
            for (ObjectController* o : *group) world->Destroy(o->game_object);
        world->Destroy(e->game_object);
        scene->Player_Set.clear();
        scene->NPC_Set.clear();
        Frame();
    }
}

TEST_F(EnemyTargetTest, HatredDisplacesTheTargetOnlyWhenStrictlyGreater) {
    struct Case {
        const char* name;
        float target_hate, other_hate;
        bool switches;
    };
    const Case cases[] = {
        {"more hated", 10, 10.5f, true},
        {"equally hated", 10, 10, false},
        {"less hated", 10, 9, false},
    };
    UseArena();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both actors stand about 1.41 from the probe, so distance favours neither, and the 0.1
        // attack range keeps both out of reach.
        ProbeEnemy* e = MakeProbe({-5, 0, 5}, true, 0.1f);
        ObjectController* target = MakeActor({-6, 0, 6}, ObjectController::ControllerType::Player);
        ObjectController* other = MakeActor({-4, 0, 6}, ObjectController::ControllerType::GuardianForce);
        Frame();
        // Assigned directly, the target is not handed to the navigation component. Its target
        // therefore stays null unless the hatred check itself switches, which is what the second
        // expectation relies on.
        e->target_player = target;
        e->AddHateTarget(target, c.target_hate);
        e->AddHateTarget(other, c.other_hate);
        // Puts the last check far enough in the past for the next frame to check again.
        e->check_target_time = -10;
        Frame();
        EXPECT_EQ(e->target_player.Get(), c.switches ? other : target);
        EXPECT_EQ(e->nav_pather->target.Get(), c.switches ? other->transform : nullptr);
        for (engine::GameObject* g : {e->game_object, target->game_object, other->game_object}) world->Destroy(g);
        Frame();
    }
}

TEST_F(EnemyTargetTest, ADestroyedTargetOrHatedActorIsNeverChosenAgain) {
    UseArena();
    // From here the near player is 2 away and the far one about 6.7, so the first search must
    // settle on the near one.
    ProbeEnemy* e = MakeProbe({-5, 0, 0}, true, 0.1f);
    PlayerController* near_player = AddPlayer({-5, 0, 2}, 1);
    PlayerController* far_player = AddPlayer({-2, 0, -6}, 2);
    ObjectController* guardian = MakeActor({-4, 0, 0}, ObjectController::ControllerType::GuardianForce);
    Frame();
    ASSERT_EQ(e->target_player.Get(), near_player);
    // Being chosen by the search already gave the player a hatred of 1, so the guardian's 1000
    // would win easily if it were still alive.
    ASSERT_FLOAT_EQ(e->hate_set[near_player], 1);
    e->AddHateTarget(guardian, 1000);

    // The hated guardian goes without telling anyone: its entry stays but counts for nothing.
    world->Destroy(guardian->game_object);
    Frame();
    e->check_target_time = -10;
    Frame();
    EXPECT_EQ(e->target_player.Get(), near_player);
    // The two entries are the near player and the destroyed guardian.
    EXPECT_EQ(e->hate_set.size(), 2u);

    // The target itself goes: the next check searches anew and finds the other player.
    scene->Player_Set.erase(near_player->znet_user);
    // Destroyed only after the erase above has read its znet_user as the key.
    world->Destroy(near_player->game_object);
    Frame();
    // The reference reads as null once the object is gone, even before a new check is due.
    EXPECT_EQ(e->target_player.Get(), nullptr);
    e->check_target_time = -10;
    Frame();
    EXPECT_EQ(e->target_player.Get(), far_player);
    // Unlike a direct assignment, the search also passes its choice on to navigation.
    EXPECT_EQ(e->nav_pather->target.Get(), far_player->transform);
}

} // namespace
} // namespace enemies_test
