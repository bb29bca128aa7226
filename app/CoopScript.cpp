/*
 * Plays a coop match without a person by pressing the game's own on-screen buttons through a
 * simulated touch. Step runs once a frame and hands control to the method of the current stage,
 * which looks at the live UI and scene objects, acts when they are ready and otherwise returns to
 * try again later. Stages run from Hall through Boss, Room, Match and Result to Shop; quitting
 * mid-wave skips Result. Enter resets the clock and counters the stages share, and a stage that
 * outlasts its limit ends in Failed.
 */
#include "app/CoopScript.h"

#include <cmath>
#include <cstdio>

#include "coop/BossCoopMissionController.h"
#include "coop/GameSceneCoopController.h"
#include "coop/UICoopHallController.h"
#include "coop/UICoopRoomController.h"
#include "coop/ZNetConnection.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "frontend/AwardPanels.h"
#include "net/ZNetModel.h"
#include "player/EnemyActor.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/WeaponController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "ui/ZUIButton.h"

namespace app {
namespace {

engine::GameObject* UiRoot() { return engine::GameObject::Find("ZUI"); }

bool Shows(const engine::Component* c) { return c && c->game_object->ActiveInHierarchy(); }

const char* MoneyName(GameRewardCoop::RewardMoneyType type) {
    switch (type) {
    case GameRewardCoop::RewardMoneyType::CASH: return "CASH";
    case GameRewardCoop::RewardMoneyType::CRYSTAL: return "CRYSTAL";
    default: return "NONE";
    }
}

// How far the nearest living enemy is, in whole metres; "-" without one.
std::string NearestDistance(const GameSceneController& scene) {
    const EnemyActor* enemy = scripted::NearestEnemy(scene);
    if (!enemy || !scene.player_controller) return "-";
    // Height is left out and the fraction is cut off: an offset of x 3, y 10, z 4 gives 5 m, and
    // 7.9 becomes 7 m.
    const engine::Vector3 d = enemy->transform->Position() - scene.player_controller->transform->Position();
    return std::to_string(int(std::sqrt(d.x * d.x + d.z * d.z))) + " m";
}

} // namespace

// The Hall clock starts here, so a scene loaded after construction counts towards that stage's
// limit.
CoopScript::CoopScript(const CoopOptions& options) : options_(options) { Enter(Stage::Hall); }

// The four fields come in the same order whatever the profile holds, with a dash for an empty
// list, so the lines printed before, at the decision and after can be compared. Fragments are
// listed by key alone, without their probability; weapons only when owned.
std::string CoopScript::DescribeProfile(const GameData& profile) {
    std::string fragments, weapons;
    for (const auto& [name, prob] : profile.WeaponFragmentProbs_Set) fragments += (fragments.empty() ? "" : ",") + name;
    for (const auto& [name, weapon] : profile.WeaponData_Set)
        if (weapon && weapon->exist_state == WeaponExistState::Owned) weapons += (weapons.empty() ? "" : ",") + name;
    return "cash " + std::to_string(profile.total_cash.GetIntVal()) + " crystals " +
           std::to_string(profile.total_crystal.GetIntVal()) + " fragments " + (fragments.empty() ? "-" : fragments) +
           " weapons " + (weapons.empty() ? "-" : weapons);
}

// since_press_ is not reset here, so the pause between presses also holds across a change of
// stage.
void CoopScript::Enter(Stage stage) {
    stage_ = stage;
    stage_start_ = std::chrono::steady_clock::now();
    step_ = 0;
    frames_ = 0;
}

double CoopScript::StageLimit() const {
    switch (stage_) {
    case Stage::Room: return 300;    // the host waits for everybody to start and join
    // A member who joined enters this stage while the host still waits for others, so that wait
    // counts towards the limit too.
    case Stage::Match: return 1800;
    default: return 120;
    }
}

const char* CoopScript::StageName() const {
    switch (stage_) {
    case Stage::Hall: return "hall";
    case Stage::Boss: return "boss";
    case Stage::Room: return "room";
    case Stage::Match: return "match";
    case Stage::Result: return "result";
    case Stage::Shop: return "shop";
    default: return "end";
    }
}

double CoopScript::StageSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - stage_start_).count();
}

void CoopScript::Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed line by line because stdout into a pipe is buffered in blocks, and a process waiting
    // for the room number would not see it in time.
    std::fflush(stdout);
    engine::Log::Info("coop script: ", line);
}

void CoopScript::Fail(const std::string& why) {
    std::printf("coop script failed: %s\n", why.c_str());
    std::fflush(stdout);
    engine::Log::Error("coop script failed: ", why);
    stage_ = Stage::Failed;
}

void CoopScript::Step(engine::World& world, float dt) {
    if (Done()) return;
    // The touch moves on first so that a press begun earlier can finish. While it is busy no stage
    // runs, which keeps presses from overlapping, but both frame counters still advance.
    touch_.Step();
    ++frames_;
    // Real seconds a stage may take before the script gives up.
    if (StageSeconds() > StageLimit())
        return Fail(std::string("no way on from the ") + StageName() + " after " + std::to_string(int(StageLimit())) + " s");
    ++since_press_;
    if (touch_.Busy()) return;
    switch (stage_) {
    case Stage::Hall:
    case Stage::Boss: return Hall();
    case Stage::Room: return Room();
    case Stage::Match: return Match(dt);
    case Stage::Result: return Result();
    case Stage::Shop: return Shop(world);
    default: return;
    }
}

// Callers work out `done` from the state the press should bring about, so true comes on a later
// call than the press itself. The count starts at 1000, so the first press goes at once; later
// ones wait 30 frames. A press that is not taken leaves the count alone and is tried again on the
// next free frame.
bool CoopScript::PressUntil(bool done, engine::Component* button) {
    if (done) return true;
    // A screen fading in takes no touch yet, so a press that changed nothing is made again.
    if (button && since_press_ >= 30 && touch_.Press(*button)) since_press_ = 0;
    return false;
}

bool CoopScript::PressUntil(bool done, engine::GameObject* root, const std::string& function) {
    if (done) return true;
    if (root && since_press_ >= 30 && touch_.Press(*root, function)) since_press_ = 0;
    return false;
}

void CoopScript::Hall() {
    UICoopHallController* hall = UICoopHallController::Instance();
    if (!hall || !hall->logged_in) return;
    if (stage_ == Stage::Hall) {
        // The first boss, as a finger picks it: its panel opens.
        CoopBossInfo* boss = hall->coop_boss_item_list.empty() ? nullptr : hall->coop_boss_item_list.front()->boss_info.Get();
        if (!boss) return Fail("the hall shows no boss to choose");
        const GameData* profile = GameData::Instance();
        // Chosen means that the profile holds this boss and its panel is open; with only one of
        // the two, the boss is pressed again.
        const bool chosen = profile && profile->cur_coop_boss == boss->cur_boss_type && hall->boss_info_panel.Get() &&
                            hall->boss_info_panel->ActiveSelf();
        if (PressUntil(chosen, boss)) Enter(Stage::Boss);
        return;
    }
    if (options_.host) {
        // The stage changes with the press, so one room is asked for, and Room then waits for the
        // connection to report it.
        if (Shows(hall->create_button.Get()) && touch_.Press(*hall->create_button.Get())) Enter(Stage::Room);
        return;
    }
    // The room's number typed into the search panel, then its OK.
    auto* search = dynamic_cast<UISearchRoomPanelController*>(hall->search_room_panel.Get());
    if (!search) return Fail("the hall has no room search panel");
    if (!PressUntil(Shows(search), UiRoot(), "OnSeachButton")) return;
    // step_ is 1 once the digits are sent, which keeps the edit button from being pressed again if
    // the field has stopped taking input by then.
    if (!PressUntil(search->is_input_name || step_ > 0, search->game_object, "OnEditButton")) return;
    if (step_ == 0) {
        engine::Input::AddInputText(std::to_string(options_.room));
        step_ = 1;
        return;
    }
    // The panel takes in the typed digits itself, so OK waits until its text is exactly the wanted
    // number.
    if (search->input_str == std::to_string(options_.room) && touch_.Press(*search->game_object, "OnOKButton"))
        Enter(Stage::Room);
}

void CoopScript::Room() {
    UICoopRoomController* room = UICoopRoomController::Instance();
    const ZNetObjectPtr net = ZNetConnection::Connection();
    const auto current = net ? net->CurRoom() : nullptr;
    if (!room || !current) return;
    if (!options_.host) return Enter(Stage::Match);
    if (step_ == 0) {
        Say("coop room " + std::to_string(current->Id()));
        step_ = 1;
    }
    if (current->UserCount() < options_.players || !Shows(room->start_button.Get())) return;
    touch_.Press(*room->start_button.Get());
    Enter(Stage::Match);
}

void CoopScript::Match(float dt) {
    GameSceneCoopController* scene = GameSceneCoopController::Instance();
    if (!scene || !scene->Inited()) return;
    if (step_ == 0) {
        if (const GameData* profile = GameData::Instance()) Say("coop before: " + DescribeProfile(*profile));
        step_ = 1;
    }
    if (scene->outcome != GameSceneCoopController::Outcome::Open) {
        // Decided, and the rewards not paid yet (they follow within a second).
        if (const GameData* profile = GameData::Instance()) Say("coop decided: " + DescribeProfile(*profile));
        // Nothing in the later stages writes this flag, so the trigger would stay held if it were
        // not released here.
        if (scene->input_controller) scene->input_controller->is_primary_fire = false;
        return Enter(Stage::Result);
    }
    // Every ten seconds, how it goes, for whoever watches.
    if (frames_ % 300 == 0) {
        // Another kind of mission, or none, gives null here, and the line then says "not here" for
        // the boss.
        auto* kind = dynamic_cast<BossCoopMissionController*>(scene->mission_controller);
        const EnemyController* boss = kind ? kind->MissionBoss() : nullptr;
        const PlayerController* me = scene->player_controller;
        Say("coop match: " + std::to_string(frames_ / 30) + " s, " + std::to_string(scene->Enemy_Set.size()) +
            " enemies, boss " +
            (boss ? std::to_string(int(boss->enemy_data.cur_hp)) + "/" + std::to_string(int(boss->enemy_data.hp_capacity))
                  : std::string("not here")) +
            ", hp " + (me && me->avatar_data ? std::to_string(int(me->avatar_data->cur_hp)) : std::string("-")) + ", deaths " +
            std::to_string(scene->player_death_count) + ", nearest " + NearestDistance(*scene));
    }
    engine::GameObject* root = UiRoot();
    // Only the server quits this way, and only while enemies are out. As long as this holds the
    // script neither aims nor fires; if the set empties before Quit is pressed, play goes on below
    // with step_ kept.
    if (options_.quit_mid_wave && ZNetConnection::IsServer && !scene->Enemy_Set.empty() && root) {
        // The pause button, then the pause panel's Quit: the way out of a match a player takes.
        if (step_ == 1 && touch_.Press(*root, "OnPauseButton")) step_ = 2;
        else if (step_ == 2 && touch_.Press(*root, "OnQuitButton")) {
            result_ = "quit";
            Say("coop result: quit");
            Enter(Stage::Shop);
        }
        return;
    }
    scripted::AimAndFire(*scene, dt, options_.idle);
    if (options_.idle) return;
    // A second between tries: a purchase the crystals do not cover is not asked every frame.
    if (frames_ % 30 == 0) scripted::BuyAmmunitionWhenDry(*scene);
    GameRebirthPanelController* offer = scene->game_main_panel ? scene->game_main_panel->rebirth_panel : nullptr;
    if (Shows(offer)) touch_.Press(*offer->game_object, "OnRebirthButton");
}

void CoopScript::Result() {
    GameSceneCoopController* scene = GameSceneCoopController::Instance();
    if (!scene) return Enter(Stage::Shop);
    if (step_ == 0) {
        if (!Shows(scene->reward_coop_panel)) return;
        step_ = 1;
        // Restarted when the panel shows, so the half second below counts from that moment and not
        // from the end of the match.
        frames_ = 0;
    }
    if (step_ == 1) {
        // Half a second to read the panel.
        if (frames_ < 15) return;
        result_ = scene->outcome == GameSceneCoopController::Outcome::Won ? "won" : "lost";
        Say("coop result: " + result_);
        for (const GameRewardCoop& row : scene->reward_rows) {
            std::string prize = "none";
            if (row.weapon_fragment)
                prize = std::to_string(int(row.weapon_fragment->reward_type)) + ":" + row.weapon_fragment->reward_frame;
            Say("coop row: " + row.nick_name + " damage " + std::to_string(row.damage) + " " + MoneyName(row.money_type) +
                " " + std::to_string(row.money_count) + " prize " + prize + (row.is_myself ? " mine" : ""));
        }
        if (touch_.Press(*scene->reward_coop_panel->game_object, "OnRewardOK")) step_ = 2;
        return;
    }
    // A prize already held comes back as cash in its own dialog; a weapon won shows itself and
    // goes on by itself.
    if (AwardChangePanel* change = AwardChangePanel::Instance(); Shows(change))
        touch_.Press(*change->game_object, "OnOKButton");
}

void CoopScript::Shop(engine::World& world) {
    // A second in the shop: it is up and the profile as it will stay.
    if (world.ActiveSceneName() != "UIShop") frames_ = 0;
    if (frames_ < 30) return;
    if (const GameData* profile = GameData::Instance()) Say("coop after: " + DescribeProfile(*profile));
    stage_ = Stage::Done;
}

} // namespace app
