#pragma once
// The mission-like player world of the player tests over a content root that holds the shipped
// content and, beside it, small templates a test writes under "Test/"; with the launchers' pools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "engine/core/Files.h"
#include "engine/render/RenderTypes.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/TestSupport.h"
#include "weapons/WeaponTypes.h"

namespace launcher_test {

using engine::Vector3;
using player_test::kFrame;

// Every entry of the shipped root linked into a fresh one, with a writable "resources/Test".
class OverlayRoot {
public:
    OverlayRoot() {
        namespace fs = std::filesystem;
        saved_ = engine::Paths::ContentRoot();
        root_ = testing_support::MakeTempDir("launchers-content");
        for (const auto& e : fs::directory_iterator(saved_))
            if (e.path().filename() != "resources") fs::create_directory_symlink(e.path(), fs::path(root_) / e.path().filename());
        fs::create_directories(fs::path(root_) / "resources" / "Test");
        for (const auto& e : fs::directory_iterator(fs::path(saved_) / "resources"))
            fs::create_symlink(e.path(), fs::path(root_) / "resources" / e.path().filename());
        engine::Paths::SetContentRoot(root_);
    }
    ~OverlayRoot() { engine::Paths::SetContentRoot(saved_); }

    // "resources/Test/<name>.json"; the template's path is "Test/<name>".
    std::string Write(const std::string& name, const std::string& json) const {
        std::ofstream(std::filesystem::path(root_) / "resources" / "Test" / (name + ".json")) << json;
        return "Test/" + name;
    }

private:
    std::string saved_, root_;
};

struct LauncherWorld {
    explicit LauncherWorld(const player_test::WorldOptions& o = {}) : world(o) {
        engine::RegisterRenderTypes();
        RegisterEffectScriptTypes();
        RegisterWeaponTypes();
        world.world->MakeCurrent();
    }

    // The scene's pool field `field` made from a shipped effect template.
    void MakePool(engine::Handle<engine::GameObject> GameSceneController::*field, const char* name,
                  const char* path, int init = 1, float life = 3) {
        ObjectPool* pool = ObjectPool::CreatePool(name, path, init, life);
        ASSERT_NE(pool, nullptr) << name;
        world.scene->*field = pool->game_object;
    }
    static int InUse(const engine::Handle<engine::GameObject>& pool_obj) {
        auto* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr;
        return pool ? pool->CountInUse() : -1;
    }

    OverlayRoot content; // before the world, so the world goes first
    player_test::PlayerWorld world;
};

} // namespace launcher_test
