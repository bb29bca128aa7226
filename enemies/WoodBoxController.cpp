/*
 * Takes a box from registration to removal. Start lists it with the scene, and in coop the server
 * later numbers it and broadcasts number and position, so that a receiver can find its own box by
 * place. A fatal hit and a remote report end alike: is_broken is set, the box leaves woodbox_set,
 * and OnSpawnItem finishes it a frame later with item, effect and destruction. The message
 * handlers are static because they must first find their box, through wood_box_list for a number
 * and through woodbox_set for a break.
 */
#include "enemies/WoodBoxController.h"

#include <algorithm>
#include <cmath>

#include "audio/EffectScripts.h"
#include "coop/ZNetConnection.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(WoodBoxController) {
    b.Field("cur_hp", &WoodBoxController::cur_hp);
    b.Field("Accessory", &WoodBoxController::Accessory);
    b.Field("RateTables", &WoodBoxController::RateTables);
    b.Field("box_break_eff", &WoodBoxController::box_break_eff);
}

namespace {

constexpr const char* kBreakSound = "BrokenWood01";
// A peer's box position and ours agree to within this.
constexpr float kSamePlace = 0.5f;

// Without a profile this is false, and the box then acts alone: no number, no messages, and it
// spawns its own item.
bool InCoop() {
    const GameData* profile = GameData::Instance();
    return profile && profile->cur_game_type == GamePlayType::Coop;
}

// A NaN coordinate would make the distance in OnWoodBoxIdMessage NaN, and NaN >= kSamePlace is
// false, so the first box in the list would pass as the match. ReadWoodBoxId uses this to refuse
// such positions.
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Dereferences net without a test, so callers check znetObj first.
void Broadcast(ZNetObject* net, NetDataObject o) {
    BroadcastMessageRequest request(std::move(o));
    net->Send(&request);
}

} // namespace

void WoodBoxController::Awake() { controller_type = ControllerType::None; }

void WoodBoxController::Start() {
    // Overrides the value loaded through the cur_hp field. A hit of 1 breaks the box at once; a
    // hit of 0.5 leaves 0.5, and a second one breaks it.
    cur_hp = 1;
    if (GameSceneController* scene = GameSceneController::Instance()) {
        // The box may already be in the list, so it is looked up first and never entered twice
        // from here.
        const bool listed = std::any_of(scene->wood_box_list.begin(), scene->wood_box_list.end(),
                                        [&](const auto& h) { return h.Get() == game_object; });
        if (!listed) scene->wood_box_list.emplace_back(game_object);
    }
    StartCoroutine(SetCoopId());
}

// A box can go without being broken, and its number must then stop leading to it. After a break
// this second call finds no entry and does nothing.
void WoodBoxController::OnDestroy() { LeaveBoxSet(); }

void WoodBoxController::LeaveBoxSet() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || coop_id < 0) return;
    auto it = scene->woodbox_set.find(coop_id);
    // Only the box's own entry is erased; if the number now leads to another box, that entry
    // stays.
    if (it != scene->woodbox_set.end() && it->second == this) scene->woodbox_set.erase(it);
}

engine::Task WoodBoxController::SetCoopId() {
    co_await engine::NextFrame();
    if (!InCoop()) co_return;
    // Taken before the server test because a client needs the connection too, to report its own
    // breaks from OnDead.
    znetObj = ZNetConnection::Connection();
    if (!ZNetConnection::IsServer) co_return;
    co_await engine::WaitUntil([] {
        const GameSceneController* scene = GameSceneController::Instance();
        return scene && scene->Inited();
    });
    // Broken while the driver started up: there is nothing left to number.
    if (is_broken) co_return;
    GameSceneController* scene = GameSceneController::Instance();
    coop_id = scene->WoodBoxIndex();
    if (znetObj) {
        const engine::Vector3 p = transform->Position();
        NetDataArray data;
        // ReadWoodBoxId expects exactly this layout: one short, then x, y and z as floats. The
        // number travels in 16 bits, so it has to stay at or below 32767.
        data.AddShort(static_cast<int16_t>(coop_id));
        data.AddFloat(p.x);
        data.AddFloat(p.y);
        data.AddFloat(p.z);
        NetDataObject o;
        o.PutDataArray("WoodBoxId", std::move(data));
        Broadcast(znetObj.get(), std::move(o));
        engine::Log::Info("Send WoodBoxId msg.");
    }
    // Entered even without a connection, since the table is local to this peer.
    scene->woodbox_set[coop_id] = this;
}

void WoodBoxController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                              const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    if (is_broken) return;
    cur_hp -= damage;
    if (cur_hp > 0) return;
    // Set before OnDead because the object lives on until OnSpawnItem resumes. Of two fatal hits
    // in one frame, the second stops at the test above and no second item drops.
    is_broken = true;
    OnDead(damage, weapon, controller, hit_point, hit_normal);
}

void WoodBoxController::PlayBreakSound() const {
    if (GameSceneController* scene = GameSceneController::Instance())
        scene->CreateAudioOncePlayer(kBreakSound, 1, transform->Position());
    else
        CreateAudioOncePlayer(kBreakSound, 1, transform->Position());
}

void WoodBoxController::OnDead(float, WeaponController*, ObjectController*, const engine::Vector3&,
                               const engine::Vector3&) {
    PlayBreakSound();
    StartCoroutine(OnSpawnItem());
    if (InCoop() && znetObj) {
        NetDataObject o;
        o.PutShort("WoodBoxDestory", static_cast<int16_t>(coop_id));
        Broadcast(znetObj.get(), std::move(o));
        engine::Log::Info("Send WoodBoxDestory msg.");
    }
    // This peer's break is told to the others; a report of it coming back finds no box.
    LeaveBoxSet();
}

// Repeats the local break without going through OnDead, whose broadcast would send the report out
// again.
void WoodBoxController::OnRemoteDead() {
    if (is_broken || game_object->IsDestroyPending()) return;
    is_broken = true;
    cur_hp = 0;
    PlayBreakSound();
    LeaveBoxSet();
    StartCoroutine(OnSpawnItem());
}

// Walks a running sum and stops at the first entry that lifts it above rate; negative weights
// count as 0. With weights {50, 0, 30} the sums are 50, 50, 80: rate 49 gives 0, rate 50 gives 2,
// and rate 80 gives -1. An entry of weight 0 never wins, as it does not raise the sum.
int WoodBoxController::ChooseIndex(const std::vector<int>& weights, int rate) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += std::max(weights[i], 0);
        if (sum > rate) return static_cast<int>(i);
    }
    return -1;
}

engine::Task WoodBoxController::OnSpawnItem() {
    // The wait lets the caller finish its broadcast and table work while the box still exists.
    co_await engine::NextFrame();
    engine::World* world = game_object->GetWorld();
    GameSceneController* scene = GameSceneController::Instance();
    if (scene) {
        auto& list = scene->wood_box_list;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& h) { return h.Get() == game_object; }),
                   list.end());
    }
    int total = 0;
    // Clamps negatives just as ChooseIndex does; if the two sums differed, a draw could fall past
    // the last entry. A total of 0 gives rate 0, which ChooseIndex answers with -1.
    for (int w : RateTables) total += std::max(w, 0);
    const int rate = total > 0 ? engine::Random::Range(0, total) : 0;
    const int index = ChooseIndex(RateTables, rate);
    const engine::Vector3 at = transform->Position();
    // Also catches a weight table longer than Accessory. The error costs only the item: the effect
    // and the destruction below still follow.
    if (index < 0 || static_cast<size_t>(index) >= Accessory.size()) {
        engine::Log::Error("Spawn game item Error, index:", index < 0 ? static_cast<int>(RateTables.size()) : index);
    } else if (!InCoop() || ZNetConnection::IsServer) {
        // In coop only the server gets here, so a break mirrored on several peers yields one item,
        // while the effect below is made on each of them.
        if (!world->Instantiate(Accessory[index], at + engine::Vector3(0, 0.5f, 0), engine::Quaternion{1, 0, 0, 0}))
            engine::Log::Error("Spawn game item Error, no template: ", Accessory[index]);
    }
    if (!box_break_eff.empty()) {
        // Only the yaw is kept, so the effect stands upright even if the box is tilted.
        const float yaw = transform->EulerAngles().y;
        const engine::Quaternion turn = glm::angleAxis(glm::radians(yaw), engine::Vector3(0, 1, 0));
        if (engine::GameObject* eff = world->Instantiate(box_break_eff, at, turn))
            RemoveTimerScript::AddTo(eff, 3);
        else
            engine::Log::Error("WoodBox: no break effect ", box_break_eff);
    }
    // Last, because the steps above still read the box's transform and fields.
    world->Destroy(game_object);
}

std::optional<WoodBoxAnnouncement> WoodBoxController::ReadWoodBoxId(const NetDataObject& message) {
    using T = ZNetSdk::NetDataType;
    const ZNetSdk::NetDataValue* value = message.Get("WoodBoxId");
    const NetDataArray* a = value ? value->As<T::DATA_ARRAY>() : nullptr;
    // Each test guards the next: the size is checked before any element is read, and the types
    // before the typed getters below.
    bool ok = a && a->Size() == 4 && a->GetElementAt(0)->Type() == T::SHORT;
    for (int i = 1; ok && i < 4; ++i) ok = a->GetElementAt(i)->Type() == T::FLOAT;
    WoodBoxAnnouncement out;
    if (ok) {
        out.coop_id = a->GetShort(0);
        out.position = {a->GetFloat(1), a->GetFloat(2), a->GetFloat(3)};
    }
    if (!ok || out.coop_id < 0 || !Finite(out.position)) {
        engine::Log::Error("WoodBoxId: malformed message dropped: ", message.Dump());
        return std::nullopt;
    }
    return out;
}

std::optional<int> WoodBoxController::ReadWoodBoxDestory(const NetDataObject& message) {
    const ZNetSdk::NetDataValue* value = message.Get("WoodBoxDestory");
    const bool ok = value && value->Type() == ZNetSdk::NetDataType::SHORT;
    // A missing key, a wrong type and a negative number all end up below 0, so one test refuses
    // them all.
    const int id = ok ? message.GetShort("WoodBoxDestory") : -1;
    if (id < 0) {
        engine::Log::Error("WoodBoxDestory: malformed message dropped: ", message.Dump());
        return std::nullopt;
    }
    return id;
}

WoodBoxController* WoodBoxController::OnWoodBoxIdMessage(const NetDataObject& message) {
    GameSceneController* scene = GameSceneController::Instance();
    const std::optional<WoodBoxAnnouncement> a = ReadWoodBoxId(message);
    if (!a || !scene) return nullptr;
    // Refused before the search, so an entry in use is never overwritten.
    if (scene->woodbox_set.count(a->coop_id)) {
        engine::Log::Error("WoodBoxId: number ", a->coop_id, " is taken, message dropped");
        return nullptr;
    }
    WoodBoxController* found = nullptr;
    for (const auto& h : scene->wood_box_list) {
        engine::GameObject* obj = h.Get();
        auto* box = obj ? obj->GetComponent<WoodBoxController>() : nullptr;
        // The first box closer than 0.5 wins, not the nearest, so boxes need more space between
        // them than that to be told apart.
        if (!box || glm::distance(obj->transform->Position(), a->position) >= kSamePlace) continue;
        found = box;
        break;
    }
    if (!found) {
        engine::Log::Error("WoodBoxId: no box near ", a->position.x, " ", a->position.y, " ", a->position.z,
                           ", message dropped");
        return nullptr;
    }
    // Renumbering would leave the old number in woodbox_set leading to the same box.
    if (found->coop_id >= 0) {
        engine::Log::Error("WoodBoxId: the box there already has number ", found->coop_id, ", message dropped");
        return nullptr;
    }
    found->coop_id = a->coop_id;
    scene->woodbox_set[a->coop_id] = found;
    scene->SetWoodBoxIndex(a->coop_id + 1);
    return found;
}

void WoodBoxController::OnWoodBoxDestoryMessage(const NetDataObject& message) {
    GameSceneController* scene = GameSceneController::Instance();
    const std::optional<int> id = ReadWoodBoxDestory(message);
    if (!id || !scene) return;
    auto it = scene->woodbox_set.find(*id);
    // An unknown number is normal and not logged: a box already broken here has left the table.
    if (it == scene->woodbox_set.end() || !it->second) return;
    // OnRemoteDead erases this entry through LeaveBoxSet, so the iterator must not be used after
    // the call.
    it->second->OnRemoteDead();
}
