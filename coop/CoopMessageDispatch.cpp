/*
 * Turns room events into calls on CoopMessageHooks. An object message goes through
 * OnObjectMessage, which settles who sent it, and then Handle, which finds its key, checks the
 * sender's role, reads the payload and checks ids against the scene before calling the hook. User
 * variables take a shorter path that makes teammates or forwards their move and fire states. The
 * hooks both answer questions about the scene and carry out the result, so the order is always
 * ask, then act. Register has to run before events arrive on their own.
 */
#include "coop/CoopMessageDispatch.h"

#include <algorithm>
#include <exception>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "net/ZNetObject.h"
#include "player/GameItemController.h"
#include "player/ObjectController.h"
#include "player/PlayerState.h"
#include "scene/GameSceneController.h"

using coop_message::Key;

// The ranges the message readers check, against the enumerations they stand for.
static_assert(coop_message::kItemTypeMin == int(ItemType::None));
// These stop the build when a named enumerator's value shifts, for instance after an insertion
// before it. A value appended after the named one isn't noticed, so the assertion and the constant
// must then be moved along by hand.
static_assert(coop_message::kItemTypeMax == int(ItemType::Bullet_PrimaryWeapon));
static_assert(coop_message::kControllerTypeMax == int(ObjectController::ControllerType::GuardianForce));
static_assert(coop_message::kPlayerStateTypeMax == int(PlayerStateType::IdleShootLock));

namespace {
std::string Text(const engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
} // namespace

// Without a profile this is E_NONE, and a spawnBoss of any other type is then refused.
EnemyType CoopMessageHooks::RoomBossType() {
    const GameData* data = GameData::Instance();
    return data ? GameConfig::GetEnemyTypeFromBossType(data->cur_coop_boss) : EnemyType::E_NONE;
}

// Takes the larger of the current counter and next, so ids arriving late or out of order never
// pull it back. With the counter at 12, id 7 asks for 8 and changes nothing, while id 15 moves it
// to 16. Enemies and the boss draw from one counter.
void CoopMessageHooks::AdvanceCounter(Key key, int next) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    switch (key) {
    case Key::spawnEnemy:
    case Key::spawnBoss: scene->SetEnemyIndex(std::max(scene->GetCurEnemyIndex(), next)); break;
    case Key::WoodBoxId: scene->SetWoodBoxIndex(std::max(scene->GetCurWoodBoxIndex(), next)); break;
    case Key::GameItemId: scene->SetGameItemIndex(std::max(scene->GetCurGameItemIndex(), next)); break;
    default: break;
    }
}

// The listeners capture this, so the dispatch must stay alive and at the same address for as long
// as the connection can call them.
void CoopMessageDispatch::Register() {
    if (!net_) return;
    net_->AddEventListener(ZNetEventRoom::OBJECT_MESSAGE, [this](const ZNetEventData& d) { OnObjectMessage(d); });
    net_->AddEventListener(ZNetEventRoom::USER_VARIABLES_UPDATE, [this](const ZNetEventData& d) { OnUserVarsUpdate(d); });
    net_->AddEventListener(ZNetEventRoom::ROOM_VARIABLES_UPDATE, [this](const ZNetEventData& d) { OnRoomVarsUpdate(d); });
}

// Either sign is enough: the user's own flag, or an id equal to that of the connection's user.
bool CoopMessageDispatch::IsMe(const ZNetUser& user) const {
    return user.IsItMe() || (net_ && user.Id() == net_->Myself().Id());
}

// The hook is asked only after the avatar data has been read successfully, so it never sees a
// malformed one.
bool CoopMessageDispatch::MakeTeammate(const ZNetUser& user) {
    const NetDataObject* variable = user.GetVariable(ZNetUserVarType::AvatarData);
    if (!variable) return false;
    const std::optional<coop_message::AvatarVar> avatar = coop_message::ReadAvatarData(*variable);
    return avatar && hooks_.CreateTeammate(user, *avatar);
}

void CoopMessageDispatch::OnObjectMessage(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    if (!user) return;  // not a member of this room
    // Read in place: the event's message is not copied per listener.
    auto it = data.data.find("message");
    // A "message" entry holding some other type gives null here instead of throwing, and the event
    // is ignored.
    const NetDataObject* message = it != data.data.end() ? std::get_if<NetDataObject>(&it->second) : nullptr;
    if (!message) return;
    // Readers and hooks both run inside this block, so one that throws costs only its own message
    // and the listener returns normally.
    try {
        if (IsMe(*user)) return;  // our own broadcast coming back
        // A message can arrive before the variable event that would create the teammate, so
        // creation is tried here too. If it fails the message is dropped, not queued.
        if (!hooks_.HasTeammate(*user) && !MakeTeammate(*user)) return;  // lost: no AvatarData yet
        Handle(*message, *user);
    } catch (const std::exception& e) {
        engine::Log::Error("coop message from ", user->Id(), " failed: ", e.what());
    }
}

// Each case returns on its own. An unreadable payload ends quietly at this level, while an id that
// conflicts with the scene is logged through refuse.
void CoopMessageDispatch::Handle(const NetDataObject& message, const ZNetUser& sender) {
    namespace m = coop_message;
    const std::optional<Key> key = m::FirstKey(message);
    if (!key) return;
    const char* name = m::KeyName(*key);
    // Checked before the payload is read, against the room's master at the time of receipt.
    // Outside a room there is no master to compare with, so the message is dropped as well.
    if (m::MasterOnly(*key)) {
        const ZNetRoomPtr room = net_ ? net_->CurRoom() : nullptr;
        if (!room || sender.Id() != room->RoomMasterID()) {
            engine::Log::Warning("coop message ", name, " dropped: ", sender.Id(), " is not the room master");
            return;
        }
    }
    // Returns void, which lets a case log and leave in one statement: return refuse(...).
    auto refuse = [&](const std::string& why) { engine::Log::Error("coop message ", name, " dropped: ", why); };
    const float now = engine::Time::ScaledTime();

    switch (*key) {
    case Key::trans:
        // The comma operator counts the message after the hook has returned, so a hook that throws
        // here leaves handled unchanged.
        if (auto t = m::ReadTrans(message)) hooks_.OnTrans(sender, *t), ++handled;
        return;
    case Key::spawnEnemy: {
        auto s = m::ReadSpawnEnemy(message);
        if (!s) return;
        // Ids come from the sender, so a repeated spawn is stopped here before a second enemy
        // could take the same id.
        if (hooks_.EnemyRegistered(s->id)) return refuse("enemy " + std::to_string(s->id) + " is registered already");
        engine::Log::Info("CreateRemoteEnemy:", int(s->type), " index:", s->id, " pos:", Text(s->position), " time:", now);
        // Counted before the hook in the registering cases, so it rises even if the hook then
        // declines.
        ++handled;
        // The counter moves only when the object was really registered: id 7 asks for at least 8,
        // which keeps the next locally numbered enemy off that id.
        if (hooks_.OnSpawnEnemy(*s)) hooks_.AdvanceCounter(*key, s->id + 1);
        return;
    }
    case Key::playerInjured:
        if (auto hp = m::ReadHp(message, *key)) hooks_.OnPlayerInjured(sender, *hp), ++handled;
        return;
    case Key::playerComboBuff:
        if (auto level = m::ReadComboBuff(message)) hooks_.OnComboBuff(sender, *level), ++handled;
        return;
    case Key::spawnBoss: {
        auto s = m::ReadSpawnBoss(message);
        if (!s) return;
        // The boss shares the enemies' ids, hence the same test. A free id isn't enough: the room
        // must have no boss yet, and the type must match the one chosen for it.
        if (hooks_.EnemyRegistered(s->id)) return refuse("enemy " + std::to_string(s->id) + " is registered already");
        if (hooks_.BossExists()) return refuse("the room has its boss already");
        if (s->type != hooks_.RoomBossType())
            return refuse("type " + std::to_string(int(s->type)) + " is not the room's boss");
        engine::Log::Info("CreateRemoteBoss:", int(s->type), " index:", s->id, " pos:", Text(s->position), " time:", now);
        ++handled;
        if (hooks_.OnSpawnBoss(*s)) hooks_.AdvanceCounter(*key, s->id + 1);
        return;
    }
    case Key::skill:
        if (auto s = m::ReadText(message, *key)) hooks_.OnSkill(sender, *s), ++handled;
        return;
    case Key::skillEvent:
        if (auto s = m::ReadText(message, *key)) {
            engine::Log::Info("skillEvent:", *s);
            hooks_.OnSkillEvent(sender, *s);
            ++handled;
        }
        return;
    case Key::WoodBoxId: {
        auto box = m::ReadWoodBoxId(message);
        if (!box) return;
        engine::Log::Info("wood box id:", box->id, " pos:", Text(box->position));
        if (hooks_.WoodBoxRegistered(box->id)) return refuse("box " + std::to_string(box->id) + " is registered already");
        // Three answers are possible: none means no box in reach, -1 a box still waiting for its
        // number, and 0 or more one already numbered. Only -1 goes on; a box numbered 4 is refused
        // even though the new id is free.
        const std::optional<int> near = hooks_.WoodBoxNear(box->position);
        if (!near) return;  // no box that close: nothing numbered
        if (*near >= 0) return refuse("the box there is numbered " + std::to_string(*near) + " already");
        ++handled;
        if (hooks_.OnWoodBoxId(*box)) hooks_.AdvanceCounter(*key, box->id + 1);
        return;
    }
    case Key::WoodBoxDestory:
        if (auto id = m::ReadId(message, *key)) {
            engine::Log::Info("wood box id:", *id, " destory");
            hooks_.OnWoodBoxDestory(sender, *id);
            ++handled;
        }
        return;
    case Key::GameItemId: {
        auto item = m::ReadGameItemId(message);
        if (!item) return;
        engine::Log::Info("GameItemId:", item->id, " pos:", Text(item->position), " type:", item->type);
        // Items have ids and a counter of their own, so an item and an enemy may both be 7.
        if (hooks_.ItemRegistered(item->id)) return refuse("item " + std::to_string(item->id) + " is registered already");
        ++handled;
        if (hooks_.OnGameItemId(*item)) hooks_.AdvanceCounter(*key, item->id + 1);
        return;
    }
    case Key::ItemGet:
        if (auto get = m::ReadItemGet(message)) {
            engine::Log::Info("ItemGet:", get->id, " type:", get->type);
            hooks_.OnItemGet(sender, *get);
            ++handled;
        }
        return;
    case Key::rpgFire:
        if (auto p = m::ReadPoint(message, *key)) hooks_.OnRpgFire(sender, *p), ++handled;
        return;
    case Key::ionFire:
        if (auto p = m::ReadPoint(message, *key)) hooks_.OnIonFire(sender, *p), ++handled;
        return;
    case Key::pgmFire:
        if (auto p = m::ReadPgmFire(message)) hooks_.OnPgmFire(sender, *p), ++handled;
        return;
    case Key::enemyChangeTar:
        if (auto c = m::ReadChangeTar(message)) hooks_.OnChangeTar(*c), ++handled;
        return;
    case Key::enemyInjured:
        if (auto h = m::ReadEnemyInjured(message)) hooks_.OnEnemyInjured(sender, *h), ++handled;
        return;
    case Key::enemyDead:
        if (auto d = m::ReadEnemyDead(message)) hooks_.OnEnemyDead(sender, *d), ++handled;
        return;
    case Key::MissionWin:
        // The text only has to be readable; its content isn't passed on. The same goes for the
        // death and MissionFailed cases.
        if (m::ReadText(message, *key)) hooks_.OnMissionWin(), ++handled;
        return;
    case Key::PlayerCoopDead:
        if (m::ReadText(message, *key)) {
            engine::Log::Info("PlayerCoopDead sender:", sender.Id());
            hooks_.OnPlayerCoopDead(sender);
            ++handled;
        }
        return;
    case Key::playerDead:
        if (m::ReadText(message, *key)) {
            engine::Log::Info("playerDead sender:", sender.Id());
            hooks_.OnPlayerDead(sender);
            ++handled;
        }
        return;
    case Key::playerRecover:
        if (auto hp = m::ReadHp(message, *key)) hooks_.OnPlayerRecover(sender, *hp), ++handled;
        return;
    case Key::playerRebirth:
        if (auto hp = m::ReadHp(message, *key)) hooks_.OnPlayerRebirth(sender, *hp), ++handled;
        return;
    case Key::MissionFailed:
        if (m::ReadText(message, *key)) hooks_.OnMissionFailed(), ++handled;
        return;
    case Key::askEnmeyEnchant:
        if (!ZNetConnection::IsServer) return;  // only the master converts
        if (auto id = m::ReadId(message, *key)) hooks_.OnAskEnchant(*id), ++handled;
        return;
    case Key::EnmeyEnchant:
        if (auto id = m::ReadId(message, *key)) {
            engine::Log::Info("Get EnmeyEnchant msg.");
            hooks_.OnEnchant(*id);
            ++handled;
        }
        return;
    }
}

// Handles changes to a user's stored variables. Avatar data creates the teammate once; a later
// change to it doesn't rebuild an existing one.
void CoopMessageDispatch::OnUserVarsUpdate(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    if (!user || IsMe(*user)) return;
    const int64_t key = data.GetInt("key");
    try {
        switch (key) {
        case int(ZNetUserVarType::AvatarData):
            if (!hooks_.HasTeammate(*user)) MakeTeammate(*user);
            return;
        case int(ZNetUserVarType::PlayerMoveState):
        case int(ZNetUserVarType::PlayerFireState): {
            // Unlike an object message, a state change doesn't try to create the teammate; it is
            // skipped until one exists.
            if (!hooks_.HasTeammate(*user)) return;
            const bool move = key == int(ZNetUserVarType::PlayerMoveState);
            // The event says only which variable changed; the value is read from the user.
            const NetDataObject* v = user->GetVariable(ZNetUserVarType(key));
            const std::optional<int> state =
                v ? coop_message::ReadStateVar(*v, move ? "PlayerMoveState" : "PlayerFireState") : std::nullopt;
            if (!state) return;
            if (move) hooks_.OnMoveState(*user, *state);
            else hooks_.OnFireState(*user, *state);
            return;
        }
        default: return;  // RoomState, RoomReady: the room screen's
        }
    } catch (const std::exception& e) {
        engine::Log::Error("coop variable of ", user->Id(), " failed: ", e.what());
    }
}

// Room variables drive nothing in the dispatch; the event is only logged.
void CoopMessageDispatch::OnRoomVarsUpdate(const ZNetEventData&) { engine::Log::Info("On room variable update..."); }
