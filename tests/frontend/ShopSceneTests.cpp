// The shop as it ships: each avatar's looks placed in the room or out of sight below it, the
// colours of current, owned, buyable and locked avatars, the side panels on the shop's stack with
// the borrowed back button and its mask, the touches on the room's objects and avatars, the
// camera's glide and the displays' idle, flourish and picked clips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AnimationUtil.h"
#include "data/AvatarData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UIShopSceneController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "ui/ZUIMeshSprite.h"

using engine::Color;
using engine::Vector3;

namespace {

// Loads the shop scene anew for each test and keeps borrowed pointers into it. Tests act through
// touches, clicks or direct calls, let frames pass with Tick, then read the shop, the displays and
// the game data back. No time passes between two checks unless a test ticks, so a state that needs
// frames to settle has to be waited for explicitly.
class ShopScene : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("shop_scene");
        data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        // Kept last because a failed ASSERT inside Open leaves just that function. The failure is
        // still recorded as fatal, and gtest then skips the test body, so tests may use shop and
        // camera unchecked.
        Open();
    }
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }

    // May be called again within a test to start from a fresh scene. It sets shop and camera anew,
    // so pointers to displays or panels taken before a second call must not be used after it.
    void Open() {
        ASSERT_TRUE(world->LoadScene("UIShop"));
        shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        Tick(3);
        camera = shop->MainCamera->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
    }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }
    // Rounds to the nearest whole frame. Truncating would lose a frame when the division lands
    // just under a whole number, for instance 59.9999 giving 59 instead of 60.
    void TickSeconds(float seconds) { Tick(static_cast<int>(std::lround(seconds / frontend_test::kFrame))); }

    // Gives null when the object or its controller is absent. The tests dereference the result
    // directly, so the name has to be that of an existing look, such as "Human_1" for the first
    // look of the Human.
    UIShopPlayerController* Display(const std::string& name) {
        engine::GameObject* g = engine::GameObject::Find("AvatarSet/" + name);
        return g ? g->GetComponent<UIShopPlayerController>() : nullptr;
    }
    // Samples the first renderer of the list as representative of the whole model, so a difference
    // on a later renderer would go unseen here. The list must not be empty.
    static Color Outline(UIShopPlayerController* d) { return d->RenderList.front()->GetMaterial()->GetColor("_OutlineColor"); }
    static Color Tint(UIShopPlayerController* d) { return d->RenderList.front()->GetMaterial()->GetColor("_Color"); }
    // Hands out the live record, so a write through it changes the game data at once. A display's
    // colours do not follow by themselves: a test that needs them in step calls ChangeAvatarShader
    // after the write.
    AvatarData* Record(AvatarType type) { return data->AvatarData_Set.Find(type)->get(); }
    // Names run from the bottom of the stack to the top, so the last one is the panel in front.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (auto& p : shop->PanelStack) names.push_back(p->game_object->name);
        return names;
    }
    // Builds a minimal panel for stacking on top of the shipped one. The object is switched off
    // before its components go on, so it becomes visible through Show alone, and its name is what
    // Stack reports.
    UIShopPanelController* MakePanel(const std::string& name) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->SetActive(false);
        g->transform->SetParent(shop->ZUIControls->transform, false);
        g->transform->SetLocalPosition({40, 20, -6});
        g->SetLayer(8);
        auto* p = g->AddComponent<UIShopPanelController>();
        g->AddComponent<ZUIControl>();
        return p;
    }

    // Owns the scene that shop and camera point into; both are dead once TearDown has closed it.
    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    UIShopSceneController* shop = nullptr;
    engine::Camera* camera = nullptr;
    // Filled by the audio delegate that the room touch test installs, and emptied there before
    // each case.
    std::vector<std::string> sounds;
};

TEST_F(ShopScene, StartsWithEveryAvatarLookPlacedAndCurrentAvatarOutlined) {
    ASSERT_EQ(shop->avatarSet.size(), 15u) << "five avatars in three looks";
    EXPECT_EQ(engine::GameObject::Find("LabelDay")->GetComponent<ZUILabel>()->Text(), "Day " + std::to_string(data->day_level));
    EXPECT_TRUE(shop->PanelStack.empty());
    EXPECT_FALSE(shop->BackButton->game_object->ActiveSelf());
    EXPECT_FALSE(data->show_ui_tutorial) << "cleared once the shop is up";
    for (auto& h : shop->avatarSet) {
        UIShopPlayerController* d = h.Get();
        SCOPED_TRACE(d->game_object->name);
        ASSERT_NE(d->avatarData(), nullptr);
        EXPECT_EQ(d->avatarData()->avatar_type, d->avatarType());
        // Each display is one look of an avatar, and the record says which look is in use. The
        // match stands at its shop_pos and the other two looks stand 5 units lower, out of view
        // but still alive and in a state of their own.
        const bool shown = d->avatar_state == d->avatarData()->avatar_state;
        EXPECT_EQ(d->transform->LocalPosition(), shown ? d->shop_pos : d->shop_pos + Vector3(0, -5, 0));
        EXPECT_EQ(d->PlayerState()->GetStateType(), UIShopPlayerStateType::Idle);
        ASSERT_EQ(d->RenderList.size(), d->avatarType() == AvatarType::Cowboy ? 5u : 4u);
        for (auto& r : d->RenderList) {
            ASSERT_TRUE(r) << "every renderer of the list is a node of the model";
            EXPECT_EQ(r->GetMaterial()->GetShader()->name, "Corvane/Character/Outline");
        }
        // The expected colours come from the same function the shop uses, so this proves that they
        // were applied to the material. Whether the colours themselves are right is settled by the
        // table in the ShopColours test.
        const UIShopPlayerController::Colours c =
            UIShopPlayerController::ColoursFor(ToInt(d->avatarData()->exist_state), d->avatarType() == data->cur_avatar);
        EXPECT_EQ(Outline(d), c.outline);
        EXPECT_EQ(Tint(d), c.tint);
    }
    // Checked against literal numbers as well, so that the outline of the current avatar does not
    // rest on ColoursFor alone.
    UIShopPlayerController* human = Display("Human_1");
    ASSERT_EQ(data->cur_avatar, AvatarType::Human);
    EXPECT_EQ(Outline(human), Color(0.3f, 1, 0, 0.6f)) << "the player's avatar is outlined";
    // Every display faces the camera from inside its view.
    for (auto& h : shop->avatarSet) {
        // A look lowered by 5 has a negative height, which is how the hidden ones are told apart
        // and skipped here.
        if (h->transform->LocalPosition().y < 0) continue;
        // Takes a point one unit above the display's origin. A positive z means in front of the
        // camera, and x must fall within the screen's width; the height on screen is not checked.
        const Vector3 p = camera->WorldToScreenPoint(h->transform->Position() + Vector3(0, 1, 0));
        EXPECT_GT(p.z, 0);
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, engine::Screen::Width());
    }
}

// ColoursFor is static and depends on its two arguments alone, so this test needs neither a world
// nor the fixture.
TEST(ShopColours, TableOfOutlineAndTintByExistStateAndChoice) {
    // The outline none is white with zero alpha. The comparison is exact, so it is distinct from
    // the all-zero colour expected for exist states outside 0 to 2.
    const Color none(1, 1, 1, 0), white(1, 1, 1, 1), grey(0.6f, 0.6f, 0.6f, 1);
    // The choice matters for exist state 2 alone: chosen gives the green outline on white, not
    // chosen gives grey. States 1 and 0 look the same either way, so a chosen avatar that is not
    // owned gets no outline. Values outside the range, here 7 and -1, fall through to a zero
    // outline and an untinted model.
    const struct {
        int exist;
        bool chosen;
        Color outline, tint;
    } cases[] = {
        {2, true, {0.3f, 1, 0, 0.6f}, white}, {2, false, none, grey},
        {1, true, none, grey},                {1, false, none, grey},
        {0, true, none, {0.1f, 0.1f, 0.1f, 1}}, {0, false, none, {0.1f, 0.1f, 0.1f, 1}},
        {7, true, {0, 0, 0, 0}, white},       {-1, false, {0, 0, 0, 0}, white},
    };
    for (const auto& c : cases) {
        const auto got = UIShopPlayerController::ColoursFor(c.exist, c.chosen);
        EXPECT_EQ(got.outline, c.outline) << c.exist << " " << c.chosen;
        EXPECT_EQ(got.tint, c.tint) << c.exist << " " << c.chosen;
    }
}

TEST_F(ShopScene, PanelStackLendsTheBackButtonAndItsMask) {
    UIShopPanelController* a = shop->AvatarPanel.Get();
    ASSERT_NE(a, nullptr);
    UIShopPanelController* b = MakePanel("B");
    ZUIButtonClick* back = shop->BackButton.Get();
    // The mask is a child of the back button and travels with it from panel to panel, so this one
    // pointer serves the whole test.
    ZUIMeshSprite* mask = back->transform->Find("Mask")->game_object->GetComponent<ZUIMeshSprite>();
    ASSERT_EQ(mask->texture(), "Mask");

    a->Show();
    a->ChangeMask("MaskAva");
    EXPECT_EQ(mask->texture(), "MaskAva");
    // Takes the button away by hand. Without this it would still be under the panel from the first
    // Show, and the parent check below would pass even if the second Show did nothing.
    back->transform->SetParent(shop->ZUIControls->transform, false);
    a->Show();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"AvatarPanel"})) << "showing the top again pushes nothing";
    EXPECT_EQ(back->transform->Parent(), a->transform) << "but lends it the back button again";

    b->Show();
    b->ChangeMask("Mask");
    EXPECT_EQ(mask->texture(), "Mask");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"AvatarPanel", "B"}));
    EXPECT_FALSE(a->game_object->ActiveSelf()) << "hidden below, not popped";
    Tick(20); // the scene's fade-in lets touches through again

    // Goes through the real click: the stack shrinks from AvatarPanel, B to AvatarPanel, the panel
    // below is switched on again and the button moves back under it.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "BackButton"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"AvatarPanel"}));
    EXPECT_TRUE(a->game_object->ActiveSelf());
    EXPECT_EQ(back->transform->Parent(), a->transform);
    EXPECT_TRUE(back->game_object->ActiveSelf());

    b->Show();
    // The pop goes by position and not by which panel asks. With AvatarPanel, B on the stack,
    // hiding the lower one removes B, and the lower one ends up in front and active.
    a->Hide(true);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"AvatarPanel"})) << "a pop from below takes the top";
    EXPECT_TRUE(a->game_object->ActiveSelf()) << "and shows the new top";
    shop->HidePanels();
    EXPECT_TRUE(shop->PanelStack.empty());
}

TEST_F(ShopScene, SubPanelStacksWithoutTheBackButton) {
    engine::GameObject* g = engine::GameObject::Create("Sub");
    // Switched off first, so that finding it active later shows that Show turned it on.
    g->SetActive(false);
    g->transform->SetParent(shop->ZUIControls->transform, false);
    auto* sub = g->AddComponent<UISubPanelController>();
    UIShopPanelController* a = shop->AvatarPanel.Get();
    a->Show();
    sub->Show();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"AvatarPanel", "Sub"}));
    EXPECT_TRUE(g->ActiveSelf());
    EXPECT_FALSE(a->game_object->ActiveSelf());
    // Rules out the sub-panel as the button's parent and leaves open where the button is
    // meanwhile. After the pop below, its place is pinned exactly.
    EXPECT_NE(shop->BackButton->transform->Parent(), g->transform) << "the sub-panel does not take the button";
    sub->Hide(true);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"AvatarPanel"}));
    EXPECT_TRUE(a->game_object->ActiveSelf());
    EXPECT_EQ(shop->BackButton->transform->Parent(), a->transform) << "the panel below takes it back";
}

// The button's visibility follows the contents of the stack, not what is on screen. A hidden panel
// that was never popped still counts, which is why Hide(false) and Hide(true) give different
// results here.
TEST_F(ShopScene, PromotionButtonShowsExactlyWhileTheStackIsEmpty) {
    UIShopPanelController* a = shop->AvatarPanel.Get();
    // Without a promotion panel, panels come and go all the same.
    const engine::Handle<UIPromotionPanelController> shipped = shop->PromotionPanel;
    ASSERT_TRUE(shipped.Get()) << "the shop ships one";
    // With the handle empty, Show and Hide still have to work the stack, so neither may rely on a
    // promotion panel being there.
    shop->PromotionPanel = nullptr;
    a->Show();
    a->Hide(true);
    EXPECT_TRUE(shop->PanelStack.empty());

    shop->PromotionPanel = shipped;
    engine::GameObject* button = shipped->Promotion_Button.Get();
    ASSERT_NE(button, nullptr);
    UIShopPanelController* b = MakePanel("B");
    a->Show();
    EXPECT_FALSE(button->ActiveSelf());
    b->Show();
    b->Hide(true);
    EXPECT_FALSE(button->ActiveSelf()) << "a panel is still on the stack";
    // Hides the last panel but leaves it on the stack, so the stack still holds one entry and the
    // button stays off. The Hide(true) that follows empties the stack and brings the button back.
    a->Hide(false);
    EXPECT_FALSE(button->ActiveSelf()) << "hidden without a pop, it stays on the stack";
    a->Hide(true);
    EXPECT_TRUE(button->ActiveSelf());
}

// The room's touches --------------------------------------------------------------------------------

TEST_F(ShopScene, MapOnlyWithAnEmptyStackAndLotteryAlways) {
    // With a panel open the back button lies over the room, so a panel's case reaches the room's
    // handler the way its touch area would pass it on.
    struct Case {
        // The name is used both to find the object in the room and as the trace label, so it must
        // match the scene's object name exactly, spaces and case included.
        const char* object;
        bool panel_open;
        const char* scene; // empty: nothing happens
        bool saves;
    } cases[] = {
        {"map", false, "UIMap", true},
        {"map", true, "", false},
        {"Lottery Draw", true, "UILottery", false},
        {"LotteryTip", false, "UILottery", false},
        {"Floor", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object + std::string(c.panel_open ? " with a panel" : ""));
        // A case can leave a panel open or a fade under way, so the scene is loaded anew for the
        // next one. The 20 frames let the fade-in end, and the assertion on Idle makes sure that a
        // FadeOut seen later was started by this touch.
        Open();
        Tick(20);
        ASSERT_EQ(shop->Fade->state, ZUIFade::State::Idle);
        // Removing the save beforehand turns its mere existence afterwards into proof that the
        // touch wrote it.
        engine::Files::Remove(GameData::MainSavePath());
        sounds.clear();
        // Set again for every case because Open has just loaded the scene anew. It records the
        // names of the audio events in the order they are raised.
        shop->SceneAudio->SetAudioEventPlayDelegate([this](std::string& name) { sounds.push_back(name); });
        if (c.panel_open) {
            MakePanel("Open")->Show();
            engine::Vector2 at;
            ASSERT_TRUE(frontend_test::ScreenPointOfObject(c.object, camera, at));
            // Touch events carry positions in UI units, while the helper gives screen pixels, so
            // the point has to pass through the UI camera first.
            const Vector3 units = shop->InputController->ZUICamera_->ScreenToUIPoint({at.x, at.y, 0});
            // The input type keeps its default. The lottery case with a panel open expects a
            // reaction, so that default has to count as the beginning of a touch.
            ZUIInput in;
            in.position = {units.x, units.y};
            shop->InputController->OnTouchEvent(ZUIEvent{nullptr, 1, 0, 0, in});
        } else {
            ASSERT_TRUE(frontend_test::TouchByName(*world, c.object, camera));
        }
        ZUIFade* fade = shop->Fade.Get();
        if (*c.scene) {
            EXPECT_EQ(fade->state, ZUIFade::State::FadeOut);
            // The touch starts the fade and names its target; the new scene is not loaded yet, so
            // the shop's objects can still be read here.
            EXPECT_EQ(fade->fadeOutScene, c.scene);
        } else {
            EXPECT_NE(fade->state, ZUIFade::State::FadeOut);
        }
        // Saving and the click sound go together in this table: the map on an empty stack does
        // both, the lottery leaves without either, and an ignored touch does neither.
        EXPECT_EQ(engine::Files::Exists(GameData::MainSavePath()), c.saves);
        EXPECT_EQ(sounds, c.saves ? std::vector<std::string>{"UI_click"} : std::vector<std::string>{})
            << "the map clicks, the lottery does not";
    }
}

TEST_F(ShopScene, OnlyABeganTouchWithTheCameraHomeCounts) {
    Tick(20);
    UIShopInputController* input = shop->InputController.Get();
    engine::Vector2 at;
    ASSERT_TRUE(frontend_test::ScreenPointOfObject("map", camera, at));
    ZUICamera* ui = input->ZUICamera_.Get();
    const Vector3 units = ui->ScreenToUIPoint({at.x, at.y, 0});
    // Sends the same point on the map each time and varies the type alone. Whatever differs in the
    // outcome is therefore due to the type or to where the camera stands.
    auto touch = [&](ZUIInputType type) {
        ZUIInput in;
        in.inputType = type;
        in.position = {units.x, units.y};
        input->OnTouchEvent(ZUIEvent{nullptr, 2, 0, 0, in});
    };
    for (ZUIInputType type : {ZUIInputType::Moved, ZUIInputType::Ended, ZUIInputType::Stationary})
        touch(type);
    EXPECT_EQ(shop->Fade->state, ZUIFade::State::Idle) << "only the beginning of a touch counts";

    // Away from home by more than a unit: the room ignores touches until the camera is back.
    shop->MainCamera->transform->SetPosition(shop->CameraOrigin->transform->Position() + Vector3(0, 0, 1.2f));
    // No frame runs between moving the camera and asking, so the check sees exactly the position
    // just set: 1.2 units off is away, 0.9 units off still counts as home.
    EXPECT_FALSE(shop->CheckShopCameraAtOrigin());
    touch(ZUIInputType::Began);
    EXPECT_EQ(shop->Fade->state, ZUIFade::State::Idle);
    shop->MainCamera->transform->SetPosition(shop->CameraOrigin->transform->Position() + Vector3(0, 0.9f, 0));
    EXPECT_TRUE(shop->CheckShopCameraAtOrigin());
    shop->MainCamera->transform->SetPosition(shop->CameraOrigin->transform->Position());
    touch(ZUIInputType::Began);
    EXPECT_EQ(shop->Fade->state, ZUIFade::State::FadeOut) << "the event id is not consulted";
}

TEST_F(ShopScene, TouchingAnOwnedAvatarMakesItCurrentAndGlidesTheCameraToIt) {
    Tick(20);
    // Must come before the touch: an avatar that is not owned can be looked at, but does not
    // become the player's.
    Record(AvatarType::Doctor)->exist_state = AvatarExistState::Owned;
    ASSERT_TRUE(frontend_test::TouchByName(*world, "AvatarSet/Doctor_1", camera));
    EXPECT_EQ(data->cur_avatar, AvatarType::Doctor);
    EXPECT_EQ(shop->CurrentAvatar(), Display("Doctor_1"));
    EXPECT_EQ(Outline(Display("Doctor_1")), Color(0.3f, 1, 0, 0.6f));
    EXPECT_EQ(Tint(Display("Human_1")), Color(0.6f, 0.6f, 0.6f, 1)) << "the old one is just owned now";
    EXPECT_EQ(Stack(), (std::vector<std::string>{"AvatarPanel"}));
    // The picked state goes to all three looks of the avatar, including the two standing below the
    // room, while the displays of the avatar left behind stay idle.
    for (const char* look : {"Doctor_1", "Doctor_2", "Doctor_3"})
        EXPECT_EQ(Display(look)->PlayerState()->GetStateType(), UIShopPlayerStateType::OnClick) << look << ", hidden looks too";
    EXPECT_EQ(Display("Human_1")->PlayerState()->GetStateType(), UIShopPlayerStateType::Idle);

    // The glide: 1 s at speed 1, linear, to the avatar's camera pose, read every frame.
    UIShopCamera* glide = shop->MainCamera.Get();
    ASSERT_TRUE(glide->isSmooth);
    // The starting point the glide interpolates from, taken before more frames pass so that the
    // expected path can be worked out independently.
    const Vector3 from = glide->lastPos;
    const Vector3 to = Display("Doctor_1")->CameraViewTrans->transform->Position();
    // The avatar's camera pose has to lie more than a unit off, since anything nearer would still
    // count as home and the last check of this test would lose its ground.
    ASSERT_GT(glm::length(to - from), 1.0f);
    while (glide->lerpTime < 0.5f) Tick();
    // Frames are whole, so the loop stops at or just past 0.5. The expected point uses the time
    // actually reached: at 0.5 it is halfway from start to target, at 0.52 it is 52 % of the way.
    const float t = std::min(glide->lerpTime, 1.0f);
    EXPECT_NEAR(glm::length(glide->transform->Position() - (from + (to - from) * t)), 0, 1e-3f);
    EXPECT_FALSE(shop->CheckShopCameraAtOrigin());
    // At least 0.5 s have passed, so 0.6 s more goes beyond the full second. The glide must then
    // have switched itself off and rest on the target.
    TickSeconds(0.6f);
    EXPECT_FALSE(glide->isSmooth);
    EXPECT_NEAR(glm::length(glide->transform->Position() - to), 0, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped; 1 means equal orientation.
    const float dot = std::fabs(glm::dot(glide->transform->Rotation(), Display("Doctor_1")->CameraViewTrans->transform->Rotation()));
    EXPECT_NEAR(dot, 1, 1e-4f);

    // Away from home the room takes no touch.
    ASSERT_TRUE(frontend_test::TouchByName(*world, "map", camera));
    EXPECT_EQ(shop->Fade->state, ZUIFade::State::Idle);
}

TEST_F(ShopScene, TouchingALockedOrBuyableAvatarChangesNoColours) {
    Tick(20);
    for (auto [name, state] : {std::pair{"Swat_1", AvatarExistState::Locked}, {"Mike_1", AvatarExistState::Unlocked}}) {
        SCOPED_TRACE(name);
        UIShopPlayerController* d = Display(name);
        d->avatarData()->exist_state = state;
        // Brings the colours in line with the state just written. Otherwise the tint remembered
        // next would belong to the former state and the comparison after the touch would mean
        // nothing.
        d->ChangeAvatarShader(false);
        const Color before = Tint(d);
        // The first pass leaves the camera on its way to an avatar and a panel open. The pose is
        // put back, the glide is stopped so that it does not carry the camera off again, and the
        // panels are closed; without this the room would ignore the second touch.
        shop->MainCamera->transform->SetPositionAndRotation(shop->CameraOrigin->transform->Position(),
                                                            shop->CameraOrigin->transform->Rotation());
        shop->MainCamera->isSmooth = false;
        shop->HidePanels();
        ASSERT_TRUE(frontend_test::TouchByName(*world, std::string("AvatarSet/") + name, camera));
        // Two notions part here: the shop's current display is the one being looked at, while
        // cur_avatar is the one the player uses. A locked or buyable avatar becomes the first and
        // not the second.
        EXPECT_EQ(shop->CurrentAvatar(), d);
        EXPECT_EQ(data->cur_avatar, AvatarType::Human);
        EXPECT_EQ(Tint(d), before);
        EXPECT_EQ(Outline(Display("Human_1")), Color(0.3f, 1, 0, 0.6f));
    }
}

TEST_F(ShopScene, ALookUpgradeBringsItsModelUpAndPlaysTheEffect) {
    // Set by hand because no touch takes place. The check that follows starts from this display
    // and has to move on from it to the look named by the record.
    shop->currentAvatar = Display("Human_1");
    Record(AvatarType::Human)->avatar_state = AvatarData::AvatarState::Strong;
    testing_support::ExpectLogError none("");
    shop->CheckAvatarPosInShop();
    EXPECT_EQ(Display("Human_1")->transform->LocalPosition().y, -5) << "the old look goes out of sight";
    EXPECT_EQ(Display("Human_2")->transform->LocalPosition(), Display("Human_2")->shop_pos);
    EXPECT_EQ(shop->CurrentAvatar(), Display("Human_2")) << "the new look is the current display";
    EXPECT_TRUE(shop->level_up_eff->IsPlaying());
    EXPECT_EQ(shop->level_up_eff->transform->Position(), Display("Human_2")->transform->Position());
}

// The displays' clips ------------------------------------------------------------------------------

TEST_F(ShopScene, DisplayIdlesFlourishesAndLoopsThePickedClipUntilBack) {
    UIShopPlayerController* d = Display("Human_1");
    auto* anim = d->game_object->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    // The clip states are dereferenced further down without a check, so they are required up
    // front.
    for (const char* clip : {"Idle01", "Idle02", "Idle03", "Idle04"}) ASSERT_NE(anim->GetState(clip), nullptr) << clip;
    // Idle for 3 s, then the flourish until 90 % of it has played, then idle again.
    d->OnBackFromClicked();
    ASSERT_EQ(d->playerStateType, UIShopPlayerStateType::Idle);
    TickSeconds(2.9f);
    EXPECT_EQ(d->playerStateType, UIShopPlayerStateType::Idle);
    // The change is due at 3 s. Ticking stops 0.1 s short of it and then allows up to six frames,
    // so rounding to whole frames cannot fail the test, while a change before 2.9 s still does.
    for (int i = 0; i < 6 && d->playerStateType == UIShopPlayerStateType::Idle; ++i) Tick();
    ASSERT_EQ(d->playerStateType, UIShopPlayerStateType::IdleAfter);
    EXPECT_TRUE(anim->IsPlaying("Idle02"));
    int frames = 0;
    // The limit of 200 frames ends the loop if the flourish never finishes; the check for Idle
    // afterwards then reports it.
    while (d->playerStateType == UIShopPlayerStateType::IdleAfter && frames < 200) {
        // The state is looked at once a frame, so the clip can overshoot the 90 % mark by up to
        // one frame before the display returns to idle.
        EXPECT_LT(anim->GetState("Idle02")->time, 0.9f * anim->GetState("Idle02")->Length() + frontend_test::kFrame);
        Tick();
        ++frames;
    }
    EXPECT_EQ(d->playerStateType, UIShopPlayerStateType::Idle);
    EXPECT_NEAR(frames * frontend_test::kFrame, 0.9f * anim->GetState("Idle02")->Length(), 2 * frontend_test::kFrame);

    // Picked: the clip, then its loop, for good; a second pick plays the clip again.
    d->SetPlayerState(d->OnclickState);
    ASSERT_EQ(d->playerStateType, UIShopPlayerStateType::OnClick);
    d->SetPlayerState(d->OnclickState);
    EXPECT_EQ(d->playerStateType, UIShopPlayerStateType::OnClick) << "the same state does not restart";
    TickSeconds(anim->GetState("Idle03")->Length());
    ASSERT_EQ(d->playerStateType, UIShopPlayerStateType::OnCLickAfter);
    TickSeconds(5);
    EXPECT_EQ(d->playerStateType, UIShopPlayerStateType::OnCLickAfter) << "the loop waits for the panel to close";
    // From the loop this is a real change of state, unlike the repeated pick above, so it takes
    // effect.
    d->SetPlayerState(d->OnclickState);
    EXPECT_EQ(d->playerStateType, UIShopPlayerStateType::OnClick);
    Tick();
    // The clip had already run to its end. Had it not been rewound, its time after a single frame
    // would still be near its full length.
    EXPECT_LT(anim->GetState("Idle03")->time, 0.3f) << "the picked clip plays from its start again";
    d->OnBackFromClicked();
    EXPECT_EQ(d->playerStateType, UIShopPlayerStateType::Idle);
}

TEST(ShopPlayerState, CreateMakesTheKindOfEachTypeAndIdleForOthers) {
    // Creating a state must not touch its owner, since none exists here.
    UIShopPlayerController* owner = nullptr;
    // Types without a kind of their own, here 0 and 9, get an idle object that still reports the
    // number asked for. The kind of the object and its reported type are therefore checked
    // separately.
    const struct {
        int type;
        bool idle_kind;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {0, true}, {9, true}};
    for (const auto& c : cases) {
        auto s = UIShopPlayerState::Create(static_cast<UIShopPlayerStateType>(c.type), owner);
        EXPECT_EQ(ToInt(s->GetStateType()), c.type);
        EXPECT_EQ(dynamic_cast<UIShopPlayerStateIdle*>(s.get()) != nullptr, c.idle_kind) << c.type;
    }
}

TEST_F(ShopScene, SwatCapTurnsBackAndSkipsThePickedClipOnEntering) {
    // A Swat display with a second animated object holding the cap's bone, and one without.
    UIShopPlayerController* swat = Display("Swat_1");
    engine::GameObject* cap = engine::GameObject::Create("Cap");
    cap->transform->SetParent(swat->transform, false);
    engine::Transform* bone = cap->transform;
    // Nests the parts under one another, each new one becoming the parent of the next. After the
    // loop, bone is the innermost part, the one whose turn is measured.
    for (const char* part : {"Dummy_Swat02_All", "Dummy_Swat02_Root", "Bone_Swat02_C"}) {
        engine::GameObject* g = engine::GameObject::Create(part);
        g->transform->SetParent(bone, false);
        bone = g->transform;
    }
    swat->SubAnimationObj = cap;
    swat->OnBackFromClicked();
    const Vector3 euler = engine::Quat::ToEuler(bone->LocalRotation());
    // The Euler angles come back as values from 0 to 360, so a turn of -82 degrees reads as 278.
    EXPECT_NEAR(euler.z, 360 - 82, 1e-3f) << "turned -82 degrees about its own z";
    // The second object was given no Animation, so entering the picked state and running its
    // frames has to work without a clip to play on it.
    swat->SetPlayerState(swat->OnclickState);
    EXPECT_EQ(swat->playerStateType, UIShopPlayerStateType::OnClick);
    Tick(2);
    EXPECT_EQ(Display("Human_1")->SubAnimationObj.Get(), nullptr) << "a display without one animates alone";
}

} // namespace
