#pragma once
// A world on a manual clock over a private content root that holds the pool template and small
// test templates written by the test itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "audio/PoolItem.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TestSupport.h"

namespace pool_test {

// Writes down every hook it receives, with whether its object was active at the time.
class RecordingItem : public PoolItem {
    ENGINE_COMPONENT(RecordingItem, PoolItem)
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void OnItemCreate() override { Note("create"); }
    void OnItemActive() override {
        PoolItem::OnItemActive();
        Note("active");
    }
    void OnItemDeactive() override { Note("deactive"); }

private:
    void Note(const char* hook) {
        Log().push_back(std::string(hook) + (game_object->ActiveInHierarchy() ? " on" : " off"));
    }
};

class ContentRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_root_ = engine::Paths::ContentRoot();
        root_ = testing_support::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::Paths::SetContentRoot(root_);
        engine::RegisterRenderTypes();
        RegisterEffectScriptTypes();
        (void)RecordingItem::StaticType();
        Write("Prefabs/ObjectPool", R"({"root": {"name": "ObjectPool", "components": [{"type": "ObjectPool"}]}})");
        Write("Test/Item", R"({"root": {"name": "Item", "components": [{"type": "RecordingItem"}]}})");
        Write("Test/Plain", R"({"root": {"name": "Plain"}})");
        RecordingItem::Log().clear();
        engine::Random::InitState(7);
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world_.reset();
        engine::Paths::SetContentRoot(saved_root_);
    }

    // A template file "resources/<path>.json" of the private root.
    void Write(const std::string& path, const std::string& json) {
        std::filesystem::path file = std::filesystem::path(root_) / "resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    void Frame(float dt = 0.25f) { world_->Tick(dt); }
    // Frames of `dt` until the game clock reads `t`.
    void RunTo(double t, float dt = 0.25f) {
        while (engine::Time::ScaledTime() + 1e-6 < t) Frame(dt);
    }
    static double Now() { return engine::Time::ScaledTime(); }

    std::unique_ptr<engine::World> world_;
    std::string root_, saved_root_;
};

} // namespace pool_test
