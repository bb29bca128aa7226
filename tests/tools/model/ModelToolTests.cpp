// The committed avatar models and templates are what their description builds, and a broken
// description is refused with a reason.
#include "engine/core/Files.h"
#include "tools/model/ModelBuilder.h"

#include <gtest/gtest.h>

namespace {

nlohmann::json Description() {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/model-src/Avatars.json", text));
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(ModelToolTest, CommittedModelsMatchTheirDescription) {
    std::string error;
    auto files = model_tool::BuildAvatars(Description(), &error);
    ASSERT_FALSE(files.empty()) << error;
    EXPECT_EQ(files.size(), 15u); // model, buffer and template of five avatars
    for (const auto& f : files) {
        std::string committed;
        ASSERT_TRUE(engine::Files::ReadAllText(std::string(GAME_ASSETS_DIR) + "/resources/" + f.path, committed)) << f.path;
        EXPECT_TRUE(committed == f.content) << f.path << " drifted: run the avatar_models target after changing "
                                            << "assets/model-src or tools/model";
    }
}

TEST(ModelToolTest, BrokenDescriptionsAreRefusedWithAReason) {
    struct Case { const char* what; std::function<void(nlohmann::json&)> edit; const char* reason; };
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
        nlohmann::json d = Description();
        c.edit(d);
        std::string error;
        EXPECT_TRUE(model_tool::BuildAvatars(d, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
