// The arena's opening shows as shipped: every order's roams resolve to roams with paths inside
// the yard and a focus their kind needs, each order has its fade and the listener that ends the
// cut-scene, and the boss show's entrance holder carries every clip of the entrance table with
// an anchor that rides towards the boss point facing it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "scene/roam/CameraFade.h"
#include "scene/roam/CameraRoam.h"
#include "scene/roam/RoamEvents.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

constexpr float kYard = 30;

class CameraShowContent : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshSaveDir("camera_show_content");
        engine::BuildSettings::Override("platform", "android");
        RegisterMissionSceneTypes();
        engine::Physics::ReloadLayerMatrix();
        world = std::make_unique<engine::World>();
        // Every reference of the shows resolves: an unresolved one is logged as it loads.
        std::vector<std::string> errors;
        const int hook = engine::Log::AddHook([&](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error || text.find("reference not found") != std::string_view::npos)
                errors.emplace_back(text);
        });
        const bool loaded = world->LoadScene("Depot");
        engine::Log::RemoveHook(hook);
        ASSERT_TRUE(loaded);
        for (const std::string& e : errors) ADD_FAILURE() << "loading the arena: " << e;
    }
    void TearDown() override {
        world.reset();
        engine::BuildSettings::ClearOverrides();
    }
    static bool InYard(const Vector3& p) {
        return std::fabs(p.x) < kYard && std::fabs(p.z) < kYard && p.y > 0.5f && p.y < 15;
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(CameraShowContent, EveryOrderResolvesToRoamsWithPathsFocusesFadesAndAnEnd) {
    const struct {
        const char* show;
        bool boss;
        const char* looks_last_at; // the point the last roam's focus stands at or ends near
    } shows[] = {
        {"SceneRoamPath", false, "Scene_Config/PlayerSpawn/Spawn0"},
        {"SceneRoamPath_Boss", true, "Scene_Config/Boss/Boss0"},
        {"SceneRoamPath_Res", false, "Scene_Config/NPC/NpcResResource"},
    };
    for (const auto& s : shows) {
        SCOPED_TRACE(s.show);
        engine::GameObject* o = engine::GameObject::Find(std::string(s.show) + "/CameraRoamOrder");
        ASSERT_NE(o, nullptr);
        auto* order = o->GetComponent<RoamOrder>();
        ASSERT_NE(order, nullptr);
        EXPECT_FALSE(order->isAutoStart) << "the driver starts it";
        ASSERT_FALSE(order->roamlist.empty());
        Vector3 last_focus(0);
        for (const RoamOrder::RoamInfo& info : order->roamlist) {
            CameraRoam* roam = info.cameraRoam.Get();
            ASSERT_NE(roam, nullptr);
            SCOPED_TRACE(roam->game_object->name);
            EXPECT_GE(info.delaytime, 0);
            EXPECT_GT(info.lasttime, 0);
            EXPECT_GT(roam->cameraTime, 0);
            EXPECT_LE(roam->cameraTime, info.lasttime + 1e-4f) << "the camera arrives before the roam ends";
            EXPECT_GE(static_cast<int>(roam->cameraTrackType), 0);
            EXPECT_LE(static_cast<int>(roam->cameraTrackType), 30);
            const Path* path = roam->cameraPath.Get();
            ASSERT_NE(path, nullptr);
            ASSERT_GE(path->nodes.size(), 2u);
            EXPECT_EQ(path->nodeCount, static_cast<int>(path->nodes.size()));
            for (const Vector3& n : path->LocalModify(path->nodes))
                EXPECT_TRUE(InYard(n)) << n.x << " " << n.y << " " << n.z;
            switch (roam->type) {
            case CameraRoam::RoamType::FixedFocus:
            case CameraRoam::RoamType::TargetFocus:
                ASSERT_TRUE(roam->m_focus);
                last_focus = roam->m_focus->transform->Position();
                break;
            case CameraRoam::RoamType::DefinedFocus: {
                const Path* focus = roam->focusPath.Get();
                ASSERT_NE(focus, nullptr);
                ASSERT_GE(focus->nodes.size(), 2u);
                EXPECT_GT(roam->focusTime, 0);
                last_focus = focus->GetEnd();
                break;
            }
            default: ADD_FAILURE() << "the shipped shows use fixed, target and defined focuses"; break;
            }
            // The camera looks into the yard, not at a wall behind it: the focus is ahead of the path.
            EXPECT_TRUE(InYard(last_focus + Vector3(0, 1, 0)));
            EXPECT_GT(glm::length(last_focus - path->GetEnd()), 3);
        }
        engine::GameObject* target = engine::GameObject::Find(s.looks_last_at);
        ASSERT_NE(target, nullptr);
        EXPECT_LT(glm::length(last_focus - target->transform->Position()), 3) << "the show ends on what matters";

        auto* fade = o->GetComponent<CameraFadeEvent>();
        ASSERT_NE(fade, nullptr);
        EXPECT_TRUE(fade->isFadeIn);
        EXPECT_TRUE(fade->isFadeOut) << "an end listener needs the fade-out to wait for";
        EXPECT_GT(fade->fadeOutTime, 0);
        EXPECT_EQ(o->GetComponent<SceneRoamEvent>() != nullptr, !s.boss);
        EXPECT_EQ(o->GetComponent<BossRoamEvent>() != nullptr, s.boss);
    }
}

TEST_F(CameraShowContent, TheBossEntrancesHaveTheirClipsAndAnchorsFacingTheBoss) {
    auto* boss = engine::GameObject::Find("SceneRoamPath_Boss/CameraRoamOrder")->GetComponent<BossRoamEvent>();
    ASSERT_NE(boss, nullptr);
    EXPECT_GT(boss->fade_time, 0);
    engine::GameObject* view = boss->boss_view_obj.Get();
    ASSERT_NE(view, nullptr);
    auto* anim = view->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetClipCount(), 10);
    const Vector3 boss_point =
        engine::GameObject::Find("Scene_Config/Boss/Boss0")->transform->Position() + Vector3(0, 1.8f, 0);
    std::set<const engine::GameObject*> anchors;
    for (EnemyType type : {EnemyType::E_FATCOOK, EnemyType::E_HAOKE_A, EnemyType::E_HAOKE_B, EnemyType::E_WRESTLER,
                           EnemyType::E_HALLOWEEN, EnemyType::E_SHARK}) {
        BossRoamEvent::Entrance e;
        ASSERT_TRUE(BossRoamEvent::FindEntrance(type, e));
        for (int variant = 0; variant < 2; ++variant) {
            const std::string clip = variant ? e.clip2 : e.clip1;
            SCOPED_TRACE(clip);
            engine::GameObject* anchor = (boss->*(variant ? e.pos2 : e.pos1)).Get();
            ASSERT_NE(anchor, nullptr);
            EXPECT_EQ(anchor->transform->Parent(), view->transform);
            anchors.insert(anchor);
            engine::AnimationState* state = anim->GetState(clip);
            ASSERT_NE(state, nullptr);
            EXPECT_GT(state->Length(), 1);
            EXPECT_EQ(state->wrap_mode, engine::WrapMode::Once);
            anim->Stop();
            ASSERT_TRUE(anim->Play(clip));
            Vector3 first(0);
            for (float u : {0.0f, 0.5f, 1.0f}) {
                state->SetNormalizedTime(u);
                anim->Sample();
                const Vector3 at = anchor->transform->Position();
                if (u == 0) first = at;
                EXPECT_TRUE(InYard(at)) << u;
                const Vector3 to = engine::Vec::Normalized(boss_point - at);
                EXPECT_GT(engine::Vec::Dot(anchor->transform->Forward(), to), 0.995f) << "faces the boss at " << u;
                EXPECT_LT(glm::length(boss_point - at), 12) << u;
            }
            EXPECT_GT(glm::length(anchor->transform->Position() - first), 1) << "the anchor rides";
            EXPECT_LT(glm::length(boss_point - anchor->transform->Position()), glm::length(boss_point - first))
                << "towards the boss";
        }
    }
    EXPECT_EQ(anchors.size(), 10u) << "ten distinct anchors";
    anim->Stop();
}

} // namespace
