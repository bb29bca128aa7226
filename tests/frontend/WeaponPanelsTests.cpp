// The weapon panels on the shipped shop: the carousel centred on the equipped weapon, its view by
// distance from the centre, the "new" badge, buying, unlocking and equipping through the buying
// and owned cards, the one-level upgrades and refills with their exchange offers, the secondary
// panel's rows by weapon type and its whole-level upgrade, and a player's way through it all with
// the profile read back from disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/render/Material.h"
#include "audio/AnimationUtil.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopWeaponPanelController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "tests/frontend/ShopTestWorld.h"
#include "tools/atlas/AtlasPacker.h"
#include "ui/UIMoneyController.h"

namespace {

using Type = WeaponPropertyType;

// Builds the event a button handler takes, so that a test can call the handler directly without a
// finger. The control matters for the upgrade and ammunition handlers, where the tests pass the
// pressed row's button; the other handlers are called with a null control.
ZUIEvent Click(ZUIControl* control = nullptr) { return ZUIEvent{control, 3, 0, 0, {}}; }

// Gives an empty string both for an empty handle and for an object without a label, so a missing
// button look shows up as a text mismatch instead of a crash in the test.
std::string LabelOf(const engine::Handle<engine::GameObject>& look) {
    const ZUILabel* l = look.Get() ? look.Get()->GetComponent<ZUILabel>() : nullptr;
    return l ? l->Text() : "";
}

// Opens the shop through the base fixture and keeps typed pointers to its two weapon panels. The
// tests set the profile in `data` first, then call Open, page with DragTo, and press buttons
// through the handlers. Equipment and weapon states have to be set before Open, because the
// carousel chooses its page and builds its items from them when it is shown.
class WeaponPanels : public frontend_test::ShopWorld {
protected:
    WeaponPanels() : ShopWorld("weapon_panels") {}
    void SetUp() override {
        ShopWorld::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function. Without this
        // check the lines below would go on to use a shop that may not have been opened.
        if (HasFatalFailure()) return;
        primary = dynamic_cast<UIShopWeaponPanelController*>(shop->PrimaryWeaponPanel.Get());
        secondary = dynamic_cast<UIShopSubWeaponPanelController*>(shop->SecondaryWeaponPanel.Get());
        ASSERT_TRUE(primary && secondary) << "the shop wires both weapon panels";
        ASSERT_NE(shop->SceneAudio.Get(), nullptr);
        // The delegate gets the event name by reference, so it can change what is played. The name
        // is recorded before it may be cleared, and Played therefore counts an event even when the
        // content has no template for it.
        shop->SceneAudio->SetAudioEventPlayDelegate([this](std::string& name) {
            played.push_back(name);
            // An event whose template is not in this content plays nothing (a warning only).
            if (!engine::Resources::LoadText("SoundEvent/" + name)) name.clear();
        });
    }
    // Counts exact matches since the list was last cleared. A test that wants the sounds of one
    // action clears `played` just before it, as paging the carousel may have added entries of its
    // own.
    int Played(const std::string& name) const { return static_cast<int>(std::count(played.begin(), played.end(), name)); }

    AvatarData* Avatar() { return data->GetAvatarData(data->cur_avatar); }
    // Google Test allows a fatal ASSERT only in functions returning void, so a missing weapon is
    // recorded as a failure here and null is returned to the caller.
    WeaponData* Weapon(const std::string& name) {
        WeaponData* w = data->GetWeaponData(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Open(UIShopWeaponCarouselPanel* panel) {
        panel->Show();
        Tick(4); // the carousel's task and its first view
    }
    // Finds an item by its weapon's name, or gives null. The pointer lasts no longer than the
    // carousel's items: popping the panel destroys them, so a test that hides the panel and opens
    // it again has to look its item up again.
    WeaponScaleScrollerObj* Item(UIShopWeaponCarouselPanel* panel, const std::string& name) {
        for (WeaponScaleScrollerObj* item : panel->Items())
            if (item->weaponData() && item->weaponData()->weapon_name == name) return item;
        return nullptr;
    }
    // The list's local x tells which page is shown: it is 0 on the first page and 100 less for
    // each page after it, so page 2 is at -200.
    float ListX(UIShopWeaponCarouselPanel* panel) { return panel->ScrollerObjList->transform->LocalPosition().x; }

    // A finger drags across the carousel by `dx` UI units over a few frames and lifts; the
    // frames run until the carousel rests on a page again.
    void Drag(UIShopWeaponCarouselPanel* panel, float dx) {
        // The drag starts at the screen point of the panel's own Scroller, found by its scene
        // path, so the same helper serves both the primary and the secondary panel.
        engine::Vector2 at;
        ASSERT_TRUE(frontend_test::ScreenPointOfControl(
            "ZUI/ZUIControls/" + panel->game_object->name + "/Scroller", at));
        constexpr int kFinger = 3, kSteps = 8;
        const float px = dx * 2; // 960 pixels over 480 units
        // Each phase gets a frame of its own: one for Began, eight for Moved and one for Ended. If
        // two phases were set before a single Tick, the second would replace the first and the
        // carousel would never see it.
        engine::Input::SetTouches({{kFinger, at, {0, 0}, engine::TouchPhase::Began}});
        Tick();
        for (int i = 1; i <= kSteps; ++i) {
            // Positions are worked out from the starting point, not added up step by step, so the
            // last move lands exactly on the full distance. A drag of -70 units is -140 pixels, in
            // eight moves of -17.5 pixels.
            const engine::Vector2 p{at.x + px * float(i) / kSteps, at.y};
            engine::Input::SetTouches({{kFinger, p, {px / kSteps, 0}, engine::TouchPhase::Moved}});
            Tick();
        }
        // The finger lifts where the last move left it and with no delta, so the release adds no
        // movement to the drag.
        engine::Input::SetTouches({{kFinger, {at.x + px, at.y}, {0, 0}, engine::TouchPhase::Ended}});
        Tick();
        // The input is emptied so that the frames run below, and those of the test afterwards,
        // have no finger in them.
        engine::Input::SetTouches({});
        // The carousel is still gliding to its page while `scroll` is set. The limit of 300 frames
        // turns a carousel that never settles into a failed assertion instead of an endless loop.
        for (int i = 0; i < 300 && panel->Scroller->scroll; ++i) Tick();
        ASSERT_FALSE(panel->Scroller->scroll) << "the carousel came to rest";
    }
    // Pages the carousel to the weapon by dragging, a page at a time.
    void DragTo(UIShopWeaponCarouselPanel* panel, const std::string& name) {
        // The guard bounds the number of drags. If the name is not in the list the target stays 0,
        // the loop runs out its guard and the assertion after it reports the weapon that was
        // reached instead.
        for (int guard = 0; guard < 30 && panel->currentWeapon->weapon_name != name; ++guard) {
            int target = 0;
            for (size_t i = 0; i < panel->weaponList.size(); ++i)
                if (panel->weaponList[i]->weapon_name == name) target = static_cast<int>(i);
            // Later pages lie at a smaller list x, so the finger moves left to go forward and
            // right to go back. Pages are 100 units apart, and 70 is more than half of that but
            // less than a whole page, so one drag turns one page.
            Drag(panel, target > panel->Scroller->cur_page ? -70.0f : 70.0f);
        }
        ASSERT_EQ(panel->currentWeapon->weapon_name, name);
    }
    // The exchange dialog of the primary panel only; the secondary panel keeps its own, which its
    // test asks for directly.
    CrystalMsgBoxController* ExchangeBox() const { return primary->ExchangeDialog(); }
    // The placeholder makes a missing dialog readable in the failure message, next to the text
    // that was expected.
    static std::string BoxText(GameMsgBoxController* box) {
        return box && box->msg_content ? box->msg_content->Text() : "<no dialog>";
    }
    UIShopPanelController* IapPanel() const { return shop->MoneyController->IapPanel.Get(); }
    // Sets how much cash and how many vouchers one crystal gives, so that the expected crystal
    // counts don't depend on the shipped configuration. At 200 cash a crystal, 1500 missing cash
    // is 7.5 crystals, which the shop rounds up to 8.
    void Rates(float cash, float voucher) {
        cfg->crystal_to_cash = cash;
        cfg->crystal_to_voucher = voucher;
    }

    UIShopWeaponPanelController* primary = nullptr;
    UIShopSubWeaponPanelController* secondary = nullptr;
    // The names of the audio events in the order they were asked for, filled by the delegate set
    // in SetUp.
    std::vector<std::string> played;
};

TEST_F(WeaponPanels, OpeningCentresTheEquippedWeaponOnItsPage) {
    std::vector<WeaponData*> primaries = data->GetPrimaryWeapons();
    ASSERT_GE(primaries.size(), 3u);
    // The third weapon is used because its page is not the one a carousel starts on by default: a
    // panel that ignored the equipped weapon would stay at x 0 and fail the checks for page 2 and
    // x -200.
    WeaponData* third = primaries[2];
    third->exist_state = WeaponExistState::Owned;
    Avatar()->primary_equipment = third->weapon_name;

    Open(primary);
    EXPECT_EQ(shop->TopPanel(), primary);
    EXPECT_EQ(shop->BackButton->transform->Find("Mask")->game_object->GetComponent<ZUIMeshSprite>()->texture(), "Mask");
    ASSERT_EQ(primary->weaponList, primaries);
    EXPECT_EQ(primary->currentWeapon, third);
    EXPECT_EQ(primary->Scroller->cur_page, 2);
    EXPECT_FLOAT_EQ(ListX(primary), -200);
    EXPECT_FLOAT_EQ(primary->Scroller->position.x, -200);
    const float n = static_cast<float>(primaries.size());
    // The border lies one page beyond the last weapon. With three weapons the last page rests at
    // -200 and the border is at -300.
    EXPECT_FLOAT_EQ(primary->Scroller->borderXMin, -100 * n);
    EXPECT_FLOAT_EQ(primary->Scroller->rangeXMin, -100 * n);

    // One item a page, in table order, each at its page's distance and depth step.
    const std::vector<WeaponScaleScrollerObj*> items = primary->Items();
    ASSERT_EQ(items.size(), primaries.size());
    ASSERT_EQ(primary->Scroller->pageX.size(), primaries.size());
    const float row_y = primary->Scroller->transform->LocalPosition().y;
    ZUI* root = primary->game_object->GetComponentInParent<ZUI>();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(primaries[i]->weapon_name);
        EXPECT_EQ(items[i]->weaponData(), primaries[i]);
        EXPECT_FLOAT_EQ(primary->Scroller->pageX[i], -100.0f * float(i));
        EXPECT_FLOAT_EQ(items[i]->transform->LocalPosition().x, 100.0f * float(i));
        EXPECT_FLOAT_EQ(items[i]->transform->LocalPosition().y, row_y);
        const std::string frame = items[i]->WeaponImage->texture();
        EXPECT_EQ(frame, "weapon_" + primaries[i]->weapon_name);
        // The texture name alone would match even if no atlas held such a picture, so the name is
        // also looked up in the ZUI root that draws the panel.
        EXPECT_NE(root->GetTextureInfo(frame), nullptr) << frame << " is in the shop's atlases";
        // Grey stands for everything not owned: a weapon that is unlocked but not yet bought is
        // grey too, although it has no lock tag.
        EXPECT_EQ(items[i]->WeaponImage->GrayStyle(), primaries[i]->exist_state != WeaponExistState::Owned);
        EXPECT_FALSE(items[i]->Level->game_object->ActiveSelf()) << "levels are for secondary weapons";
        EXPECT_FALSE(items[i]->CraftEffect->ActiveSelf());
    }
    EXPECT_EQ(primary->currentWeaponObj.Get(), items[2]);
    // Tags: the equipped one, the locked ones; an unlocked, unequipped one none.
    EXPECT_EQ(items[2]->ExistStateImage->texture(), "tag_equipped");
    // These two lines rely on the starting profile, in which Uzi is still locked and M32 is
    // unlocked but not equipped. Neither is the third weapon, whose state was changed above.
    EXPECT_EQ(Item(primary, "Uzi")->ExistStateImage->texture(), "tag_locked");
    EXPECT_EQ(Item(primary, "M32")->ExistStateImage->texture(), "");
    EXPECT_NE(root->GetTextureInfo("tag_equipped"), nullptr);
    EXPECT_NE(root->GetTextureInfo("tag_locked"), nullptr);

    EXPECT_EQ(primary->Name->Text(), third->config->show_name);
    EXPECT_TRUE(primary->AreaOwned->game_object->ActiveSelf());
    EXPECT_FALSE(primary->AreaNotOwned->game_object->ActiveSelf());
}

// Places an item at chosen distances from the centre and checks the three values that follow from
// them: scale 1 - 0.0016 d, opacity 0.8 - d / 450 with 0.2 added for an owned weapon closer than
// 60, and depth 0.03 d. The opacity is held at 0.1 or more and the scale at 0 or more.
TEST_F(WeaponPanels, TheViewGrowsFadesAndComesForwardTowardsTheCentre) {
    Avatar()->primary_equipment = "MP5";
    Open(primary);
    WeaponScaleScrollerObj* owned = Item(primary, "MP5");
    WeaponScaleScrollerObj* locked = Item(primary, "Uzi");
    ASSERT_TRUE(owned && locked);
    EXPECT_FLOAT_EQ(owned->scaleFactor, 0.0016f);
    EXPECT_FLOAT_EQ(owned->alphaFactor, 1.0f / 450);
    EXPECT_FLOAT_EQ(owned->depthFactor, 0.03f);

    struct Case {
        bool owned;
        float d, scale, opacity;
    };
    // At 100 the scale is 1 - 0.16 = 0.84 and the opacity 0.8 - 0.2222 = 0.5778, owned or not. At
    // 400 the opacity would be -0.089 and is raised to 0.1, while the scale is still 0.36. At 700
    // the scale would be -0.12 and is raised to 0.
    const std::vector<Case> cases{
        {true, 0, 1.0f, 1.0f},
        {true, 100, 0.84f, 0.5778f},
        {false, 0, 1.0f, 0.8f},
        {false, 100, 0.84f, 0.5778f},
        {true, 59, 1 - 59 * 0.0016f, 0.8f - 59.0f / 450 + 0.2f},
        {true, 60, 0.904f, 0.8f - 60.0f / 450}, // the owned bonus ends at 0.6 of a page
        {true, 400, 0.36f, 0.1f},               // never below 0.1
        {false, 700, 0.0f, 0.1f},               // never below nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.owned ? "owned" : "locked") + " at " + std::to_string(c.d));
        WeaponScaleScrollerObj* item = c.owned ? owned : locked;
        // The list moves the item to distance d from the centre.
        const engine::Vector3 list = primary->ScrollerObjList->transform->LocalPosition();
        // An item's distance is its own x plus the list's x, so the list goes to d minus the
        // item's x. For Uzi, which sits at x 100, a distance of 0 needs the list at -100.
        primary->ScrollerObjList->transform->SetLocalPosition({c.d - item->transform->LocalPosition().x, list.y, list.z});
        // The view is updated by a direct call with no frame in between, so the scroller gets no
        // chance to move the list back to a page before the values are read.
        item->UpdateScaleScrollerView();
        EXPECT_NEAR(item->Distance(), c.d, 1e-3);
        EXPECT_NEAR(item->transform->LocalScale().x, c.scale, 1e-4);
        EXPECT_NEAR(item->transform->LocalScale().y, c.scale, 1e-4);
        EXPECT_FLOAT_EQ(item->transform->LocalScale().z, 1);
        EXPECT_NEAR(item->transform->LocalPosition().z, c.d * 0.03f, 1e-4);
        EXPECT_NEAR(item->BackgroundImage->color().a, c.opacity, 1e-4);
        if (c.owned) {
            EXPECT_NEAR(item->WeaponImage->color().a, c.opacity, 1e-4);
        } else {
            // A grey picture carries the opacity in its grey material.
            ASSERT_TRUE(item->WeaponImage->GrayStyle());
            ASSERT_NE(item->WeaponImage->GrayMaterial(), nullptr);
            EXPECT_NEAR(item->WeaponImage->GrayMaterial()->GetColor(engine::Material::kColor).a, c.opacity, 1e-4);
        }
    }
    // The distance is passed in here, and the result has to follow that argument and not where the
    // item stands: the list has just been moved far off by the last case.
    EXPECT_NEAR(owned->OpacityAt(100), 0.5778f, 1e-4);
}

TEST_F(WeaponPanels, ANewWeaponLosesItsNoticeAtTheCentreAndItsBadgePastHalfAPage) {
    Avatar()->primary_equipment = "MP5";
    // An avatar notice with the weapon's name and two equal weapon notices: together they show
    // that the type is compared as well as the name, and that a visit to the centre removes one
    // notice, not all that match.
    data->UnlockList.push_back({UnlockInGame::UnlockType::Avatar, "Uzi"});
    data->UnlockList.push_back({UnlockInGame::UnlockType::Weapon, "Uzi"});
    data->UnlockList.push_back({UnlockInGame::UnlockType::Weapon, "Uzi"});
    Open(primary);
    WeaponScaleScrollerObj* uzi = Item(primary, "Uzi");
    ASSERT_NE(uzi, nullptr);
    EXPECT_TRUE(uzi->isNew);
    ASSERT_NE(uzi->newLabel.Get(), nullptr);
    EXPECT_EQ(uzi->newLabel->transform->Parent(), uzi->transform);
    EXPECT_EQ(uzi->newLabel->transform->LocalPosition(), (engine::Vector3{-95, 37, -1}));
    for (WeaponScaleScrollerObj* item : primary->Items())
        if (item != uzi) {
            EXPECT_FALSE(item->isNew) << item->weaponData()->weapon_name;
            EXPECT_EQ(item->newLabel.Get(), nullptr);
        }

    // Dragged to the centre: the first notice goes, the badge stays while the weapon is near.
    Drag(primary, -70);
    ASSERT_EQ(primary->currentWeapon->weapon_name, "Uzi");
    EXPECT_FALSE(uzi->isNew);
    // Three notices have become two. The avatar's is still first, so the one removed was a weapon
    // notice, and the second weapon notice is left.
    ASSERT_EQ(data->UnlockList.size(), 2u);
    EXPECT_EQ(data->UnlockList[0].Type, UnlockInGame::UnlockType::Avatar);
    EXPECT_EQ(data->UnlockList[1].Name, "Uzi");
    EXPECT_NE(uzi->newLabel.Get(), nullptr);

    // A page on, the badge is gone; the remaining notice stays for the next visit.
    Drag(primary, -70);
    EXPECT_EQ(primary->currentWeapon->weapon_name, primary->weaponList[2]->weapon_name);
    Tick();
    // Uzi now rests a full page, 100 units, from the centre, which is past the half page at which
    // the badge goes. Its removal leaves the notices alone, so there are still two.
    EXPECT_EQ(uzi->newLabel.Get(), nullptr);
    EXPECT_EQ(data->UnlockList.size(), 2u);
}

TEST_F(WeaponPanels, CraftingShortOfCashExchangesTheExactAmountAndFlashesIntoTheOwnedCard) {
    Rates(200, 2);
    Avatar()->primary_equipment = "MP5";
    WeaponData* uzi = Weapon("Uzi");
    uzi->exist_state = WeaponExistState::Unlocked;
    // The amounts below are worked out from this price. If the shipped table changes, the test
    // stops here with a clear reason instead of failing in many places.
    ASSERT_EQ(uzi->config->price.GetIntVal(), 1500);
    data->total_cash = GameDataInt(0);
    data->total_crystal = GameDataInt(10);
    Open(primary);
    DragTo(primary, "Uzi");
    EXPECT_EQ(primary->AreaNotOwned->ButtonText(), "Craft");

    played.clear();
    primary->OnWeaponCraftBuyEvent(Click());
    EXPECT_EQ(Played("UI_click"), 1) << "a refused purchase clicks";
    CrystalMsgBoxController* box = ExchangeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform->Parent(), primary->transform);
    EXPECT_EQ(BoxText(box), "You need 1500 more cash to complete the action.");
    // 1500 missing at 200 a crystal is 7.5, so 8 crystals are asked for.
    EXPECT_EQ(LabelOf(box->ok_button->m_NormalLabelObj), "8");
    EXPECT_EQ(box->Exchange.Crystal, 8);
    // The exchange credits the missing 1500 and not the 1600 that 8 crystals are worth, so no cash
    // is left over after the purchase.
    EXPECT_EQ(box->Exchange.Cash, 1500);
    EXPECT_EQ(box->Exchange.Voucher, 0);
    // True means that cash is being exchanged; the voucher exchange of the secondary panel has it
    // false.
    EXPECT_TRUE(box->Exchange.CashOrVoucher);
    // The panel remembers which purchase was refused, so that OK can repeat it once the money is
    // there. Buying has its own value, apart from the row numbers used for upgrades.
    EXPECT_EQ(primary->upgradePropertyIdx, UIShopWeaponPanelController::kBuyAction);
    EXPECT_EQ(uzi->exist_state, WeaponExistState::Unlocked);
    EXPECT_EQ(saves, 0);

    // One press does the exchange and the purchase: 10 - 8 leaves 2 crystals, 1500 cash comes in
    // and goes out again, and the profile is saved once for both.
    box->OnOKButton(Click());
    EXPECT_EQ(data->total_crystal.GetIntVal(), 2);
    EXPECT_EQ(data->total_cash.GetIntVal(), 0) << "exactly the price was credited and paid";
    EXPECT_EQ(uzi->exist_state, WeaponExistState::Owned);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(shop->MoneyController->CashLabel->Text(), "0");
    WeaponScaleScrollerObj* item = Item(primary, "Uzi");
    EXPECT_TRUE(item->isAnimateCraftEffect);
    EXPECT_TRUE(item->CraftEffect->ActiveSelf());
    EXPECT_EQ(Played("UI_craft"), 1);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(item->CraftEffect.Get(), "guang"));
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(item->WeaponImage->game_object, "weaponOwnedEffect"));
    // The weapon is already owned in the data, but the item keeps its old look until the flash is
    // over. The picture must therefore not be judged from the state alone while
    // `isAnimateCraftEffect` is set.
    EXPECT_TRUE(item->WeaponImage->GrayStyle()) << "grey until the flash ends";
    Tick();
    EXPECT_EQ(ExchangeBox(), nullptr);

    // The flash ends once "guang" has played 90 % of its length.
    engine::AnimationState* guang = item->CraftEffect->GetComponent<engine::Animation>()->GetState("guang");
    ASSERT_NE(guang, nullptr);
    const float length = guang->Length();
    // The time window below is a few frames wide, so a clip shorter than this would let almost any
    // ending pass.
    ASSERT_GT(length, 0.3f);
    // Starts at 1 because one frame of the flash has already run in the Tick above.
    int frames = 1;
    for (; frames < 90 && item->isAnimateCraftEffect; ++frames) {
        EXPECT_TRUE(item->WeaponImage->GrayStyle());
        Tick();
    }
    // The end of the flash can only be noticed on a frame, so the time may be off by one frame
    // below and two above 90 % of the clip.
    EXPECT_GE(frames * frontend_test::kFrame, 0.9f * length - frontend_test::kFrame);
    EXPECT_LE(frames * frontend_test::kFrame, 0.9f * length + 2 * frontend_test::kFrame);
    EXPECT_FALSE(item->isAnimateCraftEffect);
    EXPECT_FALSE(item->CraftEffect->ActiveSelf());
    EXPECT_FALSE(item->WeaponImage->GrayStyle());
    EXPECT_EQ(item->ExistStateImage->texture(), "");
    EXPECT_TRUE(primary->AreaOwned->game_object->ActiveSelf());
    EXPECT_FALSE(primary->AreaNotOwned->game_object->ActiveSelf());
    EXPECT_TRUE(primary->AreaOwned->EquipButton->game_object->ActiveSelf()) << "owned, not yet equipped";
}

// The price of 1500 less the 100 at hand is 1400, which is exactly 7 crystals with no rounding.
// With only 3 crystals OK must take nothing at all: the exchange is not done in part, and the
// premium panel opens on top of the weapons.
TEST_F(WeaponPanels, CraftingWithTooFewCrystalsOpensThePremiumPanel) {
    Rates(200, 2);
    Avatar()->primary_equipment = "MP5";
    WeaponData* uzi = Weapon("Uzi");
    uzi->exist_state = WeaponExistState::Unlocked;
    data->total_cash = GameDataInt(100);
    data->total_crystal = GameDataInt(3);
    Open(primary);
    DragTo(primary, "Uzi");
    primary->OnWeaponCraftBuyEvent(Click());
    ASSERT_NE(ExchangeBox(), nullptr);
    EXPECT_EQ(BoxText(ExchangeBox()), "You need 1400 more cash to complete the action.");
    EXPECT_EQ(ExchangeBox()->Exchange.Crystal, 7);
    ExchangeBox()->OnOKButton(Click());
    EXPECT_EQ(shop->TopPanel(), IapPanel());
    EXPECT_EQ(data->total_crystal.GetIntVal(), 3);
    EXPECT_EQ(data->total_cash.GetIntVal(), 100);
    EXPECT_EQ(uzi->exist_state, WeaponExistState::Unlocked);
    // Closing the premium panel goes back to the weapons, the carousel as it was.
    IapPanel()->Hide(true);
    EXPECT_EQ(shop->TopPanel(), primary);
    EXPECT_EQ(primary->currentWeapon, uzi);
    EXPECT_EQ(primary->Items().size(), primary->weaponList.size());
}

// Runs the crystal purchases on both sides of the price. A locked weapon asks first, an unlocked
// one is bought at once, and too few crystals lead to the premium panel with nothing spent and
// nothing saved.
TEST_F(WeaponPanels, UnlockingAndBuyingForCrystals) {
    Avatar()->primary_equipment = "MP5";
    struct Case {
        const char* weapon;
        WeaponExistState state;
        int crystals;
        const char* dialog; // the question asked first, none for a plain buy
        bool owned;         // after the purchase (else the premium panel opens)
        int left;
    };
    // XM12 costs 450 to unlock, so 500 leaves 50 and 449 is refused. M32 costs 280 to buy, so 300
    // leaves 20 and 279 is refused.
    const std::vector<Case> cases{
        {"XM12", WeaponExistState::Locked, 500, "Spend 450 zCrystals to own this weapon directly?", true, 50},
        {"XM12", WeaponExistState::Locked, 449, "Spend 450 zCrystals to own this weapon directly?", false, 449},
        {"M32", WeaponExistState::Unlocked, 300, nullptr, true, 20},
        {"M32", WeaponExistState::Unlocked, 279, nullptr, false, 279},
        // Locked though bought with crystals: its unlock price is 0, which unlocks nothing.
        {"M32", WeaponExistState::Locked, 300, "Spend 0 zCrystals to own this weapon directly?", false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " with " + std::to_string(c.crystals));
        // A refused case leaves the premium panel above the weapons. Closing all panels also pops
        // the carousel, so that Open builds it anew from the state and crystals set for this case.
        shop->HidePanels();
        Tick();
        WeaponData* w = Weapon(c.weapon);
        w->exist_state = c.state;
        data->total_crystal = GameDataInt(c.crystals);
        saves = 0;
        Open(primary);
        DragTo(primary, c.weapon);
        primary->OnWeaponCraftBuyEvent(Click());
        if (c.dialog) {
            GameMsgBoxController* box = primary->msgBox.Get();
            ASSERT_NE(box, nullptr);
            // The panel's own handle and the dialog's global instance must be the same object, as
            // the check at the end of the case uses only the global one.
            EXPECT_EQ(box, GameMsgBoxController::Instance());
            EXPECT_EQ(BoxText(box), c.dialog);
            EXPECT_EQ(w->exist_state, c.state) << "nothing happens before OK";
            box->OnOKButton(Click());
        }
        EXPECT_EQ(w->exist_state == WeaponExistState::Owned, c.owned);
        EXPECT_EQ(data->total_crystal.GetIntVal(), c.left);
        EXPECT_EQ(saves, c.owned ? 1 : 0);
        // Exactly one of the two happens: the weapon becomes owned, or the premium panel is on
        // top.
        EXPECT_EQ(shop->TopPanel() == IapPanel(), !c.owned);
        if (c.owned) {
            EXPECT_TRUE(Item(primary, c.weapon)->isAnimateCraftEffect);
        }
        Tick();
        EXPECT_EQ(GameMsgBoxController::Instance(), nullptr) << "the dialog is destroyed";
        w->exist_state = c.state;
    }

    // Cancel only closes the question.
    shop->HidePanels();
    Weapon("XM12")->exist_state = WeaponExistState::Locked;
    data->total_crystal = GameDataInt(1000);
    Open(primary);
    DragTo(primary, "XM12");
    primary->OnWeaponCraftBuyEvent(Click());
    ASSERT_NE(primary->msgBox.Get(), nullptr);
    primary->msgBox->OnCancelButton(Click());
    Tick();
    EXPECT_EQ(GameMsgBoxController::Instance(), nullptr);
    EXPECT_EQ(Weapon("XM12")->exist_state, WeaponExistState::Locked);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 1000);
}

// Takes a copy of the states, levels and money before equipping and compares it afterwards, so
// that a side effect on any primary weapon is caught and not only one on the two weapons involved.
TEST_F(WeaponPanels, EquippingChangesOnlyTheTagsAndTheCards) {
    Avatar()->primary_equipment = "MP5";
    WeaponData* uzi = Weapon("Uzi");
    uzi->exist_state = WeaponExistState::Owned;
    Open(primary);
    DragTo(primary, "Uzi");
    // The panel fills the same card again for each owned weapon, so this pointer stays good when
    // the carousel moves on and is used again at the end for MP5.
    WeaponInfoOwned* card = primary->AreaOwned.Get();
    ASSERT_TRUE(card->game_object->ActiveSelf());
    EXPECT_TRUE(card->EquipButton->game_object->ActiveSelf());
    EXPECT_FALSE(card->Ammo->game_object->ActiveSelf());

    struct Snapshot {
        std::vector<WeaponExistState> states;
        std::vector<int> levels;
        int cash, crystal, voucher;
        bool operator==(const Snapshot&) const = default;
    };
    const auto snapshot = [&] {
        Snapshot s{{}, {}, data->total_cash.GetIntVal(), data->total_crystal.GetIntVal(), data->total_voucher.GetIntVal()};
        for (WeaponData* w : data->GetPrimaryWeapons()) {
            s.states.push_back(w->exist_state);
            s.levels.push_back(w->damage_level + w->frequency_level + w->stretch_level + w->clip_level + w->range_level);
        }
        return s;
    };
    const Snapshot before = snapshot();
    std::vector<std::string> tags_before;
    for (WeaponScaleScrollerObj* item : primary->Items()) tags_before.push_back(item->ExistStateImage->texture());

    primary->OnEquipWeaponEvent(Click());
    EXPECT_EQ(Avatar()->primary_equipment, "Uzi");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(saves, 0) << "kept in memory until the next save";
    const std::vector<WeaponScaleScrollerObj*> items = primary->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string name = items[i]->weaponData()->weapon_name;
        // Only two tags may change: Uzi gains the equipped one and MP5 loses it without getting
        // another. Every other item must show what it showed before.
        const std::string expected = name == "Uzi" ? "tag_equipped" : name == "MP5" ? "" : tags_before[i];
        EXPECT_EQ(items[i]->ExistStateImage->texture(), expected) << name;
    }
    // The equip button and the ammunition row take turns on the card. Ammunition and upgrades are
    // offered only while the weapon shown is the equipped one.
    EXPECT_FALSE(card->EquipButton->game_object->ActiveSelf());
    EXPECT_TRUE(card->Ammo->game_object->ActiveSelf());
    EXPECT_TRUE(card->showUpgrade);
    EXPECT_TRUE(card->Properties[0]->UpgradeButton->game_object->ActiveSelf());

    // Back on the old weapon, its card offers it again.
    DragTo(primary, "MP5");
    EXPECT_TRUE(card->EquipButton->game_object->ActiveSelf());
    EXPECT_FALSE(card->showUpgrade);
}

// Presses three kinds of purchase with 150 cash too little and checks that each is refused,
// offered as an exchange, and carried out by the dialog's OK without a second press.
TEST_F(WeaponPanels, UpgradesAndRefillsShortOfCashRetryAfterTheExchange) {
    Rates(200, 2);
    Avatar()->primary_equipment = "MP5";
    WeaponData* mp5 = Weapon("MP5");
    Open(primary);
    WeaponInfoOwned* card = primary->AreaOwned.Get();
    ASSERT_TRUE(card->game_object->ActiveSelf());
    ASSERT_EQ(card->Properties[0]->Type, Type::Damage);
    // Ties the first property row to the object named Prop1, the name by which the end-to-end test
    // finds the same button on the screen.
    ASSERT_EQ(card->Properties[0]->UpgradeButton->transform->Parent()->game_object->name, "Prop1");

    struct Case {
        const char* what;
        std::function<void()> press;
        int price;
        int action;
        std::function<int()> progress;
    };
    // The prices are read before the loop because a bought level can change them; each case has to
    // start from the price its first press will meet.
    const int damage_price = mp5->UpgradeDamagePrice();
    const int clip_price = mp5->UpgradeClipPrice();
    const std::vector<Case> cases{
        {"damage", [&] { primary->OnUpgradePropertyEvent(Click(card->Properties[0]->UpgradeButton.Get())); },
         damage_price, 0, [&] { return mp5->damage_level; }},
        {"magazine", [&] { primary->OnUpgradePropertyEvent(Click(card->Properties[3]->UpgradeButton.Get())); },
         clip_price, 3, [&] { return mp5->clip_level; }},
        {"ammunition", [&] { primary->OnBuyAmmoEvent(Click(card->Ammo->UpgradeButton.Get())); },
         mp5->config->bulletShopPrice.GetIntVal(), UIShopWeaponPanelController::kAmmoAction,
         [&] { return mp5->total_bullet_count; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int short_by = 150;
        // Missing 150 at 200 a crystal is 0.75, rounded up to 1 crystal. The 150 credited makes up
        // the price exactly, so the cash ends at 0 and the crystals at 99.
        data->total_cash = GameDataInt(c.price - short_by);
        data->total_crystal = GameDataInt(100);
        const int before = c.progress();
        saves = 0;
        c.press();
        CrystalMsgBoxController* box = ExchangeBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(BoxText(box), "You need 150 more cash to complete the action.");
        EXPECT_EQ(box->Exchange.Crystal, 1);
        EXPECT_EQ(box->Exchange.Cash, 150);
        // For a property the remembered action is its row number, 0 for damage and 3 for the
        // magazine; ammunition has a constant of its own.
        EXPECT_EQ(primary->upgradePropertyIdx, c.action);
        EXPECT_EQ(c.progress(), before);
        box->OnOKButton(Click());
        EXPECT_GT(c.progress(), before);
        EXPECT_EQ(data->total_cash.GetIntVal(), 0);
        EXPECT_EQ(data->total_crystal.GetIntVal(), 99);
        EXPECT_EQ(saves, 1) << "the retried purchase saves";
        // Once the retry has gone through the remembered action is back at buying, so an upgrade
        // can't be repeated by a later exchange.
        EXPECT_EQ(primary->upgradePropertyIdx, UIShopWeaponPanelController::kBuyAction);
        Tick();
    }
    EXPECT_EQ(card->Properties[0]->NameText(), "Damage (LV 2)");
    EXPECT_EQ(card->Ammo->ValueText(), std::to_string(mp5->total_bullet_count));

    // With the money at hand no dialog opens; a row without a property or a full store offers
    // nothing to exchange.
    data->total_cash = GameDataInt(1000000);
    primary->OnUpgradePropertyEvent(Click(card->Properties[1]->UpgradeButton.Get()));
    EXPECT_EQ(mp5->frequency_level, 2);
    EXPECT_EQ(ExchangeBox(), nullptr);
    // With no cash at all, a real purchase would have to open the exchange dialog. That makes its
    // absence meaningful for the row without a property and for the full store of 9990 rounds.
    data->total_cash = GameDataInt(0);
    ASSERT_EQ(card->Properties[4]->Type, Type::None);
    primary->OnUpgradePropertyEvent(Click(card->Properties[4]->UpgradeButton.Get()));
    mp5->total_bullet_count = 9990;
    primary->OnBuyAmmoEvent(Click(card->Ammo->UpgradeButton.Get()));
    EXPECT_EQ(ExchangeBox(), nullptr);
    EXPECT_EQ(mp5->total_bullet_count, 9990);
}

TEST_F(WeaponPanels, PoppingDestroysTheCarouselAndCoveringKeepsIt) {
    Avatar()->primary_equipment = "MP5";
    Open(primary);
    const size_t n = primary->Items().size();
    ASSERT_GT(n, 0u);
    // Covered by the premium panel: hidden, still on the stack, the same items.
    IapPanel()->Show();
    EXPECT_FALSE(primary->game_object->ActiveSelf());
    EXPECT_EQ(primary->Items().size(), n);
    IapPanel()->Hide(true);
    Tick();
    EXPECT_EQ(primary->Items().size(), n);
    // Popped: gone; shown again, built anew once.
    primary->Hide(true);
    // The item list is empty at once, before any frame has run, while the scene objects are only
    // checked to be gone after the next Tick.
    EXPECT_TRUE(primary->Items().empty());
    Tick();
    EXPECT_EQ(primary->ScrollerObjList->transform->ChildCount(), 0u);
    Open(primary);
    EXPECT_EQ(primary->Items().size(), n);
    // The child count is compared as well as the item list: leftovers of the first carousel, or a
    // second build, would show here even if the list itself had the right length.
    EXPECT_EQ(primary->ScrollerObjList->transform->ChildCount(), n);
}

// Secondary weapons -----------------------------------------------------------------------------

struct RowText {
    Type type;
    std::string name, value, gain;
    bool operator==(const RowText&) const = default;
};
// Google Test finds this by its name and argument type and uses it in failure messages, so that
// rows that differ are printed as text instead of raw bytes.
void PrintTo(const RowText& r, std::ostream* os) {
    *os << "{" << static_cast<int>(r.type) << ", " << r.name << ", " << r.value << ", " << r.gain << "}";
}

// Builds the expected rows from the weapon's own data and compares them with the active rows of
// the panel, so a change of balance in the shipped table doesn't break the test, but a wrong row,
// order or number format does.
TEST_F(WeaponPanels, SecondaryRowsFollowTheWeaponTypeOfEachAvatarsWeapon) {
    const auto n0 = [](double v) { return FormatGrouped(v, 0); };
    const auto n2 = [](double v) { return FormatGrouped(v, 2); };
    const auto n3 = [](double v) { return FormatGrouped(v, 3); };
    // A gain is shown only if the next level really differs; a difference within 0.00001 counts as
    // none and leaves the text empty.
    const auto plus = [](double diff, int decimals) {
        return std::fabs(diff) > 0.00001 ? "+" + FormatGrouped(diff, decimals) : std::string();
    };
    // The two rows most of these weapons show.
    const auto Damage = [&](const WeaponData& w) {
        return RowText{Type::Damage, "Damage", n2(w.damage_val), plus(w.damage_val_next - w.damage_val, 2)};
    };
    // Unlike the other gains this one has no plus sign put in front, so it can't go through
    // `plus`; it keeps the same limit for showing nothing.
    const auto RateOfFire = [&](const WeaponData& w) {
        const double gain = w.frequency_val_next - w.frequency_val;
        return RowText{Type::Frequency, "Rate of Fire", n3(w.frequency_val), std::fabs(gain) > 0.00001 ? n3(gain) : ""};
    };
    struct Case {
        AvatarType avatar;
        const char* weapon;
        std::function<std::vector<RowText>(const WeaponData&)> rows;
    };
    const std::vector<Case> cases{
        {AvatarType::Human, "Chainsaw",
         [&](const WeaponData& w) {
             return std::vector<RowText>{Damage(w), RateOfFire(w), {Type::Durability, "Durability", "N/A", ""}};
         }},
        {AvatarType::Doctor, "Medicine",
         [&](const WeaponData& w) {
             // The medicine counts as ammunition: its capacity is the amount, and the gain shown
             // is the size of one purchase, not the difference in capacity. The damage value is
             // shown as treatment, in whole numbers.
             return std::vector<RowText>{
                 {Type::Ammo, "Amount", n0(w.clip_capacity),
                  w.clip_capacity_next > w.clip_capacity ? "+" + n0(w.config->buy_bullet_count) : ""},
                 {Type::Damage, "Treatment", n0(w.damage_val), plus(w.damage_val_next - w.damage_val, 0)}};
         }},
        {AvatarType::Swat, "Shield",
         [&](const WeaponData& w) {
             return std::vector<RowText>{{Type::Durability, "Durability", n0(w.clip_capacity),
                                          plus(w.clip_capacity_next - w.clip_capacity, 0)}};
         }},
        {AvatarType::Mike, "Baseball",
         [&](const WeaponData& w) {
             return std::vector<RowText>{Damage(w), RateOfFire(w), {Type::Durability, "Durability", "N/A", ""}};
         }},
        {AvatarType::Cowboy, "44Magnum",
         [&](const WeaponData& w) {
             // Accuracy is 100 less the largest spread, so its gain is the current spread minus
             // the next one: a spread of 12 now and 10 at the next level gives an accuracy of 88
             // and a gain of 2. The ammunition gain is the size of a purchase and is shown without
             // a condition.
             return std::vector<RowText>{
                 Damage(w), RateOfFire(w),
                 {Type::Accuracy, "Accuracy", n2(100 - w.stretch_max) + "%", plus(w.stretch_max - w.stretch_max_next, 2)},
                 {Type::Ammo, "Ammo", n0(w.total_bullet_count), "+" + n0(w.config->buy_bullet_count)}};
         }},
    };
    // The panel has four fixed row objects. A weapon with fewer properties leaves the rest
    // inactive, which is why only active rows are collected below.
    ASSERT_EQ(secondary->WeaponInfoObjs.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // The panel is closed before the avatar changes, so that Open fills the list with the new
        // avatar's weapons instead of showing the old carousel again.
        shop->HidePanels();
        Tick();
        data->cur_avatar = c.avatar;
        Open(secondary);
        // The weapons the avatar owns, starting on the first.
        ASSERT_EQ(secondary->weaponList, data->GetSecondaryWeaponsFor(c.avatar));
        ASSERT_FALSE(secondary->weaponList.empty());
        WeaponData* w = secondary->weaponList.front();
        EXPECT_EQ(w->weapon_name, c.weapon);
        EXPECT_EQ(secondary->currentWeapon, w);
        EXPECT_EQ(secondary->Name->Text(), c.weapon);
        EXPECT_EQ(secondary->Description->Text(), w->config->comment.str());
        std::vector<RowText> shown;
        for (const auto& row : secondary->WeaponInfoObjs)
            if (row->game_object->ActiveSelf()) shown.push_back({row->Type, row->NameText(), row->ValueText(), row->GainText()});
        EXPECT_EQ(shown, c.rows(*w));
        for (const RowText& r : shown) EXPECT_FALSE(r.value.empty()) << r.name;
        WeaponScaleScrollerObj* item = Item(secondary, c.weapon);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->Level->game_object->ActiveSelf());
        EXPECT_EQ(item->Level->Text(), "LV" + std::to_string(w->level));
        EXPECT_EQ(item->ExistStateImage->texture(), "") << "owned and never a primary weapon";
        EXPECT_TRUE(secondary->Upgrade->ActiveSelf());
        EXPECT_FALSE(secondary->UpgradeMax->ActiveSelf());
        EXPECT_EQ(secondary->UpgradePrice->Text(), std::to_string(w->UpgradePrice()));
    }
    // A weapon of another type leaves the rows as they are; so do reload and range rows.
    const auto texts = [&] {
        std::vector<RowText> out;
        for (const auto& row : secondary->WeaponInfoObjs)
            out.push_back({row->Type, row->NameText(), row->ValueText(), row->GainText()});
        return out;
    };
    // The last case is the pistol, which fills all four rows. The checks that follow need this: a
    // row that was wrongly cleared or rewritten would stand out against a full set of texts.
    const std::vector<RowText> pistol = texts();
    for (WeaponType other : {WeaponType::M32, WeaponType::NurseSaliva, WeaponType::Sword, WeaponType::AssaultRifle}) {
        secondary->currentWeapon->weapon_type = other;
        secondary->UpdateWeaponInfo();
        EXPECT_EQ(texts(), pistol) << static_cast<int>(other);
    }
    // The loop wrote to the weapon's data itself, so its real type is put back before the panel is
    // used again.
    secondary->currentWeapon->weapon_type = WeaponType::Pistol;
    for (Type kept : {Type::Reload, Type::Range}) {
        secondary->UpdateProperty(0, true, kept);
        // The row takes on the new type, but its name and value stay those of the damage row it
        // showed before.
        EXPECT_EQ(secondary->WeaponInfoObjs[0]->Type, kept);
        EXPECT_EQ(secondary->WeaponInfoObjs[0]->NameText(), pistol[0].name);
        EXPECT_EQ(secondary->WeaponInfoObjs[0]->ValueText(), pistol[0].value);
    }

    // Popping hides every row.
    secondary->Hide(true);
    for (const auto& row : secondary->WeaponInfoObjs) EXPECT_FALSE(row->game_object->ActiveSelf());
}

// Upgrades the same weapon twice, first with exactly enough vouchers and then through an exchange,
// and finally checks the top level. Unlike the primary panel's upgrades, neither step writes the
// profile.
TEST_F(WeaponPanels, SecondaryWholeLevelUpgradeSavesNothingAndExchangesMissingVouchers) {
    Rates(200, 2);
    data->cur_avatar = AvatarType::Human;
    Open(secondary);
    WeaponData* saw = secondary->currentWeapon;
    ASSERT_NE(saw, nullptr);
    WeaponScaleScrollerObj* item = secondary->currentWeaponObj.Get();
    ASSERT_NE(item, nullptr);
    const int level = saw->level;

    data->total_voucher = GameDataInt(saw->UpgradePrice());
    secondary->OnUpgradeEvent(Click());
    EXPECT_EQ(saw->level, level + 1);
    EXPECT_EQ(saw->damage_level, level + 1);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 0);
    EXPECT_EQ(item->Level->Text(), "LV" + std::to_string(level + 1));
    EXPECT_EQ(secondary->UpgradePrice->Text(), std::to_string(saw->UpgradePrice()));
    EXPECT_EQ(shop->MoneyController->VoucherLabel->Text(), "0");

    // 7 vouchers short at 2 a crystal: 4 crystals, exactly 7 credited, the upgrade retried.
    data->total_voucher = GameDataInt(saw->UpgradePrice() - 7);
    data->total_crystal = GameDataInt(5);
    secondary->OnUpgradeEvent(Click());
    CrystalMsgBoxController* box = secondary->ExchangeDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "You need 7 more vouchers to complete the action.");
    EXPECT_EQ(box->Exchange.Crystal, 4);
    EXPECT_EQ(box->Exchange.Voucher, 7);
    EXPECT_EQ(box->Exchange.Cash, 0);
    EXPECT_FALSE(box->Exchange.CashOrVoucher);
    box->OnOKButton(Click());
    EXPECT_EQ(saw->level, level + 2);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 0);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 1);
    EXPECT_EQ(item->Level->Text(), "LV" + std::to_string(level + 2));
    EXPECT_EQ(saves, 0) << "neither the whole-level upgrade nor the exchange saves";

    // At the top level the button gives way to the mark and nothing is offered.
    saw->level = saw->config->max_level;
    secondary->UpdateWeaponInfo();
    EXPECT_FALSE(secondary->Upgrade->ActiveSelf());
    EXPECT_TRUE(secondary->UpgradeMax->ActiveSelf());
    // The frame lets the dialog of the previous exchange go away, so that the check below can only
    // find one opened by this last press.
    Tick();
    // With no vouchers an ordinary level would lead to an exchange offer, so its absence shows
    // that the top level is what stops the upgrade.
    data->total_voucher = GameDataInt(0);
    secondary->OnUpgradeEvent(Click());
    EXPECT_EQ(secondary->ExchangeDialog(), nullptr);
}

// A player in the shop, by finger: the weapon panel opened as the avatar panel opens it, a weapon
// crafted through an exchange, equipped and upgraded; then the game starts again and the profile
// read from disk holds all of it.
TEST_F(WeaponPanels, EndToEndCraftEquipAndUpgradeAreOnDiskAfterARestart) {
    Rates(200, 2);
    Avatar()->primary_equipment = "MP5";
    // Kept as a value because `data` belongs to the world that is closed below, and the profile
    // read back is asked for the same avatar.
    const AvatarType avatar = data->cur_avatar;
    Weapon("Uzi")->exist_state = WeaponExistState::Unlocked;
    // With 500 of the 1500 at hand, 1000 is missing, which is 5 crystals at 200 each. That is
    // where the 15 crystals at the end come from.
    data->total_cash = GameDataInt(500);
    data->total_crystal = GameDataInt(20);
    data->SaveData();

    shop->PrimaryWeaponPanel->Show();
    Tick(4);
    DragTo(primary, "Uzi");
    const std::string panel = "ZUI/ZUIControls/PrimaryWeaponPanel/";
    ASSERT_TRUE(frontend_test::ClickByName(*world, panel + "Cards/WeaponInfoNotOwned(Clone)/Button"));
    ASSERT_NE(ExchangeBox(), nullptr);
    EXPECT_EQ(BoxText(ExchangeBox()), "You need 1000 more cash to complete the action.");
    ASSERT_TRUE(frontend_test::ClickByName(*world, panel + "Message_Box_Crystal(Clone)/OkButton"));
    EXPECT_EQ(Weapon("Uzi")->exist_state, WeaponExistState::Owned);
    // The owned card takes the place of the buying card only when the flash has ended, so its
    // equip button can't be clicked before that.
    for (int i = 0; i < 90 && Item(primary, "Uzi")->isAnimateCraftEffect; ++i) Tick();
    ASSERT_TRUE(frontend_test::ClickByName(*world, panel + "Cards/WeaponInfoOwned(Clone)/EquipButton"));
    EXPECT_EQ(Avatar()->primary_equipment, "Uzi");
    const int price = Weapon("Uzi")->UpgradeDamagePrice();
    // Leaves 11 after the upgrade, an amount that is neither zero nor the cash the test began
    // with, so it can be recognised in the profile read back.
    data->total_cash = GameDataInt(price + 11);
    // Equipping alone stays in memory. The save made by this upgrade is the one that also carries
    // the equipped weapon to disk, so the order of these two clicks matters.
    ASSERT_TRUE(frontend_test::ClickByName(*world, panel + "Cards/WeaponInfoOwned(Clone)/Prop1/UpgradeButton"));
    EXPECT_EQ(Weapon("Uzi")->damage_level, 2);

    // A new start of the game on the same save folder.
    world.reset();
    world = std::make_unique<engine::World>();
    world->MakeCurrent();
    GameConfig::CheckGameConfig();
    GameData* again = testing_support::CheckGameDataQuietly();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, data);
    WeaponData* uzi = again->GetWeaponData("Uzi");
    EXPECT_EQ(uzi->exist_state, WeaponExistState::Owned);
    EXPECT_EQ(uzi->damage_level, 2);
    EXPECT_EQ(again->GetAvatarData(avatar)->primary_equipment, "Uzi");
    EXPECT_EQ(again->total_cash.GetIntVal(), 11);
    EXPECT_EQ(again->total_crystal.GetIntVal(), 15);
}

// Every weapon of the shipped table has its carousel picture, and the tags, badge and flash their
// frames, in the shop's atlases.
TEST_F(WeaponPanels, EveryShippedWeaponHasItsPictureInTheShop) {
    ZUI* root = primary->game_object->GetComponentInParent<ZUI>();
    ASSERT_NE(root, nullptr);
    int weapons = 0;
    for (const auto& [name, weapon] : data->WeaponData_Set) {
        EXPECT_NE(root->GetTextureInfo(std::string(WeaponScaleScrollerObj::FramePrefix) + name), nullptr) << name;
        ++weapons;
    }
    // Guards the loop above, which would pass without checking anything if the table were empty or
    // only partly loaded.
    EXPECT_GE(weapons, 23);
    for (const char* frame : {"tag_equipped", "tag_locked", "new_badge", "weapon_craft_flash", "weapon_item_back"})
        EXPECT_NE(root->GetTextureInfo(frame), nullptr) << frame;
}

// The weapon-model holder is readable from scene files and keeps the weapon it is given.
TEST_F(WeaponPanels, AWeaponModelHolderIsReadableFromSceneData) {
    // The type is looked up by its name, as a scene file refers to it, so this fails if the class
    // or its `weapon` field is not registered, even though the code below would still compile.
    const engine::TypeInfo* type = engine::TypeRegistry::Find("WeaponUIItem");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("weapon"), nullptr);
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    auto* item = holder->AddComponent<WeaponUIItem>();
    auto* weapon = holder->AddComponent<WeaponScaleScrollerObj>();
    item->weapon = weapon;
    EXPECT_EQ(item->weapon.Get(), weapon);
}

// Builds the atlas in memory from its source and compares the descriptor and both images with the
// committed ones. It fails when a source picture or the layout was changed and the results were
// not generated again.
TEST(WeaponCarouselAtlas, CommittedAtlasIsWhatTheToolMakesFromItsSource) {
    const std::string name = "UIWeaponCarousel";
    std::string text, error;
    ASSERT_TRUE(engine::Files::ReadAllText(engine::Paths::ContentRoot() + "atlas-src/" + name + ".json", text));
    atlas::AtlasSource source;
    ASSERT_TRUE(atlas::ReadSource(text, engine::Paths::ContentRoot() + "atlas-src", source, error)) << error;
    atlas::AtlasOutput out;
    ASSERT_TRUE(atlas::Build(source, out, error)) << error;
    auto descriptor = engine::Resources::LoadText(atlas::DescriptorPath(name));
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(*descriptor, out.descriptor) << "run the ui_atlas target";
    // Runs once for the standard texture and once for the high-density one, each paired with the
    // name its committed file goes by.
    for (auto [file, image] : {std::pair{name, out.standard}, {atlas::HighDensityName(name), out.high}}) {
        auto tex = engine::Texture2D::Load(atlas::TexturePath(file));
        ASSERT_NE(tex, nullptr) << file;
        // The decoded pixels are compared, not the bytes of the file, so a difference in how the
        // image was compressed doesn't count.
        EXPECT_EQ(tex->Pixels32(), image->Pixels32()) << file << ": run the ui_atlas target";
    }
}

} // namespace
