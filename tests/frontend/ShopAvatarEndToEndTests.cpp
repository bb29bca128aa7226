// The avatar side of the shop end to end, headless, as a player goes: a profile on day 5 finds
// the Doctor unlocked by its day, touches it in the room, buys it through a cash exchange,
// dismisses its charm hint, opens its skill and upgrades it; another player unlocks the Swat for
// crystals. Each profile read back from disk agrees with what was done.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/UIShopAvatarPanelController.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopSkillDetailPanelController.h"
#include "tests/frontend/FrontendTestWorld.h"

namespace {

// A world on the save folder already in use, as the next start of the game finds it.
std::unique_ptr<engine::World> ReopenFrontendWorld() {
    engine::BuildSettings::Override("platform", "android");
    engine::Input::Reset();
    ZUIInputManager::Reset();
    engine::Screen::SetSize(960, 640);
    app::RegisterGameTypes();
    auto world = std::make_unique<engine::World>();
    world->MakeCurrent();
    GameConfig::CheckGameConfig();
    testing_support::CheckGameDataQuietly();
    return world;
}

class ShopAvatarEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }
    void OpenShop() {
        ASSERT_TRUE(world->LoadScene("UIShop"));
        Tick(30);
        shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        camera = shop->MainCamera->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
    }
    ::testing::AssertionResult Click(const std::string& path) {
        auto r = frontend_test::ClickByName(*world, "ZUI/ZUIControls/" + path);
        Tick();
        return r;
    }
    void Restart() {
        frontend_test::CloseFrontendWorld(world);
        world = ReopenFrontendWorld();
        data = GameData::Instance();
        ASSERT_NE(data, nullptr);
    }

    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    UIShopSceneController* shop = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(ShopAvatarEndToEnd, TheDayUnlocksTheDoctorWhoIsBoughtThroughAnExchangeAndItsCharmUpgraded) {
    world = frontend_test::OpenFrontendWorld("shop_avatar_end_to_end");
    data = GameData::Instance();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetAvatarData(AvatarType::Doctor)->exist_state, AvatarExistState::Locked);
    data->day_level = 5;
    data->total_cash = GameDataInt(7000);
    data->total_crystal = GameDataInt(12);
    data->total_voucher = GameDataInt(5000);
    data->SaveData();

    Restart();
    ASSERT_EQ(data->GetAvatarData(AvatarType::Doctor)->exist_state, AvatarExistState::Unlocked) << "day 5 is past its day 4";
    OpenShop();
    ASSERT_TRUE(frontend_test::TouchByName(*world, "AvatarSet/Doctor_1", camera));
    Tick(40);
    auto* panel = dynamic_cast<UIShopAvatarPanelController*>(shop->AvatarPanel.Get());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(shop->TopPanel(), panel);
    ASSERT_TRUE(panel->BuyAvatar->ActiveSelf());

    // 8000 cash asked, 7000 held: 1000 short at 200 cash a crystal is 5 crystals.
    ASSERT_TRUE(Click("AvatarPanel/BuyAvatar/Button"));
    ASSERT_NE(panel->ExchangeDialog(), nullptr);
    EXPECT_EQ(panel->ExchangeDialog()->msg_content->Text(), "You need 1000 more cash to complete the action.");
    ASSERT_TRUE(Click("AvatarPanel/Message_Box_Crystal(Clone)/OkButton"));
    EXPECT_EQ(data->GetAvatarData(AvatarType::Doctor)->exist_state, AvatarExistState::Owned);
    ASSERT_NE(ImageMsgBoxController::Instance(), nullptr);
    ASSERT_TRUE(Click("AvatarPanel/Message_Box_Image(Clone)/OkButton"));
    EXPECT_FALSE(ImageMsgBoxController::Instance()->game_object->ActiveSelf());

    // The charm: its panel, then one level up for vouchers, which names the next kind.
    ASSERT_TRUE(Click("AvatarPanel/SkillSlot/Btn"));
    auto* skills = dynamic_cast<UIShopSkillDetailPanelController*>(shop->SkillDetalPanel.Get());
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(shop->TopPanel(), skills);
    const int price = data->GetSkillData("Enchant")->UpgradePrice();
    ASSERT_TRUE(Click("SkillDetalPanel/Upgrade"));
    EXPECT_EQ(data->GetSkillData("Enchant")->level, 2);
    EXPECT_EQ(ImageMsgBoxController::Instance()->Image->texture(), "E_ZOMBIE");
    ASSERT_TRUE(Click("SkillDetalPanel/Message_Box_Image(Clone)/OkButton"));
    // Back twice: to the avatar panel, then home.
    // The back button lies in the panel shown, behind its controls.
    ASSERT_TRUE(frontend_test::ClickByName(*world, "BackButton"));
    EXPECT_EQ(shop->TopPanel(), panel);
    ASSERT_TRUE(frontend_test::ClickByName(*world, "BackButton"));
    EXPECT_TRUE(shop->PanelStack.empty());

    Restart();
    const AvatarData* doctor = data->GetAvatarData(AvatarType::Doctor);
    EXPECT_EQ(doctor->exist_state, AvatarExistState::Owned);
    EXPECT_EQ(data->cur_avatar, AvatarType::Doctor) << "the bought avatar is the player's";
    EXPECT_EQ(data->total_cash.GetIntVal(), 0);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 7);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 5000 - price);
    EXPECT_EQ(data->GetSkillData("Enchant")->level, 2);
    EXPECT_EQ(data->day_level, 5);
}

TEST_F(ShopAvatarEndToEnd, ALockedAvatarUnlockedForCrystalsStaysOwned) {
    world = frontend_test::OpenFrontendWorld("shop_avatar_crystal_unlock");
    data = GameData::Instance();
    ASSERT_NE(data, nullptr);
    data->total_crystal = GameDataInt(100);
    OpenShop();
    ASSERT_TRUE(frontend_test::TouchByName(*world, "AvatarSet/Swat_1", camera));
    Tick(40);
    ASSERT_TRUE(Click("AvatarPanel/UnlockAvatar/Button"));
    ASSERT_TRUE(Click("AvatarPanel/Message_Box(Clone)/OkButton"));
    EXPECT_EQ(data->GetAvatarData(AvatarType::Swat)->exist_state, AvatarExistState::Owned);
    // Its first upgrade, by the row's button.
    data->total_voucher = GameDataInt(1000);
    const int price = data->GetAvatarData(AvatarType::Swat)->UpgradeArmorPrice();
    ASSERT_TRUE(Click("AvatarPanel/Prop3/UpgradeButton"));
    EXPECT_EQ(data->GetAvatarData(AvatarType::Swat)->armor_level, 2);

    Restart();
    const AvatarData* swat = data->GetAvatarData(AvatarType::Swat);
    EXPECT_EQ(swat->exist_state, AvatarExistState::Owned);
    EXPECT_EQ(swat->armor_level, 2);
    EXPECT_EQ(swat->avatar_worth, price);
    EXPECT_EQ(data->total_crystal.GetIntVal(), 20);
    EXPECT_EQ(data->total_voucher.GetIntVal(), 1000 - price);
    EXPECT_EQ(data->cur_avatar, AvatarType::Swat);
}

} // namespace
