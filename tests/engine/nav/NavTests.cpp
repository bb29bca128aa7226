// The navigation mesh and its agents: paths around walls, following at a speed, stopping and
// resuming, handing the transform back and forth, snapping, off-mesh links, scene data.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Fields.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Each tick in these tests advances the world by this fixed step, so a walked distance follows
// from speed and tick count and not from how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// A 20 x 20 floor split by a wall along x = 0 from z = -6 to the far edge, so crossing it means
// going round its end near z = -8; a platform 2 high at x 6..9, z 6..9, reached only by a link;
// and a ledge 4 high over a corner that nothing reaches.
NavGeometry Arena() {
    NavGeometry g;
    g.AddQuad(Vector3(0, 0, 0), 10, 10);
    // Boxes are given by centre and half extents: z 2 with half 8 spans -6 to 10, and x spans -0.3
    // to 0.3. The walking test checks against these numbers, so moving the wall means changing
    // them there too.
    g.AddBox(Vector3(0, 1.5f, 2), Vector3(0.3f, 1.5f, 8));
    g.AddQuad(Vector3(7.5f, 2, 7.5f), 1.5f, 1.5f);
    // The start lies on the floor 1.5 short of the platform's edge at x = 6, and the end lies 0.5
    // inside that edge, so both ends have walkable ground under them. Several tests repeat these
    // two points when they check a link.
    g.links.push_back({Vector3(4.5f, 0, 7.5f), Vector3(6.5f, 2, 7.5f), 0.5f, true});
    g.AddQuad(Vector3(-7.5f, 4, -7.5f), 1.5f, 1.5f);  // a ledge overhead that nothing reaches
    return g;
}

// Sums the straight pieces between neighbouring corners, height included. Starting at index 1
// makes an empty or one-corner path come out as 0 without ever computing size() - 1.
float PathLength(const NavPath& path) {
    float total = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        total += glm::distance(path.corners[i - 1].position, path.corners[i].position);
    return total;
}

// Distance on the ground plane only, for checks where the small height difference between the mesh
// and the exact geometry should not count.
float Flat(const Vector3& a, const Vector3& b) { return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z)); }

// Gives each test its own world and its own freshly built arena mesh. Agents find the mesh through
// the global NavMesh::Current, so installing and clearing it brackets every test.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        mesh_ = NavMesh::Build(Arena(), NavBuildSettings{}, &error);
        // A failed build ends SetUp here. GoogleTest then skips the test body, so no test
        // dereferences a null mesh_, while TearDown still runs.
        ASSERT_TRUE(mesh_) << error;
        NavMesh::SetCurrent(mesh_.get());
    }
    void TearDown() override {
        // The time scale is global. A test that fails an ASSERT while it is 0 never reaches its
        // own reset, and later tests would then stand still.
        Time::SetTimeScale(1.0f);
        // The current mesh is a raw pointer into mesh_, which dies with the fixture after
        // TearDown, so it is cleared while the mesh still exists.
        NavMesh::SetCurrent(nullptr);
    }

    // The object is placed before the agent is added, so the agent starts out at the wanted spot.
    // The world holds the object; callers must not delete the returned pointer.
    NavMeshAgent* MakeAgent(const Vector3& at, float speed = 4.0f) {
        GameObject* object = world_.CreateObject("Walker");
        object->transform->SetPosition(at);
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->speed = speed;
        agent->acceleration = 1000.0f;  // full speed at once, so distances are speed x time
        return agent;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole tick. Without it, a quotient that lands just
        // under a whole number, say 17.9999 for 0.3 seconds, would be cut to 17 ticks instead of
        // 18.
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) world_.Tick(kFrame);
    }
    Vector3 Where(NavMeshAgent* agent) { return agent->transform->Position(); }

    World world_;
    // Members are destroyed in reverse order, so the mesh goes before the world and its agents.
    // TearDown has already cleared the current mesh by then, so nothing can reach the dead one
    // through it.
    std::unique_ptr<NavMesh> mesh_;
};

TEST_F(NavTest, PathsGoRoundTheWallAndReportWhatTheyReach) {
    struct Case {
        const char* name;
        Vector3 from, to;
        NavPathStatus status;
        bool longer_than_straight;  // must bend round the wall
    };
    // Across the wall the straight line is 10 long, while bending round the end at z = -6 takes
    // about 12 on either side, some 24 in all. That leaves the check for "at least 1 longer"
    // plenty of room.
    const Case cases[] = {
        {"same side", {-5, 0, -2}, {-5, 0, 8}, NavPathStatus::Complete, false},
        {"across the wall", {-5, 0, 5}, {5, 0, 5}, NavPathStatus::Complete, true},
        {"up the link to the platform", {-5, 0, 7.5f}, {7.5f, 2, 7.5f}, NavPathStatus::Complete, true},
        {"to the ledge nothing reaches", {-5, 0, 5}, {-7.5f, 4, -7.5f}, NavPathStatus::Partial, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPath path = mesh_->FindPath(c.from, c.to);
        ASSERT_EQ(path.status, c.status);
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_LT(Flat(path.corners.front().position, c.from), 0.5f);
        // A partial path ends wherever the search got closest, so only a complete one can be held
        // to the requested end.
        if (c.status == NavPathStatus::Complete) {
            EXPECT_LT(glm::distance(path.corners.back().position, c.to), 0.5f);
        }
        if (c.longer_than_straight) {
            EXPECT_GT(PathLength(path), glm::distance(c.from, c.to) + 1.0f);
        }
    }
    EXPECT_EQ(mesh_->FindPath({50, 0, 50}, {0, 0, 0}).status, NavPathStatus::Invalid) << "start off the mesh";
    // The link is the only way up: its start is marked and the next corner is its end.
    NavPath up = mesh_->FindPath({-5, 0, 7.5f}, {7.5f, 2, 7.5f});
    // Finds the first corner marked as a link start. If none is marked the index stops at size(),
    // and the assertion after the loop then fails before anything is read past the end; it also
    // covers a link on the last corner, which would have no end corner.
    size_t link = 0;
    while (link < up.corners.size() && !up.corners[link].link) ++link;
    ASSERT_LT(link + 1, up.corners.size());
    EXPECT_LT(glm::distance(up.corners[link].position, Vector3(4.5f, 0, 7.5f)), 0.6f);
    EXPECT_LT(glm::distance(up.corners[link + 1].position, Vector3(6.5f, 2, 7.5f)), 0.6f);
}

// Agents chasing one target ask for the same end in turn; the answer must be a fresh query's.
TEST_F(NavTest, RepeatedPathEndsGiveTheFreshQuerysPath) {
    // A second mesh from the same geometry and settings, so its answers can be compared exactly,
    // while queries made on it leave no trace in mesh_.
    std::unique_ptr<NavMesh> twin = NavMesh::Build(Arena(), NavBuildSettings{});
    ASSERT_TRUE(twin);
    // Covers a reachable end, one that gives a partial path, one across the link and one off the
    // floor. The last differs from the first by only 0.0001 in z, which a float still tells apart,
    // so it counts as an end of its own.
    const Vector3 ends[] = {{5, 0, 5}, {-7.5f, 4, -7.5f}, {8, 2, 7.5f}, {30, 0, 30}, {5, 0, 5.0001f}};
    const Vector3 starts[] = {{-5, 0, 5}, {-5, 0, -2}, {4, 0, -4}, {-9, 0, 9}, {40, 0, 0}};
    // None of these equals an entry in ends; {5, 0, 5} is left out of the sequence for that
    // reason. A match would let the twin answer from something it had just been asked.
    const Vector3 elsewhere[] = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {6, 0, 6}};
    int checked = 0;
    // Within a round each end is asked for from five starts in a row, which is the repeated case.
    // Later rounds come back to an end after the others have been asked for in between.
    for (int round = 0; round < 3; ++round) {
        for (const Vector3& to : ends) {
            for (const Vector3& from : starts) {
                SCOPED_TRACE(::testing::Message() << "from " << from.x << "," << from.z << " to " << to.x << ","
                                                  << to.y << "," << to.z << " round " << round);
                NavPath kept;
                const bool kept_found = mesh_->FindPath(from, to, kept);
                // The twin forgets every end it was asked before answering.
                for (const Vector3& other : elsewhere) twin->FindPath(from, other);
                NavPath fresh;
                ASSERT_EQ(kept_found, twin->FindPath(from, to, fresh));
                EXPECT_EQ(kept.status, fresh.status);
                // Must be an ASSERT: the loop below indexes both lists by the fresh path's size
                // and would run past a shorter one.
                ASSERT_EQ(kept.corners.size(), fresh.corners.size());
                for (size_t i = 0; i < fresh.corners.size(); ++i) {
                    // Compared exactly, with no tolerance: a reused answer has to be the same path
                    // and not merely a similar one.
                    EXPECT_EQ(kept.corners[i].position, fresh.corners[i].position) << i;
                    EXPECT_EQ(kept.corners[i].link, fresh.corners[i].link) << i;
                }
                ++checked;
            }
        }
    }
    // 3 rounds x 5 ends x 5 starts = 75, which shows that no combination was skipped.
    EXPECT_EQ(checked, 75);
}

TEST(NavMeshBuildTest, BadGeometryIsRefusedWithAReason) {
    // One expected message per case below. They are named locals so that they stay alive while the
    // loop runs the builds; an unnamed temporary would be gone by the end of its own statement.
    testing_support::ExpectLogError logged_error("NavMesh: no walkable geometry");
    testing_support::ExpectLogError logged_error_2("NavMesh: a triangle names vertex");
    testing_support::ExpectLogError logged_error_3("NavMesh: nothing walkable is left once the agent's size is t");
    testing_support::ExpectLogError logged_error_4("NavMesh: cell sizes and agent height must be above");
    struct Case {
        const char* name;
        NavGeometry geometry;
        NavBuildSettings settings;
        const char* reason;
    };
    NavGeometry out_of_range;
    out_of_range.positions = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Nine floats make three vertices, so 2 is the highest valid index. The 7 is what the expected
    // text "vertex 7 of 3" reports.
    out_of_range.indices = {0, 1, 7};
    NavGeometry too_small;
    too_small.AddQuad(Vector3(0), 0.3f, 0.3f);  // smaller than the agent
    NavGeometry floor;
    floor.AddQuad(Vector3(0), 5, 5);
    NavBuildSettings zero_cells;
    // The floor used with these settings is a good one, so the cell size is the only thing left to
    // refuse.
    zero_cells.cell_size = 0;
    const Case cases[] = {
        {"nothing", NavGeometry{}, NavBuildSettings{}, "no walkable geometry"},
        {"index out of range", out_of_range, NavBuildSettings{}, "vertex 7 of 3"},
        {"no room for the agent", too_small, NavBuildSettings{}, "nothing walkable"},
        {"zero cells", floor, zero_cells, "above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(NavMesh::Build(c.geometry, c.settings, &error), nullptr);
        // Looks for a fragment of the message, so the rest of the wording can change without
        // breaking the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(NavTest, AnAgentWalksThePathAtItsSpeedAndArrives) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 5}, 4.0f);
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    float total = agent->RemainingDistance();
    // The straight line is exactly 10 long, so a larger value shows that the distance is measured
    // along the path round the wall.
    EXPECT_GT(total, 10.0f);
    Run(1.0f);
    EXPECT_NEAR(total - agent->RemainingDistance(), 4.0f, 0.2f) << "one second at speed 4";
    EXPECT_NEAR(glm::length(agent->Velocity()), 4.0f, 0.1f);
    EXPECT_LT(std::abs(Where(agent).x), 10.0f);
    // Round the wall's end: it never walks through it.
    for (int i = 0; i < 600 && agent->HasPath(); ++i) {
        world_.Tick(kFrame);
        Vector3 p = Where(agent);
        // The same extents as the wall in Arena: 0.3 to either side of x = 0, from z = -6 onwards.
        // Checked after each tick, so a short cut through the wall is caught even if the agent
        // arrives properly.
        EXPECT_FALSE(std::abs(p.x) < 0.3f && p.z > -6.0f) << p.x << ", " << p.z;
    }
    // The loop also ends after 600 ticks, 10 seconds, so this tells arriving from running out of
    // time. About 20 units are left after the first second, or 5 seconds at speed 4.
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(glm::distance(Where(agent), Vector3(5, 0, 5)), 0.2f);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(agent->Velocity(), Vector3(0));
}

TEST_F(NavTest, StoppingResumingAndTimeScaleZeroHoldTheAgent) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -2});
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    Run(0.5f);
    agent->Stop();
    Vector3 held = Where(agent);
    Run(0.5f);
    EXPECT_EQ(Where(agent), held);
    EXPECT_TRUE(agent->HasPath()) << "a stopped agent keeps its path";
    agent->Resume();
    Run(0.5f);
    // The way is straight along z, so half a second at speed 4 adds 2. A slow start or time made
    // up for the stop would show here.
    EXPECT_NEAR(Where(agent).z - held.z, 2.0f, 0.2f);

    // The world goes on ticking with the same step; only the scale holds the agent, which was
    // neither stopped nor given a new path.
    Time::SetTimeScale(0.0f);
    held = Where(agent);
    Run(0.5f);
    EXPECT_EQ(Where(agent), held);
    Time::SetTimeScale(1.0f);
    // About 6 units remain, 1.5 seconds at speed 4, so 3 seconds leave time to spare.
    Run(3.0f);
    EXPECT_LT(glm::distance(Where(agent), Vector3(-5, 0, 8)), 0.2f);
}

TEST_F(NavTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    for (float stop : {0.0f, 0.5f, 0.9f}) {
        SCOPED_TRACE(stop);
        NavMeshAgent* agent = MakeAgent({-5, 0, -2});
        agent->stopping_distance = stop;
        ASSERT_TRUE(agent->SetDestination({-5, 0, 4}));
        Run(3.0f);
        EXPECT_FALSE(agent->HasPath());
        // The gap left must equal the stopping distance itself, so both overshooting and halting
        // too early fail. The walk is 6 long and 3 seconds would cover 12, so time is not what
        // ends it.
        EXPECT_NEAR(Flat(Where(agent), Vector3(-5, 0, 4)), stop, 0.05f);
        // Clears the spot, so the next pass starts its agent there alone.
        world_.DestroyImmediate(agent->game_object);
    }
}

TEST_F(NavTest, DrivingHandsTheTransformOverAndTakesItBackFromWhereItWasMoved) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -2});
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    Run(0.25f);
    // From here the agent no longer writes the transform. It still has its path and a position of
    // its own, which NextPosition reports.
    agent->SetUpdatePosition(false);
    Vector3 left = Where(agent);
    Run(0.5f);
    EXPECT_EQ(Where(agent), left) << "not driven: the transform stays where it is";
    // The game moves the object itself meanwhile.
    agent->transform->SetPosition({-8, 0, 0});
    Run(0.25f);
    EXPECT_EQ(Where(agent), Vector3(-8, 0, 0));
    // A destination given meanwhile is planned from where the transform now is.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    EXPECT_LT(Flat(agent->PathCorners().front().position, {-8, 0, 0}), 0.01f);

    agent->SetUpdatePosition(true);
    EXPECT_LT(Flat(agent->NextPosition(), {-8, 0, 0}), 0.01f) << "re-synced, not pulled back";
    world_.Tick(kFrame);
    // One tick at speed 4 covers about 0.067, so a limit of 0.1 allows a single step from the new
    // place but no jump back to the old one.
    EXPECT_LT(Flat(Where(agent), {-8, 0, 0}), 0.1f);
    Run(4.0f);
    EXPECT_LT(glm::distance(Where(agent), Vector3(-5, 0, 8)), 0.2f) << "and it walks on from there";

    // Moved while driven: the next step goes on from the new place.
    ASSERT_TRUE(agent->SetDestination({-5, 0, -8}));
    world_.Tick(kFrame);
    agent->transform->SetPosition({-2, 0, 3});
    world_.Tick(kFrame);
    // The agent was last near z = 8, more than 5 away, so being within 0.1 of the new place means
    // the move was accepted.
    EXPECT_LT(Flat(Where(agent), {-2, 0, 3}), 0.1f);
}

// Re-aiming reuses the last path while the agent and the destination stay put; every answer
// must still be the one a fresh query on the current mesh gives.
TEST_F(NavTest, ReAimingGivesTheFreshQuerysPathEveryTime) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 5});
    agent->SetUpdatePosition(false);
    // Sets the destination, then asks the current mesh directly for the same trip and compares
    // everything the agent shows. An ASSERT in here leaves only the lambda, so the later steps
    // still run.
    auto expect_fresh = [&](const Vector3& to, const char* step) {
        SCOPED_TRACE(step);
        const bool set = agent->SetDestination(to);
        // Starts from where the agent itself says it stands, read after the destination was set,
        // so both paths begin at the same point.
        NavPath fresh = NavMesh::Current()->FindPath(agent->NextPosition(), to);
        // A partial path counts as reachable: the agent accepts it and walks it. Only an invalid
        // or empty answer means refusal.
        const bool reachable = fresh.status != NavPathStatus::Invalid && !fresh.corners.empty();
        EXPECT_EQ(set, reachable);
        EXPECT_EQ(agent->HasPath(), reachable);
        EXPECT_EQ(agent->PathPartial(), fresh.status == NavPathStatus::Partial && reachable);
        if (!reachable) return;
        ASSERT_EQ(agent->PathCorners().size(), fresh.corners.size());
        for (size_t i = 0; i < fresh.corners.size(); ++i) {
            EXPECT_EQ(agent->PathCorners()[i].position, fresh.corners[i].position) << i;
            EXPECT_EQ(agent->PathCorners()[i].link, fresh.corners[i].link) << i;
        }
    };
    expect_fresh({5, 0, 5}, "first aim");
    expect_fresh({5, 0, 5}, "same aim from the same place");
    expect_fresh({-7.5f, 4, -7.5f}, "a partial aim");
    expect_fresh({-7.5f, 4, -7.5f}, "the partial aim again");
    expect_fresh({5, 0, 5}, "back to the first aim");
    agent->transform->SetPosition({-5, 0, -2});
    expect_fresh({5, 0, 5}, "the same aim after the object was moved");

    agent->SetUpdatePosition(true);
    Run(0.5f);
    expect_fresh({5, 0, 5}, "the same aim once walked part way");
    // Enough to finish: under 20 units are left after the first 2, and 6 seconds at speed 4 cover
    // 24.
    Run(6.0f);
    EXPECT_FALSE(agent->HasPath()) << "arrived";
    expect_fresh({5, 0, 5}, "the same aim once arrived");
    agent->ResetPath();
    expect_fresh({5, 0, 5}, "the same aim after the path was dropped");

    // Another mesh, built without the wall: a path kept from the old one must not be reused.
    NavGeometry open;
    open.AddQuad(Vector3(0, 0, 0), 10, 10);
    std::unique_ptr<NavMesh> other = NavMesh::Build(open, NavBuildSettings{});
    ASSERT_TRUE(other);
    agent->SetUpdatePosition(false);
    agent->transform->SetPosition({-5, 0, 5});
    expect_fresh({5, 0, 5}, "on the walled mesh");
    // Neither the agent nor the destination has changed since the step before; only the mesh
    // differs, so a path kept by position and destination alone would fail here.
    NavMesh::SetCurrent(other.get());
    expect_fresh({5, 0, 5}, "the same aim on the open mesh");
    EXPECT_EQ(agent->PathCorners().size(), 2u) << "nothing to go round";
    // The open mesh is a local and is destroyed when this test returns, before TearDown runs, so
    // it must not stay the current one.
    NavMesh::SetCurrent(mesh_.get());
}

// A requested destination is worked out only when needed; every read, step and hand-over must
// show what an agent given the same destination at once shows, bit for bit.
TEST_F(NavTest, ARequestedDestinationActsAsOneGivenAtOnce) {
    // Both agents stand on the very same point and are compared without tolerance, so the test
    // relies on the two not pushing or steering round each other.
    NavMeshAgent* now = MakeAgent({-5, 0, 5});
    NavMeshAgent* later = MakeAgent({-5, 0, 5});
    // Lets the later steps stop at the link and carry the agents over by hand.
    for (NavMeshAgent* a : {now, later}) a->auto_traverse_off_mesh_link = false;
    NavGeometry open;
    open.AddQuad(Vector3(0, 0, 0), 10, 10);
    std::unique_ptr<NavMesh> other = NavMesh::Build(open, NavBuildSettings{});
    ASSERT_TRUE(other);

    // Each getter here is a read that may settle a pending request, so calling this also changes
    // what the following steps start from.
    auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(later->HasPath(), now->HasPath());
        EXPECT_EQ(later->PathPartial(), now->PathPartial());
        ASSERT_EQ(later->PathCorners().size(), now->PathCorners().size());
        for (size_t i = 0; i < now->PathCorners().size(); ++i) {
            EXPECT_EQ(later->PathCorners()[i].position, now->PathCorners()[i].position) << i;
            EXPECT_EQ(later->PathCorners()[i].link, now->PathCorners()[i].link) << i;
        }
        EXPECT_EQ(later->RemainingDistance(), now->RemainingDistance());
        EXPECT_EQ(later->NextPosition(), now->NextPosition());
        EXPECT_EQ(later->Velocity(), now->Velocity());
        EXPECT_EQ(later->IsOnOffMeshLink(), now->IsOnOffMeshLink());
        EXPECT_EQ(Where(later), Where(now));
        EXPECT_EQ(later->transform->Rotation(), now->transform->Rotation());
    };
    auto aim = [&](const Vector3& to) {
        now->SetDestination(to);
        later->RequestDestination(to);
    };
    auto both = [&](auto&& act) {
        act(now);
        act(later);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        // False leaves the request unread, so the next step aims over one that has not been worked
        // out yet.
        bool check;
    };
    // The steps run in order on the same two agents and the same current mesh, so each starts from
    // what the last one left; they cannot be reordered or run singly. In the step that walks to
    // the link, only the first agent is asked when to stop, so the other must get there on the
    // same tick to pass.
    const std::vector<Step> steps = {
        {"aimed while standing", [&] { both([](NavMeshAgent* a) { a->SetUpdatePosition(false); }); aim({5, 0, 5}); }, false},
        {"re-aimed unread", [&] { aim({5, 0, -5}); }, false},
        {"frames pass while standing", [&] { Run(0.3f); }, true},
        {"aimed at a ledge nothing reaches", [&] { aim({-7.5f, 4, -7.5f}); }, true},
        {"aimed and then moved by the game", [&] { aim({5, 0, 5}); both([](NavMeshAgent* a) { a->transform->SetPosition({-6, 0, -3}); }); Run(0.1f); }, true},
        {"aimed off the mesh, moved and driven", [&] { both([](NavMeshAgent* a) { a->SetUpdatePosition(false); }); aim({30, 0, 30}); both([](NavMeshAgent* a) { a->transform->SetPosition({-6, 0, -2}); a->SetUpdatePosition(true); }); Run(0.1f); }, true},
        {"aimed and then driven", [&] { both([](NavMeshAgent* a) { a->SetUpdatePosition(false); }); aim({-4, 0, 4}); both([](NavMeshAgent* a) { a->transform->SetPosition({-6, 0, -3}); a->SetUpdatePosition(true); }); Run(0.1f); }, true},
        {"aimed and then driven again", [&] { aim({4, 0, 4}); both([](NavMeshAgent* a) { a->SetUpdatePosition(true); a->Resume(); }); Run(0.5f); }, true},
        {"re-aimed while walking", [&] { aim({-5, 0, 8}); Run(0.2f); aim({-5, 0, 9}); aim({-4, 0, 9}); Run(0.7f); }, true},
        {"aimed, then the path dropped", [&] { aim({5, 0, 5}); both([](NavMeshAgent* a) { a->ResetPath(); }); Run(0.1f); }, true},
        {"aimed, then switched off and on", [&] { aim({5, 0, 5}); both([](NavMeshAgent* a) { a->SetEnabled(false); a->SetEnabled(true); }); Run(0.2f); }, true},
        {"aimed on one mesh, walked on another", [&] { aim({5, 0, 5}); NavMesh::SetCurrent(other.get()); Run(0.3f); }, true},
        {"aimed, then the mesh went away", [&] { aim({5, 0, -5}); other.reset(); NavMesh::SetCurrent(mesh_.get()); Run(0.3f); }, true},
        {"walked to the link and waits there", [&] { both([](NavMeshAgent* a) { a->Warp({-5, 0, 7.5f}); }); aim({8, 2, 7.5f}); for (int i = 0; i < 600 && !now->IsOnOffMeshLink(); ++i) world_.Tick(kFrame); }, true},
        {"re-aimed on the link, then carried over", [&] { aim({7, 2, 7}); both([](NavMeshAgent* a) { a->transform->SetPosition(a->CurrentOffMeshLinkData().end_pos); a->CompleteOffMeshLink(); }); Run(0.5f); }, true},
        {"stopped with a request, then resumed", [&] { both([](NavMeshAgent* a) { a->Stop(); }); aim({8, 2, 8.5f}); Run(0.2f); both([](NavMeshAgent* a) { a->Resume(); }); Run(0.5f); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        if (step.check) same(step.what);
    }
}

TEST_F(NavTest, ReEnablingSnapsToTheNearestMeshPoint) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -2});
    // The order matters: the object is moved while the agent is off, and switching it back on is
    // what snaps it.
    agent->SetEnabled(false);
    agent->transform->SetPosition({-5, 1.2f, 12.0f});  // above the floor, past its edge
    agent->SetEnabled(true);
    Vector3 p = Where(agent);
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_LT(p.z, 10.0f);
    // The floor ends at z = 10, and the expected point lies inside that edge but less than 1 from
    // it. The nearest mesh point is wanted, not just some point on the floor.
    EXPECT_GT(p.z, 9.0f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath()) << "disabling dropped the path";
}

TEST_F(NavTest, WithoutAutomaticCrossingTheAgentWaitsAtALinkUntilTheGameCompletesIt) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 7.5f});
    agent->auto_traverse_off_mesh_link = false;
    ASSERT_TRUE(agent->SetDestination({8, 2, 7.5f}));
    // Round the wall to the link is roughly 29 units, a little over 7 seconds at speed 4, so 600
    // ticks leave some margin.
    for (int i = 0; i < 600 && !agent->IsOnOffMeshLink(); ++i) world_.Tick(kFrame);
    ASSERT_TRUE(agent->IsOnOffMeshLink());
    // Kept as a local because the agent's own data turns invalid once the link is completed, while
    // the arc and the checks below need both ends.
    OffMeshLinkData link = agent->CurrentOffMeshLinkData();
    ASSERT_TRUE(link.valid);
    EXPECT_LT(glm::distance(link.start_pos, Vector3(4.5f, 0, 7.5f)), 0.6f);
    EXPECT_LT(glm::distance(link.end_pos, Vector3(6.5f, 2, 7.5f)), 0.6f);
    EXPECT_LT(glm::distance(Where(agent), link.start_pos), 0.05f);

    // It waits there, even when given the destination again.
    Run(1.0f);
    ASSERT_TRUE(agent->SetDestination({8, 2, 7.5f}));
    Run(0.5f);
    EXPECT_TRUE(agent->IsOnOffMeshLink());
    EXPECT_LT(glm::distance(Where(agent), link.start_pos), 0.05f);

    // The game carries it over on an arc; the agent follows and does not pull it back.
    agent->Stop();
    for (int i = 1; i <= 10; ++i) {
        float t = float(i) / 10.0f;
        // Straight from start to end, plus a hump of 2 x sin(pi t). Halfway, the straight part is
        // at height 1 and the hump adds 2, so the object passes about 3 up, well clear of any
        // mesh.
        agent->transform->SetPosition(glm::mix(link.start_pos, link.end_pos, t) + Vector3(0, 2 * std::sin(t * 3.14159f), 0));
        world_.Tick(kFrame);
        EXPECT_LT(glm::distance(Where(agent), glm::mix(link.start_pos, link.end_pos, t) +
                                                  Vector3(0, 2 * std::sin(t * 3.14159f), 0)), 1e-3f);
    }
    // With pi cut to 3.14159 the last arc point sits a few millionths too high, so the object is
    // put on the exact end. This has to come before completing the link, as the agent goes on from
    // where the transform is.
    agent->transform->SetPosition(link.end_pos);
    agent->CompleteOffMeshLink();
    agent->Resume();
    EXPECT_FALSE(agent->IsOnOffMeshLink());
    EXPECT_FALSE(agent->CurrentOffMeshLinkData().valid);
    Run(2.0f);
    EXPECT_LT(glm::distance(Where(agent), Vector3(8, 2, 7.5f)), 0.2f);
}

TEST_F(NavTest, WithAutomaticCrossingTheAgentCrossesOnItsOwn) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 7.5f});
    ASSERT_TRUE(agent->SetDestination({8, 2, 7.5f}));
    bool seen_on_link = false;
    for (int i = 0; i < 900 && agent->HasPath(); ++i) {
        world_.Tick(kFrame);
        seen_on_link = seen_on_link || agent->IsOnOffMeshLink();
    }
    // Sampled after each tick: an agent that crosses by itself does not report being on a link, so
    // game code that polls for it is not triggered.
    EXPECT_FALSE(seen_on_link);
    EXPECT_LT(glm::distance(Where(agent), Vector3(8, 2, 7.5f)), 0.2f);
}

TEST_F(NavTest, TheAgentTurnsTowardsItsWayAtItsAngularSpeed) {
    // At speed 2 the 4 units take 2 seconds, so the agent is still walking through the 1.1 seconds
    // in which its turn is measured.
    NavMeshAgent* agent = MakeAgent({-5, 0, -2}, 2.0f);
    agent->angular_speed = 90.0f;
    agent->transform->SetRotation(glm::angleAxis(0.0f, Vector3(0, 1, 0)));  // facing +z
    ASSERT_TRUE(agent->SetDestination({-9, 0, -2}));                         // due -x: a quarter turn
    Run(0.5f);
    Vector3 facing = agent->transform->Rotation() * Vector3(0, 0, 1);
    // Heading from atan2(x, z) is 0 along +z and -90 along -x. Half a second at 90 degrees a
    // second gives -45.
    EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), -45.0f, 1.0f);
    Run(0.6f);
    facing = agent->transform->Rotation() * Vector3(0, 0, 1);
    // 1.1 seconds would allow 99 degrees, so reaching exactly -90 shows that the turn stops at the
    // wanted heading instead of swinging past it.
    EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), -90.0f, 1.0f);
    agent->update_rotation = false;
    // The new way leads mostly along +z, so an agent still turning would have swung far from -90
    // in half a second.
    agent->SetDestination({-9, 0, 5});
    Run(0.5f);
    facing = agent->transform->Rotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), -90.0f, 1.0f) << "rotation is left alone";
}

TEST_F(NavTest, WithoutAMeshNothingMoves) {
    NavMesh::SetCurrent(nullptr);
    NavMeshAgent* agent = MakeAgent({-5, 0, -2});
    EXPECT_FALSE(agent->SetDestination({-5, 0, 5}));
    Run(0.5f);
    EXPECT_EQ(Where(agent), Vector3(-5, 0, -2));
    NavMesh::SetCurrent(mesh_.get());
    // The same agent works once a mesh is current, without being created again or re-enabled.
    EXPECT_TRUE(agent->SetDestination({-5, 0, 5}));
}

// A walkable slab a geometry source reports, as the physics layer reports its colliders.
class Slab : public Component {
    ENGINE_COMPONENT(Slab, Component)
public:
    // Half extents, so a slab is 10 x 0.2 x 10 unless the scene says otherwise; the scene below
    // relies on this default.
    Vector3 half{5, 0.1f, 5};
};
ENGINE_DEFINE_COMPONENT(Slab) { b.Field("half", &Slab::half); }

class NavSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are set up before any scene is loaded, because scene data names its components by
        // type.
        RegisterNavTypes();
        Slab::StaticType();
        saved_root_ = Paths::ContentRoot();
        // File paths are made by appending straight to root_, so it has to end in a separator.
        root_ = testing_support::MakeTempDir("nav-content");
        Paths::SetContentRoot(root_);
        // Adds one box per object that has a Slab, centred on the object and without regard to its
        // rotation; other objects add nothing. It does not look at layers, so leaving out the slab
        // on layer 9 is up to the surface.
        source_ = NavMeshSurface::AddGeometrySource([](const GameObject& object, NavGeometry& out) {
            if (auto* slab = object.GetComponent<Slab>()) out.AddBox(object.transform->Position(), slab->half);
        });
    }
    void TearDown() override {
        // Sources are registered globally. Left in place, this one would go on feeding geometry to
        // surfaces in later tests.
        NavMeshSurface::RemoveGeometrySource(source_);
        Paths::SetContentRoot(saved_root_);
    }
    std::string saved_root_, root_;
    int source_ = 0;
};

TEST_F(NavSceneTest, ASceneDeclaresItsMeshAndItsWalkableShapes) {
    // A declared floor at x -10..0, a slab collider at x 0..10 on walkable layer 8, a slab on
    // layer 9 (not walkable) at z 10..20, and an agent set up from data.
    ASSERT_TRUE(Files::WriteAllText(root_ + "scenes/Arena.json", R"({"objects": [
      {"name": "Walker", "position": [-8, 0, 0], "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 5, "acceleration": 1000, "stopping_distance": 0.5,
                                            "auto_traverse_off_mesh_link": false, "update_rotation": false}}]},
      {"name": "Nav", "position": [-5, 0, 0], "components": [
        {"type": "NavMeshSurface", "fields": {
          "vertices": [-5, 0, -5,  -5, 0, 5,  5, 0, 5,  5, 0, -5], "indices": [0, 1, 2, 0, 2, 3],
          "walkable_layers": 256, "agent_radius": 0.3,
          "links": [{"start": [-2, 0, 4], "end": [-2, 0, 8], "radius": 0.4, "bidirectional": false}]}}]},
      {"name": "Walkable", "layer": 8, "position": [5, -0.1, 0], "components": [{"type": "Slab"}]},
      {"name": "Fenced", "layer": 9, "position": [0, -0.1, 15], "components": [{"type": "Slab"}]}
    ]})"));
    World world;
    // 256 is 1 << 8, so only layer 8 is walkable. The floor's vertices are relative to its object
    // at x = -5, which puts them at -10..0, and the slab centred at y = -0.1 has its top at 0. The
    // two meet level at x = 0.
    ASSERT_TRUE(world.LoadScene("Arena"));
    NavMesh* mesh = NavMesh::Current();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->NearestPoint({7, 0, 0}, 0.5f)) << "the slab on a walkable layer";
    EXPECT_FALSE(mesh->NearestPoint({0, 0, 15}, 0.5f)) << "the slab on another layer";

    // The walker is listed first in the scene data, which is why front() finds it; adding an
    // object before it would break this.
    auto* agent = world.Objects().front()->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 5.0f);
    EXPECT_FALSE(agent->auto_traverse_off_mesh_link);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    for (int i = 0; i < 300 && agent->HasPath(); ++i) world.Tick(kFrame);
    // The way runs over the seam at x = 0, so arriving also shows that declared floor and collider
    // were joined in one mesh. The agent ends 0.5 short because of the stopping distance set in
    // the data.
    EXPECT_NEAR(glm::distance(agent->transform->Position(), Vector3(8, 0, 0)), 0.5f, 0.05f);

    // The declared one-way link carries the agent to a point nothing else joins.
    NavPath path = mesh->FindPath({-4, 0, 0}, {-2, 0, 8});
    EXPECT_EQ(path.status, NavPathStatus::Invalid) << "nothing walkable around the link's end";
}

TEST_F(NavSceneTest, ASceneWithNothingWalkableLoadsWithoutAMesh) {
    // A single load is expected to log all three: the surface's two numbers do not make a whole
    // vertex, the triangle then names vertices that are not there, and the build is left with
    // nothing.
    testing_support::ExpectLogError logged_error("NavMeshSurface on");
    testing_support::ExpectLogError logged_error_2("NavGeometry: triangle");
    testing_support::ExpectLogError logged_error_3("NavMesh: no walkable geometry");
    ASSERT_TRUE(Files::WriteAllText(root_ + "scenes/Empty.json", R"({"objects": [
      {"name": "Nav", "components": [{"type": "NavMeshSurface", "fields": {"vertices": [0, 0], "indices": [0, 1, 2]}}]}
    ]})"));
    World world;
    // The load still succeeds, so the missing mesh shows only in NavMesh::Current being null.
    ASSERT_TRUE(world.LoadScene("Empty"));
    EXPECT_EQ(NavMesh::Current(), nullptr);
}

} // namespace
