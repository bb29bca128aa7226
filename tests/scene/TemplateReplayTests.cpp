// Every shipped template copied from its compiled description against the same template walked
// as JSON: the two object trees must match object by object (names, tags, layers, activity,
// local pose, order of children and components, enabled flags, colliders, meshes, models).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/core/TemplateReplay.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "app/Game.h"
#include "scene/SceneTypes.h"
#include "tests/scene/TemplateTree.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class TemplateReplay : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshSaveDir("template_replay");
        engine::BuildSettings::Override("platform", "android");
        // Every layer's types: the front end's templates sit in the same folders.
        app::RegisterGameTypes();
        engine::Physics::ReloadLayerMatrix();
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world.reset();
        engine::BuildSettings::ClearOverrides();
    }
    // Copied below an inactive holder, so nothing wakes and only what loading made is compared.
    std::vector<std::string> Copy(const std::string& path, bool replay) {
        engine::SetTemplateReplay(*world, replay);
        engine::GameObject* holder = world->CreateObject("holder");
        holder->SetActive(false);
        std::vector<std::string> tree;
        if (engine::GameObject* made = world->Instantiate(path, holder->transform)) template_tree::Describe(*made, 0, tree);
        world->DestroyImmediate(holder);
        return tree;
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(TemplateReplay, EveryShippedTemplateMatchesItsJsonWalk) {
    const fs::path resources = fs::path(engine::Paths::ContentRoot()) / "resources";
    int templates = 0, objects = 0;
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
        if (entry.path().extension() != ".json") continue;
        std::string path = fs::relative(entry.path(), resources).replace_extension().generic_string();
        if (path.rfind("Config/", 0) == 0) continue; // tables, not templates
        std::vector<std::string> walked = Copy(path, false);
        if (walked.empty()) continue; // not a template
        std::vector<std::string> replayed = Copy(path, true);
        ++templates;
        objects += static_cast<int>(walked.size());
        ASSERT_EQ(walked.size(), replayed.size()) << path;
        for (size_t i = 0; i < walked.size(); ++i) ASSERT_EQ(walked[i], replayed[i]) << path << " line " << i;
        // A second copy from the compiled description is the same again.
        EXPECT_EQ(Copy(path, true), walked) << path;
    }
    EXPECT_GT(templates, 100);
    EXPECT_GT(objects, 1000);
}

} // namespace
