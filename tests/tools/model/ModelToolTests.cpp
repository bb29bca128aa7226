// The committed avatar models, the camera's shake rig, the weapons and their templates are what
// their descriptions build, and a broken description is refused with a reason.
#include "engine/core/Files.h"
#include "tools/model/ModelBuilder.h"

#include <gtest/gtest.h>

namespace {

// Reads from the source assets folder. Text that is not JSON gives a discarded value rather than
// an exception, so the failure surfaces in the builder that receives it.
nlohmann::json Description(const std::string& file = "Avatars.json") {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/model-src/" + file, text));
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(ModelToolTest, CommittedModelsMatchTheirDescription) {
    std::string error;
    // Nothing is written to disk: the builder returns paths and contents in memory, which are
    // compared with the committed files.
    auto files = model_tool::BuildAvatars(Description(), &error);
    // An empty list is how the builders report failure, with the reason in `error`. Without this
    // check an empty result would pass the loop below untested.
    ASSERT_FALSE(files.empty()) << error;
    // Model, buffer and template of five avatars, and each one's local and replica holder and
    // template in three model states.
    EXPECT_EQ(files.size(), 5u * (3 + 3 * 4));
    // A missing file ends the test at once, while a drifted one is noted and the loop goes on, so
    // one run lists the drifted files together.
    for (const auto& f : files) {
        std::string committed;
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/resources/" + f.path, committed)) << f.path;
        // The contents must agree byte for byte, so a change of formatting in the builder counts
        // as drift too. Comparing inside EXPECT_TRUE keeps a failure from printing two whole
        // files.
        EXPECT_TRUE(committed == f.content) << f.path << " drifted: run the avatar_models target after changing "
                                            << "assets/model-src or tools/model";
    }
}

TEST(ModelToolTest, BrokenDescriptionsAreRefusedWithAReason) {
    struct Case { const char* what; std::function<void(nlohmann::json&)> edit; const char* reason; };
    // Entries are edited by position: in a skeleton row, index 1 is the parent's name; in a shared
    // clip, index 1 is the length and index 2 the motion, with an optional owner. A change in the
    // layout of Avatars.json has to be followed here.
    const Case cases[] = {
        {"unknown parent", [](nlohmann::json& d) { d["skeleton"][1][1] = "Nobody"; }, "unknown parent"},
        {"piece on no bone", [](nlohmann::json& d) { d["body"]["neck"][0][0] = "Tail"; }, "names no bone"},
        {"three parts", [](nlohmann::json& d) { d["avatars"][0]["parts"].erase(0); }, "four parts"},
        {"missing colour", [](nlohmann::json& d) { d["avatars"][0]["colors"].erase("skin"); }, "no colour skin"},
        {"unknown motion", [](nlohmann::json& d) { d["shared_clips"][0][2] = {{"motion", "moonwalk"}}; }, "moonwalk"},
        {"clip without length", [](nlohmann::json& d) { d["shared_clips"][0][1] = 0; }, "no length"},
        {"owner not there", [](nlohmann::json& d) { d["shared_clips"][0][2] = {{"owner", "Ghost"}, {"motion", "pulse"}}; }, "Ghost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each row, so one broken edit cannot leak into the next and hide its
        // reason.
        nlohmann::json d = Description();
        c.edit(d);
        std::string error;
        // A broken description must give no files at all, not the part built before the error was
        // met.
        EXPECT_TRUE(model_tool::BuildAvatars(d, &error).empty());
        // `reason` is a fragment of the message, chosen to show that the intended rule refused the
        // description and not some other one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ModelToolTest, CommittedGuardianAndPropModelsMatchTheirDescription) {
    std::string error;
    // Props have no expected file count here, so the comparison shows that what is built is
    // committed, but not how many files that should be.
    auto files = model_tool::BuildProps(Description("Guardians.json"), &error);
    ASSERT_FALSE(files.empty()) << error;
    for (const auto& f : files) {
        std::string committed;
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/resources/" + f.path, committed)) << f.path;
        EXPECT_TRUE(committed == f.content) << f.path << " drifted: run the guardian_models target after changing "
                                            << "assets/model-src/Guardians.json or tools/model";
    }
}

TEST(ModelToolTest, BrokenPropDescriptionsAreRefusedWithAReason) {
    struct Case { const char* what; std::function<void(nlohmann::json&)> edit; const char* reason; };
    // A clip row is edited by index: 1 is the length, 2 the node it moves and 3 the motion. The
    // last row leaves the props intact and breaks the replica's reference to one instead.
    const Case cases[] = {
        {"box on no node", [](nlohmann::json& d) { d["props"][0]["boxes"][0][0] = "Tail"; }, "names no node"},
        {"unknown parent", [](nlohmann::json& d) { d["props"][0]["nodes"][1][1] = "Nobody"; }, "unknown parent"},
        {"unknown motion", [](nlohmann::json& d) { d["props"][0]["clips"][0][3] = "moonwalk"; }, "moonwalk"},
        {"clip without length", [](nlohmann::json& d) { d["props"][0]["clips"][0][1] = 0; }, "no length"},
        {"clip on no node", [](nlohmann::json& d) { d["props"][0]["clips"][0][2] = "Ghost"; }, "Ghost"},
        {"replica of no prop", [](nlohmann::json& d) { d["replicas"][0]["of"] = "Nobody"; }, "names no prop Nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The committed file is the starting point, so it must hold at least one prop with a box,
        // two nodes and a clip, and one replica, for these edits to land.
        nlohmann::json d = Description("Guardians.json");
        c.edit(d);
        std::string error;
        EXPECT_TRUE(model_tool::BuildProps(d, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ModelToolTest, CommittedCameraRigMatchesItsDescription) {
    std::string error;
    const nlohmann::json d = Description("CameraRig.json");
    auto files = model_tool::BuildCameraRig(d, &error);
    // The order matters as well as the count, since files[0] is parsed as the model further down.
    ASSERT_EQ(files.size(), 3u) << error; // model, buffer, template
    for (const auto& f : files) {
        std::string committed;
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/resources/" + f.path, committed)) << f.path;
        EXPECT_TRUE(committed == f.content) << f.path << " drifted: run the camera_rig target after changing "
                                            << "assets/model-src/CameraRig.json or tools/model";
    }
    // One clip per shake, each keying the last node of its path, which comes back to rest.
    const auto gltf = nlohmann::json::parse(files[0].content);
    // An ASSERT because the loop below uses one index for both lists; with fewer shakes than clips
    // it would read past the end.
    ASSERT_EQ(gltf["animations"].size(), d["shakes"].size());
    // The number is pinned, so adding or removing a shake in CameraRig.json means changing it here
    // too.
    EXPECT_EQ(d["shakes"].size(), 18u);
    for (size_t i = 0; i < gltf["animations"].size(); ++i) {
        const auto& anim = gltf["animations"][i];
        EXPECT_EQ(anim["name"], d["shakes"][i]["name"]);
        // glTF channels refer to nodes by their index in the `nodes` array, so the name has to be
        // looked up there.
        const int node = anim["channels"][0]["target"]["node"];
        const std::string path = d["shakes"][i]["path"];
        // The text after the last slash is the node's name: a path "A/Camera01" gives "Camera01".
        // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is
        // compared.
        EXPECT_EQ(gltf["nodes"][static_cast<size_t>(node)]["name"], path.substr(path.rfind('/') + 1));
    }
}

TEST(ModelToolTest, BrokenRigDescriptionsAreRefusedWithAReason) {
    struct Case { const char* what; std::function<void(nlohmann::json&)> edit; const char* reason; };
    // The doubled slash in "A//Camera01" leaves a node with no name between "A" and "Camera01".
    // The row without a move expects just the general word "description" in the message.
    const Case cases[] = {
        {"a shake twice", [](nlohmann::json& d) { d["shakes"].push_back(d["shakes"][0]); }, "twice"},
        {"no length", [](nlohmann::json& d) { d["shakes"][0]["length"] = 0; }, "length"},
        {"empty node name", [](nlohmann::json& d) { d["shakes"][0]["path"] = "A//Camera01"; }, "empty node name"},
        {"no shakes", [](nlohmann::json& d) { d["shakes"] = nlohmann::json::array(); }, "no shakes"},
        {"no move", [](nlohmann::json& d) { d["shakes"][0].erase("move"); }, "description"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json d = Description("CameraRig.json");
        c.edit(d);
        std::string error;
        // As with the other builders, one bad shake refuses the whole rig, not that shake alone.
        EXPECT_TRUE(model_tool::BuildCameraRig(d, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ModelToolTest, CommittedWeaponsMatchTheirDescription) {
    std::string error;
    const nlohmann::json d = Description("Weapons.json");
    auto files = model_tool::BuildWeapons(d, &error);
    ASSERT_FALSE(files.empty()) << error;
    // Per weapon a model, its buffer, the model's template and the weapon's template; per
    // projectile a model, a buffer and a template; per effect model two files, per effect one.
    EXPECT_EQ(files.size(), 4 * d["weapons"].size() + 3 * d["projectiles"].size() + 2 * d["effect_models"].size() +
                                d["effects"].size());
    for (const auto& f : files) {
        std::string committed;
        // Built paths are relative to the resources folder, so the committed copy is looked for
        // there.
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/resources/" + f.path, committed)) << f.path;
        EXPECT_TRUE(committed == f.content) << f.path << " drifted: run the weapon_models target after changing "
                                            << "assets/model-src/Weapons.json or tools/model";
    }
}

TEST(ModelToolTest, BrokenWeaponDescriptionsAreRefusedWithAReason) {
    struct Case { const char* what; std::function<void(nlohmann::json&)> edit; const char* reason; };
    // The return type is spelled out because a lambda would otherwise return a copy, and the edits
    // made through it would never reach `d`. The rows that use it capture it by reference, which
    // holds because they run before this function ends.
    auto first = [](nlohmann::json& d) -> nlohmann::json& { return d["weapons"][0]; };
    // The names are checked as well as the structure: "../MP5" is refused because a weapon's name
    // has to be plain, not a path. Rows that set `clips` replace the whole list, so their one clip
    // is the one that gets refused.
    const Case cases[] = {
        {"a weapon twice", [](nlohmann::json& d) { d["weapons"].push_back(d["weapons"][0]); }, "twice"},
        {"a name that is a path", [&](nlohmann::json& d) { first(d)["name"] = "../MP5"; }, "not a plain name"},
        {"unknown parent", [&](nlohmann::json& d) { first(d)["nodes"][0][1] = "Nobody"; }, "unknown parent"},
        {"a node twice", [&](nlohmann::json& d) { first(d)["nodes"].push_back(first(d)["nodes"][0]); }, "empty or twice"},
        {"piece on no node", [&](nlohmann::json& d) { first(d)["parts"][0]["pieces"][0][0] = "Tail"; }, "names no node Tail"},
        {"missing colour", [&](nlohmann::json& d) { first(d)["parts"][0]["pieces"][0][3] = "mauve"; }, "no colour mauve"},
        {"empty part", [&](nlohmann::json& d) { first(d)["parts"][0]["pieces"] = nlohmann::json::array(); }, "has no boxes"},
        {"unknown mount", [&](nlohmann::json& d) { first(d)["mount"] = "sideways"; }, "sideways"},
        {"clip without length",
         [&](nlohmann::json& d) { first(d)["clips"] = {{{"name", "Spin"}, {"length", 0}, {"node", "fire_ori"}}}; }, "length above 0"},
        {"unknown curve",
         [&](nlohmann::json& d) { first(d)["clips"] = {{{"name", "Spin"}, {"length", 1}, {"node", "fire_ori"}, {"curve", "zigzag"}}}; },
         "zigzag"},
        // Boxes that follow other nodes are drawn from the model's origin.
        {"moving part off the origin",
         [&](nlohmann::json& d) {
             // Replaces the weapon's parts with a single box on fire_ori. The box itself is well
             // formed, so what is left to refuse is the place of the node that carries it.
             first(d)["parts"] = {{{"node", "fire_ori"}, {"pieces", {{"", {0, 0, 0}, {1, 1, 1}, "black"}}}}};
         },
         "must sit at the origin"},
        {"no weapons", [](nlohmann::json& d) { d["weapons"] = nlohmann::json::array(); }, "no weapons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json d = Description("Weapons.json");
        // The lambdas change `d` in place; the cases themselves stay untouched.
        c.edit(d);
        std::string error;
        EXPECT_TRUE(model_tool::BuildWeapons(d, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace

// Description lives in the unnamed namespace closed above, yet it can be called here because its
// names stay visible to the rest of the same source file.
TEST(ModelToolTest, CommittedEnemyModelsMatchTheirDescription) {
    std::string error;
    const nlohmann::json d = Description("Enemies.json");
    auto files = model_tool::BuildEnemies(d, &error);
    ASSERT_FALSE(files.empty()) << error;
    // model, buffer, template for the models and the break effects; holders; the same for the
    // friendly characters' looks
    EXPECT_EQ(files.size(), 3 * (d["models"].size() + d["effects"].size()) + d["enemies"].size() +
                                3 * d["npc_models"].size() + d["npcs"].size());
    // The check runs from built to committed, so a file left behind after its enemy was removed
    // from the description is not noticed here.
    for (const auto& f : files) {
        std::string committed;
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/resources/" + f.path, committed)) << f.path;
        EXPECT_TRUE(committed == f.content) << f.path << " drifted: run the enemy_models target after changing "
                                            << "assets/model-src/Enemies.json or tools/model";
    }
}

TEST(ModelToolTest, BrokenEnemyDescriptionsAreRefusedWithAReason) {
    struct Case { const char* what; std::function<void(nlohmann::json&)> edit; const char* reason; };
    // Parts and clips are rows read by position: in a part, index 0 is the bone and 4 the colour;
    // in a clip, 1 is the length and 2 the motion. An enemy's index 1 names the model it holds,
    // which must exist in the same description.
    const Case cases[] = {
        {"unknown skeleton", [](nlohmann::json& d) { d["models"][0]["skeleton"] = "blob"; }, "unknown skeleton blob"},
        {"part on no bone", [](nlohmann::json& d) { d["models"][0]["parts"][0][0] = "Tail"; }, "names no bone Tail"},
        {"missing colour", [](nlohmann::json& d) { d["models"][0]["parts"][0][4] = "plaid"; }, "no colour plaid"},
        {"clip twice", [](nlohmann::json& d) { d["models"][0]["clips"].push_back(d["models"][0]["clips"][0]); }, "twice"},
        {"clip without length", [](nlohmann::json& d) { d["models"][0]["clips"][0][1] = 0; }, "has no length"},
        {"unknown motion", [](nlohmann::json& d) { d["models"][0]["clips"][0][2] = {{"motion", "moonwalk"}}; }, "moonwalk"},
        {"holder of no model", [](nlohmann::json& d) { d["enemies"][0][1] = "Nobody"; }, "no model Nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json d = Description("Enemies.json");
        c.edit(d);
        std::string error;
        // The holder row shows that references are checked too: the models are all intact there,
        // and still nothing is returned.
        EXPECT_TRUE(model_tool::BuildEnemies(d, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
