// The boomers from their shipped templates and table rows: what the set-up finds, the run by
// draw, the burst's reach (strictly inside the range, in plain line, the other side only, the
// full damage), its timing against hits and kills, the body gone without loot or a kill, and the
// timed boomer's count through freezes and cut-scenes.
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "audio/ObjectPool.h"
#include "enemies/BoomerController.h"
#include "enemies/BoomerTimerController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/avatars/GuardianForceController.h"
#include "scene/NPCController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/enemies/HitWeapons.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {

// The boomer whose random draws come from the test: clip_draws is queued before its set-up to
// choose the run, break_draws before a kill to choose what breaks. SetUp puts it behind both kinds
// in kBoomerKinds.
class ScriptedBoomer : public ScriptedDraws<BoomerController> {
    ENGINE_COMPONENT(ScriptedBoomer, BoomerController)
};

// Entered in the players' table by the test under a key of its own, not by its own start.
class BlastPlayer : public HitLog<PlayerController> {
    ENGINE_COMPONENT(BlastPlayer, PlayerController)
public:
    void Start() override {}
};
// Like BlastPlayer it keeps the hits it takes in `hits`. No Start is replaced here, and the tests
// enter it in NPC_Set themselves.
class BlastNpc : public HitLog<NPCController> {
    ENGINE_COMPONENT(BlastNpc, NPCController)
};
class BlastGuardian : public HitLog<GuardianForceController> {
    ENGINE_COMPONENT(BlastGuardian, GuardianForceController)
};
// Plays hostile enemy, boss or converted enemy alike: the table the test enters it in, is_enchant
// and SetBoss decide which side it stands on.
class BlastEnemy : public HitLog<ProbeEnemy> {
    ENGINE_COMPONENT(BlastEnemy, ProbeEnemy)
};

} // namespace enemies_test

ENGINE_DEFINE_COMPONENT(enemies_test::ScriptedBoomer) {}
ENGINE_DEFINE_COMPONENT(enemies_test::BlastPlayer) {}
ENGINE_DEFINE_COMPONENT(enemies_test::BlastNpc) {}
ENGINE_DEFINE_COMPONENT(enemies_test::BlastGuardian) {}
ENGINE_DEFINE_COMPONENT(enemies_test::BlastEnemy) {}

namespace enemies_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// The two kinds that share BoomerController. The timed boomer is left out because it has a class
// of its own and makes no run draw.
constexpr EnemyType kBoomerKinds[] = {EnemyType::E_BOOMER, EnemyType::E_BOOMER_E};
constexpr float kFrame = 1.0f / 30;
// The shipped explosion clip is 1.2 s long; the burst comes at 95 % of it.
constexpr float kBurstDelay = 1.2f * 0.95f;

// True only when the object exists, carries a renderer itself, that renderer is enabled and no
// parent is switched off. A null object or one without a renderer counts as not shown.
bool Shown(const engine::Handle<engine::GameObject>& g) {
    auto* r = g ? g->GetComponent<engine::Renderer>() : nullptr;
    return r && r->IsEnabled() && g->ActiveInHierarchy();
}

// The enemy test world plus the weapons that hit. A test spawns through the factory, places
// candidates by hand, then either calls CheckHit for the burst alone or StartBurst and runs frames
// to go through the clip.
class BoomerTest : public EnemyWorld, protected HitWeapons {
protected:
    // The base comes first because scene, config and world are used right after it. The tests
    // compare with the spawned enemy's own damage, loot and speed rather than with fixed numbers,
    // so these standards can change as long as the results stay above zero.
    void SetUp() override {
        EnemyWorld::SetUp();
        (void)ScriptedBoomer::StaticType();
        (void)BlastPlayer::StaticType();
        (void)BlastNpc::StaticType();
        (void)BlastGuardian::StaticType();
        (void)BlastEnemy::StaticType();
        testing_support::FreshSaveDir("boomer");
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        scene->enemy_standard_reward = 10;
        config->LoadEnemyConfig();
        map = scene->game_object->GetComponent<EnemyMap>();
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({EnemyType::E_BOOMER, EnemyType::E_BOOMER_E, EnemyType::E_BOOMER_TIMER});
        // Without this the factory would not give a ScriptedBoomer, and the cast in Spawn and
        // SpawnWalking would fail. The timed boomer keeps its own class.
        for (EnemyType t : kBoomerKinds) EnemyFactory::SetKindClassName(t, ScriptedBoomer::StaticType().name);
        MakeHitWeapons(*world);
        // Hangs under the ice gun, so it has to follow MakeHitWeapons.
        world->CreateObject("fire_ori")->transform->SetParent(ice->transform);
        // Starts with no players at all: a boomer has only the targets a test adds, and the keys
        // Player() derives from the table's size begin at 1.
        scene->Player_Set.clear();
    }
    // The reverse of SetUp: the weapons were made in the world, so they are let go before the base
    // takes it down.
    void TearDown() override {
        ReleaseHitWeapons();
        EnemyWorld::TearDown();
    }

    // Spawned from the kind's template through the factory; set up at the next frame.
    EnemyController* SpawnKind(EnemyType type, const Vector3& at = {0, 0, 0}) {
        // The quaternion is the identity, w first, so the enemy looks along +z. The tests that
        // speak of ahead, behind or turning count on that.
        EnemyController* e = EnemyFactory::CreateEnemyGetEnemyController(type, at, Quaternion(1, 0, 0, 0));
        if (e) Frame();
        return e;
    }
    // Spawns a scripted boomer and leaves it in its Show, one frame old. A null return has already
    // been recorded as a failure, but the test goes on, so callers still have to check it.
    ScriptedBoomer* Spawn(EnemyType type = EnemyType::E_BOOMER, std::deque<int> clip_draws = {}, const Vector3& at = {0, 0, 0}) {
        auto* b = dynamic_cast<ScriptedBoomer*>(EnemyFactory::CreateEnemyGetEnemyController(type, at, Quaternion(1, 0, 0, 0)));
        if (!b) {
            ADD_FAILURE() << "no boomer for type " << int(type);
            return nullptr;
        }
        // Has to come between creation and the first frame: the set-up in that frame takes the
        // draw that chooses the run clip, and a queue filled later would be too late for it.
        b->clip_draws = std::move(clip_draws);
        Frame();
        return b;
    }
    // Out of its Show.
    template <class T = ScriptedBoomer>
    T* SpawnWalking(EnemyType type = EnemyType::E_BOOMER, const Vector3& at = {0, 0, 0}) {
        // T must fit the type: BoomerTimerController goes with E_BOOMER_TIMER, the default with
        // the two plain kinds. A mismatch gives null and a recorded failure.
        T* b = dynamic_cast<T*>(SpawnKind(type, at));
        if (!b) {
            ADD_FAILURE() << "no boomer for type " << int(type);
            return nullptr;
        }
        Run(1.6f);
        return b;
    }
    // Returns after the set-up frame, still in its Show, so a test that counts the life time has
    // one frame to add to its own.
    BoomerTimerController* SpawnTimer(const Vector3& at = {0, 0, 0}) {
        auto* t = dynamic_cast<BoomerTimerController*>(SpawnKind(EnemyType::E_BOOMER_TIMER, at));
        if (!t) ADD_FAILURE() << "the timed boomer's type gave another class";
        return t;
    }

    // A body for the burst to find: a standing capsule with its feet at `at`, 1.8 high and centred
    // 0.9 up. It is entered in no table here; the burst passes it by until the test puts it in
    // one.
    template <class T>
    T* Candidate(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("Candidate");
        g->transform->SetPosition(at);
        auto* c = g->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
        c->SetCenter({0, 0.9f, 0});
        // Only enemies need animation clips. They are added before the component, so they are
        // already there when it is created.
        if constexpr (std::is_base_of_v<EnemyController, T>) AddClips(g);
        return g->AddComponent<T>();
    }
    // The key is the table's size plus one, so the first player gets 1 and the second 2. Clear the
    // whole table between cases: with 1 and 2 entered and only 1 erased, the next key would be 2
    // again and could replace a live entry.
    BlastPlayer* Player(const Vector3& at) {
        auto* p = Candidate<BlastPlayer>(at);
        scene->Player_Set[ZNetUser(int(scene->Player_Set.size()) + 1, "p")] = p;
        return p;
    }
    // Into its explosion clip against `target`, as reaching attack range does.
    template <class T>
    void StartBurst(T* b, ObjectController* target) {
        // The target goes in first so that it is known when the state is entered. SetState starts
        // the explosion clip at once, without the walk or the range check that would normally lead
        // there.
        b->target_player = target;
        b->SetState(b->SHOOT_STATE);
    }
    // `center` is the middle of the box and `size` its full extent, so a wall of height 3 centred
    // at y 1 reaches from -0.5 to 2.5.
    void Wall(const Vector3& center, const Vector3& size, int layer = PhysicsLayer::WALL) {
        engine::GameObject* g = world->CreateObject("Wall");
        g->SetLayer(layer);
        g->transform->SetPosition(center);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
    }

    EnemyMap* map = nullptr;
};

// In each row the accessories are ordered body first, then head. The timed boomer has only the
// body one, so its head template must stay empty, and a null neck means the part must not be
// found. The zeros for life_time and speed_up only fill columns the class does not have and are
// not compared.
TEST_F(BoomerTest, SetUpReadsItsRowFindsItsPartsAndResolvesItsBurstTemplates) {
    struct Case {
        EnemyType type;
        float explode_range, speed_up, life_time;
        std::vector<std::string> accessories;
        const char *head, *body, *broken_head, *neck;
    } cases[] = {
        {EnemyType::E_BOOMER, 4, 1.8f, 0,
         {"Prefabs/Effect/Zombie_Self_Broken_Body", "Prefabs/Effect/Zombie_Self_Broken_Head"}, "Zombie_Self_H_Head",
         "Zombie_Self_H_Body", "Zombie_Broken_Self_Head01", "Zombie_Self_H_Neck"},
        {EnemyType::E_BOOMER_E, 5, 2, 0,
         {"Prefabs/Effect/Zombie_Self_Broken_Body", "Prefabs/Effect/Zombie_Self_Broken_Head"}, "Zombie_Self_H_Head",
         "Zombie_Self_H_Body", "Zombie_Broken_Self_Head01", "Zombie_Self_H_Neck"},
        {EnemyType::E_BOOMER_TIMER, 4, 0, 6, {"Prefabs/Effect/Zombie_Little_Cook_Broken_Body"}, "Zombie_Little_Cook_Head",
         "Zombie_Little_Cook_Body", "Zombie_Little_Cook_Head_Break", nullptr},
    };
    // The factory's own table gives each type its class: the FatCook's summons need no more.
    for (EnemyType t : kBoomerKinds) EnemyFactory::SetKindClassName(t, "");
    // Opened before the first spawn, so it also catches what the set-up frames log.
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        EnemyController* e = SpawnKind(c.type);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->CurrentStateType(), EnemyStateType::Show);
        EXPECT_EQ(e->ANI_IDLE, "Forward01");
        EXPECT_EQ(e->ANI_ATTACK, "Explode01");
        EXPECT_EQ(e->ANI_SHOW, "Show01");
        EXPECT_EQ(e->ANI_DEAD, "Death01");
        EXPECT_EQ(e->Accessory(), c.accessories);
        EXPECT_EQ(e->body_eff_template, c.accessories[0]);
        EXPECT_EQ(e->head_broken_eff_template, c.accessories.size() > 1 ? c.accessories[1] : "");
        ASSERT_TRUE(e->head_ori && e->body_ori && e->head_broken);
        EXPECT_EQ(e->head_ori->name, c.head);
        EXPECT_EQ(e->body_ori->name, c.body);
        EXPECT_EQ(e->head_broken->name, c.broken_head);
        EXPECT_TRUE(Shown(e->head_ori));
        EXPECT_TRUE(Shown(e->body_ori));
        // The broken head, and the neck where there is one, are found but stay switched off: they
        // are for the death, while the whole head and body are on show.
        EXPECT_FALSE(e->head_broken->ActiveSelf());
        if (c.neck) {
            ASSERT_TRUE(e->neck_ori);
            EXPECT_EQ(e->neck_ori->name, c.neck);
            EXPECT_FALSE(e->neck_ori->ActiveSelf());
        } else {
            EXPECT_FALSE(e->neck_ori);
        }
        if (auto* b = dynamic_cast<BoomerController*>(e)) {
            EXPECT_FLOAT_EQ(b->explodeRange, c.explode_range);
            EXPECT_FLOAT_EQ(b->speed_up_ratio, c.speed_up);
        } else if (auto* t = dynamic_cast<BoomerTimerController*>(e)) {
            EXPECT_FLOAT_EQ(t->explodeRange, c.explode_range);
            EXPECT_FLOAT_EQ(t->life_time, c.life_time);
            ASSERT_TRUE(t->platter);
            EXPECT_EQ(t->platter->name, "Serving_platter");
            EXPECT_TRUE(Shown(t->platter));
        } else {
            ADD_FAILURE() << "type " << int(c.type) << " gave neither boomer class";
        }
        // The burst templates load with the clips the breaks play.
        for (size_t i = 0; i < c.accessories.size(); ++i) {
            // Instantiated by the same path the enemy keeps as its template, so a wrong path or a
            // prefab without its clips fails here and not in the middle of a burst. The body
            // effect needs one clip, the head effect two.
            engine::GameObject* eff = world->Instantiate(c.accessories[i]);
            ASSERT_TRUE(eff) << c.accessories[i];
            auto* anim = eff->GetComponent<engine::Animation>();
            ASSERT_TRUE(anim) << c.accessories[i];
            const std::vector<const char*> clips = i == 0 ? std::vector<const char*>{"Zombie_Broken_Body01"}
                                                          : std::vector<const char*>{"Zombie_Broken_Head02_01", "Zombie_Broken_Head02_02"};
            for (const char* clip : clips) EXPECT_TRUE(anim->GetState(clip)) << c.accessories[i] << " " << clip;
            EXPECT_FALSE(eff->GetComponentsInChildren<engine::Renderer>(true).empty());
            world->Destroy(eff);
        }
        world->Destroy(e->game_object);
        Frame();
    }
    // Read after all three kinds have been spawned: a single line above Info fails the test and is
    // printed, which also covers parts no check above names.
    for (const auto& line : log.Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;

    // Every mission kind sees the rise from the ground, the tutorial too.
    scene->mission_day_type = MissionDayType::Tutorial;
    EnemyController* in_tutorial = SpawnKind(EnemyType::E_BOOMER);
    ASSERT_TRUE(in_tutorial);
    EXPECT_EQ(in_tutorial->CurrentStateType(), EnemyStateType::Show);
}

// Logged on purpose here: each missing part and row value, once per kind.
TEST_F(BoomerTest, MissingPartsAndRowValuesAreLoggedAndTheDefaultsStay) {
    const char* const logged[] = {"head_ori not found!", "body_ori not founded!", "neck_ori not founded!",
                                  "head_broken not founded!", "Serving_platter not founded!",
                                  "BoomerController: no speedUpRatio", "BoomerController: no explodeRange",
                                  "BoomerTimerController: no LifeTime", "BoomerTimerController: no explodeRange"};
    std::vector<std::unique_ptr<testing_support::ExpectLogError>> expected;
    // The expectations must stand before the components start, or the lines logged in the first
    // frame would not be counted.
    for (const char* text : logged) expected.push_back(std::make_unique<testing_support::ExpectLogError>(text));
    // An object with clips and nothing else: no head, body or neck to find and no enemy type set,
    // so the set-up has to fall back on the defaults.
    engine::GameObject* g = world->CreateObject("BareBoomer");
    AddClips(g);
    auto* b = g->AddComponent<BoomerController>();
    engine::GameObject* h = world->CreateObject("BareTimer");
    AddClips(h);
    auto* t = h->AddComponent<BoomerTimerController>();
    Frame();
    // At least once and not exactly once, because both classes look for a head and a body and may
    // log the same text.
    for (const auto& e : expected) EXPECT_GE(e->Count(), 1);
    // A ratio of 1 leaves the run at plain move speed, and a range of 0 can hold nobody since the
    // reach is strict: the player 0.5 away is not closer than 0. The life time falls back to 5,
    // not to the row's 6.
    EXPECT_FLOAT_EQ(b->speed_up_ratio, 1);
    EXPECT_FLOAT_EQ(b->explodeRange, 0);
    EXPECT_FLOAT_EQ(t->life_time, 5);
    EXPECT_FLOAT_EQ(t->explodeRange, 0);
    EXPECT_EQ(b->CurrentStateType(), EnemyStateType::Show);
    EXPECT_EQ(t->CurrentStateType(), EnemyStateType::Show);
    // Without a range the burst hurts nobody, and the boomer still goes.
    BlastPlayer* p = Player({0.5f, 0, 0});
    Run(1.2f);
    // Called directly, so the burst is tested without its clip. Exploded must be set even though
    // nobody was hurt.
    b->CheckHit();
    EXPECT_TRUE(b->Exploded());
    EXPECT_TRUE(p->hits.empty());
}

// An odd draw runs the speed-up clip at move speed x the row's ratio, an even one walks.
TEST_F(BoomerTest, RunChoiceFollowsTheDrawAndTheTimedBoomerAlwaysWalks) {
    UseArena();
    // The draws cover both ends, 0 and 99, and their neighbours, so a choice made by a threshold
    // instead of by odd and even would fail on 1 or on 98.
    struct Case {
        int r;
        bool fast;
    } cases[] = {{0, false}, {1, true}, {2, false}, {98, false}, {99, true}};
    for (EnemyType type : kBoomerKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " draw " << c.r);
            ScriptedBoomer* b = Spawn(type, {c.r}, {-6, 0, -6});
            ASSERT_TRUE(b && b->nav_pather);
            // move_speed must stay the unscaled row value, as the expected speed is worked out
            // from it: a draw of 1 gives 1.8 times it for E_BOOMER and 2 times for E_BOOMER_E, a
            // draw of 2 gives it as it is.
            const float plain = b->enemy_data.move_speed;
            ASSERT_GT(plain, 0);
            EXPECT_EQ(b->ANI_RUN, c.fast ? "Forward_SpeedUP01" : "Forward01");
            const float expected = c.fast ? plain * b->speed_up_ratio : plain;
            EXPECT_FLOAT_EQ(b->nav_pather->GetSpeed(), expected);
            // The agent is what moves the body, so the speed has to arrive there too and not only
            // in the path controller.
            EXPECT_FLOAT_EQ(b->GetComponent<engine::NavMeshAgent>()->speed, expected);
            world->Destroy(b->game_object);
        }
    }
    BoomerTimerController* t = SpawnTimer({-6, 0, -6});
    ASSERT_TRUE(t && t->nav_pather);
    EXPECT_EQ(t->ANI_RUN, "Forward01");
    EXPECT_FLOAT_EQ(t->nav_pather->GetSpeed(), t->enemy_data.move_speed);
}

// Reach: the centroids strictly closer than the range, any direction, the full damage; every
// table of the players' side, never a hostile enemy.
TEST_F(BoomerTest, BurstHurtsEveryoneOfTheOtherSideStrictlyInsideItsRange) {
    ScriptedBoomer* b = SpawnWalking();
    ASSERT_TRUE(b);
    // The spots below are laid out for a range of 4 and mean nothing if the row changes, hence the
    // assert.
    ASSERT_FLOAT_EQ(b->explodeRange, 4);
    struct Spot {
        const char* who;
        ObjectController* c;
        bool hit;
    };
    // On the ground the diagonals decide by length: 2.8 and 2.8 give 3.96, inside 4, while 2.9 and
    // 2.9 give 4.10, outside. The spots at exactly 4 must be spared because the comparison is
    // strict, and the one above shows that height counts as well.
    std::vector<Spot> spots = {
        {"player just inside, ahead", Player({0, 0, 3.99f}), true},
        {"player just inside, behind", Player({0, 0, -3.99f}), true},
        {"player exactly at the range", Player({4, 0, 0}), false},
        {"player exactly at the range, above", Player({0, 4, 0}), false},
        {"player just beyond", Player({-4.01f, 0, 0}), false},
        {"player at a diagonal inside", Player({2.8f, 0, -2.8f}), true},
        {"player at a diagonal beyond", Player({2.9f, 0, 2.9f}), false},
        {"player touching", Player({0.3f, 0, 0.3f}), true},
    };
    auto* npc = Candidate<BlastNpc>({-2, 0, 2});
    auto* guardian = Candidate<BlastGuardian>({2, 0, 2});
    auto* converted = Candidate<BlastEnemy>({-2, 0, -2});
    // Stands halfway on the line to the guardian at (2, 0, 2), so the guardian's hit also shows
    // that a body in between gives no cover.
    auto* hostile = Candidate<BlastEnemy>({1, 0, 1});
    auto* far_npc = Candidate<BlastNpc>({-3, 0, 3});
    scene->NPC_Set[0] = npc;
    scene->NPC_Set[1] = far_npc;
    scene->GuardianForce_Set[0] = guardian;
    // Converted by hand: the flag and the converted table have to agree, since EnchantMonster is
    // not called here.
    converted->is_enchant = true;
    converted->EnemyID(90); // it leaves its table by its own id when it goes
    scene->Enemy_Enchant_Set[90] = converted;
    hostile->EnemyID(91); // it leaves its table by its own id when it goes
    scene->Enemy_Set[91] = hostile;
    spots.push_back({"npc", npc, true});
    spots.push_back({"npc beyond", far_npc, false});
    spots.push_back({"guardian", guardian, true});
    spots.push_back({"converted enemy", converted, true});
    spots.push_back({"hostile enemy", hostile, false});

    // No frame runs between placing the candidates and the burst, so they are all still exactly
    // where they were put.
    b->CheckHit();
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.who);
        // HitLog is a separate class for each base, so there is no common type to read `hits`
        // from. One of the four casts matches and the others give null.
        const std::vector<TakenHit>* hits = nullptr;
        if (auto* p = dynamic_cast<BlastPlayer*>(s.c)) hits = &p->hits;
        if (auto* n = dynamic_cast<BlastNpc*>(s.c)) hits = &n->hits;
        if (auto* g = dynamic_cast<BlastGuardian*>(s.c)) hits = &g->hits;
        if (auto* e = dynamic_cast<BlastEnemy*>(s.c)) hits = &e->hits;
        ASSERT_TRUE(hits);
        ASSERT_EQ(hits->size(), s.hit ? 1u : 0u);
        if (!s.hit) continue;
        const TakenHit& hit = hits->front();
        // The same damage at 3.99 as at 0.42: nothing is taken off for distance. The hit carries
        // no weapon, names the boomer as attacker, and has the victim's own centroid as its point
        // with a zero normal.
        EXPECT_FLOAT_EQ(hit.damage, b->enemy_data.damage_val);
        EXPECT_EQ(hit.weapon, nullptr);
        EXPECT_EQ(hit.attacker, b);
        EXPECT_NEAR(glm::distance(hit.point, s.c->centroid()), 0, 1e-4f);
        EXPECT_EQ(hit.normal, Vector3(0));
    }
    EXPECT_GT(b->enemy_data.damage_val, 0);
    // Once: the boomer is gone after its burst.
    b->CheckHit();
    // The first spot was hit once by the first call; a second hit here would mean that CheckHit
    // can burst twice.
    EXPECT_EQ(dynamic_cast<BlastPlayer*>(spots[0].c)->hits.size(), 1u);
}

// Both wall layers must stop the burst. All four players are within the range of 4, the farthest
// at 3.54, so only what stands between decides.
TEST_F(BoomerTest, AWallBetweenTheCentroidsShieldsCompletelyAndBodiesDoNot) {
    ScriptedBoomer* b = SpawnWalking();
    ASSERT_TRUE(b);
    // Covers x from -1 to 1 at z 1.4 to 1.6. The line to the player at (2.5, 0, 2.5) passes that
    // depth at x 1.4 to 1.6, beyond the wall's end, so he takes the full damage.
    Wall({0, 1, 1.5f}, {2, 3, 0.2f});
    Wall({-1.5f, 1, 0}, {0.2f, 3, 2}, PhysicsLayer::WALL_METAL);
    BlastPlayer* behind_wall = Player({0, 0, 2.5f});
    BlastPlayer* behind_metal = Player({-2.5f, 0, 0});
    BlastPlayer* past_the_wall_end = Player({2.5f, 0, 2.5f});
    BlastPlayer* behind_an_enemy = Player({2.5f, 0, 0});
    // On the straight line to the player at x 2.5, at less than half the way. It must neither
    // shield him nor be hurt itself.
    auto* hostile = Candidate<BlastEnemy>({1.2f, 0, 0});
    hostile->EnemyID(91); // it leaves its table by its own id when it goes
    scene->Enemy_Set[91] = hostile;
    b->CheckHit();
    EXPECT_TRUE(behind_wall->hits.empty());
    EXPECT_TRUE(behind_metal->hits.empty());
    ASSERT_EQ(past_the_wall_end->hits.size(), 1u);
    EXPECT_FLOAT_EQ(past_the_wall_end->hits[0].damage, b->enemy_data.damage_val);
    EXPECT_EQ(behind_an_enemy->hits.size(), 1u);
    EXPECT_TRUE(hostile->hits.empty());
}

// On the players' side the burst goes to the hostile enemies, bosses included, and no player,
// friendly character or other converted enemy.
TEST_F(BoomerTest, ConvertedBoomerHurtsHostileEnemiesOnly) {
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed boomer" : "boomer");
        // The two classes meet only in EnemyController, and the conditional needs one common type,
        // hence the cast.
        EnemyController* b = timed ? static_cast<EnemyController*>(SpawnWalking<BoomerTimerController>(EnemyType::E_BOOMER_TIMER))
                                   : SpawnWalking();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->EnchantMonster());
        // The player at 1.2, the friendly character at 1 and the other converted enemy at 1 all
        // stand nearer than the enemy and the boss at 1.36. If they are spared it is for their
        // side and not for their distance. Only the enemy at 4.5 is out of range.
        BlastPlayer* player = Player({0, 0, 1.2f});
        auto* npc = Candidate<BlastNpc>({1, 0, 0});
        auto* enemy = Candidate<BlastEnemy>({0.4f, 0, 1.3f});
        auto* boss = Candidate<BlastEnemy>({-0.4f, 0, 1.3f});
        auto* far_enemy = Candidate<BlastEnemy>({0, 0, 4.5f});
        auto* other_converted = Candidate<BlastEnemy>({0, 0, -1.0f});
        boss->SetBoss(true);
        scene->NPC_Set[0] = npc;
        scene->Enemy_Set[80] = enemy;
        scene->Enemy_Set[81] = boss;
        scene->Enemy_Set[82] = far_enemy;
        other_converted->is_enchant = true;
        scene->Enemy_Enchant_Set[83] = other_converted;

        b->CheckHit();
        EXPECT_EQ(enemy->hits.size(), 1u);
        EXPECT_EQ(boss->hits.size(), 1u);
        EXPECT_EQ(far_enemy->hits.size(), 0u);
        EXPECT_EQ(player->hits.size(), 0u);
        EXPECT_EQ(npc->hits.size(), 0u);
        EXPECT_EQ(other_converted->hits.size(), 0u);
        for (auto* g : {player->game_object, npc->game_object, enemy->game_object, boss->game_object,
                        far_enemy->game_object, other_converted->game_object})
            world->Destroy(g);
        // The tables were filled by hand under made-up keys, so they are emptied by hand, and
        // before the next frame runs, so that it finds no pointers to the destroyed candidates.
        scene->Player_Set.clear();
        scene->NPC_Set.clear();
        scene->Enemy_Set.clear();
        scene->Enemy_Enchant_Set.clear();
        Frame();
    }
}

// In range the boomer plays its explosion clip facing the target and bursts at 95 % of it: its
// body goes 0.1 s later, with no loot, no kill counted and the blast effect at its middle.
TEST_F(BoomerTest, BurstComesAtNinetyFivePercentOfTheClipAndLeavesNoLootOrKill) {
    // The blast effect is a copy out of this pool, so the pool has to exist before the first
    // burst.
    scene->boom_m_pool = ObjectPool::CreatePool("BoomMPool", "Prefabs/Effect/Zombie_Broken_Body", 1, 3)->game_object;
    for (EnemyType type : {EnemyType::E_BOOMER, EnemyType::E_BOOMER_E, EnemyType::E_BOOMER_TIMER}) {
        SCOPED_TRACE(int(type));
        // Emptied before the spawn, so the boomer has no target during its rise and first steps
        // and StartBurst alone decides when the clip begins. For the timed boomer 1.6 s and the
        // 1.14 s clip also stay well below its 6 s life time.
        scene->Player_Set.clear();
        EnemyController* b = SpawnKind(type, {0, 0, 0});
        ASSERT_TRUE(b);
        Run(1.6f);
        // To the side, at +x, while the boomer was spawned looking along +z: the facing check
        // after the burst can pass only if it really turned.
        BlastPlayer* player = Player({1.5f, 0, 0});
        const int id = b->EnemyID();
        const int cash = scene->mission_total_cash;
        const int kills = scene->enemy_death_info_set[type];
        // With no loot on the row, unchanged cash would prove nothing.
        ASSERT_GT(b->enemy_data.loot_cash, 0);
        // A handle, because the object is destroyed during the test: it then turns false, while
        // the plain pointer `b` may no longer be used.
        engine::Handle<engine::GameObject> body = b->game_object;
        StartBurst(b, player);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(body.Get(), "Explode01"));
        float t = 0;
        // The 3 s are only a bound, so that a burst that never comes fails the next check instead
        // of looping for ever.
        while (player->hits.empty() && t < 3) {
            Frame();
            t += kFrame;
        }
        ASSERT_EQ(player->hits.size(), 1u);
        // 1.14 s are 34.2 frames, so the burst shows on the 35th, at about 1.167 s. That is 0.027
        // s late and within the one frame allowed.
        EXPECT_NEAR(t, kBurstDelay, kFrame + 1e-3f);
        // It turned to face the target.
        EXPECT_GT(glm::dot(b->transform->Forward(), Vector3(1, 0, 0)), 0.99f);
        EXPECT_EQ(b->CurrentStateType(), EnemyStateType::Dead);
        EXPECT_TRUE(b->IsDead());
        // No collider at all is accepted too; what must not remain is an enabled one.
        EXPECT_EQ(body->GetComponent<engine::Collider>() && body->GetComponent<engine::Collider>()->IsEnabled(), false);
        EXPECT_EQ(scene->mission_total_cash, cash);
        EXPECT_EQ(scene->enemy_death_info_set[type], kills);
        auto* pool = scene->boom_m_pool->GetComponent<ObjectPool>();
        ASSERT_EQ(pool->CountInUse(), 1);
        for (const auto& copy : pool->objects) {
            if (copy && copy->ActiveSelf()) {
                // The boomer stands at the origin and its middle is 1 above its feet, so the blast
                // belongs at (0, 1, 0).
                EXPECT_NEAR(glm::distance(copy->transform->Position(), Vector3(0, 1, 0)), 0, 1e-4f);
            }
        }
        Frame();
        // It leaves the enemy table a frame after the burst, ahead of its body, which is gone only
        // after the further 0.1 s below.
        EXPECT_EQ(scene->Enemy_Set.count(id), 0u);
        Run(0.1f);
        EXPECT_FALSE(body);
        // Gives the blast back to the pool, so the count of copies in use is 1 again for the next
        // kind and not 2.
        pool->AutoDestructAll();
    }
}

// A hit during the clip only bleeds; a kill stops the burst and is a plain death.
TEST_F(BoomerTest, HitsDuringTheClipNeitherStopNorDelayTheBurstButAKillStopsIt) {
    BlastPlayer* player = Player({0, 0, 3});
    ScriptedBoomer* plain = SpawnWalking(EnemyType::E_BOOMER, {-1, 0, 0});
    ScriptedBoomer* hit = SpawnWalking(EnemyType::E_BOOMER, {1, 0, 0});
    ScriptedBoomer* killed = SpawnWalking(EnemyType::E_BOOMER, {0, 0, 0});
    ScriptedBoomer* frozen = SpawnWalking(EnemyType::E_BOOMER, {0, 0, -1});
    ASSERT_TRUE(plain && hit && killed && frozen);
    // All four enter the clip in the same frame, however long ago they were spawned, so `plain`
    // serves as the clock for the others.
    for (ScriptedBoomer* b : {plain, hit, killed, frozen}) StartBurst(b, player);
    // Less than half of the 1.14 s to the burst: the hits below land while the clip is running.
    Run(0.5f);
    const float hp = hit->enemy_data.cur_hp;
    // One point of damage is too little to kill. Outside the clip a hit could play Damage01; here
    // the state and the clip must go on as if nothing had happened.
    hit->OnHit(1, rifle, player, hit->centroid(), {0, 0, 1});
    EXPECT_FLOAT_EQ(hit->enemy_data.cur_hp, hp - 1);
    EXPECT_EQ(hit->CurrentStateType(), EnemyStateType::Shoot);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(hit->game_object, "Explode01"));
    EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(hit->game_object, "Damage01"));
    const int kills = scene->enemy_death_info_set[EnemyType::E_BOOMER];
    const int cash = scene->mission_total_cash;
    killed->OnHit(killed->enemy_data.cur_hp + 1, rifle, player, killed->centroid(), {0, 0, 1});
    EXPECT_EQ(killed->CurrentStateType(), EnemyStateType::Dead);
    EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_BOOMER], kills + 1);
    // The contrast to a burst: a boomer killed by a weapon pays its loot and counts as a kill.
    EXPECT_EQ(scene->mission_total_cash, cash + killed->enemy_data.loot_cash);
    // The ice gun does stop the clip.
    frozen->OnHit(1, ice, player, frozen->centroid(), {0, 0, 1});
    EXPECT_EQ(frozen->CurrentStateType(), EnemyStateType::Frozen);

    size_t seen = player->hits.size();
    int frames = 0;
    // About 0.64 s of the clip are left, some 20 frames, so 60 is only a bound.
    while (player->hits.size() < 2 && frames < 60) {
        Frame();
        ++frames;
        // Both burst in the same frame.
        if (player->hits.size() != seen) {
            // The count must go from 0 straight to 2. A 1 here would mean that the hit had delayed
            // its boomer by at least a frame.
            EXPECT_EQ(player->hits.size(), 2u);
            seen = player->hits.size();
        }
    }
    EXPECT_TRUE(plain->Exploded());
    EXPECT_TRUE(hit->Exploded());
    EXPECT_FALSE(killed->Exploded());
    EXPECT_FALSE(frozen->Exploded());
    for (const TakenHit& b : player->hits) EXPECT_TRUE(b.attacker == plain || b.attacker == hit);
    // Another second for late bursts: the killed and the frozen boomer must add nothing.
    Run(1);
    EXPECT_EQ(player->hits.size(), 2u);
}

// Shot dead first: the zombie's death with loot and a kill, the head may fly or burst (0.3 above
// the boomer) but the body never breaks; the collider goes and the body 3 s later.
TEST_F(BoomerTest, ShotDeadBeforeItsBurstItDiesAsAZombieDoesWithoutABodyBreak) {
    // A draw of 51 brings a break and 50 does not. In the second case the first draw keeps the
    // head from falling, the second bursts it and a third follows. The frozen kill is given 99
    // twice, high enough for a break, and must still leave the head alone.
    struct Case {
        const char* name;
        std::deque<int> breaks;
        bool frozen, head_fell, head_burst;
    } cases[] = {
        {"head falls", {51}, false, true, false},
        {"head bursts", {50, 51, 0}, false, false, true},
        {"nothing breaks", {50, 50}, false, false, false},
        {"frozen kill shatters the body", {99, 99}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlastPlayer* player = Player({0, 0, 2});
        ScriptedBoomer* b = SpawnWalking();
        ASSERT_TRUE(b);
        b->break_draws = c.breaks;
        // Set by hand in place of a real freeze, so the kill below is taken as one by ice.
        b->is_ice_dead = c.frozen;
        const int kills = scene->enemy_death_info_set[EnemyType::E_BOOMER];
        const int cash = scene->mission_total_cash;
        engine::Handle<engine::GameObject> body = b->game_object;
        StartBurst(b, player);
        // Right after the clip starts and without a frame between, one point more than it has
        // left, and at head height.
        b->OnHit(b->enemy_data.cur_hp + 1, nullptr, player, {0, 1.9f, 0.2f}, {0, 0, 1});
        EXPECT_TRUE(b->IsDead());
        EXPECT_FALSE(b->Exploded());
        EXPECT_EQ(b->CurrentStateType(), EnemyStateType::Dead);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(body.Get(), "Death01"));
        EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_BOOMER], kills + 1);
        EXPECT_EQ(scene->mission_total_cash, cash + b->enemy_data.loot_cash);
        // A fallen head is switched on and also cut loose from the body: with a parent it would
        // still count as attached.
        EXPECT_EQ(b->head_broken && b->head_broken->ActiveSelf() && !b->head_broken->transform->Parent(), c.head_fell);
        EXPECT_EQ(bool(b->head_broken_eff), c.head_burst);
        if (c.head_burst) {
            // rfind with position 0 is a test for the prefix, so whatever the instantiated copy's
            // name has after it does not matter.
            EXPECT_EQ(b->head_broken_eff->name.rfind("Zombie_Self_Broken_Head", 0), 0u) << b->head_broken_eff->name;
            EXPECT_NEAR(b->head_broken_eff->transform->Position().y, 0.3f, 1e-4f);
        }
        EXPECT_FALSE(b->body_eff);
        // The whole body is hidden only by the frozen kill, which shows the ice pieces in its
        // place.
        EXPECT_EQ(Shown(b->body_ori), !c.frozen);
        EXPECT_EQ(b->ice_body_broken_obj && b->ice_body_broken_obj->ActiveSelf(), c.frozen);
        EXPECT_FALSE(b->neck_blood_obj && b->neck_blood_obj->ActiveSelf());
        EXPECT_FALSE(body->GetComponent<engine::Collider>() && body->GetComponent<engine::Collider>()->IsEnabled());
        // Long past the 1.14 s at which the clip would have burst, so the player's empty hit list
        // shows that the kill ended it. 2.9 s and then 0.2 s more bracket the body's 3 s.
        Run(2.9f);
        EXPECT_TRUE(body);
        EXPECT_TRUE(player->hits.empty());
        Run(0.2f);
        EXPECT_FALSE(body);
        world->Destroy(player->game_object);
        scene->Player_Set.clear();
    }
}

// The count: on while the boomer is frozen or a cut-scene holds the enemies, stopped only by the
// pause; at its end the burst clip starts, and the burst waits for the attack logic to run.
TEST_F(BoomerTest, TimedBoomerCountsThroughFreezesAndCutScenesAndBurstsTheFrameAfter) {
    struct Case {
        const char* name;
        bool frozen, cut_scene, paused;
    } cases[] = {
        {"walking", false, false, false},
        {"frozen", true, false, false},
        {"in a cut-scene", false, true, false},
        {"paused for a while", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No target anywhere: only the count sets it off.
        BoomerTimerController* t = SpawnTimer();
        ASSERT_TRUE(t);
        ASSERT_FLOAT_EQ(t->life_time, 6);
        BlastPlayer* victim = nullptr;
        Run(2);
        if (c.frozen) {
            // Far longer than the life time, so the freeze cannot run out by itself. If the boomer
            // goes into its burst clip at 6 s, the count has broken the freeze.
            t->frozenTime = 100;
            t->SetState(t->FROZEN_STATE);
        }
        if (c.cut_scene) scene->is_play_cg = true;
        if (c.paused) {
            // With the time scale at 0 these 3 s of frames must add nothing. If they counted, the
            // burst clip would start about 90 frames early and the frame check below would fail.
            engine::Time::SetTimeScale(0);
            Run(3);
            engine::Time::SetTimeScale(1);
        }
        // Counted from the set-up frame; the paused frames do not count.
        int frames = 61;
        // The 61 are the set-up frame and the 60 of Run(2). The count should end near frame 180,
        // which is 6 s, and 400 is only a bound. Until then it must not attack.
        while (!t->is_bombed && frames < 400) {
            EXPECT_NE(t->CurrentStateType(), EnemyStateType::Shoot);
            Frame();
            ++frames;
        }
        EXPECT_NEAR(frames * kFrame, t->life_time, 1.5f * kFrame);
        EXPECT_GE(t->cur_time, t->life_time);
        EXPECT_EQ(t->CurrentStateType(), EnemyStateType::Shoot);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(t->game_object, "Explode01"));
        EXPECT_FALSE(t->ice_skin_obj && t->ice_skin_obj->ActiveSelf());
        // Added only now, so that he cannot have set it off, and at 1.41 well inside its range.
        victim = Player({1, 0, 1});
        // Stops about two frames short of the burst, at 1.07 s of 1.14 s. The four frames in the
        // other branch then carry it past.
        Run(kBurstDelay - 2 * kFrame);
        EXPECT_FALSE(t->Exploded());
        if (c.cut_scene) {
            // The clip has long passed its burst point, but the attack logic is held by the
            // cut-scene, so nothing happens until the flag is cleared. The first frame after that
            // bursts.
            Run(2);
            EXPECT_FALSE(t->Exploded());
            EXPECT_EQ(t->CurrentStateType(), EnemyStateType::Shoot);
            scene->is_play_cg = false;
            Frame();
            EXPECT_TRUE(t->Exploded());
        } else {
            Run(4 * kFrame);
            EXPECT_TRUE(t->Exploded());
        }
        EXPECT_EQ(victim->hits.size(), 1u);
        Run(0.2f);
        world->Destroy(victim->game_object);
        scene->Player_Set.clear();
    }
}

// An enemy in attack range sets it off earlier, as any enemy attacks there.
TEST_F(BoomerTest, TimedBoomerBurstsEarlierWhenItsTargetComesInRange) {
    // In place before the boomer is spawned, so it has a target as soon as its Show is over.
    BlastPlayer* player = Player({0, 0, 1.5f});
    BoomerTimerController* t = SpawnTimer();
    ASSERT_TRUE(t);
    // Starts at one frame for the one SpawnTimer has already run.
    float time = kFrame;
    while (!t->Exploded() && time < 6) {
        Frame();
        time += kFrame;
    }
    EXPECT_TRUE(t->Exploded());
    // By its own count it would burst only at about 7.14 s, the 6 s life time and then the clip,
    // so a time below 3.5 s can come only from the target.
    EXPECT_LT(time, 3.5f);  // the rise, a target check and the clip
    EXPECT_EQ(player->hits.size(), 1u);
}

// Frozen after its time ran out, the clip stops; thawed, it goes straight back to its burst.
TEST_F(BoomerTest, TimedBoomerFrozenDuringItsBurstBurstsOnceThawed) {
    BoomerTimerController* t = SpawnTimer();
    ASSERT_TRUE(t);
    // Just past the 6 s life time, so the clip has barely begun and the freeze below interrupts it
    // early.
    Run(6.1f);
    ASSERT_EQ(t->CurrentStateType(), EnemyStateType::Shoot);
    BlastPlayer* victim = Player({1, 0, 8});  // out of range and out of view: no reason to attack
    t->OnHit(1, ice, victim, t->centroid(), {0, 0, 1});
    EXPECT_EQ(t->CurrentStateType(), EnemyStateType::Frozen);
    // The two runs bracket a freeze of about 2 s: still frozen after 1.9 s, back in the burst clip
    // after 2.1 s.
    Run(1.9f);
    EXPECT_EQ(t->CurrentStateType(), EnemyStateType::Frozen);
    Run(0.2f);
    EXPECT_EQ(t->CurrentStateType(), EnemyStateType::Shoot);
    // Long enough for the clip to play from its beginning after the thaw.
    Run(kBurstDelay + 0.1f);
    EXPECT_TRUE(t->Exploded());
}

// Killed at about 3 s, half its life time, by a plain shot and by a frozen kill. Its class makes
// no scripted draws, so the absence of head and body effects has to hold whatever is drawn.
TEST_F(BoomerTest, TimedBoomerShotDeadHidesItsPlatterAndNeverBursts) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen kill" : "kill");
        BlastPlayer* player = Player({0, 0, 8});
        BoomerTimerController* t = SpawnTimer();
        ASSERT_TRUE(t);
        Run(3);
        const int kills = scene->enemy_death_info_set[EnemyType::E_BOOMER_TIMER];
        engine::Handle<engine::GameObject> body = t->game_object;
        t->is_ice_dead = frozen;
        t->OnHit(t->enemy_data.cur_hp + 1, rifle, player, t->centroid(), {0, 0, 1});
        EXPECT_TRUE(t->IsDead());
        // The death sets the same flag the end of the count sets, so the count cannot start a
        // burst on the dead body.
        EXPECT_TRUE(t->is_bombed);
        EXPECT_FALSE(t->platter->ActiveSelf());
        EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_BOOMER_TIMER], kills + 1);
        EXPECT_EQ(t->ice_body_broken_obj && t->ice_body_broken_obj->ActiveSelf(), frozen);
        EXPECT_FALSE(t->head_broken_eff);
        EXPECT_FALSE(t->body_eff);
        // The body still lies there and the state is still Dead. It goes at 3 s, as any shot
        // boomer's does, and the player stays unhurt.
        Run(2.9f);
        EXPECT_FALSE(t->Exploded());
        EXPECT_EQ(t->CurrentStateType(), EnemyStateType::Dead);
        Run(0.2f);
        EXPECT_FALSE(body);
        EXPECT_TRUE(player->hits.empty());
        world->Destroy(player->game_object);
        scene->Player_Set.clear();
    }
}

// The grab is refused, and the two calls that would end a grab must do nothing either. No frame
// runs between them, so a changed state could come only from these calls.
TEST_F(BoomerTest, TimedBoomerCannotBeGrabbedByTheChainsaw) {
    BlastPlayer* player = Player({0, 0, 8});
    BoomerTimerController* t = SpawnTimer();
    ASSERT_TRUE(t);
    Run(1.6f);
    const float hp = t->enemy_data.cur_hp;
    const EnemyStateType before = t->CurrentStateType();
    EXPECT_FALSE(t->OnChaisawSpecialHit(5, nullptr, player, t->centroid(), {0, 0, 1}));
    // With no health left, the release and the chainsaw's killing stroke have every reason to kill
    // it. That it stays alive shows that both are ignored, not that it had health to spare.
    t->enemy_data.cur_hp = 0;
    t->OnChaisawInjuredResease(player);
    t->OnChaisawSkillDead(player);
    EXPECT_FALSE(t->IsDead());
    EXPECT_FALSE(t->head_broken_eff || t->body_eff);
    t->enemy_data.cur_hp = hp;
    EXPECT_EQ(t->CurrentStateType(), before);
    EXPECT_FALSE(t->IsChaisawHeld());
}

} // namespace
} // namespace enemies_test
