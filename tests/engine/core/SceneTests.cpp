// Scenes and templates read from data, references inside a file, surviving objects.
#include "engine/core/Fields.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateReplay.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Carries one field for each kind of value the scene data uses: numbers, text, a vector, a colour,
// a list, and references to an object, a transform and another component.
class Holder : public Component {
    ENGINE_COMPONENT(Holder, Component)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Vector3 offset{0};
    Color tint;
    std::vector<int> steps;
    Handle<GameObject> target;
    Transform* bone = nullptr;
    Holder* peer = nullptr;
    bool target_set_at_awake = false;
    // Records whether the reference was already resolved when Awake ran. Checking it later from
    // the test could not tell the two orders apart.
    void Awake() override { target_set_at_awake = static_cast<bool>(target); }
};

// A field a template prepares once: its list skips (and logs) entries that are not integers.
class Steps : public Component {
    ENGINE_COMPONENT(Steps, Component)
public:
    std::vector<int> steps;
    // Raised only by the apply callback, so it tells a component filled from the prepared value
    // from one filled by reading the JSON.
    int applied = 0;
    // Static because the prepare callback is given no component to count on. Its value outlives a
    // World, so the test zeroes it before each run.
    static inline int prepared = 0;
};

// Points the content root at a scratch folder for one test.
class SceneTest : public ::testing::Test {
protected:
    // The content root is static state shared by the whole process. The old value is saved before
    // it is replaced, so that TearDown can put it back for other tests.
    void SetUp() override {
        saved_root_ = Paths::ContentRoot();
        root_ = testing_support::MakeTempDir("content");
        Paths::SetContentRoot(root_);
    }
    void TearDown() override { Paths::SetContentRoot(saved_root_); }
    // The relative path is appended with no separator, so root_ has to end in one. A failed
    // ASSERT_TRUE marks the test as failed but returns only from this helper, not from the test
    // body.
    void Write(const std::string& rel, const std::string& text) { ASSERT_TRUE(Files::WriteAllText(root_ + rel, text)); }

    std::string root_, saved_root_;
};

} // namespace

// These strings are the keys looked up under "fields" in the JSON, so renaming one means changing
// the test data too.
ENGINE_DEFINE_COMPONENT(Holder) {
    b.Field("count", &Holder::count);
    b.Field("speed", &Holder::speed);
    b.Field("label", &Holder::label);
    b.Field("offset", &Holder::offset);
    b.Field("tint", &Holder::tint);
    b.Field("steps", &Holder::steps);
    b.Field("target", &Holder::target);
    b.Field("bone", &Holder::bone);
    b.Field("peer", &Holder::peer);
}

ENGINE_DEFINE_COMPONENT(Steps) {
    // Takes three callbacks: one reads the JSON straight into a component, one turns the JSON into
    // a typed value once for a template, and one copies that value into a component. The first and
    // the last two must give the same result for the same data.
    b.FieldPrepared<std::vector<int>>(
        "steps",
        [](Steps& s, const nlohmann::json& j, LoadContext& ctx) {
            // Returning false makes the loader report a bad value for the field; the NotAList case
            // depends on this.
            if (!j.is_array()) return false;
            s.steps.clear();
            for (const auto& e : j) {
                // An odd entry is logged and skipped without failing the field, so [1, "x", 3]
                // still yields {1, 3}.
                if (e.is_number_integer()) s.steps.push_back(e.get<int>());
                else Log::Error(ctx.Source(), ": odd step");
            }
            return true;
        },
        [](const nlohmann::json& j, std::vector<int>& out) {
            // Counted before the checks, so an attempt that ends in refusal is counted too.
            // NotAList expects 1 just as Good does.
            ++Steps::prepared;
            if (!j.is_array()) return false;
            for (const auto& e : j) {
                // Stricter than the JSON reader on purpose of the fallback: one odd entry refuses
                // the whole value, and each copy then goes through the reader and logs its own
                // error. By then out may hold a partial list, such as {1} for OddEntry, which must
                // not be applied.
                if (!e.is_number_integer()) return false;
                out.push_back(e.get<int>());
            }
            return true;
        },
        [](Steps& s, const std::vector<int>& v) {
            // Assigns a copy. The prepared list is shared by all copies of the template, so a
            // component must own the vector it later changes.
            s.steps = v;
            ++s.applied;
        });
}

TEST_F(SceneTest, PreparedFieldsMatchTheirJsonReading) {
    testing_support::ExpectLogError logged_error("template Fx/OddEntry: odd step");
    testing_support::ExpectLogError logged_error_2("template Fx/NotAList: bad value for Steps.steps on S");
    // Here logs says whether every copy must report an error, and applies says whether the prepare
    // callback accepts the list.
    struct Case { const char* name; const char* steps; std::vector<int> expect; bool logs; bool applies; };
    const Case cases[] = {
        {"Good", "[1, 2, 3]", {1, 2, 3}, false, true},
        {"Empty", "[]", {}, false, true},
        {"OddEntry", R"([1, "x", 3])", {1, 3}, true, false},
        {"NotAList", "7", {}, true, false},
    };
    for (const Case& c : cases) {
        Write(std::string("resources/Fx/") + c.name + ".json",
              std::string(R"({"root": {"name": "S", "components": [{"type": "Steps", "fields": {"steps": )") + c.steps +
                  "}}]}}");
        // Both ways of building a copy must give the same steps and the same errors; only the
        // applied counter may differ.
        for (bool replay : {false, true}) {
            World w;
            SetTemplateReplay(w, replay);
            Steps::prepared = 0;
            for (int copy = 0; copy < 3; ++copy) {
                // Made anew for each copy, so an error logged by the first copy cannot stand in
                // for one the second or third failed to log.
                LogCapture log;
                GameObject* g = w.Instantiate(std::string("Fx/") + c.name);
                ASSERT_TRUE(g) << c.name;
                auto* s = g->GetComponent<Steps>();
                EXPECT_EQ(s->steps, c.expect) << c.name << " replay=" << replay;
                EXPECT_EQ(log.Contains("odd step") || log.Contains("bad value"), c.logs) << c.name << " replay=" << replay;
                // Copies of one template share the prepared value but never write into it.
                s->steps.push_back(99);
                // Each copy is a new component, so the count is 1 and does not grow with the
                // copies. It stays 0 when replay is off or the list was refused, since the JSON
                // reader did the work.
                EXPECT_EQ(s->applied, replay && c.applies ? 1 : 0) << c.name;
            }
            // Read once when the template is compiled, not once a copy.
            EXPECT_EQ(Steps::prepared, 1) << c.name;
        }
    }
}

TEST_F(SceneTest, LoadsObjectsFieldsAndReferences) {
    // Player refers to Spawn, which comes later in the file, so references can be resolved only
    // once all the objects exist.
    Write("scenes/One.json", R"({"objects": [
      {"name": "Player", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Holder", "fields": {
          "count": 3, "speed": 1.5, "label": "hi", "offset": [0, 1, 0], "tint": [1, 0, 0, 0.5],
          "steps": [1, 2, 3], "target": {"ref": "Spawn"}, "bone": {"ref": "Player/Bip01/Spine"},
          "peer": {"ref": "Spawn"}}}],
       "children": [{"name": "Bip01", "children": [{"name": "Spine", "position": [0, 1, 0]}]}]},
      {"name": "Spawn", "active": false, "components": [{"type": "Holder"}]}
    ]})");
    World w;
    // The name "One" stands for scenes/One.json under the content root.
    ASSERT_TRUE(w.LoadScene("One"));
    EXPECT_EQ(w.ActiveSceneName(), "One");
    GameObject* player = GameObject::Find("Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->Layer(), 8);
    auto* h = player->GetComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->offset, Vector3(0, 1, 0));
    EXPECT_EQ(h->tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(h->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(h->target_set_at_awake) << "references are set before Awake";
    ASSERT_TRUE(h->bone);
    EXPECT_EQ(h->bone->Path(), "Player/Bip01/Spine");
    // Spine is 1 up in Player's frame, which is rotated but not moved upward.
    EXPECT_NEAR(h->bone->Position().y, 3.0f, 1e-5f);
    // The reference names an object but the field is a Holder pointer, so it resolves to the
    // Holder on that object. Spawn is inactive and is still reached this way, although Find passes
    // it over.
    ASSERT_TRUE(h->peer);
    EXPECT_FALSE(h->peer->game_object->ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("Spawn"), nullptr) << "Find skips inactive objects";
    EXPECT_EQ(GameObject::Find("Player/Bip01/Spine"), h->bone->game_object);
}

TEST_F(SceneTest, SceneLoadKeepsOnlySurvivingObjects) {
    Write("scenes/A.json", R"({"objects": [{"name": "Keep"}, {"name": "Drop"}]})");
    Write("scenes/B.json", R"({"objects": [{"name": "Fresh"}]})");
    World w;
    ASSERT_TRUE(w.LoadScene("A"));
    GameObject* keep = GameObject::Find("Keep");
    GameObject* child = w.CreateObject("KeepChild");
    child->transform->SetParent(keep->transform);
    w.DontDestroyOnLoad(child); // marks its root
    // A handle can still be asked about its object after that object is destroyed, where a raw
    // pointer would dangle.
    Handle<GameObject> drop(GameObject::Find("Drop"));
    w.Tick(0.01f);
    ASSERT_TRUE(w.LoadScene("B"));
    w.Tick(0.01f);
    EXPECT_TRUE(GameObject::Find("Keep"));
    EXPECT_TRUE(GameObject::Find("Keep/KeepChild"));
    EXPECT_TRUE(GameObject::Find("Fresh"));
    EXPECT_FALSE(drop);
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
    Write("scenes/A.json", R"({"objects": [{"name": "Old"}]})");
    Write("scenes/B.json", R"({"objects": [{"name": "New"}]})");
    World w;
    ASSERT_TRUE(w.LoadScene("A"));
    bool old_seen_after_request = false;
    GameObject* driver = w.CreateObject("Driver");
    w.DontDestroyOnLoad(driver);
    int hook = w.AddFrameHook(FramePhase::AfterLateUpdate, [&] {
        // Keeps the request to one: afterwards a load is pending, and once it is carried out the
        // active scene is no longer A.
        if (w.ActiveSceneName() == "A" && !w.HasPendingSceneLoad()) {
            w.LoadScene("B");
            // Looked up right after the request, within the same hook call. Finding Old here shows
            // that LoadScene only queued the change.
            old_seen_after_request = GameObject::Find("Old") != nullptr;
        }
    });
    w.Tick(0.01f);
    // The hook holds references to locals of this test, so it is removed once its one frame has
    // run.
    w.RemoveFrameHook(hook);
    EXPECT_TRUE(old_seen_after_request);
    EXPECT_EQ(w.ActiveSceneName(), "B");
    EXPECT_FALSE(GameObject::Find("Old"));
    EXPECT_TRUE(GameObject::Find("New"));
}

TEST_F(SceneTest, TemplateCopiesResolveReferencesToThemselves) {
    // Inside a template, references start below the root and leave out its name, and "." is the
    // root itself. Scene references such as "Player/Bip01/Spine" begin with the root's name
    // instead.
    Write("resources/Enemy/Zombie.json", R"({"root": {"name": "Zombie",
      "components": [{"type": "Holder", "fields": {"bone": {"ref": "Bip01/Head"}, "target": {"ref": "."}}}],
      "children": [{"name": "Bip01", "children": [{"name": "Head"}]}]}})");
    World w;
    GameObject* a = w.Instantiate("Enemy/Zombie");
    GameObject* b = w.Instantiate("Enemy/Zombie", Vector3(5, 0, 0), Quat::Identity());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "Zombie(Clone)");
    EXPECT_EQ(b->name, "Zombie(Clone)");
    auto* ha = a->GetComponent<Holder>();
    auto* hb = b->GetComponent<Holder>();
    EXPECT_EQ(ha->bone->Root(), a->transform);
    EXPECT_EQ(hb->bone->Root(), b->transform);
    EXPECT_EQ(ha->target.Get(), a);
    EXPECT_EQ(hb->target.Get(), b);
    // Head has no offset of its own, so it sits where its root was placed. A reference that led
    // into the first copy would give 0.
    EXPECT_FLOAT_EQ(hb->bone->Position().x, 5.0f);
}

TEST_F(SceneTest, TemplateUnderAParentKeepsItsLocalPose) {
    Write("resources/Fx/Spark.json", R"({"root": {"name": "Spark", "position": [0, 1, 0]}})");
    World w;
    GameObject* parent = w.CreateObject("Gun");
    parent->transform->SetPosition(Vector3(10, 0, 0));
    // The template's position is taken as local to the parent: (10, 0, 0) plus (0, 1, 0) gives
    // (10, 1, 0).
    GameObject* s = w.Instantiate("Fx/Spark", parent->transform);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->transform->Parent(), parent->transform);
    EXPECT_EQ(s->transform->Position(), Vector3(10, 1, 0));
    // The copy wakes as a root copy does: active, its components awake.
    Write("resources/Fx/Held.json", R"({"root": {"name": "Held", "components": [{"type": "Holder"}],
      "children": [{"name": "Tip"}, {"name": "Off", "active": false}]}})");
    GameObject* held = w.Instantiate("Fx/Held", parent->transform);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->ActiveInHierarchy());
    EXPECT_TRUE(held->transform->Find("Tip")->game_object->ActiveInHierarchy());
    EXPECT_FALSE(held->transform->Find("Off")->game_object->ActiveInHierarchy());
    GameObject* off = w.CreateObject("Holster");
    off->SetActive(false);
    // The parent's state decides here: the same template that came up active under Gun is inactive
    // in the hierarchy under a switched-off parent.
    EXPECT_FALSE(w.Instantiate("Fx/Held", off->transform)->ActiveInHierarchy());
}

TEST_F(SceneTest, BadDataIsReportedAndSkipped) {
    testing_support::ExpectLogError logged_error("scene Broken is not a scene file");
    testing_support::ExpectLogError logged_error_2("scene Unknown: unknown component type");
    testing_support::ExpectLogError logged_error_3("scene BadField: bad value");
    testing_support::ExpectLogError logged_error_4("scene BadName: bad value");
    testing_support::ExpectLogError logged_error_5("scene BadKinds");
    struct Case { const char* file; const char* text; const char* log_fragment; bool loads; };
    // Only text that is not JSON stops the scene from loading. In the other cases the faulty part
    // is reported and X still appears; in BadKinds it is found although "active" was unreadable,
    // so it kept the active default.
    const Case cases[] = {
        {"scenes/Broken.json", "{not json", "not a scene file", false},
        {"scenes/Unknown.json", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})",
         "unknown component type", true},
        {"scenes/BadField.json", R"({"objects": [{"name": "X", "components": [{"type": "Holder", "fields": {"count": "three"}}]}]})",
         "bad value for Holder.count", true},
        {"scenes/BadRef.json", R"({"objects": [{"name": "X", "components": [{"type": "Holder", "fields": {"target": {"ref": "Nobody"}}}]}]})",
         "reference not found", true},
        {"scenes/BadName.json", R"({"objects": [{"name": 5}, {"name": "X"}]})", "bad value for \"name\"", true},
        {"scenes/BadKinds.json", R"({"objects": [{"name": "X", "active": "yes", "components": [{"type": 3}]}]})",
         "bad value for \"active\"", true},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        // Cuts the file path down to a scene name: dropping the 7 characters of "scenes/" and the
        // 5 of ".json" turns "scenes/Broken.json" into "Broken".
        std::string name = std::string(c.file).substr(7);
        name = name.substr(0, name.size() - 5);
        World w;
        LogCapture log;
        w.LoadScene(name);
        EXPECT_TRUE(log.Contains(c.log_fragment)) << name;
        EXPECT_EQ(GameObject::Find("X") != nullptr, c.loads) << name;
    }
}

TEST_F(SceneTest, PathsMayNotEscapeTheContentRoot) {
    testing_support::ExpectLogError logged_error("scene name refused");
    testing_support::ExpectLogError logged_error_2("template path refused: ../outside");
    // Lies beside the scenes folder, where "../outside" would lead. Because the file exists, a
    // failed load comes from the refusal and not from a missing file.
    Write("outside.json", R"({"objects": [{"name": "Escaped"}]})");
    Write("resources/Config/Table.xml", "<t/>");
    World w;
    LogCapture log;
    for (const char* bad : {"../outside", "/etc/passwd", "a/../../outside", "a//b", "a\\b", ""})
        EXPECT_FALSE(w.LoadScene(bad)) << bad;
    EXPECT_FALSE(w.Instantiate("../outside"));
    // This path would lead back to an existing file inside the root, yet it is refused: the parent
    // step itself is not allowed, wherever it ends up.
    EXPECT_FALSE(Resources::LoadText("../resources/Config/Table"));
    EXPECT_FALSE(Resources::LoadText("Config/../../outside"));
    // The plain path to the same file works, so the refusals above are due to the form of the
    // path.
    EXPECT_EQ(Resources::LoadText("Config/Table").value_or(""), "<t/>");
    EXPECT_FALSE(GameObject::Find("Escaped"));
}
