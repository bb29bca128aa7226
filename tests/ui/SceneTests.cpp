// A UI root, its controls and both handlers read from a scene file, then a touch from the
// platform all the way to the game's handler method.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/UiTypes.h"
#include "ui/ZUIButton.h"
#include "ui/ZUIEventRect.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshCircle.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIPolygon.h"
#include "ui/ZUIScrollList.h"
#include "ui/ZUIScroller.h"

#include <filesystem>

using namespace ui_test;

namespace {

// Stores the events it receives so a test can read them back. Scenes refer to it by type name and
// to its method by a string, so both must match the registration further down.
class MapScreen : public engine::Component {
    ENGINE_COMPONENT(MapScreen, engine::Component)
public:
    std::vector<ZUIEvent> calls;
    void OnMission(const ZUIEvent& e) { calls.push_back(e); }
};

// The Mission control refers to "Map", which is listed after it, so references have to be resolved
// once the objects exist and not while they are being read in order.
const char* kScene = R"({"objects": [
  {"name": "UIRoot",
   "components": [{"type": "ZUI", "fields": {"layer": 10, "depth": 2, "textureXml": "UI/Atlas/UIBase"}}],
   "children": [
     {"name": "ZUIControls", "components": [{"type": "ZUIControlManager"}],
      "children": [
        {"name": "Mission", "position": [100, 50, 0],
         "components": [{"type": "ZUIEventRect", "fields": {
           "size": [80, 40], "invokeOnEvent": true, "invokeObject": {"ref": "Map"},
           "componentName": "MapScreen", "invokeFunctionName": "OnMission"}}]}]}]},
  {"name": "Map", "components": [{"type": "MapScreen"}]},
  {"name": "EventHandler", "components": [{"type": "ZUIEventHandler", "fields": {"targets": [{"ref": "UIRoot"}]}}]},
  {"name": "InputHandler",
   "components": [{"type": "ZUIInputHandler", "fields": {"handles": [{"zui": {"ref": "UIRoot"}, "priority": 3}]}}]}
]})";

class SceneFile : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The type names in a scene can be turned into components only once they are registered,
        // so this comes before a test loads one.
        RegisterUiTypes();
        // A content root of its own for the scene, sharing the real resources and shaders.
        std::string root = testing_support::MakeTempDir("content");
        // The paths are joined without a separator, so the temporary directory's name has to end
        // in one.
        std::filesystem::create_directories(root + "scenes");
        std::filesystem::create_directory_symlink(std::string(GAME_ASSETS_DIR) + "/resources", root + "resources");
        std::filesystem::create_directory_symlink(std::string(GAME_ASSETS_DIR) + "/shaders", root + "shaders");
        ASSERT_TRUE(engine::Files::WriteAllText(root + "scenes/UiScene.json", kScene));
        // The content root is switched last, when the directory already holds the scene and the
        // links to the real resources.
        engine::Paths::SetContentRoot(root);
    }
    void TearDown() override {
        // The content root is static and outlives the fixture. Without this, later tests would go
        // on looking for their files in this test's temporary directory.
        engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
        UiTest::TearDown();
    }
};

} // namespace

// Binds the string "OnMission" to the method, which is how a control finds it from its
// invokeFunctionName. Renaming one side alone breaks the call.
ENGINE_DEFINE_COMPONENT(MapScreen) { b.Method("OnMission", &MapScreen::OnMission); }

TEST_F(SceneFile, ATouchReachesTheHandlerNamedInTheScene) {
    // Nothing below is built in code: the root, the control, both handlers and the links between
    // them have to come out of the loaded file.
    ASSERT_TRUE(world.LoadScene("UiScene"));
    engine::GameObject* ui = engine::GameObject::Find("UIRoot");
    ASSERT_NE(ui, nullptr);
    ZUI* root = ui->GetComponent<ZUI>();
    EXPECT_EQ(root->layer, 10);
    engine::Camera* cam = root->Camera()->GetComponent<engine::Camera>();
    // The camera draws the root's own layer and no other: bit 10 alone, 1024.
    EXPECT_EQ(cam->culling_mask, 1 << 10);
    EXPECT_EQ(cam->depth, 2);
    // The scene gives Mission no layer of its own; it takes the root's value through two levels of
    // children.
    EXPECT_EQ(engine::GameObject::Find("UIRoot/ZUIControls/Mission")->Layer(), 10);
    // The atlas named by textureXml is already readable here, before the first tick.
    EXPECT_NE(root->GetTextureInfo("panel"), nullptr);

    // (100, 50) in units is pixel (680, 420) on 960 x 640.
    engine::Input::SetTouches({{5, {680, 420}, {0, 0}, engine::TouchPhase::Began}});
    world.Tick(1.0f / 60);
    // The touch keeps id 5, so the control takes this as a continuation of the same press. The new
    // point, 10 units to the right of the centre, is still inside the 80-unit width.
    engine::Input::SetTouches({{5, {700, 420}, {0, 0}, engine::TouchPhase::Moved}});
    world.Tick(1.0f / 60);
    auto& calls = engine::GameObject::Find("Map")->GetComponent<MapScreen>()->calls;
    // Stops the test here if an event is lost, since the lines below index the list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].eventType, ZUIEventRect::CommandBegin);
    EXPECT_EQ(calls[1].eventType, ZUIEventRect::CommandMove);
    EXPECT_NEAR(calls[1].wparam, 10, 1e-3); // 20 pixels are 10 units
}

TEST_F(SceneFile, BadInputHandlesAreLoggedAndTheSceneStillLoads) {
    testing_support::ExpectLogError logged_error("scene BadHandles: bad value for ZUIInputHandler.handles on I");
    // Each entry breaks one rule of the field: a string as priority, a number in place of a
    // boolean, a fractional priority, and a bare name where an object is expected.
    const char* cases[] = {
        R"([{"zui": {"ref": "UIRoot"}, "priority": "high"}])",
        R"([{"zui": {"ref": "UIRoot"}, "penetrate": 1}])",
        R"([{"zui": {"ref": "UIRoot"}, "priority": 2.5}])",
        R"(["UIRoot"])",
    };
    for (const char* handles : cases) {
        // The case is spliced in as the raw value of "handles", so it has to be valid JSON by
        // itself; what is wrong is the type of a value, not the syntax.
        const std::string scene = std::string(R"({"objects": [
          {"name": "UIRoot", "components": [{"type": "ZUI"}]},
          {"name": "InputHandler", "components": [{"type": "ZUIInputHandler", "fields": {"handles": )") +
                                  handles + "}}]}]}";
        ASSERT_TRUE(engine::Files::WriteAllText(engine::Paths::ContentRoot() + "scenes/BadHandles.json", scene));
        // A new capture for each case, so that an error logged by an earlier one cannot satisfy
        // the check below.
        engine::LogCapture log;
        ASSERT_TRUE(world.LoadScene("BadHandles")) << handles;
        // The frame after loading shows that the input handler can also run once its list has been
        // rejected.
        world.Tick(1.0f / 60);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ZUIInputHandler.handles")) << handles;
    }
}

namespace {
// The label shares its object with the ZUIDrawSprite that holds its mesh, and takes its font from
// a separate object by reference. The button's two looks are its own children, yet they are
// referenced by full path from the root. The input handle gives no priority, which leaves that
// field at its default.
const char* kButtonScene = R"({"objects": [
  {"name": "UIFont", "components": [{"type": "ZUIFont", "fields": {
     "fontTxt": "UI/Fonts/UIFont", "material": "UI/Materials/UIFont", "mSpacingX": 0}}]},
  {"name": "UIRoot",
   "components": [{"type": "ZUI", "fields": {"textureXml": "UI/Atlas/UIBase"}}],
   "children": [
     {"name": "ZUIControls", "components": [{"type": "ZUIControlManager"}],
      "children": [
        {"name": "Title", "position": [0, 100, 0], "components": [
          {"type": "ZUIDrawSprite"},
          {"type": "ZUILabel", "fields": {"fontHD": {"ref": "UIFont"}, "text": "Shop", "pivot": 4,
                                          "alignment": 1, "color": [1, 0.8, 0.2], "maxLineWidth": 100}}]},
        {"name": "Buy", "position": [0, -50, 0],
         "components": [{"type": "ZUIButtonClick", "fields": {
           "size": [96, 32], "invokeOnEvent": true, "invokeObject": {"ref": "Shop"},
           "componentName": "MapScreen", "invokeFunctionName": "OnMission",
           "m_NormalObj": {"ref": "UIRoot/ZUIControls/Buy/Normal"},
           "m_PressObj": {"ref": "UIRoot/ZUIControls/Buy/Press"}}}],
         "children": [
           {"name": "Normal", "components": [{"type": "ZUIMeshSprite", "fields": {"m_texture": "button_normal"}}]},
           {"name": "Press", "components": [{"type": "ZUIMeshSprite", "fields": {
             "m_texture": "button_pressed", "m_color": [1, 1, 1, 0.5], "m_flipX": true}}]}]}]}]},
  {"name": "Shop", "components": [{"type": "MapScreen"}]},
  {"name": "EventHandler", "components": [{"type": "ZUIEventHandler", "fields": {"targets": [{"ref": "UIRoot"}]}}]},
  {"name": "InputHandler",
   "components": [{"type": "ZUIInputHandler", "fields": {"handles": [{"zui": {"ref": "UIRoot"}}]}}]}
]})";
} // namespace

TEST_F(SceneFile, ALabelAndAButtonReadFromTheSceneDrawAndClick) {
    ASSERT_TRUE(engine::Files::WriteAllText(engine::Paths::ContentRoot() + "scenes/ButtonScene.json", kButtonScene));
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadScene("ButtonScene"));
    world.Tick(1.0f / 60);
    // Warnings count as failures too. The first captured line is printed as the reason, with a
    // check for an empty list because front() needs an element.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0)
        << (log.Lines().empty() ? "" : log.Lines().front().text);

    auto* title = engine::GameObject::Find("UIRoot/ZUIControls/Title")->GetComponent<ZUILabel>();
    ASSERT_NE(title->GetComponent<ZUIDrawSprite>()->OwnMesh(), nullptr);
    // Four vertices for each of the four letters of "Shop".
    EXPECT_EQ(title->GetComponent<ZUIDrawSprite>()->OwnMesh()->Vertices().size(), 16u);
    // The scene gives three colour components; the missing alpha becomes 1.
    EXPECT_EQ(title->GetComponent<ZUIDrawSprite>()->OwnMesh()->Colors()[0], engine::Color(1, 0.8f, 0.2f, 1));
    // Press is inactive by now, and is reached from its parent's transform instead of by a full
    // path.
    auto* press = engine::GameObject::Find("UIRoot/ZUIControls/Buy")->transform->Find("Press")->game_object;
    EXPECT_FALSE(press->ActiveSelf()); // the button's start shows the normal look
    auto* normal = engine::GameObject::Find("UIRoot/ZUIControls/Buy/Normal")->GetComponent<ZUIMeshSprite>();
    EXPECT_EQ(normal->OwnMesh()->Vertices().size(), 4u);

    // (0, -50) in units is pixel (480, 220).
    engine::Input::SetTouches({{2, {480, 220}, {0, 0}, engine::TouchPhase::Began}});
    world.Tick(1.0f / 60);
    EXPECT_TRUE(press->ActiveSelf());
    engine::Input::SetTouches({{2, {480, 220}, {0, 0}, engine::TouchPhase::Stationary}});
    world.Tick(1.0f / 60); // the pressed look, shown for the first time, starts and builds its mesh
    // The mesh does not exist until the look has been through a frame while active, which is why
    // the touch is held for one more frame before this check.
    ASSERT_NE(press->GetComponent<ZUIMeshSprite>()->OwnMesh(), nullptr);
    // The half alpha comes from the look's m_color in the scene and ends up in the vertex colours.
    EXPECT_EQ(press->GetComponent<ZUIMeshSprite>()->OwnMesh()->Colors()[0].a, 0.5f);
    // Lifting 2 pixels away is a shift of 1 unit, well inside the button's half width of 48, so
    // the press still ends as a click.
    engine::Input::SetTouches({{2, {482, 220}, {0, 0}, engine::TouchPhase::Ended}});
    world.Tick(1.0f / 60);
    auto& calls = engine::GameObject::Find("Shop")->GetComponent<MapScreen>()->calls;
    // The frame in which the touch is held still adds no call of its own: the whole press gives
    // three, starting with the down command and ending with the click.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].eventType, ZUIButtonClick::CommandDown);
    EXPECT_EQ(calls[2].eventType, ZUIButtonClick::CommandClick);
}

namespace {
// Covers the field shapes the other scenes lack: a list of floats, a list of structures with an
// optional member, and negative angles. The grid sets its cell width but leaves the height to the
// default.
const char* kPeripheryScene = R"({"objects": [
  {"name": "UIRoot", "components": [{"type": "ZUI", "fields": {"textureXml": "UI/Atlas/UIBase"}}],
   "children": [
     {"name": "ZUIControls", "components": [{"type": "ZUIControlManager"}],
      "children": [
        {"name": "Content"},
        {"name": "Shop", "components": [{"type": "ZUIScrollerEx", "fields": {
           "size": [400, 200], "scrollObject": {"ref": "UIRoot/ZUIControls/Content"}, "pageX": [0, -480, -960],
           "scroll_flip_x": true, "inertance_val": 12, "borderXMin": -960, "thresholdX": 6}}]},
        {"name": "Gauge", "components": [{"type": "ZUIMeshSector", "fields": {
           "m_texture": "panel", "m_beginAngle": -30, "m_rotateAngle": 90}}]},
        {"name": "Chart", "components": [{"type": "ZUIPolygon", "fields": {"around": true,
           "vertices": [{"angle": 0, "length": 10, "color": [1, 0, 0, 1]}, {"angle": 120, "length": 10},
                        {"angle": 240, "length": 10}]}}]},
        {"name": "Cells", "components": [{"type": "ZUIGrid", "fields": {"maxPerLine": 2, "cellWidth": 50}}],
         "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]}]}
]})";
} // namespace

TEST_F(SceneFile, PeripheryControlsReadTheirFieldsFromAScene) {
    ASSERT_TRUE(engine::Files::WriteAllText(engine::Paths::ContentRoot() + "scenes/Periphery.json", kPeripheryScene));
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadScene("Periphery"));
    world.Tick(1.0f / 60);
    // Only errors are counted in this scene, unlike the button scene, where warnings fail the test
    // as well.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    auto* shop = engine::GameObject::Find("UIRoot/ZUIControls/Shop")->GetComponent<ZUIScrollerEx>();
    ASSERT_NE(shop, nullptr);
    // Compares object identity, so the reference has to lead to the very Content object in the
    // loaded tree.
    EXPECT_EQ(shop->scrollObject.Get(), engine::GameObject::Find("UIRoot/ZUIControls/Content"));
    EXPECT_EQ(shop->pageX, (std::vector<float>{0, -480, -960}));
    EXPECT_TRUE(shop->scroll_flip_x);
    EXPECT_FLOAT_EQ(shop->inertance_val, 12);
    EXPECT_FLOAT_EQ(shop->thresholdX, 6);

    auto* gauge = engine::GameObject::Find("UIRoot/ZUIControls/Gauge")->GetComponent<ZUIMeshSector>();
    ASSERT_NE(gauge, nullptr);
    // The scene says -30, and -30 + 360 = 330. The value therefore matches the file only until the
    // first rebuild, and the tick above has already run one.
    EXPECT_FLOAT_EQ(gauge->m_beginAngle, 330) << "wrapped by its first rebuild";
    EXPECT_FALSE(gauge->OwnMesh()->Triangles().empty());

    auto* chart = engine::GameObject::Find("UIRoot/ZUIControls/Chart")->GetComponent<ZUIPolygon>();
    ASSERT_EQ(chart->vertices.size(), 3u);
    EXPECT_EQ(chart->vertices[0].color, engine::Color::Red());
    // The closed shape has one triangle for each of its three corners, and 3 * 3 gives 9 indices.
    EXPECT_EQ(chart->drawSprite->OwnMesh()->Triangles().size(), 9u);

    // C is the third child, index 2. With two per line it opens the second row at column 0, so x
    // is 0 and y is one default row height of 200 down.
    EXPECT_EQ(engine::GameObject::Find("UIRoot/ZUIControls/Cells/C")->transform->LocalPosition(),
              engine::Vector3(0, -200, 0));
}
