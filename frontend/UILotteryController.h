#pragma once
// The lottery: a ring of ten seats, each holding a prize of its level; a spin runs a light round
// the ring at least twice and stops on a seat drawn by the seats' weights, and the prize is
// handed over (or turned into cash when the player has no use for it). The day's first spin is
// free, the ring is refilled once a day for free and on demand for crystals, and every so many
// spins of a day bring a crystal bonus. It opens only once the game service's date is known.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "scene/GameAwardItem.h"
#include "ui/UIMoneyController.h"
#include "ui/UISceneController.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

class UILotterSeat : public engine::Component {
    ENGINE_COMPONENT(UILotterSeat, engine::Component)
public:
    engine::Handle<ZUIMeshSprite> seat_light;
    int award_level = 0;
    int seat_lottery_weight = 0;
    GameAwardItem lottery_award;
    engine::Handle<ZUIMeshSprite> award_sprite;
    engine::Handle<ZUIMeshSprite> award_sprite_bk; // the fragment backing

    void SetLightState(bool state);
    void SetLotteryAward(const GameAwardItem& award);
    // An empty seat: no prize, no picture; it is never drawn.
    void ClearLotteryAward();
    bool HasAward() const { return !lottery_award.award_name.empty(); }
    // What the seat counts for in a draw: its weight, or 0 without a prize.
    int DrawWeight() const { return HasAward() && seat_lottery_weight > 0 ? seat_lottery_weight : 0; }
};

class UILotterManager : public engine::Component {
    ENGINE_COMPONENT(UILotterManager, engine::Component)
public:
    static constexpr const char* EmptySeat = "null";

    std::vector<engine::Handle<UILotterSeat>> lotter_seat_set; // the ring in running order
    int cur_seat_index = 0;
    int tar_seat_index = 0;
    float seat_change_interval = 0.05f;
    float cur_change_time = 0;
    bool is_lotterying = false;
    int lottery_count = 0;       // light steps of this spin
    int lottery_round_count = 2; // the least number of whole turns
    std::string weapon_combine;  // the weapon the last fragment completed

    // Fills the seats from the profile's saved ring; a prize the table no longer lists leaves
    // its seat empty.
    void InitLotterSeat();
    // Deals every seat a level and a prize of that level anew, counts the day's refill and saves.
    void ResetSeatLevel(bool is_crystal);
    // Whether some seat has a prize and a weight to be drawn by; logs when none has.
    bool EnableLottery() const;
    // A seat of the ring (or the profile's ring) without a prize.
    bool HasEmptySeat() const;
    // Starts the light; false (nothing changes, nothing is counted) when no seat can be drawn.
    bool StartLottery();
    void ResetSeatlightState();
    void CheckLotteryFinished();
    void OnLotteryAward();
    void OnFragmentCombine();
    void OnAwardOk();

    // The seat a draw of `random_val` (0 to the sum - 1) stops on: the first at which the running
    // sum of the draw weights passes it; -1 when none does.
    static int TargetForDraw(const std::vector<int>& weights, int random_val);
    std::vector<int> DrawWeights() const;

    // The seats in a new order: each, in ring order, goes in at a uniformly drawn place.
    static std::vector<UILotterSeat*> RandomSortList(const std::vector<UILotterSeat*>& list);

    std::vector<UILotterSeat*> Seats() const;
    UILotterSeat* Seat(int index) const;

    void Start() override;
    void Update() override;

private:
    void ShowPrizeDialog(const GameAwardItem& award, bool converted, int value, int count);
};

class UILotteryController : public UISceneController {
    ENGINE_COMPONENT(UILotteryController, UISceneController)
public:
    static constexpr const char* ShopScene = "UIShop";
    static constexpr const char* ConnectingText = "Connecting to server...";
    static constexpr const char* NoServerText = "Unable to connect to the server! Please try again later.";
    static constexpr const char* LuckySound = "UI_Lucky01";
    static constexpr const char* CraftSound = "UI_craft";
    static constexpr const char* CashPicture = "Cash_s";
    static constexpr const char* BonusPicture = "zCrystal_Cent499";
    static constexpr const char* BarText = "Free Spins:";

    engine::Handle<UILotterManager> lotter_manager;
    engine::Handle<engine::GameObject> lottery_button;
    engine::Handle<engine::GameObject> lottery_free_button;
    engine::Handle<ZUILabel> lottery_price_p;
    engine::Handle<ZUILabel> lottery_price;
    engine::Handle<ZUILabel> reset_price;
    engine::Handle<engine::GameObject> block_bk;
    engine::Handle<UIMoneyController> money_controller;
    engine::Handle<ZUILabel> lottery_bar_label;
    engine::Handle<ZUIMeshSprite> lottery_bar;
    engine::Handle<ZUIRect> lottery_bar_rect;
    float lottery_bar_rect_width = 322;
    engine::Handle<ZUIMeshSprite> bg_img;
    bool lotter_count_award = false;

    // The current front-end scene when it is the lottery.
    static UILotteryController* Instance();

    void LotteryFreeButton(const ZUIEvent& e);
    void LotteryButton(const ZUIEvent& e);
    void OnResetButton(const ZUIEvent& e);
    void OnBackButton(const ZUIEvent& e);
    void EnableBlock(bool state);
    void ShowIapPanel();
    void UpdateLotteryBar();
    void OnTapJoyPointsAdd();
    void UpdateMoney();

    void OnResetServerTimeFinish();
    void OnResetSeverTimeError();
    void OnMsgBoxOkButton();

    // The background's scale for a screen: (w / 1136, h / 768), both halved from 2048 up.
    static engine::Vector3 BackgroundScale(int width, int height);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    float bar_left_ = 0; // where the bar's clip starts, in its parent
    bool bar_placed_ = false;
};

void RegisterLotteryTypes();
