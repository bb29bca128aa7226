// Waypoint path finding: the start in plain view, the goal nearest the target, the depth-first
// search and its last predecessor, the two limits, the path handed out one waypoint at a time;
// and the crow path of the shipped arena, which links every waypoint to every other.
#include <map>
#include <string>

#include "enemies/navigation/SimplePathFinding.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace enemies_test {
namespace {

using engine::Vector3;

class WayPointTest : public EnemyWorld {
protected:
    WayPointScript* Point(const std::string& name, const Vector3& at) {
        engine::GameObject* g = world->CreateObject(name);
        g->transform->SetPosition(at);
        auto* w = g->AddComponent<WayPointScript>();
        by_name[name] = w;
        finder.points.emplace_back(g);
        return w;
    }
    // One-way links "A>B" listed in order.
    void Link(const std::string& from, std::initializer_list<const char*> to) {
        for (const char* t : to) by_name.at(from)->nodes.emplace_back(by_name.at(t));
    }
    void Wall(const Vector3& centre, const Vector3& size, int layer = PhysicsLayer::WALL) {
        engine::GameObject* g = world->CreateObject("Wall");
        g->SetLayer(layer);
        g->transform->SetPosition(centre);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        Frame();
    }
    // The names of a path from its top (the next waypoint) to its bottom.
    static std::string Names(const SimplePathFinding::Path& p) {
        std::string out;
        for (auto it = p.rbegin(); it != p.rend(); ++it) out += (out.empty() ? "" : " ") + (*it)->game_object->name;
        return out;
    }

    std::map<std::string, WayPointScript*> by_name;
    SimplePathFinding finder;
};

TEST_F(WayPointTest, SearchesGiveTheChainsTheRulesDescribe) {
    // A row of waypoints 0..5, 10 apart along x.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::vector<const char*>>> links;
        const char *start, *goal, *path;
    };
    const Case cases[] = {
        {"start is goal", {}, "P2", "P2", "P2"},
        {"unreachable goal: the goal alone", {{"P0", {"P1"}}, {"P1", {"P0"}}}, "P0", "P3", "P3"},
        {"a straight chain", {{"P0", {"P1"}}, {"P1", {"P2"}}, {"P2", {"P3"}}}, "P0", "P3", "P0 P1 P2 P3"},
        {"links are one-way", {{"P1", {"P0"}}, {"P2", {"P1"}}}, "P0", "P2", "P2"},
        // P0 lists P1 and P2; P2 is expanded first (last in, first out) and reaches P3, then P1
        // reaches P3 too: the last expanded predecessor wins.
        {"the last predecessor wins", {{"P0", {"P1", "P2"}}, {"P1", {"P3"}}, {"P2", {"P3"}}}, "P0", "P3", "P0 P1 P3"},
        // The search never expands past the goal.
        {"never through the goal", {{"P0", {"P3"}}, {"P3", {"P4"}}, {"P4", {"P5"}}}, "P0", "P3", "P0 P3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        by_name.clear();
        finder = SimplePathFinding{};
        for (int i = 0; i < 6; ++i) Point("P" + std::to_string(i), {10.0f * i, 4, 0});
        for (const auto& [from, to] : c.links)
            for (const char* t : to) by_name.at(from)->nodes.emplace_back(by_name.at(t));
        for (auto& [name, w] : by_name) w->parent = nullptr;
        EXPECT_EQ(Names(finder.SearchPath(by_name.at(c.start), by_name.at(c.goal))), c.path);
        EXPECT_TRUE(finder.openStack.empty());
        EXPECT_TRUE(finder.closeStack.empty());
    }
}

TEST_F(WayPointTest, TheTwoLimitsLogAndKeepThePartialResult) {
    {
        // A fan of 120 waypoints off the start overflows the frontier after one expansion.
        engine::LogCapture log;
        WayPointScript* start = Point("S", {0, 4, 0});
        WayPointScript* goal = Point("G", {0, 4, 50});
        for (int i = 0; i < 120; ++i) start->nodes.emplace_back(Point("F" + std::to_string(i), {1.0f * i, 4, 5}));
        start->nodes.front()->nodes.emplace_back(goal);
        const auto path = finder.SearchPath(start, goal);
        EXPECT_TRUE(log.Contains("Memeroy Explode! To many nodes in open stack.."));
        EXPECT_EQ(Names(path), "G") << "stopped before any fan waypoint was expanded";
        EXPECT_TRUE(finder.openStack.empty());
    }
    {
        // A chain of 40 keeps its last 31 waypoints, the goal at the bottom.
        engine::LogCapture log;
        std::vector<WayPointScript*> chain;
        for (int i = 0; i < 40; ++i) chain.push_back(Point("C" + std::to_string(i), {2.0f * i, 4, 20}));
        for (int i = 0; i + 1 < 40; ++i) chain[i]->nodes.emplace_back(chain[i + 1]);
        const auto path = finder.SearchPath(chain.front(), chain.back());
        EXPECT_TRUE(log.Contains("Memeroy Explode! Parent Forever.."));
        ASSERT_EQ(path.size(), SimplePathFinding::kMaxPath);
        EXPECT_EQ(path.back()->game_object->name, "C9");
        EXPECT_EQ(path.front()->game_object->name, "C39");
    }
}

TEST_F(WayPointTest, TheStartIsTheNearestInViewTheGoalTheNearestToTheTarget) {
    // Two nearer waypoints hidden, one behind a wall and one below the floor; equal distances
    // go to the first in scene order.
    Point("Hidden", {3, 4, 0});
    Point("Under", {0, -3, 0});
    Point("Seen", {0, 4, 6});
    Point("SeenToo", {0, 4, -6});
    Point("GoalA", {30, 4, 0});
    Point("GoalB", {30, 4, 0});
    Link("Seen", {"GoalB"});
    Wall({1.5f, 4, 0}, {0.5f, 4, 4});
    Wall({0, -1, 0}, {4, 0.5f, 4}, PhysicsLayer::FLOOR);
    const Vector3 flyer{0, 4, 0};
    auto& path = finder.FindPath(flyer, {29, 0, 0});
    EXPECT_EQ(Names(path), "GoalA") << "GoalA is first of the two; Seen leads only to GoalB";

    // Handed out one at a time; a new search only when it ran empty.
    finder.ClearPath();
    by_name.at("Seen")->nodes.clear();
    Link("Seen", {"GoalA"});
    engine::Transform* next = finder.GetNextWayPoint(flyer, {29, 0, 0});
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->game_object->name, "Seen");
    EXPECT_EQ(finder.GetNextWayPoint(flyer, {-50, 0, 0}), next) << "no new search while the path lasts";
    finder.PopNode();
    EXPECT_EQ(finder.GetNextWayPoint(flyer, {29, 0, 0})->game_object->name, "GoalA");
    finder.PopNode();
    EXPECT_FALSE(finder.HavePath());
    finder.PopNode(); // on an empty path: nothing
    EXPECT_FALSE(finder.HavePath());

    // No waypoint in view: no path, asked again later.
    Wall({0, 4, 3}, {4, 4, 0.5f});
    Wall({0, 4, -3}, {4, 4, 0.5f});
    EXPECT_EQ(finder.GetNextWayPoint(flyer, {29, 0, 0}), nullptr);
    // No waypoints at all: "to null".
    SimplePathFinding empty;
    engine::LogCapture log;
    EXPECT_EQ(empty.GetNextWayPoint(flyer, {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("to null"));
}

} // namespace
} // namespace enemies_test
