// The layer-collision matrix: the shipped file, the file format and its errors.
#include "engine/core/Log.h"
#include "engine/physics/LayerMatrix.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace physics_test;

namespace {

TEST(LayerMatrixTest, ShippedFileNamesTheGameLayers) {
    LayerMatrix m;
    ASSERT_TRUE(m.LoadFile(std::string(GAME_ASSETS_DIR) + "/physics/layers.json"));
    const std::pair<const char*, int> layers[] = {
        {"PLAYER", 9}, {"FLOOR", 10}, {"WALL", 11}, {"ENEMY", 12}, {"NPC", 13}, {"TRANSPARENT_WALL", 14},
        {"ENEMY_PROJECTILE", 15}, {"PLAYER_PROJECTILE", 16}, {"DYNAMIC_SCENE", 17}, {"ANIMATION_SCENE", 18},
        {"MINES", 19}, {"NPC_CONVOY_TRIGER", 20}, {"TRAP_TRIGER", 21}, {"ENEMY_RAIL", 22}, {"WALL_METAL", 23},
        {"WALL_WOOD", 24}, {"WOOD_BOX", 25}, {"GAME_ITEM", 26}, {"ENEMY_ATTACK", 27}, {"UI_OBJECT", 30},
    };
    for (auto [name, layer] : layers) {
        EXPECT_EQ(m.NameToLayer(name), layer) << name;
        EXPECT_EQ(m.LayerToName(layer), name);
    }
    // The player's projectiles do strike the player (explosions report to their own shooter).
    EXPECT_TRUE(m.Collides(PLAYER, PLAYER_PROJECTILE));
    // A guided release makes all its missiles at one spot: they must not blow each other up.
    EXPECT_FALSE(m.Collides(PLAYER_PROJECTILE, PLAYER_PROJECTILE));
    // A mine leaves its thrower's own capsule and sets off on enemies only: it must not shove
    // the player, armed or not.
    constexpr int kMines = 19;
    EXPECT_FALSE(m.Collides(PLAYER, kMines));
    EXPECT_TRUE(m.Collides(ENEMY, kMines));
    // A boss's spread of dough balls leaves one hand together: they must not stop each other,
    // while each still meets the player, the floor and the player's shots.
    constexpr int ENEMY_PROJECTILE = 15;
    EXPECT_FALSE(m.Collides(ENEMY_PROJECTILE, ENEMY_PROJECTILE));
    for (int other : {PLAYER, FLOOR, WALL, ENEMY, PLAYER_PROJECTILE})
        EXPECT_TRUE(m.Collides(ENEMY_PROJECTILE, other)) << other;
    EXPECT_TRUE(m.Collides(ENEMY, FLOOR));
    EXPECT_FALSE(m.Collides(UI_OBJECT, PLAYER));
    EXPECT_FALSE(m.Collides(UI_OBJECT, UI_OBJECT));
    // Attack reach shapes are tested by their bounds; in a crowd they would pair with everything.
    for (int other : {0, PLAYER, ENEMY, 27}) EXPECT_FALSE(m.Collides(27, other)) << other;
}

TEST(LayerMatrixTest, IgnoredPairsByNameNumberOrWildcard) {
    LayerMatrix m;
    ASSERT_TRUE(m.LoadText(R"({"layers": {"A": 3, "B": 4, "C": 5},
                               "ignore": [["A", "B"], [5, "*"], [7, 7]]})", "test"));
    struct Case { int a, b; bool touch; };
    const Case cases[] = {
        {3, 4, false}, {4, 3, false}, // both ways
        {3, 3, true},  {4, 4, true},  {3, 6, true},
        {5, 0, false}, {5, 31, false}, {5, 5, false}, {9, 5, false},
        {7, 7, false}, {7, 8, true},
    };
    for (const Case& c : cases) EXPECT_EQ(m.Collides(c.a, c.b), c.touch) << c.a << " " << c.b;
    EXPECT_EQ(m.Row(5), 0);
    EXPECT_FALSE(m.Collides(-1, 3));
    EXPECT_FALSE(m.Collides(3, 32));
}

TEST(LayerMatrixTest, BrokenFilesAreLoggedAndLeaveEveryPairTouching) {
    testing_support::ExpectLogError logged_error("physics layers");
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
        int good_a, good_b; // a good pair of the file that still counts; -1 for none
    };
    const Case cases[] = {
        {"not JSON", "{", "not a JSON object", -1, -1},
        {"ignore is not a list", R"({"ignore": 3})", "not a list", -1, -1},
        {"unknown name", R"({"layers": {"A": 3}, "ignore": [["A", "Z"], ["A", 4]]})", "bad pair", 3, 4},
        {"layer out of range", R"({"layers": {"A": 40, "B": 4}, "ignore": [["B", 6]]})", "bad layer", 4, 6},
        {"pair of three", R"({"ignore": [[1, 2, 3], [1, 6]]})", "bad pair", 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayerMatrix m;
        LogCapture log;
        EXPECT_FALSE(m.LoadText(c.text, "test"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        EXPECT_TRUE(m.Collides(1, 2));
        EXPECT_TRUE(m.Collides(3, 3));
        if (c.good_a >= 0) {
            EXPECT_FALSE(m.Collides(c.good_a, c.good_b));
        }
    }
    LayerMatrix missing;
    LogCapture log;
    EXPECT_FALSE(missing.LoadFile("/nonexistent/layers.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no file"));
    EXPECT_TRUE(missing.Collides(9, 12));
}

TEST_F(PhysicsTest, GameCodeChangesTheMatrixAtRunTime) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(PLAYER, ENEMY));
    Physics::IgnoreLayerCollision(PLAYER, ENEMY);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ENEMY, PLAYER));
    EXPECT_EQ(Physics::LayerCollisionMask(PLAYER) & Mask({ENEMY}), 0);
    Physics::IgnoreLayerCollision(PLAYER, ENEMY, false);
    EXPECT_NE(Physics::LayerCollisionMask(PLAYER) & Mask({ENEMY}), 0);
    EXPECT_EQ(Physics::NameToLayer("GAME_ITEM"), 26);
    EXPECT_EQ(Physics::LayerToName(30), "UI_OBJECT");
    EXPECT_EQ(Physics::NameToLayer("nothing"), -1);
}

} // namespace
