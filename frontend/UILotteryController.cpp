/*
 * Runs a prize ring: seats are dealt prizes by level, a light walks round them and the seat it
 * stops on pays out. The controller first asks for the server's date; the answer refills the ring
 * if needed and shows the free or the paid button. A spin draws its target by weight at once,
 * Update then only moves the light there, and the payout credits the profile, saves it and
 * refreshes the bonus bar. Ring and controller share the profile's daily counters and its list of
 * seat names, which must stay in step with the seats' order.
 */
#include "frontend/UILotteryController.h"

#include <algorithm>
#include <climits>
#include <map>

#include "audio/GameAudioBehaviours.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "frontend/AwardPanels.h"
#include "scene/hud/GameMsgBoxController.h"
#include "ui/IndicatorBlockController.h"

ENGINE_DEFINE_COMPONENT(UILotterSeat) {
    b.Field("seat_light", &UILotterSeat::seat_light);
    b.Field("award_level", &UILotterSeat::award_level);
    b.Field("seat_lottery_weight", &UILotterSeat::seat_lottery_weight);
    b.Field("award_sprite", &UILotterSeat::award_sprite);
    b.Field("award_sprite_bk", &UILotterSeat::award_sprite_bk);
}

ENGINE_DEFINE_COMPONENT(UILotterManager) {
    b.Field("lotter_seat_set", &UILotterManager::lotter_seat_set);
    b.Field("seat_change_interval", &UILotterManager::seat_change_interval);
    b.Field("lottery_round_count", &UILotterManager::lottery_round_count);
}

ENGINE_DEFINE_COMPONENT(UILotteryController) {
    b.Field("lotter_manager", &UILotteryController::lotter_manager);
    b.Field("lottery_button", &UILotteryController::lottery_button);
    b.Field("lottery_free_button", &UILotteryController::lottery_free_button);
    b.Field("lottery_price_p", &UILotteryController::lottery_price_p);
    b.Field("lottery_price", &UILotteryController::lottery_price);
    b.Field("reset_price", &UILotteryController::reset_price);
    b.Field("block_bk", &UILotteryController::block_bk);
    b.Field("money_controller", &UILotteryController::money_controller);
    b.Field("lottery_bar_label", &UILotteryController::lottery_bar_label);
    b.Field("lottery_bar", &UILotteryController::lottery_bar);
    b.Field("lottery_bar_rect", &UILotteryController::lottery_bar_rect);
    b.Field("lottery_bar_rect_width", &UILotteryController::lottery_bar_rect_width);
    b.Field("bg_img", &UILotteryController::bg_img);
    b.Method("LotteryFreeButton", &UILotteryController::LotteryFreeButton);
    b.Method("LotteryButton", &UILotteryController::LotteryButton);
    b.Method("OnResetButton", &UILotteryController::OnResetButton);
    b.Method("OnBackButton", &UILotteryController::OnBackButton);
}

namespace {

constexpr int kClick = 3;
constexpr float kBarHeight = 20;

// A level the table does not list weighs 0, and TargetForDraw passes over seats of weight 0.
int LevelWeight(const GameConfig& cfg, int level) {
    const int* weight = cfg.Lottery_Seat_Weight_Set.Find(level);
    return weight ? *weight : 0;
}

// The result is null while another scene's controller is the current one.
engine::GameObject* DialogRoot() {
    UILotteryController* scene = UILotteryController::Instance();
    return scene ? scene->ZUIControls.Get() : nullptr;
}

} // namespace

// Seat -------------------------------------------------------------------------------------------

void UILotterSeat::SetLightState(bool state) {
    if (ZUIMeshSprite* light = seat_light.Get()) light->game_object->SetActive(state);
}

void UILotterSeat::SetLotteryAward(const GameAwardItem& award) {
    // The seat keeps its own copy of the prize, which OnLotteryAward later pays from.
    lottery_award = award;
    if (ZUIMeshSprite* sprite = award_sprite.Get()) {
        sprite->SetTexture(award.award_name);
        sprite->game_object->SetActive(true);
    }
    if (ZUIMeshSprite* back = award_sprite_bk.Get())
        back->game_object->SetActive(award.award_type == AwardType::WeaponFragment);
}

// Only the prize and its pictures go. The level and weight stay as they were, so a caller that
// wants them reset has to do it.
void UILotterSeat::ClearLotteryAward() {
    lottery_award = GameAwardItem{};
    if (ZUIMeshSprite* sprite = award_sprite.Get()) sprite->game_object->SetActive(false);
    if (ZUIMeshSprite* back = award_sprite_bk.Get()) back->game_object->SetActive(false);
}

// Ring -------------------------------------------------------------------------------------------

std::vector<UILotterSeat*> UILotterManager::Seats() const {
    // Dead handles are left out and later seats move up: if the third handle is dead, the fourth
    // seat gets index 2. The saved names, the draw weights and the light all use this index, not
    // the position in lotter_seat_set.
    std::vector<UILotterSeat*> seats;
    for (const auto& h : lotter_seat_set)
        if (UILotterSeat* seat = h.Get()) seats.push_back(seat);
    return seats;
}

UILotterSeat* UILotterManager::Seat(int index) const {
    const std::vector<UILotterSeat*> seats = Seats();
    // An index of -1, which TargetForDraw returns when nothing matches, ends up as null here.
    return index >= 0 && index < static_cast<int>(seats.size()) ? seats[index] : nullptr;
}

void UILotterManager::Start() {
    // This shows the ring as it was last saved. Whether the day calls for a refill is decided
    // later, when the date arrives.
    ResetSeatlightState();
    InitLotterSeat();
}

void UILotterManager::InitLotterSeat() {
    GameData* data = GameData::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!data || !cfg) return;
    const std::vector<UILotterSeat*> seats = Seats();
    if (seats.size() != static_cast<size_t>(GameDefine::LOTTERY_SEAT_COUNT))
        engine::Log::Error("lottery: the ring has ", seats.size(), " seats, not ", GameDefine::LOTTERY_SEAT_COUNT);
    std::vector<std::string>& state = data->lottery_seat_state;
    // The list only grows, so names already saved keep their seats and the added ones start empty.
    if (state.size() < seats.size()) state.resize(seats.size(), EmptySeat);
    for (size_t i = 0; i < seats.size(); ++i) {
        UILotterSeat* seat = seats[i];
        const std::string& name = state[i];
        if (name == EmptySeat) {
            seat->ClearLotteryAward();
            continue;
        }
        const ConfigRow<GameAwardItem>* item = cfg->Lottery_AwardItem_Set.Find(name);
        if (!item || !*item) {
            // A table update dropped the prize: the seat waits for the next refill.
            engine::Log::Error("lottery: seat ", i, " holds \"", name,
                               "\", which the award table no longer lists; the seat stays empty");
            // The variable name refers to this same entry, so the message above has to be logged
            // before the entry is overwritten.
            state[i] = EmptySeat;
            seat->ClearLotteryAward();
            continue;
        }
        seat->SetLotteryAward(**item);
        // Level and weight are not stored with the seat's name. They are read from the tables
        // again, so changed weights also apply to prizes dealt earlier.
        seat->award_level = (*item)->award_level;
        seat->seat_lottery_weight = LevelWeight(*cfg, seat->award_level);
    }
}

bool UILotterManager::HasEmptySeat() const {
    // Both the seats and the saved names are searched, and an empty entry in either is enough for
    // the date callback to refill the ring.
    for (UILotterSeat* seat : Seats())
        if (!seat->HasAward()) return true;
    if (GameData* data = GameData::Instance())
        for (const std::string& name : data->lottery_seat_state)
            if (name == EmptySeat) return true;
    return false;
}

std::vector<UILotterSeat*> UILotterManager::RandomSortList(const std::vector<UILotterSeat*>& list) {
    std::vector<UILotterSeat*> out;
    out.reserve(list.size());
    for (UILotterSeat* seat : list) {
        // Each seat goes into a random gap among those already placed. With two placed, the range
        // gives 0, 1 or 2, where 2 appends, so every order is equally likely if the draw is
        // uniform.
        const int at = engine::Random::Range(0, static_cast<int>(out.size()) + 1);
        out.insert(out.begin() + at, seat);
    }
    return out;
}

void UILotterManager::ResetSeatLevel(bool is_crystal) {
    GameData* data = GameData::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!data || !cfg) {
        engine::Log::Error("lottery: no profile or configuration to refill the ring with");
        return;
    }
    // The two kinds of refill differ only in the chance of the level 7 seat further down.
    const int percent = is_crystal ? cfg->lottery_crystal_percent : cfg->lottery_free_percent;
    const std::vector<UILotterSeat*> seats = Seats();
    const std::vector<UILotterSeat*> shuffled = RandomSortList(seats);
    // Old levels are wiped first, because a seat that no count reaches must show level 0 and so be
    // emptied in the dealing loop.
    for (UILotterSeat* seat : seats) {
        seat->award_level = 0;
        seat->seat_lottery_weight = 0;
    }

    // Levels in table order take the next seats of the shuffled order.
    long long total = 0;
    // The position runs on across levels. With counts of 3 and 4, the first level takes shuffled
    // seats 0 to 2 and the next takes 3 to 6; seats asked for beyond the end of the ring are
    // dropped.
    size_t next = 0;
    for (const auto& [level, count] : cfg->Lottery_Seat_Count_Set) {
        total += count;
        for (int k = 0; k < count && next < shuffled.size(); ++k, ++next) {
            shuffled[next]->award_level = level;
            shuffled[next]->seat_lottery_weight = LevelWeight(*cfg, level);
        }
    }
    if (total != GameDefine::LOTTERY_SEAT_COUNT)
        engine::Log::Error("lottery: the seat counts add up to ", total, ", not ", GameDefine::LOTTERY_SEAT_COUNT,
                           "; seats without a level stay empty");

    // The roll is 0 to 99, so a percentage of 30 succeeds on 0 to 29, 0 never does and 100 always
    // does.
    if (engine::Random::Range(0, 100) < percent) {
        for (size_t i = 0; i < seats.size(); ++i) {
            // The first level 2 seat in ring order is raised, and only that one. Without a level 2
            // seat a successful roll changes nothing. This must run before the dealing, which
            // picks prizes by the final level.
            if (seats[i]->award_level != 2) continue;
            seats[i]->award_level = 7;
            seats[i]->seat_lottery_weight = LevelWeight(*cfg, 7);
            engine::Log::Info("lottery: seat ", i, " raised to level 7");
            break;
        }
    }

    // Each level's prizes are dealt without repeats.
    std::map<int, std::vector<ConfigRow<GameAwardItem>>> pools;
    std::vector<std::string>& state = data->lottery_seat_state;
    if (state.size() < seats.size()) state.resize(seats.size(), EmptySeat);
    for (size_t i = 0; i < seats.size(); ++i) {
        UILotterSeat* seat = seats[i];
        const int level = seat->award_level;
        if (level == 0) {
            seat->ClearLotteryAward();
            state[i] = EmptySeat;
            continue;
        }
        auto pool = pools.find(level);
        // A level's list is fetched once, at its first seat, and then shrinks with each prize
        // dealt. The map holds its own lists, so the tables keep theirs.
        if (pool == pools.end()) pool = pools.emplace(level, cfg->GetLotteryAwardWithLevel(level)).first;
        // A level with 2 prizes and 3 seats leaves its third seat empty, rather than showing a
        // prize twice.
        if (pool->second.empty()) {
            engine::Log::Error("lottery: level ", level, " has fewer awards than seats; seat ", i, " stays empty");
            seat->ClearLotteryAward();
            state[i] = EmptySeat;
            continue;
        }
        const int pick = engine::Random::Range(0, static_cast<int>(pool->second.size()));
        const GameAwardItem& award = *pool->second[pick];
        seat->SetLotteryAward(award);
        state[i] = award.award_name;
        // The erase comes last because award refers to the row this entry holds; the seat and the
        // saved name have their copies by now.
        pool->second.erase(pool->second.begin() + pick);
    }

    // A count above 0 stops the date callback from giving another free refill on the same day.
    data->lottery_reset_count += 1;
    data->SaveData();
    data->SaveDailyData();
}

std::vector<int> UILotterManager::DrawWeights() const {
    std::vector<int> weights;
    // One weight is added for every live seat, even a 0, so that a position in this list is also a
    // seat index.
    for (UILotterSeat* seat : Seats()) weights.push_back(seat->DrawWeight());
    return weights;
}

int UILotterManager::TargetForDraw(const std::vector<int>& weights, int random_val) {
    long long running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // The running sum gives each seat a stretch as long as its weight. With weights 5, 0 and
        // 3, values 0 to 4 hit seat 0 and 5 to 7 hit seat 2. A value of 8 or more finds nothing
        // and gives -1.
        running += std::max(weights[i], 0);
        if (running > random_val) return static_cast<int>(i);
    }
    return -1;
}

namespace {

long long WeightSum(const std::vector<int>& weights) {
    long long sum = 0;
    // Negative weights count as 0 here exactly as in TargetForDraw. If the two differed, a roll
    // below this sum could miss every seat.
    for (int w : weights) sum += std::max(w, 0);
    return sum;
}

} // namespace

// Changes nothing, so the paid button can ask before it takes the price.
bool UILotterManager::EnableLottery() const {
    if (WeightSum(DrawWeights()) > 0) return true;
    engine::Log::Error("lottery: the prized seats' weights add up to 0; no spin");
    return false;
}

bool UILotterManager::StartLottery() {
    const std::vector<UILotterSeat*> seats = Seats();
    const std::vector<int> weights = DrawWeights();
    const long long sum = WeightSum(weights);
    if (sum <= 0) {
        engine::Log::Error("lottery: the prized seats' weights add up to 0; no spin");
        return false;
    }
    lottery_count = 0;
    cur_change_time = 0;
    // The light starts anywhere, and this has no bearing on the prize. A positive sum means there
    // is at least one seat, so the range is not empty.
    cur_seat_index = engine::Random::Range(0, static_cast<int>(seats.size()));
    // The sum is kept in 64 bits and capped here, because the random range takes an int.
    const int weight_sum = static_cast<int>(std::min<long long>(sum, INT_MAX));
    const int random_val = engine::Random::Range(0, weight_sum);
    engine::Log::Info("weight sum:", weight_sum, " random_val:", random_val);
    // The outcome is fixed at this point; the walk of the light only leads up to it.
    tar_seat_index = TargetForDraw(weights, random_val);
    engine::Log::Info("tar_seat_index:", tar_seat_index);
    ResetSeatlightState();
    seats[cur_seat_index]->SetLightState(true);
    is_lotterying = true;
    engine::Log::Info("StartLottery cur index:", cur_seat_index, ", tar index:", tar_seat_index);
    if (UILotteryController* scene = UILotteryController::Instance()) scene->EnableBlock(true);
    // Free and paid spins both count. The first one of the day takes the counter off 0, which ends
    // the free spin.
    if (GameData* data = GameData::Instance()) data->lottery_count += 1;
    return true;
}

void UILotterManager::ResetSeatlightState() {
    for (UILotterSeat* seat : Seats()) seat->SetLightState(false);
}

void UILotterManager::Update() {
    if (!is_lotterying) return;
    cur_change_time += engine::Time::DeltaTime();
    // The light moves at most one seat a frame, and time beyond the interval is dropped. With an
    // interval of 0.1 and frames of 0.04 it moves on every third frame, at 0.12.
    if (cur_change_time <= seat_change_interval) return;
    const std::vector<UILotterSeat*> seats = Seats();
    if (seats.empty()) {
        is_lotterying = false;
        return;
    }
    if (UILotteryController* scene = UILotteryController::Instance()) scene->PlaySound(UILotteryController::LuckySound);
    cur_change_time = 0;
    lottery_count += 1;
    // The seat is looked up with a range check, because the ring may have lost seats since the
    // last step.
    if (UILotterSeat* lit = Seat(cur_seat_index)) lit->SetLightState(false);
    // The index wraps: in a ring of 12, seat 11 is followed by seat 0.
    cur_seat_index = (cur_seat_index + 1) % static_cast<int>(seats.size());
    seats[cur_seat_index]->SetLightState(true);
    CheckLotteryFinished();
}

void UILotterManager::CheckLotteryFinished() {
    // The step count sets the shortest walk and the target sets the end. With 12 seats and 3
    // rounds the light makes 36 steps and then up to 11 more until it stands on the target. This
    // counter belongs to the ring and is not the profile's daily lottery_count.
    if (lottery_count < GameDefine::LOTTERY_SEAT_COUNT * lottery_round_count || cur_seat_index != tar_seat_index) return;
    // The spin is closed before the payout, so Update cannot pay the same spin twice.
    is_lotterying = false;
    OnLotteryAward();
}

void UILotterManager::OnLotteryAward() {
    UILotteryController* scene = UILotteryController::Instance();
    GameData* data = GameData::Instance();
    GameConfig* cfg = GameConfig::Instance();
    UILotterSeat* seat = Seat(tar_seat_index);
    if (!data || !cfg || !seat) {
        engine::Log::Error("lottery: no seat, profile or configuration to hand the prize from");
        // StartLottery put the block up, so it has to come down on this early exit as well.
        if (scene) scene->EnableBlock(false);
        return;
    }
    const GameAwardItem award = seat->lottery_award;
    if (scene) scene->PlaySound(UILotteryController::CraftSound);
    engine::Log::Info("Lottery finish index:", tar_seat_index);
    engine::Log::Info("Lottery Award:", award.ToString());
    data->UploadStatistics("Lottery_Award", {{"AwardName", award.award_name}});

    // The weapon name of an earlier spin would otherwise make ShowPrizeDialog announce that weapon
    // again.
    weapon_combine.clear();
    // These four describe the dialog: whether cash replaces the prize, whether anything is shown,
    // how much cash it is, and the quantity, which stays 1 for weapons and fragments.
    bool converted = false;
    bool shown = true;
    int value = 0;
    int count = 1;
    switch (award.award_type) {
    case AwardType::Weapon: {
        WeaponData* weapon = data->GetWeaponData(award.award_name);
        // A weapon is handed over only if the profile has a record of it and it is not owned yet.
        // Otherwise its sell price is paid as cash.
        if (weapon && weapon->exist_state != WeaponExistState::Owned) {
            weapon->LotteryReward(1);
            break;
        }
        converted = true;
        const ConfigRow<WeaponConfig>* row = cfg->WeaponConfig_Set.Find(award.award_name);
        if (row && *row && (*row)->sell_price)
            value = (*row)->sell_price->GetIntVal();
        else
            engine::Log::Error("lottery: the weapon ", award.award_name, " has no sell price; it turns into no cash");
        break;
    }
    case AwardType::WeaponFragment: {
        const ConfigRow<GameProbsCfg>* row = cfg->ProbsConfig_Set.Find(award.award_name);
        // The table holds several kinds of item behind one base type, so the cast is what confirms
        // a fragment. An empty row also ends as null.
        const auto* fragment = row ? dynamic_cast<const WeaponFragmentProbsCfg*>(row->get()) : nullptr;
        if (!fragment) {
            engine::Log::Error("lottery: ", award.award_name, " is no weapon fragment the tables know; nothing handed over");
            shown = false;
            break;
        }
        WeaponData* weapon = data->GetWeaponData(fragment->weapon_name);
        GameProb* held = data->WeaponFragmentProbs_Set.Find(award.award_name);
        // A fragment is kept only while its weapon is still locked and none of the same name is
        // held. A second copy, or one for a weapon already unlocked, becomes cash.
        if (!weapon || weapon->exist_state != WeaponExistState::Locked || (held && held->count >= 1)) {
            converted = true;
            value = fragment->sell_price.GetIntVal();
            break;
        }
        // An entry may exist with a count of 0, so it is raised in place; a new entry is made only
        // when there is none.
        if (held)
            held->count += 1;
        else
            data->WeaponFragmentProbs_Set.Set(award.award_name, GameProb{*row, 1});
        // The check needs the fragment just added, so it follows the count. Unlock is tried only
        // when the set is complete, and the name is stored only if it succeeds.
        if (data->CheckFragmentProbCombine(weapon->weapon_name) && weapon->Unlock()) {
            weapon_combine = weapon->weapon_name;
            engine::Log::Info("weapon:" + weapon_combine + " is unlocked, it enable combie.");
        }
        break;
    }
    case AwardType::Cash:
        data->total_cash = data->total_cash + award.award_count;
        count = award.award_count;
        break;
    case AwardType::Voucher:
        data->total_voucher = data->total_voucher + award.award_count;
        count = award.award_count;
        break;
    case AwardType::Crystal:
        data->total_crystal = data->total_crystal + award.award_count;
        count = award.award_count;
        break;
    case AwardType::None:
        count = award.award_count;
        break;
    }
    // Both conversions, weapon and fragment, are credited here, so the cases above must only set
    // the value and not add it themselves.
    if (converted) data->total_cash = data->total_cash + value;
    if (shown) ShowPrizeDialog(award, converted, value, count);

    data->SaveData();
    data->SaveDailyData();
    if (scene) {
        scene->EnableBlock(false);
        scene->UpdateMoney();
        // This may raise lotter_count_award, which OnAwardOk reads when the player confirms the
        // prize. It runs after the saves, so a counter set back here is written later, together
        // with the bonus.
        scene->UpdateLotteryBar();
    }
}

void UILotterManager::ShowPrizeDialog(const GameAwardItem& award, bool converted, int value, int count) {
    // The panels call back later, so they get a handle that yields null if the ring is gone by
    // then.
    engine::Handle<UILotterManager> self(this);
    auto award_ok = [self] {
        if (UILotterManager* m = self.Get()) m->OnAwardOk();
    };
    const bool fragment = award.award_type == AwardType::WeaponFragment;
    if (converted) {
        AwardChangePanel::ShowAwardChangePanel(DialogRoot(), award_ok, award.award_name, UILotteryController::CashPicture,
                                               value, fragment);
    } else if (!weapon_combine.empty()) {
        // A completed weapon takes two dialogs: the fragment first, then the weapon through
        // OnFragmentCombine, and only then OnAwardOk. A converted prize cannot get here with a
        // name set, as the name is stored only for a fragment that was kept.
        AwardGetPanel::ShowAwardGetPanel(DialogRoot(), [self] {
            if (UILotterManager* m = self.Get()) m->OnFragmentCombine();
        }, award.award_name, count, fragment);
    } else {
        AwardGetPanel::ShowAwardGetPanel(DialogRoot(), award_ok, award.award_name, count, fragment);
    }
}

void UILotterManager::OnFragmentCombine() {
    engine::Handle<UILotterManager> self(this);
    AwardGetPanel::ShowAwardGetPanel(DialogRoot(), [self] {
        if (UILotterManager* m = self.Get()) m->OnAwardOk();
    }, weapon_combine, 1, false);
}

// Every prize dialog ends here, but the bonus is paid only if the bar was filled by this spin or
// an earlier one.
void UILotterManager::OnAwardOk() {
    UILotteryController* scene = UILotteryController::Instance();
    GameData* data = GameData::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!scene || !data || !cfg || !scene->lotter_count_award) return;
    const int bonus = cfg->lottery_count_award.GetIntVal();
    // No callback is passed, so the chain of dialogs stops with the bonus.
    AwardGetPanel::ShowAwardGetPanel(DialogRoot(), nullptr, UILotteryController::BonusPicture, bonus, false);
    data->total_crystal = data->total_crystal + bonus;
    // Lowering the flag keeps the next confirmed prize from paying the bonus again.
    scene->lotter_count_award = false;
    scene->UpdateMoney();
    // The day's count went back to 1 with the bonus: both reach the disk together.
    data->SaveData();
    data->SaveDailyData();
}

// Scene ------------------------------------------------------------------------------------------

UILotteryController* UILotteryController::Instance() {
    UISceneController* s = UISceneController::Instance();
    // The base class holds one current controller for whichever scene is open, so its type is
    // checked before the cast.
    return s && s->GetType().IsA(StaticType()) ? static_cast<UILotteryController*>(s) : nullptr;
}

engine::Vector3 UILotteryController::BackgroundScale(int width, int height) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Large screens are halved first. 2048 by 1536 counts as 1024 by 768 and gives about 0.9 and
    // 1, the same as a screen of that smaller size.
    if (width >= 2048 || height >= 2048) {
        w /= 2;
        h /= 2;
    }
    return {w / 1136.0f, h / 768.0f, 1};
}

void UILotteryController::Awake() {
    UISceneController::Awake();
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    MenuAudioController::CheckGameMenuAudio();
    if (GameData* data = GameData::Instance()) {
        engine::Handle<UILotteryController> self(this);
        // Both callbacks are set in Awake because Start launches the request that reports through
        // them. They hold handles, as the answer may come after the scene has closed.
        data->reset_nist_time_finish = [self] {
            if (UILotteryController* s = self.Get()) s->OnResetServerTimeFinish();
        };
        data->reset_nist_time_error = [self] {
            if (UILotteryController* s = self.Get()) s->OnResetSeverTimeError();
        };
    }
}

void UILotteryController::Start() {
    // Both buttons stay hidden until the date arrives, since only then is it known whether the
    // day's free spin is left.
    if (engine::GameObject* b = lottery_button.Get()) b->SetActive(false);
    if (engine::GameObject* b = lottery_free_button.Get()) b->SetActive(false);
    if (GameConfig* cfg = GameConfig::Instance()) {
        const std::string price = std::to_string(cfg->lottery_price.GetIntVal());
        if (ZUILabel* l = lottery_price_p.Get()) l->SetText(price);
        if (ZUILabel* l = lottery_price.Get()) l->SetText(price);
        if (ZUILabel* l = reset_price.Get()) l->SetText(std::to_string(cfg->lottery_reset_price.GetIntVal()));
    }
    EnableBlock(false);
    if (ZUIMeshSprite* bg = bg_img.Get())
        bg->transform->SetLocalScale(BackgroundScale(engine::Screen::Width(), engine::Screen::Height()));
    // The ring's counters are daily: nothing can be drawn until the service gives the date.
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), ConnectingText);
    if (GameData* data = GameData::Instance()) StartCoroutine(data->ResetCurServerTime());
}

void UILotteryController::OnDestroy() {
    UISceneController::OnDestroy();
    AwardGetPanel::DestroyPanel();
    AwardChangePanel::DestroyPanel();
    GameMsgBoxController::DestroyMsgBox();
    if (GameData* data = GameData::Instance()) {
        // The profile outlives this scene, so it must not keep callbacks that belong to it.
        data->reset_nist_time_finish = nullptr;
        data->reset_nist_time_error = nullptr;
    }
}

void UILotteryController::OnResetServerTimeFinish() {
    IndicatorBlockController::Hide();
    GameData* data = GameData::Instance();
    UILotterManager* ring = lotter_manager.Get();
    if (!data) return;
    if (ring) {
        // The first visit of the day deals a new ring at no charge; later visits keep the saved
        // one unless a seat is empty.
        if (data->lottery_reset_count == 0) {
            engine::Log::Info("reset lottery seat for free.");
            ring->ResetSeatLevel(false);
        } else if (ring->HasEmptySeat()) {
            // A seat lost its prize to a table update, or was never dealt one.
            engine::Log::Info("lottery: the ring has an empty seat; it is refilled");
            ring->ResetSeatLevel(false);
        }
    }
    // Read after the date is settled. The counter goes back to 1 and not 0 when the bar fills, so
    // a bonus does not bring a second free spin.
    const bool free_spin = data->lottery_count == 0;
    if (engine::GameObject* b = lottery_free_button.Get()) b->SetActive(free_spin);
    if (engine::GameObject* b = lottery_button.Get()) b->SetActive(!free_spin);
    UpdateLotteryBar();
}

void UILotteryController::OnResetSeverTimeError() {
    IndicatorBlockController::Hide();
    engine::Handle<UILotteryController> self(this);
    // Without the date no spin button is shown, so the box offers a single button that leads back
    // to the shop.
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, ZUIControls.Get(), NoServerText,
                                     [self] {
                                         if (UILotteryController* s = self.Get()) s->OnMsgBoxOkButton();
                                     },
                                     nullptr, true);
}

void UILotteryController::OnMsgBoxOkButton() {
    engine::Log::Info("OnMsgBoxOkButton");
    if (ZUIFade* fade = Fade.Get()) fade->FadeOut(ShopScene);
}

void UILotteryController::LotteryFreeButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    UILotterManager* ring = lotter_manager.Get();
    if (!ring || ring->is_lotterying) return;
    PlaySound(ClickSound);
    // The buttons are swapped only once the spin has really begun, so a refused one leaves the
    // free spin available.
    if (!ring->StartLottery()) return;
    if (engine::GameObject* b = lottery_free_button.Get()) b->SetActive(false);
    if (engine::GameObject* b = lottery_button.Get()) b->SetActive(true);
}

void UILotteryController::LotteryButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    UILotterManager* ring = lotter_manager.Get();
    GameData* data = GameData::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!ring || !data || !cfg || ring->is_lotterying) return;
    PlaySound(ClickSound);
    // Refused before anything is paid or counted.
    if (!ring->EnableLottery()) return;
    const int price = cfg->lottery_price.GetIntVal();
    // A balance equal to the price is enough. With too few crystals the purchase panel opens and
    // nothing is taken.
    if (data->total_crystal < price) {
        ShowIapPanel();
        return;
    }
    data->total_crystal = data->total_crystal - price;
    // The result is not needed: EnableLottery has just made the same test on the same weights.
    ring->StartLottery();
    UpdateMoney();
    data->UploadStatistics("zCrystal_Use_Lottery", {{"zCrystalNum", price}});
}

void UILotteryController::OnResetButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    UILotterManager* ring = lotter_manager.Get();
    GameData* data = GameData::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!ring || !data || !cfg || ring->is_lotterying) return;
    PlaySound(ClickSound);
    const int price = cfg->lottery_reset_price.GetIntVal();
    if (data->total_crystal < price) {
        ShowIapPanel();
        return;
    }
    // The price comes off before the refill, because ResetSeatLevel ends by saving the profile and
    // the balance should be part of that save.
    data->total_crystal = data->total_crystal - price;
    ring->ResetSeatLevel(true);
    UpdateMoney();
    data->UploadStatistics("zCrystal_Use_Lottery_Reset", {{"zCrystalNum", price}});
}

void UILotteryController::OnBackButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    engine::Log::Info("OnBackButton");
    PlaySound(BackSound);
    if (ZUIFade* fade = Fade.Get()) fade->FadeOut(ShopScene);
}

void UILotteryController::EnableBlock(bool state) {
    if (engine::GameObject* b = block_bk.Get()) b->SetActive(state);
}

void UILotteryController::ShowIapPanel() {
    // The purchase panel is reached through the money display; if either is absent, nothing opens.
    UIMoneyController* money = money_controller.Get();
    if (UIShopPanelController* panel = money ? money->IapPanel.Get() : nullptr) panel->Show();
}

void UILotteryController::UpdateMoney() {
    if (UIMoneyController* money = money_controller.Get()) money->UpdateInfo();
}

void UILotteryController::OnTapJoyPointsAdd() { UpdateMoney(); }

void UILotteryController::UpdateLotteryBar() {
    GameData* data = GameData::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!data || !cfg) return;
    const int per_bonus = cfg->lottery_award_count.GetIntVal();
    int n = data->lottery_count;
    // With 10 spins per bonus, a counter of 11 fills the bar: it goes back to 1 and the bonus is
    // left for OnAwardOk to pay. The day's first spin is the extra one and does not move the bar.
    if (n >= per_bonus + 1) {
        data->lottery_count = 1;
        n = 1;
        lotter_count_award = true;
    }
    // Counters 0 and 1 both show an empty bar. A counter of 4 shows 3, which at 10 per bonus is 30
    // percent of the full width.
    const int m = std::max(n - 1, 0);
    const float width = per_bonus > 0 ? lottery_bar_rect_width * static_cast<float>(m) / static_cast<float>(per_bonus) : 0;
    ZUIRect* rect = lottery_bar_rect.Get();
    ZUIMeshSprite* bar = lottery_bar.Get();
    if (rect) {
        rect->SetSize({width, kBarHeight});
        // The clip grows from the bar's left end.
        if (bar && rect->transform->Parent() == bar->transform->Parent()) {
            // The left end is measured once and reused, so later updates all grow from the same
            // point.
            if (!bar_placed_) {
                bar_left_ = bar->transform->LocalPosition().x - lottery_bar_rect_width / 2;
                bar_placed_ = true;
            }
            const engine::Vector3 at = rect->transform->LocalPosition();
            // The rectangle is placed by its centre. With the left end at -100 and a width of 60,
            // the centre goes to -70 and the clip covers -100 to -40.
            rect->transform->SetLocalPosition({bar_left_ + width / 2, at.y, at.z});
        }
        rect->SetNeedUpdate(true);
    }
    if (bar) bar->SetNeedUpdate(true);
    if (ZUILabel* label = lottery_bar_label.Get()) label->SetText(std::string(BarText) + std::to_string(m));
}

void RegisterLotteryTypes() {
    UILotterSeat::StaticType();
    UILotterManager::StaticType();
    UILotteryController::StaticType();
}
