// The input limiter and the device stand-ins.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/CorvaneGlobalUI.h"
#include "services/MiscPlugin.h"

#include "tests/support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

TEST(CorvaneGlobalUITest, CreatesOnePersistentLimiterOnFirstUse) {
    testing_support::ExpectLogError logged_error("scene GameStart: unknown component type");
    engine::World world;
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    ASSERT_NE(limiter, nullptr);
    EXPECT_EQ(CorvaneGlobalUI::Instance(), limiter);
    engine::GameObject* object = engine::GameObject::Find("CorvaneGlobalUI");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<CorvaneGlobalUI>(), limiter);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_FALSE(limiter->IsLimitInput());

    ASSERT_TRUE(world.LoadScene("GameStart"));
    EXPECT_EQ(CorvaneGlobalUI::Instance(), limiter);
}

TEST(CorvaneGlobalUITest, ANewWorldGetsANewLimiter) {
    { engine::World first; ASSERT_NE(CorvaneGlobalUI::Instance(), nullptr); }
    engine::World second;
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    ASSERT_NE(limiter, nullptr);
    EXPECT_EQ(limiter->game_object->GetWorld(), &second);
}

TEST(CorvaneGlobalUITest, HoldsInputWhileTheNoticeShowsAndThirtyFramesAfter) {
    engine::World world;
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    world.Tick(0.02f); // started

    limiter->OnNoticeShown();
    EXPECT_TRUE(limiter->IsLimitInput());
    world.Tick(0.02f);
    EXPECT_TRUE(limiter->IsLimitInput());

    limiter->OnNoticeHidden();
    for (int frame = 1; frame < CorvaneGlobalUI::kReleaseDelayFrames; ++frame) {
        world.Tick(0.02f);
        ASSERT_TRUE(limiter->IsLimitInput()) << "released early, on frame " << frame;
    }
    world.Tick(0.02f);
    EXPECT_FALSE(limiter->IsLimitInput());
}

TEST(CorvaneGlobalUITest, ShowingTheNoticeAgainDropsThePendingRelease) {
    engine::World world;
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    world.Tick(0.02f);
    limiter->OnNoticeShown();
    limiter->OnNoticeHidden();
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    limiter->OnNoticeShown();
    for (int i = 0; i < 40; ++i) world.Tick(0.02f);
    EXPECT_TRUE(limiter->IsLimitInput());
}

TEST(MiscPluginTest, ClockPartsComeFromTheLocalWallClock) {
    const std::int64_t moment = 1700000000;
    engine::WallClock::SetOverride(moment);
    const engine::WallClock::Date local = engine::WallClock::ToLocal(moment);
    EXPECT_EQ(MiscPlugin::GetIOSYear(), local.year);
    EXPECT_EQ(MiscPlugin::GetIOSMonth(), local.month);
    EXPECT_EQ(MiscPlugin::GetIOSDay(), local.day);
    EXPECT_EQ(MiscPlugin::GetIOSHour(), local.hour);
    EXPECT_EQ(MiscPlugin::GetIOSMin(), local.minute);
    EXPECT_EQ(MiscPlugin::GetIOSSec(), local.second);
    engine::WallClock::SetOverride(std::nullopt);
}

} // namespace
