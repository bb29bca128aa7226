// Shipped rigs and clips: the pose a clip writes on the lowest layer, where its slots are
// written as they are sampled, must match bit for bit the pose the full blend passes write when
// some other layer lies below it.
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Moves a node no shipped clip drives, on a layer below every other.
std::shared_ptr<AnimationClip> UnderClip() {
    auto c = std::make_shared<AnimationClip>();
    c->name = "Under";
    c->length = 1;
    // The test runs for 3 s and the clip lasts 1 s. Looping keeps the lowest layer occupied for
    // the whole run.
    c->wrap_mode = WrapMode::Loop;
    NodeTrack t;
    // Must equal the name of the object MakeRig creates under the root, or the track would drive
    // nothing.
    t.path = "UnderProbe";
    t.times = {0, 1};
    t.values = {Vector4(0), Vector4(1, 0, 0, 0)};
    // Called once the keys are filled in and before push_back copies the track into the clip.
    t.Prepare();
    c->tracks.push_back(t);
    return c;
}

// Parents come before their children and siblings keep their order, so two rigs from one prefab
// give lists that can be compared index by index.
void Collect(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (Transform* c : t->Children()) Collect(c, out);
}

// Both pointers stay null when the prefab cannot be instantiated, and anim also when the root has
// no Animation; the test asserts on anim before using a rig.
struct Rig {
    GameObject* root = nullptr;
    Animation* anim = nullptr;
    std::vector<Transform*> nodes; // the model's own, the probe left out
};

Rig MakeRig(World& w, const std::string& prefab, bool with_under) {
    Rig r;
    r.root = w.Instantiate(prefab);
    if (!r.root) return r;
    r.anim = r.root->GetComponent<Animation>();
    // Collected before the probe is attached, which is what keeps it out of the comparison.
    Collect(r.root->transform, r.nodes);
    // Both rigs get the probe, with or without the extra clip, so their hierarchies match.
    // GameCodeMoves picks bones by index and by the node count, and a probe on one rig alone could
    // make it move different bones.
    GameObject* probe = w.CreateObject("UnderProbe");
    probe->transform->SetParent(r.root->transform, false);
    if (r.anim && with_under) {
        AnimationState* s = r.anim->AddClip(UnderClip());
        // Far below the layers the shipped clips use, and set before the blend starts. At weight 1
        // with no fade, it takes the lowest place from the first frame.
        s->layer = -1000;
        r.anim->Blend("Under", 1, 0);
    }
    return r;
}

// What the spine bend and the movers do to a rig between some of its frames: every third node
// turned in the world, at times by the same angles as the frame before, a bone moved, and the
// body moved.
void GameCodeMoves(Animation& a, int frame) {
    std::vector<Transform*> nodes;
    Collect(a.transform, nodes);
    // Integer division holds an angle for three frames: 0 for frames 0 to 2, then 4, 8 and 12, and
    // back to 0 at frame 12.
    const float angle = 4.0f * static_cast<float>(frame / 3 % 4);
    // Bones are turned on two frames out of four, so a turned pose is also followed by frames
    // where the animation has to write over it alone. Index 0, the body, is left out.
    if (frame % 4 < 2)
        for (size_t i = 1; i < nodes.size(); i += 3) nodes[i]->TurnInWorld(angle, Vector3(0, 1, 0), -angle, Vector3(1, 0, 0));
    if (frame % 2) nodes[0]->SetPosition(Vector3(0.1f * static_cast<float>(frame), 0, 0));
    // Happens on frames 3, 10, 17 and so on, out of step with the turns above.
    if (frame % 7 == 3) nodes[nodes.size() / 2]->SetLocalPosition(Vector3(0, 0.01f * static_cast<float>(frame), 0));
}

} // namespace

TEST(AnimationContentTest, TheLowestLayerWritesThePoseTheFullPassesWrite) {
    // The zombie template names a component type that is not registered in this test, and loading
    // it logs this error.
    testing_support::ExpectLogError logged_error("template Prefabs/EnemyModel/Zombie_Normal: unknown component");
    RegisterModelTypes();
    struct Script {
        const char* prefab;
        const char* what;
        // Runs once for each rig with the same frame number, so a step must depend on its
        // arguments alone; state kept between calls would drive the two rigs apart.
        std::function<void(Animation&, int frame)> step; // called before each frame
    };
    const Script scripts[] = {
        {"Prefabs/AvatarModel/Human", "lower body alone, fading in over the rest pose",
         [](Animation& a, int f) { if (f == 0) a.Blend("Lower_body_Run02", 1, 1.5f); }},
        {"Prefabs/AvatarModel/Swat", "upper body over lower body, then a cross-fade above",
         [](Animation& a, int f) {
             if (f == 0) {
                 a.Play("LowerBody_Idle01");
                 a.Play("A_UP_Idle01");
             }
             if (f == 20) a.CrossFade("AK_UpperBody_Shooting01", 0.3f);
         }},
        {"Prefabs/AvatarModel/Cowboy", "a half-weight upper body leaves weight to the lower",
         [](Animation& a, int f) {
             if (f == 0) {
                 a.Play("Lower_body_Run02");
                 a.Blend("AK_UpperBody_Reload01", 0.5f, 0);
             }
             if (f == 30) a.Blend("AK_UpperBody_Reload01", 1, 0.5f);
         }},
        {"Prefabs/AvatarModel/Doctor", "a death held past its end",
         [](Animation& a, int f) { if (f == 0) a.Play("Death01"); }},
        {"Prefabs/EnemyModel/Zombie_Normal", "a zombie's clips in turn",
         [](Animation& a, int f) {
             // The full rig has the extra "Under" state in its list, so the index must stay below
             // the number of shipped clips for both rigs to choose the same one. Ninety frames
             // give indices 0 to 3.
             const auto& states = a.States();
             if (states.empty() || f % 25 != 0) return;
             a.CrossFade(states[static_cast<size_t>(f / 25) % states.size()]->Name(), 0.2f);
         }},
        {"Prefabs/EnemyModel/Zombie_Normal", "game code turning bones and moving the body between frames",
         [](Animation& a, int f) {
             if (f == 0 && !a.States().empty()) {
                 a.States().front()->wrap_mode = WrapMode::Loop;
                 a.Play(a.States().front()->Name());
             }
             GameCodeMoves(a, f);
         }},
        {"Prefabs/AvatarModel/Swat", "a half-weight upper body stopping and starting over a held lower body",
         [](Animation& a, int f) {
             if (f == 0) a.Play("LowerBody_Idle01");
             // On at frames 10, 40 and 70, off at 25, 55 and 85. The bones it shares with the held
             // clip thus gain and lose a second writer several times.
             if (f % 30 == 10) a.Blend("A_UP_Idle01", 0.5f, 0);
             if (f % 30 == 25) a.Stop("A_UP_Idle01");
         }},
        {"Prefabs/EnemyModel/Zombie_Normal", "a half-weight clip above stopping and starting over the same bones",
         [](Animation& a, int f) {
             if (f == 0) {
                 a.GetState("Idle01")->wrap_mode = WrapMode::Loop;
                 a.Play("Idle01");
                 // Moved to a higher layer before its first blend at frame 10, so it mixes over
                 // Idle01 on the same bones.
                 a.GetState("Attack01")->layer = 1;
                 a.GetState("Attack01")->wrap_mode = WrapMode::Loop;
             }
             if (f % 30 == 10) a.Blend("Attack01", 0.5f, 0);
             if (f % 30 == 25) a.Stop("Attack01");
         }},
        {"Prefabs/AvatarModel/Swat", "game code turning bones under two layers",
         [](Animation& a, int f) {
             if (f == 0) {
                 a.Play("LowerBody_Idle01");
                 a.Play("A_UP_Idle01");
             }
             GameCodeMoves(a, f);
         }},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(std::string(s.prefab) + ": " + s.what);
        World w;
        // The only difference between the two is the clip on layer -1000: without it the shipped
        // clips' lowest layer takes the direct write, with it they go through the full passes.
        Rig fast = MakeRig(w, s.prefab, false), full = MakeRig(w, s.prefab, true);
        ASSERT_NE(fast.anim, nullptr);
        ASSERT_EQ(fast.nodes.size(), full.nodes.size());
        for (int frame = 0; frame < 90; ++frame) {
            // Game code acts before the animation advances, so its changes are what both ways of
            // writing the pose start from.
            s.step(*fast.anim, frame);
            s.step(*full.anim, frame);
            fast.anim->Advance(1.0f / 30);
            full.anim->Advance(1.0f / 30);
            for (size_t i = 0; i < fast.nodes.size(); ++i) {
                const Transform& a = *fast.nodes[i];
                const Transform& b = *full.nodes[i];
                // Bits are compared, not values within a tolerance, so even a different rounding
                // order fails. Local values are used so that a difference shows at the bone where
                // it arises and not at all its children. The assertion stops at the first
                // mismatch, whose path and frame are the useful ones.
                ASSERT_TRUE(SameBits(a.LocalPosition(), b.LocalPosition()) &&
                            SameBits(a.LocalRotation(), b.LocalRotation()) && SameBits(a.LocalScale(), b.LocalScale()))
                    << a.Path() << " at frame " << frame;
            }
        }
    }
}
