// The touch controls: the floating move joystick and its area, the look-and-fire finger, the
// shaping of the stick, the desktop keys, and the input's gates.
#include "tests/player/PlayerTestSupport.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "ui/ZUIEventRect.h"
#include "ui/ZUIJoystick.h"

using namespace player_test;
using engine::Vector2;

namespace {

// The four HUD controls, with joysticks that record how the input presses them.
struct Hud {
    // Runs between making the world and StartPlayer, so the input already has its HUD objects when
    // the player starts. The lambdas below capture this, so a Hud must stay at one address for as
    // long as the input may call them.
    explicit Hud(PlayerWorld& w) {
        engine::World* world = w.world.get();
        move_area = world->CreateObject("MoveArea")->AddComponent<ZUIEventRect>();
        // The size MoveAreaSize gives for 800x480, the fixture's screen, so a released stick
        // brings back exactly this size.
        move_area->size = Vector2(210, 320);
        move_area->transform->SetLocalPosition({-300, -100, 0});
        fire_area = world->CreateObject("FireArea")->AddComponent<ZUIEventRect>();
        fire_area->size = Vector2(400, 480);
        fire_area->transform->SetLocalPosition({200, 0, 0});
        move_joy = world->CreateObject("MoveJoy");
        // The parking place of the idle stick. Its depth of 5 stays when the stick jumps to a
        // thumb: a touch at (-320, -120) puts it at (-320, -120, 5).
        move_joy->transform->SetLocalPosition({0, 2000, 5});
        shoot = world->CreateObject("ShootJoy")->AddComponent<ZUIControlImpl>();
        shoot->size = Vector2(120, 120);
        shoot->transform->SetLocalPosition({300, -150, 0});
        PlatformInputController* in = w.input;
        in->move_event_rect_obj = move_area->game_object;
        in->fire_event_rect_obj = fire_area->game_object;
        in->move_joy = move_joy;
        in->shoot_joy = shoot->game_object;
        // Only the finger is kept; touch type and position are dropped. Pressed answers from the
        // same number, so the input sees the stick as held from SimPress until Release.
        in->move_joystick.SimPress = [this](int f, ZUIInputType, float, float) { move_finger = f; };
        in->move_joystick.Pressed = [this] { return move_finger != -1; };
        in->move_joystick.Release = [this] { move_finger = -1; };
        // Nothing sets this back, so after a touch has ended it still names the last finger that
        // pressed.
        in->shoot_joystick.SimPress = [this](int f, ZUIInputType, float, float) { shoot_finger = f; };
    }
    ZUIEventRect* move_area;
    ZUIEventRect* fire_area;
    engine::GameObject* move_joy;
    ZUIControlImpl* shoot;
    // -1 stands for no finger.
    int move_finger = -1, shoot_finger = -1;
};

// Packs a touch as the std::any payload in which control events reach OnMoveStart and OnFireEvent.
std::any Touch(int finger, ZUIInputType type, Vector2 at) { return ZUIInput{finger, type, at}; }

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is global and decides the move area's size, so it is set before anything
        // is built and put back in TearDown for the tests that follow.
        engine::Screen::SetSize(800, 480);
        w = std::make_unique<PlayerWorld>();
        hud = std::make_unique<Hud>(*w);
        p = w->StartPlayer();
        ASSERT_TRUE(w->input->is_mobile);
        in = w->input;
    }
    void TearDown() override {
        hud.reset();
        w.reset();
        engine::Screen::SetSize(1280, 800);
    }
    // A finger on the move area pushed by (dx, dy) from where it landed.
    void MoveThumb(int finger, Vector2 at, float dx, float dy) {
        // The second argument is the event id: these tests pass 1 with a Began touch and 3 with a
        // Canceled one.
        in->OnMoveStart(hud->move_area, 1, 0, 0, Touch(finger, ZUIInputType::Began, at));
        // One move event is enough: the push holds over later ticks until an up or a cancel, so
        // tests can tick many frames without sending it again.
        in->OnMoveButton(nullptr, PlatformInputController::JoystickMove, dx, dy, {});
    }
    void Fire(int finger, ZUIInputType type, Vector2 at) { in->OnFireEvent(hud->fire_area, 0, 0, 0, Touch(finger, type, at)); }

    std::unique_ptr<PlayerWorld> w;
    std::unique_ptr<Hud> hud;
    PlayerController* p = nullptr;
    PlatformInputController* in = nullptr;
};

TEST(MoveAreaTest, GrowsOnLargeScreensWhenTheJoystickIsReleased) {
    struct Case { int w, h; float sw, sh; };
    // 800x480 keeps the plain 210 by 320. The next three rows are half the width less 270 by half
    // the height: 1280x720 gives 640 - 270 = 370 by 360. The last two fit the same sum once the
    // screen is halved: 2048x1536 counts as 1024x768, giving 512 - 270 = 242 by 384.
    const Case cases[] = {{800, 480, 210, 320},   {960, 540, 210, 270},  {1280, 720, 370, 360},
                          {1920, 1080, 690, 540}, {2048, 1536, 242, 384}, {2560, 1600, 370, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(PlatformInputController::MoveAreaSize(c.w, c.h), Vector2(c.sw, c.sh));
    }
    // Through the joystick's up event on such a screen.
    engine::Screen::SetSize(1920, 1080);
    {
        PlayerWorld w;
        Hud hud(w);
        w.StartPlayer();
        // Zeroed, as a held stick leaves it, so the size checked below can only come from the up
        // event.
        hud.move_area->size = Vector2(0);
        w.input->OnMoveButton(nullptr, PlatformInputController::JoystickUp, 0, 0, {});
        EXPECT_EQ(hud.move_area->size, Vector2(690, 540));
        EXPECT_EQ(hud.move_joy->transform->LocalPosition(), Vector3(0, 2000, 5));
    }
    // No fixture here, so the shared screen size is put back by hand.
    engine::Screen::SetSize(1280, 800);
}

TEST_F(TouchTest, TwoThumbsMoveAndFireIndependently) {
    MoveThumb(1, {-320, -120}, 0, 50);
    EXPECT_EQ(hud->move_finger, 1);
    EXPECT_EQ(hud->move_area->size, Vector2(0)) << "no second touch can begin on the move area";
    EXPECT_EQ(hud->move_joy->transform->LocalPosition(), Vector3(-320, -120, 5));
    // Calls the handler directly, which the zero size alone would not stop; finger 1 must still
    // own the stick.
    in->OnMoveStart(hud->move_area, 1, 0, 0, Touch(5, ZUIInputType::Began, {-300, -100}));
    EXPECT_EQ(hud->move_finger, 1);

    Fire(2, ZUIInputType::Began, {300, -150}); // on the fire joystick
    EXPECT_EQ(hud->shoot_finger, 2);
    EXPECT_TRUE(in->is_primary_fire);
    Fire(2, ZUIInputType::Moved, {310, -145});
    const float s = in->SensitivityVal();
    // Rotation is the finger's travel since its last event times the sensitivity: (300, -150) to
    // (310, -145) is 10 across and 5 up.
    EXPECT_FLOAT_EQ(in->rotationX, 10 * s);
    EXPECT_FLOAT_EQ(in->rotationY, 5 * s);

    const Vector3 start = p->transform->Position();
    w->Tick(15);
    EXPECT_TRUE(in->Moving());
    EXPECT_EQ(p->MoveStateType(), PlayerStateType::Run);
    EXPECT_EQ(p->CurFireInput(), 1);
    EXPECT_GT(p->transform->Position().z - start.z, 0.2f) << "the stick's up walks forward";

    // Lifting the left thumb stops and parks; the right keeps firing.
    in->OnMoveButton(nullptr, PlatformInputController::JoystickUp, 0, 0, {});
    w->Tick(2);
    EXPECT_FALSE(in->Moving());
    EXPECT_EQ(p->MoveStateType(), PlayerStateType::Idle);
    EXPECT_EQ(hud->move_joy->transform->LocalPosition(), Vector3(0, 2000, 5));
    EXPECT_EQ(hud->move_area->size, Vector2(210, 320));
    // Same point as the last event, so the travel is zero. The earlier 10 must not linger, or the
    // view would go on turning under a still finger.
    Fire(2, ZUIInputType::Stationary, {310, -145});
    EXPECT_TRUE(in->is_primary_fire);
    EXPECT_FLOAT_EQ(in->rotationX, 0) << "a still finger turns nothing but keeps firing";
}

TEST_F(TouchTest, OnlyTheFirstFireAreaFingerLooksAndOnlyOnTheJoystickItFires) {
    // 200 units left of the joystick's position, more than its whole width of 120. The finger
    // still becomes the look finger, since the area alone grants that.
    Fire(2, ZUIInputType::Began, {100, 100}); // in the area, off the joystick
    EXPECT_FALSE(in->is_primary_fire);
    EXPECT_EQ(in->shootingTouchFingerId, 2);
    Fire(2, ZUIInputType::Moved, {104, 100});
    EXPECT_FLOAT_EQ(in->rotationX, 4 * in->SensitivityVal());
    EXPECT_FALSE(in->is_primary_fire);

    Fire(3, ZUIInputType::Began, {300, -150}); // a second finger, even on the joystick
    EXPECT_EQ(hud->shoot_finger, -1);
    // Had finger 3 been followed, its 40 units would show here in place of finger 2's 4.
    Fire(3, ZUIInputType::Moved, {340, -150});
    EXPECT_FLOAT_EQ(in->rotationX, 4 * in->SensitivityVal());
    // The end of a finger that does not own the look must not clear the owner.
    Fire(3, ZUIInputType::Ended, {340, -150});
    EXPECT_EQ(in->shootingTouchFingerId, 2);

    Fire(2, ZUIInputType::Ended, {104, 100});
    EXPECT_EQ(in->shootingTouchFingerId, -1);
    Fire(3, ZUIInputType::Began, {300, -150});
    EXPECT_TRUE(in->is_primary_fire) << "once the look finger is gone another may take it";
}

TEST_F(TouchTest, ALostMoveTouchStopsTheAvatarLikeALiftedOne) {
    MoveThumb(1, {-320, -120}, 30, 0);
    w->Tick(3);
    ASSERT_TRUE(in->Moving());
    // The cancel comes through the area's handler, with no JoystickUp from the stick, so this path
    // has to release the stick, restore the area and stop the movement by itself.
    in->OnMoveStart(hud->move_area, 3, 0, 0, Touch(1, ZUIInputType::Canceled, {-320, -120}));
    EXPECT_EQ(hud->move_finger, -1) << "the joystick is released";
    EXPECT_EQ(hud->move_area->size, Vector2(210, 320));
    w->Tick();
    EXPECT_FALSE(in->Moving());
    // The area takes a new thumb at once.
    MoveThumb(4, {-300, -100}, 0, 20);
    EXPECT_EQ(hud->move_finger, 4);
    // A lost touch of another finger leaves the held joystick alone.
    in->OnMoveStart(hud->move_area, 3, 0, 0, Touch(9, ZUIInputType::Canceled, {0, 0}));
    EXPECT_EQ(hud->move_finger, 4);
}

TEST_F(TouchTest, DisabledControlStopsMovementButNotTheView) {
    // Set before the touches, so both fingers land while control is already off.
    p->SetFireState(p->DEAD_STATE);
    MoveThumb(1, {-320, -120}, 0, 50);
    Fire(2, ZUIInputType::Began, {100, 100});
    Fire(2, ZUIInputType::Moved, {110, 100});
    w->Tick();
    EXPECT_FALSE(in->Moving());
    EXPECT_EQ(p->character_motor->DesiredMovementDirection(), Vector3(0));
    // The 10 units of travel survive the tick, while the push of 50 on the stick gives no
    // direction.
    EXPECT_NE(in->rotationX, 0);
}

TEST_F(TouchTest, TheEndOfTheMissionDropsMovementAndFire) {
    MoveThumb(1, {-320, -120}, 0, 50);
    Fire(2, ZUIInputType::Began, {300, -150});
    w->Tick();
    ASSERT_TRUE(in->is_primary_fire);
    // Neither finger is lifted, so no up or ended event can clear the state; the input has to drop
    // fire and movement on its next tick by looking at the scene.
    w->scene->GamePlayingState = GameSceneController::PlayingState::Lose;
    w->Tick();
    EXPECT_FALSE(in->is_primary_fire);
    EXPECT_EQ(p->character_motor->DesiredMovementDirection(), Vector3(0));
}

TEST(MoveShapeTest, HalfATiltGivesAQuarterAndNothingPassesOne) {
    struct Case { Vector3 in; float length; };
    // The length is capped at 1 and squared: 0.5 gives 0.25, while (3, 4), of length 5, gives 1.
    // The direction stays as it was.
    const Case cases[] = {{{0.5f, 0, 0}, 0.25f}, {{0, 1, 0}, 1}, {{1, 1, 0}, 1}, {{3, 4, 0}, 1}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        Vector3 out = PlatformInputController::ShapeMove(c.in);
        EXPECT_NEAR(glm::length(out), c.length, 1e-5f);
        // A zero vector has no direction, and normalizing it would divide by zero.
        if (c.length > 0) {
            EXPECT_NEAR(glm::dot(glm::normalize(out), glm::normalize(c.in)), 1, 1e-5f);
        }
    }
}

TEST(DesktopInputTest, KeysMoveAtFullLengthAndTheMouseFires) {
    WorldOptions o;
    // Any check of keys and mouse needs this platform; the default world of these tests is a
    // mobile one.
    o.platform = "editor";
    PlayerWorld w(o);
    PlayerController* p = w.StartPlayer();
    ASSERT_FALSE(w.input->is_mobile);
    engine::Input::SetKey(engine::KeyCode::W, true);
    engine::Input::SetKey(engine::KeyCode::D, true);
    w.Tick();
    const Vector3 dir = p->character_motor->DesiredMovementDirection();
    // W and D together make (1, 1), about 1.414 long. Cut to length 1 it leaves about 0.707 on
    // each axis, so a diagonal is no faster than a straight walk.
    EXPECT_NEAR(glm::length(dir), 1, 1e-5f);
    EXPECT_NEAR(dir.x, dir.z, 1e-5f);
    EXPECT_GT(dir.z, 0);
    engine::Input::SetMouseButton(0, true);
    w.Tick();
    EXPECT_TRUE(w.input->is_primary_fire);
    EXPECT_EQ(p->CurFireInput(), 1);
    // Key and mouse states are static, so they are let go here and do not leak into later tests.
    engine::Input::SetKey(engine::KeyCode::W, false);
    engine::Input::SetKey(engine::KeyCode::D, false);
    engine::Input::SetMouseButton(0, false);
    w.Tick();
    EXPECT_FALSE(w.input->Moving());
    EXPECT_FALSE(w.input->is_primary_fire);

    // Jump: the take-off step leaves at sqrt(2 x 1 x 10) less half a step of gravity.
    w.Tick(5);
    // The jump starts from the ground, so the avatar first gets a few frames to settle.
    ASSERT_TRUE(p->character_motor->grounded);
    engine::Input::SetKey(engine::KeyCode::Space, true);
    w.Tick();
    engine::Input::SetKey(engine::KeyCode::Space, false);
    EXPECT_TRUE(p->character_motor->jumping);
    EXPECT_NEAR(p->character_motor->Controller()->Velocity().y, std::sqrt(20.0f) - 10 * kFrame / 2, 0.02f);
}

// Hands the HUD's events to the input as the scene's bindings do.
class HudEvents : public ZUIControl {
    ENGINE_COMPONENT(HudEvents, ZUIControl)
public:
    PlatformInputController* input = nullptr;
    ZUIControl* move_area = nullptr;
    void HandleEvent(ZUIControl* c, int id, float w, float l, const std::any& d) override {
        // The sender picks the handler: the area reports where a thumb lands or is lost, and the
        // stick reports its moves and its release.
        if (c == move_area) input->OnMoveStart(c, id, w, l, d);
        else input->OnMoveButton(c, id, w, l, d);
    }
};

TEST(HudSticksTest, TheRealMoveStickFollowsItsThumbAndALostTouchStopsTheAvatar) {
    engine::Screen::SetSize(800, 480);
    PlayerWorld w;
    auto* events = w.world->CreateObject("Hud")->AddComponent<HudEvents>();
    auto* area = w.world->CreateObject("MoveArea")->AddComponent<ZUIEventRect>();
    // Parenting is the only link made here between a control and HudEvents, and it is what brings
    // the control's events to HandleEvent.
    area->transform->SetParent(events->transform, false);
    area->transform->SetLocalPosition({-250, -100, 0});
    area->size = Vector2(210, 320);
    engine::GameObject* joy_obj = w.world->CreateObject("MoveJoy");
    // Kept inactive until its size and reach are set, so the stick first goes active with its
    // final values.
    joy_obj->SetActive(false);
    joy_obj->transform->SetParent(events->transform, false);
    auto* joy = joy_obj->AddComponent<ZUIButtonJoystickSim>();
    joy->size = Vector2(120, 120);
    joy->m_MaxDistance = 60;
    joy_obj->SetActive(true);
    events->input = w.input;
    events->move_area = area;
    w.input->move_event_rect_obj = area->game_object;
    // Unlike Hud, no callbacks are set: the input has to connect itself to the real stick from
    // this object, which must therefore be in place before StartPlayer.
    w.input->move_joy = joy_obj;
    PlayerController* p = w.StartPlayer();

    // One touch runs the whole chain: area, HudEvents, OnMoveStart, then the press simulated on
    // the stick for the same finger.
    EXPECT_TRUE(area->HandleInput({1, ZUIInputType::Began, {-260, -120}}));
    EXPECT_TRUE(joy->m_bPressed);
    EXPECT_EQ(area->size, Vector2(0));
    joy->HandleInput({1, ZUIInputType::Moved, {-260, -80}});
    // From -120 to -80 is 40 up, inside the reach of 60, so the push arrives uncut.
    EXPECT_FLOAT_EQ(w.input->moveY, 40);
    const Vector3 start = p->transform->Position();
    w.Tick(10);
    EXPECT_TRUE(w.input->Moving());
    EXPECT_GT(p->transform->Position().z, start.z);

    // The platform takes the touch: the stick lets go and the avatar stops.
    joy->HandleInput({1, ZUIInputType::Canceled, {-260, -80}});
    area->HandleInput({1, ZUIInputType::Canceled, {-260, -80}});
    EXPECT_FALSE(joy->m_bPressed);
    EXPECT_EQ(area->size, Vector2(210, 320));
    w.Tick(2);
    EXPECT_FALSE(w.input->Moving());
    EXPECT_EQ(p->MoveStateType(), PlayerStateType::Idle);
    // And a new thumb takes the area again.
    EXPECT_TRUE(area->HandleInput({2, ZUIInputType::Began, {-250, -100}}));
    EXPECT_TRUE(joy->m_bPressed);
    engine::Screen::SetSize(1280, 800);
}

} // namespace

ENGINE_DEFINE_COMPONENT(HudEvents) {}
