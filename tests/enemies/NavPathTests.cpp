// The navigation component: the periodic re-aim, rush mode, the chasing switch and the crossing
// of off-mesh links on a jump arc.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/enemies/EnemyTestSupport.h"

namespace enemies_test {
namespace {

using engine::Vector3;

class NavPathTest : public EnemyWorld {
protected:
    void Build(const engine::NavGeometry& g) {
        std::string error;
        mesh = engine::NavMesh::Build(g, engine::NavBuildSettings{}, &error);
        ASSERT_TRUE(mesh) << error;
        engine::NavMesh::SetCurrent(mesh.get());
    }
    ControllerNavPath* MakeWalker(const Vector3& at, float speed = 4) {
        engine::GameObject* g = world->CreateObject("Walker");
        g->transform->SetPosition(at);
        auto* agent = g->AddComponent<engine::NavMeshAgent>();
        agent->acceleration = 1000;
        auto* nav = g->AddComponent<ControllerNavPath>();
        nav->SetSpeed(speed);
        return nav;
    }
    engine::Transform* MakeMark(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("Mark");
        g->transform->SetPosition(at);
        return g->transform;
    }
};

TEST_F(NavPathTest, TheAgentStandsStillUntilChasingIsSwitchedOn) {
    UseArena();
    ControllerNavPath* nav = MakeWalker({-5, 0, 5});
    engine::Transform* mark = MakeMark({5, 0, 5});
    Frame();
    ASSERT_TRUE(nav->nav_agent);
    EXPECT_FALSE(nav->nav_agent->auto_traverse_off_mesh_link);
    EXPECT_FALSE(nav->GetCatchingState());
    nav->SetTarget(mark);
    Run(1.0f);
    EXPECT_NEAR(nav->transform->Position().x, -5, 1e-3);

    nav->Catching(true);
    EXPECT_TRUE(nav->GetCatchingState());
    Run(8.0f);
    // Round the inner wall's end, never through it.
    EXPECT_LT(glm::distance(nav->transform->Position(), Vector3(5, 0, 5)), 0.6f);
    nav->Catching(false);
    mark->SetPosition({-5, 0, 5});
    Run(1.0f);
    EXPECT_GT(nav->transform->Position().x, 4);
}

TEST_F(NavPathTest, ReAimComesEveryQuarterSecondUnlessSomethingHoldsIt) {
    struct Case {
        const char* name;
        bool has_target, rush, agent_enabled;
        bool follows;
    };
    const Case cases[] = {
        {"following", true, false, true, true},
        {"rush mode keeps the fixed destination", true, true, true, false},
        {"no target", false, false, true, false},
        {"agent switched off", true, false, false, false},
    };
    UseArena();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerNavPath* nav = MakeWalker({-5, 0, 5});
        engine::Transform* mark = MakeMark({5, 0, 5});
        Frame();
        nav->SetTargetPosition({-5, 0, -7});
        if (c.has_target) nav->SetTarget(mark);
        nav->just_rush_to = c.rush;
        if (c.rush) nav->SetTargetPosition({-5, 0, -7});
        if (!c.agent_enabled) nav->StopNavMeshAgent();
        const Vector3 before = nav->nav_agent->Destination();
        nav->repath_interval = 0;
        mark->SetPosition({6, 0, 6});
        // 1/30 s frames: the seventh leaves 0.233 s gathered, the eighth passes 0.25 s.
        Run(7.0f / 30);
        EXPECT_EQ(nav->nav_agent->Destination(), before);
        EXPECT_NEAR(nav->repath_interval, 7.0f / 30, 1e-4);
        Frame();
        EXPECT_EQ(nav->repath_interval, 0.0f);  // reset whether or not it re-aimed
        EXPECT_EQ(nav->nav_agent->Destination(), c.follows ? Vector3(6, 0, 6) : before);
        world->Destroy(nav->game_object);
        world->Destroy(mark->game_object);
        Frame();
    }
}

TEST_F(NavPathTest, ClearingTheTargetKeepsTheLastDestinationAndReEnablingFollowsAgain) {
    UseArena();
    ControllerNavPath* nav = MakeWalker({-5, 0, 5});
    engine::Transform* mark = MakeMark({5, 0, 5});
    Frame();
    nav->SetTarget(mark);
    EXPECT_EQ(nav->nav_agent->Destination(), Vector3(5, 0, 5));
    nav->SetTarget(nullptr);
    mark->SetPosition({6, 0, 6});
    Run(0.5f);
    EXPECT_EQ(nav->nav_agent->Destination(), Vector3(5, 0, 5));

    nav->SetTarget(mark);
    nav->StopNavMeshAgent();
    Run(0.5f);
    nav->PlayNavMeshAgent();
    mark->SetPosition({5, 0, 6});
    Run(0.3f);
    EXPECT_EQ(nav->nav_agent->Destination(), Vector3(5, 0, 6));
}

// Two floors joined only by a link from (-2.5, a, 0) to (2.5, b, 0).
engine::NavGeometry TwoFloors(float a, float b) {
    engine::NavGeometry g;
    g.AddQuad({-5, a, 0}, 3, 3);
    g.AddQuad({5, b, 0}, 3, 3);
    g.links.push_back({{-2.5f, a, 0}, {2.5f, b, 0}, 0.5f, true});
    return g;
}

TEST_F(NavPathTest, LinksAreCrossedOnAnArcThatEndsNearTheEndsHeight) {
    struct Case {
        const char* name;
        float from_y, to_y;
        int least_frames, most_frames;  // frames spent crossing at 1/30 s
        bool arcs_above;                // the arc rises above both ends
    };
    // A level link ends in the frame it is met; a climb ends once the rising arc is within 0.3
    // of the top (about 0.22 s); a drop takes about a second.
    const Case cases[] = {
        {"level", 0, 0, 0, 0, false},
        {"climb", 0, 2, 5, 8, false},
        {"drop", 2, 0, 28, 31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(TwoFloors(c.from_y, c.to_y));
        ControllerNavPath* nav = MakeWalker({-6, c.from_y, 0});
        engine::Transform* mark = MakeMark({6, c.to_y, 0});
        Frame();
        nav->SetTarget(mark);
        nav->Catching(true);
        int crossing_frames = 0;
        float highest = -100, longest_step = 0;
        bool reached_link = false;
        for (int i = 0; i < 300 && glm::distance(nav->transform->Position(), Vector3(6, c.to_y, 0)) > 0.2f; ++i) {
            const Vector3 before = nav->transform->Position();
            Frame();
            longest_step = std::max(longest_step, glm::distance(before, nav->transform->Position()));
            reached_link = reached_link || nav->nav_agent->IsOnOffMeshLink() || nav->Crossing();
            if (nav->Crossing()) {
                ++crossing_frames;
                highest = std::max(highest, nav->transform->Position().y);
            }
        }
        // The floors meet only through the link; a level one is crossed in a single step.
        if (c.least_frames == 0) EXPECT_GT(longest_step, 4.5f);
        else EXPECT_TRUE(reached_link);
        EXPECT_LT(glm::distance(nav->transform->Position(), Vector3(6, c.to_y, 0)), 0.2f);
        EXPECT_GE(crossing_frames, c.least_frames);
        EXPECT_LE(crossing_frames, c.most_frames);
        if (c.arcs_above) {
            EXPECT_GT(highest, std::max(c.from_y, c.to_y) + 0.5f);
        }
        world->Destroy(nav->game_object);
        world->Destroy(mark->game_object);
        Frame();
    }
}

TEST_F(NavPathTest, ADropFollowsTheLineAndTheSineOfTheCrossingTime) {
    Build(TwoFloors(2, 0));
    ControllerNavPath* nav = MakeWalker({-6, 2, 0});
    engine::Transform* mark = MakeMark({6, 0, 0});
    Frame();
    nav->jump_height = 1.5f;
    nav->SetTarget(mark);
    nav->Catching(true);
    while (!nav->Crossing()) Frame();
    // The agent stood at the link's start when the crossing began.
    const Vector3 start = nav->nav_agent->CurrentOffMeshLinkData().start_pos;
    const Vector3 end = nav->nav_agent->CurrentOffMeshLinkData().end_pos;
    const float dt = 1.0f / 30;
    // The first step of the arc was taken in the frame the crossing began.
    for (int k = 1; k <= 20; ++k) {
        if (k > 1) Frame(dt);
        ASSERT_TRUE(nav->Crossing());
    }
    const float t = 20 * dt;
    Vector3 expected = glm::mix(start, end, t);
    expected.y += 1.5f * std::sin(t * 3.14159f);
    EXPECT_NEAR(glm::distance(nav->transform->Position(), expected), 0, 0.05f);
}

TEST_F(NavPathTest, WithoutATargetOrWithChasingOffNobodyIsCarriedOverALink) {
    Build(TwoFloors(0, 2));
    ControllerNavPath* nav = MakeWalker({-6, 0, 0});
    engine::Transform* mark = MakeMark({6, 2, 0});
    Frame();
    // Sent to a point with no target: it stops at the link and waits.
    nav->SetTargetPosition({6, 2, 0});
    nav->Catching(true);
    Run(3.0f);
    ASSERT_TRUE(nav->nav_agent->IsOnOffMeshLink());
    EXPECT_FALSE(nav->IsOnOffMeshLink());
    EXPECT_NEAR(nav->transform->Position().x, -2.5f, 0.3f);

    nav->Catching(false);
    nav->SetTarget(mark);
    EXPECT_TRUE(nav->IsOnOffMeshLink());
    Run(1.0f);
    EXPECT_FALSE(nav->Crossing());
    EXPECT_NEAR(nav->transform->Position().x, -2.5f, 0.3f);

    nav->Catching(true);
    Run(3.0f);
    EXPECT_LT(glm::distance(nav->transform->Position(), Vector3(6, 2, 0)), 0.2f);
}

} // namespace
} // namespace enemies_test
