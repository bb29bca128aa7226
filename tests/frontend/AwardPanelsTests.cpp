// The two prize dialogs on the shipped templates, shown over the shop's controls: where they
// are placed, what they show, their OK button (which hides before its action, so an action may
// show the dialog again), one dialog of each at a time, and a destroyed dialog forgetting its
// action.
#include <gtest/gtest.h>

#include <string>

#include "frontend/AwardPanels.h"
#include "frontend/UIShopSceneController.h"
#include "tests/frontend/FrontendTestWorld.h"

namespace {

// Each test starts on a freshly opened world with the shop loaded, and root is that scene's
// ZUIControls object, the parent the dialogs are hung under. The dialogs are reached through their
// static Instance, so what one test leaves behind has to be removed in TearDown. A failed ASSERT
// in SetUp makes gtest skip the test body, but TearDown still runs.
class AwardPanels : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("award_panels");
        ASSERT_TRUE(world->LoadScene("UIShop"));
        frontend_test::Tick(*world, 30); // past the fade-in
        UISceneController* scene = UISceneController::Instance();
        ASSERT_NE(scene, nullptr);
        root = scene->ZUIControls.Get();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        // The dialogs go while their world is still open. A test that showed one dialog or none
        // needs no case of its own here, since DestroyPanel with no dialog does nothing.
        AwardGetPanel::DestroyPanel();
        AwardChangePanel::DestroyPanel();
        frontend_test::CloseFrontendWorld(world);
    }
    // The id is the only part that varies: the tests pass 1 for a press, which OK must ignore, and
    // 3 for the click it acts on.
    static ZUIEvent Event(int id) { return ZUIEvent{nullptr, id, 0, 0, {}}; }
    // Asks for the whole chain of parents to be active, not just the object itself. A null
    // component counts as hidden, so an expected false proves something only once the pointer has
    // been checked.
    static bool Shown(const engine::Component* c) { return c && c->game_object->ActiveInHierarchy(); }
    template <typename T>
    static bool Shown(const engine::Handle<T>& h) { return Shown(h.Get()); }

    std::unique_ptr<engine::World> world;
    engine::GameObject* root = nullptr;
};

TEST_F(AwardPanels, ThePrizeDialogShowsItsPictureCountAndBackingInFrontOfTheRoot) {
    // The rows share one reused dialog, so their order matters: the second hides the count and
    // shows the backing, and the third must undo both. State left over from the row before would
    // fail there.
    const struct {
        const char* image;
        int count;
        bool backing;
        bool count_shown;
    } cases[] = {
        {"Cash_300", 300, false, true},
        {"Laser_Part1", 1, true, false}, // a single prize shows no count
        {"Crystal_2", 2, false, true},
        {"Laser", 1, false, false},
        {"Cash_s", 0, false, true}, // only 1 hides the count
    };
    AwardGetPanel* first = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        AwardGetPanel* dialog = AwardGetPanel::ShowAwardGetPanel(root, nullptr, c.image, c.count, c.backing);
        ASSERT_NE(dialog, nullptr);
        if (!first) first = dialog;
        EXPECT_EQ(dialog, first) << "one prize dialog, reused";
        EXPECT_EQ(AwardGetPanel::Instance(), dialog);
        EXPECT_EQ(dialog->transform->Parent(), root->transform);
        EXPECT_EQ(dialog->transform->LocalPosition(), engine::Vector3(0, 0, -60));
        EXPECT_TRUE(Shown(dialog));
        ASSERT_TRUE(dialog->award_src && dialog->award_bk && dialog->count_label && dialog->ok_button);
        EXPECT_EQ(dialog->award_src->texture(), c.image);
        // The text is written even while the label is hidden: "Laser_Part1" with count 1 still
        // expects "1", although the next check wants the label out of sight.
        EXPECT_EQ(dialog->count_label->Text(), std::to_string(c.count));
        EXPECT_EQ(Shown(dialog->count_label), c.count_shown);
        EXPECT_EQ(Shown(dialog->award_bk), c.backing);
    }
}

TEST_F(AwardPanels, TheConversionDialogShowsBothPicturesAndAlwaysItsCount) {
    const struct {
        const char* from;
        const char* to;
        int count;
        bool backing;
    } cases[] = {{"Laser_Part2", "Cash_s", 1, true}, {"AK47", "Cash_s", 12000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        AwardChangePanel* dialog = AwardChangePanel::ShowAwardChangePanel(root, nullptr, c.from, c.to, c.count, c.backing);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(AwardChangePanel::Instance(), dialog);
        EXPECT_EQ(dialog->transform->Parent(), root->transform);
        EXPECT_EQ(dialog->transform->LocalPosition(), engine::Vector3(0, 0, -60));
        ASSERT_TRUE(dialog->award_src && dialog->award_des && dialog->award_bk && dialog->count_label);
        EXPECT_EQ(dialog->award_src->texture(), c.from);
        EXPECT_EQ(dialog->award_des->texture(), c.to);
        EXPECT_EQ(dialog->count_label->Text(), std::to_string(c.count));
        EXPECT_TRUE(Shown(dialog->count_label)) << "the amount shows even when it is 1";
        EXPECT_EQ(Shown(dialog->award_bk), c.backing);
    }
    // Only the conversion dialog was shown in this test, so showing it must not have created a
    // prize dialog along the way.
    EXPECT_EQ(AwardGetPanel::Instance(), nullptr) << "the two dialogs are separate";
}

// The finger presses the template's OK button: the dialog hides, then its action runs, once.
TEST_F(AwardPanels, OkHidesTheDialogThenRunsItsActionOnAClickOnly) {
    int get_ok = 0, change_ok = 0;
    bool hidden_when_run = false;
    AwardGetPanel* get = AwardGetPanel::ShowAwardGetPanel(root, [&] {
        ++get_ok;
        // Read inside the action, because only there can the order be seen: the object must
        // already be inactive when the action starts. The flag begins as false, so an action that
        // did not run fails the check too.
        hidden_when_run = !AwardGetPanel::Instance()->game_object->ActiveSelf();
    }, "Cash_500", 500, false);
    ASSERT_NE(get, nullptr);
    get->OnOKButton(Event(1)); // a press is no click
    EXPECT_EQ(get_ok, 0);
    EXPECT_TRUE(Shown(get));
    // Pressing the button by its scene path, instead of calling OnOKButton, also covers how the
    // template's OkButton is connected to the dialog.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/AwardGetPanel(Clone)/OkButton"));
    EXPECT_EQ(get_ok, 1);
    EXPECT_TRUE(hidden_when_run);
    EXPECT_FALSE(Shown(get));

    AwardChangePanel* change = AwardChangePanel::ShowAwardChangePanel(root, [&] { ++change_ok; }, "AK47", "Cash_s", 900, false);
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/AwardChangePanel(Clone)/OkButton"));
    EXPECT_EQ(change_ok, 1);
    EXPECT_FALSE(Shown(change));

    // Without an action OK only hides.
    AwardGetPanel::ShowAwardGetPanel(root, nullptr, "Cash_800", 800, false);
    // The pointer from the first show still holds, because a hidden dialog is reused and not made
    // anew. The count staying at 1 shows that the null action replaced the earlier one.
    get->OnOKButton(Event(3));
    EXPECT_FALSE(Shown(get));
    EXPECT_EQ(get_ok, 1);
}

// A prize whose OK leads to a second prize in the same dialog (a completed weapon, a bonus).
TEST_F(AwardPanels, AnOkActionMayShowTheSameDialogAgainWithItsOwnAction) {
    int second = 0;
    AwardGetPanel::ShowAwardGetPanel(root, [&] {
        AwardGetPanel::ShowAwardGetPanel(root, [&] { ++second; }, "Laser", 1, false);
    }, "Laser_Part3", 1, true);
    AwardGetPanel* dialog = AwardGetPanel::Instance();
    // This click hides the dialog and then runs the outer action, which shows it again with a new
    // action stored while the old one is still running. Were the hiding done after the action, the
    // second prize would vanish at once.
    dialog->OnOKButton(Event(3));
    EXPECT_TRUE(Shown(dialog)) << "shown again by the first action";
    EXPECT_EQ(dialog->award_src->texture(), "Laser");
    EXPECT_FALSE(Shown(dialog->award_bk));
    // The click that stored the inner action must not run it as well; it waits for the next OK,
    // which takes the count from 0 to 1.
    EXPECT_EQ(second, 0);
    dialog->OnOKButton(Event(3));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Shown(dialog));
}

TEST_F(AwardPanels, DestroyingADialogDropsItAndItsActionAndTheNextShowMakesANewOne) {
    int runs = 0;
    AwardGetPanel* get = AwardGetPanel::ShowAwardGetPanel(root, [&] { ++runs; }, "Cash_300", 300, false);
    AwardChangePanel* change = AwardChangePanel::ShowAwardChangePanel(root, [&] { ++runs; }, "AK47", "Cash_s", 5, false);
    ASSERT_TRUE(get && change);
    // Handles can be tested after their object is destroyed, which the raw pointers get and change
    // cannot.
    engine::Handle<AwardGetPanel> old_get(get);
    engine::Handle<AwardChangePanel> old_change(change);
    AwardGetPanel::DestroyPanel();
    AwardChangePanel::DestroyPanel();
    // The instance is cleared by DestroyPanel itself, before a frame passes. The objects are
    // checked only after the tick below.
    EXPECT_EQ(AwardGetPanel::Instance(), nullptr);
    EXPECT_EQ(AwardChangePanel::Instance(), nullptr);
    frontend_test::Tick(*world);
    EXPECT_FALSE(old_get) << "its object is gone";
    EXPECT_FALSE(old_change);
    EXPECT_EQ(engine::GameObject::Find("ZUI/ZUIControls/AwardGetPanel(Clone)"), nullptr);
    AwardGetPanel::DestroyPanel(); // none left: nothing happens
    AwardChangePanel::DestroyPanel();
    EXPECT_EQ(runs, 0);

    AwardGetPanel* again = AwardGetPanel::ShowAwardGetPanel(root, nullptr, "Cash_500", 500, false);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Shown(again));
    again->OnOKButton(Event(3));
    EXPECT_EQ(runs, 0) << "the old action went with the old dialog";

    // A dialog that goes with its scene clears the instance too.
    AwardChangePanel* other = AwardChangePanel::ShowAwardChangePanel(root, nullptr, "AK47", "Cash_s", 5, false);
    // Two dialogs now exist, one hidden by its OK and one still showing, so loading the scene
    // again covers both states.
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(world->LoadScene("UIShop"));
    frontend_test::Tick(*world);
    EXPECT_EQ(AwardGetPanel::Instance(), nullptr);
    EXPECT_EQ(AwardChangePanel::Instance(), nullptr);
}

} // namespace
