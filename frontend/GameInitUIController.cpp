/*
 * Makes sure the tables and the profile exist, waits out a few frames and then loads either the
 * tutorial, by way of the loading screen, or the cover. The update poster lays its pages side by
 * side, gives the scroller matching stops and wakes the tap prompt once scrolling ends on the last
 * page. Its play button ends in the same static branch as the start-up coroutine, so both routes
 * hand the loading screen its target through the profile.
 */
#include "frontend/GameInitUIController.h"

#include <algorithm>
#include <memory>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "scene/QuestInfo.h"
#include "services/PushNotification.h"

ENGINE_DEFINE_COMPONENT(GameInitUIController) {}

ENGINE_DEFINE_COMPONENT(UpdatePosterScript) {
    b.Field("Scroller", &UpdatePosterScript::Scroller);
    b.Field("Pages", &UpdatePosterScript::Pages);
    b.Field("TapToPlay", &UpdatePosterScript::TapToPlay);
    b.Field("resolution", &UpdatePosterScript::resolution);
    b.Method("OnPlayGameEvent", &UpdatePosterScript::OnPlayGameEvent);
    b.Method("OnScrollerEvent", &UpdatePosterScript::OnScrollerEvent);
}

namespace {
// Both events carry the number 3, so the value alone cannot tell a click from the end of a scroll.
// Each handler relies on being bound to its own kind of control.
constexpr int kClick = 3;
constexpr int kScrollEnd = 3;
} // namespace

void GameInitUIController::EnterTutorialOrCover() {
    GameData* data = GameData::Instance();
    engine::World* world = engine::World::Current();
    if (data && data->is_enter_tutorial) {
        auto quest = std::make_shared<QuestInfo>();
        quest->mission_type = MissionType::Tutorial;
        quest->mission_day_type = MissionDayType::Tutorial;
        // The quest and the target scene must be in the profile before the loading screen starts,
        // because that screen reads its target from there.
        data->cur_quest_info = quest;
        data->loading_to_scene = TutorialScene;
        world->LoadScene(LoadingScene);
    } else {
        world->LoadScene(CoverScene);
    }
}

// The configuration first: the profile builds its records from the tables.
void GameInitUIController::Awake() {
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
}

void GameInitUIController::Start() { StartCoroutine(StartUp()); }

// Runs once before the first frame and once a frame after: the fourth run re-arms the
// reminders, the fifth leaves.
engine::Task GameInitUIController::StartUp() {
    for (int run = 1; run < 4; ++run) co_await engine::WaitFrames(1);
    PushNotification::ReSetNotifications();
    co_await engine::WaitFrames(1);
    EnterTutorialOrCover();
}

// Poster --------------------------------------------------------------------------------------------

void UpdatePosterScript::Awake() {
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    resolution_val = static_cast<float>(width / 2);
    // The longer side is compared, so portrait and landscape give the same result. An unlisted
    // size keeps the resolution the field already had and a page step of half the width.
    switch (std::max(width, height)) {
    case 1136: resolution = Resolution::Iphone5; break;
    case 1024:
    case 2048:
        resolution = Resolution::Ipad;
        // A 2048 wide screen would otherwise get a step of 1024; both tablet sizes share 512.
        resolution_val = 512;
        break;
    case 960: resolution = Resolution::Iphone4; break;
    default: break;
    }
    const float r = static_cast<float>(static_cast<int>(resolution));
    std::vector<float> stops;
    for (size_t i = 0; i < Pages.size(); ++i) {
        // The stop is added before the null check so that stops and pages keep the same index.
        // With a step of 568, three pages sit at 0, 568 and 1136 and their stops are 0, -568 and
        // -1136.
        stops.push_back(-static_cast<float>(i) * resolution_val);
        engine::GameObject* page = Pages[i].Get();
        if (!page) continue;
        page->transform->SetLocalPosition({static_cast<float>(i) * resolution_val, 0, 0});
        // The enum's value is the numerator: 480 / 568 shrinks the slide to about 0.85, while 568
        // leaves it at full size.
        if (engine::Transform* slide = page->transform->Find("slide")) slide->SetLocalScale({r / 568, r / 568, 1});
    }
    if (ZUIScrollerEx* scroller = Scroller.Get()) {
        scroller->size = {resolution_val, 320};
        const float left = Pages.empty() ? 0 : -resolution_val * static_cast<float>(Pages.size() - 1);
        scroller->rangeXMin = left;
        scroller->borderXMin = left;
        scroller->pageX = stops;
    }
}

void UpdatePosterScript::OnScrollerEvent(const ZUIEvent& e) {
    if (e.eventType != kScrollEnd) return;
    ZUIScrollerEx* scroller = Scroller.Get();
    engine::GameObject* tap = TapToPlay.Get();
    if (!scroller || !tap || Pages.empty()) return;
    if (scroller->cur_page != static_cast<int>(Pages.size()) - 1) return;
    // The blink effect is the tap object's component that starts disabled.
    for (const auto& c : tap->Components())
        if (!c->IsEnabled()) c->SetEnabled(true);
}

void UpdatePosterScript::OnPlayGameEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    GameInitUIController::EnterTutorialOrCover();
}
