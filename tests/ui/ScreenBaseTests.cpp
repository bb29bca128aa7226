// Screen and panel bases: the current scene controller, the side-panel stack and the borrowed
// back button, pop-up panels, the currency display, the busy block; then a whole headless screen
// with a panel stack and a move stick driven by scripted touches.
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "services/CorvaneGlobalUI.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UIMoneyController.h"
#include "ui/UIPanelController.h"
#include "ui/UISceneController.h"
#include "ui/UiTypes.h"
#include "ui/ZUIBlock.h"
#include "ui/ZUIInputHandler.h"
#include "ui/ZUIJoystick.h"
#include "ui/ZUIMeshSprite.h"

using namespace ui_test;
using engine::Vector3;

namespace {

// Gives each test a root with a control manager; panels, buttons and displays are hung below that
// manager's transform. Sounds requested through a scene's audio controller are collected as names,
// so tests can compare them as a list.
class ScreenBases : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterUiTypes();
        root = MakeRoot();
        controls = root->ControlManager()->transform;
    }
    // Can be called more than once in a test. Each call makes a separate controller with its own
    // audio and back button, and the newest one is current when the call returns.
    UISceneController* MakeScene() {
        engine::GameObject* g = Dormant("SceneController");
        auto* s = g->AddComponent<UISceneController>();
        s->ZUIControls = controls->game_object;
        s->SceneAudio = g->AddComponent<ZAudioController>();
        // The callback writes into the fixture's list, so the order of the names is the order in
        // which sounds were asked for.
        s->SceneAudio->onAudioEventPlay = [this](std::string& name) { sounds.push_back(name); };
        // The full-screen back button, its normal look under a holder that is shown with it.
        engine::GameObject* back = Dormant("BackButton", controls);
        auto* button = back->AddComponent<ZUIButtonClick>();
        // In units this is the whole 960 x 640 view at two pixels per unit, so a tap anywhere on
        // the screen lands on the button.
        button->size = {480, 320};
        engine::GameObject* holder = engine::GameObject::Create("BackLooks");
        holder->transform->SetParent(back->transform, false);
        engine::GameObject* normal = engine::GameObject::Create("Normal");
        normal->transform->SetParent(holder->transform, false);
        button->m_NormalObj = normal;
        s->BackButton = button;
        // The controller is activated with its references already in place. The back button is
        // then switched off, and stays off until a panel borrows it.
        g->SetActive(true);
        back->SetActive(false);
        return s;
    }
    // Returns the panel still inactive, as Show is what activates it. The default position is off
    // centre on purpose: a panel that failed to move to x = 0, y = 0 would be noticed.
    UIShopPanelController* MakePanel(const std::string& name, Vector3 at = {30, 40, -5}) {
        engine::GameObject* g = Dormant(name, controls);
        g->transform->SetLocalPosition(at);
        auto* p = g->AddComponent<UIShopPanelController>();
        g->AddComponent<ZUIControl>();
        return p;
    }
    // Names from the bottom of the stack to the top, so the last entry is the panel in front.
    static std::vector<std::string> Stack(UISceneController* s) {
        std::vector<std::string> names;
        for (auto& p : s->PanelStack) names.push_back(p->game_object->name);
        return names;
    }

    ZUI* root = nullptr;
    engine::Transform* controls = nullptr;
    std::vector<std::string> sounds;
};

} // namespace

TEST_F(ScreenBases, TheLastSceneControllerIsCurrentUntilDestroyed) {
    EXPECT_EQ(UISceneController::Instance(), nullptr);
    UISceneController* a = MakeScene();
    EXPECT_EQ(UISceneController::Instance(), a);
    UISceneController* b = MakeScene();
    EXPECT_EQ(UISceneController::Instance(), b);
    // The older controller goes first. Its end must clear the current one only if that is itself,
    // or the newer scene would be lost.
    world.DestroyImmediate(a->game_object);
    EXPECT_EQ(UISceneController::Instance(), b) << "an older scene's end leaves the newer current";
    world.DestroyImmediate(b->game_object);
    EXPECT_EQ(UISceneController::Instance(), nullptr);
}

TEST_F(ScreenBases, PanelStackShowAndHide) {
    UISceneController* s = MakeScene();
    UIShopPanelController* a = MakePanel("A");
    UIShopPanelController* b = MakePanel("B", {0, 0, -7});
    ZUIButtonClick* back = s->BackButton.Get();

    a->Show();
    // Show centres the panel in x and y but keeps its own z, which decides what it covers.
    EXPECT_EQ(a->transform->LocalPosition(), Vector3(0, 0, -5));
    EXPECT_TRUE(a->game_object->ActiveSelf());
    EXPECT_EQ(Stack(s), (std::vector<std::string>{"A"}));
    EXPECT_EQ(back->transform->Parent(), a->transform) << "the back button is lent to the top panel";
    // Smaller z is nearer the viewer, so 0.5 places the button just behind its panel: with the
    // panel at -5 it lies at -4.5. The panel's own controls therefore get a touch first.
    EXPECT_EQ(back->transform->LocalPosition(), Vector3(0, 0, 0.5f));
    EXPECT_TRUE(back->game_object->ActiveInHierarchy());
    // The button's normal look sits one level down, so its holder has to be switched on as well
    // for the button to be seen.
    EXPECT_TRUE(back->m_NormalObj->transform->Parent()->game_object->ActiveSelf());

    a->Show();
    EXPECT_EQ(Stack(s), (std::vector<std::string>{"A"})) << "already on top: pushed once";

    b->Show();
    EXPECT_EQ(Stack(s), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(a->game_object->ActiveSelf()) << "the one below is hidden, not popped";
    EXPECT_EQ(back->transform->Parent(), b->transform);

    // The argument decides whether the panel leaves the stack. With true it is popped, the panel
    // below is shown again and the back button moves to it.
    b->Hide(true);
    EXPECT_EQ(Stack(s), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(b->game_object->ActiveSelf());
    EXPECT_TRUE(a->game_object->ActiveSelf()) << "popping shows the panel below";
    EXPECT_EQ(back->transform->Parent(), a->transform);

    // With false the panel closes but keeps its place, and the back button goes out of sight with
    // it.
    a->Hide(false);
    EXPECT_EQ(Stack(s), (std::vector<std::string>{"A"})) << "closed but kept on the stack";
    EXPECT_FALSE(back->game_object->ActiveSelf());
    // The panel is already closed here, yet the call still has to take it off the stack.
    a->Hide(true);
    EXPECT_TRUE(Stack(s).empty());
}

TEST_F(ScreenBases, PanelWithoutBackButtonStillShows) {
    UISceneController* s = MakeScene();
    // Clears only the controller's reference; showing and popping a panel must both manage without
    // a button to lend.
    s->BackButton.Reset();
    UIShopPanelController* a = MakePanel("A");
    a->Show();
    EXPECT_TRUE(a->game_object->ActiveSelf());
    a->Hide(true);
    EXPECT_TRUE(s->PanelStack.empty());
}

// No scene controller is made here: a pop-up neither joins the stack nor borrows the back button.
TEST_F(ScreenBases, PopUpPanelShowsAndHidesInPlace) {
    engine::GameObject* g = Dormant("Dialog", controls);
    auto* p = g->AddComponent<UIPanelController>();
    g->transform->SetLocalPosition({30, 40, -5});
    p->Hide();
    EXPECT_EQ(g->transform->LocalPosition(), Vector3(0, 0, -5));
    EXPECT_FALSE(g->ActiveSelf());
    // The panel is moved off centre again, so that Show has to centre it by itself and does not
    // profit from what Hide did before.
    g->transform->SetLocalPosition({12, -3, -2});
    p->Show();
    EXPECT_EQ(g->transform->LocalPosition(), Vector3(0, 0, -2));
    EXPECT_TRUE(g->ActiveSelf());
}

TEST_F(ScreenBases, CurrencyDisplayShowsTheTotalsAndOpensTopUpOnClickOnly) {
    testing_support::FreshSaveDir("money");
    // An observer that does nothing is installed before the game data is loaded, so statistics
    // reported during the test go nowhere.
    GameData::SetStatisticsObserver([](const std::string&, const std::string&) {});
    GameConfig::CheckGameConfig();
    GameData* data = testing_support::CheckGameDataQuietly();
    ASSERT_NE(data, nullptr);
    data->total_cash = GameDataInt(1234);
    data->total_crystal = GameDataInt(56);
    data->total_voucher = GameDataInt(7);
    // The result is not kept, but the call is needed: the top-up panel goes onto the current
    // scene's stack, and the click sounds play through its audio.
    MakeScene();
    engine::GameObject* g = Dormant("Money", controls);
    auto* money = g->AddComponent<UIMoneyController>();
    ZUILabel* labels[3];
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* l = engine::GameObject::Create("Label" + std::to_string(i));
        l->transform->SetParent(g->transform, false);
        labels[i] = l->AddComponent<ZUILabel>();
    }
    money->CashLabel = labels[0];
    money->CrystalLabel = labels[1];
    money->VoucherLabel = labels[2];
    UIShopPanelController* iap = MakePanel("Iap");
    money->IapPanel = iap;
    // The labels and the top-up panel are attached before activation, so one frame is enough for
    // the totals to appear.
    g->SetActive(true);
    world.Tick(1.0f / 60);
    EXPECT_EQ(labels[0]->Text(), "1234");
    EXPECT_EQ(labels[1]->Text(), "56");
    EXPECT_EQ(labels[2]->Text(), "7");
    // 1234 - 1000 = 234, shown once UpdateInfo has run.
    data->total_cash = data->total_cash - 1000;
    money->UpdateInfo();
    EXPECT_EQ(labels[0]->Text(), "234");

    // Of the command ids tried here, only 3 opens the panel. The others must neither show it nor
    // make a sound.
    for (int id : {1, 2}) money->OnShowIapEvent(ZUIEvent{nullptr, id, 0, 0, {}});
    EXPECT_FALSE(iap->game_object->ActiveSelf()) << "a touch that ends outside opens nothing";
    EXPECT_TRUE(sounds.empty());
    money->OnShowIapEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
    EXPECT_TRUE(iap->game_object->ActiveSelf());
    money->OnHideIapEvent(ZUIEvent{nullptr, 2, 0, 0, {}});
    EXPECT_TRUE(iap->game_object->ActiveSelf());
    money->OnHideIapEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
    EXPECT_FALSE(iap->game_object->ActiveSelf());
    // The display closes its panel without popping it, so the entry remains.
    EXPECT_EQ(UISceneController::Instance()->PanelStack.size(), 1u) << "closed but left on the stack";
    // One sound for opening and one for closing; the ignored commands added none.
    EXPECT_EQ(sounds, (std::vector<std::string>{"UI_click", "UI_click"}));
    // The observer is static, so it is cleared to keep it from staying on for later tests.
    GameData::SetStatisticsObserver({});
}

TEST_F(ScreenBases, BusyBlockIsReusedAndRecreated) {
    ASSERT_EQ(IndicatorBlockController::Instance(), nullptr);
    // Both static calls have to return quietly while no block exists.
    IndicatorBlockController::Hide(); // nothing to hide: no effect
    IndicatorBlockController::DestroyIndicatorBlock();

    IndicatorBlockController* first = IndicatorBlockController::ShowIndicator(controls->game_object, "Connecting");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform->Parent(), controls);
    // At z = -80 the block lies in front of the other controls, including a fade overlay at -50.
    EXPECT_EQ(first->transform->LocalPosition(), Vector3(0, 0, -80));
    EXPECT_EQ(first->content->Text(), "Connecting");

    engine::GameObject* other = engine::GameObject::Create("Other");
    // While a block exists, a second request changes its text and ignores the parent it is given.
    EXPECT_EQ(IndicatorBlockController::ShowIndicator(other, "Loading"), first) << "one block";
    EXPECT_EQ(first->transform->Parent(), controls) << "reused where it is";
    EXPECT_EQ(first->content->Text(), "Loading");

    IndicatorBlockController::Hide();
    EXPECT_FALSE(first->game_object->ActiveSelf());
    // A hidden block is still the one instance: showing it again reactivates the same object, and
    // an empty text is accepted.
    EXPECT_EQ(IndicatorBlockController::ShowIndicator(controls->game_object, ""), first);
    EXPECT_TRUE(first->game_object->ActiveSelf());

    IndicatorBlockController::DestroyIndicatorBlock();
    // The instance is forgotten at once, before the next frame runs. The old pointer is not used
    // from here on.
    EXPECT_EQ(IndicatorBlockController::Instance(), nullptr);
    world.Tick(1.0f / 60);
    IndicatorBlockController* second = IndicatorBlockController::ShowIndicator(controls->game_object, "Again");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->content->Text(), "Again");
    // Destroying the object directly has to clear the instance too, otherwise the next request
    // would hand back a dead block.
    world.DestroyImmediate(second->game_object);
    EXPECT_EQ(IndicatorBlockController::Instance(), nullptr) << "a destroyed block is forgotten";
}

TEST_F(ScreenBases, BusyBlockSwallowsTouchesBeforeTheControlsBehind) {
    auto* behind = MakeControl<ZUIButtonClick>(controls, "Behind", {0, 0, 0}, {100, 100});
    IndicatorBlockController::ShowIndicator(controls->game_object, "Wait");
    // HandleInput returns true both with and without the block, so the button's pressed flag is
    // what tells who took the touch.
    EXPECT_TRUE(root->ControlManager()->HandleInput(At(0, 0)));
    EXPECT_FALSE(behind->m_bPressed);
    IndicatorBlockController::Hide();
    EXPECT_TRUE(root->ControlManager()->HandleInput(At(0, 0)));
    EXPECT_TRUE(behind->m_bPressed);
    // The instance is static; the reuse test begins by asserting that there is none.
    IndicatorBlockController::DestroyIndicatorBlock();
}

// A whole screen -----------------------------------------------------------------------------------

namespace {

// The scene's handler: the back touch pops the top panel; stick events are logged.
class ShopHandler : public ZUIHandler {
public:
    UISceneController* scene = nullptr;
    std::vector<std::pair<std::string, int>> events;
    void HandleEvent(ZUIControl* control, int type, float w, float, const std::any&) override {
        // Logged before it is acted on, so the list holds each event that reaches the handler,
        // whatever its type.
        events.emplace_back(control->game_object->name, type);
        // Keeps the horizontal value of each stick event, the release included.
        if (control->game_object->name == "MoveStick") sticks.push_back(w);
        if (control == scene->BackButton.Get() && type == ZUIButtonClick::CommandClick) {
            scene->PlaySound(UISceneController::BackSound);
            // TopPanel gives null when the stack is empty, in which case a back tap makes its
            // sound and does nothing else.
            if (UIShopPanelController* top = scene->TopPanel()) top->Hide(true);
        }
    }
    std::vector<float> sticks;
};

// Joins the scene, root, input handler and controls, so that touches given to the platform layer
// travel the full way to the handler. The tests then look only at the resulting state and events.
class HeadlessScreen : public ScreenBases {
protected:
    void SetUp() override {
        ScreenBases::SetUp();
        scene = MakeScene();
        handler.scene = scene;
        // The root is given a pointer to a member, so the handler has to live as long as the
        // frames run; as part of the fixture it does.
        root->SetHandler(&handler);
        engine::GameObject* h = Dormant("InputHandler");
        h->AddComponent<ZUIInputHandler>()->handles = {{root, 0, false}};
        h->SetActive(true);
        engine::GameObject* s = Dormant("MoveStick", controls);
        // With a size of 100 x 100 the stick covers x from -230 to -130 and y from -150 to -50.
        // Its z of -10 puts it in front of the borrowed back button, which hangs just behind its
        // panel.
        s->transform->SetLocalPosition({-180, -100, -10});
        stick = s->AddComponent<ZUIButtonJoystickSim>();
        stick->size = {100, 100};
        stick->m_MaxDistance = 40;
        s->SetActive(true);
        cam = root->Camera()->GetComponent<engine::Camera>();
        // The screen's fade overlay, in front of everything.
        engine::GameObject* f = Dormant("Fade", controls);
        f->transform->SetLocalPosition({0, 0, -50});
        f->AddComponent<ZUIMeshSprite>();
        scene->Fade = f->AddComponent<ZUIFade>();
        scene->Fade->size = {480, 320};
        // A tenth of a second is six frames at 60 per second; the test's waiting time depends on
        // this.
        scene->Fade->fadeInTime = 0.1f;
        f->SetActive(true);
    }
    void TearDown() override {
        // The limiter belongs to a global object that a test may leave switched on. It is released
        // before the base fixture takes the world down.
        if (CorvaneGlobalUI* g = CorvaneGlobalUI::Instance()) g->SetLimit(false);
        ScreenBases::TearDown();
    }
    // One frame with the touches given in UI units.
    void Frame(std::vector<std::tuple<int, engine::TouchPhase, float, float>> touches) {
        std::vector<engine::Touch> list;
        for (auto [id, phase, x, y] : touches) {
            // The camera does the conversion, so the tests stay in UI units: (100, 50) becomes
            // pixel (680, 420). The touch's own delta is left at zero, and movement shows only in
            // the changing positions.
            const Vector3 px = cam->WorldToScreenPoint({x, y, 0});
            list.push_back({id, {px.x, px.y}, {0, 0}, phase});
        }
        // The touches are set before the tick that reads them. An empty list means a frame with no
        // finger down.
        engine::Input::SetTouches(std::move(list));
        world.Tick(1.0f / 60);
    }
    UISceneController* scene = nullptr;
    ZUIButtonJoystickSim* stick = nullptr;
    engine::Camera* cam = nullptr;
    ShopHandler handler;
};

} // namespace

TEST_F(HeadlessScreen, ScriptedTouchesDriveThePanelsAndTheStick) {
    using P = engine::TouchPhase;
    UIShopPanelController* shop = MakePanel("Shop", {0, 0, -1});
    UIShopPanelController* detail = MakePanel("Detail", {0, 0, -2});
    shop->Show();
    detail->Show();
    // Runs one frame without touches, so that the components have started before the first tap.
    Frame({});

    // While the screen fades in, its overlay swallows the touches.
    ASSERT_EQ(scene->Fade->state, ZUIFade::State::FadeIn);
    Frame({{1, P::Began, 100, 50}});
    Frame({{1, P::Ended, 100, 50}});
    EXPECT_EQ(Stack(scene), (std::vector<std::string>{"Shop", "Detail"}));
    EXPECT_TRUE(handler.events.empty());
    // With the three frames already run this makes nine, past the six that the fade needs.
    for (int i = 0; i < 6; ++i) Frame({});
    ASSERT_EQ(scene->Fade->state, ZUIFade::State::Idle);

    // The back button lies over the whole screen: a tap pops the detail panel.
    Frame({{1, P::Began, 100, 50}});
    Frame({{1, P::Ended, 100, 50}});
    EXPECT_EQ(Stack(scene), (std::vector<std::string>{"Shop"}));
    EXPECT_TRUE(shop->game_object->ActiveSelf());
    EXPECT_EQ(sounds, (std::vector<std::string>{"UI_back"}));

    // The stick lies in front of the back button: a drag moves it, and lifting releases it.
    Frame({{2, P::Began, -170, -100}});
    Frame({{2, P::Moved, -140, -100}});
    Frame({{2, P::Moved, -260, -100}});
    Frame({{2, P::Ended, -260, -100}});
    ASSERT_EQ(handler.sticks.size(), 4u);
    EXPECT_NEAR(handler.sticks[0], 10, 1e-3f);
    EXPECT_NEAR(handler.sticks[1], 40, 1e-3f);
    EXPECT_NEAR(handler.sticks[2], -80, 1e-3f) << "the raw offset, not capped";
    EXPECT_EQ(handler.sticks[3], 0);
    EXPECT_FALSE(stick->m_bPressed);
    EXPECT_EQ(Stack(scene), (std::vector<std::string>{"Shop"})) << "the stick's touch did not reach the back button";

    // The limiter starts holding mid-drag: the stick lets go at once.
    Frame({{3, P::Began, -180, -90}});
    ASSERT_TRUE(stick->m_bPressed);
    CorvaneGlobalUI::Instance()->SetLimit(true);
    Frame({{3, P::Moved, -150, -90}});
    EXPECT_FALSE(stick->m_bPressed);
    // The finger is still down, so the up command can only come from the limiter. The game must
    // receive it, or it would go on moving by the last value it got.
    EXPECT_EQ(handler.events.back(), (std::pair<std::string, int>{"MoveStick", ZUIJoystickBase::CommandUp}));
}
