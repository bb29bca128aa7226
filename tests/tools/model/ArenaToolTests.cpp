// The committed mission arena, its scenes, the scene bases and the player test room are what the
// arena description builds, and a broken description is refused with a reason.
#include "engine/core/Files.h"
#include "tools/model/ModelBuilder.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

nlohmann::json ArenaDescription() {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/model-src/Arena.json", text));
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(ArenaToolTest, CommittedArenaMatchesItsDescription) {
    std::string error;
    auto files = model_tool::BuildArena(ArenaDescription(), &error);
    ASSERT_FALSE(files.empty()) << error;
    // Five models of two files each (the level, the wood box, the door, the boss entrance rides,
    // the test room), the four mission scenes and the player test room's, two scene bases, the
    // HUD's clips (two files), the unlock panel's 23 weapon and 5 avatar references and its lock
    // effect. Then the friendly characters' pile, home pad and box (a model of two files and a
    // template each) and the escort's trigger; the wood boxes' three pick-up items (the same) and
    // their break effect; the tutorial's guide overlay; the three coop scenes and the teammate bar.
    EXPECT_EQ(files.size(), 48u + 10u + 10u + 1u + 4u);
    for (const auto& f : files) {
        std::string committed;
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/" + f.path, committed)) << f.path;
        EXPECT_TRUE(committed == f.content) << f.path << " drifted: run the arena_scenes target after changing "
                                            << "assets/model-src/Arena.json or tools/model";
    }
}

TEST(ArenaToolTest, BrokenDescriptionsAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* reason;
    } cases[] = {
        {"no floor size", [](nlohmann::json& d) { d["arena"].erase("half_size"); }, "half_size"},
        {"short effect list", [](nlohmann::json& d) { d["arena"]["effects"].erase(0); }, "23 entries"},
        {"bad vector",
         [](nlohmann::json& d) {
             d["arena"]["inner_wall"]["center"] = {1, 2};
         },
         "three numbers"},
        {"a show ended by no known listener", [](nlohmann::json& d) { d["arena"]["roams"][0]["end"] = "Nothing"; },
         "unknown end listener"},
        {"a show without roams", [](nlohmann::json& d) { d["arena"]["roams"][1]["roams"] = nlohmann::json::array(); },
         "has no roams"},
        {"a camera path of one node",
         [](nlohmann::json& d) {
             d["arena"]["roams"][0]["roams"][0]["camera"] = {{0, 5, 0}};
         },
         "two nodes"},
        {"an anchor twice",
         [](nlohmann::json& d) { d["arena"]["boss_view"]["entrances"][1]["anchor"] = "fat_show1_pos"; }, "twice"},
        {"a ride of no time", [](nlohmann::json& d) { d["arena"]["boss_view"]["entrances"][0]["length"] = 0; },
         "length above 0"},
        {"a test room box without a colour", [](nlohmann::json& d) { d["test_room"]["boxes"][0].erase("colour"); }, "colour"},
        {"a HUD clip going back in time",
         [](nlohmann::json& d) {
             d["arena"]["hud_clips"][0]["keys"] = {{0, 1}, {0.5, 2}, {0.4, 1}};
         },
         "must rise"},
        {"a HUD clip key of one number", [](nlohmann::json& d) { d["arena"]["hud_clips"][0]["keys"][1] = {0.5}; },
         "[time, scale]"},
        {"a HUD clip of one key",
         [](nlohmann::json& d) {
             d["arena"]["hud_clips"][0]["keys"] = {{0, 1}};
         },
         "two keys"},
    };
    for (const Case& c : cases) {
        nlohmann::json d = ArenaDescription();
        c.edit(d);
        std::string error;
        EXPECT_TRUE(model_tool::BuildArena(d, &error).empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
