#pragma once
// A breakable box of the mission. It breaks at the first hit of a player's weapon, plays its
// sound, leaves a short break effect and drops at most one pick-up chosen by weight. In a coop
// mission the room master numbers every box and the peers mirror each break.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coop/ZNetConnection.h"
#include "engine/core/Task.h"
#include "net/ZNetObject.h"
#include "player/ObjectController.h"

// What a "WoodBoxId" announcement carries, once checked.
struct WoodBoxAnnouncement {
    int coop_id = -1;
    engine::Vector3 position{0};
};

class WoodBoxController : public ObjectController {
    ENGINE_COMPONENT(WoodBoxController, ObjectController)
public:
    float cur_hp = 10;                     // 1 from the box's first frame
    std::vector<std::string> Accessory;    // the items it may drop, by template path
    std::vector<int> RateTables;           // the weight of each item, by the same position
    bool is_broken = false;
    std::string box_break_eff;             // template of the break effect
    int coop_id = -1;                      // the same on every peer; -1 until numbered
    ZNetObjectPtr znetObj;                 // kept in a coop mission

    bool Broken() const { return is_broken; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Ignored once broken; when the damage reaches the health left the box breaks.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    // Another peer broke this box: it breaks here too, telling no one. A box already broken or
    // on its way out ignores it, so the item drops once.
    void OnRemoteDead();

    // The position of `RateTables` a draw in [0, sum of the weights) falls on; -1 when no
    // weight is positive. Entry i wins with chance weight i / total.
    static int ChooseIndex(const std::vector<int>& weights, int rate);

    // The peers' messages, checked before use: none (and an error logged) for anything but
    // [short id >= 0, three finite floats] and a short id >= 0 under its key.
    static std::optional<WoodBoxAnnouncement> ReadWoodBoxId(const NetDataObject& message);
    static std::optional<int> ReadWoodBoxDestory(const NetDataObject& message);

    // The receiving end of the two messages on a coop peer. An announcement numbers the first
    // unnumbered box of the scene's list within 0.5 units of its place, enters it in the
    // driver's table and moves the driver's counter past it; the box, or none when the number
    // is taken or no box lies there (logged and dropped). A break report breaks the box of that
    // number when this peer knows one.
    static WoodBoxController* OnWoodBoxIdMessage(const NetDataObject& message);
    static void OnWoodBoxDestoryMessage(const NetDataObject& message);

private:
    engine::Task SetCoopId();
    engine::Task OnSpawnItem();
    void PlayBreakSound() const;
    void LeaveBoxSet();
};
