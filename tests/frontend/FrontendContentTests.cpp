// The front end's shipped content resolves every name the code looks up, and points where it
// should: the cover's pictures and controls, a card per kind of the loading-show list with its
// text, the shop's avatar looks with their four clips, camera poses that face their avatar, room
// objects the room's ray reaches from the camera's home, the back button's mask frames and the
// avatar material's two colours. Every sprite frame resolves in its root's atlases and every
// control names a handler that exists.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Type.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "frontend/GameCoverUIController.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UIShopSceneController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUIMeshSprite.h"

namespace {

class FrontendContent : public ::testing::Test {
protected:
    void SetUp() override { world = frontend_test::OpenFrontendWorld("frontend_content"); }
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }

    // Every sprite's frame is known to the atlases of the root above it; every control that
    // reports names a component type and a handler that exist.
    static void CheckControls(const char* scene) {
        SCOPED_TRACE(scene);
        for (ZUIMeshSprite* sprite : engine::GameObject::FindObjectsOfType<ZUIMeshSprite>()) {
            if (sprite->texture().empty()) continue;
            ZUI* root = sprite->game_object->GetComponentInParent<ZUI>();
            ASSERT_NE(root, nullptr) << sprite->game_object->name;
            EXPECT_NE(root->GetTextureInfo(sprite->texture()), nullptr)
                << sprite->game_object->name << " shows \"" << sprite->texture() << "\"";
        }
        for (ZUIControl* control : engine::GameObject::FindObjectsOfType<ZUIControl>()) {
            if (!control->invokeOnEvent) continue;
            const engine::TypeInfo* type = engine::TypeRegistry::Find(control->componentName);
            ASSERT_NE(type, nullptr) << control->game_object->name << ": " << control->componentName;
            EXPECT_NE(type->FindMethod(control->invokeFunctionName), nullptr)
                << control->game_object->name << ": " << control->invokeFunctionName;
            ASSERT_TRUE(control->invokeObject) << control->game_object->name;
            bool found = false;
            for (const auto& c : control->invokeObject->Components()) found = found || c->GetType().IsA(*type);
            EXPECT_TRUE(found) << control->game_object->name << "'s handler object lacks " << control->componentName;
        }
    }

    std::unique_ptr<engine::World> world;
};

TEST_F(FrontendContent, CoverHasItsPicturesAndControls) {
    ASSERT_TRUE(world->LoadScene("GameCover"));
    GameCoverUIController* cover = GameCoverUIController::Instance();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->fade && cover->mask_ui && cover->bg_img && cover->zui_root);
    EXPECT_FALSE(cover->mask_ui->ActiveSelf()) << "the mask waits for the check";
    for (float aspect : {1.3f, 1.5f, 1.8f}) {
        const auto picture = GameCoverUIController::PictureFor(aspect);
        auto texture = engine::Texture2D::Load(GameCoverUIController::TextureFolder + picture.name);
        ASSERT_NE(texture, nullptr) << picture.name;
        EXPECT_EQ(texture->Width(), picture.width) << picture.name;
        EXPECT_EQ(texture->Height(), picture.height) << picture.name;
    }
    for (const char* button : {"StartButton", "RedeemButton"}) EXPECT_NE(engine::GameObject::Find(button), nullptr) << button;
    CheckControls("GameCover");
}

TEST_F(FrontendContent, LoadingHasACardPerKindOfTheLoadingShowList) {
    GameConfig* config = GameConfig::Instance();
    ASSERT_FALSE(config->Enemy_Loading_Set.empty());
    for (const auto& [index, kind] : config->Enemy_Loading_Set) {
        SCOPED_TRACE(kind);
        auto texture = engine::Texture2D::Load(LoadingUIController::CardTexturePrefix + kind);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), LoadingUIController::CardWidth);
        EXPECT_EQ(texture->Height(), LoadingUIController::CardHeight);
        const auto* row = config->EnemyConfig_Set.Find(GameConfig::GetEnemyTypeFromCfg(kind));
        ASSERT_TRUE(row && *row) << "a kind the enemy table knows";
        EXPECT_FALSE((*row)->load_content.empty()) << "its card text";
    }
    GameData::Instance()->loading_to_scene = "UIShop";
    ASSERT_TRUE(world->LoadScene("Loading"));
    LoadingUIController* loading = LoadingUIController::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->scene_zui_obj && loading->enemy_img && loading->enemy_content);
    CheckControls("Loading");
}

TEST_F(FrontendContent, ShopRoomHasEveryLookItsPosesObjectsAndMasks) {
    ASSERT_TRUE(world->LoadScene("UIShop"));
    UIShopSceneController* shop = UIShopSceneController::Instance();
    ASSERT_NE(shop, nullptr);
    frontend_test::Tick(*world, 2);
    // A display per avatar and look, each with its four clips.
    std::set<std::pair<AvatarType, int>> looks;
    for (auto& h : shop->avatarSet) {
        UIShopPlayerController* d = h.Get();
        SCOPED_TRACE(d->game_object->name);
        looks.insert({d->avatarType(), ToInt(d->avatar_state)});
        EXPECT_EQ(d->game_object->Layer(), UIShopInputController::kRoomLayer);
        auto* anim = d->game_object->GetComponent<engine::Animation>();
        ASSERT_NE(anim, nullptr);
        for (const std::string& clip : {d->ANI_IDLE, d->ANI_IDLE_AFTER, d->ANI_ONCLICK, d->ANI_ONCLICK_AFTER}) {
            ASSERT_NE(anim->GetState(clip), nullptr) << clip;
            EXPECT_GT(anim->GetState(clip)->Length(), 0.2f) << clip;
        }
        // The camera pose looks at its avatar from in front, within reach of the glide.
        ASSERT_TRUE(d->CameraViewTrans);
        engine::Transform* pose = d->CameraViewTrans->transform;
        const engine::Vector3 chest = d->shop_pos + engine::Vector3(0, 1.2f, 0);
        const engine::Vector3 to = glm::normalize(chest - pose->Position());
        EXPECT_GT(glm::dot(pose->Forward(), to), 0.9f) << "the pose faces its avatar";
        EXPECT_LT(glm::length(chest - pose->Position()), 4.0f);
        // In its room pose the model faces the camera's home (its parent is the scene root).
        const engine::Vector3 home = shop->CameraOrigin->transform->Position() - d->shop_pos;
        const engine::Vector3 facing = d->shop_rot * engine::Vector3(0, 0, 1);
        EXPECT_GT(glm::dot(facing, glm::normalize(engine::Vector3(home.x, 0, home.z))), 0.7f);
    }
    for (const auto& [type, record] : GameData::Instance()->AvatarData_Set)
        for (int look = 1; look <= 3; ++look) EXPECT_TRUE(looks.count({type, look})) << ToInt(type) << "/" << look;

    // The room objects: on layer 30, in view, and the first thing the room's ray meets from home.
    engine::Transform* home = shop->CameraOrigin->transform;
    for (const char* name : {"map", "Lottery Draw", "LotteryTip"}) {
        SCOPED_TRACE(name);
        engine::GameObject* obj = engine::GameObject::Find(name);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->Layer(), 30);
        auto* collider = obj->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        const engine::Vector3 centre = collider->GetBounds().center;
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(home->Position(), centre - home->Position(), hit, 1000, 1 << 30));
        EXPECT_EQ(hit.transform->game_object, obj);
    }
    EXPECT_TRUE(shop->level_up_eff);
    EXPECT_NE(engine::GameObject::Find("LabelDay"), nullptr);
    ASSERT_TRUE(shop->MoneyController);
    EXPECT_TRUE(shop->MoneyController->CashLabel && shop->MoneyController->CrystalLabel && shop->MoneyController->VoucherLabel);
    // The back button, its mask and the two mask frames.
    ASSERT_TRUE(shop->BackButton);
    engine::Transform* mask = shop->BackButton->transform->Find("Mask");
    ASSERT_NE(mask, nullptr);
    ZUI* root = shop->BackButton->game_object->GetComponentInParent<ZUI>();
    for (const char* frame : {"Mask", "MaskAva"}) EXPECT_NE(root->GetTextureInfo(frame), nullptr) << frame;
    EXPECT_TRUE(shop->BackButton->m_NormalObj);
    // The avatar material draws the outline colour and the tint.
    auto material = engine::Material::Load("Materials/Shop/AvatarOutline");
    ASSERT_NE(material, nullptr);
    const engine::Shader* shader = material->GetShader();
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->defaults.count("_OutlineColor"));
    EXPECT_TRUE(shader->defaults.count("_Color"));
    CheckControls("UIShop");
}

} // namespace
