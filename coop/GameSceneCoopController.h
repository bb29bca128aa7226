#pragma once
// The driver of one coop boss match on one peer. It is the mission scene's driver for every actor
// (registries, counters, pools, line of sight) and adds the network side: it pumps the held room
// connection, is the one receiver of the coop messages, makes and removes the teammates, decides
// win and failure on the room master, splits the rewards and takes everybody back to the shop.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coop/GameRewardCoopPanelController.h"
#include "coop/SceneCoopHooks.h"
#include "coop/ZNetConnection.h"
#include "scene/GameReward.h"
#include "scene/GameSceneController.h"

struct CoopBossCfg;
class EnemyController;
class PlayerCoopController;
class ZUILabel;

class GameSceneCoopController : public GameSceneController {
    ENGINE_COMPONENT(GameSceneCoopController, GameSceneController)
public:
    // The scene's driver as the coop driver; none outside a coop match.
    static GameSceneCoopController* Instance();

    // What the match decided; once decided it stays.
    enum class Outcome : int { Open = 0, Won = 1, Failed = 2 };

    // Scene data.
    std::string ui_teammate_bar_ref;
    engine::Handle<engine::GameObject> team_bar_root;
    GameRewardCoopPanelController* reward_coop_panel = nullptr;
    // Pick-up templates by item type: Hp 0, Gold 1, Bullet_PrimaryWeapon 2.
    std::vector<std::string> game_item_ref_list;
    ZUILabel* wait_server_tip = nullptr;
    float teammate_bar_space = 40;

    ZNetObjectPtr znetObj;
    // The teammates' bars in creation order (each a copy of the bar template).
    std::vector<engine::Handle<engine::GameObject>> ui_teammate_bar_list;
    float coop_start_time = 0;

    // The conversion of a prize already held into cash, shown after the result.
    std::string src_img, des_img;
    int des_count = 0;
    bool award_get_changed = false, show_bk = false;
    int reward_cash_temp = 0;
    // The rows handed to the result panel, kept readable.
    std::vector<GameRewardCoop> reward_rows;

    // The draws of the rewards, replaceable by tests: the boss-arrival clip (0..99), the fragment
    // roll (0..100) and the display fragment of another player (an index below the count).
    std::function<int()> clip_draw = [] { return engine_random(100); };
    std::function<int()> fragment_roll = [] { return engine_random(101); };
    std::function<int(int)> other_fragment_pick = [](int count) { return engine_random(count); };

    Outcome outcome = Outcome::Open;
    bool rewards_paid = false;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    // The replaced operations of the single-player driver.
    void OnSceneColorReset() override;
    void InitMissionController() override;
    void OnCancelRebirth() override;
    void MissionFinished() override;
    void OnKeyManDead(ObjectController* actor) override;
    void MissionFailed() override;
    void MissionWin() override;
    void SetWinState() override;
    void SetLoseState() override;
    void MissionReward() override;
    void CheckMissionFinished() override;
    void OnGamePause() override;
    void OnGameResume() override;
    void OnGameQuit() override;
    void FatCookSummon() override;
    void HalloweenSummon() override;
    const EnemyData* GetBossData() const override;
    void ResetMissionDifficulty() override;
    void OnEnemySpawn(float exp) override;
    void GoShopScene() override;
    void OnBossMissionOver() override;
    void ShowUnlockWeaponPanel() override;
    void KeyManRebirth() override;
    void OnRewardOkButton() override;
    void OnBossDeadOver() override;

    // The room master's failure check: every player out (an empty registry counts).
    void CheckCoopMissionOver();
    void OnRemoteMissionWin();
    void OnRemoteMissionFailed();
    void MissionRewardFailed();
    // The local player is out of the match: marked and announced.
    void SetPlayerCoopDead();
    void ShowMissionLabel();

    // Teammates.
    bool OnZNetPlayerBirth(const ZNetUser& user);
    bool OnZNetPlayerBirth(const ZNetUser& user, const coop_message::AvatarVar& avatar);
    engine::Task CreateTeammateBar(ZNetUser user);
    void ResetTeammateBarPos();
    PlayerCoopController* Teammate(const ZNetUser& user) const;

    // The boss arrives: the camera rides its entrance clip.
    void OnBossBirthCameraShow(EnemyController* boss);
    engine::Task EnemySetTargetPlayerRemote(int enemy_id, int target_type, int target_id);

    // Ways out.
    void QuitGameForDisconnect(float delay);
    void CoopOverToShop();
    void DestroyNetConnection();
    void OnAwardChangeButton();
    void OnOnConnectionLostButton();

    // Network listeners.
    void OnConnectionLost(const ZNetEventData& data);
    void OnReverseHearRenew(const ZNetEventData& data);
    void OnReverseHearTimeout(const ZNetEventData& data);
    void OnReverseHearWaiting(const ZNetEventData& data);
    void OnUserEnterRoom(const ZNetEventData& data);
    void OnUserExitRoom(const ZNetEventData& data);
    void OnLockSth(const ZNetEventData& data);
    void OnMasterChange(const ZNetEventData& data);
    // Registered by nothing; they only log.
    void OnConnectionTimeOut(const ZNetEventData& data);
    void OnDisConnection(const ZNetEventData& data);

    // The boss row of the room's boss; none (logged by the caller) when the table has none.
    static const CoopBossCfg* RoomBossCfg();
    // The arrival clip of a boss kind for a draw; empty for a kind without one.
    static std::string BossArrivalClip(EnemyType type, int draw);
    // reward_gold × damage ÷ hp_capacity as a whole number, saturated; 0 for a capacity not above 0.
    static int ShareOf(int reward_gold, float damage, float hp_capacity);
    // A float to int, truncated and saturated; NaN is 0.
    static int SaturatedInt(double value);
    // Fragment weights of the boss's list against what the profile holds.
    static std::vector<int> FragmentWeights(const std::vector<std::string>& fragments,
                                            const std::vector<bool>& held);
    // The first fragment at which the running sum of the weights reaches the roll; empty when
    // none does.
    static std::string DrawFragment(const std::vector<std::string>& fragments, const std::vector<int>& weights,
                                    int roll);

    // A message or variable reached the driver's receiver (tests).
    CoopMessageDispatch* Dispatch() { return dispatch_.get(); }

private:
    static int engine_random(int count);

    class Hooks;
    void RegisterListeners();
    void CloseRevivalOffer();
    void SendLeaveRoom();
    // The local player's row of a win and its conversion or unlock.
    GameReward LocalPrize(const CoopBossCfg& boss, int roll, const std::string& fragment, bool& fragment_sell);
    void ShowResultRows();

    std::unique_ptr<Hooks> hooks_;
    std::unique_ptr<CoopMessageDispatch> dispatch_;
    // The listeners as added, so the scene's share of the connection can be told apart.
    bool listeners_registered_ = false;
    bool finished_ = false;
    // The teammates' records by user id: a teammate's record lives as long as the match.
    std::map<int, std::unique_ptr<AvatarData>> teammate_records_;
};
