// The hit overlay: a flash at full opacity that fades over 0.9 s of game time, restarts on a
// second hit, waits while the game is paused, and turns only when asked to.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/SceneTypes.h"
#include "scene/hud/ScreenBloodController.h"
#include "ui/UiTypes.h"
#include "ui/ZUIMeshSprite.h"

namespace {

// Puts the blood overlay through simulated hits and reads back its opacity, its injured flag and
// its turn. The fixture builds one inactive object with a transparent sprite and the controller; a
// test calls OnInjured, moves the clock with Run and reads Alpha from the sprite. Time moves only
// inside Run, so checks straight after a hit see its first state.
class HitOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTypes();
        engine::Random::InitState(9);
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        engine::GameObject* g = world->CreateObject("ScreenBlood");
        g->SetActive(false);
        sprite = g->AddComponent<ZUIMeshSprite>();
        sprite->SetColor(engine::Color(1, 1, 1, 0));
        blood = g->AddComponent<ScreenBloodController>();
    }
    void TearDown() override {
        // The time scale is static and outlives the world, so a test that stopped it would
        // otherwise hold up the next one.
        engine::Time::SetTimeScale(1);
        world.reset();
    }
    void Run(float seconds) {
        // Adding a half before the cut to int keeps a product just under a whole number from
        // losing a tick: Run(0.35f) makes 35 ticks.
        for (int i = 0; i < int(seconds * 100 + 0.5f); ++i) world->Tick(0.01f);
    }
    float Alpha() const { return sprite->color().a; }

    std::unique_ptr<engine::World> world;
    ZUIMeshSprite* sprite = nullptr;
    ScreenBloodController* blood = nullptr;
};

TEST_F(HitOverlay, AFlashFadesOutInNineTenthsOfASecond) {
    blood->OnInjured(false);
    EXPECT_TRUE(blood->game_object->ActiveSelf()) << "an inactive overlay wakes";
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(blood->is_injure);
    Run(0.5f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
    Run(0.35f);
    EXPECT_GT(Alpha(), 0) << "still showing at 0.85 s";
    Run(0.07f);
    EXPECT_FLOAT_EQ(Alpha(), 0) << "gone by 0.92 s";
    EXPECT_FALSE(blood->is_injure);
    EXPECT_TRUE(blood->game_object->ActiveSelf()) << "it stays active, invisible";
    EXPECT_EQ(blood->transform->LocalEulerAngles(), engine::Vector3(0)) << "no turn unless asked";
}

TEST_F(HitOverlay, ASecondHitRestartsAndAPauseHoldsIt) {
    blood->OnInjured(false);
    Run(0.6f);
    blood->OnInjured(true);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    const engine::Vector3 turn = blood->transform->LocalEulerAngles();
    EXPECT_NEAR(turn.z, std::round(turn.z), 1e-3f) << "a whole angle about the view axis";
    EXPECT_NEAR(turn.x, 0, 1e-3f);
    EXPECT_NEAR(turn.y, 0, 1e-3f);
    engine::Time::SetTimeScale(0);
    // These 100 ticks would outlast the whole fade if it ran on real time.
    Run(1);
    EXPECT_FLOAT_EQ(Alpha(), 1) << "paused: full opacity until time runs";
    engine::Time::SetTimeScale(1);
    Run(0.95f);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

} // namespace
