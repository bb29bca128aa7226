/*
 * Drives the HUD panels for rewards, the timed rebirth offer, the failure screen and the unlock
 * display. The panels work apart from one another, but most lean on the scene controller, which
 * supplies frame names, the rebirth cost and the current quest, and is told of a cancelled rebirth
 * or a move to the shop. The rebirth panel runs on a clock that Show resets and Update advances.
 * The unlock panel is handed its objects by EnableCameraTexture, plays their effect after a delay
 * and destroys them in Hide.
 */
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameFailedPanelController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "scene/hud/GameRewardPanelController.h"
#include "scene/hud/GameUnlockPanelController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

ENGINE_DEFINE_COMPONENT(GameRewardItem) {
    b.Field("reward_frame", &GameRewardItem::reward_frame);
    b.Field("reward_count", &GameRewardItem::reward_count);
}

ENGINE_DEFINE_COMPONENT(GameRewardPanelController) {
    b.Field("reward_item", &GameRewardPanelController::reward_item);
    b.Field("reward_scoller_root", &GameRewardPanelController::reward_scoller_root);
}

ENGINE_DEFINE_COMPONENT(GameRebirthPanelController) {
    b.Field("time_bar", &GameRebirthPanelController::time_bar);
    b.Field("time_rect", &GameRebirthPanelController::time_rect);
    b.Field("time_rect_width", &GameRebirthPanelController::time_rect_width);
    b.Field("crystal_label", &GameRebirthPanelController::crystal_label);
    b.Field("total_time", &GameRebirthPanelController::total_time);
}

ENGINE_DEFINE_COMPONENT(GameFailedPanelController) {
    b.Field("retry_button", &GameFailedPanelController::retry_button);
    b.Field("quit_button", &GameFailedPanelController::quit_button);
}

bool GameRewardItem::IsCurrencyFrame(const std::string& frame) {
    return frame == GameSceneController::frame_cash || frame == GameSceneController::frame_voucher ||
           frame == GameSceneController::frame_crystal;
}

// A single item has no number unless the caller forces it: (1, false) gives an empty text, (1,
// true) gives "1" and (3, false) gives "3".
std::string GameRewardItem::CountText(int count, bool show_count) {
    return count > 1 || show_count ? std::to_string(count) : std::string();
}

void GameRewardItem::SetReward(const std::string& frame, int count, bool show_count) {
    if (reward_frame) {
        // The position is written for both cases, so an item reused for another kind of reward
        // does not keep the 5 unit lift of a currency frame.
        reward_frame->transform->SetLocalPosition({0, IsCurrencyFrame(frame) ? 5.0f : 0.0f, -1});
        reward_frame->SetTexture(frame);
    }
    if (reward_count) reward_count->SetText(CountText(count, show_count));
}

void GameRewardPanelController::ResetGameReward(const std::vector<GameReward>& list) {
    engine::World* world = engine::World::Current();
    engine::GameObject* root = reward_scoller_root.Get();
    // Rows run left to right, 45 units apart: the first five stand at -90, -45, 0, 45 and 90.
    float x = -90;
    for (const GameReward& reward : list) {
        engine::GameObject* row = world && !reward_item.empty() ? world->Instantiate(reward_item) : nullptr;
        if (!row) {
            engine::Log::Error("reward panel: no row template ", reward_item);
            // One failed row ends the whole list, since the remaining rewards would need the same
            // template.
            return;
        }
        if (auto* item = row->GetComponent<GameRewardItem>())
            item->SetReward(reward.reward_frame, reward.reward_count, GameRewardItem::IsCurrencyFrame(reward.reward_frame));
        // The parent comes first because the local position below is measured from it. Without a
        // scroll root the rows hang from the panel itself.
        row->transform->SetParent(root ? root->transform : transform, false);
        row->transform->SetLocalPosition({x, -8, -1});
        rows.emplace_back(row);
        x += 45;
    }
}

void GameRebirthPanelController::Show() {
    UIPanelController::Show();
    is_update_time = true;
    // Each showing starts a full countdown, whatever an earlier one had left.
    cur_time = 0;
    const GameSceneController* scene = GameSceneController::Instance();
    if (crystal_label) {
        // Appended rather than "x" + ...: GCC 12 at -O3 warns falsely on that concatenation.
        std::string text = "x";
        text += std::to_string(scene ? scene->cur_rebirth_cost : 0);
        crystal_label->SetText(text);
    }
}

void GameRebirthPanelController::ObRebirthOver() {
    // Stopping the clock keeps Update from running on to the timeout and cancelling a rebirth that
    // is already settled.
    is_update_time = false;
    Hide();
}

void GameRebirthPanelController::CancelRebirth() {
    // The countdown is stopped and the panel hidden before the scene is told, so the scene reacts
    // with the offer already closed. Update comes here as well when time runs out.
    ObRebirthOver();
    if (GameSceneController* scene = GameSceneController::Instance()) scene->OnCancelRebirth();
}

void GameRebirthPanelController::Update() {
    if (!is_update_time) return;
    cur_time += engine::Time::DeltaTime();
    const bool over = cur_time >= total_time;
    // Holding the time at the total makes the bar end at width 0 instead of going negative.
    if (over) cur_time = total_time;
    if (time_rect) {
        // The width follows the time left: with a full width of 200 and a total of 10 s, 4 s gone
        // gives 200 * 6 / 10 = 120.
        time_rect->SetSize({time_rect_width * (total_time - cur_time) / total_time, time_rect->Size().y});
        time_rect->SetNeedUpdate(true);
    }
    if (time_bar) time_bar->SetNeedUpdate(true);
    if (over) CancelRebirth();
}

void GameFailedPanelController::Show() {
    UIPanelController::Show();
    const GameSceneController* scene = GameSceneController::Instance();
    const QuestInfo* quest = scene ? scene->CurQuest() : nullptr;
    const bool tutorial = quest && quest->mission_type == MissionType::Tutorial;
    if (retry_button) {
        // Retry is offered in the tutorial alone; the quit button below is hidden for every quest.
        retry_button->game_object->SetActive(tutorial);
        if (tutorial) retry_button->transform->SetLocalPosition({0, -40, -2});
    }
    if (quit_button) quit_button->game_object->SetActive(false);
}

void GameFailedPanelController::ToShopScene() {
    if (GameSceneController* scene = GameSceneController::Instance()) scene->GoShopScene();
}

ENGINE_DEFINE_COMPONENT(GameUnlockPanelController) {
    b.Field("render_obj_pos", &GameUnlockPanelController::render_obj_pos);
    b.Field("render_eff_pos", &GameUnlockPanelController::render_eff_pos);
    b.Field("render_camera", &GameUnlockPanelController::render_camera);
    b.Method("PlayLockEff", &GameUnlockPanelController::PlayLockEff);
}

namespace {
// Clears the local offset and turn after parenting, so the object takes the anchor's own pose. A
// null object is skipped, which lets the caller pass a model without an effect.
void Anchor(engine::GameObject* o, engine::Transform* at) {
    if (!o) return;
    o->transform->SetParent(at, false);
    o->transform->SetLocalPosition(engine::Vector3(0));
    o->transform->SetLocalRotation(engine::Quat::Identity());
}
} // namespace

void GameUnlockPanelController::EnableCameraTexture(engine::GameObject* shown_model, engine::GameObject* shown_effect) {
    if (render_camera) render_camera->game_object->SetActive(true);
    model = shown_model;
    Anchor(shown_model, render_obj_pos.Get());
    eff_obj = shown_effect;
    Anchor(shown_effect, render_eff_pos.Get());
    // The string is the name under which the method is registered in the table above, so both must
    // change together.
    Invoke("PlayLockEff", 0.2f);
}

void GameUnlockPanelController::PlayLockEff() {
    // The handle is read again here because the panel may have been hidden during the delay; Hide
    // clears it, and the late call then does nothing.
    engine::GameObject* eff = eff_obj.Get();
    engine::Transform* lock = eff ? eff->transform->Find("suo") : nullptr;
    if (lock) GameMainPanelController::PlayClip(lock, "suo", false, 0);
}

void GameUnlockPanelController::Hide() {
    // The panel owns the objects it was given, so whoever passed them in must not use them after
    // this. Clearing both handles afterwards leaves a second Hide nothing to destroy.
    for (engine::Handle<engine::GameObject>* h : {&model, &eff_obj})
        if (engine::GameObject* o = h->Get()) engine::World::Current()->Destroy(o);
    model = nullptr;
    eff_obj = nullptr;
    if (render_camera) render_camera->game_object->SetActive(false);
    UIPanelController::Hide();
}
