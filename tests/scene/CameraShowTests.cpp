// The camera show's parts on small hand-built fixtures: paths and their spline, the easing
// curves, tracks and their node events, roams and roam orders, the fade overlay and its
// listener, the camera move strategies and the damped shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "scene/roam/CameraFade.h"
#include "scene/roam/CameraMove.h"
#include "scene/roam/CameraRoam.h"
#include "scene/roam/Path.h"
#include "scene/roam/RoamEvents.h"
#include "scene/roam/Track.h"
#include "scene/roam/TrackAlgorithm.h"
#include "tests/support/VectorExpect.h"

using engine::Vector3;
using testing_support::ExpectNear;
using Interp = InterpAlgorithm::InterpType;

// Counts node messages and records when listeners hear a roam start and stop.
class NodeCounter : public engine::Component {
    // The track progress is read when the message arrives, so a test can tell at which point of
    // the run a node fired. A message that comes while the handle is empty records -1, which lies
    // below the progress range and fails the range checks.
    ENGINE_COMPONENT(NodeCounter, engine::Component)
public:
    std::vector<float> hits; // the track progress at each message
    engine::Handle<Track> track;
    void OnReciver() { hits.push_back(track ? track->trackvalue : -1); }
};
// Binds the method to its string name. The tests put that string into a PathEvent's events list,
// so a renamed method must keep this string and those lists in step.
ENGINE_DEFINE_COMPONENT(NodeCounter) { b.Method("OnReciver", &NodeCounter::OnReciver); }

// Stores the scaled game time of each trigger and stop. The list sizes show how often a listener
// was called, and the values show when, which lets the order tests check a whole timeline after it
// has played.
class RoamRecorder : public engine::Component, public IRoamEvent {
    ENGINE_COMPONENT(RoamRecorder, engine::Component)
public:
    std::vector<double> triggers, stops;
    void OnRoamTrigger() override { triggers.push_back(engine::Time::ScaledTime()); }
    void OnRoamStop() override { stops.push_back(engine::Time::ScaledTime()); }
};
ENGINE_DEFINE_COMPONENT(RoamRecorder) {}

namespace {

// A power of two, so game time adds up exactly.
constexpr float kFrame = 1.0f / 32;

// Gives each test its own world and a fixed frame step. Objects built by the helpers belong to
// that world, so the raw pointers they return are good only until the object is destroyed or
// TearDown runs.
class CameraShow : public ::testing::Test {
protected:
    // Time scale and input are static state that outlives a world, so they are put back before the
    // new world exists. GameObject::Create takes no world argument, which is why the world has to
    // be made current before a test builds anything.
    void SetUp() override {
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
    }
    // The world goes first, while time and input still stand as the test left them. The resets
    // after it keep a changed time scale or wheel value from reaching the next test.
    void TearDown() override {
        world.reset();
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Converts seconds to ticks by rounding: Frames(0.5f) is 16, Frames(1) is 32 and Frames(1.5f)
    // is 48. All durations passed in here are whole multiples of kFrame, so no part of a frame is
    // lost.
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

    Path* MakePath(const std::string& name, std::vector<Vector3> nodes, Interp type = Interp::Linear) {
        auto* path = engine::GameObject::Create(name)->AddComponent<Path>();
        path->nodes = std::move(nodes);
        // Counts the path's own vector, because the parameter has been moved from on the line
        // before. nodeCount is a separate field and has to match the size of nodes.
        path->nodeCount = static_cast<int>(path->nodes.size());
        path->type = type;
        return path;
    }
    engine::Camera* MakeCamera() { return engine::GameObject::Create("Camera")->AddComponent<engine::Camera>(); }

    std::unique_ptr<engine::World> world;
};

// Paths --------------------------------------------------------------------------------------------

TEST_F(CameraShow, PathsPassTheirNodesAndLoopSmoothly) {
    // Interpolation works on the control points, not on the bare nodes: the generator first adds
    // one point in front and one behind. The parameter t runs from 0 to 1 over the whole path,
    // with equal shares for the sections.
    const auto at = [](Interp type, std::vector<Vector3> nodes, float t) {
        return InterpAlgorithm::Interp(type, PathMaker::PathControlPointGenerator(nodes), t);
    };
    // The corner has two sections, so t = 0.25 is half of the first one, (5, 0, 0), and t = 0.5 is
    // the node between them. At t = 1.25 the position is 2.5 sections, taken as 1.5 of the last
    // one, which gives z = 15.
    const std::vector<Vector3> two = {{0, 0, 0}, {10, 2, -4}}, corner = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    const struct {
        const char* what;
        Interp type;
        std::vector<Vector3> nodes;
        float t;
        Vector3 expected;
    } cases[] = {
        {"two nodes, linear, middle", Interp::Linear, two, 0.5f, {5, 1, -2}},
        // The mirrored ends make the spline of two nodes a straight line.
        {"two nodes, cubic, middle", Interp::Cubic, two, 0.5f, {5, 1, -2}},
        {"two nodes, cubic, a quarter", Interp::Cubic, two, 0.25f, {2.5f, 0.5f, -1}},
        {"corner, cubic, its middle node", Interp::Cubic, corner, 0.5f, {10, 0, 0}},
        {"corner, cubic, the end", Interp::Cubic, corner, 1, {10, 0, 10}},
        {"corner, linear, a quarter", Interp::Linear, corner, 0.25f, {5, 0, 0}},
        // Past the end the last section runs on.
        {"corner, linear, beyond", Interp::Linear, corner, 1.25f, {10, 0, 15}},
        {"unknown type", static_cast<Interp>(2), corner, 0.5f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(at(c.type, c.nodes, c.t), c.expected);
    }

    // A closed loop takes its neighbours across the joint: the curve leaves the start the way
    // it arrives at the end.
    const std::vector<Vector3> loop = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
    // The first and last node of the loop are the same point, so the neighbour before the start is
    // the last but one, (0, 0, 10), and the neighbour after the end is the second, (10, 0, 0).
    const auto control = PathMaker::PathControlPointGenerator(loop);
    ExpectNear(control.front(), loop[3]);
    ExpectNear(control.back(), loop[1]);
    // The step for a one-sided difference at both ends. Dividing by so small a step magnifies
    // float rounding and adds some error from the curvature, hence the wide tolerance of 0.1 on
    // the two slopes.
    const float h = 1e-4f;
    const Vector3 leaving = at(Interp::Cubic, loop, h) - at(Interp::Cubic, loop, 0);
    const Vector3 arriving = at(Interp::Cubic, loop, 1) - at(Interp::Cubic, loop, 1 - h);
    ExpectNear(leaving / h, arriving / h, 0.1f);
    // An open path mirrors its ends instead.
    const auto open = PathMaker::PathControlPointGenerator(corner);
    // The extra point is the end node reflected through itself: 2 * (0, 0, 0) - (10, 0, 0) in
    // front, and 2 * (10, 0, 10) - (10, 0, 0) = (10, 0, 20) behind.
    ExpectNear(open.front(), {-10, 0, 0});
    ExpectNear(open.back(), {10, 0, 20});
}

// The quarter turn is there to be ignored. If rotation counted, the node at (0, 0, 5) would swing
// onto the x axis, and the end would no longer be at (3, 1, 5).
TEST_F(CameraShow, APathMovesWithItsObjectButDoesNotTurn) {
    Path* path = MakePath("Path", {{0, 0, 0}, {0, 0, 5}});
    path->transform->SetPosition({3, 1, 0});
    path->transform->SetRotation(engine::Quat::Euler(0, 90, 0));
    ExpectNear(path->GetStart(), {3, 1, 0});
    ExpectNear(path->GetEnd(), {3, 1, 5});
    // The inverse direction takes the object's position off again: (4, 1, 1) - (3, 1, 0) = (1, 0,
    // 1).
    ExpectNear(path->UnLocalModify({4, 1, 1}), {1, 0, 1});
    const auto world_nodes = path->LocalModify(path->nodes);
    ASSERT_EQ(world_nodes.size(), 2u);
    ExpectNear(world_nodes[1], {3, 1, 5});
}

// Easing --------------------------------------------------------------------------------------------

TEST(TrackEasing, CurvesAtTheirKeyValues) {
    // 2^-10 is about 0.00098. Scaled by the change of 4 it is about 0.0039, far above the 2e-5
    // tolerance used below, so the rows that expect the miss would fail if the curves were made
    // exact at their ends.
    const float kExpo = std::pow(2.0f, -10.0f);
    using F = float (*)(float, float, float);
    // Arguments are the start, the end and the progress. For easeInOutQuint at 0.25 the curve
    // gives 16 * 0.25^5 = 1/64, so the result is 2 + 4/64 = 2.0625. For easeInCirc at 0.6 it gives
    // 1 - sqrt(1 - 0.36) = 0.2. The second bounce arc at 0.5 gives 0.765625, of which 0.75 is the
    // arc's base height.
    const struct {
        const char* name;
        F f;
        float v;
        float expected; // from 2 to 6: four times the curve's own value, plus 2
    } cases[] = {
        {"linear middle", TrackAlgorithm::linear, 0.5f, 4},
        {"linear clamps", TrackAlgorithm::linear, 1.5f, 6},
        {"linear clamps below", TrackAlgorithm::linear, -1, 2},
        {"easeInQuad", TrackAlgorithm::easeInQuad, 0.5f, 3},
        {"easeOutQuad", TrackAlgorithm::easeOutQuad, 0.5f, 5},
        {"easeInOutQuad first half", TrackAlgorithm::easeInOutQuad, 0.25f, 2.5f},
        {"easeInOutQuad second half", TrackAlgorithm::easeInOutQuad, 0.75f, 5.5f},
        {"easeInCubic", TrackAlgorithm::easeInCubic, 0.5f, 2.5f},
        {"easeOutCubic", TrackAlgorithm::easeOutCubic, 0.5f, 5.5f},
        {"easeInOutCubic", TrackAlgorithm::easeInOutCubic, 0.25f, 2.25f},
        {"easeInQuart", TrackAlgorithm::easeInQuart, 0.5f, 2.25f},
        {"easeOutQuart", TrackAlgorithm::easeOutQuart, 0.5f, 5.75f},
        {"easeInOutQuart", TrackAlgorithm::easeInOutQuart, 0.75f, 5.875f},
        {"easeInQuint", TrackAlgorithm::easeInQuint, 0.5f, 2.125f},
        {"easeOutQuint", TrackAlgorithm::easeOutQuint, 0.5f, 5.875f},
        {"easeInOutQuint", TrackAlgorithm::easeInOutQuint, 0.25f, 2.0625f},
        {"easeInSine", TrackAlgorithm::easeInSine, 0.5f, 2 + 4 * (1 - std::cos(0.785398163f))},
        {"easeOutSine", TrackAlgorithm::easeOutSine, 0.5f, 2 + 4 * std::sin(0.785398163f)},
        {"easeInOutSine", TrackAlgorithm::easeInOutSine, 0.5f, 4},
        // No special case at the ends: the exponential curves miss them by 2^-10 of the change.
        {"easeInExpo at 0", TrackAlgorithm::easeInExpo, 0, 2 + 4 * kExpo},
        {"easeInExpo at 1", TrackAlgorithm::easeInExpo, 1, 6},
        {"easeOutExpo at 0", TrackAlgorithm::easeOutExpo, 0, 2},
        {"easeOutExpo at 1", TrackAlgorithm::easeOutExpo, 1, 6 - 4 * kExpo},
        {"easeInOutExpo at 0", TrackAlgorithm::easeInOutExpo, 0, 2 + 2 * kExpo},
        {"easeInOutExpo middle", TrackAlgorithm::easeInOutExpo, 0.5f, 4},
        {"easeInCirc", TrackAlgorithm::easeInCirc, 0.6f, 2 + 4 * 0.2f},
        {"easeOutCirc", TrackAlgorithm::easeOutCirc, 0.4f, 2 + 4 * 0.8f},
        {"easeInOutCirc", TrackAlgorithm::easeInOutCirc, 0.5f, 4},
        {"easeOutBounce first arc", TrackAlgorithm::easeOutBounce, 0.2f, 2 + 4 * 7.5625f * 0.04f},
        {"easeOutBounce second arc", TrackAlgorithm::easeOutBounce, 0.5f, 2 + 4 * 0.765625f},
        {"easeOutBounce end", TrackAlgorithm::easeOutBounce, 1, 6},
        {"easeInBounce", TrackAlgorithm::easeInBounce, 0.5f, 2 + 4 * (1 - 0.765625f)},
        {"easeInOutBounce middle", TrackAlgorithm::easeInOutBounce, 0.5f, 4},
        {"easeInBack dips below", TrackAlgorithm::easeInBack, 0.2f, 2 + 4 * 0.04f * (2.70158f * 0.2f - 1.70158f)},
        {"easeOutBack overshoots", TrackAlgorithm::easeOutBack, 0.8f,
         2 + 4 * (0.04f * (2.70158f * -0.2f + 1.70158f) + 1)},
        {"easeInOutBack middle", TrackAlgorithm::easeInOutBack, 0.5f, 4},
        {"easeInElastic at 0", TrackAlgorithm::easeInElastic, 0, 2},
        {"easeInElastic at 1", TrackAlgorithm::easeInElastic, 1, 6},
        {"easeOutElastic at 0.075", TrackAlgorithm::easeOutElastic, 0.075f, 6},
        {"easeInOutElastic at 1", TrackAlgorithm::easeInOutElastic, 1, 6},
        {"easeInOutElastic middle", TrackAlgorithm::easeInOutElastic, 0.5f,
         2 + 4 * (1 + 0.5f * std::sin(-0.5f * 3.14159265f))},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.f(2, 6, c.v), c.expected, 2e-5f) << c.name;

    // From 0 to 1 the excursions are easy to see: about 1.046 at 0.8 and about -0.046 at 0.2. Code
    // that uses these curves must accept progress outside 0 to 1.
    EXPECT_GT(TrackAlgorithm::easeOutBack(0, 1, 0.8f), 1) << "the back curve overshoots the end";
    EXPECT_LT(TrackAlgorithm::easeInBack(0, 1, 0.2f), 0) << "and dips below the start";

    // Every curve by number from 0 to 1; none past the last.
    for (int i = 0; i < 31; ++i) {
        // Seeded with a value far from both expected ends, so a curve that reports success without
        // writing its output is caught.
        float v = -7;
        ASSERT_TRUE(TrackAlgorithm::Ease(static_cast<TrackType>(i), 0, 1, 0, v)) << i;
        // The two curves that begin with an exponential rise miss 0 by at most 2^-10 = 0.00098,
        // just inside the wider 1e-3. The other curves have to meet 1e-5.
        const bool expo_in =
            i == static_cast<int>(TrackType::EaseInExpo) || i == static_cast<int>(TrackType::EaseInOutExpo);
        EXPECT_NEAR(v, 0, expo_in ? 1e-3f : 1e-5f) << "curve " << i << " at 0";
        ASSERT_TRUE(TrackAlgorithm::Ease(static_cast<TrackType>(i), 0, 1, 1, v));
        // The same allowance at the far end, but for a different pair: EaseInExpo reaches 1
        // exactly, while EaseOutExpo and EaseInOutExpo stop just short.
        const bool expo_out =
            i == static_cast<int>(TrackType::EaseOutExpo) || i == static_cast<int>(TrackType::EaseInOutExpo);
        EXPECT_NEAR(v, 1, expo_out ? 1e-3f : 1e-5f) << "curve " << i << " at 1";
    }
    // An unknown curve number returns false and leaves the output as it was, on both sides of the
    // valid range 0 to 30. The caller therefore has to give the variable a sensible value
    // beforehand.
    float untouched = 0.25f;
    EXPECT_FALSE(TrackAlgorithm::Ease(static_cast<TrackType>(31), 0, 1, 0.5f, untouched));
    EXPECT_FALSE(TrackAlgorithm::Ease(static_cast<TrackType>(-1), 0, 1, 0.5f, untouched));
    EXPECT_EQ(untouched, 0.25f);
}

// Tracks ---------------------------------------------------------------------------------------------

TEST_F(CameraShow, ALinearTrackIsHalfWayAfterHalfItsTimeAndGoneAtTheEnd) {
    Path* path = MakePath("Path", {{0, 0, 0}, {10, 0, 0}});
    engine::GameObject* mover = engine::GameObject::Create("Mover");
    // The arguments after the curve are the duration of 2 seconds, the delay of 0, the smoothing
    // flag and the direction along the path.
    Track* track =
        Track::MoveTrack(mover->transform, path, TrackType::Linear, 2, 0, false, Track::TrackPathType::Normal);
    // A handle turns false once its component is gone, while the raw pointer would dangle. The raw
    // pointer is used only up to the half-way check.
    engine::Handle<Track> handle(track);
    // A delay of 0 starts it on the next scheduled-call tick; until then it does nothing.
    EXPECT_FALSE(track->istrack);
    // This tick only starts the track, at progress 0. The two seconds are counted from here, so
    // the track ends on tick 65, not on tick 64.
    Tick();
    EXPECT_TRUE(track->istrack);
    ExpectNear(mover->transform->Position(), {0, 0, 0});
    Tick(Frames(1));
    EXPECT_FLOAT_EQ(track->percent, 0.5f);
    ExpectNear(mover->transform->Position(), {5, 0, 0});
    // Stops 63 frames into the 64 that make up two seconds, to show that the track still exists
    // one frame before its end.
    Tick(Frames(1) - 1);
    ASSERT_TRUE(handle);
    // The last frame both puts the mover on the end node and removes the track, so nothing is left
    // to write the position afterwards.
    Tick();
    EXPECT_FALSE(handle) << "the track is gone after its time";
    ExpectNear(mover->transform->Position(), {10, 0, 0});
    Tick();
    // The object stays where it was left.
    ExpectNear(mover->transform->Position(), {10, 0, 0});
}

TEST_F(CameraShow, TrackStartsDelaysAndOddCurves) {
    Path* path = MakePath("Path", {{0, 0, 0}, {0, 0, 8}});
    engine::GameObject* mover = engine::GameObject::Create("Mover");

    // A negative delay starts at once, that far into the time.
    Track* early =
        Track::MoveTrack(mover->transform, path, TrackType::Linear, 4, -0.1f, false, Track::TrackPathType::Normal);
    EXPECT_TRUE(early->istrack);
    EXPECT_FLOAT_EQ(early->percent, 0.025f);
    // Cancels by the moved transform, not by the track pointer, so early must not be used after
    // this. The absence of the component is checked one tick later.
    Track::CancelTrack(mover->transform);
    Tick();
    EXPECT_EQ(mover->GetComponent<Track>(), nullptr);

    // A delay holds the track still.
    Track* late =
        Track::MoveTrack(mover->transform, path, TrackType::Linear, 1, 0.5f, false, Track::TrackPathType::Normal);
    // Half a second is 16 frames. After 15 the track has not begun, and the 16th starts it.
    Tick(Frames(0.5f) - 1);
    EXPECT_FALSE(late->istrack);
    Tick();
    EXPECT_TRUE(late->istrack);
    Track::CancelTrack(mover->transform);
    Tick();

    // An easing number past the curves leaves the progress at 0 until the time is over.
    mover->transform->SetPosition({5, 5, 5});
    engine::Handle<Track> odd(Track::MoveTrack(mover->transform, path, static_cast<TrackType>(40), 1, 0, false,
                                               Track::TrackPathType::Normal));
    Tick(Frames(0.5f));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->trackvalue, 0);
    ExpectNear(mover->transform->Position(), {0, 0, 0});
    // With the 16 ticks above this makes 33: one to start the track and 32 for its second. Its
    // time ends it although its progress never moved.
    Tick(Frames(0.5f) + 1);
    EXPECT_FALSE(odd);

    // A track of no time is done in its first running frame, at its end, with no 0/0.
    engine::Handle<Track> none(
        Track::MoveTrack(mover->transform, path, TrackType::Linear, 0, 0, false, Track::TrackPathType::Normal));
    // One tick for the scheduled start and one in hand for the running frame. The mover must end
    // on the last node even though it never travelled.
    Tick(2);
    EXPECT_FALSE(none);
    ExpectNear(mover->transform->Position(), {0, 0, 8});
    engine::Handle<Track> none_early(
        Track::MoveTrack(mover->transform, path, TrackType::Linear, 0, -0.1f, false, Track::TrackPathType::Reverse));
    // With a negative delay the progress is worked out at once, before any tick, and a duration of
    // 0 gives 1 here. Reversed, progress 1 means the path's first node, so the mover ends at the
    // origin.
    EXPECT_EQ(none_early->percent, 1);
    Tick();
    EXPECT_FALSE(none_early);
    ExpectNear(mover->transform->Position(), {0, 0, 0});

    // The back curve runs beyond the last node along the last section and comes back.
    Track::MoveTrack(mover->transform, path, TrackType::EaseOutBack, 1, 0, false, Track::TrackPathType::Normal);
    // Follows the peak, because the final position alone would look the same for a curve without
    // overshoot. The back curve rises about a tenth past its end, so z peaks near 8.8 on this path
    // of length 8 before it settles.
    float furthest = 0;
    for (int i = 0; i < Frames(1) + 2; ++i) {
        Tick();
        furthest = std::max(furthest, mover->transform->Position().z);
    }
    EXPECT_GT(furthest, 8.5f);
    EXPECT_NEAR(mover->transform->Position().z, 8, 1e-4f);
}

// With N nodes a plain track meets node i at i / (N - 1), so node 1 of 3 is at 0.5. A reversed
// track mirrors the id first, which turns node 0 into node 2 and gives 1. Smoothing adds the
// mover's own position as an extra first point, so node i moves to (i + 1) / N.
TEST_F(CameraShow, NodeEventsFireAsTheProgressPassesTheirNodes) {
    const struct {
        const char* what;
        Track::TrackPathType path_type;
        bool smooth;
        int node;
        float fires_at; // the progress at which the node fires
        Vector3 first_place;
    } cases[] = {
        {"plain, node 1 of 3", Track::TrackPathType::Normal, false, 1, 0.5f, {0, 0, 0}},
        {"plain, node 0 on the first check", Track::TrackPathType::Normal, false, 0, 0, {0, 0, 0}},
        // Reversed, the node ids mirror: node 0 is reached at the end.
        {"reversed, node 0 at the end", Track::TrackPathType::Reverse, false, 0, 1, {0, 0, 20}},
        // Smoothing puts the start in front: with 3 nodes, node 0 lies at 1/3.
        {"smoothed, node 0 at 1/N", Track::TrackPathType::Normal, true, 0, 1.0f / 3, {-6, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Path* path = MakePath("Path", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
        auto* counter = path->game_object->AddComponent<NodeCounter>();
        path->game_object->AddComponent<TrackEventReciver>();
        auto* event = path->game_object->AddComponent<PathEvent>();
        event->nodeId = c.node;
        // The second name has no method behind it. Sending it must do no harm, and the hit count
        // below stays at 1.
        event->events = {"OnReciver", "NoOneAnswersThis"};
        engine::GameObject* mover = engine::GameObject::Create("Mover");
        // Off the path on purpose: a smoothed track starts from this spot, while the plain and
        // reversed ones jump to an end of the path.
        mover->transform->SetPosition({-6, 0, 0});
        Track* track = Track::MoveTrack(mover->transform, path, TrackType::Linear, 1, 0, c.smooth, c.path_type);
        // Has to be set before the first tick, as node 0 can fire on the first check and would
        // otherwise be recorded as -1.
        counter->track = track;
        TrackEvent* te = TrackEvent::OnTrackEvent(mover, track);
        EXPECT_FLOAT_EQ(te->GetPercent(c.node), c.fires_at);
        engine::Handle<TrackEvent> te_handle(te);
        // One tick starts the track and one moves it, so the mover is up to one frame past its
        // first place. That is 20 / 32 = 0.625 units on the plain path and 6 * 3 / 32, about 0.56,
        // on the smoothed one, both under the tolerance of 1.
        Tick(2);
        ExpectNear(mover->transform->Position(), c.first_place, 1.0f);
        Tick(Frames(1) + 2);
        ASSERT_EQ(counter->hits.size(), 1u) << "each node fires once";
        // Progress is looked at once a frame, so a node fires at or after its place, never before
        // it. Two frames of leeway are granted on the late side.
        EXPECT_GE(counter->hits[0], c.fires_at);
        EXPECT_LT(counter->hits[0], c.fires_at + 2 * kFrame + 1e-5f);
        EXPECT_FALSE(te_handle) << "the watcher goes with its track";
        // The next case builds a path and a mover under the same names, so these are removed
        // before it begins.
        world->Destroy(path->game_object);
        world->Destroy(mover);
        Tick();
    }
}

// Roams ------------------------------------------------------------------------------------------------

struct Show {
    RoamOrder* order = nullptr;
    RoamRecorder* order_ears = nullptr;
    // The two vectors run in parallel: roam_ears[i] sits on the same object as roams[i]. The
    // pointers do not own anything and go stale with the world.
    std::vector<CameraRoam*> roams;
    std::vector<RoamRecorder*> roam_ears;
};

// Adds a builder that turns a list of waits and durations into a playable order, with a recorder
// on the order and one on each roam.
class RoamOrders : public CameraShow {
protected:
    // An order of roams along x, each a NoFocus roam on its own path.
    Show MakeShow(const std::vector<RoamOrder::RoamInfo>& infos) {
        Show s;
        engine::GameObject* o = engine::GameObject::Create("CameraRoamOrder");
        s.order = o->AddComponent<RoamOrder>();
        s.order_ears = o->AddComponent<RoamRecorder>();
        int i = 0;
        // Takes a copy of the entry because its roam pointer is filled in below. Callers pass
        // nullptr there, then the wait before the roam and its duration, so {nullptr, 1, 2} waits
        // one second and plays for two.
        for (RoamOrder::RoamInfo info : infos) {
            // Path i covers x from 10 * i to 10 * i + 10, so each path begins where the one before
            // it ends, and the camera's x tells which roam has moved it.
            Path* path = MakePath("Path" + std::to_string(i), {{i * 10.0f, 0, 0}, {i * 10.0f + 10, 0, 0}});
            engine::GameObject* r = engine::GameObject::Create("Roam" + std::to_string(i));
            auto* roam = r->AddComponent<CameraRoam>();
            roam->type = CameraRoam::RoamType::NoFocus;
            roam->cameraPath = path;
            // The camera's travel time is set equal to the time the order grants the roam, so the
            // track and the roam run out together, give or take the frame in which the track
            // starts.
            roam->cameraTime = info.lasttime;
            s.roams.push_back(roam);
            s.roam_ears.push_back(r->AddComponent<RoamRecorder>());
            info.cameraRoam = roam;
            s.order->roamlist.push_back(info);
            ++i;
        }
        return s;
    }
};

// The first roam starts at kFrame, ends at kFrame + 3, the second starts one second later at
// kFrame + 4 and ends at kFrame + 6. The second covers 10 units in 2 seconds, about 0.156 a frame,
// so a camera that is one frame short still lies within 0.2 of the end.
TEST_F(RoamOrders, TwoRoamsPlayOneAfterTheOtherAndTheOrderEndsAfterSixSeconds) {
    Show s = MakeShow({{nullptr, 0, 3}, {nullptr, 1, 2}});
    engine::Camera* camera = MakeCamera();
    // Far from both paths, so the jump to the first path's start is visible as soon as the show
    // begins.
    camera->transform->SetPosition({50, 50, 50});
    const engine::Quaternion turn = engine::Quat::Euler(10, 20, 0);
    camera->transform->SetRotation(turn);
    s.order->OnShow(camera, true);
    // The camera starts on the first roam's path.
    ExpectNear(camera->transform->Position(), {0, 0, 0});
    // The order's own listeners hear the start inside OnShow, before any tick, whereas the roam's
    // listeners hear theirs one tick later.
    ASSERT_EQ(s.order_ears->triggers.size(), 1u);
    EXPECT_TRUE(s.order->isShow);
    EXPECT_TRUE(s.roam_ears[0]->triggers.empty()) << "the first roam starts on the next tick";
    Tick();
    ASSERT_EQ(s.roam_ears[0]->triggers.size(), 1u);
    EXPECT_DOUBLE_EQ(s.roam_ears[0]->triggers[0], kFrame);
    // Runs a second past the expected end, so that a stop or trigger sent twice would show up in
    // the list sizes.
    for (int f = 0; f < Frames(7); ++f) Tick();
    ASSERT_EQ(s.roam_ears[0]->stops.size(), 1u);
    ASSERT_EQ(s.roam_ears[1]->triggers.size(), 1u);
    ASSERT_EQ(s.roam_ears[1]->stops.size(), 1u);
    EXPECT_NEAR(s.roam_ears[0]->stops[0], kFrame + 3, 1e-9);
    EXPECT_NEAR(s.roam_ears[1]->triggers[0], kFrame + 4, 1e-9) << "one second after the first ended";
    ASSERT_EQ(s.order_ears->stops.size(), 1u);
    EXPECT_NEAR(s.order_ears->stops[0], kFrame + 6, 1e-9);
    EXPECT_FALSE(s.order->isShow);
    // The position in the list is back at 0, so a later show begins with the first roam again.
    EXPECT_EQ(s.order->count, 0);
    // A NoFocus roam moves the camera without turning it; the camera stays where the last left it.
    // The last roam's time ran out a frame before its track reached the end.
    ExpectNear(camera->transform->Position(), {20, 0, 0}, 0.2f);
    EXPECT_LT(engine::Quat::Angle(camera->transform->Rotation(), turn), 0.01f);
    EXPECT_EQ(s.roams[0]->game_object->GetComponent<RoamOrderEvent>(), nullptr) << "the order's helper removes itself";
    EXPECT_EQ(camera->GetComponent<Track>(), nullptr);
}

TEST_F(RoamOrders, EndingWhileWaitingCancelsThePendingRoamAndShowingAgainRestarts) {
    Show s = MakeShow({{nullptr, 0, 1}, {nullptr, 2, 1}});
    engine::Camera* camera = MakeCamera();
    s.order->OnShow(camera, false);
    // The first roam takes one second and the second is due two seconds after it, so at 1.5
    // seconds the order is playing but no roam is.
    Tick(Frames(1.5f)); // the first roam is over, the second waits
    ASSERT_EQ(s.roam_ears[0]->stops.size(), 1u);
    const Vector3 where = camera->transform->Position();
    s.order->OnEnd();
    EXPECT_FALSE(s.order->isShow);
    ASSERT_EQ(s.order_ears->stops.size(), 1u);
    // Well past the moment at which the second roam would have started, about 1.5 seconds from
    // here. The order's stop count must also stay at 1.
    Tick(Frames(3));
    EXPECT_TRUE(s.roam_ears[1]->triggers.empty()) << "the pending roam never starts";
    ExpectNear(camera->transform->Position(), where);
    EXPECT_EQ(s.order_ears->stops.size(), 1u);

    // Shown again while playing: the running roam ends and the list starts over.
    s.order->OnShow();
    // Half a second into the one-second first roam, so the next call interrupts a roam that is
    // really running.
    Tick(Frames(0.5f));
    ASSERT_EQ(s.roam_ears[0]->triggers.size(), 2u);
    s.order->OnShow();
    // The running roam is stopped inside OnShow itself. Its new start still waits for the next
    // tick, which keeps stop and trigger in order for the listeners.
    EXPECT_EQ(s.roam_ears[0]->stops.size(), 2u) << "the running roam ended";
    EXPECT_EQ(s.order_ears->triggers.size(), 3u);
    Tick();
    EXPECT_EQ(s.roam_ears[0]->triggers.size(), 3u) << "and the first starts again";
    // Reads 1 while the first roam plays, and would be 2 if the interrupted run had not been wiped
    // from the count.
    EXPECT_EQ(s.order->count, 1);
    // Skipped while a roam runs: it stops now and nothing follows.
    s.order->OnEnd();
    EXPECT_EQ(s.roam_ears[0]->stops.size(), 3u);
    // Four seconds cover the rest of the first roam, the two-second wait and the start of the
    // second, had the order gone on.
    Tick(Frames(4));
    EXPECT_TRUE(s.roam_ears[1]->triggers.empty());
    EXPECT_EQ(camera->GetComponent<Track>(), nullptr);
}

TEST_F(RoamOrders, AnOrderThatStartsByItselfPlaysFromItsFirstFrame) {
    Show s = MakeShow({{nullptr, 0, 1}});
    s.order->isAutoStart = true;
    // An order that starts by itself gets no camera through OnShow, so the roam has to carry one
    // already.
    s.roams[0]->m_camera = MakeCamera();
    EXPECT_TRUE(s.order_ears->triggers.empty());
    Tick();
    ASSERT_EQ(s.order_ears->triggers.size(), 1u) << "started at its first frame";
    // The order starts on the first tick and its roam on the second. The 32 ticks after that are
    // exactly the roam's one second, at whose end the order stops too.
    Tick();
    EXPECT_EQ(s.roam_ears[0]->triggers.size(), 1u);
    Tick(Frames(1));
    EXPECT_EQ(s.order_ears->stops.size(), 1u);
}

TEST_F(CameraShow, FocusKindsTurnTheCamera) {
    const struct {
        const char* what;
        CameraRoam::RoamType type;
        CameraRoam::FocusType look;
        // A value of -1 marks the kinds that turn gradually. For them the check is reversed: after
        // one frame the view must still be more than 30 degrees off.
        float after_one_frame; // degrees between the view and the way to the focus, at most
        float after_half;
    } cases[] = {
        {"fixed focus, look at: at once", CameraRoam::RoamType::FixedFocus, CameraRoam::FocusType::LookAt, 0.5f, 0.5f},
        {"fixed focus, slerp: it lags", CameraRoam::RoamType::FixedFocus, CameraRoam::FocusType::SlerpTo, -1, 60},
        {"fixed focus, lerp: it lags", CameraRoam::RoamType::FixedFocus, CameraRoam::FocusType::LerpTo, -1, 60},
        {"defined focus", CameraRoam::RoamType::DefinedFocus, CameraRoam::FocusType::LookAt, 0.5f, 0.5f},
        {"target focus", CameraRoam::RoamType::TargetFocus, CameraRoam::FocusType::LookAt, 0.5f, 0.5f},
        {"follow focus: looks along its way", CameraRoam::RoamType::FollowFocus, CameraRoam::FocusType::LookAt, 0.5f,
         0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Path* path = MakePath("CameraPath", {{0, 2, 0}, {20, 2, 0}});
        // Runs beside the camera path, 10 units further along z and 2 lower, so the direction to a
        // moving focus differs clearly from the direction of travel.
        Path* focus_path = MakePath("FocusPath", {{0, 0, 10}, {20, 0, 10}});
        engine::GameObject* target = engine::GameObject::Create("Target");
        target->transform->SetPosition({10, 0, 10});
        engine::Camera* camera = MakeCamera();
        // Facing away from everything at the start.
        camera->transform->SetRotation(engine::Quat::Euler(0, 180, 0));
        auto* roam = engine::GameObject::Create("Roam")->AddComponent<CameraRoam>();
        roam->type = c.type;
        roam->cameraFocusType = c.look;
        roam->m_camera = camera;
        roam->cameraPath = path;
        roam->cameraTime = 1;
        roam->focusPath = focus_path;
        roam->focusTime = 1;
        // Every kind gets a focus path and a target, whether it uses them or not, so the cases
        // differ in nothing but the roam type and the way of turning.
        roam->m_focus = target;
        roam->OnRoam(1);
        // Read after OnRoam, because the kinds that make their own focus replace the target set
        // above. A pointer taken earlier would measure against the wrong object.
        engine::GameObject* focus = roam->m_focus.Get();
        ASSERT_NE(focus, nullptr);
        const bool made = c.type == CameraRoam::RoamType::DefinedFocus || c.type == CameraRoam::RoamType::FollowFocus;
        EXPECT_EQ(roam->isTempFocus, made);
        if (made) {
            EXPECT_EQ(focus->name, "CameraRoamTarget");
        }
        // The angle between the camera's view and the line to the focus, worked out afresh at each
        // call. It uses the raw focus pointer, so it must not be called after the roam has ended
        // and removed a made focus.
        const auto off = [&] {
            const Vector3 to = engine::Vec::Normalized(focus->transform->Position() - camera->transform->Position());
            return engine::Vec::Angle(camera->transform->Forward(), to);
        };
        Tick();
        if (c.after_one_frame >= 0) {
            EXPECT_LT(off(), c.after_one_frame);
        } else {
            EXPECT_GT(off(), 30) << "a tenth of the way per frame";
        }
        ASSERT_TRUE(roam->lookAtFocus);
        EXPECT_EQ(roam->lookAtFocus->transform->Parent(), camera->transform);
        Tick(Frames(0.5f));
        EXPECT_LT(off(), c.after_half);
        if (c.type == CameraRoam::RoamType::FollowFocus) {
            EXPECT_GT(engine::Vec::Dot(camera->transform->Forward(), Vector3(1, 0, 0)), 0.99f) << "along the path";
        }
        // Taken while both objects exist. After the roam ends these handles can be tested for
        // removal, which the raw pointers cannot.
        engine::Handle<engine::GameObject> made_focus(focus), look(roam->lookAtFocus.Get());
        // Together with the ticks above this makes 34, one more than the start tick and the 32
        // frames of the roam.
        Tick(Frames(0.5f) + 1);
        EXPECT_FALSE(roam->islookat);
        EXPECT_FALSE(look) << "the look helper goes";
        EXPECT_EQ(static_cast<bool>(made_focus), !made) << "a made focus goes, a scene focus stays";
        EXPECT_EQ(camera->GetComponent<Track>(), nullptr);
        world->Destroy(roam->game_object);
        world->Destroy(camera->game_object);
        world->Destroy(path->game_object);
        world->Destroy(focus_path->game_object);
        world->Destroy(target);
        Tick();
    }
}

TEST_F(CameraShow, ARoamWithNodeEventsFiresItsCameraPathsNodesAndItsListenersHearIt) {
    std::vector<std::string> lines;
    // Collects the log text, since the roam's listeners on this object report through the log and
    // keep no state that the test could read.
    const int hook = engine::Log::AddHook([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    Path* path = MakePath("CameraPath", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    auto* counter = path->game_object->AddComponent<NodeCounter>();
    path->game_object->AddComponent<SceneRoamPathEvent>();
    auto* node = path->game_object->AddComponent<PathEvent>();
    // The middle of three nodes, so it fires at progress 0.5.
    node->nodeId = 1;
    node->events = {"OnReciver", "OnRoamEnd"};
    engine::Camera* camera = MakeCamera();
    engine::GameObject* r = engine::GameObject::Create("Roam01");
    auto* roam = r->AddComponent<CameraRoam>();
    r->AddComponent<RoamEvent>();
    roam->type = CameraRoam::RoamType::NoFocus;
    roam->m_camera = camera;
    roam->cameraPath = path;
    roam->cameraTime = 1;
    // Makes OnRoam attach a TrackEvent to the roam's own object, which watches the camera's track
    // for the nodes of the camera path.
    roam->isEvent = true;
    // The roam lasts half a second longer than the camera's travel, so the track finishes first
    // and the roam stops later, on its own time.
    roam->OnRoam(1.5f);
    auto* watcher = r->GetComponent<TrackEvent>();
    ASSERT_NE(watcher, nullptr) << "the node watcher sits on the roam's object";
    // The track is created inside OnRoam, so the counter can get it only now, through the watcher.
    // No tick has run yet, so no node can have fired.
    counter->track = watcher->m_track;
    EXPECT_EQ(watcher->m_track.Get(), camera->GetComponent<Track>());
    // A quarter of the way, still before the node. The next half second carries the progress
    // across 0.5.
    Tick(Frames(0.25f));
    EXPECT_TRUE(counter->hits.empty());
    Tick(Frames(0.5f));
    ASSERT_EQ(counter->hits.size(), 1u);
    EXPECT_NEAR(counter->hits[0], 0.5f, kFrame + 1e-5f);
    // Reaches 1.75 seconds in all, past the roam's 1.5, so its stop has been logged before the
    // lines are searched.
    Tick(Frames(1));
    EXPECT_EQ(counter->hits.size(), 1u);
    // The hook writes to a local vector by reference, so it is taken off before that vector goes
    // out of scope.
    engine::Log::RemoveHook(hook);
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Roam01:RoamTrigger"));
    EXPECT_TRUE(has("Roam01:RoamStop"));
    EXPECT_TRUE(has("SendMessage:OnReciver"));
    EXPECT_TRUE(has("on roam node receive!"));
}

// Fades ---------------------------------------------------------------------------------------------

TEST_F(CameraShow, AFadeInGoesFromBlackToClear) {
    // The static call builds the overlay when there is none and leaves it reachable through the
    // static handles fade and cameraFade.
    CameraFade::CameraFadeIn(1);
    CameraFade* fade = CameraFade::fade.Get();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(CameraFade::cameraFade->name, "CameraFade");
    EXPECT_FLOAT_EQ(fade->color.a, 1) << "black at first";
    Tick(Frames(0.5f));
    EXPECT_NEAR(fade->color.a, 0.5f, 1e-4f);
    // Paused, the fade holds its colour.
    engine::Time::SetTimeScale(0);
    // At time scale 0 the ticks still run but add no game time, so the alpha must stay where half
    // of the fade has left it.
    Tick(10);
    EXPECT_NEAR(fade->color.a, 0.5f, 1e-4f);
    engine::Time::SetTimeScale(1);
    Tick(Frames(0.5f));
    EXPECT_NEAR(fade->color.a, 0, 1e-4f);
    EXPECT_FALSE(fade->isfadein);
    // A fade of no time shows its final colour in its first frame.
    CameraFade::CameraFadeOut(0);
    EXPECT_EQ(CameraFade::fade.Get(), fade) << "one overlay";
    Tick();
    EXPECT_FLOAT_EQ(fade->color.a, 1);
    EXPECT_FALSE(fade->isfadeout);
    // The static handle is empty right after the call, while the overlay object is looked up by
    // name one tick later.
    CameraFade::Clear();
    EXPECT_FALSE(CameraFade::fade);
    Tick();
    EXPECT_EQ(engine::GameObject::Find("CameraFade"), nullptr);
}

TEST_F(CameraShow, AFadeOutListenerRunsItsActionAtTheEndAndClearsTheOverlayAFrameLater) {
    engine::GameObject* o = engine::GameObject::Create("Order");
    auto* event = o->AddComponent<CameraFadeEvent>();
    event->isFadeIn = true;
    event->fadeInTime = 0.25f;
    event->isFadeOut = true;
    event->fadeOutTime = 0.5f;
    // A negative time means that the action has not run yet, as game time does not go below 0.
    double ran_at = -1;
    event->on_fadeout_end = [&] { ran_at = engine::Time::ScaledTime(); };
    RoamTriggerAll(o);
    ASSERT_TRUE(CameraFade::fade);
    EXPECT_TRUE(CameraFade::fade->isfadein);
    // A full second, four times the fade-in, so the fade-out does not begin on top of a running
    // fade-in.
    Tick(Frames(1));
    RoamStopAll(o);
    // The fade-out is counted from this moment. Its 0.5 seconds are 16 frames, and the action has
    // to run on the 16th.
    const double stopped = engine::Time::ScaledTime();
    EXPECT_TRUE(CameraFade::fade->isfadeout);
    Tick(Frames(0.5f) - 1);
    EXPECT_LT(ran_at, 0);
    // After 15 of the 16 frames the alpha is 15/16 = 0.9375, written here as one frame's share
    // short of 1.
    EXPECT_NEAR(CameraFade::fade->color.a, 1 - kFrame / 0.5f, 1e-4f);
    Tick();
    EXPECT_NEAR(ran_at, stopped + 0.5, 1e-9);
    // The action runs while the screen is still black, which leaves it free to change what lies
    // behind the overlay unseen.
    ASSERT_TRUE(CameraFade::fade);
    EXPECT_FLOAT_EQ(CameraFade::fade->color.a, 1) << "black until the overlay goes";
    Tick();
    Tick();
    EXPECT_FALSE(CameraFade::fade) << "gone a frame after the action";
    EXPECT_EQ(engine::GameObject::Find("CameraFade"), nullptr);

    // A listener that fades neither way does nothing.
    event->isFadeIn = event->isFadeOut = false;
    RoamTriggerAll(o);
    RoamStopAll(o);
    EXPECT_FALSE(CameraFade::fade);
}

// Camera moves ---------------------------------------------------------------------------------------

TEST(DampedVibrationTest, DistanceAndZeros) {
    DampedVibration dv;
    // The arguments are amplitude, damping, angular speed and phase, for distance = 3 * e^(-0.1 t)
    // * cos(30 t). At t = 10 the damping has reached 1/e and the cosine is that of 300 radians.
    dv.SetParameter(3, 0.1f, 30, 0);
    EXPECT_FLOAT_EQ(dv.CalculateDistance(0), 3);
    EXPECT_NEAR(dv.CalculateDistance(10), 3 / 2.7182817f * std::cos(300.0f), 1e-4f);
    // The n-th zero is the n-th time, not before 0, at which omega * t + alpha is an odd multiple
    // of pi / 2. With alpha = 2 the phase is already past pi / 2, whose zero would lie at about
    // -0.21, so the first one counted belongs to 3 * pi / 2, at about 1.36.
    const struct {
        float alpha, omega;
        int n;
        float expected;
    } zeros[] = {
        {0, 30, 1, 3.14159265f / 60},
        {0, 30, 2, 3 * 3.14159265f / 60},
        {1, 2, 1, (3.14159265f / 2 - 1) / 2},
        {2, 2, 1, (3 * 3.14159265f / 2 - 2) / 2},
    };
    for (const auto& z : zeros) {
        dv.SetParameter(3, 0.1f, z.omega, z.alpha);
        const float t = dv.CalculateZeroTime(z.n);
        EXPECT_NEAR(t, z.expected, 1e-5f) << z.alpha << " " << z.omega << " " << z.n;
        EXPECT_GE(t, 0);
        // Feeds the time back into the distance, which checks the zero itself and not just the
        // formula in the table.
        EXPECT_NEAR(dv.CalculateDistance(t), 0, 1e-4f);
    }
}

TEST_F(CameraShow, MoveListenersShakePlaceOrPushTheCamera) {
    Path* path = MakePath("CameraPath", {{0, 0, 0}, {0, 0, 10}});
    engine::Camera* camera = MakeCamera();
    engine::GameObject* r = engine::GameObject::Create("Roam");
    auto* roam = r->AddComponent<CameraRoam>();
    roam->type = CameraRoam::RoamType::NoFocus;
    roam->m_camera = camera;
    roam->cameraPath = path;
    // So slow that the track moves the camera only about 0.003 units a frame. The path lies at y =
    // 0, so the height read below is the shake alone.
    roam->cameraTime = 100;
    auto* move = r->AddComponent<CameraMoveEvent>();
    // The listener sits on the roam's object and reads its type when the roam triggers, which is
    // how the same listener can install a different move on each OnRoam below.
    move->type = CameraMoveType::Vibration;
    roam->OnRoam(100);
    ASSERT_TRUE(roam->m_cameraMove);
    EXPECT_NE(dynamic_cast<CameraMoveVibration*>(roam->m_cameraMove.get()), nullptr);
    Tick(); // the track starts on this tick; the shake's first frame
    // The first offset is taken at t = kFrame, not at 0, and comes to about 1.77.
    EXPECT_NEAR(camera->transform->Position().y, 3 * std::exp(-0.1f * kFrame) * std::cos(30 * kFrame), 1e-5f);
    Tick(); // on the path again, shaken by its second offset
    // The track puts the camera back on the path before the shake is added, so offsets do not pile
    // up. The second alone is about -0.89, while a sum of both would be about 0.88.
    EXPECT_NEAR(camera->transform->Position().y, 3 * std::exp(-0.2f * kFrame) * std::cos(60 * kFrame), 1e-5f);
    roam->OnStop();
    // Stopping drops the installed move and clears the listener's link to the roam, so the next
    // OnRoam starts without either.
    EXPECT_FALSE(roam->m_cameraMove);
    EXPECT_FALSE(move->roam);

    // Pushed along the view by the scroll wheel, a tenth of a notch times ten.
    move->type = CameraMoveType::Focalize;
    roam->OnRoam(100);
    Tick();
    const Vector3 before = camera->transform->Position();
    // One notch moves the camera by one unit along its view. The tolerance of 0.05 leaves room for
    // the small step that the track makes in the same frame.
    engine::Input::AddMouseWheel(1);
    Tick();
    const Vector3 moved = camera->transform->Position() - before;
    EXPECT_NEAR(engine::Vec::Dot(moved, camera->transform->Forward()), 1, 0.05f);
    roam->OnStop();

    // Placed as it is; an unknown kind installs nothing.
    move->type = CameraMoveType::Normal;
    roam->OnRoam(100);
    EXPECT_NE(dynamic_cast<CameraMove*>(roam->m_cameraMove.get()), nullptr);
    roam->OnStop();
    move->type = static_cast<CameraMoveType>(7);
    roam->OnRoam(100);
    // The empty pointer also shows that the move from the run before was not carried over.
    EXPECT_FALSE(roam->m_cameraMove);
    roam->OnStop();

    // Without a roam on its object a move listener installs nothing and its stop does nothing.
    auto* alone = engine::GameObject::Create("Alone")->AddComponent<CameraMoveEvent>();
    // Called directly, as there is no roam here to call it. The link stays empty, and the stop has
    // to cope with that.
    alone->OnRoamTrigger();
    EXPECT_FALSE(alone->roam);
    alone->OnRoamStop();
}

} // namespace
