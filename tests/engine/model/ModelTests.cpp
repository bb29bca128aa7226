// Models from glTF: the avatars' node trees under the names and paths the game looks up, their
// clips with the template's wrap modes, layers, mixing roots and events, rigid skins that
// follow their bones, and files that are missing, broken or reach outside the content root.
#include "engine/anim/Animation.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Models are loaded through the engine's own entry points and then questioned the way a game
// would: by node path, clip name, component and log message. ModelTest instantiates the shipped
// avatar templates and walks the shipped clips, so it depends on the real content root.
// BadModelTest swaps that global root for a temporary folder, writes small glTF files into it and
// restores the root at the end, which lets it cover broken input and odd layouts. In both, objects
// are made in the fixture's own World and reached through Transform::Find.
const char* const kAvatars[] = {"Human", "Doctor", "Swat", "Mike", "Cowboy"};
// Ends in a slash so that paths of nodes below the neck can be appended directly.
const std::string kArm = "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/";

// Stands in for a game component that clip events call. It writes down the name of each call in
// order, so a test can see missing, extra and repeated events alike.
class Receiver : public Component {
    ENGINE_COMPONENT(Receiver, Component)
public:
    std::vector<std::string> got;
    void OnAttack() { got.push_back("OnAttack"); }
    void OnGrenadeThrow() { got.push_back("OnGrenadeThrow"); }
};

} // namespace

// Events find their method by these strings, so they must match the names carried by the clips; a
// test that expects OnAttack gets nothing if the binding is gone.
ENGINE_DEFINE_COMPONENT(Receiver) {
    b.Method("OnAttack", &Receiver::OnAttack);
    b.Method("OnGrenadeThrow", &Receiver::OnGrenadeThrow);
}

namespace {

class ModelTest : public ::testing::Test {
protected:
    // Templates name their components by type, so the model types are registered before a test
    // instantiates one.
    void SetUp() override { RegisterModelTypes(); }
    GameObject* Avatar(const std::string& name) { return world.Instantiate("Prefabs/AvatarModel/" + name); }
    World world;
};

TEST_F(ModelTest, EveryAvatarHasTheBonesPartsAndLayerThePlayerLooksUp) {
    const std::vector<std::string> bones = {
        "Bip01/Spine_00/Bip01 Spine", kArm + "Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 Prop1",
        kArm + "Bip01 L Clavicle/Bip01 L UpperArm/Bip01 L Forearm/Bip01 Prop2",
        kArm + "Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 R Hand", kArm + "Head_0/Bip01 Head"};
    // The parts differ from avatar to avatar, while the bones above are common to all. An entry
    // may be a full path, like the cowboy's hat below the head bone.
    const std::map<std::string, std::vector<std::string>> parts = {
        {"Human", {"Avatar_Joe_H_Body", "Avatar_Joe_H_Head", "Avatar_Joe_H_Neck", "Avatar_Joe_H_C_01", "xuanfengzhan"}},
        {"Doctor", {"Avatar_Doctor_H_Body", "Avatar_Doctor_H_Head", "Avatar_Doctor_H_Neck", "Avatar_Doctor_H_01"}},
        {"Swat", {"Avatar_Swat_H_01_Body", "Avatar_Swat_H_01_Head", "Avatar_Swat_H_01_Neck", "Avatar_Swat_H_01"}},
        {"Mike", {"Avatar_Mike_H_Body", "Avatar_Mike_H_Head", "Avatar_Mike_H_Neck", "Avatar_Mike_H_01"}},
        {"Cowboy", {"Avatar_Cowboy_H_Body", "Avatar_Cowboy_H_Head", "Avatar_Cowboy_H_Neck", "Avatar_Cowboy_H_02",
                    kArm + "Head_0/Bip01 Head/Cowboy01_Low/Cowboy_01_High"}},
    };
    for (const char* name : kAvatars) {
        SCOPED_TRACE(name);
        GameObject* a = Avatar(name);
        ASSERT_NE(a, nullptr);
        // Instantiate marks its copies with this suffix, so code that looks at an avatar's name
        // sees it too.
        EXPECT_EQ(a->name, std::string(name) + "(Clone)");
        for (const std::string& path : bones) {
            Transform* t = a->transform->Find(path);
            ASSERT_NE(t, nullptr) << path;
            // Checked on nodes deep in the tree, because the layer has to reach what the model
            // built and not just the object at the top.
            EXPECT_EQ(t->game_object->Layer(), 9) << path;
        }
        for (const std::string& part : parts.at(name)) {
            Transform* t = a->transform->Find(part);
            ASSERT_NE(t, nullptr) << part;
            // This one has to exist as a node, but it is not required to carry a renderer.
            if (part != "xuanfengzhan") {
                EXPECT_NE(t->game_object->GetComponent<Renderer>(), nullptr) << part;
            }
        }
        // Right is +x, forward +z, as in the description: the mirror on loading undid the file's.
        EXPECT_NEAR(a->transform->Find("Bip01/Bip01 Pelvis/Bip01 R Thigh")->Position().x, 0.1f, 1e-6);
    }
}

// Every track of every shipped clip, sampled the fast way (key cursor, held tracks answered
// without their keys) as a clip plays, loops and jumps, against the plain key search.
TEST_F(ModelTest, FastSamplingOfEveryShippedClipMatchesTheKeySearch) {
    namespace fs = std::filesystem;
    int clips = 0, held = 0;
    const fs::path resources = fs::path(Paths::ContentRoot()) / "resources";
    for (const auto& entry : fs::recursive_directory_iterator(resources / "Models")) {
        if (entry.path().extension() != ".gltf") continue;
        std::string path = fs::relative(entry.path(), resources).replace_extension().generic_string();
        auto asset = ModelAsset::Load(path);
        ASSERT_NE(asset, nullptr) << path;
        for (const auto& clip : asset->clips) {
            ++clips;
            std::vector<float> times;
            // Steps of a thirtieth of a second run over twice the clip and are wrapped into it.
            // For a clip of 1 second, 1.05 becomes 0.05, so the cursor has to find its way back.
            // Negative starts are raised to 0, and the small floor on the length keeps fmod from
            // dividing by zero, which would give NaN.
            for (float t = -0.05f; t < 2 * clip->length + 0.1f; t += 1.0f / 30) // two passes, forward
                times.push_back(std::fmod(std::max(t, 0.0f), std::max(clip->length, 1e-3f)));
            // Fractions of the length that go back, forward, stay put and land exactly on the
            // start and the end, so a cursor left at any key is tested against a sudden move.
            for (float f : {0.9f, 0.1f, 0.5f, 0.5f, 0.0f, 1.0f, 0.3f}) times.push_back(f * clip->length); // jumps
            for (const NodeTrack& track : clip->tracks) {
                // Works out from the raw keys what Constant should answer. A track without keys
                // counts as not constant, and a single differing bit in any value is enough to say
                // no.
                bool one_value = !track.times.empty();
                for (const Vector4& v : track.values) one_value = one_value && std::memcmp(&v, &track.values[0], sizeof v) == 0;
                EXPECT_EQ(track.Constant(), one_value) << path << " " << clip->name << " " << track.path;
                held += track.Constant();
                // One cursor serves all the times of a track, since what is tested is the position
                // it carries from one call to the next. The overload without a cursor gives the
                // answer to compare with.
                uint32_t cursor = 0;
                for (float t : times) {
                    const Vector4 fast = track.Sample(t, cursor), plain = track.Sample(t);
                    // Compared as bytes, so even a zero of the other sign counts as a difference.
                    ASSERT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0)
                        << path << " " << clip->name << " " << track.path << " at " << t;
                }
            }
        }
    }
    EXPECT_GT(clips, 300);
    // Without one held track the shortcut for them would never have been exercised, and the test
    // would pass without proving it.
    EXPECT_GT(held, 0);
}

TEST_F(ModelTest, ClipsTheStatesWaitOnExistOnEveryAvatarWithTheirTemplateSetup) {
    struct Case { const char* clip; WrapMode wrap; int layer; bool upper_only; };
    // The layer decides which clips can run side by side: in this table the leg clips sit on -1
    // and every upper-body clip on 0. The last column says whether the clip must leave the thigh
    // alone.
    const Case cases[] = {
        {"LowerBody_Idle01", WrapMode::Loop, -1, false},  {"Lower_body_Run02", WrapMode::Loop, -1, false},
        {"AK_UpperBody_Reload01", WrapMode::Once, 0, true}, {"AK_UpperBody_Shooting01", WrapMode::Once, 0, true},
        {"Death01", WrapMode::ClampForever, 0, false},     {"Electric_saw_OT01", WrapMode::Once, 0, false},
        {"Shield_UpperBody_BreakRun01", WrapMode::Once, 0, true}, {"A_UP_Idle01", WrapMode::Loop, 0, true},
        {"44 Magnum_Upperbody_Shooting01", WrapMode::Once, 0, true}, {"Mines_LowerBody_Attack01", WrapMode::Once, -1, false},
    };
    for (const char* name : kAvatars) {
        GameObject* a = Avatar(name);
        auto* anim = a->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr) << name;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.clip);
            AnimationState* s = anim->GetState(c.clip);
            ASSERT_NE(s, nullptr);
            EXPECT_GT(s->Length(), 0);
            EXPECT_EQ(s->wrap_mode, c.wrap);
            EXPECT_EQ(s->layer, c.layer);
            // An upper-body clip leaves the legs to the movement clip.
            anim->Stop();
            Transform* thigh = a->transform->Find("Bip01/Bip01 Pelvis/Bip01 L Thigh");
            // Turns the thigh by 1 radian, a pose set by hand, so that any clip that drives this
            // bone shows by moving it away.
            thigh->SetLocalRotation(glm::angleAxis(1.0f, Vector3(0, 0, 1)));
            // Read back after the setter, so the comparison below does not depend on how the
            // rotation is stored.
            Quaternion before = thigh->LocalRotation();
            anim->Play(c.clip);
            // Half the length puts a clip that plays once safely in its middle, where it is still
            // applied to the bones.
            anim->Advance(s->Length() * 0.5f);
            // Checks both directions: an upper-body clip must leave the rotation exactly as it
            // was, and a clip that includes the legs must change it.
            EXPECT_EQ(thigh->LocalRotation() == before, c.upper_only);
        }
    }
    const std::map<std::string, const char*> skills = {{"Human", "Electric_saw_Skill01"},
                                                       {"Doctor", "UpperBody_Avatar_Doctor_Skill01"},
                                                       {"Swat", "UpperBody_Avatar_Swat_Skill01"},
                                                       {"Mike", "Avatar_Mike_Skill01"},
                                                       {"Cowboy", "Avatar_Cowboy_Skill01"}};
    for (auto& [avatar, clip] : skills) {
        // The bounds are in seconds, the unit in which Advance moves a clip on.
        float len = Avatar(avatar)->GetComponent<Animation>()->GetState(clip)->Length();
        EXPECT_TRUE(len >= 1 && len <= 2) << avatar << " " << clip << " lasts " << len;
    }
}

TEST_F(ModelTest, ClipEventsReachTheAvatarsComponents) {
    // The wanted list is exact. An empty one means that the clip must not call anything.
    struct Case { const char* avatar; const char* clip; std::vector<std::string> want; };
    const Case cases[] = {
        {"Human", "W1200_UpperBody_Shooting01", {"OnAttack"}},
        {"Human", "Electric_saw_UpperBody_Attack02", {"OnAttack"}},
        {"Swat", "UpperBody_Avatar_Swat_Skill01", {"OnGrenadeThrow"}},
        {"Human", "AK_UpperBody_Idle01", {}},
        {"Human", "AK_LowerBody_Shooting01", {}}, // the legs' copy of a shot must not hit twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        GameObject* a = Avatar(c.avatar);
        // Added to the same object that holds the Animation, which is where the events are
        // delivered.
        auto* r = a->AddComponent<Receiver>();
        auto* anim = a->GetComponent<Animation>();
        anim->Play(c.clip);
        // Sixty steps of a thirtieth make 2 seconds, taken in frame-sized pieces so that an event
        // lying between two steps must still be caught, and caught once.
        for (int i = 0; i < 60; ++i) anim->Advance(1.0f / 30);
        EXPECT_EQ(r->got, c.want);
    }
}

TEST_F(ModelTest, CapAndEffectClipsPlayOnTheirOwnNodes) {
    GameObject* cowboy = Avatar("Cowboy");
    Transform* cap = cowboy->transform->Find(kArm + "Head_0/Bip01 Head/Cowboy01_Low");
    ASSERT_NE(cap, nullptr);
    auto* cap_anim = cap->game_object->GetComponent<Animation>();
    ASSERT_NE(cap_anim, nullptr);
    // Clips made for the cap belong to the cap's own Animation. The avatar's must not know them,
    // or playing one by name on the body would look for nodes it was not made for.
    for (const char* clip : {"Run01", "RPG_Shooting01", "RPG_Reload01", "Magnum_Shooting01"}) {
        EXPECT_NE(cap_anim->GetState(clip), nullptr) << clip;
        EXPECT_EQ(cowboy->GetComponent<Animation>()->GetState(clip), nullptr) << clip;
    }
    // Copied before the clip plays, since afterwards the node no longer shows its resting place.
    const Vector3 rest = cap->LocalPosition();
    cap_anim->Play("Run01");
    cap_anim->Advance(0.2f);
    EXPECT_GT(cap->LocalPosition().y, rest.y);
    EXPECT_NE(cowboy->transform->Find("chaisaw_view")->GetComponent<Animation>()->GetState("OT_Saw_Camera00"), nullptr);
    EXPECT_NE(cowboy->transform->Find("eff_base_ball")->GetComponent<Animation>()->GetState("klight_C"), nullptr);
}

TEST_F(ModelTest, RigidSkinFollowsItsBones) {
    GameObject* a = Avatar("Mike");
    auto* body = a->transform->Find("Avatar_Mike_H_Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    // The drawn mesh is only brought up to date by this call, so it comes before each measurement.
    body->UpdateSkin();
    const Mesh* mesh = body->DrawnMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->IsValid());
    // Reads the mesh again at every call. The pointer is fetched once, so the test also relies on
    // UpdateSkin deforming that same mesh in place.
    auto lowest = [&] {
        float y = 1e9f;
        for (const Vector3& v : mesh->Vertices()) y = std::min(y, v.y);
        return y;
    };
    EXPECT_NEAR(lowest(), 0.0f, 0.05f); // feet on the ground
    // The bone is placed at a height of 2 and the feet are expected at 1, since the bone rests
    // about 1 above the ground. The skin is rigid, so every vertex rises by the same amount.
    a->transform->Find("Bip01")->SetLocalPosition({0, 2, 0});
    body->UpdateSkin();
    EXPECT_NEAR(lowest(), 1.0f, 0.05f);
}

// Copies point into the asset for what they never change; each still deforms its own mesh.
TEST_F(ModelTest, CopiesShareTheirModelsSkinDataAndSkinApart) {
    GameObject* a = Avatar("Mike");
    GameObject* b = Avatar("Mike");
    auto* ra = a->transform->Find("Avatar_Mike_H_Body")->GetComponent<SkinnedMeshRenderer>();
    auto* rb = b->transform->Find("Avatar_Mike_H_Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(ra && rb);
    ASSERT_FALSE(ra->joints.empty());
    // Equal addresses, not just equal contents: each renderer looks into one shared block, and a
    // second copy of an avatar adds no skin data.
    EXPECT_EQ(ra->joints.data(), rb->joints.data());
    EXPECT_EQ(ra->weights.data(), rb->weights.data());
    EXPECT_EQ(ra->inverse_bind.data(), rb->inverse_bind.data());
    // There is one joints entry for each vertex, and below one inverse bind matrix for each bone.
    // Skinning indexes by both, so the counts must agree.
    EXPECT_EQ(ra->joints.size(), static_cast<size_t>(ra->shared_mesh->VertexCount()));
    EXPECT_EQ(ra->inverse_bind.size(), ra->bones.size());
    // Only the first avatar moves, and it is skinned first. Were the drawn mesh shared, the second
    // update would put the feet back to 0 and the check for 1 would fail.
    a->transform->Find("Bip01")->SetLocalPosition({0, 2, 0});
    ra->UpdateSkin();
    rb->UpdateSkin();
    auto lowest = [](const Mesh* m) {
        float y = 1e9f;
        for (const Vector3& v : m->Vertices()) y = std::min(y, v.y);
        return y;
    };
    EXPECT_NEAR(lowest(ra->DrawnMesh()), 1.0f, 0.05f); // raised
    EXPECT_NEAR(lowest(rb->DrawnMesh()), 0.0f, 0.05f); // still on the ground
}

// Works in an empty content root, so the only models there are those a test writes. No shaders are
// copied in, which is why tests with meshes expect the message about the missing shader list.
class BadModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterModelTypes();
        root = testing_support::MakeTempDir("models");
        old_root = Paths::ContentRoot();
        Paths::SetContentRoot(root);
        // Lies two folders above the models, exactly where ../../secret.bin leads, and is as long
        // as the glTF files claim. Only the check on the path can keep it from being read.
        Files::WriteAllText(root + "secret.bin", std::string(64, 'x'));
        std::filesystem::create_directories(root + "resources/Models");
    }
    // The root is global, so it must go back to the old value before another test looks for
    // shipped content.
    void TearDown() override { Paths::SetContentRoot(old_root); }
    // Takes a name inside resources/Models; SetUp creates that folder before any test calls this.
    void Write(const std::string& name, const std::string& text) { Files::WriteAllText(root + "resources/Models/" + name, text); }
    std::string root, old_root;
    World world;
};

TEST_F(BadModelTest, MissingBrokenAndEscapingModelsAreLoggedAndNotLoaded) {
    testing_support::ExpectLogError logged_error("no model at Models/Missing");
    testing_support::ExpectLogError logged_error_2("model path refused");
    testing_support::ExpectLogError logged_error_3("model Models/Broken is not readable");
    testing_support::ExpectLogError logged_error_4("model Models/Escape");
    testing_support::ExpectLogError logged_error_5("refused to read /etc/passwd");
    testing_support::ExpectLogError logged_error_6("node A has a bad child");
    Write("Broken.gltf", "{ not json");
    Write("Escape.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "../../secret.bin", "byteLength": 64}]})");
    Write("EscapeImage.gltf", R"({"asset": {"version": "2.0"}, "images": [{"uri": "../../secret.bin"}]})");
    Write("Absolute.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "/etc/passwd", "byteLength": 64}]})");
    // Node 0 names itself as its child. Followed blindly, that would be a tree without an end.
    Write("BadChild.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"name": "A", "children": [0]}]})");
    struct Case { const char* path; const char* message; };
    // Two separate guards are covered. A bad name given to Load is refused as a model path, while
    // a good name whose file points outside is refused when its buffer or image is about to be
    // read.
    const Case cases[] = {
        {"Models/Missing", "no model at Models/Missing"},
        {"../secret", "model path refused"},
        {"/etc/passwd", "model path refused"},
        {"Models/Broken", "not readable"},
        {"Models/Escape", "refused to read ../../secret.bin outside the model's folder"},
        {"Models/EscapeImage", "refused to read ../../secret.bin outside the model's folder"},
        {"Models/Absolute", "refused to read /etc/passwd outside the model's folder"},
        {"Models/BadChild", "bad child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so that a message from an earlier one cannot satisfy this
        // one.
        LogCapture log;
        GameObject* g = world.CreateObject("Holder");
        auto* m = g->AddComponent<Model>();
        EXPECT_FALSE(m->Load(c.path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << (log.Lines().empty() ? "" : log.Lines().back().text);
        // A failed load must leave the object as it was, with no half-built nodes below it.
        EXPECT_EQ(g->transform->ChildCount(), 0);
    }
}

TEST_F(BadModelTest, AModelWithoutClipsOrMeshesStillGivesItsNodes) {
    testing_support::ExpectLogError logged_error("model Models/Empty: Gun already holds Models/Empty");
    // Only nodes, without meshes, clips or buffers: such a model still serves to mark positions.
    Write("Empty.gltf", R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "fire_ori", "translation": [1, 2, 3], "children": [1]}, {"name": "bullet_eff_ori"}]})");
    GameObject* g = world.CreateObject("Gun");
    auto* m = g->AddComponent<Model>();
    ASSERT_TRUE(m->Load("Models/Empty"));
    Transform* fire = g->transform->Find("fire_ori");
    ASSERT_NE(fire, nullptr);
    // The file's x of 1 arrives as -1 because loading mirrors that axis; y and z stay as written.
    EXPECT_EQ(fire->LocalPosition(), Vector3(-1, 2, 3));
    EXPECT_NE(g->transform->Find("fire_ori/bullet_eff_ori"), nullptr);
    // With no clips in the file there is nothing to play, so no Animation is added.
    EXPECT_EQ(g->GetComponent<Animation>(), nullptr);
    EXPECT_FALSE(m->Load("Models/Empty")); // one model per object
}

TEST_F(BadModelTest, AModelIsReadOnceForItsSceneAndLetGoByANextSceneThatDoesNotUseIt) {
    Write("Kept.gltf", R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "fire_ori"}]})");
    std::filesystem::create_directories(root + "scenes");
    Files::WriteAllText(root + "scenes/Bare.json", R"({"objects": []})");
    // A weak pointer, so that the test can watch the asset's life without prolonging it.
    std::weak_ptr<const ModelAsset> first;
    // An effect made and destroyed twice: the second copy gets the asset the first one read.
    for (int i = 0; i < 2; ++i) {
        GameObject* g = world.CreateObject("Effect");
        auto* m = g->AddComponent<Model>();
        ASSERT_TRUE(m->Load("Models/Kept"));
        if (i == 0) first = m->Asset();
        else EXPECT_EQ(m->Asset(), first.lock()) << "read again once its only user was gone";
        world.DestroyImmediate(g);
    }
    // The last object using the asset is gone, so something beyond the components still holds it.
    // That is what spares an effect shown again and again a new read each time.
    EXPECT_FALSE(first.expired());
    // The scene has no objects, so it uses no model, and loading it is the moment at which unused
    // assets are let go.
    ASSERT_TRUE(world.LoadScene("Bare"));
    EXPECT_TRUE(first.expired()) << "kept past a scene that does not use it";
}

// A template gives a node its model built a layer and components of its own; a path the model
// lacks is logged and the rest of the template still loads.
TEST_F(BadModelTest, ATemplateAddsComponentsToTheNodesItsModelBuilt) {
    testing_support::ExpectLogError logged_error("template Gun: no node");
    Write("Empty.gltf", R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "fire_ori", "children": [1]}, {"name": "bullet_eff_ori"}]})");
    // Entries under nodes address what the model built, by path from the root object, while
    // children are objects the template adds itself. The root has layer 12 and one deep node asks
    // for 3, so the two can be told apart.
    Files::WriteAllText(root + "resources/Gun.json", R"({"root": {"name": "Gun", "layer": 12, "components": [
        {"type": "Model", "fields": {"path": "Models/Empty"}}],
        "nodes": [{"path": "fire_ori/bullet_eff_ori", "layer": 3, "components": [{"type": "Animation", "fields": {"clip": "Flash"}}]},
                  {"path": "no_such_node", "components": [{"type": "Animation"}]}],
        "children": [{"name": "Sight"}]}})");
    LogCapture log;
    GameObject* g = world.Instantiate("Gun");
    ASSERT_NE(g, nullptr);
    Transform* eff = g->transform->Find("fire_ori/bullet_eff_ori");
    ASSERT_NE(eff, nullptr);
    EXPECT_EQ(eff->game_object->Layer(), 3);
    // This node has no entry of its own in the template and therefore takes the root's layer.
    EXPECT_EQ(g->transform->Find("fire_ori")->game_object->Layer(), 12);
    auto* anim = eff->game_object->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    // The component keeps the clip's name from the template even though the model has no clip
    // called that.
    EXPECT_EQ(anim->clip, "Flash");
    EXPECT_TRUE(anim->IsActiveAndEnabled());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no node \"no_such_node\""));
    // The bad path above must cost only its own entry; the template's child is still made.
    EXPECT_NE(g->transform->Find("Sight"), nullptr);
}

// A buffer is bytes: one whose first three happen to read as a text byte-order mark keeps them.
TEST_F(BadModelTest, ABufferStartingWithTextMarkBytesIsReadWhole) {
    testing_support::ExpectLogError logged_error("no shader list at");
    std::string bin;
    auto put = [&bin](const auto& v) { bin.append(reinterpret_cast<const char*>(&v), sizeof v); };
    const uint32_t marked = 0x3FBFBBEFu; // little-endian bytes EF BB BF 3F: about 1.498
    float first = 0;
    // The bits are copied and not converted: assigning the integer would give a float of about a
    // thousand million instead of 1.498.
    std::memcpy(&first, &marked, sizeof first);
    // Nine floats of four bytes make the 36 bytes that the glTF declares, three corners of a
    // triangle. A reader that dropped the first three bytes would have only 33 left and every
    // number shifted.
    for (float f : {first, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) put(f);
    // Confirms that this machine stores the low byte first; otherwise the file would not start
    // with the mark and the test would prove nothing.
    ASSERT_EQ(static_cast<unsigned char>(bin[0]), 0xEF);
    Files::WriteAllText(root + "resources/Models/Marked.bin", bin);
    Write("Marked.gltf", R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Tri", "mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "buffers": [{"uri": "Marked.bin", "byteLength": 36}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1.5, 1, 0]}]})");
    // Goes straight to the glTF reader, so the test needs no object to hold the model.
    auto asset = ModelAsset::ReadFile(root + "resources/Models/Marked.gltf", "Models/Marked");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->meshes.size(), 1u);
    const Mesh& mesh = *asset->meshes[0].at(0).mesh;
    ASSERT_EQ(mesh.Vertices().size(), 3u);
    EXPECT_EQ(std::fabs(mesh.Vertices()[0].x), first); // mirrored into our axes, same size
    // The second corner was written with x = 1, so its exact -1 shows that the numbers after the
    // marked one are in place too.
    EXPECT_EQ(mesh.Vertices()[1].x, -1.0f);
}

TEST_F(BadModelTest, AMergedRootIsTheObjectItself) {
    testing_support::ExpectLogError logged_error("no shader list at");
    testing_support::ExpectLogError logged_error_2("model Models/TwoRoots: merge_root needs one root node, the f");
    // One triangle on the root, a muzzle below it, and a clip that moves the muzzle.
    std::string bin;
    auto put = [&bin](const auto& v) { bin.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) put(f); // 36 bytes of positions
    // Three indices need 6 bytes; the fourth value pads them to 8, so that the floats after them
    // start at 44, a multiple of their size. The blocks of 36, 8, 8 and 24 bytes add up to the
    // declared 76.
    for (uint16_t i : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(0)}) put(i); // 8 bytes, padded
    for (float f : {0.f, 1.f}) put(f);                                             // clip times
    for (float f : {0.f, 0.f, 1.f, 0.f, 0.f, 3.f}) put(f);                         // muzzle z 1 -> 3
    Files::WriteAllText(root + "resources/Models/Gun.bin", bin);
    // The root's translation of 5, 5, 5 is a marker: it would show at once in the object's
    // position if the node's pose were applied.
    const std::string gltf = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "GunRoot", "mesh": 0, "translation": [5, 5, 5], "children": [1]},
                  {"name": "fire_ori", "translation": [0, 0, 1]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "buffers": [{"uri": "Gun.bin", "byteLength": 76}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6},
                        {"buffer": 0, "byteOffset": 44, "byteLength": 8}, {"buffer": 0, "byteOffset": 52, "byteLength": 24}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
                      {"bufferView": 2, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
                      {"bufferView": 3, "componentType": 5126, "count": 2, "type": "VEC3"}],
        "animations": [{"name": "Slide", "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}],
                        "samplers": [{"input": 2, "output": 3}]}]})";
    Write("Gun.gltf", gltf);
    Write("TwoRoots.gltf", R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1]}],
        "nodes": [{"name": "A"}, {"name": "B"}]})");

    LogCapture log;
    GameObject* g = world.CreateObject("Gun");
    g->transform->SetPosition({0, 1, 0});
    auto* m = g->AddComponent<Model>();
    // Has to be set before Load, which decides then whether the root node becomes a child or the
    // object itself.
    m->merge_root = true;
    ASSERT_TRUE(m->Load("Models/Gun"));
    // Asked before the second model is loaded, because the same capture goes on to collect that
    // model's merge_root error.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "merge_root"));
    EXPECT_NE(g->GetComponent<MeshRenderer>(), nullptr); // the root's mesh is drawn by the object
    EXPECT_EQ(g->transform->Position(), Vector3(0, 1, 0)); // and the node's pose is not used
    // The muzzle hangs directly below the object, with no GunRoot in between, so paths start at
    // fire_ori.
    ASSERT_EQ(g->transform->ChildCount(), 1);
    Transform* fire = g->transform->Find("fire_ori");
    ASSERT_NE(fire, nullptr);
    auto* anim = g->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    anim->Play("Slide");
    // Five ticks of 0.1 bring the clip to 0.5 seconds. Between z = 1 at 0 and z = 3 at 1 that is 1
    // + 0.5 * 2 = 2, with a small tolerance for the summed steps.
    for (int i = 0; i < 5; ++i) world.Tick(0.1f);
    EXPECT_NEAR(fire->LocalPosition().z, 2, 1e-3);

    // Two roots cannot be one object: logged, and loaded below the object as usual.
    GameObject* h = world.CreateObject("Holder");
    auto* two = h->AddComponent<Model>();
    two->merge_root = true;
    // Load still reports success: the request to merge is dropped, not the model.
    EXPECT_TRUE(two->Load("Models/TwoRoots"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "merge_root needs one root node"));
    EXPECT_NE(h->transform->Find("A"), nullptr);
    EXPECT_NE(h->transform->Find("B"), nullptr);
}

} // namespace
