// The escort's follower drawn in the arena: its model where the camera projects it, and its hp
// bar over its head, which shrinks from its right end as the follower is hurt. Needs a display;
// without one the test skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/render/Camera.h"
#include "scene/missions/NPCConvoyMissionController.h"
#include "scene/npc/FollowerController.h"
#include "tests/scene/RenderCheck.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using render_check::Change;
using render_check::ChangedIn;
using render_check::Diff;
using render_check::Grab;
using render_check::kHeight;
using render_check::kWidth;

namespace {

TEST(NpcRender, TheFollowerAndItsHpBarAreDrawnWhereTheCameraSeesThem) {
    testing_support::GlWindow window;
    if (!render_check::OpenWindow(window, "npc_render_tests")) GTEST_SKIP() << render_check::NoDisplay(window);
    {
        cleaner_run::Options opt;
        opt.seed = 2;
        opt.mission_type = MissionType::Npc_Convoy;
        cleaner_run::ScriptedCleanerRun run(opt);
        ASSERT_TRUE(run.Loaded());
        GameSceneController* scene = run.Scene();
        FollowerController* follower = nullptr;
        for (int i = 0; i < 120 && !follower; ++i) {
            run.Frame();
            if (auto* kind = dynamic_cast<NPCConvoyMissionController*>(scene->mission_controller))
                follower = kind->npc_follower.Get();
        }
        ASSERT_NE(follower, nullptr);
        run.Frame();
        const Camera* cam = Camera::Main();
        ASSERT_NE(cam, nullptr);
        // Nine units in front of the camera, on the floor.
        Vector3 ahead = cam->transform->Position() + cam->transform->Forward() * 9.0f;
        ahead.y = 0;
        follower->transform->SetPosition(ahead);
        // Its back to the camera, as a follower running home ahead of the player: the bar still
        // turns its face to the camera.
        const Vector3 ahead_dir = cam->transform->Forward();
        follower->transform->SetRotation(glm::angleAxis(std::atan2(ahead_dir.x, ahead_dir.z), Vector3(0, 1, 0)));
        for (int i = 0; i < 20; ++i) run.Frame(); // the bar's first slide to full has ended

        const Vector3 body = cam->WorldToScreenPoint(ahead + Vector3(0, 1, 0));
        const Vector3 bar = cam->WorldToScreenPoint(ahead + Vector3(0, 2.2f, 0));
        ASSERT_GT(body.z, 1);
        ASSERT_TRUE(body.x > 40 && body.x < kWidth - 40 && body.y > 20 && bar.y < kHeight - 10)
            << "in view: body (" << body.x << ", " << body.y << "), bar at " << bar.y;

        // The HUD stays: the bar draws from the scene's UI root, and each comparison below is
        // between two pictures with the same HUD.
        Transform* bar_object = follower->transform->Find("Hp_Bar");
        ASSERT_NE(bar_object, nullptr);
        auto full = Grab("NpcFollower");
        bar_object->game_object->SetActive(false);
        auto no_bar = Grab();
        auto empty = render_check::GrabWithout(follower->game_object);
        bar_object->game_object->SetActive(true);
        ASSERT_TRUE(full && no_bar && empty);

        const int bx = static_cast<int>(body.x), by = static_cast<int>(body.y), top = static_cast<int>(bar.y);
        const int half = std::max(12, static_cast<int>(60.0f / body.z * kHeight / 320.0f));
        EXPECT_GT(ChangedIn(*no_bar, *empty, bx - half, by - 2 * half, bx + half, by + 2 * half).count, 40)
            << "the follower's model is drawn at (" << bx << ", " << by << ")";
        const Change drawn = ChangedIn(*full, *no_bar, bx - 8 * half, top - half / 2, bx + 8 * half, top + half / 2);
        EXPECT_GT(drawn.count, 20) << "its bar is drawn over its head at y " << top;
        // Only the bar's band changed, not the body below it.
        EXPECT_LT(ChangedIn(*full, *no_bar, bx - half, by - half, bx + half, by).count, 5);
        // The bar is green.
        int green = 0;
        for (int y = std::max(top - half / 2, 0); y < std::min(top + half / 2, kHeight); ++y)
            for (int x = std::max(bx - 8 * half, 0); x < std::min(bx + 8 * half, kWidth); ++x) {
                const Color32 p = full->GetPixel32(x, y);
                if (Diff(p, no_bar->GetPixel32(x, y)) > 24 && p.g > p.r + 40 && p.g > p.b + 40) ++green;
            }
        EXPECT_GT(green, drawn.count / 2) << "its bar is green";

        // Hurt to a quarter: after the slide the bar ends well left of where the full one ended.
        follower->OnHit(follower->npc_data.cur_hp * 0.75f, nullptr, nullptr, follower->centroid(), {0, 1, 0});
        for (int i = 0; i < 20; ++i) run.Frame();
        follower->transform->SetPosition(ahead);
        auto hurt = Grab("NpcFollowerHurt");
        auto hurt_no_bar = render_check::GrabWithout(bar_object->game_object);
        ASSERT_TRUE(hurt && hurt_no_bar);
        const Change quarter = ChangedIn(*hurt, *hurt_no_bar, bx - 8 * half, top - half / 2, bx + 8 * half, top + half / 2);
        EXPECT_GT(quarter.count, 0);
        EXPECT_LT(quarter.count, drawn.count / 2) << "a quarter of the bar is left";
        EXPECT_LT(quarter.right, drawn.right - 20) << "it shrinks from its right end";
    }
    window.Close();
}

} // namespace
