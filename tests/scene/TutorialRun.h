#pragma once
// The tutorial played headless by the scripted shooter, with a few more habits: it reads each
// guide page for a third of a second and taps the page's button with a touch, and once the
// arena is empty it shoots the nearest wood box and walks onto what the box dropped. Every
// page it sees is kept with the frame, the game's time scale and the zombie's distance.
#include <cmath>
#include <string>
#include <vector>

#include "audio/ZAudioManager.h"
#include "enemies/EnemyController.h"
#include "enemies/WoodBoxController.h"
#include "player/GameItemController.h"
#include "scene/ScriptedPlayer.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GuideController.h"
#include "ui/ZUILabel.h"
#include "tests/scene/CleanerRun.h"

namespace tutorial_run {

struct Page {
    std::string text;
    int shown_frame = -1, dismissed_frame = -1;
    float time_scale_shown = -1;
    float zombie_sqr_distance = -1; // of the first registered enemy, when one exists
    engine::Vector3 zombie_at{0};
    engine::Vector3 zombie_at_last{0}; // on the last frame the page was up
};

inline cleaner_run::Options TutorialOptions() {
    cleaner_run::Options o;
    o.scene = "GameTutorial";
    o.mission_type = MissionType::Tutorial;
    o.day_type = MissionDayType::Tutorial;
    o.max_frames = 3 * 60 * 30;
    return o;
}

class TutorialRun {
public:
    explicit TutorialRun(const cleaner_run::Options& options = TutorialOptions()) : run(options) {
        run.extra_script = [this] { Script(); };
    }

    // Frames until the scene asks for another, the limit, or `done` holds.
    template <class Done> bool RunUntil(Done done) {
        while (run.Loaded() && !run.AtShop() && !run.GaveUp()) {
            if (done()) return true;
            run.Frame();
            Observe();
        }
        return done();
    }

    GuideController* Guide() const {
        engine::GameObject* controls = engine::GameObject::Find("ZUI/ZUIControls");
        engine::Transform* t = controls ? controls->transform->Find(GuideController::kOverlayName) : nullptr;
        return t ? t->game_object->GetComponent<GuideController>() : nullptr;
    }
    bool PageShown() const {
        GuideController* g = Guide();
        return g && g->game_object->ActiveSelf() && g->currentGuide;
    }

    cleaner_run::ScriptedCleanerRun run;
    std::vector<Page> pages;
    // Whether the player taps the pages; a test holding a page up turns it off.
    bool tap_pages = true;
    int finished_frame = -1, over_set_frame = -1;
    float volume_after_last_page = -1;

private:
    EnemyController* FirstEnemy() const {
        GameSceneController* scene = run.Scene();
        if (!scene) return nullptr;
        for (const auto& [id, actor] : scene->Enemy_Set)
            if (auto* e = dynamic_cast<EnemyController*>(actor)) return e;
        return nullptr;
    }

    void Observe() {
        GameSceneController* scene = GameSceneController::Instance();
        if (!scene) return;
        const int frame = run.Frames();
        GuideController* g = Guide();
        const std::string text = PageShown() ? g->Content->Text() : "";
        if (!text.empty() && (pages.empty() || pages.back().dismissed_frame >= 0 || pages.back().text != text)) {
            if (!pages.empty() && pages.back().dismissed_frame < 0) pages.back().dismissed_frame = frame;
            Page p;
            p.text = text;
            p.shown_frame = frame;
            p.time_scale_shown = engine::Time::TimeScale();
            if (EnemyController* e = FirstEnemy()) {
                p.zombie_sqr_distance = e->SqrDistanceFromPlayer();
                p.zombie_at = e->transform->Position();
            }
            pages.push_back(p);
        } else if (!text.empty()) {
            if (EnemyController* e = FirstEnemy()) pages.back().zombie_at_last = e->transform->Position();
        } else if (!pages.empty() && pages.back().dismissed_frame < 0) {
            pages.back().dismissed_frame = frame;
            if (ZAudioManager* audio = ZAudioManager::instance()) volume_after_last_page = audio->musicVolume();
        }
        if (over_set_frame < 0 && scene->tutorial_ui_over) over_set_frame = frame;
        if (finished_frame < 0 && scene->mission_controller_finished) finished_frame = frame;
    }

    // The page's button, pressed by a finger once the page has shown for a third of a second.
    void TapPage() {
        finger_.Step();
        if (finger_.Busy() || !tap_pages || !PageShown() || pages.empty() || run.Frames() - pages.back().shown_frame < 10)
            return;
        if (engine::GameObject* button = Guide()->Event_button.Get()) finger_.Press(*button);
    }

    // Turns the camera towards a point at a hand's speed; true once it faces it.
    bool TurnTo(const engine::Vector3& where) const {
        return scripted::TurnTo(*run.Scene(), where, cleaner_run::kFrame, 5.0f);
    }

    void Script() {
        TapPage();
        GameSceneController* scene = run.Scene();
        PlatformInputController* input = scene->input_controller;
        input->moveX = input->moveY = 0;
        // The fire stick is part of the HUD: a player cannot fire while the HUD is hidden.
        if (!scene->game_main_panel || !scene->game_main_panel->game_object->ActiveSelf()) input->is_primary_fire = false;
        if (!scene->Enemy_Set.empty() || PageShown() || !HuntingBoxes()) return;
        // Something dropped: walk onto it.
        for (GameItemController* item : engine::GameObject::FindObjectsOfType<GameItemController>()) {
            if (item->game_object->IsDestroyPending()) continue;
            input->is_primary_fire = false;
            if (TurnTo(item->transform->Position())) input->moveY = 1;
            return;
        }
        // Otherwise the nearest whole box.
        WoodBoxController* best = nullptr;
        float best_sq = 0;
        const engine::Vector3 here = scene->player_controller->transform->Position();
        for (WoodBoxController* box : engine::GameObject::FindObjectsOfType<WoodBoxController>()) {
            if (box->Broken()) continue;
            const engine::Vector3 d = box->transform->Position() - here;
            const float sq = d.x * d.x + d.z * d.z;
            if (!best || sq < best_sq) best = box, best_sq = sq;
        }
        if (!best) return;
        input->is_primary_fire = TurnTo(best->transform->Position()) &&
                                 scene->auto_lock_target.type != NearestTargetType::None;
    }

    bool HuntingBoxes() const {
        for (const Page& p : pages)
            if (p.text.rfind("Now let's hunt treasures", 0) == 0 && p.dismissed_frame >= 0) return true;
        return false;
    }

    scripted::TouchPress finger_;
};

} // namespace tutorial_run
