// Clip playing: layers, fades, rewinds, wrap modes, scaled time, events on every pass, mixing
// roots and layer weights, on a small rig built in code.
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace engine;

namespace {

// Writes down the calls it receives as text, in order of arrival, so one vector comparison checks
// which events fired, how often, in what order and with which argument. SetUp puts it on the same
// object as the Animation, and OnStopAll depends on that when it looks the Animation up.
class EventProbe : public Component {
    ENGINE_COMPONENT(EventProbe, Component)
public:
    std::vector<std::string> calls;
    void OnHit() { calls.push_back("OnHit"); }
    void OnIndex(int i) { calls.push_back("OnIndex " + std::to_string(i)); }
    // Tenths cut to an int keep float formatting out of the expected strings: 0.5 is recorded as
    // "OnScale 5".
    void OnScale(float f) { calls.push_back("OnScale " + std::to_string(static_cast<int>(f * 10))); }
    void OnText(std::string s) { calls.push_back("OnText " + s); }
    // Records itself before stopping, then calls Stop from inside the event, while the Animation
    // is still advancing the clip that fired it.
    void OnStopAll() {
        calls.push_back("OnStopAll");
        GetComponent<Animation>()->Stop();
    }
};

} // namespace

// Events name their receiver by string, so the names bound here must match those the tests put
// into their AnimationEvents.
ENGINE_DEFINE_COMPONENT(EventProbe) {
    b.Method("OnHit", &EventProbe::OnHit);
    b.Method("OnIndex", &EventProbe::OnIndex);
    b.Method("OnScale", &EventProbe::OnScale);
    b.Method("OnText", &EventProbe::OnText);
    b.Method("OnStopAll", &EventProbe::OnStopAll);
}

namespace {

// A clip that moves one node along x from 0 to `to` over `length` seconds.
std::shared_ptr<AnimationClip> Slide(const std::string& name, float length, const std::string& path, float to = 1,
                                     WrapMode wrap = WrapMode::Default) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrap_mode = wrap;
    NodeTrack t;
    t.path = path;
    t.property = NodeTrack::Property::Translation;
    // With a key at each end, x is `to` times the share of the length played: `to` 3 over one
    // second gives 0.75 at 0.25 s. A `to` of 0 gives two equal keys, a held pose, and several
    // tests then overwrite the values to hold another x. Prepare is not called here; tests that
    // want prepared tracks call it themselves.
    t.times = {0, length};
    t.values = {Vector4(0, 0, 0, 0), Vector4(to, 0, 0, 0)};
    c->tracks.push_back(t);
    return c;
}

// Rig
//   Hips
//     Spine
//       Arm
//     Leg
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = world.CreateObject("Rig");
        hips = Child("Hips", rig);
        spine = Child("Spine", hips);
        arm = Child("Arm", spine);
        leg = Child("Leg", hips);
        anim = rig->AddComponent<Animation>();
        // Clips start only through the calls a test makes, so the playing state and the clock
        // begin from a known point.
        anim->play_automatically = false;
        probe = rig->AddComponent<EventProbe>();
    }
    GameObject* Child(const char* name, GameObject* parent) {
        GameObject* g = world.CreateObject(name);
        g->transform->SetParent(parent->transform, false);
        return g;
    }
    // Reads the local x, the value a track writes, so movement of a parent does not show in it.
    static float X(GameObject* g) { return g->transform->LocalPosition().x; }
    // The result is null for a clip that was not added, so the tests add a clip before they reach
    // through this.
    AnimationState* S(const char* name) { return anim->GetState(name); }

    // The world is a member, so each test, which gets a fresh fixture, starts with an empty world.
    // The raw pointers below it refer to objects made through that world and are valid only while
    // they live there.
    World world;
    GameObject *rig, *hips, *spine, *arm, *leg;
    Animation* anim;
    EventProbe* probe;
};

TEST_F(AnimTest, PlayStopsItsOwnLayerOnlyAndStopAllStopsEverything) {
    anim->AddClip(Slide("Walk", 1, "Hips/Leg"));
    anim->AddClip(Slide("Run", 1, "Hips/Leg"));
    // The layer belongs to the state AddClip returns, not to the clip. Aim is on layer 1 while
    // Walk and Run stay on the default layer, so Run displaces Walk and leaves Aim playing.
    anim->AddClip(Slide("Aim", 1, "Hips/Spine/Arm"))->layer = 1;
    anim->Play("Walk");
    anim->Play("Aim");
    anim->Play("Run");
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    EXPECT_TRUE(anim->IsPlaying("Run"));
    EXPECT_TRUE(anim->IsPlaying("Aim"));
    // The same call without StopAll would end Run and leave Aim alone, as the first half shows.
    anim->Play("Walk", Animation::PlayMode::StopAll);
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    EXPECT_FALSE(anim->IsPlaying("Run"));
    EXPECT_FALSE(anim->IsPlaying("Aim"));
}

TEST_F(AnimTest, ACrossFadedOutClipPlaysUntilItsFadeEnds) {
    // The two times bracket the end of the fade: a 0.1 s fade must still run at 0.08 s and be over
    // at 0.12 s.
    struct Case { float fade; float still_playing_at; float stopped_at; };
    for (Case c : {Case{Animation::kDefaultFade, 0.28f, 0.32f}, Case{0.1f, 0.08f, 0.12f}}) {
        SCOPED_TRACE(c.fade);
        anim->Stop();
        // Both clips loop and last 2 s, so within the third of a second tested here only the fade
        // can stop Idle.
        anim->AddClip(Slide("Idle", 2, "Hips/Leg", 1, WrapMode::Loop));
        anim->AddClip(Slide("Run", 2, "Hips/Leg", -1, WrapMode::Loop));
        anim->Play("Idle");
        // Comparing floats exactly works because the case holds a copy of the constant itself.
        // This branch covers the call that leaves the fade time to its default.
        if (c.fade == Animation::kDefaultFade) anim->CrossFade("Run");
        else anim->CrossFade("Run", c.fade);
        anim->Advance(c.still_playing_at);
        EXPECT_TRUE(anim->IsPlaying("Idle"));
        EXPECT_GT(S("Idle")->weight, 0);
        // The incoming weight rises linearly over the fade: 0.08 s into a 0.1 s fade it is 0.8.
        EXPECT_NEAR(S("Run")->weight, c.still_playing_at / c.fade, 1e-4);
        // Advance takes a step, not a point in time, so the difference brings the total to
        // stopped_at.
        anim->Advance(c.stopped_at - c.still_playing_at);
        EXPECT_FALSE(anim->IsPlaying("Idle"));
        EXPECT_FLOAT_EQ(S("Run")->weight, 1);
    }
}

TEST_F(AnimTest, PlayingAgainDoesNotRewindButAStoppedClipStartsOver) {
    anim->AddClip(Slide("Shoot", 1, "Hips/Spine/Arm", 1, WrapMode::ClampForever));
    anim->Play("Shoot");
    anim->Advance(0.4f);
    anim->Play("Shoot");
    EXPECT_FLOAT_EQ(S("Shoot")->time, 0.4f);
    // A cross fade to a clip that already plays must keep its time too, just like the second Play
    // above.
    anim->CrossFade("Shoot");
    EXPECT_FLOAT_EQ(S("Shoot")->time, 0.4f);
    // Stopping is what rewinds: the next Play starts at 0 rather than at 0.4.
    anim->Stop("Shoot");
    EXPECT_FALSE(anim->IsPlaying("Shoot"));
    anim->Play("Shoot");
    EXPECT_FLOAT_EQ(S("Shoot")->time, 0);
}

TEST_F(AnimTest, WrapModesAtAndPastTheEnd) {
    struct Case { WrapMode wrap; bool playing_after; float x_after; };
    // One second clip from x 0 to 1, advanced to 1.25 s.
    const Case cases[] = {
        {WrapMode::Once, false, 1.0f},         // last pose written, then stopped
        {WrapMode::Loop, true, 0.25f},
        {WrapMode::ClampForever, true, 1.0f},  // holds the last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        anim->Stop();
        // Removes the clip of the previous case so the new wrap mode arrives with a new state. On
        // the first pass there is no such clip yet, so removing an unknown name must do nothing.
        anim->RemoveClip("Clip");
        anim->AddClip(Slide("Clip", 1, "Hips/Leg", 1, c.wrap));
        anim->Play("Clip");
        anim->Advance(0.5f);
        EXPECT_NEAR(X(leg), 0.5f, 1e-5);
        anim->Advance(0.75f);
        EXPECT_EQ(anim->IsPlaying("Clip"), c.playing_after);
        EXPECT_NEAR(X(leg), c.x_after, 1e-5);
        // State time is not wrapped: Loop shows the pose for 0.25 s while its time reads 1.25.
        // Once has stopped by now, and stopping put its time back to 0.
        if (c.wrap == WrapMode::Once) EXPECT_FLOAT_EQ(S("Clip")->time, 0);
        else EXPECT_FLOAT_EQ(S("Clip")->time, 1.25f);
    }
}

TEST_F(AnimTest, ClipTimeFollowsScaledFrameTimeTimesSpeed) {
    anim->AddClip(Slide("Run", 10, "Hips/Leg", 1, WrapMode::Loop))->speed = 2;
    anim->Play("Run");
    // The scale is global to the process, so it is set back to 1 before the test ends; otherwise
    // later tests would run on scaled time.
    Time::SetTimeScale(0.5f);
    world.Tick(0.1f);  // starts the component; the first update already advances
    world.Tick(0.1f);
    // A tick at scale 0 must add nothing, which is why the expected sum has two steps and not
    // three.
    Time::SetTimeScale(0);
    world.Tick(0.1f);
    Time::SetTimeScale(1);
    // Each of the two ticks gives 0.1 * 0.5 = 0.05 s, and speed 2 doubles the sum to 0.2.
    EXPECT_NEAR(S("Run")->time, 2 * (0.05f + 0.05f), 1e-5);
}

TEST_F(AnimTest, EventsFireWhenCrossedOnEveryPassWithTheirArguments) {
    auto loop = Slide("Loop", 1, "Hips/Leg", 1, WrapMode::Loop);
    loop->AddEvent({0.0f, "OnHit", {}, 0, 0, {}});
    loop->AddEvent({0.5f, "OnIndex", AnimationEvent::Argument::Int, 3, 0, {}});
    anim->AddClip(loop);
    anim->Play("Loop");
    anim->Advance(0.25f);  // 0 fires at the start
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnHit"}));
    anim->Advance(2.5f);   // 0.25 -> 2.75: 0.5, 1.0, 1.5, 2.0, 2.5
    // The event at time 0 belongs to every pass, so it fires again at 1.0 and at 2.0. One call
    // from the first step and five from the second make six, even though that second step covers
    // more than two whole passes.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnHit", "OnIndex 3", "OnHit", "OnIndex 3", "OnHit", "OnIndex 3"}));

    probe->calls.clear();
    anim->Stop();
    auto once = Slide("Once", 1, "Hips/Leg", 1, WrapMode::ClampForever);
    // Added in reverse time order, yet expected in time order. This event also sits exactly on the
    // clip's end, which must count as crossed.
    once->AddEvent({1.0f, "OnText", AnimationEvent::Argument::String, 0, 0, "end"});
    once->AddEvent({0.3f, "OnScale", AnimationEvent::Argument::Float, 0, 0.5f, {}});
    anim->AddClip(once);
    anim->Play("Once");
    // Three seconds on a one second clip: the clock runs on while the last frame holds, and the
    // end event must not repeat.
    for (int i = 0; i < 30; ++i) anim->Advance(0.1f);  // holds past its end
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnScale 5", "OnText end"}));
}

TEST_F(AnimTest, TemplateEventsJoinTheClipsAndAReceiverMayStopTheClips) {
    // The setup is given before a clip of that name exists; its events reach the clip when AddClip
    // brings in "Swing".
    anim->SetClipSetups({{"Swing", WrapMode::Once, true, 0, 1, {}, {{0.2f, "OnStopAll", {}, 0, 0, {}}, {0.4f, "OnHit", {}, 0, 0, {}}}}});
    anim->AddClip(Slide("Swing", 1, "Hips/Spine/Arm"));
    anim->Play("Swing");
    // Crosses 0.2, where the receiver stops the clip. The next step would have carried it to 0.6
    // and across 0.4, so a missing OnHit proves that no more events come after the stop.
    anim->Advance(0.3f);
    EXPECT_FALSE(anim->IsPlaying("Swing"));
    anim->Advance(0.3f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnStopAll"}));
}

TEST_F(AnimTest, MixingRootsLimitAClipToASubtree) {
    // One clip that moves every node by 1.
    auto all = std::make_shared<AnimationClip>();
    all->name = "All";
    all->length = 1;
    for (const char* p : {"Hips", "Hips/Spine", "Hips/Spine/Arm", "Hips/Leg"}) {
        // The property stays at its default, which has to be translation for the x positions
        // compared below to come out as they do.
        NodeTrack t;
        t.path = p;
        t.times = {0, 1};
        t.values = {Vector4(1, 0, 0, 0), Vector4(1, 0, 0, 0)};
        all->tracks.push_back(t);
    }
    struct Case { bool recursive; std::vector<float> want; }; // hips, spine, arm, leg
    for (Case c : {Case{true, {0, 1, 1, 0}}, Case{false, {0, 1, 0, 0}}}) {
        SCOPED_TRACE(c.recursive);
        // Each case builds its own rig but shares the clip: the mixing root is set on the state,
        // so the first case leaves no trace in the second.
        World w;
        GameObject* r = w.CreateObject("Rig");
        GameObject* h = w.CreateObject("Hips");
        h->transform->SetParent(r->transform, false);
        GameObject* s = w.CreateObject("Spine");
        s->transform->SetParent(h->transform, false);
        GameObject* a = w.CreateObject("Arm");
        a->transform->SetParent(s->transform, false);
        GameObject* l = w.CreateObject("Leg");
        l->transform->SetParent(h->transform, false);
        auto* an = r->AddComponent<Animation>();
        an->AddClip(all)->AddMixingTransform(s->transform, c.recursive);
        an->Play("All");
        an->Advance(0.5f);
        // Spine is the mixing root, so hips and leg keep x 0 in both cases. The arm below it
        // follows only when the root is recursive. Exact comparison is fine because the keys are
        // equal and the weight is full.
        EXPECT_EQ((std::vector<float>{X(h), X(s), X(a), X(l)}), c.want);
    }
}

TEST_F(AnimTest, HigherLayersTakeWeightFirstAndTheRestBlendsWithTheRestPose) {
    // Set before any clip plays, so that 4 is the pose the animation falls back on for weight
    // nobody takes.
    leg->transform->SetLocalPosition({4, 0, 0});  // rest pose
    auto base = Slide("Base", 1, "Hips/Leg", 0);       // holds x 0
    auto over = Slide("Over", 1, "Hips/Leg", 0);
    over->tracks[0].values = {Vector4(2, 0, 0, 0), Vector4(2, 0, 0, 0)};
    anim->AddClip(base);
    anim->AddClip(over)->layer = 1;
    anim->Play("Base");
    // A fade of 0 sets the weight at once, so Sample shows it without any time passing.
    anim->Blend("Over", 0.25f, 0);
    anim->Sample();
    // Layer 1 takes its 0.25 first and Base gets the remaining 0.75: 0.5 + 0 = 0.5.
    EXPECT_NEAR(X(leg), 0.25f * 2 + 0.75f * 0, 1e-5);
    anim->Stop("Base");
    anim->Sample();
    // With Base stopped, the remaining 0.75 goes to the rest pose: 0.5 + 3 = 3.5.
    EXPECT_NEAR(X(leg), 0.25f * 2 + 0.75f * 4, 1e-5);
    anim->Blend("Over", 1, 0);
    anim->Play("Base");
    anim->Sample();
    // At full weight the upper layer leaves nothing over, so Base plays without being seen.
    EXPECT_NEAR(X(leg), 2, 1e-5);
}

TEST_F(AnimTest, AHeldPoseLeavesItsNodesCleanButPutsBackWhatGameCodeMoved) {
    // A clip holding spine at x 3 and turned: frames after the first change nothing, so the
    // subtree's pose stays clean; a node moved or turned by game code is set back next frame.
    auto hold = Slide("Hold", 1, "Hips/Spine", 0, WrapMode::Loop);
    hold->tracks[0].values = {Vector4(3, 0, 0, 0), Vector4(3, 0, 0, 0)};
    NodeTrack turn;
    turn.path = "Hips/Spine";
    turn.property = NodeTrack::Property::Rotation;
    const Quaternion q = Quat::Euler({0, 30, 0});
    turn.times = {0, 1};
    // Track values store a rotation as x, y, z, w, while the Quaternion constructor takes w first,
    // as in the identity (1, 0, 0, 0) further down.
    turn.values = {Vector4(q.x, q.y, q.z, q.w), Vector4(q.x, q.y, q.z, q.w)};
    hold->tracks.push_back(turn);
    anim->AddClip(hold);
    anim->Play("Hold");
    anim->Advance(0.1f);
    EXPECT_NEAR(X(spine), 3, 1e-6);
    // The clip does not drive the arm, so its version can change here only through a node above
    // it. A needless rewrite of the spine would show up as a new version.
    const uint32_t version = arm->transform->PoseVersion();
    (void)arm->transform->Position();
    for (int i = 0; i < 5; ++i) anim->Advance(0.1f);
    EXPECT_EQ(arm->transform->PoseVersion(), version) << "a held pose dirties nothing below it";
    spine->transform->SetLocalPosition({7, 0, 0});
    spine->transform->SetLocalRotation(Quaternion(1, 0, 0, 0));
    anim->Advance(0.1f);
    EXPECT_NEAR(X(spine), 3, 1e-6);
    EXPECT_NEAR(glm::dot(spine->transform->LocalRotation(), q), 1.0f, 1e-6);
    // Weights of one pass do not leak into the next: blend half, then play alone.
    auto other = Slide("Other", 1, "Hips/Spine", 0);
    other->tracks[0].values = {Vector4(1, 0, 0, 0), Vector4(1, 0, 0, 0)};
    anim->AddClip(other);
    anim->Blend("Other", 0.5f, 0);
    anim->Sample();
    // Both clips are on layer 0, where weights 1 and 0.5 sum to more than 1 and are scaled down:
    // 3.5 / 1.5 is about 2.33.
    EXPECT_NEAR(X(spine), (3 * 1 + 1 * 0.5f) / 1.5f, 1e-5) << "one layer's weights are normalised";
    // Play stops Hold on the same layer and brings Other back to full weight, so nothing of the 3
    // may remain.
    anim->Play("Other");
    anim->Sample();
    EXPECT_NEAR(X(spine), 1, 1e-5);
}

// A prepared clip whose tracks hold one value each (spine at x 3, arm turned, leg scaled) and
// one that moves (hips along x): frames after the first rewrite only the moving track, yet
// whatever else changes a held node, it is put back on the next frame.
TEST_F(AnimTest, HeldTracksStayPutAndComeBackAfterAnyOtherChange) {
    const Quaternion q = glm::normalize(Quat::Euler({0, 30, 0}));
    auto held = [](const char* path, NodeTrack::Property p, Vector4 v) {
        NodeTrack t;
        t.path = path;
        t.property = p;
        t.times = {0, 0.5f, 1};
        t.values = {v, v, v};
        // Prepare comes after the keys are filled in, since it judges from them whether the track
        // is constant.
        t.Prepare();
        return t;
    };
    auto clip = Slide("Pose", 1, "Hips", 1, WrapMode::Loop);
    clip->tracks[0].Prepare();
    clip->tracks.push_back(held("Hips/Spine", NodeTrack::Property::Translation, Vector4(3, 0, 0, 0)));
    clip->tracks.push_back(held("Hips/Spine/Arm", NodeTrack::Property::Rotation, Vector4(q.x, q.y, q.z, q.w)));
    clip->tracks.push_back(held("Hips/Leg", NodeTrack::Property::Scale, Vector4(2, 2, 2, 0)));
    anim->AddClip(clip);
    anim->Play("Pose");
    Transform* s = spine->transform;
    Transform* a = arm->transform;
    Transform* l = leg->transform;
    // Position and scale must match exactly, as a held value at full weight needs no blending. The
    // rotation is compared through the absolute dot product because q and -q are the same turn.
    auto expect_pose = [&](const char* what) {
        EXPECT_EQ(s->LocalPosition(), Vector3(3, 0, 0)) << what;
        EXPECT_NEAR(std::fabs(glm::dot(a->LocalRotation(), q)), 1.0f, 1e-6f) << what;
        EXPECT_EQ(l->LocalScale(), Vector3(2, 2, 2)) << what;
    };
    // A second animation, on the hips, driving the spine too.
    Animation* second = hips->AddComponent<Animation>();
    second->play_automatically = false;
    // Paths start at the object that owns the Animation. This one sits on the hips, so "Spine"
    // reaches the same transform that "Hips/Spine" reaches from the rig.
    auto push = Slide("Push", 1, "Spine", 5, WrapMode::Loop);
    push->tracks[0].values = {Vector4(5, 0, 0, 0), Vector4(5, 0, 0, 0)};
    push->tracks[0].Prepare();
    second->AddClip(push);
    second->Play("Push");
    struct Case {
        const char* what;
        std::function<void()> change; // between two frames
    };
    // The cases share one rig and run in order. Once the arm has been re-parented it stays under
    // the leg, and the later cases still expect its track to reach it there although its path has
    // changed.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the spine moved", [&] { s->SetLocalPosition({7, 0, 0}); }},
        {"the spine moved in the world", [&] { s->SetPosition({0, 4, 0}); }},
        {"the arm turned", [&] { a->SetLocalRotation(Quaternion(1, 0, 0, 0)); }},
        {"the arm bent in the world", [&] { a->TurnInWorld(10, Vector3(0, 1, 0), 5, Vector3(1, 0, 0)); }},
        {"the arm re-parented keeping its world pose", [&] { a->SetParent(leg->transform, true); }},
        {"the leg scaled", [&] { l->SetLocalScale({1, 1, 1}); }},
        {"the weight changed and came back", [&] {
             // The frame at half weight writes a blend with the rest pose; when the weight returns
             // to 1 the held values have to be written again.
             anim->Blend("Pose", 0.5f, 0);
             anim->Advance(0.01f);
             anim->Blend("Pose", 1, 0);
         }},
        {"another animation drove the spine", [&] {
             // Nothing ticks the world here, so the second animation writes only in this step and
             // does not compete in the other cases.
             second->Advance(0.1f);
             EXPECT_EQ(s->LocalPosition(), Vector3(5, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two frames let the held tracks settle into being left alone, so the change that follows
        // hits them in that state.
        anim->Advance(0.1f);
        anim->Advance(0.1f);
        expect_pose("before");
        c.change();
        anim->Advance(0.1f);
        expect_pose("after");
        anim->Advance(0.1f);
        expect_pose("a frame later");
    }
    // Nine cases of four 0.1 s steps plus one of 0.01 s make 3.61 s, so the hips stand near 0.61.
    // Without that extra step the clock would still be clear of a wrap, at 3.6.
    EXPECT_GT(X(hips), 0) << "the moving track still moves";
}

// Held tracks on the lowest layer, blended with a half-weight clip above that comes and goes on
// the same nodes, give the pose the same tracks give when they are not known to hold.
TEST_F(AnimTest, HeldTracksUnderAClipThatComesAndGoesGiveThePlainPose) {
    struct Rig {
        Animation* anim;
        Transform* spine;
    };
    // Builds the same rig and clips each time; the only difference is whether the tracks of the
    // low clip are prepared, so any difference in pose comes from that.
    auto make = [&](bool prepared) {
        GameObject* root = world.CreateObject("Rig");
        GameObject* h = world.CreateObject("Hips");
        h->transform->SetParent(root->transform, false);
        GameObject* sp = world.CreateObject("Spine");
        sp->transform->SetParent(h->transform, false);
        Animation* a = root->AddComponent<Animation>();
        a->play_automatically = false;
        auto low = Slide("Low", 1, "Hips/Spine", 0, WrapMode::Loop);
        low->tracks[0].values = {Vector4(3, 0, 0, 0), Vector4(3, 0, 0, 0)};
        // Copies the track out of a temporary clip, which may then go away.
        low->tracks.push_back(Slide("", 1, "Hips", 1)->tracks[0]); // a moving track beside it
        if (prepared)
            for (NodeTrack& t : low->tracks) t.Prepare();
        a->AddClip(low);
        a->AddClip(Slide("Up", 1, "Hips/Spine", -2, WrapMode::Loop))->layer = 1;
        a->Play("Low");
        return Rig{a, sp->transform};
    };
    Rig held = make(true), plain = make(false);
    for (int f = 0; f < 40; ++f) {
        for (Rig* r : {&held, &plain}) {
            // Up is blended in on frames 2, 8, 14 and so on and stopped three frames later, so the
            // low clip alternates between being alone and sharing the spine. On frame 20 the
            // outside move lands together with such a blend.
            if (f % 6 == 2) r->anim->Blend("Up", 0.5f, 0);
            if (f % 6 == 5) r->anim->Stop("Up");
            if (f == 20) r->spine->SetLocalPosition({9, 9, 9});
            r->anim->Advance(0.05f);
        }
        const Vector3 a = held.spine->LocalPosition(), b = plain.spine->LocalPosition();
        // Compares bits, not values, so even a zero of the other sign counts as a difference. The
        // assert ends the test at the first frame that differs.
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "frame " << f << ": " << a.x << " against " << b.x;
    }
}

// The pose pass keeps plain pointers to its nodes: a node that goes away, alone or with the
// subtree it heads, is written no more, and the others still are, alone or beside other clips.
TEST_F(AnimTest, ANodeThatGoesAwayIsWrittenNoMore) {
    for (bool second_layer : {false, true}) {
        SCOPED_TRACE(second_layer ? "beside a clip on another layer" : "alone");
        World w;
        GameObject* root = w.CreateObject("Rig");
        auto child = [&](const char* name, GameObject* parent) {
            GameObject* g = w.CreateObject(name);
            g->transform->SetParent(parent->transform, false);
            return g;
        };
        GameObject* hip = child("Hips", root);
        GameObject* top = child("Spine", hip);
        child("Arm", top);
        GameObject* foot = child("Leg", hip);
        Animation* a = root->AddComponent<Animation>();
        a->play_automatically = false;
        auto clip = Slide("Pose", 1, "Hips/Spine/Arm", 1, WrapMode::Loop);
        clip->tracks.push_back(Slide("", 1, "Hips/Spine", 2)->tracks[0]);
        clip->tracks.back().values = {Vector4(2, 0, 0, 0), Vector4(2, 0, 0, 0)}; // held
        clip->tracks.push_back(Slide("", 1, "Hips/Leg", 3)->tracks[0]);
        for (NodeTrack& t : clip->tracks) t.Prepare();
        a->AddClip(clip);
        a->Play("Pose");
        if (second_layer) {
            a->AddClip(Slide("Wave", 1, "Hips", 1, WrapMode::Loop))->layer = 1;
            a->Play("Wave");
        }
        // One frame before the destruction, so the pose pass has already bound the nodes that are
        // about to go.
        a->Advance(0.25f);
        // Destroying the spine takes the arm with it, which covers both a track on the head of the
        // subtree and one below it.
        w.DestroyImmediate(top); // the spine and the arm below it
        for (int i = 0; i < 3; ++i) a->Advance(0.25f);
        // Moves the leg far from any value its track can give, so a pose left over from an earlier
        // frame cannot pass the check.
        foot->transform->SetLocalPosition({-9, 0, 0});
        a->Advance(0.25f);
        // Five steps of 0.25 make 1.25 s, which loops to 0.25, and the leg track runs to 3, hence
        // 0.75.
        EXPECT_NEAR(foot->transform->LocalPosition().x, 3 * 0.25f, 1e-5f) << "still written";
    }
}

TEST_F(AnimTest, AClipTheObjectLacksDoesNothing) {
    anim->AddClip(Slide("Idle", 1, "Hips/Leg", 1, WrapMode::Loop));
    anim->Play("Idle");
    // A failed Play must not stop the layer it would have played on; Idle is checked for that at
    // the end.
    EXPECT_FALSE(anim->Play("Missing"));
    anim->CrossFade("Missing");
    anim->Blend("Missing");
    anim->Stop("Missing");
    EXPECT_FALSE(anim->IsPlaying("Missing"));
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_EQ(anim->GetState("Missing"), nullptr);
}

// Game code asks for clips by the same strings every frame and lookups remember where they
// found them: what a text finds must not depend on what it, or another text at the same
// address, found before.
TEST_F(AnimTest, ANameFindsItsClipWhateverWasAskedBefore) {
    for (const char* name : {"Walk", "Jump", "RunFast", "Aim", "Idle", "Fall"}) anim->AddClip(Slide(name, 1, "Hips/Leg"));
    // Asks GetState and IsPlaying with the same text, as both must agree on what it finds. The
    // ASSERT leaves only this lambda, so the asks after it still run.
    auto expect = [&](std::string_view asked, const char* want, const char* what) {
        AnimationState* s = anim->GetState(asked);
        if (!want) {
            EXPECT_EQ(s, nullptr) << what;
        } else {
            ASSERT_NE(s, nullptr) << what;
            EXPECT_EQ(s->Name(), want) << what;
        }
        EXPECT_EQ(anim->IsPlaying(asked), s && s->enabled) << what;
    };
    std::string text = "Walk";
    expect(text, "Walk", "first ask");
    expect(text, "Walk", "asked again");
    // Both names have four letters, so address and length stay the same and only the letters tell
    // the two asks apart.
    text[0] = 'J', text[1] = 'u', text[2] = 'm', text[3] = 'p'; // the same buffer, another clip
    expect(text, "Jump", "the same text rewritten in place");
    text[0] = 'X';
    expect(text, nullptr, "rewritten to a clip the object lacks");
    const std::string longer = "RunFast";
    expect(longer, "RunFast", "a longer name");
    // "Run" starts at the address that just found "RunFast"; only its length shows that it is
    // another name.
    expect(std::string_view(longer).substr(0, 3), nullptr, "its first letters at the same address");
    // More texts than are remembered, asked in turn, each find their own.
    const std::string names[] = {"Walk", "Jump", "RunFast", "Aim", "Idle", "Fall"};
    // Three passes, so the later ones meet whatever the earlier asks left remembered.
    for (int pass = 0; pass < 3; ++pass)
        for (const std::string& n : names) expect(n, n.c_str(), "asked in turn");
    // A removed clip is gone for the text that found it; added again, the new state answers.
    const std::string aim = "Aim";
    expect(aim, "Aim", "before removing");
    anim->RemoveClip(aim);
    expect(aim, nullptr, "after removing");
    AnimationState* again = anim->AddClip(Slide("Aim", 2, "Hips/Spine/Arm"));
    // Compares pointers: the text must find the state made just now, not the one that went with
    // the removed clip.
    EXPECT_EQ(anim->GetState(aim), again);
    anim->Play(aim);
    expect(aim, "Aim", "playing after adding it again");
}

TEST_F(AnimTest, ATrackWhoseNodeIsMissingIsSkipped) {
    anim->AddClip(Slide("Ghost", 1, "Hips/Tail"));
    anim->Play("Ghost");
    anim->Advance(0.5f);
    // The missing node costs the clip its track, not its playing state, and no other node is moved
    // in its place.
    EXPECT_TRUE(anim->IsPlaying("Ghost"));
    EXPECT_EQ(X(leg), 0);
}

TEST(NodeTrackTest, SamplesHoldAtTheEndsInterpolateBetweenAndTurnTheShortWay) {
    auto key = [](float deg) {
        Quaternion q = glm::angleAxis(glm::radians(deg), Vector3(0, 1, 0));
        return Vector4(q.x, q.y, q.z, q.w);
    };
    NodeTrack rot;
    rot.property = NodeTrack::Property::Rotation;
    rot.times = {0, 1, 2};
    // 350 degrees stored as its negated quaternion: the same turn, on the other side.
    rot.values = {key(0), key(90), -key(350 - 360)};
    // Turns the stored x, y, z, w back into a w-first Quaternion before reading the angle about y.
    auto yaw = [&](float t) {
        Vector4 v = rot.Sample(t);
        return glm::degrees(glm::eulerAngles(Quaternion(v.w, v.x, v.y, v.z)).y);
    };
    EXPECT_NEAR(yaw(-1), 0, 1e-3);
    EXPECT_NEAR(yaw(0.5f), 45, 0.5f);
    // Halfway from 90 to -10 is 40; halfway the long way, from 90 up to 350, would be 220.
    EXPECT_NEAR(yaw(1.5f), 40, 0.5f); // from 90 back to -10, not round the long way
    EXPECT_NEAR(yaw(5), -10, 1e-3);

    NodeTrack step;
    step.interpolation = NodeTrack::Interpolation::Step;
    step.times = {0, 1};
    step.values = {Vector4(1, 0, 0, 0), Vector4(3, 0, 0, 0)};
    // A step track keeps the earlier key right up to the next key time and takes the new key
    // exactly on it, as the next check shows.
    EXPECT_EQ(step.Sample(0.99f).x, 1);
    EXPECT_EQ(step.Sample(1).x, 3);
    step.interpolation = NodeTrack::Interpolation::Linear;
    EXPECT_FLOAT_EQ(step.Sample(0.25f).x, 1.5f);
    EXPECT_EQ(NodeTrack{}.Sample(1), Vector4(0)); // no keys
}

// The cursor and the constant shortcut must give the search's answer bit for bit, whatever
// order the times come in: forward play, wraps, jumps back, repeated and duplicate key times.
TEST(NodeTrackTest, TheFastSampleGivesTheSearchsValueBitForBit) {
    // Sine and cosine of 45 degrees, so (0, r, 0, r) is a 90 degree turn about y. The key after it
    // in "turning" has a negative dot product with it, so the blend there must also take the short
    // way round.
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* name;
        NodeTrack::Property property;
        NodeTrack::Interpolation interpolation;
        std::vector<float> times;
        std::vector<Vector4> values;
        // What Constant() must report once the track is prepared, so a shortcut taken or missed
        // wrongly shows even where the samples agree.
        bool constant;
    };
    const Case cases[] = {
        {"moving", NodeTrack::Property::Translation, NodeTrack::Interpolation::Linear, {0, 0.1f, 0.2f, 0.5f, 1},
         {Vector4(0), Vector4(1, 2, 3, 0), Vector4(-1, 0, 2, 0), Vector4(4, 4, 4, 0), Vector4(0, 1, 0, 0)}, false},
        {"duplicate times", NodeTrack::Property::Translation, NodeTrack::Interpolation::Linear, {0, 0.5f, 0.5f, 0.5f, 1},
         {Vector4(0), Vector4(1, 0, 0, 0), Vector4(2, 0, 0, 0), Vector4(3, 0, 0, 0), Vector4(4, 0, 0, 0)}, false},
        {"turning", NodeTrack::Property::Rotation, NodeTrack::Interpolation::Linear, {0, 0.3f, 1},
         {Vector4(0, 0, 0, 1), Vector4(0, r, 0, r), Vector4(0, -1, 0, 0)}, false},
        {"stepping", NodeTrack::Property::Scale, NodeTrack::Interpolation::Step, {0, 0.4f, 0.8f},
         {Vector4(1), Vector4(2), Vector4(3)}, false},
        // Held keys, some with a negative zero and a rotation not quite of unit length: the ends
        // give the key as stored, the middle the blend's own result.
        {"held position", NodeTrack::Property::Translation, NodeTrack::Interpolation::Linear, {0, 0.5f, 1},
         {Vector4(-0.0f, 2, 3, 0), Vector4(-0.0f, 2, 3, 0), Vector4(-0.0f, 2, 3, 0)}, true},
        {"held rotation", NodeTrack::Property::Rotation, NodeTrack::Interpolation::Linear, {0, 1},
         {Vector4(0.1f, -0.0f, 0.2f, 0.97f), Vector4(0.1f, -0.0f, 0.2f, 0.97f)}, true},
        {"held step", NodeTrack::Property::Scale, NodeTrack::Interpolation::Step, {0, 0.25f, 1},
         {Vector4(2, 2, 2, 0), Vector4(2, 2, 2, 0), Vector4(2, 2, 2, 0)}, true},
        {"one key", NodeTrack::Property::Rotation, NodeTrack::Interpolation::Linear, {0.5f},
         {Vector4(0, 0, 0, 2)}, true},
        // Equal as numbers but not as bits: no shortcut.
        {"signed zeros", NodeTrack::Property::Translation, NodeTrack::Interpolation::Linear, {0, 1},
         {Vector4(0, 1, 0, 0), Vector4(-0.0f, 1, 0, 0)}, false},
        {"values missing", NodeTrack::Property::Translation, NodeTrack::Interpolation::Linear, {0, 1},
         {Vector4(1, 0, 0, 0)}, false},
    };
    std::vector<float> times;
    // Steps of a sixtieth of a second from -0.05 to about 1.17, so sampling starts before the
    // first key and runs on past the last.
    for (int i = -3; i <= 70; ++i) times.push_back(static_cast<float>(i) / 60); // forward, past the end
    for (float t : {0.5f, 0.5f, 0.1f, 0.0f, 0.99f, 0.3f, 1.0f, 0.2f, -1.0f, 0.75f}) times.push_back(t); // jumps
    for (const Case& c : cases) {
        NodeTrack track;
        track.property = c.property;
        track.interpolation = c.interpolation;
        track.times = c.times;
        track.values = c.values;
        track.Prepare();
        EXPECT_EQ(track.Constant(), c.constant) << c.name;
        // One cursor serves the whole list of times, so each sample starts from where the previous
        // one left it. That is what puts the backward jumps and repeats to the test; a fresh
        // cursor per sample would hide them.
        uint32_t cursor = 0;
        for (float t : times) {
            const Vector4 fast = track.Sample(t, cursor);
            const Vector4 plain = track.Sample(t);
            // Compared by bits because == treats 0 and -0 as equal, which would miss a lost sign
            // in the held cases.
            EXPECT_TRUE(SameBits(fast, plain)) << c.name << " at " << t;
        }
    }
}

} // namespace
