// The crosshair: stretch and its limit, recovery to the rest opening, rest changes, spread,
// colours and frames.
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/player/CrosshairTestSupport.h"

using namespace player_test;
using engine::Vector3;

namespace {

constexpr float kStep = 1.0f / 60;

class SightBead : public ui_test::UiTest {
protected:
    SightBead() : UiTest(960, 640) {}
    void SetUp() override {
        UiTest::SetUp();
        root = ui_test::MakeRoot();
    }
    SightBeadScript* Make(engine::Quaternion rot = engine::Quaternion(1, 0, 0, 0), Vector3 scale = Vector3(1)) {
        bead = MakeCrosshair(root, Vector3(0), 10, rot, scale);
        Frame(); // the crosshair starts: the arms' start and rest positions are read
        return bead;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }
    // How far the up arm stands out from its start, and that the others stand the same.
    float Opening() const {
        const float up = bead->Sight_Bead_Up->transform->LocalPosition().y - 10;
        EXPECT_NEAR(-bead->Sight_Bead_Down->transform->LocalPosition().y - 10, up, 1e-4f);
        EXPECT_NEAR(-bead->Sight_Bead_Left->transform->LocalPosition().x - 10, up, 1e-4f);
        EXPECT_NEAR(bead->Sight_Bead_Right->transform->LocalPosition().x - 10, up, 1e-4f);
        return up;
    }
    // Frames until the recovery ends (at most `limit`).
    int RecoverFrames(int limit = 200) {
        int n = 0;
        while (bead->sight_bead_state == SightBeadState::Recover && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    ZUI* root = nullptr;
    SightBeadScript* bead = nullptr;
};

TEST_F(SightBead, FindsItsArmsAndStartsUnlocked) {
    Make();
    for (ZUIMeshSprite* arm : {bead->Sight_Bead_Up, bead->Sight_Bead_Down, bead->Sight_Bead_Left, bead->Sight_Bead_Right}) {
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->color(), engine::Color::Green());
    }
    EXPECT_EQ(bead->Sight_Bead_Up_Start, Vector3(0, 10, 0));
    EXPECT_EQ(bead->Sight_Bead_Left_Dir, Vector3(-1, 0, 0));
    bead->SetLockColor();
    EXPECT_EQ(bead->Sight_Bead_Right->color(), engine::Color::Red());
    bead->SetUnLockColor();
    EXPECT_EQ(bead->Sight_Bead_Down->color(), engine::Color::Green());
}

TEST_F(SightBead, StretchesOpenUpToTheRangeAtOnce) {
    struct Case {
        std::vector<float> shots;
        float range;
        float want;
    } cases[] = {
        {{5}, 20, 5}, {{8, 8, 8}, 20, 20}, {{25}, 20, 20}, {{19.5f}, 20, 19.5f}, {{4, 4}, 6, 6},
    };
    for (const Case& c : cases) {
        Make();
        bead->stretch_range = c.range;
        for (float s : c.shots) bead->Stretch(s);
        EXPECT_NEAR(Opening(), c.want, 1e-4f) << c.shots.size() << " shots";
        EXPECT_EQ(bead->sight_bead_state, SightBeadState::Recover);
        world.Destroy(bead->game_object);
        Frame();
    }
}

TEST_F(SightBead, AStretchOfFiveClosesAgainInASixthOfASecond) {
    Make();
    bead->Stretch(5);
    Frame(5);
    EXPECT_NEAR(Opening(), 2.5f, 1e-3f); // 30 units a second
    const int more = RecoverFrames();
    EXPECT_GE(more, 5);
    EXPECT_LE(more, 6);
    EXPECT_EQ(bead->sight_bead_state, SightBeadState::None);
    EXPECT_FLOAT_EQ(Opening(), 0);
}

TEST_F(SightBead, ARestOpeningOfEightIsReachedAndHeld) {
    // At 60 frames a second the arms land on it exactly; at 45 they pass it by a frame's
    // travel and are set back onto it.
    for (float dt : {1.0f / 60, 1.0f / 45}) {
        Make();
        bead->SetSightOriPos(8);
        EXPECT_EQ(bead->sight_bead_state, SightBeadState::Recover);
        EXPECT_FLOAT_EQ(Opening(), 0); // no jump
        float widest = 0;
        for (int i = 0; i < 40; ++i) {
            world.Tick(dt);
            widest = std::max(widest, Opening());
        }
        EXPECT_NEAR(Opening(), 8, 1e-4f) << dt;
        EXPECT_LE(widest, 8 + 30 * dt + 1e-4f) << dt;
        world.Destroy(bead->game_object);
        Frame();
    }
    Make();
    bead->SetSightOriPos(8);
    Frame(40);
    // A shot from the rest opening comes back to it, not to the closed crosshair.
    bead->Stretch(5);
    Frame(40);
    EXPECT_NEAR(Opening(), 8, 1e-4f);
    // A rest opening beyond the range stops at the range.
    bead->SetSightOriPos(30);
    RecoverFrames();
    EXPECT_EQ(bead->sight_bead_state, SightBeadState::None);
    EXPECT_FLOAT_EQ(Opening(), 20);
}

TEST_F(SightBead, RecoveryOnTheRestPositionMovesNothingAndStaysActive) {
    Make();
    bead->SetSightOriPos(0);
    Frame(20);
    EXPECT_EQ(bead->sight_bead_state, SightBeadState::Recover);
    EXPECT_FLOAT_EQ(Opening(), 0);
    // Nothing moves while the game stands still.
    bead->Stretch(5);
    engine::Time::SetTimeScale(0);
    Frame(10);
    engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(Opening(), 5);
}

TEST_F(SightBead, MovesAlongItsOwnAxesInWorldUnits) {
    // Turned a quarter and drawn twice as large: a stretch of 5 world units is 2.5 of its own.
    Make(engine::Quat::Euler(0, 0, 90), Vector3(2));
    bead->Stretch(5);
    EXPECT_NEAR(Opening(), 2.5f, 1e-4f);
    RecoverFrames();
    EXPECT_NEAR(Opening(), 0, 1e-4f);
}

TEST_F(SightBead, SpreadGrowsWithTheOpeningAndScreenHeight) {
    Make();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(bead->GetFireOffset(), engine::Vector2(0)) << "at rest";
    bead->Stretch(10);
    engine::Random::InitState(7);
    float largest = 0;
    for (int i = 0; i < 2000; ++i) {
        const float r = glm::length(bead->GetFireOffset());
        EXPECT_LE(r, 20 + 1e-3f); // 10 units x 640 px / 320
        largest = std::max(largest, r);
    }
    EXPECT_GT(largest, 18);
}

TEST_F(SightBead, ResetSightTextureBeforeTheCrosshairWasEverActive) {
    engine::GameObject* g = ui_test::Dormant("SightBead", root->ControlManager()->transform);
    auto* b = g->AddComponent<SightBeadScript>();
    for (const char* name : {"Sight_Bead_Up", "Sight_Bead_Down", "Sight_Bead_Left", "Sight_Bead_Right"}) {
        engine::GameObject* s = ui_test::Dormant(name, g->transform);
        s->AddComponent<ZUIMeshSprite>();
    }
    b->ResetSightTexture("white", engine::Quat::Euler(0, 0, 45));
    ASSERT_NE(b->Sight_Bead_Left, nullptr);
    EXPECT_EQ(b->Sight_Bead_Left->texture(), "white");
    EXPECT_EQ(b->Sight_Bead_Up->texture(), "white");
    const Vector3 e = g->transform->LocalEulerAngles();
    EXPECT_NEAR(e.z, 45, 1e-3f);
}

} // namespace
