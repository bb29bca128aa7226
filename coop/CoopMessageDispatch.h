#pragma once
// The receiving end of a coop match: who may speak (a member of the room, with a teammate made
// from its AvatarData, never this client's own echo, the master alone for the master's keys),
// which one key of a message counts, whether its payload and its ids make sense here, and then the
// one hook of that key. The mission's driver fills the hooks; the checks stay here, so every
// driver refuses the same faulty peer the same way. Nothing a hook or a reader does escapes.
#include <optional>

#include "coop/CoopMessages.h"
#include "net/ZNetEvents.h"

class CoopMessageHooks {
public:
    using Key = coop_message::Key;
    virtual ~CoopMessageHooks() = default;

    // Teammates: the sender's replica, made from its AvatarData once.
    virtual bool HasTeammate(const ZNetUser& user) { return false; }
    virtual bool CreateTeammate(const ZNetUser& user, const coop_message::AvatarVar& avatar) { return false; }

    // What this scene already holds.
    virtual bool EnemyRegistered(int id) { return false; }
    virtual bool BossExists() { return false; }
    virtual bool ItemRegistered(int id) { return false; }
    virtual bool WoodBoxRegistered(int id) { return false; }
    // The coop id of the first box within reach of the point (-1 while unnumbered); none when no
    // box is that close.
    virtual std::optional<int> WoodBoxNear(const engine::Vector3& point) { return std::nullopt; }
    // The enemy kind of the room's boss (the profile's chosen coop boss).
    virtual EnemyType RoomBossType();
    // A registration moves this scene's counter of the kind (enemies, boxes, items) past the id;
    // by default the mission scene's counters, never backwards.
    virtual void AdvanceCounter(Key key, int next);

    // The handlers, one per key. A registering one answers whether it registered the object.
    virtual void OnTrans(const ZNetUser& sender, const coop_message::Trans& t) {}
    virtual bool OnSpawnEnemy(const coop_message::Spawn& spawn) { return false; }
    virtual void OnPlayerInjured(const ZNetUser& sender, const coop_message::Hp& hp) {}
    virtual void OnComboBuff(const ZNetUser& sender, int level) {}
    virtual bool OnSpawnBoss(const coop_message::Spawn& spawn) { return false; }
    virtual void OnSkill(const ZNetUser& sender, const std::string& skill) {}
    virtual void OnSkillEvent(const ZNetUser& sender, const std::string& event) {}
    // The boxes' side: number the unnumbered box of `WoodBoxNear`, break a numbered one.
    virtual bool OnWoodBoxId(const coop_message::WoodBox& box) { return false; }
    virtual void OnWoodBoxDestory(const ZNetUser& sender, int id) {}
    virtual bool OnGameItemId(const coop_message::Item& item) { return false; }
    virtual void OnItemGet(const ZNetUser& sender, const coop_message::ItemGet& get) {}
    virtual void OnRpgFire(const ZNetUser& sender, const engine::Vector3& point) {}
    virtual void OnIonFire(const ZNetUser& sender, const engine::Vector3& point) {}
    virtual void OnPgmFire(const ZNetUser& sender, const std::vector<engine::Vector3>& points) {}
    virtual void OnChangeTar(const coop_message::TargetChange& change) {}
    virtual void OnEnemyInjured(const ZNetUser& sender, const coop_message::EnemyHit& hit) {}
    virtual void OnEnemyDead(const ZNetUser& sender, const coop_message::EnemyDeath& death) {}
    virtual void OnMissionWin() {}
    virtual void OnPlayerCoopDead(const ZNetUser& sender) {}
    virtual void OnPlayerDead(const ZNetUser& sender) {}
    virtual void OnPlayerRecover(const ZNetUser& sender, const coop_message::Hp& hp) {}
    virtual void OnPlayerRebirth(const ZNetUser& sender, const coop_message::Hp& hp) {}
    virtual void OnMissionFailed() {}
    // Reached only on the room master.
    virtual void OnAskEnchant(int enemy_id) {}
    virtual void OnEnchant(int enemy_id) {}

    // In-match user variables of a teammate.
    virtual void OnMoveState(const ZNetUser& user, int state) {}
    virtual void OnFireState(const ZNetUser& user, int state) {}
};

class CoopMessageDispatch {
public:
    CoopMessageDispatch(ZNetObjectPtr net, CoopMessageHooks& hooks) : net_(std::move(net)), hooks_(hooks) {}

    // Adds the three listeners on the connection (none without one).
    void Register();

    void OnObjectMessage(const ZNetEventData& data);
    void OnUserVarsUpdate(const ZNetEventData& data);
    void OnRoomVarsUpdate(const ZNetEventData& data);

    // The message was handed to its hook (after every check).
    int handled = 0;

private:
    void Handle(const NetDataObject& message, const ZNetUser& sender);
    bool IsMe(const ZNetUser& user) const;
    // Makes the sender's teammate from its AvatarData; false when it has none or a bad one.
    bool MakeTeammate(const ZNetUser& user);

    ZNetObjectPtr net_;
    CoopMessageHooks& hooks_;
};
