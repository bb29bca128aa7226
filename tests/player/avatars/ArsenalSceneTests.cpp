// Every avatar fires every weapon of the shipped table at targets for a few seconds, from the real
// tables and templates, and nothing is logged as wrong.
#include "tests/player/avatars/AvatarTestSupport.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "data/WeaponData.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "player/WeaponController.h"
#include "weapons/WeaponFactory.h"

using namespace avatar_test;

namespace {

constexpr AvatarType kAvatars[] = {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike,
                                   AvatarType::Cowboy};

// Frames until the fire state is `state`; false when it never comes within `seconds`.
// The mission's effect list and templates, as the scene base gives them to the driver.
void UseSceneBaseEffects(GameSceneController& scene) {
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAllText(engine::Resources::Locate("Prefabs/Scene/GameSceneBase").value_or(""), text));
    const auto doc = nlohmann::json::parse(text);
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        for (const auto& c : node.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "GameSceneController") {
                const auto& f = c["fields"];
                scene.Eff_Accessory = f["Eff_Accessory"].get<std::vector<std::string>>();
                scene.pgm_sight = f["pgm_sight"].get<std::string>();
                scene.hp_bar_ref = f["hp_bar_ref"].get<std::string>();
            }
        for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
    };
    walk(doc["root"]);
    ASSERT_EQ(scene.Eff_Accessory.size(), 23u);
}

bool WaitFor(AvatarWorld& w, PlayerStateType state, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && w.player->FireStateType() != state; ++i) w.Tick();
    return w.player->FireStateType() == state;
}

TEST(ArsenalSceneTest, EveryAvatarFiresEveryWeaponAtTargetsWithNothingLoggedAsWrong) {
    for (AvatarType type : kAvatars) {
        SCOPED_TRACE(AvatarName(type));
        AvatarOptions o;
        o.type = type;
        o.make_player = false;
        AvatarWorld w(o);
        // The shipped tables and a new profile made from them: a record for every weapon.
        w.config->Init();
        ASSERT_TRUE(w.config->Load_finished);
        w.profile->Init();
        w.profile->statistics_url.clear();
        w.profile->cur_avatar = type;
        UseSceneBaseEffects(*w.scene);

        engine::LogCapture log;
        ASSERT_NE(w.StartPlayer(), nullptr);
        PlayerController* p = w.player;
        ASSERT_EQ(p->primary_weapon.size(), 1u);
        for (const auto& [name, row] : w.config->WeaponConfig_Set) {
            if (name == p->primary_weapon[0]->weapon_data->weapon_name) continue;
            WeaponController* weapon = WeaponFactory::CreateWeapon(name);
            ASSERT_NE(weapon, nullptr) << name;
            weapon->SetWeaponAni(p->game_object, p->spine.Get());
            engine::Transform* bone = p->transform->Find(PlayerController::WeaponBonePath(weapon->GetWeaponType()));
            ASSERT_NE(bone, nullptr) << name;
            weapon->Reset(bone);
            p->primary_weapon.push_back(weapon);
        }
        ASSERT_EQ(p->primary_weapon.size(), w.config->WeaponConfig_Set.size());

        // Targets and boxes in a ring ahead of the avatar, tough enough to outlast every weapon.
        const Vector3 me = p->transform->Position();
        Vector3 ahead = p->transform->Forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        const Vector3 side = glm::cross(Vector3(0, 1, 0), ahead);
        std::vector<RecordingEnemy*> enemies;
        for (int i = -2; i <= 2; ++i) enemies.push_back(w.Enemy(me + ahead * 6.0f + side * (1.5f * i), 1e7f));
        w.Box(me + ahead * 9.0f + side * 2.0f, 1e7f);
        w.Tick(30); // the aiming pose fades in

        size_t hit_by = 0;
        for (size_t i = 0; i < p->primary_weapon.size(); ++i) {
            WeaponController* weapon = p->primary_weapon[i];
            SCOPED_TRACE(weapon->weapon_data->weapon_name);
            ASSERT_EQ(p->CurWeapon(), weapon);
            ASSERT_TRUE(WaitFor(w, PlayerStateType::IdleShoot, 5));
            size_t hits_before = 0;
            for (RecordingEnemy* e : enemies) hits_before += e->hits.size();
            for (int f = 0; f < static_cast<int>(2.5f / kFrame); ++f) {
                w.input->is_primary_fire = true;
                w.Tick();
            }
            w.input->is_primary_fire = false;
            w.Run(3.5f); // releases (the guided launcher), flights and blasts end
            size_t hits_after = 0;
            for (RecordingEnemy* e : enemies) hits_after += e->hits.size();
            if (hits_after > hits_before) ++hit_by;
            ASSERT_TRUE(WaitFor(w, PlayerStateType::IdleShoot, 5));
            p->ChangeNextPrimaryWeapon();
        }
        // Not every kind reaches a target ahead (the medicine heals, the shield and the
        // flamethrower hurt nothing), but most of the arsenal does.
        EXPECT_GE(hit_by, p->primary_weapon.size() / 2);
        for (RecordingEnemy* e : enemies) EXPECT_FALSE(e->IsDead());

        // The test room has no statistics address and no spawn points for the day's waves, which
        // the profile and the mission note; nothing else may complain.
        for (const auto& line : log.Lines())
            if ((line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Warning) &&
                line.text.rfind("UploadStatistics: no statistics address", 0) != 0 &&
                line.text.rfind("wave line skipped: the scene has no ", 0) != 0)
                ADD_FAILURE() << line.text;
    }
}

} // namespace
