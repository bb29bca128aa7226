/*
 * Users, rooms and the member table that ties them together. A member sits in a numbered slot, an
 * id index leads to that slot, and emptied slots wait in a free list for the next member; adding,
 * removing and clearing keep the three in step. A room built from a room record has no members
 * yet.
 */
#include "net/ZNetModel.h"

void ZNetUser::Init(int id, std::string name, bool is_me) {
    id_ = id;
    name_ = std::move(name);
    is_it_me_ = is_me;
    sit_index_ = -1;
    variables_.clear();
}

// Goes by the id in the room's member table, not by the room's joined flag; a null room gives
// false.
bool ZNetUser::IsJoinedInRoom(const ZNetRoom* room) const {
    return room && room->userManager.ContainsUserId(id_);
}

const NetDataObject* ZNetUser::GetVariable(ZNetUserVarType key) const {
    auto it = variables_.find(key);
    return it == variables_.end() ? nullptr : &it->second;
}

std::string ZNetUser::ToString() const {
    return "[User: " + name_ + ", Id: " + std::to_string(id_) + ", isMe: " + (is_it_me_ ? "True" : "False") + "]";
}

void ZNetUserManager::AddUser(ZNetUserPtr user) {
    if (!user || ContainsUserId(user->Id())) return;
    size_t slot;
    if (!free_.empty()) {
        // With ids 5, 6 and 7 in slots 0 to 2, removing 6 and then 5 leaves 1, 0 here, so the next
        // member gets slot 0 and the one after it slot 1.
        slot = free_.back();
        free_.pop_back();
        slots_[slot] = user;
    } else {
        slot = slots_.size();
        slots_.push_back(user);
    }
    index_[user->Id()] = slot;
}

void ZNetUserManager::RemoveUser(const ZNetUser& user) {
    auto it = index_.find(user.Id());
    if (it == index_.end()) return;
    // The slot is emptied, not erased: erasing would shift later members and make their slot
    // numbers in the index wrong.
    slots_[it->second].reset();
    free_.push_back(it->second);
    index_.erase(it);
}

void ZNetUserManager::RemoveUserById(int id) {
    // The local pointer keeps the user alive while its slot is emptied.
    if (ZNetUserPtr user = GetUserById(id)) RemoveUser(*user);
}

ZNetUserPtr ZNetUserManager::GetUserById(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : slots_[it->second];
}

std::vector<ZNetUserPtr> ZNetUserManager::GetUserList() const {
    std::vector<ZNetUserPtr> out;
    out.reserve(index_.size());
    for (const ZNetUserPtr& user : slots_)
        if (user) out.push_back(user);
    return out;
}

void ZNetUserManager::ClearAll() {
    slots_.clear();
    free_.clear();
    index_.clear();
}

void ZNetRoom::Init(int id, std::string name, int group_id) {
    id_ = id;
    name_ = std::move(name);
    group_id_ = group_id;
    is_joined_ = false;
    user_count_ = 0;
    variables_.clear();
    userManager.ClearAll();
}

std::shared_ptr<ZNetRoom> ZNetRoom::FromRoomInfo(const RoomInfo& info) {
    auto room = std::make_shared<ZNetRoom>(info.m_room_id, info.m_room_name, info.m_group_id);
    room->is_password_protected_ = info.m_passworded != 0;
    room->user_count_ = info.m_online_user;
    room->max_users_ = info.m_max_user;
    room->is_gaming_ = info.m_state == 1;
    room->creater_name_ = info.m_creater_name;
    // Only the master's id is known here; RoomMaster() stays null until SetRoomMaster is called.
    room->room_master_id_ = info.m_master_id;
    room->comment_ = info.m_comment;
    return room;
}

const NetDataObject* ZNetRoom::GetVariable(ZNetRoomVarType key) const {
    auto it = variables_.find(key);
    return it == variables_.end() ? nullptr : &it->second;
}

std::string ZNetRoom::ToString() const {
    return "[Room: " + name_ + ", Id: " + std::to_string(id_) + ", GroupId: " + std::to_string(group_id_) + "]";
}
